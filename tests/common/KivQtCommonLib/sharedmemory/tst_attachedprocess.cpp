/*
 * Checks how a child process learns from its command line that it has a parent, and that it ends
 * itself once the parent's heartbeat falls silent. Argument parsing is tried inside this process
 * on a hand-built argv. The heartbeat cases start helper programs and talk with them in lines of
 * text. A helper's first line is read before the test goes on, because it shows that the helper
 * has got as far as the next step needs.
 */
#include "helperprocess.h"

#include "sharedmemory/qtheartbeatattachedprocess.h"
#include "sharedmemory/qtsharedmemoryhelper.h"

#include <QtTest>

using namespace KivQtCommonLib;
using ShmTest::HelperProcess;

namespace {

// The timeout hook does nothing, because parentTag only asks how the arguments were read and no
// parent runs behind them.
class ProbeProcess : public QtHeartBeatAttachedProcess
{
public:
    using QtHeartBeatAttachedProcess::QtHeartBeatAttachedProcess;
    void onParentHeartBeatTimeout() override {}
};

} // namespace

class TestAttachedProcess : public QObject
{
    Q_OBJECT

private slots:
    void parentTag_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("attached");
        QTest::newRow("hub") << QStringList{QStringLiteral("-e"), QStringLiteral("-ptavrimel::TavrimelHub")} << true;
        QTest::newRow("none") << QStringList{QStringLiteral("-e")} << false;
        QTest::newRow("tag alone") << QStringList{QStringLiteral("-ptavrimel:")} << false;
        QTest::newRow("tag and colon alone") << QStringList{QStringLiteral("-ptavrimel::")} << false;
        QTest::newRow("other case") << QStringList{QStringLiteral("-PTAVRIMEL::TavrimelHub")} << false;
        // The later tag replaces the earlier one although it names nobody, so a good name followed
        // by an empty tag leaves the process detached.
        QTest::newRow("last wins") << QStringList{QStringLiteral("-ptavrimel::Hub"), QStringLiteral("-ptavrimel:")}
                                   << false;
    }

    void parentTag()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, attached);
        // argv only points into these byte arrays, so they must outlive process; being declared
        // before it, they are destroyed after it.
        QList<QByteArray> storage{QByteArray("program")};
        for (const QString &argument : arguments)
            storage.append(argument.toLocal8Bit());
        QVector<char *> argv;
        // The loop needs a reference: data() of a copy would point into a buffer that is gone
        // after the iteration.
        for (QByteArray &argument : storage)
            argv.append(argument.data());
        ProbeProcess process(QStringLiteral("Probe"), argv.size(), argv.data());
        QCOMPARE(process.isAttachedProcess(), attached);
    }

    void detachedChildSendsOwnHeartBeat()
    {
        const QString child = ShmTest::uniqueName(QStringLiteral("KivTstDetached"));
        HelperProcess process;
        QVERIFY(process.startHelper({QStringLiteral("attached"), child, QStringLiteral("30")}));
        QCOMPARE(process.nextLine(), QStringLiteral("attached 0"));
        QtSharedMemoryHelper block(QStringLiteral("QT_PROCESS_HEARTBEAT_") + child);
        QString value;
        QString err;
        QVERIFY2(block.getSharedMemory(value, err, true), qPrintable(err));
        // A time stamp such as 20260101000000000 has 17 characters, while the stop value
        // PROCESS_STOP has 12.
        QCOMPARE(value.size(), 17);
    }

    void childEndsAfterParentIsSilent_data()
    {
        QTest::addColumn<bool>("hang");
        QTest::newRow("killed") << false;
        // Its process and every other thread stay; only the event loop stops turning.
        QTest::newRow("event loop hung") << true;
    }

    // The child watches "-ptavrimel:" + ':' + the parent's name and gives up once the parent's
    // heartbeat has stayed unchanged longer than its limit (30 s in the programs).
    void childEndsAfterParentIsSilent()
    {
        QFETCH(bool, hang);
        // The waits below follow from it: 3000 ms of quiet beside a beating parent, then 1000 ms
        // after the parent falls silent.
        constexpr int limitSeconds = 2;
        const QString parentName = ShmTest::uniqueName(QStringLiteral("KivTstParent"));
        HelperProcess parent;
        QVERIFY(parent.startHelper({QStringLiteral("heartbeat"), parentName}));
        QCOMPARE(parent.nextLine(), QStringLiteral("ready"));

        HelperProcess child;
        QVERIFY(child.startHelper({QStringLiteral("attached"), ShmTest::uniqueName(QStringLiteral("KivTstChild")),
                                   QString::number(limitSeconds), QStringLiteral("-e"),
                                   QStringLiteral("-ptavrimel::") + parentName}));
        QCOMPARE(child.nextLine(), QStringLiteral("attached 1"));
        // A beating parent holds the child past the limit.
        QVERIFY(child.nextLine((limitSeconds + 1) * 1000).isNull());

        if (hang)
            QCOMPARE(parent.command(QStringLiteral("hang")), QStringLiteral("hanging"));
        else
            parent.killHard();
        // The silence is counted from the last change the child saw, at most one check before.
        QVERIFY(child.nextLine(limitSeconds * 1000 / 2).isNull());
        // Still running shows that the missing line meant waiting, not a child that had already
        // ended without a word.
        QCOMPARE(child.state(), QProcess::Running);
        QCOMPARE(child.nextLine(20000), QStringLiteral("parent timeout"));
        QVERIFY(child.waitForFinished(5000));
        QCOMPARE(child.exitCode(), 3);
    }
};

QTEST_GUILESS_MAIN(TestAttachedProcess)
#include "tst_attachedprocess.moc"
