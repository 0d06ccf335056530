// Supervision figures with the supervised child program: the time from a child's SIGKILL to
// its successor's first heartbeat under the running supervision thread, and the time of one
// pass over 1, 10 and 50 running children.

#include "benchfigures.h"
#include "processdaemon/platform/kivprocesscontrol_linux.h"
#include "processdaemon/tavrimelprocessdaemon.h"
#include "sharedmemory/qtsharedmemoryheartbeat.h"
#include "supervisedchild.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

using namespace KivQtCommonLib;
using namespace SupervisionTest;

namespace {

QTextStream out(stdout);

void report(const QString &what, const std::vector<double> &values, const QString &target)
{
    KivBench::report(out, what, values, target);
}

// The time of the beat in the block's value; 0 without one.
qint64 beatTime(const QString &value)
{
    // The stamp has 17 digits, down to the millisecond, and is read as local time. Converted to
    // milliseconds since the epoch, it can be compared with currentMSecsSinceEpoch().
    const QDateTime time = QDateTime::fromString(value, QStringLiteral("yyyyMMddHHmmsszzz"));
    return time.isValid() ? time.toMSecsSinceEpoch() : 0;
}

// Checks the condition before the time limit, so a condition that already holds returns at once.
// The 500 us sleep between checks adds up to about half a millisecond, plus the cost of the check,
// to a time measured around it. No Qt events are processed while it waits.
bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::usleep(500);
    }
    return true;
}

// Each round waits for one beating child, kills it and times the wait for its successor. The
// supervision thread does the restart by itself, so a sample also depends on where between two
// passes the kill falls.
void restartLatency(int rounds)
{
    out << QStringLiteral("SIGKILL to the successor's first heartbeat, supervision thread running (pass every %1 ms)")
               .arg(TavrimelProcessDaemon::PassIntervalMs)
        << Qt::endl;
    ChildLink link(QStringLiteral("bench_restart"));
    SettingsFile settings;
    settings.write({plainEntry(link.name)});
    // The settings with the child's entry are written before the daemon starts. The link is
    // declared earlier and so outlives the daemon.
    TavrimelProcessDaemon daemon;
    daemon.start();
    std::vector<double> latencies;
    for (int round = 0; round < rounds; ++round) {
        qint64 pid = 0;
        if (!waitFor([&] {
                // Exactly one process must be running. With none or several, pid goes back to 0
                // and the wait continues, so a pid from an earlier check is not killed.
                const QList<qint64> running = link.running();
                pid = running.size() == 1 ? running.first() : 0;
                return pid > 0 && beatTime(heartBeatValue(link.name)) > 0;
            },
                     30000)) {
            out << "  no running child to kill" << Qt::endl;
            break;
        }
        // Let the child settle into its beat, as a program in use would be.
        QThread::msleep(300);
        // Two clocks are needed: the wall clock to compare with the stamp in the beat, and the
        // elapsed timer to measure the latency.
        const qint64 killedAt = QDateTime::currentMSecsSinceEpoch();
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(pid), SIGKILL);
        const bool beaten = waitFor(
            [&] {
                // A beat left from before the kill has an older stamp and does not count. The
                // process list must also show a running child and no longer hold the killed pid.
                return beatTime(heartBeatValue(link.name)) > killedAt && !link.running().isEmpty()
                       && !link.running().contains(pid);
            },
            30000);
        if (!beaten) {
            out << "  the successor did not beat within 30 s" << Qt::endl;
            break;
        }
        latencies.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    daemon.stop();
    report(QStringLiteral("kill to successor's beat"), latencies, QStringLiteral("<= 1000 ms"));
}

// Calls the manager's pass directly, without the daemon's thread, so each sample is one pass. The
// links are declared before the manager and so outlive it.
void passTime(int children, int passes)
{
    std::vector<std::unique_ptr<ChildLink>> links;
    TavrimelLinuxProcessMgr mgr(nullptr, std::make_shared<KivLinuxProcessControl>());
    for (int i = 0; i < children; ++i) {
        links.push_back(std::make_unique<ChildLink>(QStringLiteral("bench_pass%1").arg(i)));
        KivProcessInfo info;
        info.processName = links.back()->name;
        info.exePath = links.back()->path;
        mgr.appendProcess(info);
    }
    QElapsedTimer clock;
    clock.start();
    // The first pass starts all the children, so its time is kept apart from the samples.
    mgr.checkProcesses();
    const double startMs = double(clock.nsecsElapsed()) / 1e6;
    // Passes are timed only once every child has beaten, as they would otherwise measure children
    // still starting. If that takes over 60 s, the loop below does not run and no sample is taken.
    const bool beating = waitFor(
        [&] {
            return std::all_of(links.begin(), links.end(),
                               [](const auto &link) { return beatTime(heartBeatValue(link->name)) > 0; });
        },
        60000);
    std::vector<double> times;
    for (int i = 0; i < passes && beating; ++i) {
        clock.restart();
        mgr.checkProcesses();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        // The pause lies outside the timed part and spaces the passes out.
        QThread::msleep(20);
    }
    out << QStringLiteral("  %1 children: first pass (starts all) %2 ms").arg(children).arg(startMs, 0, 'f', 1) << Qt::endl;
    report(QStringLiteral("pass over %1 running children").arg(children), times,
           children == 10 ? QStringLiteral("<= 20 ms") : QStringLiteral("none"));
    mgr.stopAllProcesses();
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    QCoreApplication app(argc, argv);
    const bool small = app.arguments().contains(QStringLiteral("--small"));
    out << "bench_processdaemon " << (small ? "small" : "full") << " size; hardware threads "
        << QThread::idealThreadCount() << "; supervision uses 1 thread; one child process per entry" << Qt::endl;
    // passTime() uses the manager without a daemon, so the heartbeat checker is set up here. It is
    // disposed of before restartLatency() starts its daemon.
    QtSharedMemoryHeartBeatChecker::InitHeartBeatChecker();
    out << "Pass time, with the heartbeat check, the process figures and the look for second copies per child"
        << Qt::endl;
    for (int children : small ? std::vector<int>{1, 10} : std::vector<int>{1, 10, 50})
        passTime(children, small ? 10 : 40);
    QtSharedMemoryHeartBeatChecker::DisposeHeartBeatChecker();
    restartLatency(small ? 3 : 15);
    return 0;
}
