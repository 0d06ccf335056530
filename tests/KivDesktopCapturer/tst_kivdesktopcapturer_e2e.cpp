// Desktop capture from end to end: the capture program under supervision's arguments on a private
// X display, the desktop program's side played by its own caches and local server, the daemon
// host and simulated lights in the test LAN. A window paints the two captured areas.

#include "daemonhost.h"
#include "kivapprunmgr/kivappdesktopcapturerecteditcache.h"
#include "kivapprunmgr/kivappdesktopcapturerlocalserver.h"
#include "kivapprunmgr/kivappdesktopcapturerrectruncahce.h"
#include "kivapprunmgr/kivapprunoptioncache.h"
#include "kivdaemonconnectlib.h"
#include "lightsimulator.h"
#include "logcapture.h"
#include "qtcommonlib.h"
#include "socket/localsocket.h"
#include "tavrimelconfig.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>

using namespace KivDaemonConnectLib;
using namespace Tavrimel;

namespace {

constexpr int LongWaitMs = 60000;
constexpr int FollowWaitMs = 20000;
constexpr uint Red = 0xFF0000;
constexpr uint Green = 0x00FF00;
// The strip's segments 0..9 are captured; the rest of its 30 LEDs go near-black.
constexpr int CapturedLeds = 10;
constexpr int StripLeds = 30;

// Left and right halves of the screen in one colour each.
class TwoColourWindow : public QWidget
{
public:
    TwoColourWindow() { setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint); }

    void setColours(const QColor &leftColour, const QColor &rightColour)
    {
        left = leftColour;
        right = rightColour;
        repaint();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(0, 0, width() / 2, height(), left);
        painter.fillRect(width() / 2, 0, width() - width() / 2, height(), right);
    }

private:
    QColor left = Qt::black;
    QColor right = Qt::black;
};

QJsonObject messageOf(const QJsonObject &record)
{
    return QJsonDocument::fromJson(record.value(QStringLiteral("message")).toString().toUtf8()).object();
}

QString methodOf(const QJsonObject &record) { return messageOf(record).value(QStringLiteral("method")).toString(); }

// The LED colours of an "update_leds" record.
QList<uint> ledsOf(const QJsonObject &record)
{
    const QByteArray bytes = QByteArray::fromBase64(
        messageOf(record).value(QStringLiteral("params")).toArray().at(0).toString().toLatin1());
    QList<uint> leds;
    for (int i = 0; i + 2 < bytes.size(); i += 3)
        leds.append(uint(quint8(bytes[i])) << 16 | uint(quint8(bytes[i + 1])) << 8 | uint(quint8(bytes[i + 2])));
    return leds;
}

QList<uint> stripShowing(uint colour)
{
    QList<uint> leds;
    for (int i = 0; i < StripLeds; ++i)
        leds.append(i < CapturedLeds ? colour : 1u);
    return leds;
}

bool isDirectMode(const QJsonObject &record)
{
    const QJsonArray modes = messageOf(record).value(QStringLiteral("params")).toArray();
    return methodOf(record) == QLatin1String("activate_fx_mode") && modes.size() == 1
        && modes.at(0).toObject().value(QStringLiteral("mode")).toString() == QLatin1String("direct");
}

// The scene colour of a "set_scene" record; 0 for other records.
uint sceneColourOf(const QJsonObject &record)
{
    const QJsonArray params = messageOf(record).value(QStringLiteral("params")).toArray();
    if (methodOf(record) != QLatin1String("set_scene") || params.at(0).toString() != QLatin1String("color"))
        return 0;
    return uint(params.at(1).toInt());
}

bool lightListed(const std::string &did)
{
    std::list<TavrimelInfo> lights;
    GetTavrimelTopology(lights);
    return std::any_of(lights.cbegin(), lights.cend(), [&did](const TavrimelInfo &light) { return light.getDid() == did; });
}

bool lightReady(const std::string &did)
{
    std::list<TavrimelInfo> lights;
    GetTavrimelTopology(lights);
    for (const TavrimelInfo &light : lights) {
        if (light.getDid() == did)
            return light.isRegistered() && light.isConnected() && light.hasAllowCtrl(2);
    }
    return false;
}

} // namespace

class TestKivDesktopCapturerE2e : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void lightsFollowTheCapturedAreas();
    void idleModeLeavesTheDirectModeOnce();
    void terminationLeavesTheDirectModeOnce();

private:
    void startProgram();
    void feedScreenList();
    int recordsOf(int light, const std::function<bool(const QJsonObject &)> &match);
    // Waits for a record of the light from `from` on; its index, or -1.
    int waitFor(int light, int from, const std::function<bool(const QJsonObject &)> &match, int timeoutMs = FollowWaitMs);
    void expectColours(uint stripColour, uint bulbColour);

    LogCapture logs;
    QTemporaryDir home;
    QTemporaryDir configs;
    KivTest::LightSimulator lights;
    KivTest::DaemonHost host;
    std::unique_ptr<TavrimelApp::KivAppRunOptionCache> runOptions;
    QLocalSocket screenInfos;
    TwoColourWindow window;
    QProcess program;
    std::string strip;
    std::string bulb;
};

void TestKivDesktopCapturerE2e::initTestCase()
{
    KIV_REQUIRE_TESTLAN();
    QVERIFY(logs.start());
    logs.setEchoLevel(QtLog::LevelError);
    QVERIFY(home.isValid() && configs.isValid());

    // The desktop program's settings: one template of two halves, "A" on the left, "B" on the right.
    QFile settings(configs.filePath(QStringLiteral("appsettings.kiv")));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("<?xml version=\"1.0\" encoding=\"utf-8\"?><TavrimelHub><KivDesktopCapturer><DesktopRectTemplates>"
                   "<DesktopRectTemplate name=\"halves\" default=\"TRUE\">"
                   "<DesktopRect x=\"0\" y=\"0\" width=\"50\" height=\"100\"/>"
                   "<DesktopRect x=\"50\" y=\"0\" width=\"50\" height=\"100\"/>"
                   "</DesktopRectTemplate></DesktopRectTemplates></KivDesktopCapturer></TavrimelHub>");
    settings.close();
    KivQtCommonLib::TavrimelConfig::setConfigDirPath(configs.path());
    QVERIFY(KivQtCommonLib::TavrimelConfig::loadInstance());

    QVERIFY2(lights.start({"--config", qEnvironmentVariable("KIV_SOURCE_DIR")
                                           + QStringLiteral("/tests/KivDesktopCapturer/e2e_lights.json")}),
             qPrintable(lights.lastError()));
    strip = lights.describe(0).value("did").toString().toStdString();
    bulb = lights.describe(1).value("did").toString().toStdString();
    QVERIFY2(host.start(home.path()), qPrintable(host.lastError()));

    // The lights are registered and allowed into desktop capture, as the device pages do it.
    QVERIFY(Init_KivDaemonConnect(true));
    QTRY_VERIFY_WITH_TIMEOUT(isKivDaemonConnecting(), LongWaitMs);
    QVERIFY(BeginTavrimelDiscover(60));
    QTRY_VERIFY_WITH_TIMEOUT(lightListed(strip) && lightListed(bulb), LongWaitMs);
    for (const std::string &did : {strip, bulb}) {
        SetRegisteredFlag(did, true);
        SetAllowCtrlFlag(did, 2);
    }
    QTRY_VERIFY_WITH_TIMEOUT(lightReady(strip) && lightReady(bulb), LongWaitMs);

    window.setGeometry(0, 0, 1920, 1080);
    window.setColours(Qt::red, Qt::green);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    runOptions = std::make_unique<TavrimelApp::KivAppRunOptionCache>();
    runOptions->setAppMode(1);
    runOptions->start();
    QTRY_VERIFY(TavrimelApp::InitKivAppDesktopCapturerLocalServer()->isListening());
    TavrimelApp::KivAppDesktopCaptureRectEditCache *edit = runOptions->getDesktopCapturerRectRunCache()->getEditCache();
    QList<int> captured;
    for (int i = 0; i < CapturedLeds; ++i)
        captured.append(i);
    edit->setDeviceRefRectValue(QString::fromStdString(strip), captured, QStringLiteral("A"));
    edit->setDeviceRefRectValue(QString::fromStdString(bulb), {0}, QStringLiteral("B"));
    edit->setCaptureSpeed(2);
    emit edit->saveCache();

    startProgram();
    feedScreenList();
}

void TestKivDesktopCapturerE2e::cleanupTestCase()
{
    if (program.state() != QProcess::NotRunning) {
        program.terminate();
        program.waitForFinished(30000);
    }
    runOptions.reset();
    Dispose_KivDaemonConnect();
    QVERIFY(host.stop());
    QVERIFY2(lights.stop(), qPrintable(lights.lastError()));
}

void TestKivDesktopCapturerE2e::startProgram()
{
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/KivDesktopCapturer"), {QStringLiteral("-e")});
    QVERIFY(program.waitForStarted(10000));
}

// The screen list reaches the desktop edit cache as the main window's client hands it over.
void TestKivDesktopCapturerE2e::feedScreenList()
{
    TavrimelApp::KivAppDesktopCaptureRectEditCache *edit = runOptions->getDesktopCapturerRectRunCache()->getEditCache();
    connect(&screenInfos, &QLocalSocket::readyRead, edit,
            [this, edit] { edit->onReciveScreenInfoSocketData(screenInfos.readAll()); });
    QTRY_VERIFY_WITH_TIMEOUT(
        [this] {
            if (screenInfos.state() == QLocalSocket::ConnectedState)
                return true;
            screenInfos.connectToServer(KivQtCommonLib::LocalSocketServer::serverPath(QStringLiteral("KIV_SCREENINFOS")));
            return screenInfos.waitForConnected(200);
        }(),
        LongWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(edit->getScreenRects(), QList<QRect>{QRect(0, 0, 1920, 1080)}, LongWaitMs);
    QTRY_COMPARE(runOptions->getDesktopCapturerRectRunCache()->rectNames(), (QStringList{"A", "B"}));
}

int TestKivDesktopCapturerE2e::recordsOf(int light, const std::function<bool(const QJsonObject &)> &match)
{
    int found = 0;
    const QJsonArray records = lights.records(light);
    for (const QJsonValue &record : records)
        found += match(record.toObject()) ? 1 : 0;
    return found;
}

int TestKivDesktopCapturerE2e::waitFor(int light, int from, const std::function<bool(const QJsonObject &)> &match,
                                      int timeoutMs)
{
    // The lights' records are read in short waits, so the desktop side keeps serving.
    int index = -1;
    const bool found = QTest::qWaitFor(
        [&] {
            const QJsonObject record = lights.waitForRecord(light, match, from, 50);
            if (!record.isEmpty())
                index = record.value(QStringLiteral("index")).toInt();
            return index >= 0;
        },
        timeoutMs);
    return found ? index : -1;
}

void TestKivDesktopCapturerE2e::expectColours(uint stripColour, uint bulbColour)
{
    const int stripFrom = lights.recordCount(0);
    const int bulbFrom = lights.recordCount(1);
    QVERIFY2(waitFor(0, stripFrom,
                     [&](const QJsonObject &r) {
                         return methodOf(r) == QLatin1String("update_leds") && ledsOf(r) == stripShowing(stripColour);
                     })
                 >= 0,
             "the strip does not show the colour of its area");
    QVERIFY2(waitFor(1, bulbFrom, [&](const QJsonObject &r) { return sceneColourOf(r) == bulbColour; }) >= 0,
             "the bulb does not show the colour of its area");
}

void TestKivDesktopCapturerE2e::lightsFollowTheCapturedAreas()
{
    const int stripFrom = lights.recordCount(0);
    runOptions->setAppMode(2);

    const int direct = waitFor(0, stripFrom, isDirectMode, LongWaitMs);
    QVERIFY2(direct >= 0, "the strip was not put into the direct mode");
    const int firstLeds = waitFor(0, stripFrom, [](const QJsonObject &r) { return methodOf(r) == "update_leds"; });
    QVERIFY(firstLeds > direct);
    expectColours(Red, Green);
    QCOMPARE(recordsOf(1, [](const QJsonObject &r) { return methodOf(r).contains("fx_mode"); }), 0);

    window.setColours(Qt::green, Qt::red);
    expectColours(Green, Red);
}

void TestKivDesktopCapturerE2e::idleModeLeavesTheDirectModeOnce()
{
    const auto deactivation = [](const QJsonObject &r) { return methodOf(r) == QLatin1String("deactivate_fx_mode"); };
    const int from = lights.recordCount(0);
    runOptions->setAppMode(1);
    const int left = waitFor(0, from, deactivation);
    QVERIFY2(left >= 0, "the strip was not taken out of the direct mode");
    // Capture has ended: a while later neither a second deactivation nor colours have come.
    QTest::qWait(2000);
    const QJsonArray after = lights.records(0, left + 1);
    for (const QJsonValue &record : after)
        QVERIFY2(!deactivation(record.toObject()) && methodOf(record.toObject()) != "update_leds",
                 qPrintable(methodOf(record.toObject())));
}

void TestKivDesktopCapturerE2e::terminationLeavesTheDirectModeOnce()
{
    const auto deactivation = [](const QJsonObject &r) { return methodOf(r) == QLatin1String("deactivate_fx_mode"); };
    const int from = lights.recordCount(0);
    runOptions->setAppMode(2);
    QVERIFY(waitFor(0, from, isDirectMode) >= 0);
    expectColours(Green, Red);

    const int beforeStop = lights.recordCount(0);
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(waitFor(0, beforeStop, deactivation) >= 0, "the strip was left in the direct mode");
    QTest::qWait(1000);
    int deactivations = 0;
    const QJsonArray after = lights.records(0, beforeStop);
    for (const QJsonValue &record : after)
        deactivations += deactivation(record.toObject()) ? 1 : 0;
    QCOMPARE(deactivations, 1);
}

// The suite's data and settings folders, and Qt's System V key files, belong to this run.
int main(int argc, char **argv)
{
    QTemporaryDir tempDir;
    QTemporaryDir dataHome;
    if (!tempDir.isValid() || !dataHome.isValid() || !qputenv("TMPDIR", tempDir.path().toLocal8Bit()))
        return 1;
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        const QString folder = dataHome.path() + QLatin1Char('/') + QLatin1String(name);
        if (!QDir().mkpath(folder) || !qputenv(name, folder.toLocal8Bit()))
            return 1;
    }
    QApplication app(argc, argv);
    TestKivDesktopCapturerE2e test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_kivdesktopcapturer_e2e.moc"
