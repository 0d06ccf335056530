/*
 * Drives the capturer from settings message to light commands, with fake screens, fake grabs and
 * exports that record each call. A test makes a capturer with short timings, waits until it has
 * begun, feeds it settings as the desktop program would, then polls the recorded calls, the log or
 * the grabbed areas. Much of the work runs on other threads, so results are waited for and shared
 * counters are atomic. The capturer asks the program to exit when it gets no answers or its passes
 * are stuck; tests detect this by running the application's loop. Cleanup destroys the capturer
 * and drains any late exit before the next test.
 */
#include "capturelights.h"
#include "capturesettings.h"
#include "desktop/desktopcapturer.h"
#include "desktop/desktopinforunmgr.h"
#include "logcapture.h"
#include "platform/fakedisplaysystem.h"
#include "platform/fakescreengrabber.h"
#include "recordingdaemonexports.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

using namespace KivDesktopCapturer;
using namespace Tavrimel;
using KivTest::CaptureRect;
using KivTest::RecordingDaemonExports;

namespace {

const QRect Screen(0, 0, 1920, 1080);
// Any value but 0 would do: it tells the test's own timeout from the exit the capturer asks for.
const int NoExit = 42;
const std::string Strip = "strip";
const std::string Bulb = "bulb";

// Runs the application's own loop for a while: 0 when the capturer asked it to exit, NoExit
// otherwise.
int runLoopFor(int ms)
{
    QTimer timeout;
    // The timer is local, so when the capturer's exit ends the loop first, the timeout dies with
    // it and cannot end a later loop.
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, [] { QCoreApplication::exit(NoExit); });
    timeout.start(ms);
    return QCoreApplication::exec();
}

// Two rectangles: the strip's first ten segments on the left, the bulb on the right.
QByteArray settings(int speed = 3)
{
    // The strip lists ten of its thirty segments, so a test can tell covered segments from the
    // rest.
    return KivTest::captureSettingsMessage(speed, {{"A", QRect(0, 0, 900, 500), Strip, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
                                                   {"B", QRect(1000, 0, 900, 500), Bulb, {0}}});
}

// The bulb starts switched off and the strip controllable; the two flags let a test change just
// that and set the topology again while capture runs.
std::list<TavrimelInfo> lights(bool stripAllowed = true, bool bulbOn = false)
{
    TavrimelInfo strip = KivTest::captureLight(Strip, DEVICE_TYPE_UPDATE_LEDS | DEVICE_TYPE_SEGMENT_RGB, 30);
    if (!stripAllowed)
        strip.setAllowCtrl(0);
    TavrimelInfo bulb = KivTest::captureLight(Bulb, 0);
    bulb.getActionInfo(0)->setPower(bulbOn);
    // No record for its coloured light: never captured.
    TavrimelInfo norv = KivTest::captureLight("norv", DEVICE_TYPE_NORV | DEVICE_TYPE_UPDATE_LEDS, 10);
    // Not connected, so no command may reach it.
    TavrimelInfo offline = KivTest::captureLight("offline", DEVICE_TYPE_UPDATE_LEDS, 10);
    offline.setConnected(false);
    return {strip, bulb, norv, offline};
}

// Waits until the grabber has taken more than `count` frames from now on.
bool moreFrames(KivTest::FakeGrabs &grabs, int count)
{
    // Old records are thrown away first. Each poll then empties the list, so the sizes have to be
    // added up: with a count of 5, the sixth new area ends the wait.
    int frames = 0;
    grabs.takeAreas();
    return QTest::qWaitFor([&] { return (frames += grabs.takeAreas().size()) > count; }, 10000);
}

// Full-screen rectangles that keep the passes busy for a while.
QByteArray slowSettings()
{
    QList<CaptureRect> rects;
    // Zero padding gives names R00 to R19, all distinct and of equal length. Each rectangle covers
    // the full screen, so one pass has twenty whole pictures to work through.
    for (int i = 0; i < 20; ++i)
        rects.append({QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')), Screen, Strip, {0}});
    return KivTest::captureSettingsMessage(3, rects);
}

// True when the call gives this light exactly one mode, "direct", with speed, percent and pixel
// count at -1 and an empty palette. A light missing from the call gives false.
bool isDirectMode(const RecordingDaemonExports::Call &call, const std::string &did)
{
    const auto modes = call.modes.find(did);
    if (modes == call.modes.cend() || modes->second.size() != 1)
        return false;
    const st_kivFxModeParam &mode = modes->second.front();
    return mode.mode == "direct" && mode.speed == -1 && mode.percent == -1 && mode.pixel_num == -1
        && mode.palatte.empty();
}

// Counts calls, not lights: a call that covers several lights counts once for the did asked about.
int directModesFor(const RecordingDaemonExports &exports, const std::string &did)
{
    int found = 0;
    for (const RecordingDaemonExports::Call &call : exports.callsOf(QStringLiteral("activeFxMode")))
        found += isDirectMode(call, did) ? 1 : 0;
    return found;
}

// Keeps one list for each call, so comparing the whole result catches both a repeated call and an
// extra light within a call.
QList<std::list<std::string>> deactivations(const RecordingDaemonExports &exports)
{
    QList<std::list<std::string>> lists;
    for (const RecordingDaemonExports::Call &call : exports.callsOf(QStringLiteral("deactiveFxMode")))
        lists.append(call.dids);
    return lists;
}

// Both kinds of colour command count, because the strip is coloured by segments and the bulb as a
// whole.
int colourCommandsFor(const RecordingDaemonExports &exports, const std::string &did)
{
    int found = 0;
    for (const RecordingDaemonExports::Call &call : exports.calls()) {
        if (call.did == did && (call.method == "setSegmentRgbColorEX" || call.method == "SetSceneRgbColor"))
            ++found;
    }
    return found;
}

// Asks, from another thread, whether the capturer's lock is free at the moment of the call.
class CapturerLockProbe
{
public:
    void probe(DesktopCapturer *capturer)
    {
        // activeDeviceIds needs the capturer's lock. If the probing thread's caller holds it, the
        // reader cannot finish while this method waits, so the wait runs out and the call counts
        // as lockHeld.
        std::future<QStringList> reader =
            std::async(std::launch::async, [capturer] { return capturer->activeDeviceIds(); });
        const bool free = reader.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        (free ? lockFree : lockHeld)++;
        // Kept until the end of the test: a reader stuck on the lock must not be joined here.
        QMutexLocker locker(&readersMutex);
        // The destructor of a future from std::async waits for its thread. Letting this one go out
        // of scope here would block the caller that may be holding the lock.
        readers.push_back(std::move(reader));
    }

    std::atomic<int> lockFree{0};
    std::atomic<int> lockHeld{0};

private:
    QMutex readersMutex;
    std::vector<std::future<QStringList>> readers;
};

// Exports whose SetPower probes the capturer's lock.
class LockProbingExports : public RecordingDaemonExports, public CapturerLockProbe
{
public:
    void SetPower(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, bool on,
                  Tavrimel::ETAVRIMEL_EFFECT effect, int duration) override
    {
        // Recorded before the probe, so a test sees the call even while the probe is still
        // waiting.
        RecordingDaemonExports::SetPower(did, lightType, on, effect, duration);
        if (capturer)
            probe(capturer);
    }

    // Set before the capturer is started, since SetPower may then be called from the capturer's
    // side. While null, calls are only recorded.
    DesktopCapturer *capturer = nullptr;
};

// A log that probes the capturer's lock when the capturer logs that the program must restart,
// just before it pauses and asks for the exit.
class RestartProbingLog : public LogCapture, public CapturerLockProbe
{
public:
    void log(const std::string &file, const int &line, const int &level, const std::string &text) override
    {
        LogCapture::log(file, line, level, text);
        // Loaded once, so the check and the probe use the same pointer even if the test clears it
        // in between.
        DesktopCapturer *probed = capturer.load();
        if (probed && text.find("need restart app") != std::string::npos)
            probe(probed);
    }

    // Atomic because the test sets and clears it while other threads may be logging.
    std::atomic<DesktopCapturer *> capturer{nullptr};
};

} // namespace

class TestDesktopCapturer : public QObject
{
    Q_OBJECT

private:
    RestartProbingLog logs;
    RecordingDaemonExports exports;
    std::shared_ptr<KivTest::FakeGrabs> grabs;
    // Uses the exports and the log above, so it has to be destroyed before them. Cleanup resets it
    // after each test.
    std::unique_ptr<DesktopCapturer> capturer;
    std::atomic<int> requests{0};

    // With a screen watcher, the grabber grabs its screens before the settings come.
    DesktopCapturer *makeCapturer(const DesktopCapturer::Timing &timing, DesktopInfoRunMgr *screenWatcher = nullptr,
                                  RecordingDaemonExports *withExports = nullptr)
    {
        // A new record for each capturer, so areas from an earlier test are never counted.
        grabs = std::make_shared<KivTest::FakeGrabs>();
        // The factory below captures this local copy and so shares ownership of the record,
        // whatever the member points to later.
        const std::shared_ptr<KivTest::FakeGrabs> grabbed = grabs;
        capturer = std::make_unique<DesktopCapturer>(screenWatcher, nullptr, withExports ? *withExports : exports, timing, [grabbed] {
            return std::make_unique<KivTest::FakeScreenGrabber>(QList<NamedScreen>{{QStringLiteral("screen"), Screen}},
                                                                grabbed);
        });
        // Direct: the capturer asks from its own thread.
        connect(capturer.get(), &DesktopCapturer::needSendCapturerRequest, [this] { ++requests; });
        return capturer.get();
    }

    // Starts the capturer and waits until it has begun.
    bool begin()
    {
        // Starting is not immediate: the grab interval stays at -1 until capture has begun, and
        // settings sent earlier would find no pass task to take them.
        capturer->start();
        return QTest::qWaitFor([this] { return capturer->grabInterval() != -1; }, 5000);
    }

    // Passes come every 10 ms without a request delay. Renewal and the stuck limit are a minute
    // away, so they stay out of a test that does not shorten them.
    static DesktopCapturer::Timing quickTiming()
    {
        DesktopCapturer::Timing timing;
        timing.passMs = 10;
        timing.requestDelayMs = 0;
        timing.reactivateMs = 60 * 1000;
        timing.stuckPassMs = 60 * 1000;
        return timing;
    }

    // Once colours flow with slow passes, four frames come at once: the fourth finds every pass busy.
    bool fourFramesAtOnce()
    {
        if (!begin())
            return false;
        capturer->onReciveLocalSocketData(slowSettings());
        // The first colour command proves that the slow rectangles have reached the passes and
        // that these are running.
        if (!QTest::qWaitFor([this] { return colourCommandsFor(exports, Strip) >= 1; }, 10000))
            return false;
        // Called straight from the test, without waiting for the capturer's own timing, so the
        // frames arrive faster than the passes can finish.
        for (int frame = 0; frame < 4; ++frame)
            capturer->calculateDesktopRgb();
        return true;
    }

private slots:
    void initTestCase() { QVERIFY(logs.start()); }

    // The exports outlive each test, so the lights are put back to their starting state and
    // earlier calls are dropped.
    void init()
    {
        requests = 0;
        exports.setTopology(lights());
        exports.takeCalls();
    }

    void cleanup()
    {
        // The order matters: first nothing may ask for an exit any more, then the loop takes up
        // one already queued, and the log is emptied last so it also loses what the shutdown
        // wrote.
        capturer.reset();
        // An exit asked for after the test's own loop ended must not end a later one.
        runLoopFor(10);
        logs.clear();
    }

    void speedSetsTheRates_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("rateType");
        QTest::addColumn<int>("interval");

        QTest::newRow("slow") << 1 << 1 << 200;
        QTest::newRow("fast") << 3 << 3 << 50;
        // A number without a matching rate gives type -1 and 300 ms, the same as a speed that is
        // no number.
        QTest::newRow("type the configuration lacks") << 7 << -1 << 300;
        QTest::newRow("not a number") << -1 << -1 << 300;
    }

    void speedSetsTheRates()
    {
        QFETCH(int, speed);
        QFETCH(int, rateType);
        QFETCH(int, interval);
        makeCapturer(quickTiming());
        QVERIFY(begin());
        QByteArray message = settings(speed);
        // The message stays valid JSON with both keys present; only the type of the speed's value
        // is wrong.
        if (speed == -1)
            message.replace("\"KIV_DESKTOPCAPTURE_SPEED\":-1", "\"KIV_DESKTOPCAPTURE_SPEED\":\"fast\"");
        capturer->onReciveLocalSocketData(message);
        // A bad speed does not reject the message: the rectangles are taken and the default rates
        // apply.
        QVERIFY(capturer->hasSettings());
        QCOMPARE(capturer->captureRateType(), rateType);
        QCOMPARE(capturer->captureInterval(), interval);
        QCOMPARE(capturer->transferInterval(), interval);
        QCOMPARE(capturer->grabInterval(), interval);
    }

    void badSettingsAreIgnoredAndAskedForAgain_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("error");

        // Valid JSON with both keys, so it passes the parsing and fails only when the rectangles
        // are set.
        QTest::newRow("empty rectangle list") << KivTest::captureSettingsMessage(2, {}) << "setDesktopCaptureRect failed";
        QTest::newRow("not JSON") << QByteArray("KIV\r\n") << "parseJsonObjectFromByteArray failed";
        QTest::newRow("without the speed") << QByteArray("{\"KIV_DESKTOPCAPTURERECT\":\"\"}\r\n") << "not contains json key";
    }

    void badSettingsAreIgnoredAndAskedForAgain()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, error);
        makeCapturer(quickTiming());
        QVERIFY(begin());
        capturer->onReciveLocalSocketData(message);
        QVERIFY(!capturer->hasSettings());
        QCOMPARE(logs.count(error, QtLog::LevelError), 1);
        // Counted after the message was refused, so the request waited for below must be a new
        // one.
        const int asked = requests.load();
        QTRY_VERIFY(requests.load() > asked);
        capturer->stop();
    }

    // Before capture begins no pass task holds rectangles: setting them is no failure.
    void rectanglesWithoutPassTasksAreNoFailure()
    {
        makeCapturer(quickTiming());
        const QByteArray rects = KivTest::captureRectList({{QStringLiteral("A"), Screen, Strip, {0}}});
        // Takes the hex text directly, as it stands in the JSON. It succeeds, yet the capturer
        // still counts as having no settings.
        QVERIFY(capturer->setDesktopCaptureRect(rects.toHex()));
        QVERIFY(!capturer->hasSettings());
    }

    void messageSplitOverReadsIsTakenWhole()
    {
        makeCapturer(quickTiming());
        QVERIFY(begin());
        const QByteArray message = settings();
        // The first 27 characters are the JSON up to the opening quote of the hex, so the cut
        // falls after 13 hex digits, in the middle of a byte.
        capturer->onReciveLocalSocketData(message.left(40));
        QVERIFY(!capturer->hasSettings());
        // One read brings the rest of the first message and a whole second one. Both must be
        // taken, hence two successes in the log.
        capturer->onReciveLocalSocketData(message.mid(40) + message);
        QVERIFY(capturer->hasSettings());
        QCOMPARE(logs.count(QStringLiteral("onReciveLocalSocketData succeed"), QtLog::LevelDebug), 2);
    }

    void settingsCountAsArrivedWhileAGrabIsUnderWay()
    {
        auto display = std::make_shared<KivTest::FakeDisplayControl>();
        display->set(KivTest::FakeDisplay::withScreens({Screen}));
        DesktopInfoRunMgr screens(nullptr, std::make_unique<KivTest::FakeDisplaySystem>(display));
        screens.start();
        // The watcher must know its screen first, because the grabber grabs the watcher's screens
        // before any settings have come.
        QTRY_COMPARE(screens.screenRects(), QList<QRect>{Screen});
        DesktopCapturer::Timing timing = quickTiming();
        timing.passMs = 50;
        makeCapturer(timing, &screens);
        // Set before the start, so the very first grab stops in the middle and stays there.
        grabs->holding = true;
        QVERIFY(begin());
        QTRY_COMPARE(grabs->waiting.load(), 1);
        // Ends the grab once the runner has had time for a dozen passes.
        std::thread release([this] {
            // 600 ms at 50 ms a pass gives the twelve passes.
            QThread::msleep(600);
            grabs->holding = false;
        });
        logs.clear();
        const int asked = requests.load();
        capturer->onReciveLocalSocketData(settings());
        // Joined before the next check: a failing check returns from the test, and destroying a
        // thread that can still be joined ends the program.
        release.join();
        QVERIFY(capturer->hasSettings());
        // Each pass while the settings were taken would ask again or give up; at most the one
        // under way when the message came may have.
        const int givenUp = logs.count(QStringLiteral("getCapturerRectSettings failed"), QtLog::LevelError);
        QVERIFY2(requests.load() - asked + givenUp <= 1, qPrintable(QString::number(requests.load() - asked + givenUp)));
        // The capturer uses the local screen watcher, so it has to go before that does; cleanup
        // would come too late.
        capturer.reset();
    }

    void sixUnansweredRequestsEndTheProgram()
    {
        makeCapturer(quickTiming());
        QVERIFY(begin());
        // No settings are ever sent, so the loop has to end with the capturer's 0 well before the
        // timeout.
        QCOMPARE(runLoopFor(10000), 0);
        // The one at the beginning, then six from the passes.
        QCOMPARE(requests.load(), 1 + DesktopCapturer::MaxUnansweredRequests);
        QVERIFY(logs.count(QStringLiteral("getCapturerRectSettings failed : need restart app"), QtLog::LevelError) >= 1);
    }

    void answeredStartsDoNotEndTheProgram()
    {
        DesktopCapturer::Timing timing = quickTiming();
        timing.passMs = 20;
        makeCapturer(timing);
        // Answers the first request of the passes of each start, as the desktop program would.
        std::atomic<int> startedAt{0};
        // Queued, so the answer is given on the test's thread while it waits, and not inside the
        // capturer's own signal.
        connect(
            capturer.get(), &DesktopCapturer::needSendCapturerRequest, this,
            [this, &startedAt] {
                // Each start sends one request of its own, which stays unanswered. With startedAt
                // at 4, request 5 is that one, and the settings follow from request 6 on.
                if (requests.load() > startedAt.load() + 1 && !capturer->hasSettings())
                    capturer->onReciveLocalSocketData(settings());
            },
            Qt::QueuedConnection);
        for (int start = 0; start < 10; ++start) {
            startedAt = requests.load();
            QVERIFY(begin());
            QTRY_VERIFY(capturer->hasSettings());
            capturer->stop();
        }
        // Ten starts leave at least ten requests unanswered in total, more than the limit of six.
        // No exit comes, so an answer must clear the count.
        QCOMPARE(runLoopFor(300), NoExit);
    }

    void lightsEnterCaptureAndFollowTheFrames()
    {
        makeCapturer(quickTiming());
        QVERIFY(begin());
        capturer->onReciveLocalSocketData(settings());
        // Waits for several frames, so that the counts of exactly one below would show a command
        // repeated for every frame.
        QTRY_VERIFY(colourCommandsFor(exports, Strip) >= 3);

        QCOMPARE(capturer->activeDeviceIds(), (QStringList{"strip", "bulb"}));
        QCOMPARE(directModesFor(exports, Strip), 1);
        QCOMPARE(directModesFor(exports, Bulb), 0);
        const QList<RecordingDaemonExports::Call> powers = exports.callsOf(QStringLiteral("SetPower"));
        // Only the bulb is switched on, once, without a fade time.
        QCOMPARE(powers.size(), 1);
        QCOMPARE(powers.first().did, Bulb);
        QVERIFY(powers.first().on);
        QCOMPARE(powers.first().effect, int(ETAVRIMEL_EFFECT_SMOOTH));
        QCOMPARE(powers.first().duration, 0);
        QCOMPARE(logs.count(QStringLiteral("device[did:norv] has no record of its coloured light"), QtLog::LevelWarn), 1);
        for (const RecordingDaemonExports::Call &call : exports.calls())
            QVERIFY2(call.did != "norv" && call.did != "offline", qPrintable(call.method));

        // The whole fake screen is one colour, red at its left edge.
        const RecordingDaemonExports::Call strip = exports.callsOf(QStringLiteral("setSegmentRgbColorEX")).last();
        // Colours go out for all thirty segments, although the rectangle lists ten.
        QCOMPARE(int(strip.colors.size()), 30);
        // The fake picture takes its hue from the area's left edge: x = 0 gives hue 0 at full
        // saturation and value, which is 0xFF0000.
        QCOMPARE(strip.colors.at(0), 0xFF0000u);
        QCOMPARE(strip.colors.at(9), 0xFF0000u);
        // Segment 10 is the first one the rectangle does not list; it gets the value 1 and not the
        // picture's red.
        QCOMPARE(strip.colors.at(10), 1u);
        QCOMPARE(strip.ledsPerColor, 1);
        // The bulb gets its colour once the topology shows it switched on.
        QCOMPARE(colourCommandsFor(exports, Bulb), 0);
        exports.setTopology(lights(true, true));
        QTRY_VERIFY(colourCommandsFor(exports, Bulb) >= 1);
        const RecordingDaemonExports::Call bulb = exports.callsOf(QStringLiteral("SetSceneRgbColor")).first();
        QCOMPARE(bulb.rgb, 0xFF0000u);
        QCOMPARE(bulb.bright, 100);
        // Equals the 50 ms interval of speed 3, the default of settings().
        QCOMPARE(bulb.duration, 50);
        // Still the one call from the beginning: a light already shown as on is not switched on
        // again.
        QCOMPARE(exports.callsOf(QStringLiteral("SetPower")).size(), 1);
    }

    // A light switched on for capture is switched on with the capturer's lock free: the daemon is
    // never waited on under it.
    void lockIsFreeWhileALightIsSwitchedOn()
    {
        LockProbingExports probing;
        probing.setTopology(lights());
        // Declared after the local exports, so it runs before they are destroyed, also when a
        // check fails and the test returns early.
        const auto endCapture = qScopeGuard([this] { capturer.reset(); });
        probing.capturer = makeCapturer(quickTiming(), nullptr, &probing);
        QVERIFY(begin());
        capturer->onReciveLocalSocketData(settings());
        // The sum counts the probe whichever way it ended; the next line then tells which.
        QTRY_COMPARE(probing.lockFree.load() + probing.lockHeld.load(), 1);
        QCOMPARE(probing.lockHeld.load(), 0);
        QTRY_VERIFY(colourCommandsFor(probing, Strip) >= 1);
    }

    void directModeIsRenewedAfterItsPeriod()
    {
        DesktopCapturer::Timing timing = quickTiming();
        // Short enough to see one renewal, against the minute of the other tests.
        timing.reactivateMs = 300;
        makeCapturer(timing);
        QVERIFY(begin());
        capturer->onReciveLocalSocketData(settings());
        QTRY_COMPARE(directModesFor(exports, Strip), 1);
        // The second activation comes without any new settings or change in the lights, so only
        // the elapsed period can have caused it.
        QTRY_COMPARE_WITH_TIMEOUT(directModesFor(exports, Strip), 2, 5000);
        QCOMPARE(directModesFor(exports, Bulb), 0);
    }

    void leavingLightsAreDeactivatedOnce()
    {
        makeCapturer(quickTiming());
        QVERIFY(begin());
        capturer->onReciveLocalSocketData(settings());
        QTRY_VERIFY(colourCommandsFor(exports, Strip) >= 1);

        // Control of the strip is withdrawn while capture runs; the bulb stays as it was.
        exports.setTopology(lights(false));
        QTRY_COMPARE(deactivations(exports).size(), 1);
        const int stripColours = colourCommandsFor(exports, Strip);
        // Six more grabs leave time for a second deactivation or further strip colours to show up.
        QVERIFY(moreFrames(*grabs, 5));
        QCOMPARE(deactivations(exports), (QList<std::list<std::string>>{{Strip}}));
        // At most the passes under way when the flag cleared still colour the strip.
        QVERIFY(colourCommandsFor(exports, Strip) <= stripColours + DesktopCapturer::PassTaskCount);
        QCOMPARE(capturer->activeDeviceIds(), QStringList{"bulb"});

        exports.setTopology(lights());
        // Calls were not cleared, so 2 means the first activation plus one for the light's return.
        QTRY_COMPARE(directModesFor(exports, Strip), 2);
        // Clears the earlier deactivation, so the list below holds only what stop() causes.
        exports.takeCalls();
        capturer->stop();
        // Only the strip is named: the bulb was never put into direct mode, so there is nothing to
        // take back.
        QCOMPARE(deactivations(exports), (QList<std::list<std::string>>{{Strip}}));
        QVERIFY(capturer->activeDeviceIds().isEmpty());
        QCOMPARE(capturer->grabInterval(), -1);
    }

    void busyPassesEndTheProgramOnlyOnceStuck()
    {
        DesktopCapturer::Timing timing = quickTiming();
        // With a limit of 0 ms, a pass that is still busy when a frame comes counts as stuck at
        // once.
        timing.stuckPassMs = 0;
        // Ends the probing when the test function returns, before cleanup destroys the capturer,
        // so no later log line probes a dead object.
        const auto endProbe = qScopeGuard([this] { logs.capturer = nullptr; });
        logs.capturer = makeCapturer(timing);
        QVERIFY(fourFramesAtOnce());
        QVERIFY(logs.count(QStringLiteral("desktopRgbCalculateTask is not finished"), QtLog::LevelWarn) >= 3);
        QCOMPARE(runLoopFor(2000), 0);
        QVERIFY(logs.count(QStringLiteral("calculateDesktopRgb failed : need restart app"), QtLog::LevelError) >= 1);
        // The pause before the exit holds no lock.
        QVERIFY(logs.lockFree.load() >= 1);
        QCOMPARE(logs.lockHeld.load(), 0);
    }

    void busyPassesDropTheFrame()
    {
        makeCapturer(quickTiming());
        QVERIFY(fourFramesAtOnce());
        // With the stuck limit a minute away, a frame that finds no free pass is only dropped and
        // logged.
        QVERIFY(logs.count(QStringLiteral("calculateDesktopRgb failed: no valid task"), QtLog::LevelError) >= 1);
        // The loop runs its full 300 ms, which shows that busy passes alone do not ask for the
        // exit.
        QCOMPARE(runLoopFor(300), NoExit);
    }
};

// A core application without a GUI is enough, since screens and grabs are fakes. Its loop is the
// one runLoopFor runs and the capturer's exit ends.
QTEST_GUILESS_MAIN(TestDesktopCapturer)
#include "tst_desktopcapturer.moc"
