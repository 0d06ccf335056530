/*
 * Checks how requests from clients are matched with the answers of a light, without any network.
 * sendCommand passes the method to sendMsg_command, which RecordingSession overrides, and files
 * the request under the message id it returns. takeRequest later hands the request back by that
 * id, and replyRequest turns the light's answer into JSON for the client, here a RecordingClient.
 * Two ids are in play throughout: the client's own, and the one the session gives its message.
 */
#include "kivcommandlight.h"
#include "logcapture.h"

#include <QJsonDocument>
#include <QtTest>

#include <climits>
#include <stdexcept>

using KivDaemonLib::KivCommandLight;
using KivDaemonLib::TAVRIMELREQUESTINFO;

namespace {

// A session that only records what it was asked to send.
class RecordingSession : public KivCommandLight
{
public:
    // The attempt is recorded even when it is refused. A result of -1 stands for a message that
    // was not sent, and no id is used up for it.
    int sendMsg_command(QString method, const QJsonArray &params) override
    {
        sent.append(qMakePair(method, params));
        return canSend ? createMsgId() : -1;
    }
    // Moves the counter close to INT_MAX, so that the wrap can be tested without two billion
    // calls.
    void setLastId(int id) { msgId = id; }

    bool canSend = true;
    QList<QPair<QString, QJsonArray>> sent;
};

// Holds copies, so a reply can be examined after the callback has returned.
struct Reply
{
    QByteArray key;
    QByteArray method;
    QByteArray json;
};

class RecordingClient : public Tavrimel::IKivDaemonRequestClient
{
public:
    void onRequestResult(const char *key, const char *method, const char *json) override
    {
        // The key is read as exactly 32 bytes, while method and json end at their terminator. Keys
        // used with this client must be at least that long.
        replies.append({QByteArray(key, 32), QByteArray(method), QByteArray(json)});
        // Thrown after recording, so a test can still see that the client was reached.
        if (throwOnReply)
            throw std::runtime_error("client failed");
    }
    bool throwOnReply = false;
    QList<Reply> replies;
};

// id is the client's id and not the message id. The client may stay null in tests where no reply
// is delivered.
TAVRIMELREQUESTINFO makeRequest(const QByteArray &key, int id, Tavrimel::IKivDaemonRequestClient *client = nullptr)
{
    TAVRIMELREQUESTINFO request;
    request.key = key;
    request.client = client;
    request.id = id;
    request.method = QStringLiteral("get_prop");
    request.request = "{\"id\":" + QByteArray::number(id) + ",\"method\":\"get_prop\",\"params\":[\"power\"]}";
    return request;
}

// Both keys have 32 characters, the length RecordingClient reads.
const QByteArray keyA = "0123456789abcdef0123456789abcdef";
const QByteArray keyB = "fedcba9876543210fedcba9876543210";

} // namespace

class TestKivCommandLight : public QObject
{
    Q_OBJECT

private slots:
    void idsWrapToOne();
    void requestFollowsItsMessage();
    void sameKeyReplacesRecord();
    void refusedSendLeavesNoRecord();
    void reply_data();
    void reply();
    void throwingClientIsCaught();
    void unansweredRequestsExpire();
};

// After INT_MAX the counter goes on at 1. Zero and negative numbers are skipped, so an id can
// never be confused with the -1 of a failed send.
void TestKivCommandLight::idsWrapToOne()
{
    RecordingSession session;
    QCOMPARE(session.createMsgId(), 1);
    QCOMPARE(session.createMsgId(), 2);
    session.setLastId(INT_MAX - 1);
    QCOMPARE(session.createMsgId(), INT_MAX);
    QCOMPARE(session.createMsgId(), 1);
}

void TestKivCommandLight::requestFollowsItsMessage()
{
    RecordingSession session;
    session.sendCommand(makeRequest(keyA, 12), QJsonArray{QStringLiteral("power")});
    QCOMPARE(session.sent.size(), 1);
    QCOMPARE(session.sent[0].first, QStringLiteral("get_prop"));
    QCOMPARE(session.sent[0].second, (QJsonArray{QStringLiteral("power")}));

    TAVRIMELREQUESTINFO taken;
    // The session's first message has id 1 although the request carries 12, so 2 finds nothing and
    // 1 finds the request. Taking it removes it, which is why the second attempt fails.
    QVERIFY(!session.takeRequest(2, taken));
    QVERIFY(session.takeRequest(1, taken));
    QCOMPARE(taken.key, keyA);
    QCOMPARE(taken.id, 12);
    QVERIFY(!session.takeRequest(1, taken));
    QCOMPARE(session.pendingRequestCount(), 0);
}

// The three sends get message ids 1, 2 and 3, but a key has room for one record. The record of
// keyA is found under message 1 and holds the later request, id 2; message 2 finds nothing.
void TestKivCommandLight::sameKeyReplacesRecord()
{
    RecordingSession session;
    session.sendCommand(makeRequest(keyA, 1), {});
    session.sendCommand(makeRequest(keyA, 2), {});
    session.sendCommand(makeRequest(keyB, 3), {});
    QCOMPARE(session.pendingRequestCount(), 2);

    TAVRIMELREQUESTINFO taken;
    QVERIFY(session.takeRequest(1, taken));
    QCOMPARE(taken.id, 2);
    QVERIFY(!session.takeRequest(2, taken));
    QVERIFY(session.takeRequest(3, taken));
    QCOMPARE(taken.key, keyB);
}

// The send is tried once, nothing is kept waiting for an answer that cannot come, and the client
// is not told.
void TestKivCommandLight::refusedSendLeavesNoRecord()
{
    RecordingSession session;
    RecordingClient client;
    session.canSend = false;
    session.sendCommand(makeRequest(keyA, 1, &client), {});
    QCOMPARE(session.sent.size(), 1);
    QCOMPARE(session.pendingRequestCount(), 0);
    QVERIFY(client.replies.isEmpty());
}

// The light answers with id 7 and the client must get its own 12 back. QJsonObject writes its keys
// in sorted order, hence "error" before "id", and each reply ends in a line break. Other fields of
// the answer, such as params, are not passed on.
void TestKivCommandLight::reply_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("result") << QByteArray(R"({"id":7,"result":["on","100"]})")
                            << QByteArray("{\"id\":12,\"method\":\"get_prop\",\"result\":[\"on\",\"100\"]}\r\n");
    QTest::newRow("result and error")
        << QByteArray(R"({"id":7,"result":"ok","error":{"code":-1,"message":"x"}})")
        << QByteArray("{\"error\":{\"code\":-1,\"message\":\"x\"},\"id\":12,\"method\":\"get_prop\",\"result\":\"ok\"}\r\n");
    QTest::newRow("neither") << QByteArray(R"({"id":7,"params":{}})")
                             << QByteArray("{\"id\":12,\"method\":\"get_prop\"}\r\n");
}

void TestKivCommandLight::reply()
{
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, reply);
    RecordingClient client;
    KivCommandLight::replyRequest(makeRequest(keyA, 12, &client), QJsonDocument::fromJson(answer).object());
    QCOMPARE(client.replies.size(), 1);
    QCOMPARE(client.replies[0].key, keyA);
    QCOMPARE(client.replies[0].method, QByteArray("get_prop"));
    QCOMPARE(client.replies[0].json, reply);
}

// The exception must end inside sendResult, as it would otherwise leave this test function. What
// remains of it is a single error line in the log.
void TestKivCommandLight::throwingClientIsCaught()
{
    LogCapture logs;
    QVERIFY(logs.start());
    RecordingClient client;
    client.throwOnReply = true;
    KivCommandLight::sendResult(makeRequest(keyB, 5, &client), QJsonObject{{QStringLiteral("id"), 5}});
    QCOMPARE(client.replies.size(), 1);
    QCOMPARE(client.replies[0].key, keyB);
    QCOMPARE(logs.count(QStringLiteral("KivDaemonRunMgr::sendResult fatal"), QtLog::LevelError), 1);
}

// With a lifetime of 200 ms the first request is too old after 250 ms, while the second has just
// been sent. One record is left, and message 1 can no longer be matched.
void TestKivCommandLight::unansweredRequestsExpire()
{
    RecordingSession session;
    session.setRequestLifetime(200);
    session.sendCommand(makeRequest(keyA, 1), {});
    QTest::qWait(250);
    session.sendCommand(makeRequest(keyB, 2), {});
    QCOMPARE(session.pendingRequestCount(), 1);
    TAVRIMELREQUESTINFO taken;
    QVERIFY(!session.takeRequest(1, taken));
    QVERIFY(session.takeRequest(2, taken));
    QCOMPARE(taken.key, keyB);
}

QTEST_GUILESS_MAIN(TestKivCommandLight)
#include "tst_kivcommandlight.moc"
