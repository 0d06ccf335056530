/*
 * Pins the exact bytes a KivDaemonConnector sends, how it relays clients' requests, and how
 * KivDaemonReplyFramer cuts a byte stream into JSON objects. Setters run on a RecordingConnector,
 * whose sent list is compared with the expected text. Relay tests pass a client's JSON to
 * sendKivRequest_JsonValue, which replaces its id with the connector's next one and fills in a
 * key; receiveData then feeds in replies, and a match reaches the RecordingClient with its own id
 * restored. Each test run builds its own connector or framer, so ids start at 1 unless the test
 * sets the counter.
 */
#include "kivdaemonconnector.h"
#include "kivdaemonreplyframer.h"
#include "recordingconnector.h"

#include <QJsonDocument>
#include <QtTest>

#include <cstring>
#include <functional>

using namespace KivDaemonConnectLib;
using namespace Tavrimel;

using Request = std::function<void(KivDaemonConnector &)>;
// Makes the function type known to Qt's meta-type system, so a table column can hold a call and
// QFETCH can take it out again. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Request)

namespace {

// Two tuples of four numbers each. On the wire they become one comma-joined string after count and
// action: 2, 1, "1000,1,16711680,100,500,7,0,10", where 16711680 is 0xFF0000.
TavrimelCfInfo sampleFlow()
{
    TavrimelCfInfo flow;
    flow.setCount(2);
    flow.setAction(1);
    flow.setTuples({TavrimelFlowTuple(1000, 1, 0xFF0000, 100), TavrimelFlowTuple(500, 7, 0, 10)});
    return flow;
}

// A number of 0 or an empty colour list stands for a field that is not set: the fx row below
// expects such fields to be absent from the request.
st_kivFxModeParam fxMode(const char *mode, int speed, int percent, int pixels, std::vector<uint32_t> colors)
{
    st_kivFxModeParam param;
    param.mode = mode;
    param.speed = speed;
    param.percent = percent;
    param.pixel_num = pixels;
    param.palatte = std::move(colors);
    return param;
}

// Adds the line end that closes each request sent and each reply handed to a client.
QByteArray wire(const char *json) { return QByteArray(json) + "\r\n"; }

// Records every reply handed to it; may send a request of its own from inside the callback.
class RecordingClient : public IKivDaemonRequestClient
{
public:
    // Copies all three texts into byte arrays of its own, so the tests can compare them after the
    // callback has returned.
    void onRequestResult(const char *key, const char *method, const char *json) override
    {
        // The key fills all KeyLength characters and has no closing nul, so its length must be
        // given; method and json are read up to their nul.
        keys.append(QByteArray(key, KivDaemonConnector::KeyLength));
        methods.append(QByteArray(method));
        replies.append(QByteArray(json));
        // Sending here changes the connector's pending requests while it is still delivering a
        // reply. The current reply is recorded first, so the lists stay in order.
        if (resend) {
            char nextKey[KivDaemonConnector::KeyLength];
            resend->sendKivRequest_JsonValue(this, R"({"id":2,"method":"get_prop","did":"0x1","params":["bright"]})",
                                             nextKey);
        }
    }

    // The three lists grow together: the same index in each belongs to the same reply.
    QByteArrayList keys;
    QByteArrayList methods;
    QByteArrayList replies;
    // Not owned. While null, the client only records; a test that sets it must keep the connector
    // alive as long as replies can arrive.
    KivDaemonConnector *resend = nullptr;
};

} // namespace

class TestDaemonConnector : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the slot with the _data suffix first, then runs the slot of the same name once
    // for each row it added.
    void wireText_data();
    void wireText();
    void idsWrapAfterTheLargestInt();
    void relayRestoresTheClientsId();
    void relayDropsAMethodMismatch();
    void relayIgnoresUnknownIdsAndReplyWithoutId();
    void relayRefusesATextThatIsNoRequest_data();
    void relayRefusesATextThatIsNoRequest();
    void relayAcceptsARequestFromInsideTheCallback();
    void relayGivesUpTheRequestWhoseIdComesRoundAgain();
    void relayKeepsAtMostTheCapOldestGoingFirst_data();
    void relayKeepsAtMostTheCapOldestGoingFirst();
    void framing_data();
    void framing();
    void framingKeepsAHalfReplyWithANestedObject();
    void framingDropsAReplyThatNeverEnds();
};

// Each row pairs one connector call with the full text it must send. Values are streamed in the
// order of the columns, and object keys are expected in ascending order, as QJsonObject stores
// them.
void TestDaemonConnector::wireText_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QByteArray>("expected");

    // Durations under 50 are raised to 50, so 30 goes out as 50. The background light puts bg_
    // before the method name.
    QTest::newRow("power bg on smooth, short duration raised to 50")
        << Request([](KivDaemonConnector &c) { c.setPower("0x01", ETAVRIMEL_LIGHTTYPE_BG, true, ETAVRIMEL_EFFECT_SMOOTH, 30); })
        << wire(R"({"id":1,"method":"bg_set_power","nodes":[{"did":"0x01","params":["on","smooth",50]}]})");
    QTest::newRow("power main off, effect 1, duration 0")
        << Request([](KivDaemonConnector &c) { c.setPower("0x01", ETAVRIMEL_LIGHTTYPE_MAIN, false, ETAVRIMEL_EFFECT_SUDDEN, 0); })
        << wire(R"({"id":1,"method":"set_power","nodes":[{"did":"0x01","params":["off","sudden",50]}]})");
    // 51 lies just above the lower limit and stays as it is. An effect value of 0 is written as
    // "sudden", and light type 1 gives the name without the bg_ prefix.
    QTest::newRow("power, unknown effect is sudden, 51 ms kept")
        << Request([](KivDaemonConnector &c) { c.setPower("0x01", ETAVRIMEL_LIGHTTYPE(1), true, ETAVRIMEL_EFFECT(0), 51); })
        << wire(R"({"id":1,"method":"set_power","nodes":[{"did":"0x01","params":["on","sudden",51]}]})");
    QTest::newRow("bright effect 0 duration 400")
        << Request([](KivDaemonConnector &c) { c.setBright("0x01", ETAVRIMEL_LIGHTTYPE_MAIN, 80, ETAVRIMEL_EFFECT(0), 400); })
        << wire(R"({"id":1,"method":"set_bright","nodes":[{"did":"0x01","params":[80,"sudden",400]}]})");
    QTest::newRow("ct bg")
        << Request([](KivDaemonConnector &c) { c.setColorTemprature("0x01", ETAVRIMEL_LIGHTTYPE_BG, 2700, ETAVRIMEL_EFFECT_SMOOTH, 500); })
        << wire(R"({"id":1,"method":"bg_set_ct_abx","nodes":[{"did":"0x01","params":[2700,"smooth",500]}]})");
    // A negative duration is raised like a short one: -5 becomes 50.
    QTest::newRow("rgb: effect before duration")
        << Request([](KivDaemonConnector &c) { c.setRgbColor("0x01", ETAVRIMEL_LIGHTTYPE_MAIN, 0xFF0000, ETAVRIMEL_EFFECT_SUDDEN, -5); })
        << wire(R"({"id":1,"method":"set_rgb","nodes":[{"did":"0x01","params":[16711680,"sudden",50]}]})");
    // 0xFFFFFFFF must appear as 4294967295; passed through a signed 32-bit int it would turn into
    // -1.
    QTest::newRow("rgb keeps the whole unsigned value")
        << Request([](KivDaemonConnector &c) { c.setRgbColor("0x01", ETAVRIMEL_LIGHTTYPE_MAIN, 0xFFFFFFFFu, ETAVRIMEL_EFFECT_SUDDEN, 100); })
        << wire(R"({"id":1,"method":"set_rgb","nodes":[{"did":"0x01","params":[4294967295,"sudden",100]}]})");
    // Scene requests start with their kind and put the duration before the effect, the reverse of
    // set_rgb: "color", 255, 40, then 10 raised to 50, then "smooth".
    QTest::newRow("scene color: duration before effect")
        << Request([](KivDaemonConnector &c) { c.setSceneRgbColor("0x01", ETAVRIMEL_LIGHTTYPE_MAIN, 255, 40, ETAVRIMEL_EFFECT_SMOOTH, 10); })
        << wire(R"({"id":1,"method":"set_scene","nodes":[{"did":"0x01","params":["color",255,40,50,"smooth"]}]})");
    QTest::newRow("scene ct bg")
        << Request([](KivDaemonConnector &c) { c.setSceneColorTemprature("0x01", ETAVRIMEL_LIGHTTYPE_BG, 4000, 60, ETAVRIMEL_EFFECT_SUDDEN, 300); })
        << wire(R"({"id":1,"method":"bg_set_scene","nodes":[{"did":"0x01","params":["ct",4000,60,300,"sudden"]}]})");
    // The same three values as a plain start_cf, with "cf" put in front.
    QTest::newRow("scene cf")
        << Request([](KivDaemonConnector &c) { c.setSceneColorFlow("0x01", ETAVRIMEL_LIGHTTYPE_MAIN, sampleFlow()); })
        << wire(R"({"id":1,"method":"set_scene","nodes":[{"did":"0x01","params":["cf",2,1,"1000,1,16711680,100,500,7,0,10"]}]})");
    QTest::newRow("start cf bg")
        << Request([](KivDaemonConnector &c) { c.startColorFlow("0x01", ETAVRIMEL_LIGHTTYPE_BG, sampleFlow()); })
        << wire(R"({"id":1,"method":"bg_start_cf","nodes":[{"did":"0x01","params":[2,1,"1000,1,16711680,100,500,7,0,10"]}]})");
    QTest::newRow("stop cf")
        << Request([](KivDaemonConnector &c) { c.stopColorFlow("0x01", ETAVRIMEL_LIGHTTYPE_MAIN); })
        << wire(R"({"id":1,"method":"stop_cf","nodes":[{"did":"0x01","params":[]}]})");
    // The expected literal is split after \xBC because the c of "che" is a hex digit and would
    // otherwise be read as part of the escape. The quotes in the name must come out escaped.
    QTest::newRow("name in UTF-8")
        << Request([](KivDaemonConnector &c) { c.setName("0x01", QString::fromUtf8("Küche \"1\"")); })
        << wire("{\"id\":1,\"method\":\"set_name\",\"nodes\":[{\"did\":\"0x01\",\"params\":[\"K\xC3\xBC" "che \\\"1\\\"\"]}]}");
    QTest::newRow("ip")
        << Request([](KivDaemonConnector &c) { c.setIP("0x01", "192.168.5.9"); })
        << wire(R"({"id":1,"method":"set_ip","nodes":[{"did":"0x01","params":["192.168.5.9"]}]})");
    // The flag stands beside did in the node itself, and there is no params key.
    QTest::newRow("allowctrl: no params")
        << Request([](KivDaemonConnector &c) { c.setAllowCtrlFlag("0x01", 5); })
        << wire(R"({"id":1,"method":"set.toplogy","nodes":[{"allowctrl":5,"did":"0x01"}]})");
    QTest::newRow("registered false")
        << Request([](KivDaemonConnector &c) { c.setRegisteredFlag("0x01", false); })
        << wire(R"({"id":1,"method":"set.toplogy","nodes":[{"did":"0x01","registered":false}]})");
    QTest::newRow("discover: params object, no nodes")
        << Request([](KivDaemonConnector &c) { c.discoverDeviceByIP("10.0.0.9"); })
        << wire(R"({"id":1,"method":"discover","params":{"ip":"10.0.0.9"}})");
    // The top byte is cut off: 0xFF00FF00 becomes 0x00FF00, which is 65280.
    QTest::newRow("segment rgb in order, 24-bit")
        << Request([](KivDaemonConnector &c) { c.setSegmentRgbColor("0x01", {0xFF0000, 0xFF00FF00u, 0x0000FF}); })
        << wire(R"({"id":1,"method":"set_segment_rgb","nodes":[{"did":"0x01","params":[16711680,65280,255]}]})");
    // Each LED is three bytes, red first, so it makes four Base64 characters: two times "/wAA" for
    // red, then "AAD/" for blue. The negative run of -3 adds nothing either.
    QTest::newRow("leds from runs, a run of 0 adds nothing")
        << Request([](KivDaemonConnector &c) { c.setSegmentRgbColorEX("0x01", QList<LedRun>{{0xFF0000, 2}, {0x00FF00, 0}, {0x00FF00, -3}, {0x0000FF, 1}}); })
        << wire(R"({"id":1,"method":"update_leds","nodes":[{"did":"0x01","params":["/wAA/wAAAAD/"]}]})");
    // The last argument repeats every colour: two reds times 3 give six "/wAA", one green times 3
    // gives three "AP8A".
    QTest::newRow("leds merged: red red green x3")
        << Request([](KivDaemonConnector &c) { c.setSegmentRgbColorEX("0x01", QList<unsigned int>{0xFF0000, 0xFF0000, 0x00FF00}, 3); })
        << wire(R"({"id":1,"method":"update_leds","nodes":[{"did":"0x01","params":["/wAA/wAA/wAA/wAA/wAA/wAAAP8AAP8AAP8A"]}]})");
    // Zeros take the colour that follows them, so two zeros and a blue times 3 give nine blue LEDs
    // rather than six dark ones.
    QTest::newRow("leds merged: leading zeros join the next colour")
        << Request([](KivDaemonConnector &c) { c.setSegmentRgbColorEX("0x01", QList<unsigned int>{0, 0, 0x0000FF}, 3); })
        << wire(R"({"id":1,"method":"update_leds","nodes":[{"did":"0x01","params":["AAD/AAD/AAD/AAD/AAD/AAD/AAD/AAD/AAD/"]}]})");
    // No colour follows this zero, so only the three blue LEDs go out.
    QTest::newRow("leds merged: trailing zeros are not sent")
        << Request([](KivDaemonConnector &c) { c.setSegmentRgbColorEX("0x01", QList<unsigned int>{0x0000FF, 0}, 3); })
        << wire(R"({"id":1,"method":"update_leds","nodes":[{"did":"0x01","params":["AAD/AAD/AAD/"]}]})");
    // An empty list still sends a request, with one empty string as its parameter.
    QTest::newRow("leds merged: no colours")
        << Request([](KivDaemonConnector &c) { c.setSegmentRgbColorEX("0x01", QList<unsigned int>{}, 3); })
        << wire(R"({"id":1,"method":"update_leds","nodes":[{"did":"0x01","params":[""]}]})");
    // Several ids share one node, joined by commas in did. The level is kept within 1 to 255, so 0
    // goes out as 1; the next row covers the upper end.
    QTest::newRow("music level 0 sent as 1")
        << Request([](KivDaemonConnector &c) { c.setMusicData({"a", "b"}, 7, 0, {1, 2, 255}); })
        << wire(R"({"id":1,"method":"update_music_data","nodes":[{"did":"a,b","params":[{"level":1,"spectrum":[1,2,255],"sync_tick":7}]}]})");
    QTest::newRow("music level 300 sent as 255")
        << Request([](KivDaemonConnector &c) { c.setMusicData({"a"}, 9, 300, {}); })
        << wire(R"({"id":1,"method":"update_music_data","nodes":[{"did":"a","params":[{"level":255,"spectrum":[],"sync_tick":9}]}]})");
    QTest::newRow("fx modes: ids ascending, only the fields set")
        << Request([](KivDaemonConnector &c) {
               // "b" is inserted first to show that the order comes from the map's sorted keys;
               // the modes under one id keep their list order.
               QMap<QString, QList<st_kivFxModeParam>> modes;
               modes.insert("b", {fxMode("flow", 300, 0, 0, {})});
               // A percent of 150 is cut to 100, and the speed of 300 above is cut to 255. Mode
               // "x" has no speed, pixel number or colours, so only mode and percent are sent.
               modes.insert("a", {fxMode("x", 0, 150, 0, {}), fxMode("y", 10, 50, 12, {1, 0xFFFFFF})});
               c.activeFxMode(modes);
           })
        << wire(R"({"id":1,"method":"activate_fx_mode","nodes":[{"did":"a","params":[{"mode":"x","percent":100},)"
                R"({"mode":"y","palatte":[1,16777215],"percent":50,"pixel_num":12,"speed":10}]},)"
                R"({"did":"b","params":[{"mode":"flow","speed":255}]}]})");
    QTest::newRow("fx off: ids joined")
        << Request([](KivDaemonConnector &c) { c.deactiveFxMode({"a", "b"}); })
        << wire(R"({"id":1,"method":"deactivate_fx_mode","nodes":[{"did":"a,b","params":[]}]})");
}

void TestDaemonConnector::wireText()
{
    QFETCH(Request, request);
    QFETCH(QByteArray, expected);
    // A new connector for each row is what makes every expected text carry id 1.
    RecordingConnector connector;
    request(connector);
    // Comparing the whole list also fails when a call sends more than one request.
    QCOMPARE(connector.sent, QByteArrayList{expected});
}

void TestDaemonConnector::idsWrapAfterTheLargestInt()
{
    RecordingConnector connector;
    // The counter holds the last id used, so the next one is 2147483647, the largest int. After
    // that it starts again at 1, not at 0 or a negative number.
    connector.setLastRequestId(0x7FFFFFFE);
    connector.stopColorFlow("d", ETAVRIMEL_LIGHTTYPE_MAIN);
    connector.discoverDeviceByIP("10.0.0.1");
    char key[KivDaemonConnector::KeyLength];
    RecordingClient client;
    // Relayed requests draw from the same counter as the setters, so this one gets 2, whatever id
    // the client wrote.
    QVERIFY(connector.sendKivRequest_JsonValue(&client, R"({"id":5,"method":"get_prop"})", key));
    QCOMPARE(connector.sent.size(), 3);
    QVERIFY(connector.sent[0].startsWith(R"({"id":2147483647,)"));
    QVERIFY(connector.sent[1].startsWith(R"({"id":1,)"));
    QVERIFY(connector.sent[2].startsWith(R"({"id":2,)"));
}

void TestDaemonConnector::relayRestoresTheClientsId()
{
    RecordingConnector connector;
    // Uses up id 1, so the relayed request gets 2.
    connector.stopColorFlow("d", ETAVRIMEL_LIGHTTYPE_MAIN);
    RecordingClient client;
    char key[KivDaemonConnector::KeyLength];
    QVERIFY(connector.sendKivRequest_JsonValue(&client, R"({"did":"0x1","id":77,"method":"get_prop","params":["power"]})", key));
    const QByteArray keyText(key, KivDaemonConnector::KeyLength);
    QVERIFY2(QRegularExpression("^[0-9a-f]{32}$").match(QString::fromLatin1(keyText)).hasMatch(), keyText);
    // Only the id differs from the client's text: 77 has become 2.
    QCOMPARE(connector.sent.last(), wire(R"({"did":"0x1","id":2,"method":"get_prop","params":["power"]})"));

    // The daemon answers under the connector's id. The client must see 77 again, together with the
    // key it was given when sending.
    connector.receiveData(R"({"id":2,"method":"get_prop","result":["on"]})" "\r\n");
    QCOMPARE(client.keys, QByteArrayList{keyText});
    QCOMPARE(client.methods, QByteArrayList{"get_prop"});
    QCOMPARE(client.replies, QByteArrayList{wire(R"({"id":77,"method":"get_prop","result":["on"]})")});
    QCOMPARE(connector.pendingRequestCount(), 0);

    // A second reply under the same id finds nothing left.
    connector.receiveData(R"({"id":2,"method":"get_prop","result":["on"]})" "\r\n");
    QCOMPARE(client.replies.size(), 1);
}

void TestDaemonConnector::relayDropsAMethodMismatch()
{
    RecordingConnector connector;
    RecordingClient client;
    char key[KivDaemonConnector::KeyLength];
    QVERIFY(connector.sendKivRequest_JsonValue(&client, R"({"id":3,"method":"get_prop"})", key));
    // The id fits but the method does not. The reply is not delivered, and the pending request is
    // given up as well, so a later reply under id 1 would find nothing.
    connector.receiveData(R"({"id":1,"method":"set_power","result":"ok"})" "\r\n");
    QVERIFY(client.replies.isEmpty());
    QCOMPARE(connector.pendingRequestCount(), 0);
}

void TestDaemonConnector::relayIgnoresUnknownIdsAndReplyWithoutId()
{
    RecordingConnector connector;
    RecordingClient client;
    char key[KivDaemonConnector::KeyLength];
    QVERIFY(connector.sendKivRequest_JsonValue(&client, R"({"id":3,"method":"get_prop"})", key));
    // Three replies in one read: an unknown id, no id, and neither id nor method. None of them may
    // use up the pending request.
    connector.receiveData(R"({"id":99,"method":"get_prop","result":"ok"})" "\r\n"
                          R"({"method":"get_prop","result":"ok"})" "\r\n"
                          R"({"result":"invalid format"})" "\r\n");
    QVERIFY(client.replies.isEmpty());
    QCOMPARE(connector.pendingRequestCount(), 1);
    // The matching reply still gets through after the three that were ignored.
    connector.receiveData(R"({"id":1,"method":"get_prop","result":"ok"})" "\r\n");
    QCOMPARE(client.replies.size(), 1);
}

void TestDaemonConnector::relayRefusesATextThatIsNoRequest_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::newRow("no method") << QByteArray(R"({"id":1,"params":[]})");
    QTest::newRow("no id") << QByteArray(R"({"method":"get_prop"})");
    QTest::newRow("no object") << QByteArray(R"(["id","method"])");
    QTest::newRow("no json") << QByteArray("get_prop");
    // A default-made QByteArray is null, which the test turns into a null pointer argument; the
    // other rows pass real text.
    QTest::newRow("null") << QByteArray();
}

void TestDaemonConnector::relayRefusesATextThatIsNoRequest()
{
    QFETCH(QByteArray, request);
    RecordingConnector connector;
    RecordingClient client;
    char key[KivDaemonConnector::KeyLength];
    // Filled beforehand so the test can show that a refused request leaves the caller's key buffer
    // untouched.
    std::memset(key, 'x', sizeof key);
    QVERIFY(!connector.sendKivRequest_JsonValue(&client, request.isNull() ? nullptr : request.constData(), key));
    QCOMPARE(QByteArray(key, sizeof key), QByteArray(sizeof key, 'x'));
    QVERIFY(connector.sent.isEmpty());
    QCOMPARE(connector.pendingRequestCount(), 0);
}

void TestDaemonConnector::relayAcceptsARequestFromInsideTheCallback()
{
    RecordingConnector connector;
    RecordingClient client;
    client.resend = &connector;
    char key[KivDaemonConnector::KeyLength];
    QVERIFY(connector.sendKivRequest_JsonValue(&client, R"({"id":1,"method":"get_prop"})", key));
    // The client sends its second request while this call is still delivering the first reply.
    connector.receiveData(R"({"id":1,"method":"get_prop","result":["on"]})" "\r\n");
    QCOMPARE(client.replies.size(), 1);
    QCOMPARE(connector.sent.size(), 2);
    // The answered request is gone and the one added inside the callback is kept; clearing or
    // overwriting the table after the callback would lose it.
    QCOMPARE(connector.pendingRequestCount(), 1);
}

// A reply that never came leaves nothing behind once the id counter comes round to its id: the
// new request owns the id and its reply.
void TestDaemonConnector::relayGivesUpTheRequestWhoseIdComesRoundAgain()
{
    RecordingConnector connector;
    RecordingClient lost;
    RecordingClient fresh;
    char lostKey[KivDaemonConnector::KeyLength];
    char freshKey[KivDaemonConnector::KeyLength];
    QVERIFY(connector.sendKivRequest_JsonValue(&lost, R"({"id":7,"method":"get_prop"})", lostKey));
    // Makes the next id 1 again while the first request still waits under id 1.
    connector.setLastRequestId(0);
    QVERIFY(connector.sendKivRequest_JsonValue(&fresh, R"({"id":8,"method":"cron_get"})", freshKey));
    QVERIFY(connector.sent.at(1).startsWith(R"({"id":1,)"));
    // The new request replaces the old one under that id instead of standing beside it.
    QCOMPARE(connector.pendingRequestCount(), 1);

    // The two requests use different methods on purpose: had the old entry stayed, this reply
    // would be dropped as a mismatch. The lost client is not called at all.
    connector.receiveData(R"({"id":1,"method":"cron_get","result":[]})" "\r\n");
    QVERIFY(lost.replies.isEmpty());
    QCOMPARE(fresh.keys, QByteArrayList{QByteArray(freshKey, KivDaemonConnector::KeyLength)});
    QCOMPARE(fresh.replies, QByteArrayList{wire(R"({"id":8,"method":"cron_get","result":[]})")});
    QCOMPARE(connector.pendingRequestCount(), 0);
}

// In the second row the counter starts at 2147483642, so ids run from 2147483643 to 2147483647 and
// go on from 1. The smallest id is then not the oldest request, and dropping by smallest id would
// remove the wrong one.
void TestDaemonConnector::relayKeepsAtMostTheCapOldestGoingFirst_data()
{
    QTest::addColumn<int>("lastId");
    QTest::newRow("from the first id") << 0;
    // The oldest stands at the top of the ids, the newest at their bottom.
    QTest::newRow("across the wrap") << 0x7FFFFFFF - 5;
}

void TestDaemonConnector::relayKeepsAtMostTheCapOldestGoingFirst()
{
    QFETCH(int, lastId);
    RecordingConnector connector;
    connector.setLastRequestId(lastId);
    RecordingClient client;
    char key[KivDaemonConnector::KeyLength];
    // The <= sends one request more than the cap, which pushes out exactly one.
    for (int i = 0; i <= KivDaemonConnector::MaxPendingRelayed; ++i)
        QVERIFY(connector.sendKivRequest_JsonValue(&client, R"({"id":1,"method":"get_prop"})", key));
    QCOMPARE(connector.pendingRequestCount(), KivDaemonConnector::MaxPendingRelayed);

    // Reads the id from the text that was sent, so the same checks work for both starting points
    // of the counter.
    const auto wireId = [&connector](int sent) {
        return QJsonDocument::fromJson(connector.sent.at(sent)).object().value("id").toInt();
    };
    const auto reply = [](int id) { return QStringLiteral(R"({"id":%1,"method":"get_prop","result":["on"]})" "\r\n").arg(id).toUtf8(); };
    // The first request was pushed out, so its reply reaches nobody.
    connector.receiveData(reply(wireId(0)));
    QVERIFY(client.replies.isEmpty());
    // The second oldest and the newest mark both ends of what must have been kept; both are
    // answered in one read.
    connector.receiveData(reply(wireId(1)) + reply(wireId(KivDaemonConnector::MaxPendingRelayed)));
    QCOMPARE(client.replies.size(), 2);
    QCOMPARE(connector.pendingRequestCount(), KivDaemonConnector::MaxPendingRelayed - 2);
}

// Each row gives the reads as they arrive and the ids of the replies expected from them, in order.
void TestDaemonConnector::framing_data()
{
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QList<int>>("ids");

    QTest::newRow("two replies in one read") << QByteArrayList{"{\"id\":1}\r\n{\"id\":2}\r\n"} << QList<int>{1, 2};
    QTest::newRow("one reply over two reads") << QByteArrayList{"{\"id\":1,\"met", "hod\":\"x\"}\r\n"} << QList<int>{1};
    // A lone \r at the end of a read must not upset the reply that starts after the \n.
    QTest::newRow("terminator split over two reads") << QByteArrayList{"{\"id\":6}\r", "\n{\"id\":7}\r\n"} << QList<int>{6, 7};
    QTest::newRow("garbage before a reply") << QByteArrayList{"\x01noise}]\r\n  xx{\"id\":3}\r\n"} << QList<int>{3};
    QTest::newRow("bytes without a brace, then a reply") << QByteArrayList{"abc", "def\r\n", "{\"id\":4}\r\n"} << QList<int>{4};
    // The open brace never closes, so the line end is what lets the framer give up the broken text
    // and start again at the next brace.
    QTest::newRow("broken line is dropped, next kept") << QByteArrayList{"{oops\r\n{\"id\":5}\r\n"} << QList<int>{5};
    // Braces inside a string do not count towards nesting, and the escaped quote does not end the
    // string.
    QTest::newRow("braces inside texts") << QByteArrayList{"{\"id\":8,\"t\":\"}{\\\"}\"}\r\n"} << QList<int>{8};
    // A reply is complete at its closing brace; the framer does not wait for a line end or for the
    // next read.
    QTest::newRow("objects without terminators") << QByteArrayList{"{\"id\":1}{\"id\":2}", "{\"id\":3}"} << QList<int>{1, 2, 3};
    QTest::newRow("line of two objects") << QByteArrayList{"{\"id\":1}{\"id\":2}\r\n"} << QList<int>{1, 2};
    QTest::newRow("array is skipped") << QByteArrayList{"[1,2]\r\n{\"id\":9}\r\n"} << QList<int>{9};
    // What was read of an open reply carries over from read to read: strings, escapes, nesting.
    QByteArrayList bytes;
    // Every byte becomes a read of its own, so each state, such as being just after a backslash,
    // has to survive between two calls.
    for (const char c : QByteArray("{\"id\":10,\"t\":\"}\\\"{\",\"o\":{\"p\":{}}}{\"id\":11}\r\n"))
        bytes << QByteArray(1, c);
    QTest::newRow("replies byte by byte") << bytes << QList<int>{10, 11};
}

void TestDaemonConnector::framing()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(QList<int>, ids);
    // One framer serves all chunks of a row, since the unfinished part of a reply is kept inside
    // it.
    KivDaemonReplyFramer framer;
    QList<int> seen;
    for (const QByteArray &chunk : chunks) {
        for (const QJsonObject &reply : framer.takeReplies(chunk))
            seen.append(reply.value("id").toInt());
    }
    QCOMPARE(seen, ids);
    // Nothing may stay behind, neither garbage nor a line end after the last reply.
    QCOMPARE(framer.pendingSize(), 0);
}

void TestDaemonConnector::framingKeepsAHalfReplyWithANestedObject()
{
    KivDaemonReplyFramer framer;
    // The inner objects are closed here but the outer one is not, so none of them may be returned
    // as a reply.
    QVERIFY(framer.takeReplies(R"({"id":5,"method":"get_prop","result":[{"a":1},{"b":{"c":2}})").isEmpty());
    const QList<QJsonObject> replies = framer.takeReplies("]}\r\n");
    QCOMPARE(replies.size(), 1);
    QCOMPARE(replies[0].value("id").toInt(), 5);
    QCOMPARE(replies[0].value("result").toArray().size(), 2);

    // The same through a connector: the relayed request gets the whole reply.
    RecordingConnector connector;
    RecordingClient client;
    char key[KivDaemonConnector::KeyLength];
    QVERIFY(connector.sendKivRequest_JsonValue(&client, R"({"id":1,"method":"get_prop"})", key));
    // The nested object carries the same id and method as the pending request. If it were taken
    // for a reply, the client would get that fragment and the real answer would find no request.
    connector.receiveData(R"({"id":1,"method":"get_prop","result":[{"id":1,"method":"get_prop"})");
    QVERIFY(client.replies.isEmpty());
    connector.receiveData("]}\r\n");
    QCOMPARE(client.replies, QByteArrayList{wire(R"({"id":1,"method":"get_prop","result":[{"id":1,"method":"get_prop"}]})")});
}

void TestDaemonConnector::framingDropsAReplyThatNeverEnds()
{
    KivDaemonReplyFramer framer;
    // Opens an object and a string in it and closes neither, so the framer has to hold all of it.
    const QByteArray chunk = "{\"result\":\"" + QByteArray(1024 * 1024, 'a');
    // The division rounds down and <= adds one more pass, which carries the total past the limit.
    // mid(2) takes off the opening brace and quote, so only the first chunk opens an object.
    for (int i = 0; i <= KivDaemonReplyFramer::MaxPendingBytes / chunk.size(); ++i)
        QVERIFY(framer.takeReplies(i == 0 ? chunk : chunk.mid(2)).isEmpty());
    // Past the limit the held text is dropped whole rather than cut to size.
    QCOMPARE(framer.pendingSize(), 0);
    // The string state must be reset along with the bytes; otherwise this reply would be read as
    // more text inside the open string.
    const QList<QJsonObject> replies = framer.takeReplies("{\"id\":4}\r\n");
    QCOMPARE(replies.size(), 1);
}

QTEST_GUILESS_MAIN(TestDaemonConnector)
#include "tst_daemonconnector.moc"
