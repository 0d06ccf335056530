/*
 * Exercises the desktop capture server over real local sockets, comparing the bytes clients
 * receive with messages built independently here. Edits go into the edit cache, commit() saves
 * them, and the rebuilt run cache then signals the change that the server broadcasts. Cache and
 * server are set up and torn down around each test, while the captured log is shared between
 * tests. Client runs on the test's own event loop, which the server also needs in order to accept
 * and answer. Flooder uses plain POSIX sockets on a separate thread, so its pressure does not
 * depend on that loop.
 */
#include "capturetestsupport.h"
#include "kivapprunmgr/kivappdesktopcapturerecteditcache.h"
#include "kivapprunmgr/kivappdesktopcapturerlocalserver.h"
#include "kivapprunmgr/kivappdesktopcapturerrectruncahce.h"
#include "logcapture.h"

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

using namespace TavrimelApp;
namespace pt = proto_tavrimel;

namespace {

const QByteArray Request = QByteArrayLiteral("KIV_DESKTOPCAPTURE_REQUEST");

// A client as the capture program holds one: everything it has received, in order.
class Client
{
public:
    // Appends because a stream socket keeps no message borders: one read may hold part of a
    // message or several.
    Client() { QObject::connect(&socket, &QLocalSocket::readyRead, [this] { received += socket.readAll(); }); }

    // Connects and waits until the server has taken the connection in.
    bool open(KivAppDesktopCapturerLocalServer *server)
    {
        // The spy must exist before the connection starts, or the server's signal could be missed.
        QSignalSpy accepted(server, &KivAppDesktopCapturerLocalServer::createdNewSocket);
        socket.connectToServer(KivQtCommonLib::LocalSocketServer::serverPath(
            QString::fromLatin1(KivAppDesktopCapturerLocalServer::ServerName)));
        // A connected client may still be waiting in the listen queue. The second wait runs the
        // event loop, in which the server accepts it.
        return socket.waitForConnected(1000) && accepted.wait(2000);
    }

    void send(const QByteArray &bytes) { socket.write(bytes); socket.flush(); }
    // The complete messages received so far.
    QList<QByteArray> messages() const
    {
        // Splitting a copy leaves received whole, so repeated calls give the full list from the
        // start.
        QByteArray buffer = received;
        return KivQtCommonLib::takeStreamMessages(buffer);
    }

    QLocalSocket socket;
    QByteArray received;
};

// The message text, built here from the expected rectangles.
QByteArray expectedMessage(const pt::protoDesktopCaptureRectDataList &rects, int speed)
{
    // The list is binary protobuf data; hex makes it fit inside a JSON string. The result carries
    // no "\r\n", matching what messages() returns.
    const QByteArray hex = rects.cache_desktopcapturerects_size() ? serialized(rects).toHex() : QByteArray();
    return "{\"KIV_DESKTOPCAPTURERECT\":\"" + hex + "\",\"KIV_DESKTOPCAPTURE_SPEED\":" + QByteArray::number(speed)
        + "}";
}

// Results are compared byte for byte, so entries and segments must be added in the order the
// server is expected to send them.
void addRect(pt::protoDesktopCaptureRectDataList &list, const char *name, const QRect &rect, const char *deviceId,
             std::initializer_list<int> segments)
{
    pt::protoDesktopCaptureRectData *entry = list.add_cache_desktopcapturerects();
    entry->set_rect_name(name);
    entry->set_rect_location_x(rect.x());
    entry->set_rect_location_y(rect.y());
    entry->set_rect_width(rect.width());
    entry->set_rect_height(rect.height());
    pt::protoDesktopCaptureDeviceData *device = entry->add_rect_devices();
    device->set_device_id(deviceId);
    for (const int segment : segments)
        device->add_strip_num(segment);
}

// Another process of the same user on its own thread: connects, writes `chunk` again and again
// (resting `pauseMs` after each) and never reads; when the server drops it, it connects again. It
// ends when told or at its bound.
class Flooder
{
public:
    // Longer than any single 20 s wait in the flood test, yet it keeps the thread from running
    // without end.
    static constexpr int BoundMs = 30000;

    Flooder(const QByteArray &chunk, int pauseMs) : chunk(chunk), pauseMs(pauseMs), path(QFile::encodeName(KivQtCommonLib::LocalSocketServer::serverPath(
                                                         QString::fromLatin1(KivAppDesktopCapturerLocalServer::ServerName))))
    {
        // Started in the body, when the fields that run() reads are already initialised.
        worker = std::thread([this] { run(); });
    }
    // A failed QVERIFY leaves the test early; destroying a thread that is still joinable would end
    // the whole process.
    ~Flooder() { stop(); }

    // May be called twice, by the test and then by the destructor; joinable() makes the second
    // call harmless.
    void stop()
    {
        stopped.store(true);
        if (worker.joinable())
            worker.join();
    }

    std::atomic<qint64> written{0};
    std::atomic<int> connections{0};
    std::atomic<bool> stopped{false};
    // Tells a flood that ran out of time from one ended by stop().
    std::atomic<bool> reachedBound{false};

private:
    int connectToServer() const
    {
        // Non-blocking, so a full connection cannot hold the thread inside send() and keep stop()
        // waiting.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address starts zeroed and the last byte is never written, so the path stays
        // terminated.
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0)
            return fd;
        if (fd >= 0)
            ::close(fd);
        return -1;
    }

    void run()
    {
        const QDeadlineTimer bound(BoundMs);
        int fd = -1;
        qint64 offset = 0;
        while (!stopped.load()) {
            if (bound.hasExpired()) {
                reachedBound.store(true);
                break;
            }
            if (fd < 0) {
                fd = connectToServer();
                // A new connection starts at the beginning of the chunk, not where the dropped one
                // broke off.
                offset = 0;
                if (fd >= 0)
                    connections.fetch_add(1);
                continue;
            }
            // The 50 ms limit brings the loop back to check stopped and the bound even while the
            // server takes no data.
            pollfd writable{fd, POLLOUT, 0};
            if (::poll(&writable, 1, 50) <= 0)
                continue;
            // MSG_NOSIGNAL turns a write to a dropped connection into an error; otherwise SIGPIPE
            // could end the test process.
            const ssize_t sent = ::send(fd, chunk.constData() + offset, size_t(chunk.size() - offset), MSG_NOSIGNAL);
            // EAGAIN only means the connection is full, so the socket is kept. Other errors count
            // as a drop and lead to a new connection.
            if (sent < 0 && errno != EAGAIN) {
                ::close(fd);
                fd = -1;
                continue;
            }
            if (sent > 0) {
                written.fetch_add(sent);
                // send() may take part of the chunk. With 71680 bytes, 50000 sent leaves offset
                // 50000, and the remaining 21680 bring it back to 0.
                offset = (offset + sent) % chunk.size();
            }
            if (offset == 0 && pauseMs > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        }
        if (fd >= 0)
            ::close(fd);
    }

    const QByteArray chunk;
    const int pauseMs;
    const QByteArray path;
    std::thread worker;
};

} // namespace

class TestDesktopCapturerLocalServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void answersTheAskerOnlyAndBroadcastsChanges();
    void messageForAnEmptyList();
    void withoutRunCacheNothingIsSent();
    void twoMessagesInOneReadAreSplitByTheReader();
    void greetingGoesToTheNewClientOnly();
    void floodingClientIsDropped();
    void floodLeavesTheEventLoopTurning_data();
    void floodLeavesTheEventLoopTurning();
    void listensAgainWhenAsked();

private:
    void commit();

    LogCapture m_log;
    CaptureTest::ConfigFolder m_configs;
    std::unique_ptr<KivAppDesktopCapturerRectRunCahce> m_runCache;
    // Obtained and released through the Init and Dispose functions, so it is not deleted here.
    KivAppDesktopCapturerLocalServer *m_server = nullptr;
};

void TestDesktopCapturerLocalServer::initTestCase()
{
    QVERIFY(m_log.start());
    QVERIFY(m_configs.useTemplates(CaptureTest::standardTemplates()));
}

void TestDesktopCapturerLocalServer::init()
{
    m_runCache = std::make_unique<KivAppDesktopCapturerRectRunCahce>();
    QSignalSpy changed(m_runCache.get(), &KivAppDesktopCapturerRectRunCahce::cacheChanged);
    m_runCache->getEditCache()->onReciveScreenInfoSocketData(CaptureTest::screenListMessage({{0, 0, 1920, 1080}}));
    // The run cache must have taken in the screen before the server is given it.
    QTRY_VERIFY(!changed.isEmpty());
    m_server = InitKivAppDesktopCapturerLocalServer();
    // A second call must hand back the same instance.
    QCOMPARE(InitKivAppDesktopCapturerLocalServer(), m_server);
    m_server->setRunCache(m_runCache.get());
    m_server->checkListen();
    QVERIFY(m_server->isListening());
}

void TestDesktopCapturerLocalServer::cleanup()
{
    // The server was given a raw pointer, so it lets go of the cache before the cache is
    // destroyed.
    m_server->clearRunCache();
    DisposeKivAppDesktopCapturerLocalServer();
    m_runCache.reset();
}

// Commits the edit cache as the editor's save does, and lets the server broadcast the rebuilt list.
void TestDesktopCapturerLocalServer::commit()
{
    QSignalSpy changed(m_runCache.get(), &KivAppDesktopCapturerRectRunCahce::cacheChanged);
    emit m_runCache->getEditCache()->saveCache();
    QTRY_VERIFY(!changed.isEmpty());
    // The spy proves that the signal was emitted; this gives queued deliveries their turn too.
    QCoreApplication::processEvents();
}

void TestDesktopCapturerLocalServer::answersTheAskerOnlyAndBroadcastsChanges()
{
    KivAppDesktopCaptureRectEditCache *editCache = m_runCache->getEditCache();
    // The rectangles are columns of the 1920x1080 screen: A starts at x 0, B at 633 and C at 1286.
    editCache->setDeviceRefRectValue(QStringLiteral("L"), {0, 1}, QStringLiteral("A"));
    editCache->setDeviceRefRectValue(QStringLiteral("M"), {2}, QStringLiteral("C"));
    commit();

    pt::protoDesktopCaptureRectDataList rects;
    addRect(rects, "A", {0, 0, 633, 1080}, "L", {0, 1});
    addRect(rects, "C", {1286, 0, 633, 1080}, "M", {2});
    const QByteArray twoRects = expectedMessage(rects, 2);

    Client asker;
    Client other;
    QVERIFY(asker.open(m_server));
    QVERIFY(other.open(m_server));
    asker.send(Request);
    QTRY_COMPARE(asker.messages(), QList<QByteArray>{twoRects});
    QVERIFY(asker.received.endsWith("\r\n"));

    // Any bytes count as a request.
    other.send("?");
    QTRY_COMPARE(other.messages(), QList<QByteArray>{twoRects});

    // Speed and rectangle change under one save, so one further message must carry both. C has
    // lost its only device and is no longer expected in the list.
    editCache->setCaptureSpeed(3);
    editCache->setDeviceRefRectValue(QStringLiteral("M"), {2}, QStringLiteral("B"));
    commit();
    pt::protoDesktopCaptureRectDataList moved;
    addRect(moved, "A", {0, 0, 633, 1080}, "L", {0, 1});
    addRect(moved, "B", {633, 0, 652, 1080}, "M", {2});
    const QByteArray broadcast = expectedMessage(moved, 3);
    // The exact list also shows that this client never got the answer meant for the asker, which
    // would be an extra entry.
    QTRY_COMPARE(other.messages(), (QList<QByteArray>{twoRects, broadcast}));
    QTRY_COMPARE(asker.messages(), (QList<QByteArray>{twoRects, broadcast}));
}

void TestDesktopCapturerLocalServer::messageForAnEmptyList()
{
    // Nothing is assigned to a rectangle, yet the message keeps its full form with an empty data
    // string.
    commit();
    QCOMPARE(m_server->getDesktopCaptureRectPayload(),
             QByteArray("{\"KIV_DESKTOPCAPTURERECT\":\"\",\"KIV_DESKTOPCAPTURE_SPEED\":2}\r\n"));
}

void TestDesktopCapturerLocalServer::withoutRunCacheNothingIsSent()
{
    m_server->clearRunCache();
    QVERIFY(m_server->getDesktopCaptureRectPayload().isEmpty());
    Client client;
    QVERIFY(client.open(m_server));
    // The log is the only sign that a request was handled when no bytes go out. Counting from a
    // baseline keeps earlier tests' lines out of the result.
    const int answers = m_log.count(QStringLiteral("LocalSocketServer sendSocket["), QtLog::LevelDebug);
    client.send(Request);
    QTRY_COMPARE(m_log.count(QStringLiteral("LocalSocketServer sendSocket["), QtLog::LevelDebug), answers + 1);

    // The first answer after the cache is back is the first bytes the client sees.
    m_server->setRunCache(m_runCache.get());
    // This commit broadcasts one message and the request below brings a second, hence two equal
    // messages and nothing before them.
    commit();
    client.send(Request);
    const QByteArray empty = expectedMessage({}, 2) + "\r\n";
    QTRY_COMPARE(client.received, empty + empty);
}

void TestDesktopCapturerLocalServer::twoMessagesInOneReadAreSplitByTheReader()
{
    commit();
    Client client;
    QVERIFY(client.open(m_server));
    // Both calls run without returning to the event loop, so the two messages can reach the client
    // together.
    m_server->onEditCacheChanged();
    m_server->onEditCacheChanged();
    QTRY_COMPARE(client.messages().size(), 2);
    QCOMPARE(client.messages().at(0), client.messages().at(1));
    QCOMPARE(client.received, m_server->getDesktopCaptureRectPayload().repeated(2));
}

// A new client is not greeted by itself; the greeting slot sends the message to that client
// alone and says so in the log.
void TestDesktopCapturerLocalServer::greetingGoesToTheNewClientOnly()
{
    commit();
    Client greeted;
    Client other;
    QSignalSpy accepted(m_server, &KivAppDesktopCapturerLocalServer::createdNewSocket);
    QVERIFY(other.open(m_server));
    QVERIFY(greeted.open(m_server));
    QCOMPARE(accepted.size(), 2);
    // greeted was opened second, so its id is in the second recorded signal.
    const QUuid uid = accepted.at(1).first().toUuid();
    m_log.clear();
    m_server->onCreatedNewSocket(uid);
    // The payload ends in "\r\n", which messages() strips; chopped(2) removes it here.
    QTRY_COMPARE(greeted.messages(), QList<QByteArray>{m_server->getDesktopCaptureRectPayload().chopped(2)});
    QCOMPARE(m_log.countExact(QStringLiteral("KivAppDesktopCapturerLocalServer::onCreatedNewSocket [uid:%1]")
                                  .arg(uid.toString())),
             1);
    QCOMPARE(m_log.count(QStringLiteral("onCreatedNewSocket"), QtLog::LevelInfo), 1);
    // Had the greeting reached this client as well, it would now hold two messages.
    other.send(Request);
    QTRY_COMPARE(other.messages().size(), 1);
    QCOMPARE(greeted.messages().size(), 1);
}

void TestDesktopCapturerLocalServer::floodingClientIsDropped()
{
    commit();
    Client flooder;
    Client client;
    QVERIFY(flooder.open(m_server));
    QVERIFY(client.open(m_server));
    flooder.send(QByteArray(1024 * 1024, 'x'));
    QTRY_COMPARE_WITH_TIMEOUT(flooder.socket.state(), QLocalSocket::UnconnectedState, 5000);
    // The log is not cleared here, so an earlier test that made the server drop a client would
    // upset this count.
    QCOMPARE(m_log.count(QStringLiteral("drops client"), QtLog::LevelWarn), 1);

    client.send(Request);
    QTRY_COMPARE(client.messages().size(), 1);
}

void TestDesktopCapturerLocalServer::floodLeavesTheEventLoopTurning_data()
{
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<int>("pauseMs");
    QTest::newRow("garbage as fast as it goes") << QByteArray("\x01garbage\xff\r\n") << 0;
    // Each small enough to be answered; the answers fill the connection, and every further one
    // would wait while more questions come in.
    QTest::newRow("questions whose answers are never read") << Request << 1;
    QTest::newRow("70 KB writes") << QByteArray(70 * 1024, 'g') << 0;
    QTest::newRow("1 MB writes") << QByteArray(1024 * 1024, 'm') << 0;
}

// A client of our own user floods the server and never reads what it is answered: the thread's
// event loop keeps turning and another client is served meanwhile.
void TestDesktopCapturerLocalServer::floodLeavesTheEventLoopTurning()
{
    QFETCH(QByteArray, chunk);
    QFETCH(int, pauseMs);
    commit();
    // A zero-interval timer fires as the event loop comes round, so the count shows that the loop
    // is not stuck serving the flood.
    int turns = 0;
    QTimer turn;
    turn.setInterval(0);
    connect(&turn, &QTimer::timeout, this, [&turns] { ++turns; });

    // The written total runs on across reconnections. The 26-byte request needs 2521 sends to pass
    // 65536 bytes, at least about 2.5 s with its 1 ms rests.
    Flooder flooder(chunk, pauseMs);
    // Enough questions that their answers overfill the connection.
    QVERIFY2(QTest::qWaitFor([&] { return flooder.written.load() >= 64 * 1024; }, 20000), "the flood fills the connection");
    // Started only now, so the turns are counted under load.
    turn.start();
    QVERIFY2(QTest::qWaitFor([&] { return turns >= 200; }, 20000), qPrintable(QStringLiteral("%1 turns").arg(turns)));
    Client client;
    QVERIFY(client.open(m_server));
    client.send(Request);
    QVERIFY2(QTest::qWaitFor([&] { return client.messages().size() == 1; }, 20000), "the other client's answer");
    QVERIFY2(!flooder.stopped.load() && !flooder.reachedBound.load(), "the flood went on meanwhile");
    // stop() joins the thread, so the check after it sees the final value of reachedBound.
    flooder.stop();
    QVERIFY(!flooder.reachedBound.load());
}

void TestDesktopCapturerLocalServer::listensAgainWhenAsked()
{
    m_server->close();
    QVERIFY(!m_server->isListening());
    m_server->checkListen();
    QVERIFY(m_server->isListening());
    // A real connection shows that the reopened server can be reached, beyond what isListening()
    // reports.
    Client client;
    QVERIFY(client.open(m_server));
}

// Sockets, timers and queued signals need an event loop but no display, so a core application is
// enough.
QTEST_GUILESS_MAIN(TestDesktopCapturerLocalServer)
#include "tst_desktopcapturerlocalserver.moc"
