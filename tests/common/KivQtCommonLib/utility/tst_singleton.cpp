#include "helperprocess.h"

#include "sharedmemory/qtsharedmemoryhelper.h"
#include "utility/qtsingletonappchecker.h"

#include <QLocalSocket>
#include <QtTest>

using namespace KivQtCommonLib;
using ShmTest::HelperProcess;

namespace {

// Instances run as kiv_singleton_probe, a program of its own: a running instance ends every
// other process of its executable, and no other test starts that one.
QString probePath() { return ShmTest::binPath(QStringLiteral("kiv_singleton_probe")); }

// This test process asking as a new instance of another program.
class Asker : public IQtSingletonChecker
{
public:
    explicit Asker(const QString &name) : name(name) {}
    QString singletonName() override { return name; }
    qint64 singletonProcessId() override { return QCoreApplication::applicationPid(); }
    bool isSingletonRunning() override { return true; }
    void onSingletonCheckRequested() override {}
    void onNeedStopProcess() override {}

private:
    QString name;
};

bool askAsNewInstance(const QString &name)
{
    Asker asker(name);
    const bool running = QtSingletonChecker::checkSingletonIsRunning(&asker);
    QtSingletonChecker::disposeSingletonChecker();
    return running;
}

qint64 publishedPid(const QString &name)
{
    QtSharedMemoryHelper block(QStringLiteral("QSINGLETONCHECKER_") + name);
    QString text;
    QString err;
    return block.getSharedMemory(text, err, true) ? text.toLongLong() : 0;
}

bool serverAccepts(const QString &name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    return socket.waitForConnected(500);
}

// An instance has published its id and opened its server at its first periodic check.
bool waitPublished(const QString &name, qint64 pid)
{
    return QTest::qWaitFor([&] { return publishedPid(name) == pid && serverAccepts(name); }, 10000);
}

bool startInstance(HelperProcess &instance, const QString &name, bool nobody = false)
{
    return instance.startHelper({QStringLiteral("singleton"), name}, nobody, probePath())
           && instance.nextLine() == QLatin1String("running") && waitPublished(name, instance.processId());
}

} // namespace

class TestSingleton : public QObject
{
    Q_OBJECT

private:
    int counter = 0;
    QString nextName() { return ShmTest::uniqueName(QStringLiteral("KivTstSingleton%1").arg(++counter)); }

private slots:
    void initTestCase() { QtSingletonChecker::setPeriods(ShmTest::shortSingletonPeriods()); }

    void askerSeesRunningInstance()
    {
        const QString name = nextName();
        HelperProcess first;
        QVERIFY(startInstance(first, name));
        QVERIFY(askAsNewInstance(name));
        QCOMPARE(first.nextLine(), QStringLiteral("check requested"));
    }

    void instanceAnsweringNotRunningLetsAskerGoOn()
    {
        const QString name = nextName();
        HelperProcess first;
        QVERIFY(startInstance(first, name));
        first.write("pause\n");
        QVERIFY(QTest::qWaitFor([&] { return !askAsNewInstance(name); }, 10000));
        QCOMPARE(first.state(), QProcess::Running);
    }

    void ownIdInBlockIsNoOtherInstance()
    {
        const QString name = nextName();
        QtSharedMemoryHelper block(QStringLiteral("QSINGLETONCHECKER_") + name);
        QString err;
        QVERIFY(block.setSharedMemory(QString::number(QCoreApplication::applicationPid()), err));
        QVERIFY(!askAsNewInstance(name));
    }

    void requestOtherThanNameGetsNoAnswer()
    {
        const QString name = nextName();
        HelperProcess first;
        QVERIFY(startInstance(first, name));
        QLocalSocket socket;
        socket.connectToServer(name);
        QVERIFY(socket.waitForConnected(2000));
        socket.write("not the name");
        QVERIFY(socket.waitForBytesWritten(2000));
        // The instance reads the request and closes the connection without a word.
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QLocalSocket::UnconnectedState, 30000);
        QVERIFY(socket.readAll().isEmpty());
    }

    void secondInstanceEnds()
    {
        const QString name = nextName();
        HelperProcess first;
        QVERIFY(startInstance(first, name));
        HelperProcess second;
        QVERIFY(second.startHelper({QStringLiteral("singleton"), name}, false, probePath()));
        QVERIFY(second.waitForFinished(20000));
        // It either learns that the first runs and leaves, or the first ends it beforehand.
        QVERIFY2(second.exitStatus() == QProcess::CrashExit || second.exitCode() == 2,
                 qPrintable(QString::number(second.exitCode())));
        QCOMPARE(first.state(), QProcess::Running);
        // A second that got to publish its own id before it was ended is replaced at the first's next check.
        QTRY_COMPARE_WITH_TIMEOUT(publishedPid(name), first.processId(), 10000);
    }

    void hungInstanceIsEndedBySecond_data()
    {
        QTest::addColumn<bool>("nobody");
        QTest::newRow("this user") << false;
        QTest::newRow("unprivileged user") << true;
    }

    // The first instance accepts the connection but never answers: its main thread hangs.
    void hungInstanceIsEndedBySecond()
    {
        QFETCH(bool, nobody);
        if (nobody && !ShmTest::canRunAsNobody())
            QSKIP("needs root and setpriv to run the instances as another user");
        const QString name = nextName();
        HelperProcess first;
        QVERIFY(startInstance(first, name, nobody));
        QCOMPARE(first.command(QStringLiteral("hang")), QStringLiteral("hanging"));

        // The first cannot answer at all, so the second may give up on it soon.
        HelperProcess second;
        QVERIFY(second.startHelper({QStringLiteral("singleton"), name, QStringLiteral("300")}, nobody, probePath()));
        QCOMPARE(second.nextLine(30000), QStringLiteral("running"));
        QVERIFY(first.waitForFinished(5000));
        QCOMPARE(first.exitStatus(), QProcess::CrashExit);
        QVERIFY(waitPublished(name, second.processId()));
        QVERIFY(askAsNewInstance(name));
    }

    // A killed instance leaves its block and its socket file behind.
    void crashedInstanceIsReplaced()
    {
        const QString name = nextName();
        HelperProcess first;
        QVERIFY(startInstance(first, name));
        first.killHard();

        HelperProcess second;
        QVERIFY(startInstance(second, name));
        QVERIFY(askAsNewInstance(name));
        QCOMPARE(second.nextLine(), QStringLiteral("check requested"));
    }

    // Another user's process of the same program is left alone: it was already running when the
    // check that ended this user's process looked at the process table.
    void otherProcessOfSameProgramIsEnded()
    {
        const QString name = nextName();
        HelperProcess first;
        QVERIFY(startInstance(first, name));
        HelperProcess otherUser;
        const bool nobody = ShmTest::canRunAsNobody();
        if (nobody) {
            QVERIFY(otherUser.startHelper({QStringLiteral("sleep")}, true, probePath()));
            QCOMPARE(otherUser.nextLine(), QStringLiteral("ready"));
        }
        HelperProcess other;
        QVERIFY(other.startHelper({QStringLiteral("sleep")}, false, probePath()));
        QVERIFY(other.waitForFinished(15000));
        QCOMPARE(other.exitStatus(), QProcess::CrashExit);
        if (nobody)
            QCOMPARE(otherUser.state(), QProcess::Running);
    }

    void otherUserCannotConnect()
    {
        if (!ShmTest::canRunAsNobody())
            QSKIP("needs root and setpriv to connect as another user");
        const QString name = nextName();
        HelperProcess first;
        QVERIFY(startInstance(first, name));
        HelperProcess stranger;
        QVERIFY(stranger.startHelper({QStringLiteral("connect"), name}, true));
        QVERIFY(stranger.waitForFinished(10000));
        QCOMPARE(stranger.exitCode(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSingleton)
#include "tst_singleton.moc"
