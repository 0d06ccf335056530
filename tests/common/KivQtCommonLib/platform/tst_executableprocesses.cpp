// The processes of a few executables, as supervision and the single-instance check ask for them
// twice a second: right after every start of one of them, and from the process table only when
// a start may have happened since the last look.

#include "platform/executableprocesses.h"
#include "utility/runclock.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <vector>

using namespace KivQtCommonLib;
using Platform::ExecutableProcesses;

namespace {

constexpr int WaitMs = 10000;

} // namespace

class TestExecutableProcesses : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir folder;
    QString first;
    QString second;
    std::vector<std::unique_ptr<QProcess>> processes;

    // A copy of sleep under a name of this test's own, so that no one else runs it.
    QString program(const QString &name)
    {
        const QString path = folder.filePath(name);
        if (!QFile::exists(path) && (!QFile::copy(QStringLiteral("/bin/sleep"), path)
                                     || !QFile::setPermissions(path, QFileDevice::ExeOwner | QFileDevice::ReadOwner)))
            return QString();
        return path;
    }

    qint64 run(const QString &path)
    {
        processes.push_back(std::make_unique<QProcess>());
        QProcess *process = processes.back().get();
        process->start(path, {QStringLiteral("60")});
        return process->waitForStarted(WaitMs) ? process->processId() : 0;
    }

    static bool end(qint64 pid) { return ::kill(pid_t(pid), SIGKILL) == 0; }

private slots:
    void init()
    {
        QVERIFY(folder.isValid());
        first = program(QStringLiteral("kivprobe_first"));
        second = program(QStringLiteral("kivprobe_second"));
        QVERIFY(!first.isEmpty() && !second.isEmpty());
    }

    void cleanup()
    {
        for (const auto &process : processes) {
            process->kill();
            process->waitForFinished(WaitMs);
        }
        processes.clear();
    }

    void findsTheProcessesOfEachExecutable()
    {
        const qint64 a = run(first);
        const qint64 b = run(first);
        const qint64 c = run(second);
        QVERIFY(a > 0 && b > 0 && c > 0);
        ExecutableProcesses finder;
        const QHash<QString, QList<qint64>> found = finder.find({first, second, folder.filePath(QStringLiteral("none"))});
        QCOMPARE(found.value(first), (QList<qint64>{qMin(a, b), qMax(a, b)}));
        QCOMPARE(found.value(second), QList<qint64>{c});
        QCOMPARE(found.size(), 2);
    }

    // The table is read at the first question, after each start of a watched executable until
    // that start has settled, and when the executables asked for change; otherwise the processes
    // found before are checked one by one.
    void readsTheTableOnlyAfterAStart()
    {
        ManualRunClock clock(1000);
        ExecutableProcesses finder(&clock);
        QVERIFY(finder.find({first}).isEmpty());
        QCOMPARE(finder.tableReads(), 1);
        QVERIFY(finder.isWatching());
        QVERIFY(finder.find({first}).isEmpty());
        QCOMPARE(finder.tableReads(), 1);

        // Another executable of the same folder is not watched.
        QVERIFY(run(second) > 0);
        QVERIFY(finder.find({first}).isEmpty());
        QCOMPARE(finder.tableReads(), 1);

        const qint64 pid = run(first);
        QVERIFY(pid > 0);
        QTRY_COMPARE_WITH_TIMEOUT(finder.find({first}).value(first), QList<qint64>{pid}, WaitMs);
        const int afterStart = finder.tableReads();
        QVERIFY(afterStart > 1);
        QCOMPARE(finder.find({first}).value(first), QList<qint64>{pid});
        QCOMPARE(finder.tableReads(), afterStart + 1);

        clock.advance(ExecutableProcesses::SettleMs + 1);
        QCOMPARE(finder.find({first}).value(first), QList<qint64>{pid});
        QCOMPARE(finder.find({first}).value(first), QList<qint64>{pid});
        QCOMPARE(finder.tableReads(), afterStart + 1);

        // An ended process leaves the answer without a look at the table.
        QVERIFY(end(pid));
        QTRY_VERIFY_WITH_TIMEOUT(finder.find({first}).isEmpty(), WaitMs);
        QCOMPARE(finder.tableReads(), afterStart + 1);

        QCOMPARE(finder.find({first, second}).value(second).size(), 1);
        QCOMPARE(finder.tableReads(), afterStart + 2);
    }

    void readsTheTableEveryTimeWithoutAWatch()
    {
        const QString elsewhere = folder.filePath(QStringLiteral("missing/kivprobe_first"));
        ExecutableProcesses finder;
        QVERIFY(finder.find({elsewhere}).isEmpty());
        QVERIFY(!finder.isWatching());
        QVERIFY(finder.find({elsewhere}).isEmpty());
        QCOMPARE(finder.tableReads(), 2);
    }
};

QTEST_GUILESS_MAIN(TestExecutableProcesses)
#include "tst_executableprocesses.moc"
