/*
 * Checks how KivTcpLight turns received bytes into record values, with the light played by a small
 * server on loopback inside the test. A test asks the session for a poll, takes that request from
 * the FakeLight, and answers it or sends a notification or raw bytes of its choice. It then waits
 * for the result counter, the record or the failure flag to change. Session and server both depend
 * on the test's event loop, so the waits between the steps are what moves the data.
 */
#include "kivdaemonlib.h"
#include "kivtcplight.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <atomic>
#include <memory>

using KivDaemonLib::KivTcpLight;
using Tavrimel::TavrimelInfo;

namespace {

// A light's property port on loopback that answers what the test tells it to.
class FakeLight
{
public:
    // No port is given, so the system picks a free one, and tests running side by side do not
    // collide.
    FakeLight() { server.listen(QHostAddress::LocalHost); }

    quint16 port() const { return server.serverPort(); }
    int connections() const { return accepted; }

    // The next message the session wrote, as an object (empty on time-out).
    QJsonObject nextRequest(int timeoutMs = 10000)
    {
        // Gives out one line per call and keeps the rest in the buffer for the next call. The
        // short waits run the event loop, without which neither a connection nor data would
        // arrive.
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            acceptPending();
            if (socket) {
                buffer += socket->readAll();
                const int end = buffer.indexOf("\r\n");
                if (end >= 0) {
                    const QByteArray line = buffer.left(end);
                    // The two extra bytes are the line end itself.
                    buffer.remove(0, end + 2);
                    return QJsonDocument::fromJson(line).object();
                }
            }
            QTest::qWait(10);
        }
        return QJsonObject();
    }

    void send(const QByteArray &bytes)
    {
        // The socket exists only once nextRequest() has accepted a connection, so a test has to
        // take a request before it sends anything.
        socket->write(bytes);
        socket->flush();
    }

    void answer(const QJsonObject &request, const QJsonArray &result)
    {
        // The id of the request is repeated, as that is how the session finds the poll the values
        // belong to.
        send(QJsonDocument(QJsonObject{{"id", request.value("id")}, {"result", result}}).toJson(QJsonDocument::Compact)
             + "\r\n");
    }

    void notify(const QJsonObject &params)
    {
        // A notification has no id and names its values by key, where an answer lists them by
        // position.
        send(QJsonDocument(QJsonObject{{"method", "props"}, {"params", params}}).toJson(QJsonDocument::Compact) + "\r\n");
    }

private:
    void acceptPending()
    {
        // The newest connection replaces the one before it. The buffer is emptied with it, so half
        // a line from the old connection is not joined to the first message of the new one.
        while (QTcpSocket *next = server.nextPendingConnection()) {
            socket.reset(next);
            buffer.clear();
            ++accepted;
        }
    }

    // The server is the parent of the sockets it hands out. It is declared before the socket
    // pointer and so destroyed after it; the other way round the socket would be deleted twice.
    QTcpServer server;
    std::unique_ptr<QTcpSocket> socket;
    QByteArray buffer;
    int accepted = 0;
};

struct Session
{
    Session(quint16 port, const char *support, int deviceType = 0)
    {
        info.setId(23536); // no fixed local port: tests run side by side
        info.setDid("fake");
        info.setIp("127.0.0.1");
        info.setPort(port);
        info.setModel("color");
        info.setSupport(support);
        // The device type is passed in instead of being parsed, so a test can make a tessel of the
        // same model. The light type still follows from the support list.
        info.setDeviceType(deviceType);
        info.setLightType(KivDaemonLib::ParseTavrimelDeviceAndLightType(info.getModel(), info.getSupport()).second);
        record->update([this](TavrimelInfo &shared) { shared = info; });
        tcp = std::make_unique<KivTcpLight>(record);
        tcp->setTiming({0, 0});
        QObject::connect(tcp.get(), &KivTcpLight::reciveLightPropResult, &context, [this] { ++results; },
                         Qt::QueuedConnection);
        tcp->startSocket();
    }
    ~Session() { tcp->stopSocket(); }

    TavrimelInfo snapshot() { return record->snapshot(); }

    // The record as built; the session reads and writes only the shared one.
    TavrimelInfo info;
    std::shared_ptr<KivDaemonLib::KivLightRecord> record = std::make_shared<KivDaemonLib::KivLightRecord>();
    QObject context;
    std::atomic<int> results{0};
    std::unique_ptr<KivTcpLight> tcp;
};

// The two lists differ only in bg_set_power, which is what raises the poll from 12 names to 23.
const char *plain = "get_prop set_power chroma";
const char *background = "get_prop set_power bg_set_power chroma";

QJsonArray mainBlock(const QJsonValue &flowing)
{
    // The ten values of one light in polled order: power, brightness, colour mode, colour, ct,
    // highest ct, lowest ct, hue, saturation and flowing. The highest ct stands before the lowest.
    return QJsonArray{"on", "80", "2", "255", "4000", "6000", "2000", "10", "20", flowing};
}

QJsonArray result(const QJsonValue &stripLength, const QJsonArray &block)
{
    // The name and the strip length lead the answer, so with one block of ten it has the 12 values
    // of a plain poll.
    QJsonArray values{"name", stripLength};
    for (const QJsonValue &value : block)
        values.append(value);
    return values;
}

} // namespace

class TstKivTcpLightReader : public QObject
{
    Q_OBJECT

private slots:
    void checkResultIsReadByPosition()
    {
        FakeLight light;
        Session session(light.port(), plain);
        session.tcp->checkLightProp(false);
        const QJsonObject poll = light.nextRequest();
        QCOMPARE(poll.value("params").toArray().size(), 12);
        light.answer(poll, result("30", mainBlock("1")));
        QTRY_COMPARE_WITH_TIMEOUT(int(session.results), 1, 10000);
        TavrimelInfo info = session.snapshot();
        const Tavrimel::TavrimelActionInfo *main = info.getActionInfo(0);
        QCOMPARE(info.getStripLength(), 30);
        QVERIFY(main->getPower());
        QCOMPARE(int(main->getBright()), 80);
        QCOMPARE(main->getColorMode(), 2);
        QCOMPARE(main->getRgb(), 255u);
        QCOMPARE(main->getCt(), 4000u);
        QCOMPARE(main->getMaxCt(), 6000u);
        QCOMPARE(main->getMinCt(), 2000u);
        QCOMPARE(int(main->getHue()), 10);
        QCOMPARE(int(main->getSat()), 20);
        QVERIFY(!main->isFlowing()); // the text "1" is no flowing flag

        session.tcp->checkLightProp(false);
        const QJsonObject second = light.nextRequest();
        // The text "x" is no number and reads as a strip length of 0. The block has two values
        // where ten are due, so its "off" must not reach the record.
        light.answer(second, result("x", QJsonArray{"off", "5"}));
        QTRY_COMPARE_WITH_TIMEOUT(int(session.results), 2, 10000);
        info = session.snapshot();
        QCOMPARE(info.getStripLength(), 0);
        QVERIFY(info.getActionInfo(0)->getPower()); // too short a block is not applied

        session.tcp->checkLightProp(false);
        light.answer(light.nextRequest(), result("30", mainBlock(1)));
        // The counter would say only that something arrived; waiting for the flag itself shows
        // that the number 1 is taken as flowing where the text "1" was not.
        QTRY_VERIFY_WITH_TIMEOUT(session.snapshot().getActionInfo(0)->isFlowing(), 10000);
        QCOMPARE(session.snapshot().getStripLength(), 30);

        // A number past any integer type reads as no number.
        session.tcp->checkLightProp(false);
        // The length was 30 before, so the 0 found below comes from this answer.
        light.answer(light.nextRequest(), result(4.4e121, mainBlock(0)));
        QTRY_VERIFY_WITH_TIMEOUT(!session.snapshot().getActionInfo(0)->isFlowing(), 10000);
        QCOMPARE(session.snapshot().getStripLength(), 0);
    }

    void notificationsApplyByKey()
    {
        FakeLight light;
        Session session(light.port(), background);
        session.tcp->checkLightProp(false);
        const QJsonObject poll = light.nextRequest();
        // Two leading values, ten for the main light, ten for the background and one at the end
        // make 23.
        QCOMPARE(poll.value("params").toArray().size(), 23);
        // With a background light the poll asks for the main light's power as main_power.
        QCOMPARE(poll.value("params").toArray().at(2).toString(), QStringLiteral("main_power"));
        QJsonArray values = result("0", mainBlock(0));
        for (const QJsonValue &value : mainBlock(0))
            values.append(value);
        // The last of the 23 values sets the flag that getBgProact() returns.
        values.append("1");
        light.answer(poll, values);
        QTRY_COMPARE_WITH_TIMEOUT(int(session.results), 1, 10000);
        QVERIFY(session.snapshot().getBgProact());

        light.notify(QJsonObject{{"main_power", "off"}});
        light.notify(QJsonObject{{"bg_rgb", 65280}, {"flowing", 1}});
        // Two notifications were sent but the count rises by one, from 1 to 2: the first holds no
        // key the session applies, so it gives no result.
        QTRY_COMPARE_WITH_TIMEOUT(int(session.results), 2, 10000);
        TavrimelInfo info = session.snapshot();
        QVERIFY(info.getActionInfo(0)->getPower()); // "main_power" alone is no notification of ours
        QVERIFY(info.getActionInfo(0)->isFlowing());
        QCOMPARE(info.getBgActionInfo()->getRgb(), 65280u);
        // The key bg_rgb also sets the background's colour mode to 1.
        QCOMPARE(info.getBgActionInfo()->getColorMode(), 1);

        // A bg_ct on its own would mean mode 2; the mode named in the same notification has to
        // win. The unknown key must not stop the others from being applied.
        light.notify(QJsonObject{{"bg_ct", 3000}, {"bg_color_mode", 1}, {"unknown", 3}});
        QTRY_COMPARE_WITH_TIMEOUT(int(session.results), 3, 10000);
        info = session.snapshot();
        QCOMPARE(info.getBgActionInfo()->getCt(), 3000u);
        QCOMPARE(info.getBgActionInfo()->getColorMode(), 1);
    }

    // Colour mode and rotation angle past 65535 are held there, not wrapped to a negative number.
    void largeModeAndAngleAreHeld()
    {
        FakeLight light;
        Session session(light.port(), plain, Tavrimel::DEVICE_TYPE_TESSEL);
        session.tcp->checkLightProp(false);
        const QJsonObject poll = light.nextRequest();
        // The 12 plain names and two more for a tessel, the rotation angle and the topology.
        QCOMPARE(poll.value("params").toArray().size(), 14);
        QJsonArray block = mainBlock(0);
        // Index 2 of the block is the colour mode. The text is 2 to the power of 32 less 1, which
        // as a signed 32-bit number would read as -1.
        block[2] = "4294967295";
        QJsonArray values = result("0", block);
        values.append("4294967295");
        values.append("1,2");
        light.answer(poll, values);
        QTRY_COMPARE_WITH_TIMEOUT(int(session.results), 1, 10000);
        QCOMPARE(session.snapshot().getActionInfo(0)->getColorMode(), 65535);
        QCOMPARE(session.snapshot().getRotationAngle(), 65535);

        // Ordinary values come in between, so the 65535 found at the end must come from the second
        // set of large values and not from the first.
        light.notify(QJsonObject{{"color_mode", 3}, {"rotation_angle", 90}});
        QTRY_COMPARE_WITH_TIMEOUT(int(session.results), 2, 10000);
        QCOMPARE(session.snapshot().getRotationAngle(), 90);
        // One value is a number and the other a text, so both ways of reading a large value are
        // covered.
        light.notify(QJsonObject{{"color_mode", 1e12}, {"rotation_angle", "4294967295"}});
        QTRY_COMPARE_WITH_TIMEOUT(int(session.results), 3, 10000);
        QCOMPARE(session.snapshot().getActionInfo(0)->getColorMode(), 65535);
        QCOMPARE(session.snapshot().getRotationAngle(), 65535);
    }

    void unreadableDataAsksForOneReconnect()
    {
        FakeLight light;
        Session session(light.port(), plain);
        session.tcp->checkLightProp(false);
        // Taking the request also accepts the connection that send() needs. The poll is left
        // unanswered.
        light.nextRequest();
        QCOMPARE(light.connections(), 1);
        light.send("not json at all\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(session.tcp->isReadFailed(), 10000);
        session.tcp->checkLightProp(false); // asks for the reconnect, sends nothing
        // The check made while the read has failed counts as one failure.
        QCOMPARE(session.tcp->getCheckFailCount(), 1);
        session.tcp->checkLightProp(false);
        const QJsonObject poll = light.nextRequest();
        // The poll must come over a second connection, and just one more: a second reconnect would
        // make this 3.
        QCOMPARE(light.connections(), 2);
        light.answer(poll, result("0", mainBlock(0)));
        // A readable answer over the new connection clears the failure again.
        QTRY_VERIFY_WITH_TIMEOUT(!session.tcp->isReadFailed(), 10000);
    }

    void endlessLineIsDropped()
    {
        FakeLight light;
        Session session(light.port(), plain);
        session.tcp->checkLightProp(false);
        const QJsonObject poll = light.nextRequest();
        // Ten bytes more than the longest allowed message, and no line end, so the session has to
        // give up on the line before it is complete.
        light.send(QByteArray(KivTcpLight::maxMessageBytes + 10, 'x'));
        QTRY_VERIFY_WITH_TIMEOUT(session.tcp->isReadFailed(), 10000);
        // This ends the long line, and what follows must be read as a new message. No further
        // check is made, so the answer to the first poll arrives over the same connection and its
        // strip length of 12 still reaches the record.
        light.send("\r\n");
        light.answer(poll, result("12", mainBlock(0)));
        QTRY_COMPARE_WITH_TIMEOUT(session.snapshot().getStripLength(), 12, 10000);
    }
};

QTEST_GUILESS_MAIN(TstKivTcpLightReader)

#include "tst_kivtcplight_reader.moc"
