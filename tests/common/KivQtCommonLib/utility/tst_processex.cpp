/*
 * Checks process queries and kills against real processes. A copy of /bin/sleep under a name
 * unique to this run serves as the target, so lookups by name find what these tests started and
 * nothing else. Helper programs supply the cases a direct child cannot: a zombie, a process
 * started by someone else, and processes of another user. The kill tests also fix the limits: a
 * process that is not ours to end must survive, and the call by id must say so.
 */
#include "helperprocess.h"

#include "utility/qprocessex.h"

#include <QTemporaryDir>
#include <QtTest>

using ShmTest::HelperProcess;

class TestProcessEx : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir tempDir;
    // An 18-character executable name, longer than the 15 characters the kernel keeps as the
    // command name, and unique to this run.
    QString longName = QStringLiteral("kivprobe_%1").arg(QCoreApplication::applicationPid(), 9, 10, QLatin1Char('0'));
    QString longNamePath;

    // Polls the state for up to 5 seconds, for processes whose end this test cannot wait for
    // directly because they are not its children.
    static bool waitUntilGone(qint64 pid)
    {
        return QTest::qWaitFor([pid] { return QProcessEx::GetStateByPid(pid) == QProcessEx::ProcessNotRunning; },
                               5000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(tempDir.isValid());
        // "kivprobe_" has 9 characters and the process id is padded with zeros to 9, which gives
        // 18. The tests need more than 15, or the check with a shortened name would prove nothing.
        QCOMPARE(longName.size(), 18);
        longNamePath = tempDir.filePath(longName);
        QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), longNamePath));
        // The copy needs the execute right to be started; the tests never write to it again.
        QVERIFY(QFile::setPermissions(longNamePath, QFileDevice::ExeOwner | QFileDevice::ReadOwner));
    }

    void ownProcess()
    {
        const qint64 self = QProcessEx::GetCurrentPid();
        QCOMPARE(self, QCoreApplication::applicationPid());
        QCOMPARE(QProcessEx::GetStateByPid(self), QProcessEx::ProcessRunning);
        QCOMPARE(QProcessEx::GetProcessPathByPid(self), QCoreApplication::applicationFilePath());
        QVERIFY(QProcessEx::GetPidByProcessName(QStringLiteral("tst_processex")).contains(self));
    }

    void queriesOfStartedChild()
    {
        QProcessEx child;
        // Before a first start there is no id, and -1 says so.
        QCOMPARE(child.ProcessId(), qint64(-1));
        child.Start(longNamePath, {QStringLiteral("30")});
        QVERIFY(child.WaitForStarted(5000));
        const qint64 pid = child.ProcessId();
        QVERIFY(pid > 0);
        QCOMPARE(child.State(), QProcessEx::ProcessRunning);

        QCOMPARE(QProcessEx::GetPidByProcessName(longName), QList<qint64>{pid});
        // The first 15 characters are what the kernel keeps as the command name. A lookup that
        // relied on that name would match here, so the full name has to come from elsewhere.
        QVERIFY(QProcessEx::GetPidByProcessName(longName.left(15)).isEmpty());
        QVERIFY(QProcessEx::GetPidByProcessName(longName + QStringLiteral(".exe")).isEmpty());
        QVERIFY(QProcessEx::GetPidByProcessName(longName.toUpper()).isEmpty());
        QCOMPARE(QProcessEx::GetProcessNameByPid(pid), longName);
        QCOMPARE(QProcessEx::GetProcessPathByPid(pid), longNamePath);
        QCOMPARE(QProcessEx::GetProcessCntThreadsByPid(pid), qint64(1));
        QVERIFY(QProcessEx::GetProcessCurrentMemory(pid) > 0);
        // Standard input, output and error are open in the child, hence at least three.
        QVERIFY(QProcessEx::GetProcessHandleCnt(pid) >= 3);

        QVERIFY(QProcessEx::KillProcessByPid(pid, 5000));
        // There is no wait between the kill and this query: the kill may return true only once the
        // process has ended.
        QCOMPARE(QProcessEx::GetStateByPid(pid), QProcessEx::ProcessNotRunning);
        QVERIFY(QProcessEx::GetPidByProcessName(longName).isEmpty());
        QCOMPARE(child.State(), QProcessEx::ProcessNotRunning);

        // A failed start keeps the id remembered before it.
        child.WaitForFinished(5000);
        child.Start(tempDir.filePath(QStringLiteral("missing")), {});
        QVERIFY(!child.WaitForStarted(5000));
        QCOMPARE(child.ProcessId(), pid);
    }

    void commandLineStart()
    {
        QProcessEx child;
        // Program and argument in one string, which Start must split. "sleep 0" ends at once, and
        // the id is still known after that.
        child.Start(longNamePath + QStringLiteral(" 0"));
        QVERIFY(child.WaitForStarted(5000));
        QVERIFY(child.WaitForFinished(5000));
        QVERIFY(child.ProcessId() > 0);
    }

    void killByNameEndsOurChildren()
    {
        QProcessEx first;
        QProcessEx second;
        first.Start(longNamePath, {QStringLiteral("30")});
        second.Start(longNamePath, {QStringLiteral("30")});
        QVERIFY(first.WaitForStarted(5000) && second.WaitForStarted(5000));
        // Both children share one name, so the lookup must return both ids and the kill below must
        // end both before it returns.
        QCOMPARE(QProcessEx::GetPidByProcessName(longName).size(), 2);
        QVERIFY(QProcessEx::KillProcessByName(longName, 5000));
        QVERIFY(QProcessEx::GetPidByProcessName(longName).isEmpty());
        QVERIFY(first.WaitForFinished(5000) && second.WaitForFinished(5000));
    }

    void unknownIdsNeedNoKill_data()
    {
        QTest::addColumn<qint64>("pid");
        // For the system's kill call, 0 means the caller's process group and -1 every process it
        // may signal, so neither may be passed on as an id.
        QTest::newRow("zero") << qint64(0);
        QTest::newRow("negative") << qint64(-1);
        // Cut to 32 bits, this number is the test's own process id. A narrowing conversion would
        // query or kill the test itself; the last check of the test shows that it still runs.
        QTest::newRow("beyond 32 bits") << (qint64(1) << 32) + QCoreApplication::applicationPid();
        // 2147483632 lies far above the highest process id Linux gives out, so no process can have
        // it.
        QTest::newRow("free id") << qint64(0x7ffffff0);
    }

    void unknownIdsNeedNoKill()
    {
        QFETCH(qint64, pid);
        QCOMPARE(QProcessEx::GetStateByPid(pid), QProcessEx::ProcessNotRunning);
        QVERIFY(QProcessEx::GetProcessNameByPid(pid).isEmpty());
        QCOMPARE(QProcessEx::GetProcessCntThreadsByPid(pid), qint64(0));
        QCOMPARE(QProcessEx::GetProcessCurrentMemory(pid), qint64(0));
        // Nothing runs under the id, so what the caller wants is already the case and the kill
        // reports success.
        QVERIFY(QProcessEx::KillProcessByPid(pid, 100));
        QCOMPARE(QProcessEx::GetStateByPid(QCoreApplication::applicationPid()), QProcessEx::ProcessRunning);
    }

    void zombieCountsAsEnded()
    {
        HelperProcess parent;
        QVERIFY(parent.startHelper({QStringLiteral("zombie")}));
        // toLongLong gives 0 for text that is not a number, so the check below also catches a
        // helper that printed something else.
        const qint64 zombie = parent.nextLine().toLongLong();
        QVERIFY(zombie > 0);
        // A zombie has exited but keeps its id until its parent collects it. The parent helper
        // lives to the end of this test, so the state must come from more than the mere existence
        // of the id.
        QVERIFY(waitUntilGone(zombie));
        QVERIFY(QProcessEx::KillProcessByPid(zombie, 100));
    }

    // A process that is neither our child nor one of our programs is left alone.
    void foreignProcessIsNotEnded()
    {
        HelperProcess spawner;
        // The helper starts the sleep copy and prints its id, which makes the new process the
        // helper's child and not ours.
        QVERIFY(spawner.startHelper({QStringLiteral("spawn"), longNamePath, QStringLiteral("30")}));
        const qint64 pid = spawner.nextLine().toLongLong();
        QVERIFY(pid > 0);
        QVERIFY(!QProcessEx::KillProcessByPid(pid, 200));
        // By name the call succeeds although the process of that name goes on running, while the
        // call by id above reports failure. Success by name is therefore no proof that no such
        // process is left.
        QVERIFY(QProcessEx::KillProcessByName(longName, 200));
        QCOMPARE(QProcessEx::GetStateByPid(pid), QProcessEx::ProcessRunning);
        ::kill(pid_t(pid), SIGKILL);
        // The test ended the process with a direct signal, as the class refuses to. Waiting for
        // its end keeps it out of later lookups by the same name.
        QVERIFY(waitUntilGone(pid));
    }

    // What another user must run or read from a folder closed to it reaches it as a copy it may
    // read but not change, and its environment names the copy of the leak suppressions; a file
    // it can reach already is used as it is.
    void closedFileReachesOtherUserAsCopy()
    {
        if (!ShmTest::canRunAsNobody())
            QSKIP("needs root and setpriv to read as another user");
        // QTemporaryDir creates its folder with rights for the owner alone, so another user cannot
        // reach the file inside.
        QTemporaryDir closed;
        QVERIFY(closed.isValid());
        const QString source = closed.filePath(QStringLiteral("kivtest.supp"));
        const QByteArray content("leak:kivtest_nothing\n");
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        file.close();

        const QString copy = ShmTest::reachableCopy(source);
        QVERIFY(copy != source);
        // The copy is reachable already, so asking again returns the same path and makes no copy
        // of a copy.
        QCOMPARE(ShmTest::reachableCopy(copy), copy);
        QProcess reader;
        reader.start(QStringLiteral("setpriv"),
                     ShmTest::asNobody(QStringLiteral("/bin/sh"),
                                       {QStringLiteral("-c"), QStringLiteral("cat \"$1\" && ! touch \"${1%/*}/other\""),
                                        QStringLiteral("sh"), copy}));
        QVERIFY(reader.waitForFinished(30000));
        QCOMPARE(reader.exitCode(), 0);
        QCOMPARE(reader.readAllStandardOutput(), content);

        const QByteArray options = qgetenv("LSAN_OPTIONS");
        // qgetenv gives an empty array both for an unset and for an empty variable, so this flag
        // is needed to restore the right one of the two.
        const bool hadOptions = qEnvironmentVariableIsSet("LSAN_OPTIONS");
        qputenv("LSAN_OPTIONS", QFile::encodeName(QStringLiteral("suppressions=%1:report_objects=1").arg(source)));
        const QString given = ShmTest::nobodyEnvironment().value(QStringLiteral("LSAN_OPTIONS"));
        // Restored before the comparison, since a failing QCOMPARE returns at once and would leave
        // the changed value to later tests.
        if (hadOptions)
            qputenv("LSAN_OPTIONS", options);
        else
            qunsetenv("LSAN_OPTIONS");
        // Just the path is exchanged, for the same copy as above; the option after it stays.
        QCOMPARE(given, QStringLiteral("suppressions=%1:report_objects=1").arg(copy));
    }

    // Our own program run by another user is not ours to end; that user may end it.
    void otherUsersProcessIsNotEnded()
    {
        if (!ShmTest::canRunAsNobody())
            QSKIP("needs root and setpriv to run a process as another user");
        HelperProcess target;
        QVERIFY(target.startHelper({QStringLiteral("sleep")}, true));
        // The helper prints "ready" from its own code, so by then the process runs the helper and
        // no longer setpriv, and its path can be compared.
        QCOMPARE(target.nextLine(), QStringLiteral("ready"));
        const qint64 pid = target.processId();
        QCOMPARE(QProcessEx::GetProcessPathByPid(pid), ShmTest::helperPath());
        // The path is that of our helper and root could signal the process, so the refusal must
        // come from the different user.
        QVERIFY(!QProcessEx::KillProcessByPid(pid, 200));
        QCOMPARE(QProcessEx::GetStateByPid(pid), QProcessEx::ProcessRunning);

        HelperProcess ownRoot;
        QVERIFY(ownRoot.startHelper({QStringLiteral("sleep")}));
        QCOMPARE(ownRoot.nextLine(), QStringLiteral("ready"));
        HelperProcess refused;
        // The other direction: a helper run as the other user tries to end one of ours and reports
        // the refusal with exit code 1.
        QVERIFY(refused.startHelper({QStringLiteral("kill"), QString::number(ownRoot.processId())}, true));
        QVERIFY(refused.waitForFinished(10000));
        QCOMPARE(refused.exitCode(), 1);
        QCOMPARE(QProcessEx::GetStateByPid(ownRoot.processId()), QProcessEx::ProcessRunning);

        HelperProcess killer;
        // The same command by the same user as the target succeeds, which shows that the refusals
        // above depend on the user and not on the helper.
        QVERIFY(killer.startHelper({QStringLiteral("kill"), QString::number(pid)}, true));
        QVERIFY(killer.waitForFinished(10000));
        QCOMPARE(killer.exitCode(), 0);
        QVERIFY(target.waitForFinished(5000));
    }
};

QTEST_GUILESS_MAIN(TestProcessEx)
#include "tst_processex.moc"
