// The child-process manager's rules, driven through whole passes over a recording process
// control: what is started with which arguments, when a running program is ended, and the
// crash notice of a program that keeps failing to start.

#include "logcapture.h"
#include "processdaemon/platform/kivrecordingprocesscontrol.h"
#include "processdaemon/tavrimelprocessdaemon.h"
#include "sharedmemory/qtsharedmemoryheartbeat.h"
#include "supervisedchild.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace KivQtCommonLib;

namespace {

// The default path is this test binary itself, a file sure to exist. With a missing file the
// manager logs an error and starts nothing, as noProgramNoStart shows.
KivProcessInfo entry(const QString &name, const QString &exePath = QCoreApplication::applicationFilePath())
{
    KivProcessInfo info;
    info.processName = name;
    info.exePath = exePath;
    return info;
}

struct Manager
{
    // Members initialise in declaration order, and mgr takes control as a constructor argument.
    // Declared after mgr, control would still be uninitialised when it is handed over. Tests keep
    // this shared pointer to script what the manager sees and to read back what it did.
    std::shared_ptr<KivRecordingProcessControl> control = std::make_shared<KivRecordingProcessControl>();
    TavrimelLinuxProcessMgr mgr{nullptr, control};

    // Lists pids in the order of the recorded calls, so the last one belongs to the newest start.
    // A start recorded with pid 0 is left out. To count attempts, including refused ones, use
    // control->count("start") instead.
    QList<qint64> startedPids() const
    {
        QList<qint64> pids;
        const auto calls = control->recordedCalls();
        for (const auto &call : calls) {
            if (call.operation == QLatin1String("start") && call.pid)
                pids.append(call.pid);
        }
        return pids;
    }

    // Runs the passes back to back on the calling thread. No timer or event loop sits between
    // them, so a test can say exactly which pass starts, samples or ends a program.
    void passes(int count)
    {
        for (int i = 0; i < count; ++i)
            mgr.checkProcesses();
    }
};

// A platform class that supplies only the three operations the base leaves to it: whether a
// program runs, and its copies, come from the process table.
class ProcessTableMgr : public TavrimelProcessMgr
{
public:
    using TavrimelProcessMgr::findProcessCopies;
    using TavrimelProcessMgr::isProcessRunning;

protected:
    bool startWinProcess(const QString &, const QStringList &, qint64 *) override { return false; }
    bool stopProcess(KivProcessInfo &) override { return false; }
    KivProcessStatusInfo *sampleProcessStatus(qint64) override { return nullptr; }
};

} // namespace

// Each test function builds its own manager, so recorded calls and failure counts begin at zero.
// The log capture and the heartbeat checker are shared by the whole run. What a pass did is read
// from two sides: the calls the control recorded and the lines the manager logged.
class tst_ProcessMgr : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(log.start());
        QtSharedMemoryHeartBeatChecker::InitHeartBeatChecker();
    }
    void cleanupTestCase() { QtSharedMemoryHeartBeatChecker::DisposeHeartBeatChecker(); }
    // Qt Test calls this before each test function and each data row. Without it the exact line
    // counts below would include lines logged by earlier rows.
    void init() { log.clear(); }

    // The copy constructor resets pid to 0 and keeps the other fields checked here, while
    // assignment carries the pid over. Code that needs the pid of a listed entry must therefore
    // read it in place or assign it, not copy-construct the entry.
    void copyStartsWithoutPid()
    {
        KivProcessInfo info = entry(QStringLiteral("a"));
        info.pid = 42;
        info.started = true;
        info.limitMemory = 7;
        const KivProcessInfo copy(info);
        QCOMPARE(copy.pid, qint64(0));
        QVERIFY(copy.started);
        QCOMPARE(copy.limitMemory, 7);
        KivProcessInfo assigned;
        // This must stay a statement of its own. Written as an initialiser in the declaration, it
        // would call the copy constructor and the pid would be 0 instead of 42.
        assigned = info;
        QCOMPARE(assigned.pid, qint64(42));
    }

    void cpuHistory()
    {
        KivProcessStatusInfo status(1);
        // The first reading is a baseline: a percentage needs two readings, so the history stays
        // empty.
        status.updateCpuUsage(1000, 1000);
        QVERIFY(status.getCpuHistory().isEmpty());
        for (int i = 1; i <= 3; ++i)
            status.updateCpuUsage(1000 + 600 * i, 1000 + 1000 * i);
        // Each step adds 600 to the first time and 1000 to the second, and 600 / 1000 gives 60 %.
        QCOMPARE(status.getCpuHistory(), QList<double>({60.0, 60.0, 60.0}));
        // The sum is divided by the full history length of ten, not by the samples present: 3 * 60
        // / 10 = 18. A program just started thus needs several busy passes before its average can
        // cross a limit.
        QCOMPARE(status.cpuAverage(), 18.0);
        // Times that run backwards add no sample; the history keeps the newest ten.
        status.updateCpuUsage(500, 9000);
        QCOMPARE(status.getCpuHistory().size(), 3);
        // The rejected reading (500, 9000) still became the new baseline. Measured from the older
        // reading of 2800, the values 600 to 1700 would run backwards too and add nothing. From
        // 500 each step gives 100 / 1000 = 10 %, and twelve of them push out the three samples of
        // 60, leaving an average of 10.
        for (int i = 1; i <= 12; ++i)
            status.updateCpuUsage(500 + 100 * i, 9000 + 1000 * i);
        QCOMPARE(status.getCpuHistory().size(), KivProcessStatusInfo::DefaultCpuHistorySize);
        QCOMPARE(status.cpuAverage(), 10.0);
    }

    void restartRules_data()
    {
        QTest::addColumn<int>("limitCpu");
        QTest::addColumn<int>("limitMemory");
        QTest::addColumn<int>("limitHandles");
        QTest::addColumn<int>("limitThreads");
        QTest::addColumn<qint64>("memory");
        QTest::addColumn<qint64>("handles");
        QTest::addColumn<qint64>("threads");
        QTest::addColumn<bool>("restart");
        QTest::addColumn<QString>("logged");

        // The 64-bit type matters: 4096 * mb is 4294967296, which does not fit in a 32-bit int.
        // The 4096 MB rows check that the manager's own conversion of a limit from megabytes to
        // bytes holds there as well.
        const qint64 mb = 1048576;
        // Every row runs three CPU samples of 60 %.
        QTest::newRow("cpu 18 under 20") << 20 << 0 << 0 << 0 << 0LL << 0LL << 0LL << false
                                         << "cpu occupancy[18.00%], memory[0.00M]";
        QTest::newRow("cpu 18 over 17") << 17 << 0 << 0 << 0 << 0LL << 0LL << 0LL << true
                                        << "current cpu occupancy[18%] out of limit[17%] need restart";
        QTest::newRow("memory at limit") << 0 << 64 << 0 << 0 << 64 * mb << 0LL << 0LL << false << "memory[64.00M]";
        // The comparison is made in bytes and must be strictly greater, while the message shows
        // whole megabytes. One byte over 64 MB therefore restarts although both printed numbers
        // are 64.
        QTest::newRow("memory a byte over") << 0 << 64 << 0 << 0 << 64 * mb + 1 << 0LL << 0LL << true
                                            << "current memory[64M] out of limit[64M] need restart";
        QTest::newRow("4096 MB at limit") << 0 << 4096 << 0 << 0 << 4096 * mb << 0LL << 0LL << false
                                          << "memory[4096.00M]";
        QTest::newRow("4096 MB a byte over") << 0 << 4096 << 0 << 0 << 4096 * mb + 1 << 0LL << 0LL << true
                                             << "current memory[4096M] out of limit[4096M] need restart";
        QTest::newRow("handles at limit") << 0 << 0 << 100 << 0 << 0LL << 100LL << 0LL << false << "handle count[100]";
        QTest::newRow("handles over") << 0 << 0 << 100 << 0 << 0LL << 101LL << 0LL << true
                                      << "current handle count[101M] out of limit[100M] need restart";
        QTest::newRow("threads at limit") << 0 << 0 << 0 << 20 << 0LL << 0LL << 20LL << false << "thread count[20]";
        QTest::newRow("threads over") << 0 << 0 << 0 << 20 << 0LL << 0LL << 21LL << true
                                      << "current thread count[21M] out of limit[20M] need restart";
        // A limit of 0 or of a negative number switches that check off. With memory at -1 and the
        // others at 0, even 8192 MB, 100000 handles and 5000 threads cause no restart.
        QTest::newRow("limits off") << 0 << -1 << 0 << 0 << 8192 * mb << 100000LL << 5000LL << false
                                    << "cpu occupancy[18.00%]";
    }

    void restartRules()
    {
        QFETCH(int, limitCpu);
        QFETCH(int, limitMemory);
        QFETCH(int, limitHandles);
        QFETCH(int, limitThreads);
        QFETCH(qint64, memory);
        QFETCH(qint64, handles);
        QFETCH(qint64, threads);
        QFETCH(bool, restart);
        QFETCH(QString, logged);

        Manager m;
        KivProcessInfo info = entry(QStringLiteral("limited"));
        info.limitCpu = limitCpu;
        info.limitMemory = limitMemory;
        info.limitHandleCount = limitHandles;
        info.limitThreadCount = limitThreads;
        m.mgr.appendProcess(info);
        m.passes(1);
        // value(0) yields 0 when nothing was started, so the next check fails cleanly instead of
        // reading past the end of an empty list.
        const qint64 pid = m.startedPids().value(0);
        QVERIFY(pid);
        // The first running pass only records the times; three more give three samples.
        for (int pass = 0; pass < 4 && m.control->count(QStringLiteral("endChild")) == 0; ++pass) {
            // The readings are (1000, 1000), (1600, 2000), (2200, 3000) and (2800, 4000), so the
            // average climbs 0, 6, 12, 18. A CPU limit of 17 is crossed at the fourth reading,
            // whereas the memory, handle and thread rows need no history and can end the loop
            // earlier.
            m.control->setCounters(pid, {1000 + 600 * pass, 1000 + 1000 * pass, memory, handles, threads});
            m.passes(1);
        }
        QCOMPARE(m.control->count(QStringLiteral("endChild")) > 0, restart);
        QVERIFY2(!log.lines().filter(logged).isEmpty(), qPrintable(log.lines().join(QLatin1Char(10))));
        if (restart) {
            // One further pass must have the program started again, which makes two starts in
            // total.
            m.passes(1);
            QCOMPARE(m.startedPids().size(), 2);
        }
    }

    // Open descriptors are counted only where a handle limit or a debug line needs them.
    void descriptorsCountedOnlyWhenNeeded_data()
    {
        QTest::addColumn<int>("limitHandles");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("counted");
        QTest::newRow("no limit, debug off") << 0 << int(QtLog::LevelInfo) << false;
        QTest::newRow("limit, debug off") << 100 << int(QtLog::LevelInfo) << true;
        QTest::newRow("no limit, debug on") << 0 << int(QtLog::LevelDebug) << true;
    }

    void descriptorsCountedOnlyWhenNeeded()
    {
        QFETCH(int, limitHandles);
        QFETCH(int, level);
        QFETCH(bool, counted);
        const int previousLevel = QtLog::activeMinimumLevel.exchange(level);
        // The minimum level is shared by the whole process. The guard puts it back even when a
        // failing check returns early, so later rows are not run with the wrong level.
        const auto restoreLevel = qScopeGuard([previousLevel] { QtLog::activeMinimumLevel.store(previousLevel); });
        Manager m;
        KivProcessInfo info = entry(QStringLiteral("counted"));
        info.limitHandleCount = limitHandles;
        m.mgr.appendProcess(info);
        m.passes(1);
        const qint64 pid = m.startedPids().value(0);
        QVERIFY(pid);
        // A program is sampled once it has been seen running, hence a starting pass before this
        // and a sampling pass after it. The 7 handles stay below the limit of 100, so no row ends
        // the program.
        m.control->setCounters(pid, {1000, 1000, 0, 7, 1});
        m.passes(1);
        QCOMPARE(m.control->lastSampleCountedDescriptors(), counted);
    }

    void restartRequests()
    {
        Manager m;
        for (const char *name : {"kivdesktopcapturer", "KivDaemonService", "Other"})
            m.mgr.appendProcess(entry(QString::fromLatin1(name)));
        m.passes(1);
        // Starts follow the sorted keys, not the order of appending. Capitals sort before small
        // letters, so kivdesktopcapturer was appended first but is started last and sits at index
        // 2.
        const QList<qint64> first = m.startedPids();
        QCOMPARE(first.size(), 3);

        m.mgr.requestRestartDesktopCapturer();
        m.passes(1);
        QCOMPARE(m.control->count(QStringLiteral("endChild")), 1);
        // Key order is KivDaemonService, Other, kivdesktopcapturer.
        QCOMPARE(m.control->recordedCalls().last().pid, first.at(2));
        QCOMPARE(log.count(QStringLiteral("process[kivdesktopcapturer] need restart by screen changed"), QtLog::LevelWarn), 1);
        // Two more passes bring one start, 3 + 1 = 4, and no further end: the request was used up
        // by the pass that served it.
        m.passes(2);
        QCOMPARE(m.startedPids().size(), 4);
        QCOMPARE(m.control->count(QStringLiteral("endChild")), 1);

        // A request that no listed program matches is gone after the next pass.
        Manager other;
        other.mgr.appendProcess(entry(QStringLiteral("Other")));
        other.mgr.requestRestartDaemonService();
        other.passes(1);
        other.mgr.appendProcess(entry(QStringLiteral("KivDaemonService")));
        // The daemon is appended after the pass that dropped the request. The first of these
        // passes starts it and the other two find it running, so a request still pending would
        // show up as an end.
        other.passes(3);
        QCOMPARE(other.control->count(QStringLiteral("endChild")), 0);
        QCOMPARE(log.count(QStringLiteral("TavrimelProcessMgr need restartDaemonService"), QtLog::LevelDebug), 1);
    }

    void crashCode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::newRow("daemon") << "KivDaemonService" << 2001;
        QTest::newRow("capturer") << "KivDesktopCapturer" << 2002;
        QTest::newRow("other") << "KivPlugin" << 2000;
        // The name holds both words, so this row fixes the order of the tests: the daemon match is
        // tried before the capturer match.
        QTest::newRow("daemon wins") << "CapturerDaemon" << 2001;
        QTest::newRow("any case") << "KIVDESKTOPCAPTURER" << 2002;
    }

    void crashCode()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        QCOMPARE(TavrimelProcessMgr::crashCodeFor(name), code);
    }

    void crashNoticeOnEleventhFailedStartInARow()
    {
        Manager m;
        SupervisionTest::CrashNotices notices;
        m.mgr.appendProcess(entry(QStringLiteral("KivDesktopCapturer")));
        m.control->setStartSucceeds(false);
        m.passes(5);
        // Seen running once: the count starts again.
        m.control->setStartSucceeds(true);
        // The first pass starts the program and the second finds it running, and being seen
        // running is what clears the count. Without the reset the 5 earlier failures would bring
        // the notice within the next ten.
        m.passes(2);
        m.control->setStartSucceeds(false);
        m.control->endOutside(m.startedPids().last());
        m.passes(10);
        QCOMPARE(notices.codes().count(), 0);
        m.passes(1);
        QCOMPARE(notices.codes().count(), 1);
        QCOMPARE(notices.codes().first(), 2002);
        // Once per manager, whichever program fails.
        m.mgr.appendProcess(entry(QStringLiteral("KivDaemonService")));
        // Fifteen passes would take the second program past eleven failures of its own, so the
        // unchanged count shows that the notice is limited per manager and not per program.
        m.passes(15);
        QCOMPARE(notices.codes().count(), 1);
    }

    // A program that fails at start, whether its start is refused or it ends by itself at once,
    // is started again at every pass.
    void failingStartRetriedEveryPass_data()
    {
        QTest::addColumn<bool>("startRefused");
        QTest::newRow("start refused") << true;
        QTest::newRow("ends at once") << false;
    }

    void failingStartRetriedEveryPass()
    {
        QFETCH(bool, startRefused);
        Manager m;
        m.mgr.appendProcess(entry(QStringLiteral("KivDaemonService")));
        m.control->setStartSucceeds(!startRefused);
        for (int pass = 1; pass <= 6; ++pass) {
            m.mgr.checkProcesses();
            // The number of starts equals the number of passes at each step, so no pause or
            // back-off is allowed between attempts. For the row that ends at once, the program is
            // gone again before the next pass looks.
            QCOMPARE(m.control->count(QStringLiteral("start")), pass);
            if (!startRefused)
                m.control->endOutside(m.startedPids().last());
        }
    }

    void startWithChildArguments()
    {
        Manager m;
        m.mgr.appendProcess(entry(QStringLiteral("child")));
        m.passes(1);
        const auto call = m.control->recordedCalls().value(0);
        QCOMPARE(call.operation, QStringLiteral("start"));
        QCOMPARE(call.program, QCoreApplication::applicationFilePath());
        // entry() sets no arguments, so these two are what a child gets by default.
        QCOMPARE(call.arguments, QStringList({"-e", "-ptavrimel::TavrimelHub"}));
        QVERIFY(call.lifetime == IKivProcessControl::Lifetime::EndsWithStarter);
        QCOMPARE(log.count(QStringLiteral("process[child] is not running , try start process"), QtLog::LevelInfo), 1);
    }

    void noProgramNoStart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("exePath");
        QTest::newRow("missing file") << "missing" << QCoreApplication::applicationDirPath() + "/missing";
        // This path exists, but as a directory, and the name is empty. The same message is
        // expected as for a missing file.
        QTest::newRow("empty name") << "" << QCoreApplication::applicationDirPath();
    }

    void noProgramNoStart()
    {
        QFETCH(QString, name);
        QFETCH(QString, exePath);
        Manager m;
        m.mgr.appendProcess(entry(name, exePath));
        m.passes(2);
        QCOMPARE(m.control->count(QStringLiteral("start")), 0);
        // Both values are filled in by one arg() call, so a percent sign inside a name or path
        // would not be taken for a placeholder. The error is repeated at each pass, hence two
        // lines for two passes.
        QCOMPARE(log.count(QStringLiteral("startProcess[%1] failed: [%2]file is not exist").arg(name, exePath),
                           QtLog::LevelError),
                 2);
    }

    // Two copies of one program in two folders: only the one the entry names is its copy.
    void processTableAnswersByDefault()
    {
        QTemporaryDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/copies-XXXXXX"));
        QVERIFY(folder.isValid());
        // Both copies have the same file name, so a match by name alone would confuse them; the
        // full path has to decide.
        const QString started = folder.filePath(QStringLiteral("a/sleep"));
        const QString other = folder.filePath(QStringLiteral("b/sleep"));
        for (const QString &copy : {started, other}) {
            QVERIFY(QDir().mkpath(QFileInfo(copy).path()));
            QVERIFY2(QFile::copy(QStringLiteral("/bin/sleep"), copy), qPrintable(copy));
        }
        QProcess sleeper;
        sleeper.start(started, {QStringLiteral("60")});
        QVERIFY2(sleeper.waitForStarted(10000), "starting the copy of sleep");
        // Declared after the folder and the process object, the guard runs before either is
        // destroyed. The copy has therefore ended by the time its folder is removed, also when a
        // check fails halfway.
        const auto end = qScopeGuard([&sleeper] {
            sleeper.kill();
            sleeper.waitForFinished(10000);
        });

        ProcessTableMgr mgr;
        KivProcessInfo running = entry(QStringLiteral("sleep"), started);
        running.pid = sleeper.processId();
        QVERIFY(mgr.isProcessRunning(running));
        QCOMPARE(mgr.findProcessCopies(running), QList<qint64>{sleeper.processId()});
        QVERIFY(mgr.findProcessCopies(entry(QStringLiteral("sleep"), other)).isEmpty());

        sleeper.kill();
        // The wait also reaps the child. A killed process that nobody has waited for keeps its
        // entry in the Linux process table, and the checks below could still find it.
        QVERIFY2(sleeper.waitForFinished(10000), "ending the copy of sleep");
        QVERIFY(!mgr.isProcessRunning(running));
        QVERIFY(mgr.findProcessCopies(running).isEmpty());
    }

    // A start whose child is not seen running waits up to 20 s; a stop of supervision ends
    // that wait instead of leaving the thread behind.
    void stopEndsStartWait()
    {
        SupervisionTest::SettingsFile settings;
        QVERIFY(settings.write({SupervisionTest::plainEntry(QStringLiteral("kiv_supervised_child"))}));
        auto control = std::make_shared<KivRecordingProcessControl>();
        // Starts are accepted but the child is never reported as running, which holds the daemon
        // thread in its wait after a start.
        control->setRunsAfterStart(false);
        TavrimelProcessDaemon daemon(control, nullptr);
        daemon.start();
        // Stopping before the start is recorded could end the thread without entering the wait,
        // and the test would then prove nothing.
        QTRY_COMPARE_WITH_TIMEOUT(control->count(QStringLiteral("start")), 1, 5000);
        daemon.stop();
        // No extra wait is needed here: stop() has to return with the thread already finished. The
        // interrupted wait counts as a failed start and is logged once.
        QVERIFY(daemon.isFinished());
        QCOMPARE(log.count(QStringLiteral("failed: check status failed"), QtLog::LevelError), 1);
        QCOMPARE(log.count(QStringLiteral("TavrimelProcessDaemon stopRun finish"), QtLog::LevelWarn), 1);
    }

private:
    LogCapture log;
};

int main(int argc, char **argv) { return KivTest::execWithPrivateDataHome<tst_ProcessMgr>(argc, argv); }

#include "tst_processmgr.moc"
