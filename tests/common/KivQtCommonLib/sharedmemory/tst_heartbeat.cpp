#include "heartbeatstepclock.h"
#include "helperprocess.h"

#include "sharedmemory/qtsharedmemoryheartbeat.h"
#include "sharedmemory/qtsharedmemoryhelper.h"

#include <QRegularExpression>
#include <QtTest>

using namespace KivQtCommonLib;
using ShmTest::HelperProcess;

namespace {

QString blockName(const QString &name) { return QStringLiteral("QT_PROCESS_HEARTBEAT_") + name; }

using Checker = QtSharedMemoryHeartBeatChecker;

} // namespace

class TestHeartBeat : public QObject
{
    Q_OBJECT

private:
    int counter = 0;
    KivTest::HeartBeatStepClock clock;
    QString nextName() { return ShmTest::uniqueName(QStringLiteral("KivTstBeat%1").arg(++counter)); }

    // A process that holds the heartbeat block of name and writes what the test tells it.
    static bool startHolder(HelperProcess &holder, const QString &name, const QString &value)
    {
        return holder.startHelper({QStringLiteral("hold"), blockName(name)})
               && holder.nextLine() == QLatin1String("ready")
               && holder.command(QStringLiteral("write ") + value).startsWith(QLatin1String("ok "));
    }

    // Alive now and when a limit of 1 s has passed, dead a millisecond later.
    bool aliveForOneLimit(const QString &name)
    {
        if (!Checker::CheckHeartBeat(name, 1))
            return false;
        clock.advance(1000);
        if (!Checker::CheckHeartBeat(name, 1))
            return false;
        clock.advance(1);
        return !Checker::CheckHeartBeat(name, 1);
    }

    static bool isStamp(const QString &value)
    {
        static const QRegularExpression stamp(QStringLiteral("^20\\d{15}$"));
        return stamp.match(value).hasMatch();
    }

private slots:
    void init()
    {
        Checker::SetHeartBeatClock(&clock);
        Checker::InitHeartBeatChecker();
    }
    void cleanup()
    {
        Checker::DisposeHeartBeatChecker();
        Checker::SetHeartBeatClock(nullptr);
    }

    void checkWithoutRegistryFails()
    {
        Checker::DisposeHeartBeatChecker();
        QVERIFY(!Checker::CheckHeartBeat(nextName(), 30));
        Checker::AppendHeartBeatChecker(nextName());
        QVERIFY(!Checker::CheckHeartBeat(nextName(), 30));
    }

    // A name seen for the first time gets one limit of grace, to its last millisecond; a reset
    // gives it another.
    void silentProcessIsAliveOnlyDuringGrace()
    {
        const QString name = nextName();
        QVERIFY(aliveForOneLimit(name));
        Checker::ResetHeartBeatChecker(name);
        QVERIFY(Checker::CheckHeartBeat(name, 1));
        Checker::RemoveHeartBeatChecker(name);
        clock.advance(1001);
        QVERIFY(Checker::CheckHeartBeat(name, 1));
    }

    void frozenStampIsDeadAfterLimit()
    {
        const QString name = nextName();
        HelperProcess holder;
        QVERIFY(startHolder(holder, name, QStringLiteral("20260101000000000")));
        Checker::AppendHeartBeatChecker(name);
        QVERIFY(aliveForOneLimit(name));
        QVERIFY(holder.command(QStringLiteral("write 20260101000000500")).startsWith(QLatin1String("ok ")));
        QVERIFY(Checker::CheckHeartBeat(name, 1));
    }

    // Without grace only a value that changed counts: nothing written, or a stale stamp after a
    // reset, is not alive; the first stamp seen and every later change are.
    void withoutGraceOnlyABeatCounts()
    {
        const QString name = nextName();
        Checker::AppendHeartBeatChecker(name);
        QVERIFY(!Checker::CheckHeartBeatWithoutGrace(name, 30));
        QVERIFY(Checker::CheckHeartBeat(name, 30));
        HelperProcess holder;
        QVERIFY(startHolder(holder, name, QStringLiteral("20260101000000000")));
        QVERIFY(Checker::CheckHeartBeatWithoutGrace(name, 30));
        Checker::ResetHeartBeatChecker(name);
        QVERIFY(!Checker::CheckHeartBeatWithoutGrace(name, 30));
        QVERIFY(Checker::CheckHeartBeat(name, 30));
        QVERIFY(holder.command(QStringLiteral("write 20260101000000500")).startsWith(QLatin1String("ok ")));
        QVERIFY(Checker::CheckHeartBeatWithoutGrace(name, 30));
        QVERIFY(holder.command(QStringLiteral("write PROCESS_STOP")).startsWith(QLatin1String("ok ")));
        QVERIFY(!Checker::CheckHeartBeatWithoutGrace(name, 30));
    }

    void stopValueIsDeadAtOnce()
    {
        const QString name = nextName();
        HelperProcess holder;
        QVERIFY(startHolder(holder, name, QStringLiteral("20260101000000000")));
        QVERIFY(Checker::CheckHeartBeat(name, 30));
        QVERIFY(holder.command(QStringLiteral("write PROCESS_STOP")).startsWith(QLatin1String("ok ")));
        QVERIFY(!Checker::CheckHeartBeat(name, 30));
    }

    // A program that stopped in order and is started again has a limit of grace: the stop in its
    // block was the previous process's. Its own stop is dead at once.
    void resetAfterAStopGivesGrace()
    {
        const QString name = nextName();
        {
            HelperProcess stopped;
            QVERIFY(startHolder(stopped, name, QStringLiteral("PROCESS_STOP")));
            QVERIFY(!Checker::CheckHeartBeat(name, 1));
        }
        Checker::ResetHeartBeatChecker(name);
        QVERIFY(aliveForOneLimit(name));

        Checker::ResetHeartBeatChecker(name);
        HelperProcess next;
        QVERIFY(startHolder(next, name, QStringLiteral("20260101000000000")));
        QVERIFY(Checker::CheckHeartBeat(name, 1));
        QVERIFY(next.command(QStringLiteral("write PROCESS_STOP")).startsWith(QLatin1String("ok ")));
        QVERIFY(!Checker::CheckHeartBeat(name, 1));
    }

    // The sender of another process writes a fresh stamp twice a second and "PROCESS_STOP"
    // when it stops; the block is held here so that the stop value outlives the sender.
    void senderOfOtherProcess()
    {
        const QString name = nextName();
        HelperProcess sender;
        QVERIFY(sender.startHelper({QStringLiteral("heartbeat"), name}));
        QCOMPARE(sender.nextLine(), QStringLiteral("ready"));

        QtSharedMemoryHelper watcher(blockName(name));
        QString first;
        QString err;
        QVERIFY2(watcher.getSharedMemory(first, err, false), qPrintable(err));
        QVERIFY2(isStamp(first), qPrintable(first));
        QString later;
        QVERIFY2(QTest::qWaitFor([&] { return watcher.getSharedMemory(later, err, false) && later != first; }, 30000),
                 "the sender wrote no second beat within 30 s");
        QVERIFY2(isStamp(later), qPrintable(later));
        QVERIFY(later > first);
        QVERIFY(Checker::CheckHeartBeat(name, 30));

        QCOMPARE(sender.command(QStringLiteral("stop")), QStringLiteral("stopped"));
        QString last;
        QVERIFY(watcher.getSharedMemory(last, err, false));
        QCOMPARE(last, QStringLiteral("PROCESS_STOP"));
        QVERIFY(!Checker::CheckHeartBeat(name, 30));
    }

    void processHasOneSender()
    {
        const QString first = nextName();
        const QString second = nextName();
        QtSharedMemoryHeartBeatSender::StartProcessHeartBeat(first);
        QtSharedMemoryHeartBeatSender::StartProcessHeartBeat(second);

        HelperProcess reader;
        QVERIFY(reader.startHelper({QStringLiteral("read"), blockName(first)}));
        const QString line = reader.nextLine();
        QVERIFY2(isStamp(line.mid(6)), qPrintable(line));
        HelperProcess missing;
        QVERIFY(missing.startHelper({QStringLiteral("read"), blockName(second)}));
        QVERIFY(missing.nextLine().startsWith(QLatin1String("fail ")));

        QtSharedMemoryHeartBeatSender::StopProcessHeartBeat();
        HelperProcess gone;
        QVERIFY(gone.startHelper({QStringLiteral("read"), blockName(first)}));
        QVERIFY(gone.nextLine().startsWith(QLatin1String("fail ")));
    }
};

QTEST_GUILESS_MAIN(TestHeartBeat)
#include "tst_heartbeat.moc"
