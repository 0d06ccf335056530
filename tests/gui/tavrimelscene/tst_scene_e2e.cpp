// A scene applied through the real bridge, the daemon host and simulated lights of the kinds
// the scene rules tell apart.

#include "daemonhost.h"
#include "lightsimulator.h"
#include "logcapture.h"
#include "scenelights.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"
#include "tavrimelscene/tavrimelsceneinfo.h"
#include "tavrimelscene/tavrimelscenerunmgr.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace TavrimelApp;
using SceneTest::model;
using SceneTest::ready;

namespace {

constexpr int LongWaitMs = 60000;

enum LightIndex { Plain, Background, ColourOnBackground, NoTemperature, Gone, LightCount };

const QString Flow = SceneTest::FlowText;
const QString UnknownLight = QStringLiteral("0x0000000000000bad");

Tavrimel::TavrimelParamInfo param(const QString &kind)
{
    Tavrimel::TavrimelParamInfo result;
    if (kind == "rgb")
        result.setParam_rgb(0xFF8000, 80);
    else if (kind == "green")
        result.setParam_rgb(0x00FF00, 60);
    else if (kind == "ct")
        result.setParam_ct(4000, 50);
    else if (kind == "cf")
        result.setParam_cf(Flow);
    else if (kind == "on")
        result.setParam_powerOn();
    else if (kind == "off")
        result.setParam_powerOff();
    return result;
}

// The method and params of a message a light received over its UDP session.
QString commandText(const QJsonObject &record)
{
    const QJsonObject message = QJsonDocument::fromJson(record.value("message").toString().toUtf8()).object();
    return message.value("method").toString() + " "
           + QString::fromUtf8(QJsonDocument(message.value("params").toArray()).toJson(QJsonDocument::Compact));
}

} // namespace

class TstSceneE2e : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void mixedSceneReachesEachLightAsItCanShowIt_data();
    void mixedSceneReachesEachLightAsItCanShowIt();

private:
    QString did(int light) const { return dids.value(light); }
    // Control commands (not session keep-alives) the light received from `from` on.
    QStringList commands(int light, int from);

    LogCapture logs;
    QTemporaryDir home;
    KivTest::LightSimulator lights;
    KivTest::DaemonHost host;
    QStringList dids;
    QList<int> recordsBefore;
    bool applied = false;
};

QStringList TstSceneE2e::commands(int light, int from)
{
    QStringList found;
    for (const QJsonValue &record : lights.records(did(light), from)) {
        const QString text = commandText(record.toObject());
        if (record.toObject().value("via").toString() == "udp" && !text.startsWith("udp_sess"))
            found << text;
    }
    return found;
}

void TstSceneE2e::initTestCase()
{
    KIV_REQUIRE_TESTLAN();
    QVERIFY(logs.start());
    logs.setEchoLevel(QtLog::LevelError);
    QVERIFY(home.isValid());
    const QString config = qEnvironmentVariable("KIV_SOURCE_DIR") + "/tests/gui/tavrimelscene/scene_e2e_lights.json";
    QVERIFY2(lights.start({"--config", config}, home.filePath("records")),
             qPrintable(lights.lastError()));
    for (int i = 0; i < LightCount; ++i)
        dids << lights.describe(i).value("did").toString();
    QVERIFY2(host.start(home.path()), qPrintable(host.lastError()));

    // A short discovery window: the lights are registered while it is open; once it is closed,
    // an unregistered light leaves the topology, and stays out while it answers no search (a
    // light that answers comes back as found, unregistered).
    QVERIFY(SceneTest::registerLights(dids, LongWaitMs));
    QTRY_COMPARE_WITH_TIMEOUT(KivTest::DaemonHost::readBlock("KIV_DISCOVER_STATE"), QByteArray("0"), LongWaitMs);
    QVERIFY(lights.setFault(did(Gone), QStringLiteral("silent")));
    model(did(Gone))->setRegistered(false);
    QTRY_VERIFY_WITH_TIMEOUT(!KivTest::DaemonHost::publishedTopology().contains(did(Gone)), LongWaitMs);
    // The model leaves the topology at once, but a topology read before the daemon dropped the
    // light brings it back. The bridge reads and applies in turn: of three reads logged from now
    // on, the second began after any stale one was applied, and was applied before the third.
    const QString read = QStringLiteral("KivDaemonConnectRunMgr GetTavrimelTopology count");
    const int readsBefore = logs.lines().filter(read).size();
    QTRY_VERIFY_WITH_TIMEOUT(logs.lines().filter(read).size() >= readsBefore + 3, LongWaitMs);
    QVERIFY(!model(did(Gone))->isInTopology());

    QVERIFY(initTavrimelSceneRunMgr());
}

void TstSceneE2e::cleanupTestCase()
{
    disposeTavrimelSceneRunMgr();
    DisposeTavrimelConnectRunMgr();
    QVERIFY(host.stop());
    QVERIFY2(lights.stop(), qPrintable(lights.lastError()));
}

void TstSceneE2e::mixedSceneReachesEachLightAsItCanShowIt_data()
{
    QTest::addColumn<int>("light");
    QTest::addColumn<QStringList>("received");
    QTest::addColumn<QString>("stateKey");
    QTest::addColumn<QJsonValue>("state");
    QTest::newRow("colour, smooth") << int(Plain) << QStringList{R"(set_scene ["color",16744448,80,100,"smooth"])"}
                                    << "main/rgb" << QJsonValue(16744448);
    QTest::newRow("temperature and background power")
        << int(Background)
        << QStringList{R"(set_scene ["ct",4000,50,100,"smooth"])", R"(bg_set_power ["off","sudden",50])"}
        << "bg/power" << QJsonValue(false);
    QTest::newRow("flow on the background light only")
        << int(ColourOnBackground) << QStringList{R"(bg_set_scene ["cf",0,1,"500,1,16711680,100,500,2,2700,80"])"}
        << "bg/flowing" << QJsonValue(true);
    QTest::newRow("no temperature") << int(NoTemperature) << QStringList() << "" << QJsonValue();
    QTest::newRow("gone from the topology") << int(Gone) << QStringList() << "" << QJsonValue();
}

void TstSceneE2e::mixedSceneReachesEachLightAsItCanShowIt()
{
    QFETCH(int, light);
    QFETCH(QStringList, received);
    QFETCH(QString, stateKey);
    QFETCH(QJsonValue, state);
    if (!applied) {
        for (int i = 0; i < LightCount; ++i)
            recordsBefore << lights.recordCount(did(i));
        // Parameters set after the light id, so the scene is applied as stored, unfitted.
        const QList<std::tuple<QString, int, QString>> actions = {
            {did(Plain), 0, "rgb"},
            {did(Background), 0, "ct"},
            {did(Background), 2, "off"},
            {did(ColourOnBackground), 0, "green"},
            {did(ColourOnBackground), 2, "cf"},
            {did(NoTemperature), 0, "ct"},
            {did(Gone), 0, "on"},
            {UnknownLight, 0, "on"},
        };
        std::unique_ptr<TavrimelSceneInfo> scene(TavrimelSceneInfo::createTavrimelSceneInfo());
        for (const auto &[id, lightType, kind] : actions) {
            TavrimelSceneActionInfo *action = scene->findActionInfo(id);
            if (!action) {
                action = new TavrimelSceneActionInfo;
                action->setDeviceId(id);
                scene->appendActionInfo(action);
            }
            action->setParam(lightType, param(kind));
        }
        QVERIFY(getTavrimelSceneRunMgr()->appendTavrimelSceneInfo(*scene));
        logs.clear();
        QVERIFY(getTavrimelSceneRunMgr()->executeTavrimelScene(scene->getId()));
        // Then a marker per light: what the scene sent arrived before it.
        for (int i = 0; i < Gone; ++i)
            GetTavrimelConnectRunMgr()->setBright(did(i), Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN, 42,
                                                  Tavrimel::ETAVRIMEL_EFFECT_SUDDEN, 0);
        applied = true;
    }
    const int from = recordsBefore.value(light);
    if (light != Gone) {
        const QString marker = R"(set_bright [42,"sudden",50])";
        QTRY_VERIFY_WITH_TIMEOUT(commands(light, from).contains(marker), LongWaitMs);
        QStringList seen = commands(light, from);
        seen = seen.mid(0, seen.indexOf(marker));
        QCOMPARE(seen, received);
    } else {
        // No command left the program for it (every bridge command is logged with its light).
        for (const QString &id : {did(Gone), UnknownLight}) {
            QStringList sent = logs.lines().filter(QStringLiteral("[light:%1]").arg(id));
            sent = sent.filter(QRegularExpression(QStringLiteral("^(setPower|setScene)")));
            QVERIFY2(sent.isEmpty(), qPrintable(sent.join('\n')));
        }
        QCOMPARE(commands(light, from), QStringList());
    }
    if (!stateKey.isEmpty()) {
        const QJsonObject channel = lights.state(did(light)).value(stateKey.section('/', 0, 0)).toObject();
        QCOMPARE(channel.value(stateKey.section('/', 1)), state);
    }
}

int main(int argc, char **argv)
{
    return KivTest::execWithPrivateDataHome<TstSceneE2e>(argc, argv);
}

#include "tst_scene_e2e.moc"
