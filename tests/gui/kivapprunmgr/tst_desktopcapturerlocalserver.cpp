#include "capturetestsupport.h"
#include "kivapprunmgr/kivappdesktopcapturerecteditcache.h"
#include "kivapprunmgr/kivappdesktopcapturerlocalserver.h"
#include "kivapprunmgr/kivappdesktopcapturerrectruncahce.h"
#include "logcapture.h"

#include <QLocalSocket>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace TavrimelApp;
namespace pt = proto_tavrimel;

namespace {

const QByteArray Request = QByteArrayLiteral("KIV_DESKTOPCAPTURE_REQUEST");

// A client as the capture program holds one: everything it has received, in order.
class Client
{
public:
    Client() { QObject::connect(&socket, &QLocalSocket::readyRead, [this] { received += socket.readAll(); }); }

    // Connects and waits until the server has taken the connection in.
    bool open(KivAppDesktopCapturerLocalServer *server)
    {
        QSignalSpy accepted(server, &KivAppDesktopCapturerLocalServer::createdNewSocket);
        socket.connectToServer(KivQtCommonLib::LocalSocketServer::serverPath(
            QString::fromLatin1(KivAppDesktopCapturerLocalServer::ServerName)));
        return socket.waitForConnected(1000) && accepted.wait(2000);
    }

    void send(const QByteArray &bytes) { socket.write(bytes); socket.flush(); }
    // The complete messages received so far.
    QList<QByteArray> messages() const
    {
        QByteArray buffer = received;
        return KivQtCommonLib::takeStreamMessages(buffer);
    }

    QLocalSocket socket;
    QByteArray received;
};

// The message text, built here from the expected rectangles.
QByteArray expectedMessage(const pt::protoDesktopCaptureRectDataList &rects, int speed)
{
    const QByteArray hex = rects.cache_desktopcapturerects_size() ? serialized(rects).toHex() : QByteArray();
    return "{\"KIV_DESKTOPCAPTURERECT\":\"" + hex + "\",\"KIV_DESKTOPCAPTURE_SPEED\":" + QByteArray::number(speed)
        + "}";
}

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
    void listensAgainWhenAsked();

private:
    void commit();

    LogCapture m_log;
    CaptureTest::ConfigFolder m_configs;
    std::unique_ptr<KivAppDesktopCapturerRectRunCahce> m_runCache;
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
    QVERIFY(changed.wait(2000));
    m_server = InitKivAppDesktopCapturerLocalServer();
    QCOMPARE(InitKivAppDesktopCapturerLocalServer(), m_server);
    m_server->setRunCache(m_runCache.get());
    m_server->checkListen();
    QVERIFY(m_server->isListening());
}

void TestDesktopCapturerLocalServer::cleanup()
{
    m_server->clearRunCache();
    DisposeKivAppDesktopCapturerLocalServer();
    m_runCache.reset();
}

// Commits the edit cache as the editor's save does, and lets the server broadcast the rebuilt list.
void TestDesktopCapturerLocalServer::commit()
{
    QSignalSpy changed(m_runCache.get(), &KivAppDesktopCapturerRectRunCahce::cacheChanged);
    emit m_runCache->getEditCache()->saveCache();
    QVERIFY(changed.wait(2000));
    QCoreApplication::processEvents();
}

void TestDesktopCapturerLocalServer::answersTheAskerOnlyAndBroadcastsChanges()
{
    KivAppDesktopCaptureRectEditCache *editCache = m_runCache->getEditCache();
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

    editCache->setCaptureSpeed(3);
    editCache->setDeviceRefRectValue(QStringLiteral("M"), {2}, QStringLiteral("B"));
    commit();
    pt::protoDesktopCaptureRectDataList moved;
    addRect(moved, "A", {0, 0, 633, 1080}, "L", {0, 1});
    addRect(moved, "B", {633, 0, 652, 1080}, "M", {2});
    const QByteArray broadcast = expectedMessage(moved, 3);
    QTRY_COMPARE(other.messages(), (QList<QByteArray>{twoRects, broadcast}));
    QTRY_COMPARE(asker.messages(), (QList<QByteArray>{twoRects, broadcast}));
}

void TestDesktopCapturerLocalServer::messageForAnEmptyList()
{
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
    const int answers = m_log.count(QStringLiteral("LocalSocketServer sendSocket["), QtLog::LevelDebug);
    client.send(Request);
    QTRY_COMPARE(m_log.count(QStringLiteral("LocalSocketServer sendSocket["), QtLog::LevelDebug), answers + 1);

    // The first answer after the cache is back is the first bytes the client sees.
    m_server->setRunCache(m_runCache.get());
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
    const QUuid uid = accepted.at(1).first().toUuid();
    m_log.clear();
    m_server->onCreatedNewSocket(uid);
    QTRY_COMPARE(greeted.messages(), QList<QByteArray>{m_server->getDesktopCaptureRectPayload().chopped(2)});
    QCOMPARE(m_log.countExact(QStringLiteral("KivAppDesktopCapturerLocalServer::onCreatedNewSocket [uid:%1]")
                                  .arg(uid.toString())),
             1);
    QCOMPARE(m_log.count(QStringLiteral("onCreatedNewSocket"), QtLog::LevelInfo), 1);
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
    QCOMPARE(m_log.count(QStringLiteral("drops client"), QtLog::LevelWarn), 1);

    client.send(Request);
    QTRY_COMPARE(client.messages().size(), 1);
}

void TestDesktopCapturerLocalServer::listensAgainWhenAsked()
{
    m_server->close();
    QVERIFY(!m_server->isListening());
    m_server->checkListen();
    QVERIFY(m_server->isListening());
    Client client;
    QVERIFY(client.open(m_server));
}

QTEST_GUILESS_MAIN(TestDesktopCapturerLocalServer)
#include "tst_desktopcapturerlocalserver.moc"
