// Supervision of real child processes (the supervised child program) and the supervision
// thread's reading of the process list.

#include "heartbeatstepclock.h"
#include "logcapture.h"
#include "platform/kivapptestclock.h"
#include "processdaemon/platform/kivprocesscontrol_linux.h"
#include "processdaemon/platform/kivuserserviceregistry.h"
#include "processdaemon/tavrimelprocessdaemon.h"
#include "sharedmemory/qtsharedmemoryheartbeat.h"
#include "supervisedchild.h"
#include "tavrimelconfig.h"
#include "testfiles.h"
#include "utility/runclock.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

using namespace KivQtCommonLib;
using namespace SupervisionTest;

namespace {

// The state letter of /proc/<pid>/stat, 0 when the process is gone entirely.
char procState(qint64 pid)
{
    const QByteArray stat = KivTest::readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    const int nameEnd = stat.lastIndexOf(')');
    return nameEnd < 0 || nameEnd + 2 >= stat.size() ? 0 : stat.at(nameEnd + 2);
}

// A child-process manager on the real process control, with the child linked under a name of
// this test function.
struct Supervised
{
    explicit Supervised(const QString &tag, const KivSupervisionTimings &timings = KivSupervisionTimings())
        : link(tag)
    {
        mgr.setTimings(timings);
        KivProcessInfo info;
        info.processName = link.name;
        info.exePath = link.path;
        entry = info;
    }
    ~Supervised() { mgr.stopAllProcesses(); }

    void add() { mgr.appendProcess(entry); }
    void pass() { mgr.checkProcesses(); }
    // The list's copy keeps the pid; a further copy of an entry would not.
    qint64 pid() const
    {
        const QList<KivProcessInfo> list = mgr.processList();
        return list.isEmpty() ? 0 : list.first().pid;
    }

    ChildLink link;
    KivProcessInfo entry;
    TavrimelLinuxProcessMgr mgr{nullptr, std::make_shared<KivLinuxProcessControl>()};
};

} // namespace

class tst_ProcessDaemon : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(log.start());
        QVERIFY(QFileInfo(childProgram()).isExecutable());
    }
    void cleanupTestCase() { QtSharedMemoryHeartBeatChecker::DisposeHeartBeatChecker(); }
    // A supervision thread's stop disposes of the checkers; every test starts with them. Their
    // time is the test's: it moves only where a test moves it, so that a child slowed by a loaded
    // machine never passes for a silent one.
    void init()
    {
        log.clear();
        QtSharedMemoryHeartBeatChecker::SetHeartBeatClock(&clock);
        QtSharedMemoryHeartBeatChecker::InitHeartBeatChecker();
    }
    void cleanup() { QtSharedMemoryHeartBeatChecker::SetHeartBeatClock(nullptr); }

    void processList()
    {
        SettingsFile settings;
        QList<QMap<QString, QString>> entries;
        const QStringList serviceFlags{"TRUE", "true", "True"};
        const QStringList childFlags{"1", "yes", ""};
        for (int i = 0; i < 3; ++i) {
            auto service = serviceEntry(QStringLiteral("S%1").arg(i), QStringLiteral("svc%1").arg(i));
            service[QStringLiteral("IsService")] = serviceFlags.at(i);
            auto child = plainEntry(QStringLiteral("C%1").arg(i));
            child[QStringLiteral("IsService")] = childFlags.at(i);
            entries << service << child;
        }
        auto limited = plainEntry(QStringLiteral("C0"));
        limited[QStringLiteral("LimitMemory")] = QStringLiteral("99");
        auto sameService = serviceEntry(QStringLiteral("S9"), QStringLiteral("svc0"));
        entries.first()[QStringLiteral("LimitMemory")] = QStringLiteral("512");
        entries[1][QStringLiteral("LimitCPU")] = QStringLiteral("abc");
        entries[1][QStringLiteral("LimitThreadCount")] = QStringLiteral("-3");
        entries << limited << sameService << plainEntry(QStringLiteral("../up")) << plainEntry(QStringLiteral("a/b"))
                << plainEntry(QStringLiteral("a\\b"));
        QVERIFY(settings.write(entries));

        TavrimelProcessDaemon daemon;
        daemon.loadConfig();
        const QList<KivProcessInfo> children = daemon.processManager()->processList();
        QStringList childNames;
        for (const KivProcessInfo &info : children)
            childNames << info.processName;
        QCOMPARE(childNames, QStringList({"C0", "C1", "C2"}));
        QCOMPARE(children.first().exePath, getAppPath() + QStringLiteral("/C0"));
        QCOMPARE(children.first().limitCpu, 0);
        QCOMPARE(children.first().limitMemory, 0); // the first "C0" wins
        QCOMPARE(children.first().limitThreadCount, -3);

        const QList<KivServiceInfo> services = daemon.serviceManager()->serviceList();
        QStringList serviceNames;
        for (const KivServiceInfo &info : services)
            serviceNames << info.serviceName;
        QCOMPARE(serviceNames, QStringList({"svc0", "svc1", "svc2"}));
        QCOMPARE(services.first().process.processName, QStringLiteral("S0"));
        QCOMPARE(services.first().process.limitMemory, 512);
        QCOMPARE(services.first().displayName, QStringLiteral("svc0 display"));
        QCOMPARE(log.count(QStringLiteral("refused"), QtLog::LevelError), 3);
    }

    // The passes come every 500 ms of the thread's clock, and the thread sleeps between them.
    void passesFollowTheRunClock()
    {
        SettingsFile settings;
        const QString name = QStringLiteral("kivchild_absent_clock");
        QVERIFY(settings.write({plainEntry(name)}));
        const QString attempt = QStringLiteral("process[%1] is not running , try start process").arg(name);
        TavrimelApp::KivAppTestClock clock;
        clock.freeze();
        TavrimelProcessDaemon daemon;
        daemon.setRunClock(&clock);
        daemon.start();
        for (int pass = 1; pass <= 3; ++pass) {
            clock.advance(TavrimelProcessDaemon::PassIntervalMs - 1);
            // A pass not yet due: the thread only looked at the clock.
            QCOMPARE(log.count(attempt, QtLog::LevelInfo), pass - 1);
            clock.advance(1);
            QTRY_COMPARE(log.count(attempt, QtLog::LevelInfo), pass);
        }
        daemon.stop();
        daemon.setRunClock(nullptr);
    }

    // A stop and start (sleep and wake) reads the settings file again.
    void startReadsSettingsAgain()
    {
        SettingsFile settings;
        QVERIFY(settings.write({plainEntry(QStringLiteral("kivchild_absent_a"))}));
        TavrimelProcessDaemon daemon;
        daemon.start();
        QCOMPARE(daemon.processManager()->processList().value(0).processName, QStringLiteral("kivchild_absent_a"));
        QVERIFY(settings.write({plainEntry(QStringLiteral("kivchild_absent_b")), plainEntry(QStringLiteral("c"))}));
        daemon.stop();
        daemon.start();
        QCOMPARE(daemon.processManager()->processList().size(), 2);
        QCOMPARE(daemon.processManager()->processList().value(0).processName, QStringLiteral("c"));
        daemon.stop();
    }

    // A settings file that cannot be read at a new start leaves the processes read at start-up
    // supervised, not none.
    void unreadableSettingsAtStartKeepTheProcesses()
    {
        SettingsFile settings;
        QVERIFY(settings.write({plainEntry(QStringLiteral("kivchild_absent_kept"))}));
        QVERIFY(TavrimelConfig::loadInstance());
        TavrimelProcessDaemon daemon;
        daemon.start();
        daemon.stop();
        QSaveFile damaged(settings.dir.filePath(QStringLiteral("appsettings.kiv")));
        QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write("<Export><KivProcessList>") > 0 && damaged.commit());
        daemon.start();
        const QList<KivProcessInfo> children = daemon.processManager()->processList();
        daemon.stop();
        TavrimelConfig::releaseInstance();
        QCOMPARE(children.size(), 1);
        QCOMPARE(children.first().processName, QStringLiteral("kivchild_absent_kept"));
        QCOMPARE(log.count(QStringLiteral("the settings file could not be read"), QtLog::LevelError), 1);
    }

    // An ended child stays a zombie until supervision collects it; either way it is not
    // running, and the next pass starts a new one.
    void endedChildStartedAgain_data()
    {
        QTest::addColumn<bool>("killed");
        QTest::newRow("killed") << true;
        QTest::newRow("exited") << false;
    }

    void endedChildStartedAgain()
    {
        QFETCH(bool, killed);
        ChildControl control;
        Supervised s(QStringLiteral("ended"));
        QVERIFY(s.link.linked);
        s.add();
        s.pass();
        const qint64 first = s.pid();
        QVERIFY(first > 0);
        QTRY_COMPARE(control.arguments(s.link.name, first), QStringList({"-e", "-ptavrimel::TavrimelHub"}));
        if (killed)
            ::kill(pid_t(first), SIGKILL);
        else
            QVERIFY(control.set(s.link.name, QStringLiteral("exit")));
        QTRY_COMPARE(procState(first), 'Z');
        QVERIFY(s.link.running().isEmpty());
        QVERIFY(control.set(s.link.name, QString()));
        s.pass();
        QVERIFY(s.pid() > 0 && s.pid() != first);
        QCOMPARE(procState(first), char(0));
        QCOMPARE(s.link.running(), QList<qint64>({s.pid()}));
        QCOMPARE(log.count(QStringLiteral("process[%1] is not running , try start process").arg(s.link.name), QtLog::LevelInfo), 2);
    }

    // The limit is stepped over, never waited out.
    void silentHeartBeatRestarts()
    {
        ChildControl control;
        KivSupervisionTimings timings;
        timings.childHeartBeatLimitSec = 2;
        Supervised s(QStringLiteral("silent"), timings);
        s.add();
        s.pass();
        const qint64 first = s.pid();
        QTRY_VERIFY(!control.arguments(s.link.name, first).isEmpty());
        // Beating: passes a second apart, over more than the limit, leave it alone.
        for (int second = 1; second <= 3; ++second) {
            const QString seen = heartBeatValue(s.link.name);
            QVERIFY2(QTest::qWaitFor([&] { return heartBeatValue(s.link.name) != seen; }, 30000),
                     "the child wrote no new beat within 30 s");
            clock.advance(1000);
            s.pass();
            QCOMPARE(s.pid(), first);
        }
        // Silent: once the child has read the command, the first pass past the limit restarts it.
        QVERIFY(control.set(s.link.name, QStringLiteral("stopbeat")));
        QVERIFY2(passUntil([&] { clock.advance(2001); s.pass(); }, [&] { return s.pid() != first && s.pid() > 0; }, 30000),
                 "a silent child was not restarted within 30 s");
        QCOMPARE(log.count(QStringLiteral("process[%1] heartbeat timeout need restart").arg(s.link.name), QtLog::LevelWarn), 1);
        QCOMPARE(procState(first), char(0));
    }

    // The suite's programs beat from their event loop: a loop that hangs for good, while its
    // process and its other threads stay, goes silent and is restarted once past the limit; a
    // loop kept busy but turning keeps beating and keeps its child. Every step waits for a new
    // beat of the busy child, so the test clock moves a second only when real beats could come.
    void hungEventLoopRestartsBusyDoesNot()
    {
        ChildControl control(ChildControl::Beat::Process);
        KivSupervisionTimings timings;
        timings.childHeartBeatLimitSec = 2;
        Supervised busy(QStringLiteral("busy"), timings);
        Supervised hung(QStringLiteral("hung"), timings);
        busy.add();
        hung.add();
        busy.pass();
        hung.pass();
        const qint64 busyPid = busy.pid();
        const qint64 hungPid = hung.pid();
        QVERIFY(busyPid > 0 && hungPid > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!control.arguments(busy.link.name, busyPid).isEmpty(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!control.arguments(hung.link.name, hungPid).isEmpty(), 30000);
        QVERIFY(control.set(busy.link.name, QStringLiteral("busy 40")));
        QVERIFY(control.set(hung.link.name, QStringLiteral("hang")));
        QTRY_VERIFY2_WITH_TIMEOUT(control.hung(hung.link.name, hungPid), "the child did not hang within 30 s", 30000);

        const auto restarts = [this](const Supervised &s) {
            return log.count(QStringLiteral("process[%1] heartbeat timeout need restart").arg(s.link.name), QtLog::LevelWarn);
        };
        // The last beat before the hang may be seen one step late; the limit's seconds follow.
        const int steps = timings.childHeartBeatLimitSec + 2;
        for (int step = 0; step < steps && restarts(hung) == 0; ++step) {
            const QString seen = heartBeatValue(busy.link.name);
            QVERIFY2(QTest::qWaitFor([&] { return heartBeatValue(busy.link.name) != seen; }, 30000),
                     "the busy child wrote no new beat within 30 s");
            clock.advance(1000);
            busy.pass();
            hung.pass();
            QCOMPARE(busy.pid(), busyPid);
        }
        QVERIFY2(restarts(hung) == 1, "the hung child was not restarted within the limit");
        QCOMPARE(restarts(busy), 0);
        QCOMPARE(procState(hungPid), char(0));
    }

    void limitsRestart_data()
    {
        QTest::addColumn<QString>("misbehaviour");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("logged");
        QTest::newRow("memory") << "alloc 300" << "memory" << 150 << "current memory[";
        QTest::newRow("descriptors") << "fds 120" << "handles" << 60 << "current handle count[";
        QTest::newRow("threads") << "threads 40" << "threads" << 20 << "current thread count[";
        QTest::newRow("cpu") << "burn" << "cpu" << 3 << "current cpu occupancy[";
    }

    void limitsRestart()
    {
        QFETCH(QString, misbehaviour);
        QFETCH(QString, limit);
        QFETCH(int, value);
        QFETCH(QString, logged);
        ChildControl control;
        Supervised s(QStringLiteral("limit_") + limit);
        (limit == QLatin1String("memory")     ? s.entry.limitMemory
         : limit == QLatin1String("handles")  ? s.entry.limitHandleCount
         : limit == QLatin1String("threads")  ? s.entry.limitThreadCount
                                              : s.entry.limitCpu) = value;
        s.add();
        s.pass();
        const qint64 first = s.pid();
        QTRY_VERIFY(!control.arguments(s.link.name, first).isEmpty());
        // Within its limit at first.
        QVERIFY(!passUntil([&] { s.pass(); }, [&] { return s.pid() != first; }, 1000));
        QVERIFY(control.set(s.link.name, misbehaviour));
        QVERIFY(passUntil([&] { s.pass(); }, [&] { return s.pid() != first && s.pid() > 0; }, 20000));
        QVERIFY2(log.count(logged, QtLog::LevelWarn) >= 1, qPrintable(log.lines(QtLog::LevelWarn).join('\n')));
    }

    // A second copy of a running program is ended; the same name run from another folder is
    // someone else's program and stays.
    void secondCopyEnded()
    {
        ChildControl control;
        Supervised s(QStringLiteral("copy"));
        s.add();
        s.pass();
        const qint64 first = s.pid();
        QTRY_VERIFY(!control.arguments(s.link.name, first).isEmpty());

        QTemporaryDir elsewhere;
        const QString foreignPath = elsewhere.filePath(s.link.name);
        QVERIFY(QFile::copy(childProgram(), foreignPath));
        QProcess foreign;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("KIV_CHILD_CONTROL_DIR"));
        foreign.setProcessEnvironment(environment);
        foreign.start(foreignPath, QStringList());
        QVERIFY(foreign.waitForStarted());

        QVERIFY(control.set(s.link.name, QStringLiteral("spawn")));
        QTRY_COMPARE(s.link.running().size(), 3);
        s.pass();
        QTRY_COMPARE(s.link.running().size(), 2);
        QVERIFY(s.link.running().contains(first));
        QCOMPARE(foreign.state(), QProcess::Running);
        QCOMPARE(s.pid(), first);
        QCOMPARE(log.count(QStringLiteral("find redundant process"), QtLog::LevelWarn), 1);
    }

    // Missing programs fail at once (no start wait) and the eleventh failure in a row reaches
    // the supervision thread's crash signal.
    void missingProgramCrashNotice()
    {
        SettingsFile settings;
        QVERIFY(settings.write({plainEntry(QStringLiteral("KivDaemonService_absent"))}));
        KivSupervisionTimings timings;
        timings.startWaitBudgetMs = 600000;
        TavrimelProcessDaemon daemon;
        daemon.setTimings(timings);
        CrashNotices notices;
        daemon.loadConfig();
        for (int i = 0; i < 12; ++i)
            daemon.checkProcess();
        QCOMPARE(notices.codes().count(), 1);
        QCOMPARE(notices.codes().first(), 2001);
        QCOMPARE(log.count(QStringLiteral("file is not exist"), QtLog::LevelError), 12);
    }

    // A service whose registry cannot be read runs as a child of supervision instead, told once;
    // the registry stays as it was.
    void unreadableServiceListRunsTheServiceAsAChild()
    {
        ChildControl control;
        ChildLink link(QStringLiteral("unlistedservice"));
        SettingsFile settings;
        QVERIFY(settings.write({serviceEntry(link.name, QStringLiteral("svc_unreadable"))}));
        const QString registry = KivUserServiceRegistry::defaultRegistryPath();
        QVERIFY(QDir().mkpath(registry));
        TavrimelProcessDaemon daemon;
        QSignalSpy told(daemon.serviceListNotices(), &KivServiceListNotice::unreadable);
        daemon.loadConfig();
        for (int pass = 0; pass < 3; ++pass)
            daemon.checkProcess();
        const QList<KivProcessInfo> children = daemon.processManager()->processList();
        const QList<qint64> running = link.running();
        QVERIFY(!running.isEmpty());
        QTRY_COMPARE(control.arguments(link.name, running.first()), QStringList({"-e", "-ptavrimel::TavrimelHub"}));
        daemon.processManager()->stopAllProcesses();
        QVERIFY(QDir().rmdir(registry));

        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first(), QVariantList({registry, QStringLiteral("svc_unreadable display"), true}));
        QVERIFY(daemon.serviceManager()->serviceList().isEmpty());
        QCOMPARE(children.size(), 1);
        QCOMPARE(running, QList<qint64>({children.first().pid}));
        QCOMPARE(log.count(QStringLiteral("open SCM failed"), QtLog::LevelError), 1);
        QCOMPARE(log.count(QStringLiteral("process[%1] is not running , try start process").arg(link.name),
                           QtLog::LevelInfo),
                 1);
    }

    void deletedSupervisionLeavesNoChild()
    {
        ChildLink link(QStringLiteral("gone"));
        SettingsFile settings;
        QVERIFY(settings.write({plainEntry(link.name)}));
        auto *daemon = new TavrimelProcessDaemon;
        daemon->start();
        QTRY_COMPARE_WITH_TIMEOUT(link.running().size(), 1, 10000);
        const qint64 pid = link.running().first();
        delete daemon;
        QCOMPARE(procState(pid), char(0));
        QVERIFY(link.running().isEmpty());
    }

private:
    LogCapture log;
    KivTest::HeartBeatStepClock clock;
};

int main(int argc, char **argv) { return KivTest::execWithPrivateDataHome<tst_ProcessDaemon>(argc, argv); }

#include "tst_processdaemon.moc"
