// TavrimelHub as the user runs it, on a private X display in the test LAN with two simulated
// lights registered, then with 250, logging off as shipped. Each run starts it from a copy of the
// program folder and prints
//  - the time from its start to its main window on the screen (xdotool, polled every 25 ms);
//  - while it rests after readiness, for TavrimelHub, the daemon host and the capture program
//    each: the CPU share (the time its threads ran over the whole rest, in nanoseconds from each
//    thread's /proc schedstat, so a share to 0.01 % even from a few seconds) and the wakeups a
//    second (voluntary context switches of all its threads: each is a wait that ended, while a
//    switch forced by other programs counts their load, not ours); and the two children's CPU
//    together.
// --small runs a size CI finishes in a few minutes; --threads adds, per program, the wakeups a
// second and CPU share of each thread name (threads of one name summed), most wakeups first.

#include "capturebench.h"
#include "hubprocess.h"
#include "lightpeer.h"
#include "lightsimulator.h"
#include "onxvfb.h"
#include "testfiles.h"
#include "testlan.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

using KivBench::percentiles;

namespace {

constexpr int ShowPollMs = 25;
constexpr int LongWaitMs = 120000;
const QString WindowName = QStringLiteral("Tavrimel Hub");
// Past the 240 addresses the test LAN gives the lights, the rest of its /24 is taken.
const QString ManyLightsFirst = QStringLiteral("10.77.0.2");
const QStringList Programs{QStringLiteral("TavrimelHub"), QStringLiteral("KivDaemonService"),
                           QStringLiteral("KivDesktopCapturer")};

struct Size
{
    int lights;
    int runs;
    int idleSeconds;
    // After the window shows: start-up work that follows readiness (pages, first topology,
    // the lights' sessions) ends.
    int settleSeconds;
};

// Prints why the benchmark cannot go on; false.
bool failed(const QString &why)
{
    std::fprintf(stderr, "bench_tavrimelhub_net: %s\n", qPrintable(why));
    return false;
}

int fail(const QString &why)
{
    failed(why);
    return 1;
}

// The voluntary context switches of each thread of a process and the time it ran, by thread id.
struct ThreadSwitches
{
    QString name;
    qint64 switches = 0;
    qint64 runNs = 0;
};

// The first field of a thread's schedstat: nanoseconds it ran on a CPU (the clock tick's 10 ms
// of utime and stime is too coarse for a process that rests).
qint64 threadRunNs(const QString &taskFolder)
{
    QFile schedstat(taskFolder + QStringLiteral("/schedstat"));
    if (!schedstat.open(QIODevice::ReadOnly))
        return 0;
    return schedstat.readAll().split(' ').value(0).toLongLong();
}

QMap<QString, ThreadSwitches> threadSwitches(qint64 pid)
{
    QMap<QString, ThreadSwitches> threads;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        ThreadSwitches thread;
        for (const QByteArray &line : status.readAll().split('\n')) {
            const QByteArray value = line.mid(line.indexOf(':') + 1).trimmed();
            if (line.startsWith("Name:"))
                thread.name = QString::fromUtf8(value);
            else if (line.startsWith("voluntary_ctxt_switches:"))
                thread.switches += value.toLongLong();
        }
        thread.runNs = threadRunNs(tasks.filePath(task));
        threads.insert(task, thread);
    }
    return threads;
}

// The process of each program of this run: TavrimelHub and its children.
QMap<QString, qint64> programPids(const HubTest::Hub &hub)
{
    QMap<QString, qint64> pids{{Programs.first(), hub.pid()}};
    for (const QString &program : Programs.mid(1))
        pids.insert(program, hub.childPid(program));
    return pids;
}

struct Counters
{
    QMap<QString, ThreadSwitches> threads;
};

QMap<QString, Counters> readCounters(const QMap<QString, qint64> &pids)
{
    QMap<QString, Counters> counters;
    for (auto it = pids.cbegin(); it != pids.cend(); ++it)
        counters.insert(it.key(), Counters{threadSwitches(it.value())});
    return counters;
}

// Wakeups a second and CPU in percent of one core between two readings, in sum and per thread
// name; threads that ended in between are left out (the run's line says how many), threads that
// began count from zero.
struct ThreadFigures
{
    double wakeupsPerSecond = 0;
    double cpuPercent = 0;
};

QMap<QString, ThreadFigures> figuresByThreadName(const Counters &before, const Counters &after, double seconds)
{
    QMap<QString, ThreadFigures> byName;
    for (auto it = after.threads.cbegin(); it != after.threads.cend(); ++it) {
        const ThreadSwitches earlier = before.threads.value(it.key());
        ThreadFigures &figures = byName[it->name];
        figures.wakeupsPerSecond += double(it->switches - earlier.switches) / seconds;
        figures.cpuPercent += 100.0 * double(it->runNs - earlier.runNs) / 1e9 / seconds;
    }
    return byName;
}

int threadsEnded(const Counters &before, const Counters &after)
{
    int ended = 0;
    for (auto it = before.threads.cbegin(); it != before.threads.cend(); ++it)
        ended += after.threads.contains(it.key()) ? 0 : 1;
    return ended;
}

// A program's figures are the sum of its threads': a difference of the program's totals would
// take away all the switches of a thread that ended at rest, since its start.
ThreadFigures sumOfThreads(const QMap<QString, ThreadFigures> &byName)
{
    ThreadFigures sum;
    for (const ThreadFigures &figures : byName) {
        sum.wakeupsPerSecond += figures.wakeupsPerSecond;
        sum.cpuPercent += figures.cpuPercent;
    }
    return sum;
}

struct RunFigures
{
    double shownMs = 0;
    // Per program: CPU in percent of one core and wakeups a second at rest.
    QMap<QString, double> cpuPercent;
    QMap<QString, double> wakeupsPerSecond;
    QMap<QString, QMap<QString, ThreadFigures>> threadFigures;
    // Threads whose time is missing from the figures because they ended during the rest.
    QMap<QString, int> threadsEnded;
};

bool runOnce(const QString &folder, const QString &home, const Size &size, RunFigures *figures)
{
    HubTest::Hub hub(folder, home, false);
    QElapsedTimer clock;
    clock.start();
    if (!hub.start())
        return false;
    while (HubTest::visibleWindows(WindowName).isEmpty()) {
        if (clock.elapsed() > LongWaitMs || hub.process.state() != QProcess::Running)
            return false;
        QThread::msleep(ShowPollMs);
    }
    figures->shownMs = double(clock.elapsed());
    QThread::sleep(ulong(size.settleSeconds));

    const QMap<QString, qint64> pids = programPids(hub);
    if (pids.values().contains(0))
        return false;
    const QMap<QString, Counters> before = readCounters(pids);
    QElapsedTimer idle;
    idle.start();
    QThread::sleep(ulong(size.idleSeconds));
    const QMap<QString, Counters> after = readCounters(pids);
    const double seconds = double(idle.elapsed()) / 1000.0;
    for (const QString &program : Programs) {
        figures->threadFigures[program] = figuresByThreadName(before[program], after[program], seconds);
        const ThreadFigures sum = sumOfThreads(figures->threadFigures[program]);
        figures->cpuPercent[program] = sum.cpuPercent;
        figures->wakeupsPerSecond[program] = sum.wakeupsPerSecond;
        figures->threadsEnded[program] = threadsEnded(before[program], after[program]);
    }
    return hub.stop();
}

bool registerLights(KivTest::LightSimulator &lights, const QString &home, const Size &size)
{
    QStringList args{QStringLiteral("--lights"), QString::number(size.lights)};
    if (size.lights > 2) {
        if (!LightPeer::addLightAddresses(LightPeer::addressRange(ManyLightsFirst, size.lights)))
            return false;
        args << QStringLiteral("--first") << ManyLightsFirst;
    }
    if (!lights.start(args)) {
        std::fprintf(stderr, "bench_tavrimelhub_net: %s\n", qPrintable(lights.lastError()));
        return false;
    }
    return HubTest::registerLights(lights, home, 4 * LongWaitMs);
}

void printThreadWakeups(const QString &program, const QMap<QString, ThreadFigures> &byName, int run)
{
    QList<QPair<ThreadFigures, QString>> threads;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        threads.append({it.value(), it.key()});
    std::sort(threads.begin(), threads.end(),
              [](const auto &a, const auto &b) { return a.first.wakeupsPerSecond > b.first.wakeupsPerSecond; });
    std::printf("run %d, wakeups of %s by thread:", run, qPrintable(program));
    for (const auto &thread : threads) {
        if (thread.first.wakeupsPerSecond >= 0.05 || thread.first.cpuPercent >= 0.005)
            std::printf(" %s %.1f/s %.2f %%;", qPrintable(thread.second), thread.first.wakeupsPerSecond,
                        thread.first.cpuPercent);
    }
    std::printf("\n");
}

bool run(const Size &size, bool byThread)
{
    std::printf("bench_tavrimelhub_net: %d runs, %d s at rest each after %d s of settling, %d simulated lights "
                "registered, display 1920x1080x24 (Xvfb), hardware threads %d\n",
                size.runs, size.idleSeconds, size.settleSeconds, size.lights, QThread::idealThreadCount());
    std::fflush(stdout);
    QTemporaryDir home;
    KivTest::LightSimulator lights;
    if (!registerLights(lights, home.path(), size))
        return failed(QStringLiteral("the simulated lights could not be registered"));
    const QString folder = home.filePath(QStringLiteral("bin"));
    if (!HubTest::copyProgramFolder(folder))
        return failed(QStringLiteral("the program folder could not be copied"));

    std::vector<double> shown, children;
    QMap<QString, std::vector<double>> cpu, wakeups;
    for (int i = 0; i < size.runs; ++i) {
        RunFigures figures;
        if (!runOnce(folder, home.path(), size, &figures))
            return failed(QStringLiteral("run %1: TavrimelHub did not show its window, or did not end cleanly").arg(i + 1));
        shown.push_back(figures.shownMs);
        for (const QString &program : Programs) {
            cpu[program].push_back(figures.cpuPercent[program]);
            wakeups[program].push_back(figures.wakeupsPerSecond[program]);
            std::printf("run %d, at rest, %s CPU %.2f %% of one core, wakeups %.1f/s", i + 1, qPrintable(program),
                        figures.cpuPercent[program], figures.wakeupsPerSecond[program]);
            if (const int ended = figures.threadsEnded[program])
                std::printf(" (%d threads ended at rest, their time is left out)", ended);
            std::printf("\n");
            if (byThread)
                printThreadWakeups(program, figures.threadFigures[program], i + 1);
        }
        children.push_back(figures.cpuPercent[Programs[1]] + figures.cpuPercent[Programs[2]]);
    }
    std::printf("start to main window shown:      %s\n", qPrintable(percentiles(shown, "ms")));
    for (const QString &program : Programs) {
        std::printf("at rest, CPU of %-18s %s of one core\n", qPrintable(program + QLatin1Char(':')),
                    qPrintable(percentiles(cpu[program], "%", 2)));
        std::printf("at rest, wakeups of %-14s %s\n", qPrintable(program + QLatin1Char(':')),
                    qPrintable(percentiles(wakeups[program], "/s", 1)));
    }
    std::printf("at rest, CPU of the two children: %s of one core\n", qPrintable(percentiles(children, "%", 2)));
    std::fflush(stdout);
    return lights.stop() || failed(lights.lastError());
}

} // namespace

int main(int argc, char **argv)
{
    if (!KivBench::runOnXvfb(argc, argv, "-screen 0 1920x1080x24"))
        return 2;
    // The suite's folders, local sockets and Qt's System V key files belong to this run.
    QTemporaryDir folders;
    if (!folders.isValid() || !KivTest::useFoldersBelow(folders.path(), {QStringLiteral("TMPDIR"), QStringLiteral("XDG_RUNTIME_DIR")}))
        return fail(QStringLiteral("no folders of this run"));
    QCoreApplication app(argc, argv);
    if (!KivTest::insideTestLan())
        return fail(QStringLiteral("run it inside the test LAN (scripts/testlan.sh)"));
    const bool small = app.arguments().contains(QStringLiteral("--small"));
    const Size few = small ? Size{2, 2, 5, 2} : Size{2, 5, 60, 5};
    const Size many = small ? Size{250, 1, 5, 20} : Size{250, 2, 60, 60};
    const bool byThread = app.arguments().contains(QStringLiteral("--threads"));
    return run(few, byThread) && run(many, byThread) ? 0 : 1;
}
