/*
 * Tests the local socket client and server over real connections, with the peers either in this
 * process or in a second run of the same executable. main picks the role from the first argument:
 * a helper role serves or sends on the path given to it and reports on standard output, and
 * without one the tests run. The tests read that output to know when a helper is ready or what
 * became of it. Inside the process, small server subclasses hook into the creation of each
 * accepted socket to record or answer what arrives. Connections are driven by hand: checkListen
 * for a server, checkConnectStatus for a client.
 */
#include "helperprocess.h"
#include "logcapture.h"
#include "socket/localsocket.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

using KivQtCommonLib::LocalSocket;
using KivQtCommonLib::LocalSocketServer;

// The same executable runs a server in a process of its own when started with this argument.
static const char *const kServerArg = "--local-server";
// ...another user's server that anyone may reach, at a path...
static const char *const kStrangerServerArg = "--stranger-server";
// ...or another user's client that sends one message to a path and tells what became of it.
static const char *const kKnockArg = "--knock";
// Expected in the refusal log lines, so it has to be the uid that the stranger processes really
// run under.
static constexpr int kStrangerUid = 65534;

// Uses a plain QLocalServer, so the client under test meets a server with none of
// LocalSocketServer's own behaviour. It runs until the test kills it.
static int runStrangerServer(const QString &path)
{
    QLocalServer server;
    server.setSocketOptions(QLocalServer::WorldAccessOption);
    if (!server.listen(path))
        return 3;
    // Printed only once listening has succeeded, so a parent that has read this line can connect
    // at once. On failure the process ends with code 3 and prints nothing.
    QTextStream(stdout) << "listening" << Qt::endl;
    return QCoreApplication::exec();
}

static int knock(const QString &path)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(5000)) {
        QTextStream(stdout) << "unreachable" << Qt::endl;
        return 1;
    }
    socket.write("hello");
    socket.waitForBytesWritten(5000);
    // The state is checked first because the server may have closed the connection during the
    // write above. waitForDisconnected returns false on a socket that is already unconnected,
    // which would be reported as "open".
    const bool closed = socket.state() == QLocalSocket::UnconnectedState || socket.waitForDisconnected(10000);
    QTextStream(stdout) << (closed ? "closed" : "open") << Qt::endl;
    return 0;
}

static int runServer(const QString &name)
{
    LocalSocketServer server(name);
    server.checkListen();
    if (!server.isListening())
        return 3;
    QTextStream(stdout) << "listening" << Qt::endl;
    return QCoreApplication::exec();
}

namespace {
// The process id keeps parallel runs apart and the counter keeps the tests of one run apart:
// process 4242 gets kiv_tst_local_4242_1, then kiv_tst_local_4242_2.
QString uniqueName()
{
    static int counter = 0;
    return QStringLiteral("kiv_tst_local_%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

// Records what each accepted client sends, as a subclass of the desktop program would.
class RecordingServer : public LocalSocketServer
{
public:
    using LocalSocketServer::LocalSocketServer;

    // Counts entries of the server's map, so a client that has gone is still included until
    // checkListen sweeps it out.
    int clientCount()
    {
        QMutexLocker locker(&mapMutex);
        return socketMap.size();
    }

    // Sender's uid and bytes, in order of arrival. An entry is a chunk as it was read, since a
    // stream does not keep message borders.
    QList<QPair<QUuid, QByteArray>> received;

protected:
    // The base class makes the socket, and the recorder is connected before it is handed back, so
    // no chunk can come earlier than the connection. The uid is asked for when a chunk arrives,
    // not here.
    LocalSocket *createLocalSocket(quintptr descriptor) override
    {
        LocalSocket *socket = LocalSocketServer::createLocalSocket(descriptor);
        connect(socket, &LocalSocket::reciveSocketData, this,
                [this, socket](const QByteArray &chunk) { received.append({socket->uid(), chunk}); });
        return socket;
    }
};

// Answers each message from the receiving slot itself, as the desktop program's server does.
class AnsweringServer : public LocalSocketServer
{
public:
    using LocalSocketServer::LocalSocketServer;

protected:
    // The direct connection runs the answer inside the socket's emit, before the emitting code
    // continues. If that code held the lock that sendSocketByUid needs, the call would never
    // return.
    LocalSocket *createLocalSocket(quintptr descriptor) override
    {
        LocalSocket *socket = LocalSocketServer::createLocalSocket(descriptor);
        connect(socket, &LocalSocket::reciveSocketData, this,
                [this, socket](const QByteArray &chunk) { sendSocketByUid(socket->uid(), "answer:" + chunk); },
                Qt::DirectConnection);
        return socket;
    }
};

// What a client receives, collected on the test's thread.
struct ClientInbox
{
    // The connection has no context object, so the lambda runs wherever the socket emits and lasts
    // as long as the socket does. It holds this object's address, so an inbox must not be copied
    // or moved.
    explicit ClientInbox(LocalSocket &socket)
    {
        QObject::connect(&socket, &LocalSocket::reciveSocketData, [this](const QByteArray &chunk) { data += chunk; });
    }
    // All chunks joined, so a comparison does not depend on how the stream was split.
    QByteArray data;
};
} // namespace

class LocalSocketTest : public QObject
{
    Q_OBJECT

private slots:
    void clientMadeBeforeItsServer()
    {
        const QString name = uniqueName();
        LocalSocket client(name);
        QVERIFY(!client.checkConnectStatus());
        QVERIFY(!client.isConnectedState());
        LocalSocketServer server(name);
        server.checkListen();
        QVERIFY(server.isListening());
        // The same client object must succeed here: its failed attempt above may not leave it in a
        // state that blocks a later one.
        QVERIFY(client.checkConnectStatus());
        QVERIFY(client.isConnectedState());
    }

    void serverWithTwoClients()
    {
        const QString name = uniqueName();
        RecordingServer server(name);
        QSignalSpy created(&server, &LocalSocketServer::createdNewSocket);
        server.checkListen();
        LocalSocket a(name);
        LocalSocket b(name);
        ClientInbox inboxA(a);
        ClientInbox inboxB(b);
        QVERIFY(a.checkConnectStatus());
        QVERIFY(b.checkConnectStatus());
        // A client can be connected before the server has accepted it. Without this wait the
        // broadcast below could miss one of the two.
        QTRY_COMPARE(created.count(), 2);

        server.sendSocket("{\"all\":1}\r\n");
        QTRY_COMPARE(inboxA.data, QByteArray("{\"all\":1}\r\n"));
        QTRY_COMPARE(inboxB.data, QByteArray("{\"all\":1}\r\n"));

        QVERIFY(a.sendSocketData("from a"));
        QTRY_COMPARE(server.received.size(), 1);
        // The order of acceptance is not assumed, so a's uid is learned from the message it sent
        // and then looked for in both notices.
        const QUuid uidA = server.received.first().first;
        QCOMPARE(server.received.first().second, QByteArray("from a"));
        QVERIFY(created.at(0).at(0).toUuid() == uidA || created.at(1).at(0).toUuid() == uidA);

        QVERIFY(server.sendSocketByUid(uidA, "only a"));
        QTRY_COMPARE(inboxA.data, QByteArray("{\"all\":1}\r\nonly a"));
        QVERIFY(!server.sendSocketByUid(QUuid::createUuid(), "nobody"));
        // Gives a wrongly delivered chunk time to arrive; compared at once, b's inbox would look
        // right in any case.
        QTest::qWait(100);
        QCOMPARE(inboxB.data, QByteArray("{\"all\":1}\r\n"));
    }

    // A receiver of the new-client notice may answer that client at once.
    void newClientCanBeGreetedFromTheNotice()
    {
        const QString name = uniqueName();
        LocalSocketServer server(name);
        // Called directly, the slot runs inside the emit, so by then the client must already be
        // found under its uid and sending to it must not block.
        connect(&server, &LocalSocketServer::createdNewSocket, &server,
                [&server](const QUuid &uid) { server.sendSocketByUid(uid, "hello"); }, Qt::DirectConnection);
        server.checkListen();
        LocalSocket client(name);
        ClientInbox inbox(client);
        QVERIFY(client.checkConnectStatus());
        QTRY_COMPARE(inbox.data, QByteArray("hello"));
    }

    // A write larger than the connection holds waits, and that wait also reads: a question that
    // came in meanwhile is answered once the write is done, not from inside it (where the answer
    // would wait for the server's own lock for ever).
    void questionArrivingWhileAWriteWaitsIsAnsweredAfterIt()
    {
        const QString name = uniqueName();
        AnsweringServer server(name);
        QSignalSpy created(&server, &LocalSocketServer::createdNewSocket);
        server.checkListen();
        LocalSocket client(name);
        ClientInbox inbox(client);
        QVERIFY(client.checkConnectStatus());
        QTRY_COMPARE(created.count(), 1);

        QVERIFY(client.sendSocketData("ask"));
        // 8388608 bytes, far more than a socket buffer takes at once. With the 10 bytes of
        // "answer:ask" the client has to end up with 8388618.
        const QByteArray bulk(8 * 1024 * 1024, 'x');
        server.sendSocket(bulk);
        const QByteArray answer("answer:ask");
        QTRY_COMPARE(inbox.data.size(), bulk.size() + answer.size());
        // An answer sent before the bulk or into the middle of it would give the same total size,
        // but would break this prefix.
        QVERIFY(inbox.data.startsWith(bulk));
        QVERIFY(inbox.data.endsWith(answer));
    }

    void deadClientIsSwept()
    {
        const QString name = uniqueName();
        RecordingServer server(name);
        QSignalSpy created(&server, &LocalSocketServer::createdNewSocket);
        server.checkListen();
        LocalSocket stays(name);
        auto leaves = std::make_unique<LocalSocket>(name);
        QVERIFY(stays.checkConnectStatus());
        QVERIFY(leaves->checkConnectStatus());
        QTRY_COMPARE(created.count(), 2);
        // The message is there to tell the test which uid belongs to the client that is about to
        // leave.
        QVERIFY(leaves->sendSocketData("bye"));
        QTRY_COMPARE(server.received.size(), 1);
        const QUuid gone = server.received.first().first;

        leaves.reset();
        // Kept until the sweep: the uid still names a client of the server.
        QVERIFY(server.sendSocketByUid(gone, "late"));
        // The comma expression sweeps again on each try, as the server may learn of the disconnect
        // only after events have been processed between tries. The one client left is the one that
        // stays.
        QTRY_VERIFY((server.checkListen(), server.clientCount() == 1));
        QVERIFY(!server.sendSocketByUid(gone, "late"));
    }

    void staleNameOfAKilledServerIsRecovered()
    {
        const QString name = uniqueName();
        QProcess crashed;
        crashed.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kServerArg), name});
        QVERIFY(crashed.waitForReadyRead(10000));
        QCOMPARE(crashed.readLine().trimmed(), QByteArray("listening"));
        // A killed process cannot clean up, so its socket file stays behind. The check for that
        // file below makes sure there is a stale name to recover from.
        crashed.kill();
        QVERIFY(crashed.waitForFinished(5000));
        QVERIFY(QFileInfo::exists(LocalSocketServer::serverPath(name)));

        LocalSocketServer server(name);
        server.checkListen();
        QVERIFY(server.isListening());
        LocalSocket client(name);
        QVERIFY(client.checkConnectStatus());
    }

    // The counterpart of the stale name: the socket file exists here too, but its server is alive,
    // so the newcomer has to give way.
    void liveServerKeepsItsName()
    {
        const QString name = uniqueName();
        RecordingServer running(name);
        QSignalSpy created(&running, &LocalSocketServer::createdNewSocket);
        running.checkListen();
        QVERIFY(running.isListening());

        LocalSocketServer second(name);
        second.checkListen();
        QVERIFY(!second.isListening());

        // isListening alone would not show that the path still leads to the first server; a
        // message that arrives there does.
        LocalSocket client(name);
        QVERIFY(client.checkConnectStatus());
        QVERIFY(client.sendSocketData("to the first"));
        QTRY_COMPARE(running.received.size(), 1);
        QCOMPARE(running.received.first().second, QByteArray("to the first"));
    }

    // Both the socket file and its directory are checked. Masking leaves only group and other
    // bits: mode 0700 gives the empty set and passes, while 0750 leaves ReadGroup and ExeGroup and
    // fails.
    void onlyTheUserCanReachTheServer()
    {
        const QString name = uniqueName();
        LocalSocketServer server(name);
        server.checkListen();
        QVERIFY(server.isListening());
        const QFileInfo socketFile(LocalSocketServer::serverPath(name));
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
            | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(socketFile.permissions() & others, QFile::Permissions());
        QCOMPARE(QFileInfo(socketFile.absolutePath()).permissions() & others, QFile::Permissions());
    }

    // Even where another user can reach the socket file, the server closes a connection of
    // another uid at once and logs it once; a client does not stay with another user's server.
    void strangerIsRefused()
    {
        if (!ShmTest::canRunAsNobody())
            QSKIP("needs root and setpriv to act as another user");
        LogCapture logs;
        QVERIFY(logs.start());
        QTemporaryDir open(QDir::tempPath() + QStringLiteral("/kiv_open_XXXXXX"));
        QVERIFY(open.isValid());
        // QTemporaryDir makes its directory for the owner alone. The stranger must be able to
        // enter it and later create a socket of its own there.
        QVERIFY(::chmod(QFile::encodeName(open.path()).constData(), 0777) == 0);

        const QString ourPath = open.filePath(QStringLiteral("ours"));
        RecordingServer server(ourPath);
        server.checkListen();
        QVERIFY(server.isListening());
        // Possible only after listening, when the file exists. With the file modes out of the way,
        // a refusal has to come from the server's look at the peer's uid.
        QVERIFY(::chmod(QFile::encodeName(ourPath).constData(), 0777) == 0);
        for (int knockCount = 0; knockCount < 2; ++knockCount) {
            QProcess stranger;
            startAsStranger(stranger, {QLatin1String(kKnockArg), ourPath});
            // Waits with the event loop running, because the server object lives on this thread; a
            // blocking waitForFinished would not process its events.
            QTRY_VERIFY_WITH_TIMEOUT(stranger.state() == QProcess::NotRunning, 30000);
            QCOMPARE(stranger.readAllStandardOutput().trimmed(), QByteArray("closed"));
        }
        QCOMPARE(server.clientCount(), 0);
        QVERIFY(server.received.isEmpty());
        const QString refused = QStringLiteral("peer of uid %1 refused").arg(kStrangerUid);
        // Two knocks, one line: a repeated refusal of the same uid is not logged again.
        QCOMPARE(logs.lines().filter(refused).size(), 1);

        const QString theirPath = open.filePath(QStringLiteral("theirs"));
        QProcess strangerServer;
        startAsStranger(strangerServer, {QLatin1String(kStrangerServerArg), theirPath});
        // Also ends when the process has exited, so a helper that could not listen fails the next
        // comparison instead of using up the timeout.
        QTRY_VERIFY_WITH_TIMEOUT(strangerServer.canReadLine() || strangerServer.state() == QProcess::NotRunning, 30000);
        QCOMPARE(strangerServer.readLine().trimmed(), QByteArray("listening"));
        LocalSocket client(theirPath);
        QVERIFY(!client.checkConnectStatus());
        QVERIFY(!client.isConnectedState());
        // The path in the prefix sets the client's own refusal apart from the line the server
        // logged earlier.
        QCOMPARE(logs.lines().filter(QStringLiteral("local socket [%1]: %2").arg(theirPath, refused)).size(), 1);
        strangerServer.kill();
        strangerServer.waitForFinished(10000);
    }

private:
    // Starts this same executable under setpriv, with args holding a helper role and its path. The
    // environment has to be set before start, which is when the process takes it over.
    static void startAsStranger(QProcess &process, const QStringList &args)
    {
        process.setProcessEnvironment(ShmTest::nobodyEnvironment());
        process.start(QStringLiteral("setpriv"),
                      ShmTest::asNobody(ShmTest::binPath(QFileInfo(QCoreApplication::applicationFilePath()).fileName()),
                                        args));
    }
};

// The application object comes first because the helper roles need it for their sockets and event
// loop. A role counts only when a path follows it; anything else is passed on to the test runner.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], kServerArg) == 0)
        return runServer(QString::fromLocal8Bit(argv[2]));
    if (argc > 2 && qstrcmp(argv[1], kStrangerServerArg) == 0)
        return runStrangerServer(QString::fromLocal8Bit(argv[2]));
    if (argc > 2 && qstrcmp(argv[1], kKnockArg) == 0)
        return knock(QString::fromLocal8Bit(argv[2]));
    LocalSocketTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_localsocket.moc"
