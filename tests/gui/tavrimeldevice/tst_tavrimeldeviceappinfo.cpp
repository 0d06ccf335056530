// The light model on its own: logos, names, state texts, capabilities, segment counts, the
// local power switch, what it refuses without a ready bridge, and the bridge's name rule; and
// the command builder: what the user wants of a light, by its capabilities, as bridge calls.

#include "TavrimelCommon/tavrimelparaminfo.h"
#include "tavrimeldevice/ikivlightcommands.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "logcapture.h"
#include "tavrimeldevice/kivlightcommandbuilder.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

// Lets the type be a data column, as statusText_data uses it.
Q_DECLARE_METATYPE(Tavrimel::TavrimelInfo)

using namespace Tavrimel;
using namespace TavrimelApp;

namespace {

// The defaults describe a plain connected bulb without special abilities; a test sets only the
// fields it is about.
struct Record
{
    std::string model = "kivbulb";
    std::string name = "Desk";
    int deviceType = 0;
    int lightType = 0;
    int stripLength = 0;
    std::vector<int> tessel;
};

// The fixed id and name are what displayName and the log check in switchPower expect. Power and
// brightness are not set here, so a test that depends on them sets them itself.
TavrimelInfo makeInfo(const Record &r)
{
    TavrimelInfo info;
    info.setId(7);
    info.setDid("0x00000000000000a1");
    info.setModel(r.model);
    info.setName(r.name);
    info.setDeviceType(r.deviceType);
    info.setLightType(r.lightType);
    info.setStripLength(r.stripLength);
    info.setTesselTopology(r.tessel);
    info.setConnected(true);
    return info;
}

// A connected light with a background light: main on at `mainBright`, background on or off.
TavrimelInfo twoRecords(bool connected, bool mainOn, uint8_t mainBright, bool bgOn)
{
    // Built from the default record and then given a background light; the light type is set
    // before the background record is asked for.
    TavrimelInfo info = makeInfo({});
    info.setLightType(LIGHT_TYPE_BG);
    info.setConnected(connected);
    info.getActionInfo(0)->setPower(mainOn);
    info.getActionInfo(0)->setBright(mainBright);
    info.getBgActionInfo()->setPower(bgOn);
    // Differs from the main brightness the tests pass, so a status text such as "Off | 10%" shows
    // which record it was read from.
    info.getBgActionInfo()->setBright(10);
    return info;
}

// What a caller asks of the command builder for one light.
struct Want
{
    // Decides which builder method commandBuilder() calls, and so which of the fields below are
    // read.
    enum Kind { Power, SceneParam, GamePreview, EditorValues, Repair };
    Kind kind = Power;
    int lightType = ETAVRIMEL_LIGHTTYPE_MAIN;
    bool on = false;
    TavrimelParamInfo param;
    TAVRIMELSWITCHSTATUS status;
    QString address;

    // These factories fill the struct by position: kind, light type, on, parameter, status,
    // address. Adding or moving a field means changing all of them.
    static Want power(int lightType, bool on) { return {Power, lightType, on, {}, {}, {}}; }
    static Want scene(int lightType, const TavrimelParamInfo &param) { return {SceneParam, lightType, false, param, {}, {}}; }
    // The 0 is only a filler: previewParam is given no light type and picks the target itself.
    static Want game(const TavrimelParamInfo &param) { return {GamePreview, 0, false, param, {}, {}}; }
    // Takes brightness, temperature and colour in that order; -1 marks a value the user did not
    // set.
    static Want editor(int lightType, int bright, int ct, int rgb)
    {
        return {EditorValues, lightType, false, {}, {bright, ct, rgb}, {}};
    }
    static Want repair(const QString &address) { return {Repair, 0, false, {}, {}, address}; }
};

// The bridge's command surface, writing down each call without the light id.
class CommandRecorder : public IKivLightCommands
{
public:
    // The two lists grow together, one entry each per call. Keeping the ids apart lets the
    // expected calls be written without them.
    QStringList calls;
    QStringList lightIds;

    void setPower(const QString &id, ETAVRIMEL_LIGHTTYPE type, bool on, ETAVRIMEL_EFFECT effect, int duration) override
    {
        // Each override notes its arguments in the order of its signature, so switching the main
        // light on at once reads "setPower(0,on,sudden,0)".
        add(id, "setPower", {type, on ? "on" : "off", effectText(effect), duration});
    }
    void setBright(const QString &id, ETAVRIMEL_LIGHTTYPE type, uint8_t bright, ETAVRIMEL_EFFECT effect,
                   int duration) override
    {
        // The uint8_t is promoted to int inside the QVariant, so 40 is written as "40" and not as
        // a character.
        add(id, "setBright", {type, bright, effectText(effect), duration});
    }
    void setColorRgb(const QString &id, ETAVRIMEL_LIGHTTYPE type, uint32_t rgb, ETAVRIMEL_EFFECT effect,
                     int duration) override
    {
        // Colours come out in decimal, which is why 0xFF8000 appears as 16744448 in the expected
        // calls.
        add(id, "setColorRgb", {type, rgb, effectText(effect), duration});
    }
    void setColorTemprature(const QString &id, ETAVRIMEL_LIGHTTYPE type, uint32_t ct, ETAVRIMEL_EFFECT effect,
                            int duration) override
    {
        add(id, "setColorTemprature", {type, ct, effectText(effect), duration});
    }
    void setScene_ColorRgb(const QString &id, ETAVRIMEL_LIGHTTYPE type, uint32_t rgb, uint8_t bright,
                           ETAVRIMEL_EFFECT effect, int duration) override
    {
        add(id, "setScene_ColorRgb", {type, rgb, bright, effectText(effect), duration});
    }
    void setScene_ColorTemprature(const QString &id, ETAVRIMEL_LIGHTTYPE type, uint32_t ct, uint8_t bright,
                                  ETAVRIMEL_EFFECT effect, int duration) override
    {
        add(id, "setScene_ColorTemprature", {type, ct, bright, effectText(effect), duration});
    }
    void setSceneColorFlow(const QString &id, ETAVRIMEL_LIGHTTYPE type, const TavrimelCfInfo &flow) override
    {
        // The flow is written as compact JSON, so that it stays one readable argument whose text
        // does not depend on layout.
        QJsonArray params;
        ParseTavrimelCfInfoToJson(flow, params);
        add(id, "setSceneColorFlow", {type, QString::fromUtf8(QJsonDocument(params).toJson(QJsonDocument::Compact))});
    }
    void setDeviceIP(const QString &id, const QString &address) override { add(id, "setDeviceIP", {address}); }

private:
    static QString effectText(ETAVRIMEL_EFFECT effect)
    {
        // Every effect other than smooth is written as sudden.
        return effect == ETAVRIMEL_EFFECT_SMOOTH ? QStringLiteral("smooth") : QStringLiteral("sudden");
    }
    void add(const QString &id, const char *method, const QVariantList &args)
    {
        QStringList texts;
        for (const QVariant &arg : args)
            texts << arg.toString();
        // Both places are filled by a single arg call, so a percent sign in an argument would not
        // be taken for a placeholder.
        calls << QStringLiteral("%1(%2)").arg(QLatin1String(method), texts.join(QLatin1Char(',')));
        lightIds << id;
    }
};

// A light that is on at brightness 80, 4000 K and blue on each of its light types.
TavrimelInfo commandLight(int deviceType, bool background)
{
    Record r;
    r.deviceType = deviceType;
    r.lightType = background ? LIGHT_TYPE_BG : 0;
    TavrimelInfo info = makeInfo(r);
    // The index counts records, 0 for the main and 1 for the background light. It is not the light
    // type, which is 2 for the background.
    for (int i = 0; i < (background ? 2 : 1); ++i) {
        TavrimelActionInfo *action = info.getActionInfo(i);
        action->setPower(true);
        // The editor rows are measured against these values: 80, 4000 and 255 count as unchanged,
        // anything else as new.
        action->setBright(80);
        action->setCt(4000);
        action->setRgb(0x0000FF);
    }
    return info;
}

} // namespace

// Stands after the unnamed namespace because the macro has to be used at global scope and needs
// the complete type.
Q_DECLARE_METATYPE(Want)

class TestTavrimelDeviceAppInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void logoFamilies_data();
    void logoFamilies();
    void displayName();
    void segmentCount_data();
    void segmentCount();
    void capabilities_data();
    void capabilities();
    void statusText_data();
    void statusText();
    void actionTextAndRecords();
    void switchPower();
    void switchPowerWithoutThatRecord();
    void nothingChangesWithoutAReadyBridge();
    void bridgeNameRule_data();
    void bridgeNameRule();
    void commandBuilder_data();
    void commandBuilder();

private:
    // One capture serves all functions, so a test that counts lines must look for a text no
    // earlier test logs, or clear it first.
    LogCapture logs;
    QTranslator english;
};

void TestTavrimelDeviceAppInfo::initTestCase()
{
    QVERIFY(logs.start());
    // The texts a user sees are the English translation's.
    QVERIFY(english.load(QStringLiteral(":/i18n/TavrimelApp_en.qm")));
    QCoreApplication::installTranslator(&english);
    // The functions below use the light model without a connection manager;
    // nothingChangesWithoutAReadyBridge in particular depends on this.
    QVERIFY(!GetTavrimelConnectRunMgr());
}

void TestTavrimelDeviceAppInfo::logoFamilies_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("family");
    // The model names are in mixed case on purpose: the family is found by prefix whatever the
    // case.
    QTest::newRow("miral") << "MIRAL-2" << "miral";
    QTest::newRow("quenlo") << "Quenlo5" << "quenlo";
    // A family without pictures of its own; the lower-case "falor" in the path shows that the name
    // is mapped, not copied.
    QTest::newRow("vormex draws as falor") << "vOrMeX2" << "falor";
    QTest::newRow("falor") << "falor8" << "falor";
    QTest::newRow("norv") << "norv1" << "norv";
    QTest::newRow("tessel") << "TesselGrid" << "tessel";
    QTest::newRow("pelin") << "Pelin" << "pelin";
    // "miral" is contained in the name but does not begin it, so the default pictures are used.
    QTest::newRow("prefix only at the start") << "xmiral" << "default";
    QTest::newRow("other") << "kivbulb" << "default";
    QTest::newRow("empty") << "" << "default";
}

void TestTavrimelDeviceAppInfo::logoFamilies()
{
    QFETCH(QString, model);
    QFETCH(QString, family);
    Record r;
    r.model = model.toStdString();
    const TavrimelDeviceAppInfo light(makeInfo(r));
    const QString base = QStringLiteral(":/lightlogo/logos/light/") + family;
    QCOMPARE(light.getLogo(), base + QStringLiteral(".png"));
    QCOMPARE(light.getLogoOnline(), base + QStringLiteral("_online.png"));
    QCOMPARE(light.getLogoOffline(), base + QStringLiteral("_offline.png"));
    // Right names are not enough: a family whose picture is not in the resources would pass the
    // comparisons above and still show nothing.
    for (const QString &path : {light.getLogo(), light.getLogoOnline(), light.getLogoOffline()})
        QVERIFY2(QFile::exists(path), qPrintable(path));
}

void TestTavrimelDeviceAppInfo::displayName()
{
    QCOMPARE(TavrimelDeviceAppInfo(makeInfo({})).getDisplayName(), QStringLiteral("Desk"));
    Record unnamed;
    // An empty name falls back to the model, here the default "kivbulb".
    unnamed.name.clear();
    QCOMPARE(TavrimelDeviceAppInfo(makeInfo(unnamed)).getDisplayName(), QStringLiteral("kivbulb"));
    QCOMPARE(TavrimelDeviceAppInfo(makeInfo({})).getDeviceId(), QStringLiteral("0x00000000000000a1"));
}

void TestTavrimelDeviceAppInfo::segmentCount_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<int>("stripLength");
    QTest::addColumn<QList<int>>("tessel");
    QTest::addColumn<int>("count");
    QTest::newRow("60 LEDs, 5 a segment") << "Vormex2" << 0 << 60 << QList<int>() << 12;
    // A started segment counts in full: 61 LEDs at 5 each are 12 segments and one LED over, which
    // makes 13.
    QTest::newRow("61 LEDs, 5 a segment") << "Vormex2" << 0 << 61 << QList<int>() << 13;
    QTest::newRow("one LED a segment") << "kivstrip" << 0 << 7 << QList<int>() << 7;
    // The 61 would give 61 or 13 by the strip rules, so 30 can only come from the fixed Pelin
    // count.
    QTest::newRow("Pelin, whatever its strip") << "pelin" << DEVICE_TYPE_PELIN << 61 << QList<int>() << 30;
    // The nodes are counted, not their values and not the distinct ones: 1, 3, 1 gives 3. The
    // strip length of 60 is ignored.
    QTest::newRow("Tessel nodes") << "TesselGrid" << DEVICE_TYPE_TESSEL << 60 << QList<int>{1, 3, 1} << 3;
    // With no nodes known the strip length decides after all: 60 LEDs at 5 a segment give 12.
    QTest::newRow("Tessel without nodes") << "TesselGrid" << DEVICE_TYPE_TESSEL << 60 << QList<int>() << 12;
    QTest::newRow("no LEDs") << "kivbulb" << 0 << 0 << QList<int>() << 0;
    // A length below zero is treated as no LEDs, so that no caller gets a negative count.
    QTest::newRow("negative length") << "kivstrip" << 0 << -5 << QList<int>() << 0;
}

void TestTavrimelDeviceAppInfo::segmentCount()
{
    QFETCH(QString, model);
    QFETCH(int, deviceType);
    QFETCH(int, stripLength);
    QFETCH(QList<int>, tessel);
    QFETCH(int, count);
    Record r;
    r.model = model.toStdString();
    r.deviceType = deviceType;
    r.stripLength = stripLength;
    // The column is a QList, while the record holds the std::vector that setTesselTopology is
    // given.
    r.tessel = std::vector<int>(tessel.begin(), tessel.end());
    QCOMPARE(TavrimelDeviceAppInfo(makeInfo(r)).getSegmentCount(), count);
}

void TestTavrimelDeviceAppInfo::capabilities_data()
{
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<int>("stripLength");
    QTest::addColumn<QString>("expected"); // segment, music, leds, pelin, tessel as 0/1
    QTest::newRow("bulb") << 0 << 0 << "00000";
    QTest::newRow("segment colours") << DEVICE_TYPE_SEGMENT_RGB << 30 << "10000";
    // The flag alone does not make a segment device; a strip length above zero is needed as well.
    QTest::newRow("segment colours, no strip") << DEVICE_TYPE_SEGMENT_RGB << 0 << "00000";
    // The three flags are combined with OR; the FX mode flag has no digit of its own in the
    // expected text.
    QTest::newRow("LED runs, music") << (DEVICE_TYPE_UPDATE_LEDS | DEVICE_TYPE_FX_MODE | DEVICE_TYPE_MUSIC) << 30
                                     << "11100";
    QTest::newRow("Pelin") << DEVICE_TYPE_PELIN << 0 << "00010";
    // As with segments, the device type is not enough: the record has no nodes here, so the light
    // does not count as a Tessel device.
    QTest::newRow("Tessel without nodes") << DEVICE_TYPE_TESSEL << 0 << "00000";
}

void TestTavrimelDeviceAppInfo::capabilities()
{
    QFETCH(int, deviceType);
    QFETCH(int, stripLength);
    QFETCH(QString, expected);
    Record r;
    r.deviceType = deviceType;
    r.stripLength = stripLength;
    const TavrimelDeviceAppInfo light(makeInfo(r));
    const auto bit = [](bool on) { return on ? QLatin1Char('1') : QLatin1Char('0'); };
    // Starting from an empty QString makes every plus a string concatenation, and the five digits
    // keep the order named at the column.
    const QString actual = QString() + bit(light.isSegmentDevice()) + bit(light.isSupportMusicData())
                           + bit(light.isSupportLedsUpdate()) + bit(light.isPelinDevice()) + bit(light.isTesselDevice());
    QCOMPARE(actual, expected);
    // Desktop capture has no digit because it must agree with the segment answer in every row.
    QCOMPARE(light.isSupportDesktopCapture(), light.isSegmentDevice());
}

void TestTavrimelDeviceAppInfo::statusText_data()
{
    QTest::addColumn<TavrimelInfo>("info");
    QTest::addColumn<QString>("text");
    TavrimelInfo single = makeInfo({});
    single.getActionInfo(0)->setPower(true);
    single.getActionInfo(0)->setBright(100);
    // A light without a background record shows a single part, with no bar and no second state.
    QTest::newRow("one light on") << single << "100%";
    QTest::newRow("main on, background off") << twoRecords(true, true, 80, false) << "80% | Off";
    QTest::newRow("main off, background on") << twoRecords(true, false, 80, true) << "Off | 10%";
    // Both records are on, yet neither brightness appears: a lost connection outranks them.
    QTest::newRow("not connected") << twoRecords(false, true, 80, true) << "off-line";
}

void TestTavrimelDeviceAppInfo::statusText()
{
    QFETCH(TavrimelInfo, info);
    QFETCH(QString, text);
    QCOMPARE(TavrimelDeviceAppInfo(info).getStatusText(), text);
}

void TestTavrimelDeviceAppInfo::actionTextAndRecords()
{
    const TavrimelDeviceAppInfo light(twoRecords(true, true, 80, false));
    // This text gives only the state: a light on at 80 reads "On", whereas getStatusText shows
    // "80%".
    QCOMPARE(light.getActionText(light.getActionInfo(ETAVRIMEL_LIGHTTYPE_MAIN), false), QStringLiteral("On"));
    QCOMPARE(light.getActionText(light.getActionInfo(ETAVRIMEL_LIGHTTYPE_BG), false), QStringLiteral("Off"));
    // The second argument marks the light as off-line, and no record is needed for that answer.
    QCOMPARE(light.getActionText(std::nullopt, true), QStringLiteral("off-line"));
    QVERIFY(light.isPowerOn());
    QCOMPARE(TavrimelDeviceAppInfo::getLightTypeName(ETAVRIMEL_LIGHTTYPE_BG), QStringLiteral("Back Light"));
    QCOMPARE(TavrimelDeviceAppInfo::getLightTypeName(ETAVRIMEL_LIGHTTYPE_MAIN), QStringLiteral("Main Light"));

    const TavrimelDeviceAppInfo single(makeInfo({}));
    // The default record has no background light type, so asking for that record gives an empty
    // optional instead of the main one.
    QVERIFY(!single.getActionInfo(ETAVRIMEL_LIGHTTYPE_BG).has_value());
    QVERIFY(single.getActionInfo(ETAVRIMEL_LIGHTTYPE_MAIN).has_value());
}

void TestTavrimelDeviceAppInfo::switchPower()
{
    TavrimelDeviceAppInfo light(twoRecords(true, true, 80, true));
    QSignalSpy changed(&light, &TavrimelDeviceAppInfo::actionInfoChanged);
    // Works on the model's own record: the result can be read at once, without any bridge, and the
    // change is announced by one signal.
    light.switchPower(false, ETAVRIMEL_LIGHTTYPE_BG);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(light.getActionInfo(ETAVRIMEL_LIGHTTYPE_BG)->getPower(), false);
    QCOMPARE(light.getActionInfo(ETAVRIMEL_LIGHTTYPE_MAIN)->getPower(), true);
    QCOMPARE(light.getStatusText(), QStringLiteral("80% | Off"));
    // The line carries the light's display name and the numeric light type, 2 for the background.
    QCOMPARE(logs.countExact(QStringLiteral("[Desk] switch power[lightType:2] to [power_off]")), 1);
}

void TestTavrimelDeviceAppInfo::switchPowerWithoutThatRecord()
{
    TavrimelInfo info = makeInfo({});
    info.getActionInfo(0)->setPower(true);
    TavrimelDeviceAppInfo light(info);
    QSignalSpy changed(&light, &TavrimelDeviceAppInfo::actionInfoChanged);
    // Drops what earlier functions logged, so the single warning counted below belongs to this
    // call.
    logs.clear();
    light.switchPower(false, ETAVRIMEL_LIGHTTYPE_BG);
    QCOMPARE(logs.count(QStringLiteral("lighttype is invalid"), QtLog::LevelWarn), 1);
    QCOMPARE(changed.count(), 0);
    // A request for a missing background light must not fall back on the main light, which stays
    // on.
    QVERIFY(light.isPowerOn());
}

void TestTavrimelDeviceAppInfo::nothingChangesWithoutAReadyBridge()
{
    TavrimelDeviceAppInfo light(makeInfo({}));
    QSignalSpy renamed(&light, &TavrimelDeviceAppInfo::deviceNameChanged);
    TavrimelInfo fresh = makeInfo({});
    // Only the name differs from the model's, so an update that slipped through would show in
    // getDisplayName and the rename signal below.
    fresh.setName("Other");
    QVERIFY(!light.updateFromInfo(fresh));

    QString message;
    QVERIFY(!light.setLightName(QStringLiteral("Lamp"), message));
    // The caller gets the reason as text besides the false result, so that it can be shown.
    QCOMPARE(message, QStringLiteral("KivAppDaemonConnectRunMgr is not ready"));

    // Neither setter reports a result, so the refusal is seen from the state: the light is still
    // in the topology and flag 4 is still unset.
    light.setRegistered(false);
    light.setAllowCtrlFlag(4, true);
    QVERIFY(light.isInTopology());
    QVERIFY(!light.hasAllowCtrlFlag(4));
    QCOMPARE(light.getDisplayName(), QStringLiteral("Desk"));
    QCOMPARE(renamed.count(), 0);

    // The list starts with one entry to show that without a bridge it is left as it was, neither
    // emptied nor filled.
    QList<TavrimelDeviceAppInfo *> list{&light};
    GetTavrimelDeviceAppInfoList(list, false);
    QCOMPARE(list.size(), 1);
    QVERIFY(!IsTavrimelConnectRunMgrReady());
}

// Names count in UTF-16 units, so a character outside the basic plane counts twice.
void TestTavrimelDeviceAppInfo::bridgeNameRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("message");
    const QString pair = QString::fromUtf8("\xF0\x9F\x92\xA1"); // a light bulb, two units
    QTest::newRow("empty") << QString() << false << "The light name cannot be empty";
    // 97 letters and the pair make 99 units, the longest name allowed.
    QTest::newRow("99 units") << QString(97, QLatin1Char('a')) + pair << true << "set light name succeed";
    // 98 letters and the pair are only 99 characters but 100 units, so the name is refused.
    QTest::newRow("100 units") << QString(98, QLatin1Char('a')) + pair << false
                               << "The length of light name must be less than 100";
}

void TestTavrimelDeviceAppInfo::bridgeNameRule()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QFETCH(QString, message);
    // A new bridge with no connection is enough: the rule looks at the name alone, and a good name
    // is accepted for an id no light was set up for.
    KivAppDaemonConnectRunMgr bridge;
    QString reply;
    QCOMPARE(bridge.setLightName(QStringLiteral("0x1"), name, reply), accepted);
    QCOMPARE(reply, message);
}

void TestTavrimelDeviceAppInfo::commandBuilder_data()
{
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<bool>("background");
    QTest::addColumn<Want>("want");
    QTest::addColumn<QStringList>("calls");

    TavrimelParamInfo colour;
    // Colour first, then brightness, so a scene made from this carries 16744448 and 80.
    colour.setParam_rgb(0xFF8000, 80);
    TavrimelParamInfo temperature;
    temperature.setParam_ct(4000, 50);
    TavrimelParamInfo flow;
    // In the recorded call the first two numbers stand on their own and the rest stays together as
    // one string, as sceneFlow below spells out.
    flow.setParam_cf(QStringLiteral("0,1,500,1,16711680,100"));
    TavrimelParamInfo powerOn;
    powerOn.setParam_powerOn();
    TavrimelParamInfo powerOff;
    powerOff.setParam_powerOff();
    const TavrimelParamInfo none;
    const int norv = DEVICE_TYPE_NORV;
    const int leds = DEVICE_TYPE_LEDS;
    // These three leave only the light type open, since the same parameter is expected on type 0
    // or 2 depending on the light.
    const QString sceneColour = QStringLiteral("setScene_ColorRgb(%1,16744448,80,smooth,100)");
    const QString sceneTemperature = QStringLiteral("setScene_ColorTemprature(%1,4000,50,smooth,100)");
    const QString sceneFlow = QStringLiteral("setSceneColorFlow(%1,[0,1,\"500,1,16711680,100\"])");
    const auto row = [](const char *name, int deviceType, bool background, const Want &want, const QStringList &calls) {
        QTest::newRow(name) << deviceType << background << want << calls;
    };

    // The action editor: which of the four shapes the changed values take.
    row("editor brightness", 0, false, Want::editor(0, 40, -1, -1), {"setBright(0,40,smooth,100)"});
    row("editor brightness and temperature", 0, false, Want::editor(0, 40, 2700, -1),
        {"setScene_ColorTemprature(0,2700,40,smooth,100)"});
    row("editor brightness and colour", 0, false, Want::editor(0, 40, -1, 0xFF8000),
        {"setScene_ColorRgb(0,16744448,40,smooth,100)"});
    // Black is a real colour when it comes with a brightness: 0 is not the same as the unset -1.
    row("editor brightness and black", 0, false, Want::editor(0, 40, -1, 0), {"setScene_ColorRgb(0,0,40,smooth,100)"});
    // Temperature 4000 and colour 255 are what the light already has, so they drop out and no
    // scene is built.
    row("editor brightness, known temperature", 0, false, Want::editor(0, 40, 4000, 255), {"setBright(0,40,smooth,100)"});
    // With LED updates a brightness and a colour are sent as two commands, brightness first.
    row("editor LED light brightness and colour", leds, false, Want::editor(0, 40, -1, 0xFF8000),
        {"setBright(0,40,smooth,100)", "setColorRgb(0,16744448,smooth,100)"});
    // The new temperature is dropped for an LED light, and the brightness still goes out alone.
    row("editor LED light brightness and temperature", leds, false, Want::editor(0, 40, 2700, -1),
        {"setBright(0,40,smooth,100)"});
    row("editor temperature", 0, false, Want::editor(0, 80, 2700, -1), {"setColorTemprature(0,2700,smooth,100)"});
    row("editor colour", 0, false, Want::editor(0, -1, -1, 0xFF8000), {"setColorRgb(0,16744448,smooth,100)"});
    // Without a new brightness black is not sent, although it differs from the blue the light
    // shows.
    row("editor black alone", 0, false, Want::editor(0, -1, -1, 0), {});
    row("editor values the light shows", 0, false, Want::editor(0, 80, 4000, 255), {});
    row("editor nothing", 0, false, Want::editor(0, -1, -1, -1), {});
    row("editor background light", 0, true, Want::editor(2, 40, -1, -1), {"setBright(2,40,smooth,100)"});
    // No record exists for type 2, so there is nothing to compare with and nothing is sent, not
    // even to the main light.
    row("editor missing background light", 0, false, Want::editor(2, 40, -1, -1), {});

    // The power toggles switch at once.
    row("power on", 0, false, Want::power(0, true), {"setPower(0,on,sudden,0)"});
    row("power off background", 0, true, Want::power(2, false), {"setPower(2,off,sudden,0)"});
    row("power of a missing background light", 0, false, Want::power(2, true), {});

    // A scene's parameter, with what the light cannot show left out.
    row("scene colour", 0, false, Want::scene(0, colour), {sceneColour.arg(0)});
    row("scene temperature", 0, false, Want::scene(0, temperature), {sceneTemperature.arg(0)});
    row("scene flow", 0, false, Want::scene(0, flow), {sceneFlow.arg(0)});
    row("scene power on", 0, false, Want::scene(0, powerOn), {"setPower(0,on,sudden,0)"});
    row("scene power off background", 0, true, Want::scene(2, powerOff), {"setPower(2,off,sudden,0)"});
    row("scene without parameter", 0, false, Want::scene(0, none), {});
    row("scene for a missing background light", 0, false, Want::scene(2, colour), {});
    // The main light of such a light takes a scene's temperature but neither its colour nor its
    // flow; those are accepted on its background, type 2.
    row("scene colour on a colour light's main light", norv, true, Want::scene(0, colour), {});
    row("scene flow on a colour light's main light", norv, true, Want::scene(0, flow), {});
    row("scene temperature on a colour light's main light", norv, true, Want::scene(0, temperature),
        {sceneTemperature.arg(0)});
    row("scene colour on a colour light's background", norv, true, Want::scene(2, colour), {sceneColour.arg(2)});
    // For a scene, LED runs, Tessel and Pelin lights take no temperature. The game rows further
    // down send the same parameter to the same three kinds.
    row("scene temperature on LED runs", leds, false, Want::scene(0, temperature), {});
    row("scene temperature on Tessel", DEVICE_TYPE_TESSEL, false, Want::scene(0, temperature), {});
    row("scene temperature on Pelin", DEVICE_TYPE_PELIN, false, Want::scene(0, temperature), {});
    row("scene colour on Tessel", DEVICE_TYPE_TESSEL, false, Want::scene(0, colour), {sceneColour.arg(0)});

    // A game mode's preview goes to the colour light as it is (the daemon turns away what the light
    // cannot show) and never switches power.
    row("game colour", 0, false, Want::game(colour), {sceneColour.arg(0)});
    row("game temperature", 0, false, Want::game(temperature), {sceneTemperature.arg(0)});
    row("game flow", 0, false, Want::game(flow), {sceneFlow.arg(0)});
    row("game colour on a colour light", norv, true, Want::game(colour), {sceneColour.arg(2)});
    row("game flow on a colour light", norv, true, Want::game(flow), {sceneFlow.arg(2)});
    // The device type alone sends the preview to type 2; whether the light has a background record
    // is not asked.
    row("game colour on a colour light without background", norv, false, Want::game(colour), {sceneColour.arg(2)});
    row("game temperature on LED runs", leds, false, Want::game(temperature), {sceneTemperature.arg(0)});
    row("game temperature on Tessel", DEVICE_TYPE_TESSEL, false, Want::game(temperature), {sceneTemperature.arg(0)});
    row("game temperature on Pelin", DEVICE_TYPE_PELIN, false, Want::game(temperature), {sceneTemperature.arg(0)});
    // The same parameters that switch power as a scene are ignored as a preview.
    row("game power on", 0, false, Want::game(powerOn), {});
    row("game power off", 0, true, Want::game(powerOff), {});

    // Repairing concerns the device as a whole, so the call carries an address but no light type,
    // effect or duration.
    row("repair", 0, false, Want::repair(QStringLiteral("10.0.0.5")), {"setDeviceIP(10.0.0.5)"});
}

void TestTavrimelDeviceAppInfo::commandBuilder()
{
    QFETCH(int, deviceType);
    QFETCH(bool, background);
    QFETCH(Want, want);
    QFETCH(QStringList, calls);
    // Each row gets a light and a recorder of its own, so no call from another row can end up in
    // the lists.
    const TavrimelDeviceAppInfo light(commandLight(deviceType, background));
    CommandRecorder bridge;
    const KivLightCommandBuilder builder(bridge);
    switch (want.kind) {
    case Want::Power:
        builder.switchPower(light, want.lightType, want.on);
        break;
    case Want::SceneParam:
        builder.applyParam(light, want.param, want.lightType);
        break;
    case Want::GamePreview:
        builder.previewParam(light, want.param);
        break;
    case Want::EditorValues:
        builder.applySwitchStatus(light, want.status, want.lightType);
        break;
    case Want::Repair:
        // The one request that passes the device id instead of the light, so none of the light's
        // abilities can affect it.
        builder.repairAddress(light.getDeviceId(), want.address);
        break;
    }
    QCOMPARE(bridge.calls, calls);
    // The calls were compared without ids, so this checks that each of them was addressed to this
    // light: as many matching ids as calls.
    QCOMPARE(bridge.lightIds.count(light.getDeviceId()), calls.size());
}

// The model and the builder need no window, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestTavrimelDeviceAppInfo)
#include "tst_tavrimeldeviceappinfo.moc"
