// Scene records: fitting actions to their lights through the real bridge, parameters, copies.

#include "scenebridge.h"
#include "tavrimelscene/tavrimelsceneinfo.h"
#include "tavrimelscene/tavrimelscenemodelinfo.h"
#include "testfiles.h"

#include <QtTest>

using namespace TavrimelApp;

namespace {

// The second value is the flag the row names below speak of, and the third gives the light a
// background light, which is light type 2. The 2700 and 5000 of "narrow" bound its colour
// temperature. The id "ghost", used below, is left out on purpose so that it stays unknown.
const QList<SceneTest::Light> Lights = {
    {"plain"},
    {"bg", 0, true},
    {"narrow", 0, true, true, true, 2700, 5000},
    {"norv", 2, true},
    {"leds", 8},
    {"tessel", 16},
    {"pelin", 32},
};

const QString Flow = QStringLiteral("0,1,500,1,16711680,100,500,2,2700,80");

// A parameter written as "rgb:FF0000:80", "ct:7000:50", "cf", "on", "off" or "none".
Tavrimel::TavrimelParamInfo param(const QString &text)
{
    // Parts that are absent read as empty and convert to 0, so "on" needs no numbers and "ct:4000"
    // would mean brightness 0. The colour is parsed as hexadecimal, the temperature as decimal.
    const QStringList parts = text.split(QLatin1Char(':'));
    Tavrimel::TavrimelParamInfo result;
    const auto bright = static_cast<uint8_t>(parts.value(2).toUInt());
    if (parts.first() == "rgb")
        result.setParam_rgb(parts.value(1).toUInt(nullptr, 16), bright);
    else if (parts.first() == "ct")
        result.setParam_ct(parts.value(1).toUInt(), bright);
    else if (parts.first() == "cf")
        result.setParam_cf(Flow);
    else if (parts.first() == "on")
        result.setParam_powerOn();
    else if (parts.first() == "off")
        result.setParam_powerOff();
    else
        result.clearParam();
    return result;
}

// "0=<param> 2=<param>" in the form of param(), in light-type order.
QString describe(const TavrimelSceneActionInfoBase &action)
{
    // Types the action does not hold leave no entry, which is how the tests tell a dropped
    // parameter from a cleared one: "0=none" is held but empty, while a missing "2=" is not held
    // at all.
    QStringList parts;
    for (const int type : action.getLightTypes()) {
        const TavrimelSceneParamInfo *p = action.getParam(type);
        QString text;
        switch (p->getParamMode()) {
        // Padding restores leading zeros: 00FF00 prints as "ff00" in base 16 and becomes "00FF00"
        // again, the spelling the test rows use.
        case 1: text = QStringLiteral("rgb:%1:%2").arg(QString::number(p->getRgb(), 16).rightJustified(6, QLatin1Char('0')).toUpper()).arg(p->getBright()); break;
        case 2: text = QStringLiteral("ct:%1:%2").arg(p->getCt()).arg(p->getBright()); break;
        case 3: text = QStringLiteral("cf"); break;
        case 4: text = QStringLiteral("on"); break;
        case 5: text = QStringLiteral("off"); break;
        default: text = QStringLiteral("none"); break;
        }
        parts << QStringLiteral("%1=%2").arg(type).arg(text);
    }
    return parts.join(QLatin1Char(' '));
}

// An action of that light holding the parameters of "0=<param> 2=<param>", set without fitting.
std::unique_ptr<TavrimelSceneActionInfo> action(const QString &deviceId, const QString &params)
{
    auto result = std::make_unique<TavrimelSceneActionInfo>();
    // An empty text gives no entries, so the action reaches setDeviceId() without parameters and
    // whatever it holds afterwards was added by the fitting.
    for (const QString &entry : params.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int type = entry.section(QLatin1Char('='), 0, 0).toInt();
        result->setParam(type, param(entry.section(QLatin1Char('='), 1)));
    }
    // Fitting runs in setDeviceId; set the light id as the store does, parameters first.
    result->setDeviceId(deviceId);
    return result;
}

} // namespace

// The tests share one bridge that knows the lights above. Most records are built through action(),
// which fits them to their light, and are compared as the text describe() makes, so a row can
// state its input and its result in the same notation.
class TstSceneRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void fitToDevice_data();
    void fitToDevice();
    void applyModelParams_data();
    void applyModelParams();
    void setParamKeepsTheTemplateOnlyWithoutChange();
    void displayText_data();
    void displayText();
    void readFromRow_data();
    void readFromRow();
    void copiesKeepIdsAndOwnTheirActions();
    void removeActionInfo();
    void storedTimes_data();
    void storedTimes();
    void newScene();
    // Qt Test runs slots in the order of their declaration, so a test that needs the bridge must
    // be declared above this one.
    void nothingIsFittedWithoutReadyBridge();

private:
    SceneTest::SceneBridge bridge;
};

void TstSceneRecords::initTestCase()
{
    QVERIFY(bridge.start(Lights));
}

void TstSceneRecords::cleanupTestCase()
{
    // After a full run the last test has already stopped the bridge, so stop() has to accept a
    // second call.
    bridge.stop();
}

// Fitting works per light type. It adds the types the light has, drops those it lacks, clears
// modes a type cannot show and clamps temperatures. An unknown light leaves the parameters as they
// are.
void TstSceneRecords::fitToDevice_data()
{
    QTest::addColumn<QString>("light");
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("fitted");
    QTest::newRow("background light gets both types") << "bg" << "" << "0=none 2=none";
    QTest::newRow("main light only gets type 0") << "plain" << "" << "0=none";
    QTest::newRow("type 2 dropped without background light") << "plain" << "0=rgb:FF0000:80 2=rgb:00FF00:80" << "0=rgb:FF0000:80";
    QTest::newRow("rgb on type 0 of a flag-2 light cleared, on type 2 kept")
        << "norv" << "0=rgb:FF0000:80 2=rgb:00FF00:70" << "0=none 2=rgb:00FF00:70";
    QTest::newRow("flow on type 0 of a flag-2 light cleared, on type 2 kept") << "norv" << "0=cf 2=cf" << "0=none 2=cf";
    QTest::newRow("ct on a flag-2 light kept") << "norv" << "0=ct:3000:40" << "0=ct:3000:40 2=none";
    // The light "plain" names no range of its own and is held to 1700 to 6500, so 7000 becomes
    // 6500 and 1600 becomes 1700; the brightness of 50 is untouched.
    QTest::newRow("ct above the range") << "plain" << "0=ct:7000:50" << "0=ct:6500:50";
    QTest::newRow("ct below the range") << "plain" << "0=ct:1600:50" << "0=ct:1700:50";
    QTest::newRow("ct inside the range") << "plain" << "0=ct:4000:50" << "0=ct:4000:50";
    // The limits apply to both types separately: 6000 falls to 5000 on type 0 while 2000 rises to
    // 2700 on type 2.
    QTest::newRow("ct of each light type by its own range") << "narrow" << "0=ct:6000:10 2=ct:2000:20" << "0=ct:5000:10 2=ct:2700:20";
    // On flags 8, 16 and 32 a temperature is not clamped but replaced by plain power-on, so its
    // brightness is lost as well.
    QTest::newRow("ct on flag 8 turns on") << "leds" << "0=ct:4000:50" << "0=on";
    QTest::newRow("ct on flag 16 turns on") << "tessel" << "0=ct:4000:50" << "0=on";
    QTest::newRow("ct on flag 32 turns on") << "pelin" << "0=ct:4000:50" << "0=on";
    QTest::newRow("rgb on flag 16 kept") << "tessel" << "0=rgb:123456:50" << "0=rgb:123456:50";
    QTest::newRow("power kept") << "bg" << "0=off 2=on" << "0=off 2=on";
    QTest::newRow("unknown light unchanged") << "ghost" << "0=ct:7000:50 2=rgb:00FF00:80" << "0=ct:7000:50 2=rgb:00FF00:80";
}

void TstSceneRecords::fitToDevice()
{
    QFETCH(QString, light);
    QFETCH(QString, params);
    QFETCH(QString, fitted);
    QCOMPARE(describe(*action(light, params)), fitted);
}

void TstSceneRecords::applyModelParams_data()
{
    QTest::addColumn<QString>("light");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("after");
    QTest::newRow("every light type takes it") << "bg" << "0=off 2=off" << "rgb:FF8000:80" << "0=rgb:FF8000:80 2=rgb:FF8000:80";
    // Fitting the empty action to "norv" first gives it types 0 and 2. Both then take the colour,
    // and the second fitting clears it on type 0.
    QTest::newRow("then fitted to the light") << "norv" << "" << "rgb:FF8000:80" << "0=none 2=rgb:FF8000:80";
    QTest::newRow("ct clamped") << "plain" << "0=off" << "ct:9000:60" << "0=ct:6500:60";
    QTest::newRow("unknown light gets both types") << "ghost" << "" << "on" << "0=on 2=on";
}

void TstSceneRecords::applyModelParams()
{
    QFETCH(QString, light);
    QFETCH(QString, before);
    QFETCH(QString, model);
    QFETCH(QString, after);
    TavrimelSceneModelInfo sceneModel;
    sceneModel.setModelInfo("Warm", "Warm display");
    // The template holds a parameter for type 0 alone, yet its value is expected on all types of
    // the action.
    sceneModel.setParam(0, param(model));
    const std::unique_ptr<TavrimelSceneActionInfo> fitted = action(light, before);
    // The name is set after the parameters, since a changed parameter would clear it. It must
    // survive applyModelParams(), which changes parameters without renaming the action.
    fitted->setModelInfo("Hand", "Hand");
    fitted->applyModelParams(sceneModel);
    QCOMPARE(describe(*fitted), after);
    QCOMPARE(fitted->getModelName(), QStringLiteral("Hand"));
}

// The template name stands for unchanged parameters: setting an equal value keeps it, a different
// one clears it.
void TstSceneRecords::setParamKeepsTheTemplateOnlyWithoutChange()
{
    TavrimelSceneActionInfo action;
    // Puts the name back, because the preceding step may have cleared it.
    const auto withModel = [&action]() { action.setModelInfo("Warm", "Warm display"); };

    withModel();
    // The first value for a type counts as a change, so the name goes. Repeating 4000 at 50 below
    // keeps it, and 51 clears it.
    action.setParam(0, param("ct:4000:50"));
    QVERIFY(action.getModelName().isEmpty());

    withModel();
    action.setParam(0, param("ct:4000:50"));
    QCOMPARE(action.getModelName(), QStringLiteral("Warm"));
    action.setParam(0, param("ct:4000:51"));
    QVERIFY(action.getModelName().isEmpty());

    withModel();
    action.setPowerOn(0);
    QVERIFY(action.getModelName().isEmpty());
    withModel();
    action.setPowerOn(0);
    QCOMPARE(action.getModelName(), QStringLiteral("Warm"));
    // Type 0 stays on here, but a new value for type 2 is enough to clear the name, which belongs
    // to the action as a whole.
    action.setPowerOff(2);
    QVERIFY(action.getModelName().isEmpty());
    QCOMPARE(describe(action), QStringLiteral("0=on 2=off"));
}

// Five columns read as stored, whatever the mode uses.
void TstSceneRecords::readFromRow_data()
{
    // The columns are mode, brightness, temperature, colour and flow text, in that order.
    QTest::addColumn<QVariantList>("columns");
    QTest::newRow("colour keeps the temperature") << QVariantList{1, 80, 4000, 0xFF8000, QString()};
    QTest::newRow("temperature keeps the colour") << QVariantList{2, 40, 3000, 0x00FF00, QString()};
    QTest::newRow("flow with its text") << QVariantList{3, 60, 2700, 0x0000FF, Flow};
    QTest::newRow("power on keeps every value") << QVariantList{4, 70, 5000, 0x123456, QString()};
    QTest::newRow("power off keeps every value") << QVariantList{5, 10, 6500, 0xABCDEF, QString()};
    QTest::newRow("none keeps every value") << QVariantList{0, 100, 1700, 255, QString()};
}

void TstSceneRecords::readFromRow()
{
    QFETCH(QVariantList, columns);
    TavrimelSceneParamInfo p;
    // The outer cells show that reading starts at the given index and consumes five columns: it
    // goes in as 1 and must come out as 6, pointing at "after".
    const QList<QVariant> row = QList<QVariant>{QStringLiteral("before")} + columns + QList<QVariant>{QStringLiteral("after")};
    int index = 1;
    p.readFromRow(row, index);
    QCOMPARE(index, 6);
    QCOMPARE(p.getParamMode(), columns.at(0).toInt());
    QCOMPARE(int(p.getBright()), columns.at(1).toInt());
    QCOMPARE(p.getCt(), columns.at(2).toUInt());
    QCOMPARE(p.getRgb(), columns.at(3).toUInt());
    // The flow is compared with one set from the same text, so the test does not depend on the
    // form in which it is held.
    if (p.getParamMode() == 3) {
        Tavrimel::TavrimelParamInfo flow;
        flow.setParam_cf(Flow);
        QCOMPARE(p.getParam_cf(), flow.getParam_cf());
    }
}

void TstSceneRecords::displayText_data()
{
    QTest::addColumn<QString>("params");
    QTest::addColumn<QString>("text");
    // FF8000 splits into 255, 128 and 0.
    QTest::newRow("colour") << "rgb:FF8000:80" << "80% (255,128,0)";
    QTest::newRow("temperature") << "ct:4000:50" << "50% 4000k";
    QTest::newRow("flow") << "cf" << "color flow";
    QTest::newRow("power on") << "on" << QStringLiteral("开灯");
    QTest::newRow("power off") << "off" << QStringLiteral("关灯");
    QTest::newRow("none") << "none" << "";
}

void TstSceneRecords::displayText()
{
    QFETCH(QString, params);
    QFETCH(QString, text);
    QCOMPARE(TavrimelSceneParamInfo(param(params)).getDisplayText(), text);
}

void TstSceneRecords::copiesKeepIdsAndOwnTheirActions()
{
    std::unique_ptr<TavrimelSceneInfo> scene(TavrimelSceneInfo::createTavrimelSceneInfo());
    scene->setName("Evening");
    scene->setRefModel("Warm");
    // release() hands the action to the scene, which frees it.
    scene->appendActionInfo(action("bg", "0=ct:4000:50 2=rgb:FF0000:80").release());
    scene->appendActionInfo(action("plain", "0=off").release());

    TavrimelSceneInfo copy(*scene);
    QCOMPARE(copy.getId(), scene->getId());
    QCOMPARE(copy.getName(), QStringLiteral("Evening"));
    QCOMPARE(copy.getRefModel(), QStringLiteral("Warm"));
    QCOMPARE(copy.getCreateTime(), scene->getCreateTime());
    QCOMPARE(copy.getActionInfoCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const TavrimelSceneActionInfo *mine = scene->getActionInfoList().at(i);
        const TavrimelSceneActionInfo *theirs = copy.getActionInfoList().at(i);
        // The copied actions must be separate objects with the same ids and contents. Sharing them
        // would let an edit reach the original and have both scenes free the same action.
        QVERIFY(mine != theirs);
        QCOMPARE(theirs->getActionId(), mine->getActionId());
        QCOMPARE(theirs->getDeviceId(), mine->getDeviceId());
        QVERIFY(theirs->isEqual(*mine));
    }

    // An assignment frees the actions the target held; a change to one stays in it.
    TavrimelSceneInfo other;
    other.appendActionInfo(action("tessel", "0=on").release());
    other = copy;
    other.getActionInfoList().first()->setPowerOff(0);
    QCOMPARE(describe(*copy.getActionInfoList().first()), QStringLiteral("0=ct:4000:50 2=rgb:FF0000:80"));
    // Self-assignment must not free the actions before they are copied; the edited "0=off" has to
    // be there afterwards.
    other = other;
    QCOMPARE(other.getActionInfoCount(), 2);
    QCOMPARE(describe(*other.getActionInfoList().first()), QStringLiteral("0=off 2=rgb:FF0000:80"));
}

void TstSceneRecords::removeActionInfo()
{
    TavrimelSceneInfo scene;
    scene.appendActionInfo(action("bg", "0=on").release());
    scene.appendActionInfo(action("plain", "0=on").release());
    scene.appendActionInfo(action("bg", "0=off").release());
    // One call removes both actions of "bg", taking the count from 3 to 1. The next call finds
    // none and returns false.
    QVERIFY(scene.removeActionInfo("bg"));
    QCOMPARE(scene.getActionInfoCount(), 1);
    QVERIFY(!scene.findActionInfo("bg"));
    QVERIFY(!scene.removeActionInfo("bg"));
    QVERIFY(scene.findActionInfo("plain"));
}

// A stored time is read strictly: real calendar dates, hours up to 23, one separator, ASCII digits
// and nothing after the seconds.
void TstSceneRecords::storedTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("leap day") << "2024-02-29 23:59:58" << true;
    QTest::newRow("midnight") << "2000-01-01 00:00:00" << true;
    QTest::newRow("no leap day") << "2023-02-29 00:00:00" << false;
    QTest::newRow("hour 24") << "2024-01-01 24:00:00" << false;
    QTest::newRow("slashes") << "2024/02/29 23:59:58" << false;
    QTest::newRow("ISO separator") << "2024-02-29T23:59:58" << false;
    QTest::newRow("trailing blank") << "2024-02-29 23:59:58 " << false;
    QTest::newRow("other digits") << QStringLiteral("2024-02-29 23:59:5\u0668") << false;
    QTest::newRow("empty") << "" << false;
}

void TstSceneRecords::storedTimes()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    // The same text fills the creation and the update time. A time that cannot be read leaves the
    // scene usable with an invalid date, so the other columns are still checked.
    const std::unique_ptr<TavrimelSceneInfo> scene(
        TavrimelSceneInfo::fromDbRow({"{id}", "Evening", "logo", "Warm", text, text}));
    QCOMPARE(scene->getCreateTime().isValid(), valid);
    QCOMPARE(scene->getUpdateTime(), QDateTime::fromString(text, TavrimelSceneInfo::TimeFormat));
    QCOMPARE(scene->getName(), QStringLiteral("Evening"));
    QVERIFY(scene->hasRefModel());
}

void TstSceneRecords::newScene()
{
    const std::unique_ptr<TavrimelSceneInfo> created(TavrimelSceneInfo::createTavrimelSceneInfo());
    QCOMPARE(created->getLogo(), QStringLiteral(":/scenelogo/logos/scene/game.png"));
    QVERIFY(!QUuid::fromString(created->getId()).isNull());
    QVERIFY(created->getId().startsWith(QLatin1Char('{')));
    // The two times must be equal to the millisecond, so taking them from two clock readings could
    // fail here.
    QCOMPARE(created->getUpdateTime(), created->getCreateTime());
    QVERIFY(!created->hasRefModel());
    QCOMPARE(created->getActionInfoCount(), 0);
}

// Last: it takes the bridge away.
void TstSceneRecords::nothingIsFittedWithoutReadyBridge()
{
    bridge.stop();
    // With the bridge running, "plain" would get 6500 and lose type 2. Without it both parameters
    // must stay, since the light's abilities are not known.
    QCOMPARE(describe(*action("plain", "0=ct:7000:50 2=rgb:FF0000:80")), QStringLiteral("0=ct:7000:50 2=rgb:FF0000:80"));
}

// The records need no widgets, so a QCoreApplication without a display is enough.
QTEST_GUILESS_MAIN(TstSceneRecords)
#include "tst_scenerecords.moc"
