/*
 * Feeds JSON texts and values to the readers of the light topology and compares the resulting
 * lights, return values and logged error lines with what is expected. Most tests parse one small
 * object into a fresh TavrimelInfo and read it back through its getters, while the table-driven
 * test parses whole replies into a list. One log capture is shared by all tests: it must be
 * started before the first one and is emptied before each, so a count covers a single test or data
 * row.
 */
#include "logcapture.h"
#include "tavrimeltopologyreader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace Tavrimel;

namespace {

// Wraps the text of a JSON array in an otherwise valid reply, so a row built with it can fail only
// through its nodes. The argument goes in unescaped: "[]" gives
// {"id":1,"method":"get.topology","nodes":[]}.
QByteArray topology(const QByteArray &nodes) { return R"({"id":1,"method":"get.topology","nodes":)" + nodes + "}"; }

} // namespace

class TestTopologyReader : public QObject
{
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip all the other tests, since their log counts would mean
    // nothing.
    void initTestCase() { QVERIFY(logs.start()); }
    // Qt Test calls this before each data row too, so invalidLines is counted per row.
    void init() { logs.clear(); }

    void topologyResult_data();
    void topologyResult();
    void readsEveryKeyOfAFullNode();
    void backgroundKeysOnlyForTheBackgroundLightType();
    void tesselTopologyStopsAtZero();
    void mistypedValuesTakeTheirDefaults();
    void ctIsBoundedByTheLimitsReadBeforeIt();
    void valueAndTextFormsRefuseWhatIsNoObject();
    void lightTypeJsonKey();

private:
    LogCapture logs;
};

void TestTopologyReader::topologyResult_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("dids");
    QTest::addColumn<int>("invalidLines");

    QTest::newRow("empty nodes") << topology("[]") << true << QStringList() << 0;
    // A refused reply still empties the list and logs one line, as in the next three rows.
    QTest::newRow("wrong method") << QByteArray(R"({"method":"set.toplogy","nodes":[]})") << false << QStringList() << 1;
    QTest::newRow("no method") << QByteArray(R"({"nodes":[{"did":"a"}]})") << false << QStringList() << 1;
    QTest::newRow("method no string") << QByteArray(R"({"method":1,"nodes":[]})") << false << QStringList() << 1;
    QTest::newRow("no nodes") << QByteArray(R"({"method":"get.topology"})") << false << QStringList() << 1;
    // Only a missing nodes key is refused. One of the wrong type counts as an empty list and logs
    // nothing.
    QTest::newRow("nodes no array") << QByteArray(R"({"method":"get.topology","nodes":{"did":"a"}})") << true << QStringList() << 0;
    // A bad node costs one log line and is left out, but the reply still succeeds and the nodes
    // after it are read.
    QTest::newRow("number skipped") << topology(R"([5,{"did":"a"}])") << true << QStringList{"a"} << 1;
    QTest::newRow("order kept") << topology(R"([{"did":"b"},{"did":"a"},{"did":"c"}])") << true << QStringList{"b", "a", "c"} << 0;
    // Text that does not parse fails without the "invalid format" line, hence 0.
    QTest::newRow("not json") << QByteArray("get.topology") << false << QStringList() << 0;
}

void TestTopologyReader::topologyResult()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, result);
    QFETCH(QStringList, dids);
    QFETCH(int, invalidLines);

    QList<TavrimelInfo> lights;
    // The list starts with one default light, so the test can tell a list that was emptied from
    // one that was not touched.
    lights.append(TavrimelInfo());
    QCOMPARE(ParseTavrimelToplogyFromJson(text, lights), result);
    QStringList seen;
    for (const TavrimelInfo &light : lights)
        seen << QString::fromStdString(light.getDid());
    if (text.startsWith('{'))
        QCOMPARE(seen, dids);
    else
        QCOMPARE(lights.size(), 1); // bytes that are no object leave the list as it was
    // The fragment is common to the messages of the reply reader and the node reader, so a refused
    // reply and a skipped node are counted alike. It must match the logged spelling.
    QCOMPARE(logs.count("faild : invalid format", QtLog::LevelError), invalidLines);
}

void TestTopologyReader::readsEveryKeyOfAFullNode()
{
    const QByteArray node = R"({"name":"Küche","id":7,"did":"0x0000000012ab","model":"Vormex2","ip":"10.77.0.11",
        "support":"get_prop set_power","device_type":12,"light_type":0,"power":"on","bright":55,"color_mode":2,
        "rgb":255,"ct":4000,"max_ct":6500,"min_ct":2700,"hue":120,"sat":80,"flowing":1,"strip_lenth":60,
        "allowctrl":3,"registered":true,"connected":true})";
    TavrimelInfo light;
    QVERIFY(ParseTavrimelInfoFromJson(node, light));
    QCOMPARE(QString::fromStdString(light.getName()), QString::fromUtf8("Küche"));
    QCOMPARE(light.getId(), uint16_t(7));
    QCOMPARE(light.getDid(), std::string("0x0000000012ab"));
    QCOMPARE(light.getModel(), std::string("Vormex2"));
    // The node has no key for this number; 5 comes with the rest of the data, not from a value of
    // its own.
    QCOMPARE(light.getLedsPerSegment(), 5);
    QCOMPARE(light.getIp(), std::string("10.77.0.11"));
    QCOMPARE(light.getSupport(), std::string("get_prop set_power"));
    QCOMPARE(light.getDeviceType(), 12);
    QCOMPARE(light.getActionInfoCount(), 1u);
    const TavrimelActionInfo *main = light.getActionInfo(0);
    QVERIFY(main->getPower());
    QCOMPARE(int(main->getBright()), 55);
    QCOMPARE(main->getColorMode(), 2);
    QCOMPARE(main->getRgb(), 255u);
    QCOMPARE(main->getCt(), 4000u);
    QCOMPARE(main->getMinCt(), 2700u);
    QCOMPARE(int(main->getHue()), 120);
    QCOMPARE(int(main->getSat()), 80);
    // The node says "flowing":1, yet the light must not read as flowing.
    QVERIFY(!main->isFlowing());
    QCOMPARE(light.getStripLength(), 60);
    QCOMPARE(light.getAllowCtrl(), 3);
    QVERIFY(light.isRegistered());
    QVERIFY(light.isConnected());
}

void TestTopologyReader::backgroundKeysOnlyForTheBackgroundLightType()
{
    // Held without braces so that the same keys can go into an object with and without a
    // light_type.
    const QByteArray keys = R"("bg_power":"on","bg_bright":30,"bg_proact":1)";
    TavrimelInfo mainOnly;
    QVERIFY(ParseTavrimelInfoFromJson(QByteArray("{" + keys + "}"), mainOnly));
    QCOMPARE(mainOnly.getLightType(), 0);
    QCOMPARE(mainOnly.getActionInfoCount(), 1u);
    // The bg_ keys must not spill over into the main light when there is no background light to
    // take them.
    QVERIFY(!mainOnly.getActionInfo(0)->getPower());
    QVERIFY(!mainOnly.getBgProact());

    TavrimelInfo withBg;
    QVERIFY(ParseTavrimelInfoFromJson(QByteArray(R"({"light_type":2,)" + keys + "}"), withBg));
    QCOMPARE(withBg.getActionInfoCount(), 2u);
    QVERIFY(!withBg.getActionInfo(0)->getPower());
    QVERIFY(withBg.getBgActionInfo()->getPower());
    QCOMPARE(int(withBg.getBgActionInfo()->getBright()), 30);
    QVERIFY(withBg.getBgProact());
}

void TestTopologyReader::tesselTopologyStopsAtZero()
{
    TavrimelInfo tessel;
    // Types 3 and 1 become nodes, the 0 ends the list and the 2 behind it is dropped, which leaves
    // two nodes.
    QVERIFY(ParseTavrimelInfoFromJson(QByteArray(R"({"device_type":16,"rotation_angle":90,"tessel_topology":[3,1,0,2]})"), tessel));
    QCOMPARE(tessel.getRotationAngle(), 90);
    QCOMPARE(tessel.getTesselNodeCount(), 2);
    QCOMPARE(tessel.getTesselNode(0)->getType(), 3);
    QCOMPARE(tessel.getTesselNode(1)->getType(), 1);

    TavrimelInfo other;
    // With another device type both keys are ignored, so the angle stays 0 and no node is made.
    QVERIFY(ParseTavrimelInfoFromJson(QByteArray(R"({"device_type":4,"rotation_angle":90,"tessel_topology":[3]})"), other));
    QCOMPARE(other.getRotationAngle(), 0);
    QCOMPARE(other.getTesselNodeCount(), 0);
}

void TestTopologyReader::mistypedValuesTakeTheirDefaults()
{
    TavrimelInfo light;
    // A value of the wrong JSON type is not converted: the string "50" does not become 50, nor the
    // number 1 true. The object as a whole is still accepted.
    QVERIFY(ParseTavrimelInfoFromJson(
        QByteArray(R"({"bright":"50","registered":1,"connected":"true","power":true,"id":70000,"hue":-4,"sat":300})"), light));
    QCOMPARE(int(light.getActionInfo(0)->getBright()), 1);
    QVERIFY(!light.isRegistered());
    QVERIFY(!light.isConnected());
    QVERIFY(!light.getActionInfo(0)->getPower());
    // Out of range numbers are held at the setter's type bounds, not wrapped.
    QCOMPARE(light.getId(), uint16_t(65535));
    QCOMPARE(int(light.getActionInfo(0)->getHue()), 0);
    QCOMPARE(int(light.getActionInfo(0)->getSat()), 100);
}

void TestTopologyReader::ctIsBoundedByTheLimitsReadBeforeIt()
{
    TavrimelInfo light;
    QVERIFY(ParseTavrimelInfoFromJson(QByteArray(R"({"ct":1000,"max_ct":3000,"min_ct":2000})"), light));
    // The ct of 1000 is raised to 1700, the lower limit in force at that moment, and not to the
    // 2000 of the same object. That limit is applied only afterwards and does not correct the ct
    // already set.
    QCOMPARE(light.getActionInfo(0)->getCt(), 1700u);
    QCOMPARE(light.getActionInfo(0)->getMaxCt(), 3000u);
    QCOMPARE(light.getActionInfo(0)->getMinCt(), 2000u);
}

void TestTopologyReader::valueAndTextFormsRefuseWhatIsNoObject()
{
    TavrimelInfo light;
    QVERIFY(!ParseTavrimelInfoFromJson(QJsonValue(3), light));
    QCOMPARE(logs.count("ParseTavrimelInfoFromJson faild : invalid format", QtLog::LevelError), 1);
    QVERIFY(!ParseTavrimelInfoFromJson(QByteArray("[1]"), light));
    QVERIFY(ParseTavrimelInfoFromJson(QJsonValue(QJsonObject{{"did", "x"}}), light));
    QCOMPARE(light.getDid(), std::string("x"));

    QList<TavrimelInfo> lights{TavrimelInfo()};
    // A value that is no object is refused before the list is touched, so its one light stays.
    QVERIFY(!ParseTavrimelToplogyFromJson(QJsonValue(QJsonArray()), lights));
    QCOMPARE(lights.size(), 1);
    QCOMPARE(logs.count("ParseTavrimelToplogyFromJson faild : invalid format", QtLog::LevelError), 1);
    const QJsonObject reply = QJsonDocument::fromJson(topology(R"([{"did":"a"}])")).object();
    QVERIFY(ParseTavrimelToplogyFromJson(QJsonValue(reply), lights));
    // Still one light, but a new one: the reply replaces the old entry instead of adding to it.
    QCOMPARE(lights.size(), 1);
    QCOMPARE(lights[0].getDid(), std::string("a"));

    TavrimelActionInfo untouched;
    // A null target must be tolerated, and the background type must not take the key without its
    // bg_ prefix, so the brightness stays at its default of 1.
    ParseTavrimelActionInfoFromJson(QJsonObject{{"bright", 40}}, nullptr, ETAVRIMEL_LIGHTTYPE_MAIN);
    ParseTavrimelActionInfoFromJson(QJsonObject{{"bright", 40}}, &untouched, ETAVRIMEL_LIGHTTYPE_BG);
    QCOMPARE(int(untouched.getBright()), 1);
}

void TestTopologyReader::lightTypeJsonKey()
{
    QCOMPARE(ParseLightTypeJsonKey("set_power", ETAVRIMEL_LIGHTTYPE_BG), QString("bg_set_power"));
    QCOMPARE(ParseLightTypeJsonKey("set_power", ETAVRIMEL_LIGHTTYPE_MAIN), QString("set_power"));
    // Only the background type adds the prefix; the value 1 is treated like the main light.
    QCOMPARE(ParseLightTypeJsonKey("set_power", ETAVRIMEL_LIGHTTYPE(1)), QString("set_power"));
}

QTEST_GUILESS_MAIN(TestTopologyReader)
#include "tst_topologyreader.moc"
