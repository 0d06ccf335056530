// TavrimelHub as the user runs it, on a private X display in the test LAN with two simulated
// lights registered, logging off as shipped. Each run starts it from a copy of the program folder
// and prints
//  - the time from its start to its main window on the screen (xdotool, polled every 25 ms);
//  - its CPU share (user + system time of all its threads, from /proc) and its wakeups a second
//    (context switches of all its threads) while it idles after readiness;
//  - the CPU share of its children (daemon host, capture program) then, for comparison.
// --small runs a size CI finishes in about a minute.

#include "capturebench.h"
#include "hubprocess.h"
#include "lightsimulator.h"
#include "onxvfb.h"
#include "testfiles.h"
#include "testlan.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <vector>

using KivBench::cpuSeconds;
using KivBench::percentiles;

namespace {

constexpr int Lights = 2;
constexpr int ShowPollMs = 25;
constexpr int LongWaitMs = 120000;
const QString WindowName = QStringLiteral("Tavrimel Hub");

struct Size
{
    int runs;
    int idleSeconds;
    // After the window shows: start-up work that follows readiness (pages, first topology) ends.
    int settleSeconds;
};

int fail(const QString &why)
{
    std::fprintf(stderr, "bench_tavrimelhub_net: %s\n", qPrintable(why));
    return 1;
}

double childrenCpuSeconds(const HubTest::Hub &hub)
{
    double total = 0;
    const QList<qint64> children = hub.children().keys();
    for (qint64 child : children)
        total += qMax(0.0, cpuSeconds(child));
    return total;
}

struct RunFigures
{
    double shownMs = 0;
    double cpuPercent = 0;
    double wakeupsPerSecond = 0;
    double childrenCpuPercent = 0;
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

    const double ticksPerSecond = double(sysconf(_SC_CLK_TCK));
    const qint64 ticksBefore = hub.cpuTicks();
    const qint64 switchesBefore = hub.contextSwitches();
    const double childrenBefore = childrenCpuSeconds(hub);
    QElapsedTimer idle;
    idle.start();
    QThread::sleep(ulong(size.idleSeconds));
    const double seconds = double(idle.elapsed()) / 1000.0;
    figures->cpuPercent = 100.0 * double(hub.cpuTicks() - ticksBefore) / ticksPerSecond / seconds;
    figures->wakeupsPerSecond = double(hub.contextSwitches() - switchesBefore) / seconds;
    figures->childrenCpuPercent = 100.0 * (childrenCpuSeconds(hub) - childrenBefore) / seconds;
    return hub.stop();
}

int run(const Size &size)
{
    std::printf("bench_tavrimelhub_net: %d runs, %d s idle each after %d s of settling, %d simulated lights, "
                "display 1920x1080x24 (Xvfb), hardware threads %d\n",
                size.runs, size.idleSeconds, size.settleSeconds, Lights, QThread::idealThreadCount());
    std::fflush(stdout);
    QTemporaryDir home;
    KivTest::LightSimulator lights;
    if (!lights.start({QStringLiteral("--lights"), QString::number(Lights)}))
        return fail(lights.lastError());
    if (!HubTest::registerLights(lights, home.path(), LongWaitMs))
        return fail(QStringLiteral("the simulated lights could not be registered"));
    const QString folder = home.filePath(QStringLiteral("bin"));
    if (!HubTest::copyProgramFolder(folder))
        return fail(QStringLiteral("the program folder could not be copied"));

    std::vector<double> shown, cpu, wakeups, children;
    for (int i = 0; i < size.runs; ++i) {
        RunFigures figures;
        if (!runOnce(folder, home.path(), size, &figures))
            return fail(QStringLiteral("run %1: TavrimelHub did not show its window, or did not end cleanly").arg(i + 1));
        shown.push_back(figures.shownMs);
        cpu.push_back(figures.cpuPercent);
        wakeups.push_back(figures.wakeupsPerSecond);
        children.push_back(figures.childrenCpuPercent);
    }
    std::printf("start to main window shown:      %s\n", qPrintable(percentiles(shown, "ms")));
    std::printf("idle CPU of TavrimelHub:         %s of one core\n", qPrintable(percentiles(cpu, "%", 2)));
    std::printf("idle wakeups of TavrimelHub:     %s\n", qPrintable(percentiles(wakeups, "/s", 1)));
    std::printf("idle CPU of its children:        %s of one core\n", qPrintable(percentiles(children, "%", 2)));
    return lights.stop() ? 0 : fail(lights.lastError());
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
    return run(small ? Size{2, 5, 2} : Size{5, 60, 5});
}
