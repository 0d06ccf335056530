// The library's exports: start and dispose, request keys, replies given inside the export call.
// Discovery is pointed at an adapter that does not exist, so nothing leaves the machine; the
// topology cache lives in a data folder of this run.

#include "kivdaemonlib.h"
#include "recordingbackend.h"
#include "testfiles.h"

#include <QtTest>

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

using namespace KivDaemonLib;
using namespace Tavrimel;

// Qt Test runs the private slots in the order declared here, and they share the one daemon behind
// the exports. A test therefore starts from what the one before it left running. Tests that need a
// certain state call Init_KivDaemon or Dispose_KivDaemon themselves.
class TestKivDaemonExports : public QObject
{
    Q_OBJECT

private slots:
    void cleanupTestCase();
    void initTwice();
    void replyInsideTheCall();
    void everyRequestGetsItsOwnKey();
    void commandExportAnswersAtOnce();
    void disposeAndComeBack();
    void disposeWhileRequestsRun();
    void topologyLists();
    void parseHelpers();

private:
    static bool isKey(const QByteArray &key);
};

// A key is exactly 32 lowercase hex digits. The static pattern is built once, on the first call.
bool TestKivDaemonExports::isKey(const QByteArray &key)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{32}$"));
    return hex.match(QString::fromLatin1(key)).hasMatch();
}

// Qt Test calls this after the last test function, so a daemon that a test left running is stopped
// before the process ends.
void TestKivDaemonExports::cleanupTestCase() { Dispose_KivDaemon(); }

// A second start while the daemon runs must report success too, not only the first one.
void TestKivDaemonExports::initTwice()
{
    QVERIFY(Init_KivDaemon());
    QVERIFY(Init_KivDaemon());
}

void TestKivDaemonExports::replyInsideTheCall()
{
    RecordingClient client;
    char key[32];
    // The filler 'x' is no hex digit, so isKey() further down can only pass if the export has
    // overwritten the buffer.
    std::memset(key, 'x', sizeof(key));
    SendKivRequest_JsonValue(&client, "{\"id\":7}", key);
    // No event loop runs between the call and this line, so a reply found here was delivered
    // inside the export call.
    const QList<RecordingClient::Reply> replies = client.taken();
    QCOMPARE(replies.size(), 1);
    // The export writes 32 characters and the buffer has no room for a terminating zero, so the
    // length has to be given.
    QCOMPARE(replies.at(0).key, QByteArray(key, 32));
    QVERIFY(isKey(replies.at(0).key));
    QCOMPARE(replies.at(0).method, QByteArray());
    QCOMPARE(replies.at(0).json, QByteArray("{\"id\":7,\"method\":\"\",\"result\":\"method is empty\"}\r\n"));

    // A null request is answered like unreadable text: with no id and no method. value(0) yields
    // an empty reply if none came, so the comparison fails instead of reading past the list.
    SendKivRequest_JsonValue(&client, nullptr, key);
    QCOMPARE(client.taken().value(0).json, QByteArray("{\"result\":\"invalid format\"}\r\n"));
}

void TestKivDaemonExports::everyRequestGetsItsOwnKey()
{
    RecordingClient client;
    char first[32];
    char second[32];
    SendKivRequest_JsonValue(&client, "{\"id\":3,\"method\":\"gateway_set.prop\"}", first);
    // Both requests have the same id and text, so the key is the only thing that tells their
    // replies apart.
    SendKivRequest_JsonValue(&client, "{\"id\":3,\"method\":\"gateway_set.prop\"}", second);
    const QList<RecordingClient::Reply> replies = client.taken();
    QCOMPARE(replies.size(), 2);
    QVERIFY(QByteArray(first, 32) != QByteArray(second, 32));
    QCOMPARE(replies.at(0).key, QByteArray(first, 32));
    QCOMPARE(replies.at(1).key, QByteArray(second, 32));
    QCOMPARE(replies.at(0).json, replies.at(1).json);
}

void TestKivDaemonExports::commandExportAnswersAtOnce()
{
    RecordingClient client;
    char key[32];
    SendKivRequest_SetPower(&client, "0x00000000", ETAVRIMEL_LIGHTTYPE_BG, true, "smooth", 30, key);
    SendKivRequest_setSceneCF(&client, "0x00000000", ETAVRIMEL_LIGHTTYPE_MAIN, TavrimelCfInfo(), key);
    const QList<RecordingClient::Reply> replies = client.taken();
    QCOMPARE(replies.size(), 2);
    QCOMPARE(replies.at(0).json, QByteArray("{\"id\":1,\"method\":\"bg_set_power\",\"result\":\"ok\"}\r\n"));
    // The second call has overwritten the key of the first, so only the second reply can be
    // compared with the buffer.
    QCOMPARE(replies.at(1).key, QByteArray(key, 32));
    QCOMPARE(replies.at(1).method, QByteArray("set_scene"));
}

void TestKivDaemonExports::disposeAndComeBack()
{
    Dispose_KivDaemon();
    // Disposing again with nothing running must do no harm.
    Dispose_KivDaemon();
    // A command export brings the daemon back by itself.
    SendKivRequest_SetPower("0x00000000", ETAVRIMEL_LIGHTTYPE_MAIN, false, nullptr, 0);
    RecordingClient client;
    char key[32];
    SendKivRequest_JsonValue(&client, "{\"method\":\"get.topology\"}", key);
    // The request has no id, so the reply carries 1. The node list is empty because no light was
    // discovered or cached.
    QCOMPARE(client.taken().value(0).json, QByteArray("{\"id\":1,\"method\":\"get.topology\",\"nodes\":[]}\r\n"));
}

void TestKivDaemonExports::disposeWhileRequestsRun()
{
    QVERIFY(Init_KivDaemon());
    std::atomic<bool> sending{true};
    std::atomic<int> returned{0};
    std::vector<std::unique_ptr<QThread>> senders;
    for (int i = 0; i < 8; ++i) {
        // Each thread has its own client and key buffer; only the two atomics and the daemon are
        // shared.
        senders.emplace_back(QThread::create([&sending, &returned] {
            RecordingClient client;
            char key[32];
            // The body runs before the flag is tested, so each thread makes at least one round.
            do {
                SendKivRequest_JsonValue(&client, "{\"method\":\"get.topology\"}", key);
                SendKivRequest_SetPower("0x00000000", ETAVRIMEL_LIGHTTYPE_MAIN, true, "sudden", 0);
                QJsonObject topology;
                GetTavrimelTopologyQ(topology, false);
                // Dropping the recorded replies keeps the client's list from growing over the run.
                client.taken();
            } while (sending);
            ++returned;
        }));
        senders.back()->start();
    }
    QTest::qWait(300);
    Dispose_KivDaemon();
    // The threads go on calling after the dispose, so this pause covers restarts from several
    // threads at once.
    QTest::qWait(100);
    sending = false;
    for (const auto &sender : senders)
        QVERIFY(sender->wait(60000));
    QCOMPARE(returned.load(), 8);
    // The exports after the dispose brought the daemon back; this one takes it away again.
    Dispose_KivDaemon();
}

// The std::list export adds to the caller's list, while the QList one replaces it. With no lights,
// one entry stays one and two become none.
void TestKivDaemonExports::topologyLists()
{
    std::list<TavrimelInfo> appended(1);
    GetTavrimelTopology(appended, false);
    QCOMPARE(appended.size(), size_t(1));

    QList<TavrimelInfo> replaced{TavrimelInfo(), TavrimelInfo()};
    GetTavrimelTopologyQ(replaced, false);
    QVERIFY(replaced.isEmpty());

    // The caller's id 9 is kept, and the absent method is filled in.
    QJsonObject topology{{QStringLiteral("id"), 9}};
    GetTavrimelTopologyQ(topology, true);
    QCOMPARE(topology.value("id").toInt(), 9);
    QCOMPARE(topology.value("method").toString(), QStringLiteral("get.topology"));
    QVERIFY(topology.value("nodes").isArray());

    QList<QString> ips{QStringLiteral("kept")};
    // With no usable adapter nothing is added, and the entry already in the list is not removed.
    getLocalIps(ips);
    QCOMPARE(ips, QList<QString>{QStringLiteral("kept")});
}

void TestKivDaemonExports::parseHelpers()
{
    QCOMPARE(KivDaemonLib::ParseLightTypeJsonKey("power", ETAVRIMEL_LIGHTTYPE_BG), QStringLiteral("bg_power"));
    QCOMPARE(KivDaemonLib::ParseLightTypeJsonKey("power", ETAVRIMEL_LIGHTTYPE_MAIN), QStringLiteral("power"));
    QCOMPARE(KivDaemonLib::ParseMainJsonKey("power", true), QStringLiteral("main_power"));
    QCOMPARE(KivDaemonLib::ParseMainJsonKey("power", false), QStringLiteral("power"));
    // The model text has blanks around it and must still be recognised. The pair holds the device
    // type, 266 as a sum of bits, and then the light type, 2.
    const std::pair<int, int> types = KivDaemonLib::ParseTavrimelDeviceAndLightType(std::string(" Norv1 "), std::string("bg_set_power update_leds"));
    QCOMPARE(types, std::make_pair(2 | 8 | 256, 2));
}

// Written out instead of using a QTEST macro because the variable must be set before the first
// export starts the daemon.
int main(int argc, char **argv)
{
    // Discovery may not reach a real adapter.
    qputenv("KIV_NET_INTERFACES", "kivnone");
    return KivTest::execWithPrivateDataHome<TestKivDaemonExports>(argc, argv);
}

#include "tst_kivdaemonexports.moc"
