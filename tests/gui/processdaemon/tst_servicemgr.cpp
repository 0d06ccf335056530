// The service manager on the user's service shell, with the supervised child program as the
// service: installation, reinstallation, start, stop, restart, and the registry file.

#include "fileaccessoverride.h"
#include "logcapture.h"
#include "processdaemon/platform/kivprocesscontrol_linux.h"
#include "processdaemon/tavrimellinuxservicemgr.h"
#include "sharedmemory/qtsharedmemoryheartbeat.h"
#include "supervisedchild.h"
#include "testfiles.h"
#include "unusableentry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <atomic>
#include <optional>

#include <unistd.h>

using namespace KivQtCommonLib;
using namespace SupervisionTest;

namespace {

const QString ServiceName = QStringLiteral("KivTestService");

// Builds one entry in the registry's JSON form. The defaults describe a service that is installed
// but stopped and so names no process. Tests that claim a live process pass its pid and start mark
// together.
QJsonObject record(const QString &name, const QString &binaryPath, const QString &state = QStringLiteral("stopped"),
                   qint64 pid = 0, qint64 startMark = 0)
{
    return {{"name", name}, {"displayName", name}, {"description", QString()}, {"binaryPath", binaryPath},
            {"state", state}, {"pid", pid}, {"startMark", startMark}};
}

// A service manager on a registry file of this test function, with the child program linked
// under a name of its own as the service's program.
struct Services
{
    // The registry path is built from registryDir, and the manager from control and registryPath,
    // so the declaration order of the members below must be kept. The timings are set in the body,
    // before a test can run its first pass.
    explicit Services(const QString &tag, const KivSupervisionTimings &timings = KivSupervisionTimings())
        : link(tag), registryPath(registryDir.filePath(QStringLiteral("kivservices.json")))
    {
        mgr.setTimings(timings);
        info.serviceName = ServiceName;
        info.description = QStringLiteral("supervised in a test");
        info.process.processName = link.name;
        info.process.exePath = link.path;
    }
    // The body of a destructor runs before the members go, so the program link and the registry
    // file are still there while the services are stopped. Services taken off the list are not
    // stopped by this.
    ~Services() { mgr.stopAllServices(); }

    QJsonArray registry() const
    {
        // A missing or malformed file reads as an empty array here, because the Qt JSON calls fall
        // back to empty values. An empty result alone does not prove that the file was written.
        return QJsonDocument::fromJson(KivTest::readFile(registryPath)).object().value("services").toArray();
    }
    bool writeRegistry(const QJsonArray &records) const
    {
        return KivTest::writeFile(registryPath, QJsonDocument(QJsonObject{{"services", records}}).toJson());
    }
    QJsonObject recordOf(const QString &name) const
    {
        const QJsonArray records = registry();
        for (const QJsonValue &value : records) {
            // The names are compared with case, which lookupIsCaseSensitive relies on. When
            // nothing matches, the empty object gives a pid of 0 and an empty state, so callers
            // need no check of their own.
            if (value.toObject().value("name").toString() == name)
                return value.toObject();
        }
        return {};
    }
    // Read in place: a copy of an entry would leave its pid behind.
    qint64 listedPid() const
    {
        // The list must be const. On a list that shares its data, a non-const first() would detach
        // and copy the entries, and a copied entry has pid 0.
        const QList<KivServiceInfo> list = mgr.serviceList();
        return list.isEmpty() || !list.first().process.started ? 0 : list.first().process.pid;
    }

    ChildLink link;
    QTemporaryDir registryDir;
    QString registryPath;
    KivServiceInfo info;
    std::shared_ptr<KivLinuxProcessControl> control = std::make_shared<KivLinuxProcessControl>();
    // Declared last, the manager is built after the control and path it takes and is destroyed
    // before them.
    TavrimelLinuxServiceMgr mgr{nullptr, control, registryPath};
};

// A registry listing the program.
QByteArray registryOf(const QString &program)
{
    return QJsonDocument(QJsonObject{{"services", QJsonArray{record(ServiceName, program)}}}).toJson();
}

} // namespace

// Unlike a test on a recording control, these run real child processes. Most outcomes are checked
// from two sides, the registry file and the processes found running, because the file alone could
// claim a service that has no process.
class tst_ServiceMgr : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(log.start());
        QtSharedMemoryHeartBeatChecker::InitHeartBeatChecker();
    }
    void cleanupTestCase() { QtSharedMemoryHeartBeatChecker::DisposeHeartBeatChecker(); }
    void init() { log.clear(); }

    void errorText_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("5") << 5 << "ERROR_ACCESS_DENIED Code:5";
        QTest::newRow("6") << 6 << "ERROR_INVALID_HANDLE Code:6";
        QTest::newRow("87") << 87 << "ERROR_INVALID_PARAMETER Code:87";
        QTest::newRow("124") << 124 << "ERROR_INVALID_LEVEL Code:124";
        QTest::newRow("234") << 234 << "ERROR_MORE_DATA Code:234";
        QTest::newRow("1115") << 1115 << "ERROR_SHUTDOWN_IN_PROGRESS Code:1115";
        // A code outside the table gets one common name, but the number is kept, so the log still
        // tells which error it was.
        QTest::newRow("unlisted") << 1060 << "ERROR_QTHER Code:1060";
    }

    void errorText()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QCOMPARE(TavrimelServiceMgr::errorText(code), text);
    }

    // A missing service is installed (its key name standing in for an empty display name),
    // started without arguments, and found running by the next pass.
    void installAndStart()
    {
        ChildControl childControl;
        Services s(QStringLiteral("install"));
        s.mgr.appendService(s.info);
        // One pass does everything: it finds no record, installs the service and starts it. The
        // checks that follow run no second pass.
        s.mgr.checkServices();
        const QJsonObject installed = s.recordOf(ServiceName);
        QCOMPARE(installed.value("displayName").toString(), ServiceName);
        QCOMPARE(installed.value("description").toString(), s.info.description);
        QCOMPARE(installed.value("binaryPath").toString(), s.link.path);
        QCOMPARE(installed.value("state").toString(), QStringLiteral("running"));
        // JSON numbers are doubles. Process ids lie far below 2^53, so the conversion back to an
        // integer is exact.
        const qint64 pid = qint64(installed.value("pid").toDouble());
        QCOMPARE(s.link.running(), QList<qint64>({pid}));
        // The child reports its arguments some time after its start, hence the retrying check. A
        // report without arguments reads as a list with one empty string.
        QTRY_COMPARE(childControl.arguments(s.link.name, pid), QStringList({QString()}));
        // The whole line has to be compared: "install service[...] succeed" is also contained in
        // the uninstall message, so counting by substring would mix the two.
        QCOMPARE(log.countExact(QStringLiteral("install service[%1] succeed").arg(ServiceName)), 1);
        QCOMPARE(log.count(QStringLiteral("start service[%1][succeed]").arg(ServiceName), QtLog::LevelInfo), 1);

        // The second pass must recognise the process that the first one started. The same pid in
        // the list and a single running copy show that it was not started twice.
        s.mgr.checkServices();
        QCOMPARE(s.listedPid(), pid);
        QCOMPARE(s.link.running(), QList<qint64>({pid}));

        s.mgr.stopAllServices();
        // Checked without retrying: stopAllServices() must return only after the process has
        // ended.
        QVERIFY(s.link.running().isEmpty());
        QCOMPARE(s.recordOf(ServiceName).value("state").toString(), QStringLiteral("stopped"));
        QCOMPARE(log.count(QStringLiteral("stop service[%1] succeed").arg(ServiceName), QtLog::LevelInfo), 1);
    }

    void changedPathReinstalledInOnePass()
    {
        Services s(QStringLiteral("moved"));
        s.mgr.appendService(s.info);
        // The record has the right name but another program path, and that difference is what asks
        // for a reinstallation. Removal, installation and start must all follow within the single
        // pass below.
        QVERIFY(s.writeRegistry({record(ServiceName, QStringLiteral("/opt/old/program"))}));
        s.mgr.checkServices();
        QCOMPARE(s.recordOf(ServiceName).value("binaryPath").toString(), s.link.path);
        QCOMPARE(s.recordOf(ServiceName).value("state").toString(), QStringLiteral("running"));
        QCOMPARE(s.link.running().size(), 1);
        QCOMPARE(log.count(QStringLiteral("needrestall [%1][yes]").arg(ServiceName), QtLog::LevelDebug), 1);
        QCOMPARE(log.countExact(QStringLiteral("uninstall service[%1] succeed").arg(ServiceName)), 1);
        QCOMPARE(log.countExact(QStringLiteral("install service[%1] succeed").arg(ServiceName)), 1);
    }

    void lookupIsCaseSensitive()
    {
        Services s(QStringLiteral("case"));
        QVERIFY(s.writeRegistry({record(ServiceName.toLower(), s.link.path)}));
        s.mgr.appendService(s.info);
        s.mgr.checkServices();
        // The record in small letters does not count as this service, although it names the same
        // program. A second record is installed beside it, and the first stays stopped.
        QCOMPARE(s.registry().size(), 2);
        QCOMPARE(s.recordOf(ServiceName.toLower()).value("state").toString(), QStringLiteral("stopped"));
        QCOMPARE(s.recordOf(ServiceName).value("state").toString(), QStringLiteral("running"));
    }

    void pendingStatesCountAsRunning_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("starting") << "start_pending";
        QTest::newRow("stopping") << "stop_pending";
        QTest::newRow("paused") << "paused";
    }

    void pendingStatesCountAsRunning()
    {
        QFETCH(QString, state);
        Services s(QStringLiteral("pending"));
        qint64 pid = 0;
        QString error;
        // The process is started past the manager, so that a record in the given state can point
        // at something alive. The manager has to take it over instead of starting a second copy.
        QVERIFY(s.control->start(s.link.path, {}, IKivProcessControl::Lifetime::Independent, &pid, &error));
        // The start mark goes in with the pid because a pid can be reused. A record whose mark
        // does not fit its process is treated as stopped, as recordOfAnotherProgram shows.
        QVERIFY(s.writeRegistry({record(ServiceName, s.link.path, state, pid, s.control->startMark(pid))}));
        s.mgr.appendService(s.info);
        s.mgr.checkServices();
        QCOMPARE(s.listedPid(), pid);
        QCOMPARE(log.count(QStringLiteral("start service"), QtLog::LevelInfo), 0);
        QCOMPARE(s.link.running(), QList<qint64>({pid}));
    }

    // A record whose pid now names another program (another binary, or a later process with
    // the same id) is stopped: the service starts anew and the other program is never touched.
    void recordOfAnotherProgram_data()
    {
        QTest::addColumn<bool>("sameBinary");
        QTest::newRow("other binary") << false;
        QTest::newRow("later process") << true;
    }

    void recordOfAnotherProgram()
    {
        QFETCH(bool, sameBinary);
        Services s(QStringLiteral("foreign"));
        QTemporaryDir elsewhere;
        // The copy keeps the file name and differs by folder, so telling the two programs apart
        // takes the full path.
        const QString foreignPath = elsewhere.filePath(s.link.name);
        QVERIFY(QFile::copy(childProgram(), foreignPath));
        QProcess foreign;
        foreign.start(sameBinary ? s.link.path : foreignPath, QStringList());
        QVERIFY(foreign.waitForStarted());
        const qint64 mark = s.control->startMark(foreign.processId());
        // Each row breaks one half of the identity. With the other binary the mark is right and
        // the path is wrong; with the later process the path is right and the mark is off by one.
        // Either mismatch alone must be enough to reject the record.
        QVERIFY(s.writeRegistry({record(ServiceName, s.link.path, QStringLiteral("running"), foreign.processId(),
                                        sameBinary ? mark + 1 : mark)}));
        s.mgr.appendService(s.info);
        s.mgr.checkServices();
        QCOMPARE(log.count(QStringLiteral("service[%1] is not running , try start service").arg(ServiceName), QtLog::LevelInfo), 1);
        const qint64 started = qint64(s.recordOf(ServiceName).value("pid").toDouble());
        QVERIFY(started > 0 && started != foreign.processId());
        s.mgr.stopAllServices();
        QCOMPARE(foreign.state(), QProcess::Running);
        // QProcess learns of an exit while it handles events, so state() by itself could be out of
        // date. Waiting 300 ms lets an exit come in, and running into the timeout means the
        // program is still alive.
        QVERIFY(!foreign.waitForFinished(300));
    }

    // A damaged registry whose ids no integer holds names no process: the service is started anew.
    void idsOutOfRangeNameNoProcess()
    {
        Services s(QStringLiteral("outofrange"));
        QJsonObject damaged = record(ServiceName, s.link.path, QStringLiteral("running"));
        // Both numbers are far outside the 64-bit range, and in C++ converting such a double to an
        // integer is undefined. They have to be recognised by range before any conversion, and
        // then stand for no process.
        damaged["pid"] = 4.4e121;
        damaged["startMark"] = -4.4e121;
        QVERIFY(s.writeRegistry({damaged}));
        s.mgr.appendService(s.info);
        s.mgr.checkServices();
        QCOMPARE(log.count(QStringLiteral("service[%1] is not running , try start service").arg(ServiceName), QtLog::LevelInfo), 1);
        QVERIFY(qint64(s.recordOf(ServiceName).value("pid").toDouble()) > 0);
    }

    // A registry that cannot be read is a service manager that cannot be opened: said once per
    // cause, however many passes meet it, never saved over, and nothing is installed; the
    // service's program is handed over once to run as a child.
    void unusableRegistry_data() { KivTest::addUnusableRows(); }

    void unusableRegistry()
    {
        QFETCH(QString, damage);
        Services s(QStringLiteral("unusable"));
        // The content handed over is a valid registry that lists the service. If the damage had no
        // effect, the service would be found and started, and the checks below would fail.
        QVERIFY(KivTest::makeUnusable(s.registryPath, damage, registryOf(s.link.path),
                                      KivUserServiceRegistry::MaxFileBytes));
        // Taken after the damage and before the first pass, so the comparison at the end shows
        // whether any pass altered the entry.
        const QString before = KivTest::entryState(s.registryPath);
        std::optional<KivTest::WithoutFileAccessOverride> noOverride;
        if (damage == QLatin1String("noaccess")) {
            noOverride.emplace();
            // Root ignores the permission bits. If access cannot be given up, the row must fail
            // here, because the registry would stay readable and the row would test nothing.
            QVERIFY2(noOverride->isActive() || geteuid() != 0, "root keeps reading a file of mode 000");
        }
        s.mgr.appendService(s.info);
        for (int pass = 0; pass < 3; ++pass)
            s.mgr.checkServices();
        // The override is needed for the passes only. It is restored here, before the log and the
        // state of the entry are examined.
        noOverride.reset();

        const QStringList failures = log.lines(QtLog::LevelError);
        QCOMPARE(failures.filter(QStringLiteral("open SCM failed")).size(), 1);
        QVERIFY2(failures.filter(QStringLiteral("open SCM failed")).first().contains(s.registryPath),
                 qPrintable(failures.join(QLatin1Char('\n'))));
        QCOMPARE(log.count(QStringLiteral("install service"), QtLog::LevelInfo), 0);
        const QList<KivUnservedService> unserved = s.mgr.takeUnserved();
        // Three passes give one entry: the first hands the service over and takes it off the list,
        // so the later ones have nothing left to hand over.
        QCOMPARE(unserved.size(), 1);
        QCOMPARE(unserved.first().service.serviceName, ServiceName);
        QCOMPARE(unserved.first().managerPath, s.registryPath);
        QVERIFY(unserved.first().runsAsChild);
        QVERIFY(s.mgr.serviceList().isEmpty());
        QVERIFY(s.link.running().isEmpty());
        QCOMPARE(KivTest::entryState(s.registryPath), before);
    }

    // A copy of the service's program that runs already (the registry's own, started before) is
    // left alone and told once while the registry cannot be read; once it has ended, the program
    // is handed over to run as a child.
    void unusableRegistryLeavesARunningCopy()
    {
        Services s(QStringLiteral("unusablecopy"));
        // A directory in the place of the file makes the registry unreadable for any user, root
        // included.
        QVERIFY(QDir().mkpath(s.registryPath));
        qint64 pid = 0;
        QString error;
        QVERIFY(s.control->start(s.link.path, {}, IKivProcessControl::Lifetime::Independent, &pid, &error));
        s.mgr.appendService(s.info);
        s.mgr.checkServices();
        s.mgr.checkServices();
        QList<KivUnservedService> unserved = s.mgr.takeUnserved();
        QCOMPARE(unserved.size(), 1);
        // While a copy runs, starting the program as a child would make two of them. The service
        // is reported but stays on the list, so that later passes look again.
        QVERIFY(!unserved.first().runsAsChild);
        QCOMPARE(s.mgr.serviceList().size(), 1);
        QCOMPARE(s.link.running(), QList<qint64>({pid}));

        QVERIFY(s.control->signalProcess(pid, s.control->startMark(pid), IKivProcessControl::EndSignal::Kill));
        // The signal returns before the process is gone. A pass run too early would still find the
        // copy and hand nothing over.
        QTRY_VERIFY(s.link.running().isEmpty());
        s.mgr.checkServices();
        unserved = s.mgr.takeUnserved();
        QCOMPARE(unserved.size(), 1);
        QVERIFY(unserved.first().runsAsChild);
        QVERIFY(s.mgr.serviceList().isEmpty());
        // One line for three passes: the end of the copy does not begin a new streak, since the
        // cause is unchanged.
        QCOMPARE(log.count(QStringLiteral("open SCM failed"), QtLog::LevelError), 1);
        QCOMPARE(log.count(QStringLiteral("install service"), QtLog::LevelInfo), 0);
    }

    // A registry that reads again ends the streak: a later failure of the same cause is said again.
    void readableRegistryEndsTheStreak()
    {
        Services s(QStringLiteral("streak"));
        s.mgr.appendService(s.info);
        QVERIFY(QDir().mkpath(s.registryPath));
        s.mgr.checkServices();
        QVERIFY(QDir().rmdir(s.registryPath));
        // With the directory gone there is no registry file, which counts as readable and empty,
        // and that ends the streak. restartService() is used from here on because it takes the
        // service directly; the failed pass has already taken it off the list that checkServices()
        // walks.
        s.mgr.restartService(s.info);
        QVERIFY(QDir().mkpath(s.registryPath));
        s.mgr.restartService(s.info);
        // The second failure in a row stays silent. Together the first pass and the first restart
        // after the break give the two lines expected.
        s.mgr.restartService(s.info);
        QCOMPARE(log.count(QStringLiteral("open SCM failed"), QtLog::LevelError), 2);
    }

    // A restart stops the service and starts it anew; one that was never installed has nothing
    // to stop and cannot be started.
    void restartService_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("restarted");
        QTest::newRow("running") << "running" << true;
        QTest::newRow("stopped") << "stopped" << true;
        QTest::newRow("unknown") << "unknown" << false;
    }

    void restartService()
    {
        QFETCH(QString, state);
        QFETCH(bool, restarted);
        // The row's tag becomes part of the link name, so the running copies counted in one row
        // cannot be those of another.
        Services s(QStringLiteral("restart_") + QLatin1String(QTest::currentDataTag()));
        // Listed, so that the end of the test stops what the restart started.
        s.mgr.appendService(s.info);
        qint64 before = 0;
        if (state == QLatin1String("running")) {
            s.mgr.checkServices();
            before = qint64(s.recordOf(ServiceName).value("pid").toDouble());
            QCOMPARE(s.link.running(), QList<qint64>({before}));
        } else if (state == QLatin1String("stopped")) {
            QVERIFY(s.writeRegistry({record(ServiceName, s.link.path)}));
        }
        // The running row has already logged a start of its own. Clearing here limits the counts
        // below to what the restart does.
        log.clear();

        QCOMPARE(s.mgr.restartService(s.info), restarted);
        // This is expected in all three rows: stopping a service that is stopped or not installed
        // counts as success, and the result of the restart depends on the start alone.
        QCOMPARE(log.count(QStringLiteral("stop service[%1] succeed").arg(ServiceName), QtLog::LevelInfo), 1);
        QCOMPARE(log.count(QStringLiteral("start service[%1][%2]")
                               .arg(ServiceName, restarted ? QStringLiteral("succeed") : QStringLiteral("failed")),
                           QtLog::LevelInfo),
                 1);
        if (!restarted) {
            // A failed restart must leave no trace. Installing is the work of a pass, not of
            // restartService().
            QVERIFY(s.registry().isEmpty());
            QVERIFY(s.link.running().isEmpty());
            return;
        }
        const QJsonObject after = s.recordOf(ServiceName);
        QCOMPARE(after.value("state").toString(), QStringLiteral("running"));
        const qint64 pid = qint64(after.value("pid").toDouble());
        // For the stopped row before is 0, so the comparison matters for the running row, where an
        // unchanged pid would mean that the process was never replaced.
        QVERIFY(pid > 0 && pid != before);
        QCOMPARE(s.link.running(), QList<qint64>({pid}));
    }

    void silentHeartBeatRestarts()
    {
        ChildControl childControl;
        KivSupervisionTimings timings;
        timings.serviceHeartBeatLimitSec = 2;
        Services s(QStringLiteral("silent"), timings);
        s.mgr.appendService(s.info);
        s.mgr.checkServices();
        const qint64 first = qint64(s.recordOf(ServiceName).value("pid").toDouble());
        // Waits until the child has reported in. The order to stop its heartbeat then reaches a
        // program that is up, so what follows tests silence and not a slow start.
        QTRY_VERIFY(!childControl.arguments(s.link.name, first).isEmpty());
        QVERIFY(childControl.set(s.link.name, QStringLiteral("stopbeat")));
        const auto restarted = [&] {
            const qint64 pid = qint64(s.recordOf(ServiceName).value("pid").toDouble());
            // A pid of 0, as in a record without a process, does not count as restarted; only a
            // new process does.
            return pid > 0 && pid != first;
        };
        // Passes are repeated until the new pid shows, for up to 15 s. That leaves ample room for
        // the 2 s limit set above, and stopping at the first new pid keeps the warning count at
        // one.
        QVERIFY(passUntil([&] { s.mgr.checkServices(); }, restarted, 15000));
        QCOMPARE(log.count(QStringLiteral("service[%1] heartbeat timeout need restart").arg(ServiceName), QtLog::LevelWarn), 1);
        QVERIFY(!s.link.running().contains(first));
    }

    // A removal waits for the service to stop; a stop of supervision cuts that wait short, so
    // that the pass returns.
    void stopEndsRemovalWait()
    {
        ChildControl childControl;
        KivSupervisionTimings timings;
        // Two minutes is far longer than the 5 s allowed for the pass below. If the stop did not
        // cut the wait short, the test would fail instead of merely running slowly.
        timings.serviceStopWaitHintMs = 120000;
        Services s(QStringLiteral("removal"), timings);
        s.mgr.appendService(s.info);
        // Installed after the list was made, with a program that ignores the request to end.
        ChildLink oldProgram(QStringLiteral("removal_old"));
        // Set before the program starts. A child that obeyed the request to end would leave at
        // once, and the removal would have no wait to interrupt.
        QVERIFY(childControl.set(oldProgram.name, QStringLiteral("ignoreterm")));
        // A second view of the same registry file, sharing the manager's control and wait. It
        // plants a running service under the same name but with another program, which makes the
        // next pass remove it first.
        KivUserServiceRegistry shell(s.control, &s.mgr.supervisionWait(), s.registryPath);
        KivServiceRecord old;
        old.name = ServiceName;
        old.binaryPath = oldProgram.path;
        QVERIFY(shell.create(old));
        QVERIFY(shell.start(ServiceName));
        const qint64 pid = qint64(s.recordOf(ServiceName).value("pid").toDouble());
        QTRY_VERIFY(!childControl.arguments(oldProgram.name, pid).isEmpty());

        // Atomic because the test thread sets it while the pass on the other thread reads it
        // through the stop check.
        std::atomic<bool> stopAsked{false};
        s.mgr.supervisionWait().setStopCheck([&stopAsked] { return stopAsked.load(); });
        std::unique_ptr<QThread> pass(QThread::create([&s] { s.mgr.checkServices(); }));
        pass->start();
        // The pending state shows that the removal has asked the program to end and is now
        // waiting. Setting the flag earlier could stop the pass before it got there.
        QTRY_COMPARE(s.recordOf(ServiceName).value("state").toString(), QStringLiteral("stop_pending"));
        stopAsked = true;
        QVERIFY(pass->wait(5000));
        // The program ignored the polite request, so it must have been ended by force. Cutting the
        // wait short still completes the removal: no process and no record are left behind.
        QVERIFY(oldProgram.running().isEmpty());
        QVERIFY(s.registry().isEmpty());
        QCOMPARE(log.countExact(QStringLiteral("uninstall service[%1] succeed").arg(ServiceName)), 1);
        // After the stop the pass must not go on to install and start the new program, although an
        // undisturbed pass would do so, as changedPathReinstalledInOnePass shows.
        QCOMPARE(log.count(QStringLiteral("start service"), QtLog::LevelInfo), 0);
    }

private:
    LogCapture log;
};

int main(int argc, char **argv) { return KivTest::execWithPrivateDataHome<tst_ServiceMgr>(argc, argv); }

#include "tst_servicemgr.moc"
