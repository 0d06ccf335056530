// The whole suite for ten minutes as a user runs it: TavrimelHub (the soak program, see
// kiv_soak_hub.cpp) started from a copy of the program folder with 250 simulated lights
// registered, in the test LAN, on a private X display of two 1920x1080 monitors. Its driver sets
// up desktop capture (both monitors' six-rectangle template, 12 rectangles over 10 lights) and
// music (10 other lights) as the editors do; the program plays one live mode at a time, so the
// benchmark has it switch between the two every 45 s, as a user would from the home page. A
// window of the benchmark paints changing colours under the rectangles, and a tone plays into a
// PulseAudio null sink of the run's own. Prints
//  - the resident memory of TavrimelHub, the daemon host and the capture program at 1 and at
//    10 minutes (both 15 s into a music phase) and its growth (target <= 5 %);
//  - the CPU of each program over the soak, and during each mode;
//  - the commands per second that reached the lights, from the simulated lights' records;
//  - the lights that left the daemon host's topology or went off line during the run.
// It fails only when a program dies (the children are supervised: a restart is a death) or the
// setup cannot be made. --small runs 20 lights for one minute (samples at 15 s and 55 s).

#include "capturebench.h"
#include "desktopcaptureside.h"
#include "hubprocess.h"
#include "lightpeer.h"
#include "lightsimulator.h"
#include "onxvfb.h"
#include "pulseaudioserver.h"
#include "tavrimelconfig/tavrimelappenums.h"
#include "testfiles.h"
#include "testlan.h"
#include "utility/qprocessex.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

using KivBench::cpuSeconds;
using KivBench::percentiles;

namespace {

// The mode numbers are written to the mode file, expected back in the driver's "playing" line and
// used as keys of the sums. Neither may be 0, which modeAt() returns for no mode.
constexpr int DesktopMode = TavrimelApp::CtrlFlagDesktopCapture;
constexpr int MusicMode = TavrimelApp::CtrlFlagAudioCapture;
// Lights 0-9 follow the desktop, 10-19 the music; in each group the first five are strips.
constexpr int GroupSize = 10;
constexpr int StripsPerGroup = 5;
constexpr int StripLeds = 60;
// A due repaint is noticed between the waits of serve(), which last about 50 ms, so the real
// interval is a little longer.
constexpr int PaintMs = 250;
constexpr int ToneToggleMs = 1000;
// Also the resolution of the drop-out figures: a light that leaves and returns between two checks
// is not seen.
constexpr int CheckMs = 2000;
// Allowed twice, once for the driver's "ready" and once more for all lights to come on line.
constexpr int SetupLimitMs = 15 * 60 * 1000;
// Spans both monitors, 2 x 1920 = 3840. It must agree with the screen asked of Xvfb in main() and
// with the geometries in setMonitors().
const QRect Display(0, 0, 3840, 1080);
constexpr int PaintColumns = 8;
constexpr int PaintRows = 5;
const QString Sink = QStringLiteral("kivsink1");
// TavrimelHub must stay first: programPids() gives the first entry the hub's own process id and
// looks the others up as its children.
const QStringList Programs{QStringLiteral("TavrimelHub"), QStringLiteral("KivDaemonService"),
                           QStringLiteral("KivDesktopCapturer")};

// Phases alternate from desktop capture at 0 s, so a sample falls into music when its second
// divided by phaseSeconds is odd. Full size: 60 / 45 is phase 1 and 600 / 45 is phase 13, both 15
// s in; small: 15 / 10 is phase 1 and 55 / 10 phase 5, both 5 s in. Keep this when changing the
// numbers, or the two memory samples no longer compare like with like. At least 20 lights are
// needed to fill both groups.
struct Size
{
    int lights;
    int seconds;
    int phaseSeconds;
    int firstSampleSeconds;
    int lastSampleSeconds;
};

// Returns the exit code 1, so that a caller can report and leave in one statement; 2 is kept for a
// missing Xvfb.
int fail(const QString &why)
{
    std::fprintf(stderr, "bench_soak_net: %s\n", qPrintable(why));
    return 1;
}

// The whole range is built and one entry picked, so index must be below count. The start depends
// on count: every call of a run must pass the same one, or a light would change its address.
QString lightAddress(int index, int count)
{
    // Past the 240 addresses the test LAN gives the lights, the rest of its /24 is taken.
    return LightPeer::addressRange(count > 240 ? QStringLiteral("10.77.0.2") : KivTest::lightIp(0), count).at(index);
}

bool writeLights(const QString &path, int count)
{
    QJsonArray lights;
    for (int i = 0; i < count; ++i) {
        // Lights 0-4 and 10-14 become strips. Light 12 is one (12 < 20 and 12 % 10 = 2 < 5), light
        // 17 is a bulb (7 is not below 5), and so is light 22, which lies past both groups.
        const bool strip = i < 2 * GroupSize && i % GroupSize < StripsPerGroup;
        QJsonObject light{{"address", lightAddress(i, count)}, {"model", strip ? "kivstrip" : "kivbulb"}};
        if (strip)
            light.insert("stripLength", StripLeds);
        lights.append(light);
    }
    return KivTest::writeFile(path, QJsonDocument(lights).toJson());
}

// Two 1920x1080 monitors side by side on the one X screen, as the display's own monitors.
bool setMonitors()
{
    // Each geometry gives pixels/millimetres for the width and the height, then the offset, so the
    // right monitor begins at x 1920. The X screen's single output goes to the left monitor, and
    // the right one names none.
    const QList<QStringList> monitors{{"--setmonitor", "left", "1920/508x1080/286+0+0", "screen"},
                                      {"--setmonitor", "right", "1920/508x1080/286+1920+0", "none"}};
    for (const QStringList &args : monitors) {
        QProcess xrandr;
        xrandr.setProcessChannelMode(QProcess::ForwardedChannels);
        xrandr.start(QStringLiteral("xrandr"), args);
        // waitForFinished() is also false when xrandr could not be started, so a missing program
        // ends up here too.
        if (!xrandr.waitForFinished(10000) || xrandr.exitCode() != 0)
            return false;
    }
    return true;
}

double residentMiB(qint64 pid)
{
    const qint64 bytes = QProcessEx::GetProcessCurrentMemory(pid);
    // -1 stands for no reading, and the growth column checks for a positive first value before
    // dividing by it.
    return bytes > 0 ? bytes / (1024.0 * 1024.0) : -1;
}

// The three programs of the run by name, the children found by TavrimelHub's process id.
QMap<QString, qint64> programPids(const HubTest::Hub &hub)
{
    QMap<QString, qint64> pids{{Programs.at(0), hub.pid()}};
    // Looked up afresh on each call: a child that supervision started again shows up with another
    // process id, which is how check() notices it.
    for (int i = 1; i < Programs.size(); ++i)
        pids.insert(Programs.at(i), hub.childPid(Programs.at(i)));
    return pids;
}

// One run, made for a single call of run(): it prepares everything, soak() plays the modes and
// gathers the figures, and printCommands() evaluates the lights' records afterwards. The window
// and the tone have no thread of their own, so the waits for the suite go through serve(), which
// keeps both going.
class Soak
{
public:
    Soak(const Size &size, const QString &home) : size(size), home(home) {}

    int run()
    {
        const QString folder = home + QStringLiteral("/bin");
        const QString lightsFile = home + QStringLiteral("/lights.json");
        // The addresses are added before the simulator starts, as its lights are configured with
        // them.
        if (!writeLights(lightsFile, size.lights)
            || !LightPeer::addLightAddresses(LightPeer::addressRange(lightAddress(0, size.lights), size.lights)))
            return fail(QStringLiteral("the lights' addresses could not be laid out"));
        if (!lights.start({QStringLiteral("--config"), lightsFile}, home + QStringLiteral("/records"), 120000))
            return fail(lights.lastError());
        // Filled in the order of lights.json, so that dids.at(i) is light i. The split into groups
        // and the light numbers printed later rest on this.
        for (int i = 0; i < size.lights; ++i)
            dids << lights.describe(i).value(QStringLiteral("did")).toString();
        QElapsedTimer setupClock;
        setupClock.start();
        if (!HubTest::registerLights(lights, home, 300000))
            return fail(QStringLiteral("the simulated lights could not be registered"));
        // restart() returns the time so far and begins anew, so each figure printed covers its own
        // stretch of the setup.
        std::printf("  lights registered in %.0f s\n", double(setupClock.restart()) / 1000.0);
        if (!HubTest::copyProgramFolder(folder) || !HubTest::installAsProgram(folder, QStringLiteral("kiv_soak_hub")))
            return fail(QStringLiteral("the program folder could not be copied"));
        if (!setMonitors())
            return fail(QStringLiteral("the two monitors could not be set (xrandr)"));
        // The tone plays into the sink of this sound server, so the server has to be up first. The
        // two error texts are joined because either start may be the one that failed.
        if (!sound.start(Sink) || !tone.start(Sink))
            return fail(sound.lastError() + tone.lastError());
        screen.show();
        paint();
        // The painted window must be on the screen before the program starts, so that capture
        // finds changing colours from its first frame.
        if (!QTest::qWaitForWindowExposed(&screen))
            return fail(QStringLiteral("the painted window was not shown"));

        HubTest::Hub hub(folder, home, false);
        if (!startHub(hub))
            return fail(QStringLiteral("TavrimelHub did not start"));
        const QString setup = waitForLine(hub, QStringLiteral("ready"), SetupLimitMs);
        if (!setup.isEmpty())
            return fail(QStringLiteral("the suite was not set up: %1").arg(setup));
        std::printf("  program started, ready and set up in %.0f s\n", double(setupClock.restart()) / 1000.0);
        // The program's daemon host connects the lights beyond the driver's twenty meanwhile.
        if (!waitForAllOnLine(SetupLimitMs))
            return fail(QStringLiteral("%1 of %2 lights on line in the topology").arg(inPlaceCount()).arg(dids.size()));
        std::printf("  all %d lights on line in %.0f s\n", int(dids.size()), double(setupClock.elapsed()) / 1000.0);
        const int code = soak(hub);
        // Everything is shut down whether the soak succeeded or not; only then is its code looked
        // at, and it takes precedence over trouble while stopping.
        const bool stopped = hub.stop();
        tone.stop();
        sound.stop();
        // Stopped before printCommands() opens the records, so that no light is still writing to
        // them.
        const bool lightsStopped = lights.stop();
        if (code != 0)
            return code;
        printCommands();
        // Checked after the figures are printed: a bad end fails the run but does not cost its
        // results.
        if (!stopped)
            return fail(QStringLiteral("TavrimelHub did not end cleanly"));
        return lightsStopped ? 0 : fail(lights.lastError());
    }

private:
    // Wall-clock times in milliseconds since the epoch, because they are compared with the times
    // in the lights' records. endMs stays 0 while the phase is being played.
    struct Phase
    {
        int mode;
        qint64 startMs;
        qint64 endMs;
    };

    bool startHub(HubTest::Hub &hub)
    {
        QProcessEnvironment env = HubTest::Hub::environment(home);
        // Lights 0-9 as a comma-separated list of device ids; the next line passes 10-19 the same
        // way. The environment has to be complete before the process starts.
        env.insert(QStringLiteral("KIV_SOAK_DESKTOP"), QStringList(dids.mid(0, GroupSize)).join(QLatin1Char(',')));
        env.insert(QStringLiteral("KIV_SOAK_MUSIC"), QStringList(dids.mid(GroupSize, GroupSize)).join(QLatin1Char(',')));
        env.insert(QStringLiteral("KIV_SOAK_MODE_FILE"), modeFile());
        hub.process.setProcessEnvironment(env);
        // Sends the program's error output to the benchmark's own and leaves its standard output
        // to be read here, where waitForLine() looks for the driver's lines.
        hub.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        hub.process.start(hub.program(), QStringList());
        if (!hub.process.waitForStarted(30000))
            return false;
        // Set by hand, as the process is started here directly.
        hub.runPid = hub.process.processId();
        return true;
    }

    // The one place for this path: startHub() passes it to the program and play() writes to it.
    QString modeFile() const { return home + QStringLiteral("/soak-mode"); }

    // Serves this thread (the painted window, the tone) for `ms`.
    void serve(int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            if (paintClock.elapsed() >= PaintMs)
                paint();
            if (toneClock.elapsed() >= ToneToggleMs) {
                tone.setSounding(!tone.isSounding());
                toneClock.restart();
            }
            // Runs the event loop in slices of at most 50 ms, so that painting and tone get their
            // turn. With 30 ms left it waits 31, which takes the clock past the end instead of
            // looping on a last fraction.
            QTest::qWait(qMin<int>(50, int(ms - clock.elapsed()) + 1));
        }
    }

    void paint()
    {
        QList<QColor> cells;
        // Random hues at full saturation and brightness, so that the colours under the rectangles
        // keep changing and capture has something new to send.
        for (int i = 0; i < PaintColumns * PaintRows; ++i)
            cells.append(QColor::fromHsv(int(QRandomGenerator::global()->bounded(360)), 255, 255));
        screen.paintCells(cells, PaintColumns);
        paintClock.restart();
    }

    // Waits for the driver's line "soak: WHAT"; empty on success, else what went wrong.
    QString waitForLine(HubTest::Hub &hub, const QString &what, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            // Takes the lines already there before looking at state or time. Lines that do not
            // match are printed and dropped, so the driver's lines have to be awaited in the order
            // it writes them; what follows a match stays for the next call.
            while (hub.process.canReadLine()) {
                const QString line = QString::fromUtf8(hub.process.readLine()).trimmed();
                std::printf("  %s\n", qPrintable(line));
                std::fflush(stdout);
                if (line == QStringLiteral("soak: ") + what)
                    return QString();
                // A reported failure ends the wait at once, with the driver's own words as the
                // result, instead of letting it run into the time limit.
                if (line.startsWith(QStringLiteral("soak: failed")))
                    return line;
            }
            // Asked only after the output was read, so the last lines of a program that ended are
            // still printed.
            if (hub.process.state() != QProcess::Running)
                return QStringLiteral("TavrimelHub ended with code %1").arg(hub.process.exitCode());
            serve(100);
        }
        return QStringLiteral("no \"%1\" within %2 s").arg(what).arg(timeoutMs / 1000);
    }

    static bool isInPlace(const QJsonObject &node)
    {
        // A device missing from the topology gives an empty object, in which both values read
        // false, so it counts as out of place.
        return node.value(QStringLiteral("registered")).toBool() && node.value(QStringLiteral("connected")).toBool();
    }

    int inPlaceCount() const
    {
        const QMap<QString, QJsonObject> topology = KivTest::DaemonHost::publishedTopology();
        return int(std::count_if(dids.cbegin(), dids.cend(), [&topology](const QString &did) { return isInPlace(topology.value(did)); }));
    }

    bool waitForAllOnLine(int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (inPlaceCount() < dids.size()) {
            if (clock.elapsed() > timeoutMs)
                return false;
            serve(CheckMs);
        }
        return true;
    }

    // Writes the number to the mode file and waits up to 60 s for the driver's "soak: playing N".
    // The cause of a failure goes to the error output here; callers learn only that it failed.
    bool play(HubTest::Hub &hub, int mode)
    {
        if (!KivTest::writeFile(modeFile(), QByteArray::number(mode)))
            return false;
        const QString result = waitForLine(hub, QStringLiteral("playing %1").arg(mode), 60000);
        if (!result.isEmpty())
            std::fprintf(stderr, "bench_soak_net: mode %d: %s\n", mode, qPrintable(result));
        return result.isEmpty();
    }

    // Why supervision replaced a program: its reasons and how each child ended, from the log.
    static void printSupervision(const HubTest::Hub &hub)
    {
        static const QStringList marks{QStringLiteral("need restart"), QStringLiteral("stopProcess"),
                                       QStringLiteral("ended by signal"), QStringLiteral("exited with code")};
        const QStringList lines = hub.log().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &line : lines) {
            // Any one of the marks is enough, and a line that holds several is printed once.
            if (std::any_of(marks.cbegin(), marks.cend(), [&line](const QString &mark) { return line.contains(mark); }))
                std::fprintf(stderr, "  supervision: %s\n", qPrintable(line));
        }
    }

    // A running total of the process, so callers subtract an earlier reading to get the CPU used
    // over a stretch.
    double cpuOf(const QMap<QString, qint64> &pids, const QString &program) const { return cpuSeconds(pids.value(program)); }

    // Checks the programs and the lights; false when a program died or was started again.
    bool check(const HubTest::Hub &hub, const QMap<QString, qint64> &pids, qint64 sinceStartMs)
    {
        const QMap<QString, qint64> now = programPids(hub);
        // The maps are compared whole: a child gone and a child with a new process id both count
        // as a death. TavrimelHub keeps its id after it ends, hence the look at its state as well.
        if (now != pids || hub.process.state() != QProcess::Running) {
            std::fprintf(stderr, "bench_soak_net: after %lld s a program died: %s\n", sinceStartMs / 1000,
                         qPrintable(describePids(pids, now)));
            printSupervision(hub);
            return false;
        }
        const QMap<QString, QJsonObject> topology = KivTest::DaemonHost::publishedTopology();
        for (const QString &did : qAsConst(dids)) {
            const bool inPlace = isInPlace(topology.value(did));
            // Three records are kept: droppedOut holds the first time only, outEvents counts each
            // step from in place to out, and out is the present state. A light missing at 10 and
            // 12 s, back at 14 s and missing again at 20 s gives 10 s, two events and an entry in
            // out.
            if (!inPlace && !droppedOut.contains(did))
                droppedOut.insert(did, sinceStartMs);
            // Has to come before the insert below, which would hide that the light has only just
            // gone.
            if (!inPlace && !out.contains(did))
                ++outEvents;
            if (inPlace)
                out.remove(did);
            else
                out.insert(did);
        }
        return true;
    }

    static QString describePids(const QMap<QString, qint64> &before, const QMap<QString, qint64> &now)
    {
        QStringList parts;
        for (const QString &program : Programs)
            parts << QStringLiteral("%1 %2 -> %3").arg(program).arg(before.value(program)).arg(now.value(program));
        return parts.join(QStringLiteral(", "));
    }

    int soak(HubTest::Hub &hub)
    {
        // Desktop capture comes first because the sample times in Size count on music being the
        // odd phases. The process ids are taken only once it plays, and later checks measure
        // against them.
        if (!play(hub, DesktopMode))
            return fail(QStringLiteral("desktop capture did not start"));
        const QMap<QString, qint64> pids = programPids(hub);
        if (pids.values().contains(0))
            return fail(QStringLiteral("a program is missing: %1").arg(describePids(pids, pids)));
        std::printf("  soaking for %d s from %s\n", size.seconds,
                    qPrintable(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)));
        std::fflush(stdout);

        QMap<QString, double> cpuStart;
        QMap<QString, double> cpuPhaseStart;
        std::map<int, QMap<QString, double>> cpuByMode;
        std::map<int, double> secondsByMode;
        // The readings at the start keep the CPU spent on the setup out of the figures.
        for (const QString &program : Programs)
            cpuStart[program] = cpuPhaseStart[program] = cpuOf(pids, program);
        // The wall clock marks the phases for matching against the records, while durations are
        // measured with QElapsedTimer below.
        phases.push_back({DesktopMode, QDateTime::currentMSecsSinceEpoch(), 0});
        QElapsedTimer clock;
        clock.start();
        QElapsedTimer phaseClock;
        phaseClock.start();
        qint64 lastCheck = 0;
        QMap<QString, double> firstRss;
        QMap<QString, double> lastRss;

        QMap<QString, QStringList> rssSeries;
        // Closes the phase played last, so it must run before play() and before the next phase is
        // added. phaseClock and the CPU readings begin anew here: the switch counts towards the
        // next mode's time and CPU. The next entry in phases begins only when the driver says it
        // is playing, so messages sent during the switch belong to no mode.
        const auto endPhase = [&] {
            for (const QString &program : Programs)
                rssSeries[program] << QString::number(residentMiB(pids.value(program)), 'f', 0);
            Phase &phase = phases.back();
            phase.endMs = QDateTime::currentMSecsSinceEpoch();
            secondsByMode[phase.mode] += double(phaseClock.restart()) / 1000.0;
            for (const QString &program : Programs) {
                const double cpu = cpuOf(pids, program);
                // Added up, as each mode comes round several times: 600 s in steps of 45 s make 14
                // phases, the last of 15 s, which is about 315 s of desktop capture and 285 s of
                // music.
                cpuByMode[phase.mode][program] += cpu - cpuPhaseStart[program];
                cpuPhaseStart[program] = cpu;
            }
        };
        while (clock.elapsed() < qint64(size.seconds) * 1000) {
            serve(100);
            const qint64 elapsed = clock.elapsed();
            if (elapsed - lastCheck >= CheckMs) {
                lastCheck = elapsed;
                if (!check(hub, pids, elapsed))
                    return 1;
            }
            for (const auto &sample : {std::make_pair(size.firstSampleSeconds, &firstRss),
                                       std::make_pair(size.lastSampleSeconds, &lastRss)}) {
                // The empty map marks a sample not taken yet, so each is taken once, in the first
                // pass at or after its time.
                if (sample.second->isEmpty() && elapsed >= qint64(sample.first) * 1000) {
                    for (const QString &program : Programs)
                        sample.second->insert(program, residentMiB(pids.value(program)));
                }
            }
            if (phaseClock.elapsed() >= qint64(size.phaseSeconds) * 1000) {
                endPhase();
                const int next = phases.back().mode == DesktopMode ? MusicMode : DesktopMode;
                if (!play(hub, next))
                    return fail(QStringLiteral("the program did not switch to mode %1").arg(next));
                phases.push_back({next, QDateTime::currentMSecsSinceEpoch(), 0});
            }
        }
        // The full run's last sample is due at 600 s, exactly when the loop ends. If the last pass
        // read the clock just before that, the sample is taken here.
        if (lastRss.isEmpty()) {
            for (const QString &program : Programs)
                lastRss.insert(program, residentMiB(pids.value(program)));
        }
        // Closes the last phase, which is usually cut short. With its endMs still 0 its messages
        // would match no phase.
        endPhase();
        // Covers the time since the last regular check and brings the set of lights still out up
        // to date before it is printed.
        if (!check(hub, pids, clock.elapsed()))
            return 1;
        const double wall = double(clock.elapsed()) / 1000.0;

        // One remainder serves both samples, 60 % 45 = 600 % 45 = 15, and 15 % 10 = 55 % 10 = 5 in
        // the small run.
        std::printf("resident memory at %d s and at %d s (both %d s into a music phase), growth (target <= 5 %%):\n",
                    size.firstSampleSeconds, size.lastSampleSeconds, size.firstSampleSeconds % size.phaseSeconds);
        for (const QString &program : Programs) {
            const double first = firstRss.value(program);
            const double last = lastRss.value(program);
            // 200 MiB growing to 208 MiB prints +4.00 %. Without a valid first reading the growth
            // prints as 0.
            std::printf("  %-19s %8.1f MiB -> %8.1f MiB  %+6.2f %%\n", qPrintable(program), first, last,
                        first > 0 ? 100.0 * (last - first) / first : 0.0);
        }
        std::printf("resident memory at the end of each phase, MiB:\n");
        for (const QString &program : Programs)
            std::printf("  %-19s %s\n", qPrintable(program), qPrintable(rssSeries[program].join(QLatin1Char(' '))));
        std::printf("CPU over %.0f s, %% of one core: all / during desktop capture (%.0f s) / during music (%.0f s):\n",
                    wall, secondsByMode[DesktopMode], secondsByMode[MusicMode]);
        // 30 s of CPU in 600 s is 5 %, and a program busy on several cores can pass 100 %. The run
        // must be longer than one phase, or the seconds of music would be 0 in the division.
        for (const QString &program : Programs) {
            std::printf("  %-19s %6.1f %% / %6.1f %% / %6.1f %%\n", qPrintable(program),
                        100.0 * (cpuOf(pids, program) - cpuStart[program]) / wall,
                        100.0 * cpuByMode[DesktopMode][program] / secondsByMode[DesktopMode],
                        100.0 * cpuByMode[MusicMode][program] / secondsByMode[MusicMode]);
        }
        printDropOuts();
        return 0;
    }

    void printDropOuts() const
    {
        std::printf("lights that left the topology or went off line during the run (checked every %d s): %d of %d, "
                    "%d times, %d still out at the end\n",
                    CheckMs / 1000, int(droppedOut.size()), int(dids.size()), outEvents, int(out.size()));
        int shown = 0;
        // The map is sorted by device id, so the ten lights shown are the first by id, not the
        // first to drop out.
        for (auto it = droppedOut.cbegin(); it != droppedOut.cend() && shown < 10; ++it, ++shown)
            std::printf("  %s (light %d) first seen out after %lld s\n", qPrintable(it.key()), int(dids.indexOf(it.key())),
                        it.value() / 1000);
    }

    // The mode played at a time, 0 outside the soak.
    int modeAt(qint64 ms) const
    {
        for (const Phase &phase : phases) {
            // The end is exclusive, so an instant belongs to one phase at most, and an open phase
            // with endMs 0 matches nothing.
            if (ms >= phase.startMs && ms < phase.endMs)
                return phase.mode;
        }
        return 0;
    }

    // Every message a light received during the soak (not the discovery searches), by the mode
    // played and the light's group.
    void printCommands()
    {
        enum Group { Desktop, Music, Other };
        std::map<int, std::map<int, qint64>> counts;
        std::map<int, std::vector<double>> perLight;
        const double desktopSeconds = playedSeconds(DesktopMode);
        const double musicSeconds = playedSeconds(MusicMode);
        for (int i = 0; i < dids.size(); ++i) {
            const int group = i < GroupSize ? Desktop : i < 2 * GroupSize ? Music : Other;
            QFile file(lights.recordFile(dids.at(i)));
            // A light without a readable record adds nothing to the sums and is left out of the
            // per-light rates.
            if (!file.open(QIODevice::ReadOnly))
                continue;
            qint64 own = 0;
            while (!file.atEnd()) {
                const QJsonObject record = QJsonDocument::fromJson(file.readLine()).object();
                if (record.value(QStringLiteral("via")).toString() == QLatin1String("search"))
                    continue;
                const int mode = modeAt(KivBench::recordTimeMs(record));
                // Drops what arrived before the soak, after it or while the program was switching
                // modes.
                if (mode == 0)
                    continue;
                ++counts[group][mode];
                // Counts towards the light's own rate only while its group's mode plays: 6300
                // messages in 315 s of desktop capture are 20 per second.
                if ((group == Desktop && mode == DesktopMode) || (group == Music && mode == MusicMode))
                    ++own;
            }
            if (group != Other)
                perLight[group].push_back(double(own) / (group == Desktop ? desktopSeconds : musicSeconds));
        }
        const double all = desktopSeconds + musicSeconds;
        // Reading a missing entry creates it as 0, so a group that received nothing needs no case
        // of its own.
        const auto total = [&counts](int group) { return counts[group][DesktopMode] + counts[group][MusicMode]; };
        std::printf("commands that reached the lights (their records), per second:\n");
        std::printf("  all %d lights:                         %8.1f /s\n", int(dids.size()),
                    double(total(Desktop) + total(Music) + total(Other)) / all);
        std::printf("  desktop capture's %d lights, capturing: %8.1f /s (per light %s)\n", GroupSize,
                    double(counts[Desktop][DesktopMode]) / desktopSeconds, qPrintable(percentiles(perLight[Desktop], "/s", 1)));
        std::printf("  music's %d lights, playing:             %8.1f /s (per light %s)\n", GroupSize,
                    double(counts[Music][MusicMode]) / musicSeconds, qPrintable(percentiles(perLight[Music], "/s", 1)));
        // At any moment of play one of the two groups rests, so the sum of both is divided by the
        // whole time played.
        std::printf("  the 20 lights while their mode rests:   %8.1f /s\n",
                    double(counts[Desktop][MusicMode] + counts[Music][DesktopMode]) / all);
        // The small run has just the twenty lights of the two groups, so there are no others to
        // report.
        if (dids.size() > 2 * GroupSize)
            std::printf("  the other %d lights:                  %8.1f /s\n", int(dids.size()) - 2 * GroupSize,
                        double(total(Other)) / all);
    }

    double playedSeconds(int mode) const
    {
        double seconds = 0;
        // Needs every phase closed, since an endMs of 0 would give a huge negative time. That
        // holds after soak() returned 0, the only case in which run() gets to printCommands().
        for (const Phase &phase : phases)
            seconds += phase.mode == mode ? double(phase.endMs - phase.startMs) / 1000.0 : 0.0;
        return seconds;
    }

    const Size size;
    const QString home;
    KivTest::LightSimulator lights;
    KivTest::PulseAudioServer sound;
    KivTest::TonePlayer tone;
    // A window needs the application object, so a Soak can only be made after QApplication.
    KivTest::PaintedScreen screen{Display};
    QElapsedTimer paintClock;
    QElapsedTimer toneClock;
    QStringList dids;
    std::vector<Phase> phases;
    // Device id -> ms into the soak when it was first seen out of place.
    QMap<QString, qint64> droppedOut;
    // The lights out of place at the latest check; one is taken out again as soon as it is seen
    // back.
    QSet<QString> out;
    int outEvents = 0;
};

} // namespace

int main(int argc, char **argv)
{
    // Comes before QApplication, which connects to the display when it is made.
    if (!KivBench::runOnXvfb(argc, argv, "-screen 0 3840x1080x24"))
        return 2;
    // The suite's folders, local sockets, sound server and Qt's System V key files belong to this run.
    QTemporaryDir folders;
    // Done before QApplication is made and the suite starts, as both take these variables from the
    // environment.
    if (!folders.isValid() || !KivTest::useFoldersBelow(folders.path(), {QStringLiteral("TMPDIR"), QStringLiteral("XDG_RUNTIME_DIR")}))
        return fail(QStringLiteral("no folders of this run"));
    QApplication app(argc, argv);
    if (!KivTest::insideTestLan())
        return fail(QStringLiteral("run it inside the test LAN (scripts/testlan.sh)"));
    const bool small = app.arguments().contains(QStringLiteral("--small"));
    const Size size = small ? Size{20, 60, 10, 15, 55} : Size{250, 600, 45, 60, 600};
    std::printf("bench_soak_net: %d simulated lights, %d s of soak switching between desktop capture (12 rectangles, "
                "%d lights) and music (%d lights) every %d s, display 3840x1080x24 (Xvfb) as two 1920x1080 monitors, "
                "hardware threads %d\n",
                size.lights, size.seconds, GroupSize, GroupSize, size.phaseSeconds, QThread::idealThreadCount());
    std::fflush(stdout);
    // Declared before soak, so the folder is removed only after the simulator, the sound server
    // and the rest of that object are gone.
    QTemporaryDir home;
    if (!home.isValid())
        return fail(QStringLiteral("no home folder"));
    Soak soak(size, home.path());
    return soak.run();
}
