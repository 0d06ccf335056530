/*
 * Pins down the value rules of the light model: clamping in the setters, the action records and
 * their copies, the tables keyed by model and support text, and the numbering of tessel cells.
 * Most tests set up a fresh TavrimelInfo through its setters and read the derived state back
 * through its getters. Related setters are called in varying order, because some results depend on
 * what was set before and others must not. The last tests cover flags, the JSON form of a colour
 * flow and the key prefixes.
 */
#include "tavrimellightinfo.h"

#include <QtTest>

using namespace Tavrimel;

class TestTavrimelLightInfo : public QObject
{
    Q_OBJECT

private slots:
    void actionSetters_data();
    void actionSetters();
    void ctClampsAgainstLimitsHeldAtTheCall();
    void splitAndMakeRgb();
    void defaultInfoHasNoActionsAndCopyHasOne();
    void lightTypeSelectsActionRecords();
    void copyIsDeep();
    void setModelIsExact_data();
    void setModelIsExact();
    void deviceAndLightType_data();
    void deviceAndLightType();
    void tesselTopology_data();
    void tesselTopology();
    void tesselTopologyIsBounded();
    void segmentCount_data();
    void segmentCount();
    void allowCtrlFlag();
    void flowText();
    void jsonKeys();
};

// Selects the setter under test in actionSetters. The rows cast it to int because QtTest requires
// a streamed value to have exactly the type of its column.
enum Field { Bright, Sat, Hue, MaxCt, MinCt, Rgb };

void TestTavrimelLightInfo::actionSetters_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<uint>("value");
    QTest::addColumn<uint>("stored");
    // Brightness has a floor of 1, so 0 is raised to 1 rather than stored.
    QTest::newRow("bright 0") << int(Bright) << 0u << 1u;
    // 250 is above the limit of 100 but still fits in uint8_t, so the cast in the test does not
    // change it before the setter clamps it.
    QTest::newRow("bright 250") << int(Bright) << 250u << 100u;
    QTest::newRow("bright 42") << int(Bright) << 42u << 42u;
    QTest::newRow("sat 150") << int(Sat) << 150u << 100u;
    QTest::newRow("sat 60") << int(Sat) << 60u << 60u;
    // Hue ends at 359, so 400 is held there and not wrapped round to 40.
    QTest::newRow("hue 400") << int(Hue) << 400u << 359u;
    QTest::newRow("hue 359") << int(Hue) << 359u << 359u;
    QTest::newRow("maxct 7000") << int(MaxCt) << 7000u << 6500u;
    QTest::newRow("maxct 5000") << int(MaxCt) << 5000u << 5000u;
    QTest::newRow("minct 1000") << int(MinCt) << 1000u << 1700u;
    QTest::newRow("minct 2000") << int(MinCt) << 2000u << 2000u;
    QTest::newRow("rgb 0") << int(Rgb) << 0u << 1u;
    // 0x1000000 is one more than 24 bits can hold. It must become 0xFFFFFF; masking to 24 bits
    // would give 0 instead.
    QTest::newRow("rgb too big") << int(Rgb) << 0x1000000u << 0xFFFFFFu;
    QTest::newRow("rgb red") << int(Rgb) << 0xFF0000u << 0xFF0000u;
}

void TestTavrimelLightInfo::actionSetters()
{
    QFETCH(int, field);
    QFETCH(uint, value);
    QFETCH(uint, stored);
    TavrimelActionInfo action;
    // A value stored before must not influence the clamp.
    action.setSat(150);
    // The narrow getters are widened to uint, so that both sides of QCOMPARE have the same type
    // and a failure prints a number, not a character.
    switch (field) {
    case Bright:
        action.setBright(static_cast<uint8_t>(value));
        QCOMPARE(uint(action.getBright()), stored);
        break;
    case Sat:
        action.setSat(static_cast<uint8_t>(value));
        QCOMPARE(uint(action.getSat()), stored);
        break;
    case Hue:
        action.setHue(static_cast<uint16_t>(value));
        QCOMPARE(uint(action.getHue()), stored);
        break;
    case MaxCt:
        action.setMaxCt(value);
        QCOMPARE(action.getMaxCt(), stored);
        break;
    case MinCt:
        action.setMinCt(value);
        QCOMPARE(action.getMinCt(), stored);
        break;
    case Rgb:
        action.setRgb(value);
        QCOMPARE(action.getRgb(), stored);
        break;
    }
}

// The colour temperature is clamped once, when it is set, against the limits held at that moment:
// 1700 to 6500 on a new record. Changing a limit later does not touch the stored value.
void TestTavrimelLightInfo::ctClampsAgainstLimitsHeldAtTheCall()
{
    TavrimelActionInfo action;
    action.setCt(1000);
    QCOMPARE(action.getCt(), 1700u);
    action.setCt(9000);
    QCOMPARE(action.getCt(), 6500u);
    action.setCt(2700);
    QCOMPARE(action.getCt(), 2700u);

    // Set before the limits: clamped against the old ones, not the new.
    TavrimelActionInfo early;
    // 6000 passes under the default maximum of 6500 and survives the lowering to 4000. Only the
    // second setCt, with the same 6000, is cut to 4000. Callers therefore have to set the limits
    // first.
    early.setCt(6000);
    early.setMaxCt(4000);
    QCOMPARE(early.getCt(), 6000u);
    early.setCt(6000);
    QCOMPARE(early.getCt(), 4000u);
}

void TestTavrimelLightInfo::splitAndMakeRgb()
{
    uint8_t red = 0, green = 0, blue = 0;
    TavrimelActionInfo::splitRgb(0x123456, &red, &green, &blue);
    QCOMPARE(int(red), 0x12);
    QCOMPARE(int(green), 0x34);
    QCOMPARE(int(blue), 0x56);
    uint8_t onlyGreen = 0;
    // Each output pointer may be null, so a caller can ask for a single channel.
    TavrimelActionInfo::splitRgb(0xABCDEF, nullptr, &onlyGreen, nullptr);
    QCOMPARE(int(onlyGreen), 0xCD);
    QCOMPARE(TavrimelActionInfo::makeRgb(0x12, 0x34, 0x56), 0x123456);
    // Black comes out as 1, the same floor that setRgb applies to 0.
    QCOMPARE(TavrimelActionInfo::makeRgb(0, 0, 0), 1);
}

// A default-constructed info holds no action record and its lookups return null, so callers must
// check. Copying it does not reproduce that state: the copy has one record, filled with the
// defaults checked below.
void TestTavrimelLightInfo::defaultInfoHasNoActionsAndCopyHasOne()
{
    TavrimelInfo info;
    QVERIFY(!info.getActionInfo(0));
    QVERIFY(!info.getLightActionInfo(ETAVRIMEL_LIGHTTYPE_MAIN));
    TavrimelInfo copy(info);
    QCOMPARE(copy.getActionInfoCount(), 1u);
    const TavrimelActionInfo *action = copy.getActionInfo(0);
    QVERIFY(action);
    QCOMPARE(uint(action->getBright()), 1u);
    QCOMPARE(action->getCt(), 1700u);
    QCOMPARE(action->getRgb(), 1u);
    QCOMPARE(action->getColorMode(), 1);
}

void TestTavrimelLightInfo::lightTypeSelectsActionRecords()
{
    TavrimelInfo info;
    // Light type 2 brings a second record for the background light, reachable both by name and as
    // index 1.
    info.setLightType(2);
    QCOMPARE(info.getActionInfoCount(), 2u);
    QVERIFY(info.getBgActionInfo());
    QCOMPARE(info.getLightActionInfo(ETAVRIMEL_LIGHTTYPE_BG), info.getActionInfo(1));
    info.getActionInfo(0)->setBright(42);

    // Going back to type 0 drops the background record but must keep the main one with its
    // brightness of 42, so the records may not simply be rebuilt from defaults.
    info.setLightType(0);
    QCOMPARE(info.getActionInfoCount(), 1u);
    QCOMPARE(uint(info.getActionInfo(0)->getBright()), 42u);
    QVERIFY(!info.getBgActionInfo());
    QVERIFY(!info.getLightActionInfo(ETAVRIMEL_LIGHTTYPE_BG));
    QVERIFY(!info.getActionInfo(1));
    // A signed index, as a caller may pass one: -1 is no record, not the last one.
    const int index = -1;
    QVERIFY(!info.getActionInfo(index));
}

void TestTavrimelLightInfo::copyIsDeep()
{
    TavrimelInfo info;
    info.setId(7);
    info.setDid("0x1234");
    info.setModel("Vormex2");
    // The light type has to be set before getBgActionInfo is used below, since the pointer is null
    // without a background record.
    info.setLightType(2);
    info.setDeviceType(64);
    info.getBgActionInfo()->setRgb(0x00FF00);
    info.setRotationAngle(90);
    info.setTesselTopology({1, 3});
    info.setAllowCtrl(5);
    info.setRegistered(true);

    TavrimelInfo copy;
    // The target starts with one record and the source has two, so the assignment must also adjust
    // the number of records.
    copy.setLightType(0);
    copy = info;
    QCOMPARE(copy.getId(), uint16_t(7));
    QCOMPARE(copy.getDid(), std::string("0x1234"));
    QCOMPARE(copy.getLedsPerSegment(), 5);
    // 5 LEDs per segment and model value 210 both follow from the model name Vormex2, and must
    // arrive with the copy.
    QCOMPARE(copy.getModelValue(), 210);
    QCOMPARE(copy.getActionInfoCount(), 2u);
    QCOMPARE(copy.getBgActionInfo()->getRgb(), 0x00FF00u);
    // Different addresses show that the records are not shared; the write to the source at the end
    // confirms it by value.
    QVERIFY(copy.getBgActionInfo() != info.getBgActionInfo());
    QCOMPARE(copy.getRotationAngle(), 90);
    QCOMPARE(copy.getTesselNodeCount(), 2);
    QVERIFY(copy.getTesselNode(0) != info.getTesselNode(0));
    // In the topology {1, 3} the first module takes cells 0 to 4, so the single cell of the second
    // one is 5.
    QCOMPARE(copy.getTesselNode(1)->getIds(), std::vector<int32_t>({5}));
    QCOMPARE(copy.getAllowCtrl(), 5);
    QVERIFY(copy.isRegistered());

    info.getBgActionInfo()->setRgb(0x0000FF);
    QCOMPARE(copy.getBgActionInfo()->getRgb(), 0x00FF00u);
}

void TestTavrimelLightInfo::setModelIsExact_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("ledsPerSegment");
    QTest::addColumn<int>("modelValue");
    QTest::newRow("Vormex2") << "" << "Vormex2" << 5 << 210;
    // The name is compared with its case, so vormex2 gets the values of an unknown model, 1 and 1.
    QTest::newRow("lower case is another model") << "" << "vormex2" << 1 << 1;
    QTest::newRow("TesselGrid") << "" << "TesselGrid" << 5 << 1;
    QTest::newRow("falor8") << "" << "falor8" << 1 << 28;
    // TesselGrid leaves 5 LEDs per segment behind, and falor8 has to set this back to 1.
    QTest::newRow("falor8 after TesselGrid") << "TesselGrid" << "falor8" << 1 << 28;
    QTest::newRow("another model after Vormex2") << "Vormex2" << "color4" << 1 << 1;
    QTest::newRow("TesselGrid after Vormex2") << "Vormex2" << "TesselGrid" << 5 << 1;
}

// The numbers follow the model set last, never one set before it.
void TestTavrimelLightInfo::setModelIsExact()
{
    QFETCH(QString, before);
    QFETCH(QString, model);
    QFETCH(int, ledsPerSegment);
    QFETCH(int, modelValue);
    TavrimelInfo info;
    if (!before.isEmpty())
        info.setModel(before.toStdString());
    info.setModel(model.toStdString());
    QCOMPARE(info.getLedsPerSegment(), ledsPerSegment);
    QCOMPARE(info.getModelValue(), modelValue);
}

// The expected device type is a sum of bits taken from the model name and the support list; the
// light type is 2 only in the row that lists bg_set_power.
void TestTavrimelLightInfo::deviceAndLightType_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("support");
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<int>("lightType");
    // The model is matched regardless of case and surrounding blanks, unlike the exact names that
    // setModel needs.
    QTest::newRow("norv with blanks and capitals") << " NorvLamp2 " << "" << 2 << 0;
    QTest::newRow("tessel") << "tesselgrid" << "" << 16 << 0;
    QTest::newRow("pelin") << "Pelin" << "" << 32 << 0;
    // A name containing both words gives 2 and not 2 + 16, so the first match ends the model
    // check.
    QTest::newRow("norv then tessel") << "norvtessel" << "" << 2 << 0;
    QTest::newRow("other model") << "color4" << "" << 0 << 0;
    // update_music_data adds nothing by itself; it counts only together with activate_fx_mode, as
    // in the next row.
    QTest::newRow("music without fx") << "x" << "set_power update_music_data" << 0 << 0;
    QTest::newRow("fx, music, leds, bg") << "x"
                                         << "activate_fx_mode update_music_data update_leds bg_set_power"
                                         << (64 + 128 + 8 + 256) << 2;
    QTest::newRow("segments") << "x" << "set_segment_rgb" << 4 << 0;
    QTest::newRow("search is case-sensitive") << "x" << "BG_set_power Update_leds" << 0 << 0;
}

void TestTavrimelLightInfo::deviceAndLightType()
{
    QFETCH(QString, model);
    QFETCH(QString, support);
    QFETCH(int, deviceType);
    QFETCH(int, lightType);
    const QPair<int, int> types = deviceAndLightTypes(model, support);
    QCOMPARE(types.first, deviceType);
    QCOMPARE(types.second, lightType);
}

using Nodes = QVector<QPair<int, QVector<int>>>;

// Types 1 and 2 take five cell ids and type 3 takes one. Ids run on across modules: for 1, 3, 2
// they are 0 to 4, then 5, then 6 to 10.
void TestTavrimelLightInfo::tesselTopology_data()
{
    QTest::addColumn<QVector<int>>("types");
    QTest::addColumn<Nodes>("nodes");
    QTest::newRow("1 3 2") << QVector<int>{1, 3, 2}
                           << Nodes{{1, {0, 1, 2, 3, 4}}, {3, {5}}, {2, {6, 7, 8, 9, 10}}};
    // The 0 stops the reading, so the 2 after it yields no node.
    QTest::newRow("0 ends the list") << QVector<int>{1, 0, 2} << Nodes{{1, {0, 1, 2, 3, 4}}};
    QTest::newRow("empty") << QVector<int>{} << Nodes{};
    QTest::newRow("singles") << QVector<int>{3, 3} << Nodes{{3, {0}}, {3, {1}}};
    // Cells up to the most colours a light takes: 819 modules of five cells, and one single.
    Nodes full;
    // 819 modules of five cells use ids 0 to 4094, which leaves one of the 4096 cells free.
    for (int module = 0; module < 819; ++module)
        full.append({1, {module * 5, module * 5 + 1, module * 5 + 2, module * 5 + 3, module * 5 + 4}});
    QTest::newRow("cells past 4096 left out") << QVector<int>(1000, 1) << full;
    // The first single takes the free cell 4095; the second finds no room and is left out.
    QTest::newRow("a single fits the last cell") << QVector<int>(819, 1) + QVector<int>{3, 3}
                                                 << full + Nodes{{3, {4095}}};
}

void TestTavrimelLightInfo::tesselTopology()
{
    QFETCH(QVector<int>, types);
    QFETCH(Nodes, nodes);
    TavrimelInfo info;
    // Set first so that the next call has to replace a topology. Appending to it would upset the
    // node count or the ids.
    info.setTesselTopology({9, 9, 9});
    info.setTesselTopology(std::vector<int>(types.begin(), types.end()));
    QCOMPARE(info.getTesselNodeCount(), nodes.size());
    for (int i = 0; i < nodes.size(); ++i) {
        TavrimelTesselNode *node = info.getTesselNode(unsigned(i));
        QVERIFY(node);
        QCOMPARE(node->getType(), nodes[i].first);
        QCOMPARE(node->getIds(), std::vector<int32_t>(nodes[i].second.begin(), nodes[i].second.end()));
    }
    // The index one past the last node must give null, which also covers index 0 of an empty
    // topology.
    QVERIFY(!info.getTesselNode(unsigned(nodes.size())));
}

// A list longer than a light can have keeps the modules that fit in MaxColorCount cells, their
// cell ids numbered on, so the node count and the ids stay within int.
void TestTavrimelLightInfo::tesselTopologyIsBounded()
{
    TavrimelInfo info;
    // Integer division: 4096 / 5 is 819, so 4095 cells are used and the last id is 4094.
    const int fitting = TavrimelInfo::MaxColorCount / 5;
    info.setTesselTopology(std::vector<int>(100000, 1));
    QCOMPARE(info.getTesselNodeCount(), fitting);
    QCOMPARE(info.getTesselIdCount(), fitting * 5);
    const TavrimelTesselNode *last = info.getTesselNode(fitting - 1);
    QVERIFY(last);
    QCOMPARE(last->getIds().back(), fitting * 5 - 1);
    QVERIFY(!info.getTesselNode(fitting));
}

void TestTavrimelLightInfo::segmentCount_data()
{
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<int>("stripLength");
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("segments");
    // A partly filled segment counts as one: 31 LEDs by 5 make 7 segments, while 30 make exactly
    // 6.
    QTest::newRow("31 by 5") << 0 << 31 << "Vormex2" << 7;
    QTest::newRow("30 by 5") << 0 << 30 << "Vormex2" << 6;
    QTest::newRow("31 by 1") << 0 << 31 << "" << 31;
    // Device type 32 does not divide by the 5 LEDs of the model: a length of 31 gives 30.
    QTest::newRow("pelin") << 32 << 31 << "Vormex2" << 30;
    // A length past what a light takes is held to 4096 LEDs, a negative one to none.
    QTest::newRow("4096 by 1") << 0 << 4096 << "" << 4096;
    QTest::newRow("2^31-1 by 1") << 0 << INT_MAX << "" << 4096;
    // The length is first cut to 4096, and 4096 by 5 rounds up to 820. Rounding up from INT_MAX
    // itself by adding 4 would overflow int.
    QTest::newRow("2^31-1 by 5") << 0 << INT_MAX << "Vormex2" << 820;
    QTest::newRow("-5") << 0 << -5 << "" << 0;
}

void TestTavrimelLightInfo::segmentCount()
{
    QFETCH(int, deviceType);
    QFETCH(int, stripLength);
    QFETCH(QString, model);
    QFETCH(int, segments);
    TavrimelInfo info;
    info.setDeviceType(deviceType);
    info.setStripLength(stripLength);
    // The model comes after the length, so the count has to use the LEDs per segment of a model
    // that was unknown when the length was set.
    info.setModel(model.toStdString());
    QCOMPARE(info.getSegmentCount(), segments);
    QCOMPARE(info.getStripLength(), qBound(0, stripLength, int(TavrimelInfo::MaxColorCount)));
}

void TestTavrimelLightInfo::allowCtrlFlag()
{
    TavrimelInfo info;
    // The mask may carry several bits: 1 | 4 sets both, and clearing 4 leaves 1.
    info.setAllowCtrlFlag(1 | 4, true);
    QVERIFY(info.hasAllowCtrl(5));
    info.setAllowCtrlFlag(4, false);
    QCOMPARE(info.getAllowCtrl(), 1);
    // The query asks for all bits of the mask, not for any of them: with only 1 left, 5 is no
    // longer held. hasDeviceType follows the same rule below.
    QVERIFY(!info.hasAllowCtrl(5));
    info.setDeviceType(64 | 128);
    QVERIFY(info.hasDeviceType(64));
    QVERIFY(!info.hasDeviceType(64 | 8));
    QCOMPARE(info.getColorLightType(), ETAVRIMEL_LIGHTTYPE_MAIN);
    info.setDeviceType(2);
    // Device type 2 moves the colour light to the background; the combination 64 | 128 keeps it on
    // the main light.
    QCOMPARE(info.getColorLightType(), ETAVRIMEL_LIGHTTYPE_BG);
}

void TestTavrimelLightInfo::flowText()
{
    TavrimelCfInfo flow;
    flow.setCount(3);
    flow.setAction(1);
    flow.setTuples({TavrimelFlowTuple(500, 1, 0xFF0000, 100), TavrimelFlowTuple(800, 2, 2700, 50)});
    QJsonArray array;
    QVERIFY(ParseTavrimelCfInfoToJson(flow, array));
    // The tuples become one comma-separated string in the order duration, mode, value, brightness,
    // with the colour in decimal: 0xFF0000 is 16711680. The extra parentheses keep the commas in
    // the braces from splitting the macro's arguments.
    QCOMPARE(array, (QJsonArray{3, 1, QStringLiteral("500,1,16711680,100,800,2,2700,50")}));

    TavrimelCfInfo copy(flow);
    QCOMPARE(copy.getTupleCount(), 2);
    QCOMPARE(uint(copy.getTuples()[1].getBright()), 50u);

    QJsonArray empty;
    // A flow without tuples is still a success and keeps the three-element shape, with an empty
    // string last.
    QVERIFY(ParseTavrimelCfInfoToJson(TavrimelCfInfo(), empty));
    QCOMPARE(empty, (QJsonArray{0, 0, QString()}));

    const TavrimelFlowTuple tuple;
    QCOMPARE(tuple.getDuration(), uint16_t(50));
    QCOMPARE(tuple.getMode(), 1);
    QCOMPARE(tuple.getValue(), 1u);
    QCOMPARE(uint(tuple.getBright()), 1u);
}

void TestTavrimelLightInfo::jsonKeys()
{
    // The two helpers differ: this one adds bg_ for the background light and leaves main keys
    // bare, while withMainPrefix adds main_ only when its flag is true.
    QCOMPARE(withLightTypePrefix(QStringLiteral("power"), ETAVRIMEL_LIGHTTYPE_BG), QStringLiteral("bg_power"));
    QCOMPARE(withLightTypePrefix(QStringLiteral("power"), ETAVRIMEL_LIGHTTYPE_MAIN), QStringLiteral("power"));
    QCOMPARE(withMainPrefix(QStringLiteral("power"), true), QStringLiteral("main_power"));
    QCOMPARE(withMainPrefix(QStringLiteral("power"), false), QStringLiteral("power"));
}

// Runs the tests without creating an application object, which suits them as they use plain values
// and no event loop.
QTEST_APPLESS_MAIN(TestTavrimelLightInfo)
#include "tst_tavrimellightinfo.moc"
