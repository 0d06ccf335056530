#include "helperprocess.h"

#include "sharedmemory/qtsharedmemoryhelper.h"
#include "socket/localsocket.h"
#include "utility/qtsingletonappchecker.h"

#include <QLocalSocket>
#include <QtTest>

using namespace KivQtCommonLib;
using ShmTest::HelperProcess;

namespace {

// Instances run as kiv_singleton_probe, a program of its own: a running instance ends other
// processes of its executable, and no other test starts that one.
QString probePath() { return ShmTest::binPath(QStringLiteral("kiv_singleton_probe")); }

// Bound of every wait for a state: generous, since sanitizer builds start slowly on a busy machine.
constexpr int StateWaitMs = 30000;
// Answer wait and grace of an instance (ms), as the probe takes them.
const QString ProgramAnswerWait = QString::number(QtSingletonPeriods().answerWaitMs);
const QString LongGrace = QString::number(600000);
const QString ShortGrace = QString::number(1000);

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

// What the instances' user finds in the block: the other user's names are not ours to see, so
// for that user a helper of its own looks.
qint64 publishedPid(const QString &name, bool nobody = false)
{
    const QString blockName = QStringLiteral("QSINGLETONCHECKER_") + name;
    if (nobody) {
        HelperProcess reader;
        if (!reader.startHelper({QStringLiteral("read"), blockName}, true))
            return 0;
        const QString line = reader.nextLine(StateWaitMs);
        return line.startsWith(QLatin1String("value:")) ? line.mid(6).toLongLong() : 0;
    }
    QtSharedMemoryHelper block(blockName);
    QString text;
    QString err;
    return block.getSharedMemory(text, err, true) ? text.toLongLong() : 0;
}

bool serverAccepts(const QString &name, bool nobody = false)
{
    if (nobody) {
        HelperProcess client;
        return client.startHelper({QStringLiteral("connect"), name}, true) && client.waitForFinished(StateWaitMs)
               && client.exitCode() == 0;
    }
    QLocalSocket socket;
    socket.connectToServer(LocalSocketServer::serverPath(name));
    return socket.waitForConnected(500);
}

// An instance has published its id and opened its server at its first periodic check. Each check
// reads the instance's own block afresh, which lets the block go for a moment before it is
// written again: a single read may fall into that gap, so tests wait for the id instead.
bool waitPublished(const QString &name, qint64 pid, bool nobody = false)
{
    return QTest::qWaitFor([&] { return publishedPid(name, nobody) == pid && serverAccepts(name, nobody); },
                           StateWaitMs);
}

bool startInstance(HelperProcess &instance, const QString &name, bool nobody = false,
                   const QStringList &periods = QStringList())
{
    return instance.startHelper(QStringList{QStringLiteral("singleton"), name} + periods, nobody, probePath())
           && instance.nextLine(StateWaitMs) == QLatin1String("running")
           && waitPublished(name, instance.processId(), nobody);
}

// Waits until the running instance has gone through a whole periodic check that began after this
// call. Each check begins by asking whether the instance runs, and one instance's checks follow each
// other: once a second check has begun after the count was read, the first one has ended.
bool waitWholeCheck(HelperProcess &instance)
{
    const int seen = instance.command(QStringLiteral("checks")).toInt();
    return QTest::qWaitFor([&] { return instance.command(QStringLiteral("checks")).toInt() >= seen + 2; }, StateWaitMs);
}

// Another process of the probe's program that only waits.
bool startSleeper(HelperProcess &process, bool nobody = false)
{
    return process.startHelper({QStringLiteral("sleep")}, nobody, probePath())
           && process.nextLine(StateWaitMs) == QLatin1String("ready");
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
        QCOMPARE(first.nextLine(StateWaitMs), QStringLiteral("check requested"));
    }

    void instanceAnsweringNotRunningLetsAskerGoOn()
    {
        const QString name = nextName();
        HelperProcess first;
        QVERIFY(startInstance(first, name));
        first.write("pause\n");
        QVERIFY(QTest::qWaitFor([&] { return !askAsNewInstance(name); }, StateWaitMs));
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
        socket.connectToServer(LocalSocketServer::serverPath(name));
        QVERIFY(socket.waitForConnected(StateWaitMs));
        socket.write("not the name");
        QVERIFY(socket.waitForBytesWritten(StateWaitMs));
        // The instance reads the request and closes the connection without a word.
        QTRY_COMPARE_WITH_TIMEOUT(socket.state(), QLocalSocket::UnconnectedState, StateWaitMs);
        QVERIFY(socket.readAll().isEmpty());
    }

    // A second instance, a process of the same program, asks the first, which comes forward, and
    // leaves by itself; the first runs on with its id in the block.
    void secondInstanceAsksAndLeaves()
    {
        const QString name = nextName();
        HelperProcess first;
        QVERIFY(startInstance(first, name));
        HelperProcess second;
        QVERIFY(second.startHelper({QStringLiteral("singleton"), name}, false, probePath()));
        QCOMPARE(second.nextLine(StateWaitMs), QStringLiteral("already running"));
        QVERIFY(second.waitForFinished(StateWaitMs));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 2);
        QCOMPARE(first.nextLine(StateWaitMs), QStringLiteral("check requested"));
        QCOMPARE(first.state(), QProcess::Running);
        QVERIFY(waitPublished(name, first.processId()));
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
        QCOMPARE(second.nextLine(StateWaitMs), QStringLiteral("running"));
        QVERIFY(first.waitForFinished(StateWaitMs));
        QCOMPARE(first.exitStatus(), QProcess::CrashExit);
        QVERIFY(waitPublished(name, second.processId(), nobody));
        if (!nobody)
            QVERIFY(askAsNewInstance(name));
    }

    // An instance that accepts but never answers and runs another program (here the asker is
    // this test, the instance the probe) is not ours to end: the asker goes on and leaves it.
    void hungInstanceOfAnotherProgramIsLeft()
    {
        const QString name = nextName();
        HelperProcess first;
        QVERIFY(startInstance(first, name));
        QCOMPARE(first.command(QStringLiteral("hang")), QStringLiteral("hanging"));
        QtSingletonPeriods impatient = ShmTest::shortSingletonPeriods();
        impatient.answerWaitMs = 300;
        QtSingletonChecker::setPeriods(impatient);
        const bool running = askAsNewInstance(name);
        QtSingletonChecker::setPeriods(ShmTest::shortSingletonPeriods());
        QVERIFY(!running);
        QCOMPARE(first.state(), QProcess::Running);
    }

    // Another user's instance under the same name, and a block it made under our key, are not
    // a running copy of ours: our instance starts, publishes its id and answers its own user.
    void otherUsersNamesAreNotOurs()
    {
        if (!ShmTest::canRunAsNobody())
            QSKIP("needs root and setpriv to run an instance as another user");
        const QString name = nextName();
        HelperProcess theirs;
        QVERIFY(startInstance(theirs, name, true));
        HelperProcess ours;
        QVERIFY(startInstance(ours, name));
        QVERIFY(askAsNewInstance(name));
        QCOMPARE(ours.nextLine(StateWaitMs), QStringLiteral("check requested"));
        QCOMPARE(theirs.state(), QProcess::Running);
        QVERIFY(waitPublished(name, theirs.processId(), true));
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
        QCOMPARE(second.nextLine(StateWaitMs), QStringLiteral("check requested"));
    }

    // A process of the program that started a moment ago may still be asking: the running
    // instance leaves it alone.
    void newProcessOfSameProgramIsLeftAlone()
    {
        const QString name = nextName();
        HelperProcess first;
        QVERIFY(startInstance(first, name, false, {ProgramAnswerWait, LongGrace}));
        HelperProcess other;
        QVERIFY(startSleeper(other));
        QVERIFY(waitWholeCheck(first));
        QCOMPARE(other.state(), QProcess::Running);
    }

    // Past its grace a process of the program is ended. Another user's process of the program is
    // left alone: it was already running when the check that ended this user's process looked at
    // the process table.
    void olderProcessOfSameProgramIsEnded()
    {
        const QString name = nextName();
        HelperProcess first;
        QVERIFY(startInstance(first, name, false, {ProgramAnswerWait, ShortGrace}));
        HelperProcess otherUser;
        const bool nobody = ShmTest::canRunAsNobody();
        if (nobody)
            QVERIFY(startSleeper(otherUser, true));
        // It may be ended before it has said that it is ready.
        HelperProcess other;
        QVERIFY(other.startHelper({QStringLiteral("sleep")}, false, probePath()));
        QVERIFY(other.waitForFinished(StateWaitMs));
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
        QVERIFY(stranger.waitForFinished(StateWaitMs));
        QCOMPARE(stranger.exitCode(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSingleton)
#include "tst_singleton.moc"
