// Desktop capture from end to end: the capture program under supervision's arguments on a private
// X display, the desktop program's side played by its own caches and local server, the daemon
// host and simulated lights in the test LAN. A window paints the two captured areas.

#include "daemonhost.h"
#include "desktopcaptureside.h"
#include "kivdaemonconnectlib.h"
#include "lightsimulator.h"
#include "logcapture.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace KivDaemonConnectLib;
using namespace Tavrimel;

namespace {

// Bounds the steps that include a start-up: registering the lights, the program's first screen
// list and the first switch to the direct mode. FollowWaitMs covers reactions of parts that
// already run.
constexpr int LongWaitMs = 60000;
constexpr int FollowWaitMs = 20000;
// Packed as 0xRRGGBB and compared for equality with what the simulated lights recorded, so a
// picture that reaches them slightly off in colour fails the test.
constexpr uint Red = 0xFF0000;
constexpr uint Green = 0x00FF00;
// The strip's segments 0..9 are captured; the rest of its 30 LEDs go near-black.
constexpr int CapturedLeds = 10;
constexpr int StripLeds = 30;

const QRect Screen(0, 0, 1920, 1080);

QString methodOf(const QJsonObject &record) { return KivTest::LightRecord(record).method(); }

// stripShowing(Red) is ten times 0xFF0000 followed by twenty times 0x000001. The uncaptured LEDs
// are expected as 1, not 0, and the list is compared as a whole, so a wrong tail fails as well.
QList<uint> stripShowing(uint colour)
{
    QList<uint> leds;
    for (int i = 0; i < StripLeds; ++i)
        leds.append(i < CapturedLeds ? colour : 1u);
    return leds;
}

bool isDirectMode(const QJsonObject &record) { return KivTest::LightRecord(record).isDirectMode(); }

bool isDeactivation(const QJsonObject &record) { return methodOf(record) == QLatin1String("deactivate_fx_mode"); }

// The whole display as the capture program grabs it, under the build folder for a person to see.
bool saveDisplay(const QString &name)
{
    // The folder lies beside the binary's own folder. mkpath() comes first because saving an image
    // creates no folders; a failure of either step gives false, which the callers treat as a
    // failed test.
    const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../screenshots"));
    return QDir().mkpath(folder) && QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name));
}

} // namespace

// The tests share one running program and depend on their order: the first leaves the window green
// and red with capture on, the second ends capture, the third turns it on again without painting
// and finally ends the program.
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
    // Waits for a record of the light from `from` on; its index, or -1.
    int waitFor(int light, int from, const std::function<bool(const QJsonObject &)> &match, int timeoutMs = FollowWaitMs);
    void expectColours(uint stripColour, uint bulbColour);
    void paint(const QColor &left, const QColor &right) { screen.paintCells({left, right}, 2); }

    LogCapture logs;
    QTemporaryDir home;
    KivTest::LightSimulator lights;
    KivTest::DaemonHost host;
    KivTest::DesktopCaptureSide desktop;
    KivTest::PaintedScreen screen{Screen};
    QProcess program;
    std::string strip;
    std::string bulb;
};

void TestKivDesktopCapturerE2e::initTestCase()
{
    KIV_REQUIRE_TESTLAN();
    QVERIFY(logs.start());
    logs.setEchoLevel(QtLog::LevelError);
    QVERIFY(home.isValid());

    QVERIFY2(lights.start({"--config", qEnvironmentVariable("KIV_SOURCE_DIR")
                                           + QStringLiteral("/tests/KivDesktopCapturer/e2e_lights.json")}),
             qPrintable(lights.lastError()));
    // Light 0 is taken as the strip and light 1 as the bulb. The record calls below use the same
    // indices, so the order of the lights in e2e_lights.json matters.
    strip = lights.describe(0).value("did").toString().toStdString();
    bulb = lights.describe(1).value("did").toString().toStdString();
    // The lights and the daemon host are up before this process connects. cleanupTestCase() goes
    // the other way: the program first, then the connection, the host and the lights.
    QVERIFY2(host.start(home.path()), qPrintable(host.lastError()));

    QVERIFY(Init_KivDaemonConnect(true));
    QVERIFY2(KivTest::registerCaptureLights({strip, bulb}, 2, LongWaitMs), "the lights were not registered");

    // Painted and exposed before the program starts, so that its first pictures already hold the
    // two colours.
    paint(Qt::red, Qt::green);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen));

    // Rectangle "A" is the left half of the screen, "B" the right half.
    QVERIFY(desktop.start({QRect(0, 0, 50, 100), QRect(50, 0, 50, 100)}));
    QList<int> captured;
    for (int i = 0; i < CapturedLeds; ++i)
        captured.append(i);
    // The strip gets the left half and the bulb the right one. As the halves never share a colour,
    // swapped areas would show up as swapped colours.
    desktop.assign(strip, captured, QStringLiteral("A"));
    desktop.assign(bulb, {0}, QStringLiteral("B"));
    desktop.commit(2);
    QVERIFY(KivTest::DesktopCaptureSide::startProgram(program));
    // Holds the tests back until the program has reported its screen, which shows that it runs and
    // is linked to this side.
    QVERIFY2(desktop.followScreens({Screen}, 2, LongWaitMs), "the capture program's screen list did not arrive");
}

void TestKivDesktopCapturerE2e::cleanupTestCase()
{
    // Normally the last test has already ended the program; this is for a run in which a test
    // failed earlier.
    if (program.state() != QProcess::NotRunning) {
        program.terminate();
        program.waitForFinished(30000);
    }
    Dispose_KivDaemonConnect();
    QVERIFY(host.stop());
    QVERIFY2(lights.stop(), qPrintable(lights.lastError()));
}

int TestKivDesktopCapturerE2e::waitFor(int light, int from, const std::function<bool(const QJsonObject &)> &match,
                                      int timeoutMs)
{
    return KivTest::waitForLightRecord(lights, light, from, match, timeoutMs);
}

// Both counts are taken before the first wait, because the bulb's record may arrive while the
// strip is still waited for. Older records don't count: a colour already shown passes only if it
// is sent again after the call.
void TestKivDesktopCapturerE2e::expectColours(uint stripColour, uint bulbColour)
{
    const int stripFrom = lights.recordCount(0);
    const int bulbFrom = lights.recordCount(1);
    QVERIFY2(waitFor(0, stripFrom,
                     [&](const QJsonObject &r) { return KivTest::LightRecord(r).leds() == stripShowing(stripColour); })
                 >= 0,
             "the strip does not show the colour of its area");
    QVERIFY2(waitFor(1, bulbFrom, [&](const QJsonObject &r) { return KivTest::LightRecord(r).sceneColour() == bulbColour; })
                 >= 0,
             "the bulb does not show the colour of its area");
}

void TestKivDesktopCapturerE2e::lightsFollowTheCapturedAreas()
{
    // Counted before the mode is set, so a quick reaction can't slip in ahead of the search.
    const int stripFrom = lights.recordCount(0);
    desktop.setAppMode(2);

    const int direct = waitFor(0, stripFrom, isDirectMode, LongWaitMs);
    QVERIFY2(direct >= 0, "the strip was not put into the direct mode");
    const int firstLeds = waitFor(0, stripFrom, [](const QJsonObject &r) { return methodOf(r) == "update_leds"; });
    // Both searches begin at stripFrom, so this proves that no colours went out ahead of the
    // direct mode. A timed-out search gives -1 and fails here too.
    QVERIFY(firstLeds > direct);
    expectColours(Red, Green);
    QVERIFY(saveDisplay(QStringLiteral("desktop-capture-red-green.png")));
    // Taken from the simulator's start on. The bulb is coloured by scene, so neither an activation
    // nor a deactivation of the direct mode may appear among its records.
    const QJsonArray bulbRecords = lights.records(1);
    for (const QJsonValue &record : bulbRecords)
        QVERIFY(!methodOf(record.toObject()).contains(QLatin1String("fx_mode")));

    // Swaps the colours while the mode stays as it is: the lights have to follow the picture
    // alone.
    paint(Qt::green, Qt::red);
    expectColours(Green, Red);
    QVERIFY(saveDisplay(QStringLiteral("desktop-capture-green-red.png")));
}

void TestKivDesktopCapturerE2e::idleModeLeavesTheDirectModeOnce()
{
    const int from = lights.recordCount(0);
    desktop.setAppMode(1);
    const int left = waitFor(0, from, isDeactivation);
    QVERIFY2(left >= 0, "the strip was not taken out of the direct mode");
    // Capture has ended: a while later neither a second deactivation nor colours have come.
    QTest::qWait(2000);
    // Starts one past the deactivation that was found: with left at 57, the records from 58 on are
    // checked.
    const QJsonArray after = lights.records(0, left + 1);
    for (const QJsonValue &record : after) {
        QVERIFY2(!isDeactivation(record.toObject()) && methodOf(record.toObject()) != "update_leds",
                 qPrintable(methodOf(record.toObject())));
    }
}

void TestKivDesktopCapturerE2e::terminationLeavesTheDirectModeOnce()
{
    const int from = lights.recordCount(0);
    desktop.setAppMode(2);
    QVERIFY(waitFor(0, from, isDirectMode) >= 0);
    expectColours(Green, Red);

    // Taken after the colours have come back, so the deactivation of the idle test lies before it
    // and can't be counted below.
    const int beforeStop = lights.recordCount(0);
    ::kill(pid_t(program.processId()), SIGTERM);
    QVERIFY(program.waitForFinished(30000));
    // A process killed by the signal itself would report CrashExit; a normal exit with 0 means
    // that the program handled SIGTERM and ended on its own.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(waitFor(0, beforeStop, isDeactivation) >= 0, "the strip was left in the direct mode");
    // Leaves time for a surplus deactivation to arrive, since the wait above returns at the first
    // one.
    QTest::qWait(1000);
    int deactivations = 0;
    const QJsonArray after = lights.records(0, beforeStop);
    for (const QJsonValue &record : after)
        deactivations += isDeactivation(record.toObject()) ? 1 : 0;
    QCOMPARE(deactivations, 1);
}

// The suite's data and settings folders, and Qt's System V key files, belong to this run.
int main(int argc, char **argv)
{
    return KivTest::execWithPrivateFolders<TestKivDesktopCapturerE2e, QApplication>(argc, argv, &KivTest::enableProgramLog);
}

#include "tst_kivdesktopcapturer_e2e.moc"
