// The daemon request protocol: every method and error text, the "set.light" translation and
// the topology nodes, against a backend that records what the lights would be asked.

#include "kivdaemonrequestprotocol.h"
#include "recordingbackend.h"

#include <QtTest>

using KivDaemonLib::KivDaemonRequestProtocol;
using KivDaemonLib::TAVRIMELREQUESTINFO;
using namespace Tavrimel;

// Lets a TavrimelInfo be a column of a test table, which stores its values as Qt meta types. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Tavrimel::TavrimelInfo)

class TestKivDaemonRequestProtocol : public QObject
{
    Q_OBJECT

private slots:
    void handleRequest_data();
    void handleRequest();
    void setLight_data();
    void setLight();
    void replyCarriesKeyAndMethod();
    void nullClientGetsNothing();
    void topologyNode_data();
    void topologyNode();
    void topologyNodeWithoutActionRecord();
    void topologyMergesCachedLights();
    void topologyJsonKeepsCallerIdAndMethod();
    void lightAddress_data();
    void lightAddress();

private:
    // What one request led to: the replies the client got and the calls the backend recorded, in
    // order.
    struct Outcome
    {
        QList<RecordingClient::Reply> replies;
        QStringList calls;
    };
    Outcome run(const QByteArray &request);

    // Shared by the tests of this object. run() empties the recorded calls, but lights put into
    // live or cached stay until the test takes them out again.
    RecordingBackend backend;
};

// Sends one request through a new protocol object and a new client, so nothing but the backend
// carries over between rows. The replies can be collected right after handleRequest() because it
// answers before it returns.
TestKivDaemonRequestProtocol::Outcome TestKivDaemonRequestProtocol::run(const QByteArray &request)
{
    backend.calls.clear();
    RecordingClient client;
    TAVRIMELREQUESTINFO record;
    record.key = QByteArray(32, 'k');
    record.client = &client;
    record.request = request;
    KivDaemonRequestProtocol protocol(backend);
    protocol.handleRequest(record);
    return Outcome{client.taken(), backend.calls};
}

// A recorded call reads as verb, did, method and parameters, so "set L1 toggle []" is a toggle
// sent to light L1 without parameters. An empty did leaves two blanks in a row.
void TestKivDaemonRequestProtocol::handleRequest_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply"); // empty: no reply at all
    QTest::addColumn<QStringList>("calls");

    const auto ok = [](int id, const char *method) {
        return QByteArrayLiteral("{\"id\":") + QByteArray::number(id) + ",\"method\":\"" + method + "\",\"result\":\"ok\"}\r\n";
    };
    const auto error = [](int id, const char *method, const char *text) {
        return QByteArrayLiteral("{\"id\":") + QByteArray::number(id) + ",\"method\":\"" + method + "\",\"result\":\""
               + text + "\"}\r\n";
    };
    // This reply has neither id nor method, since no request object could be read to take them
    // from.
    const QByteArray invalid("{\"result\":\"invalid format\"}\r\n");

    QTest::newRow("no JSON") << QByteArray("set_power on") << invalid << QStringList();
    // Valid JSON is not enough; the top level must be an object.
    QTest::newRow("JSON array") << QByteArray("[1,2]") << invalid << QStringList();
    QTest::newRow("empty text") << QByteArray() << invalid << QStringList();
    QTest::newRow("no method") << QByteArray("{\"id\":7}") << error(7, "", "method is empty") << QStringList();
    // The method is trimmed before the check, so blanks count as empty. A request without an id is
    // answered with 1.
    QTest::newRow("blank method, no id") << QByteArray("{\"method\":\"   \"}") << error(1, "", "method is empty")
                                         << QStringList();
    // A method that is not a string is treated like a missing one, while the id is still echoed.
    QTest::newRow("method no string") << QByteArray("{\"id\":2,\"method\":5}") << error(2, "", "method is empty")
                                      << QStringList();

    // The trailing CRLF is accepted, and the trimmed method is used both for the light and in the
    // reply.
    QTest::newRow("background power, framed, trimmed method")
        << QByteArray("{\"id\":3,\"method\":\" bg_set_power \",\"nodes\":[{\"did\":\"L1\",\"params\":[\"on\",\"smooth\",500]}]}\r\n")
        << ok(3, "bg_set_power") << QStringList{"set L1 bg_set_power [\"on\",\"smooth\",500]"};
    // An id that is present but not a whole number is answered with 0, unlike an absent id, which
    // gives 1. A node without params sends an empty array.
    QTest::newRow("id not a whole number")
        << QByteArray("{\"id\":1.5,\"method\":\"toggle\",\"nodes\":[{\"did\":\"L1\"}]}") << ok(0, "toggle")
        << QStringList{"set L1 toggle []"};
    QTest::newRow("id as text") << QByteArray("{\"id\":\"9\",\"method\":\"toggle\",\"nodes\":[{\"did\":\"L1\"}]}")
                                << ok(0, "toggle") << QStringList{"set L1 toggle []"};
    // The did text is split at the commas and empty parts are kept: "a,b,,c" makes four calls, the
    // third with an empty did.
    QTest::newRow("did list with an empty part")
        << QByteArray("{\"id\":4,\"method\":\"set_bright\",\"nodes\":[{\"did\":\"a,b,,c\",\"params\":[10]}]}")
        << ok(4, "set_bright")
        << QStringList{"set a set_bright [10]", "set b set_bright [10]", "set  set_bright [10]", "set c set_bright [10]"};
    // Id 2 is looked up and gives L2, so the did "x" is ignored. Id 9 is not in the table and
    // gives an empty did, and id 0 counts as no id, so the did L3 is used. The reply is "ok" in
    // spite of the unknown id.
    QTest::newRow("internal id wins over did, unknown id reaches no light")
        << QByteArray("{\"method\":\"set_rgb\",\"nodes\":[{\"id\":2,\"did\":\"x\",\"params\":[255]},{\"id\":9,\"params\":[1]},"
                      "{\"id\":0,\"did\":\"L3\",\"params\":[2]}]}")
        << ok(1, "set_rgb") << QStringList{"set L2 set_rgb [255]", "set  set_rgb [1]", "set L3 set_rgb [2]"};
    // For light commands a missing "nodes" and one of the wrong type give the same text. The
    // methods set.light, set.toplogy and set_ip report a missing one as "nodes is null".
    QTest::newRow("light command without nodes") << QByteArray("{\"id\":5,\"method\":\"set_power\"}")
                                                 << error(5, "set_power", "nodes is empty") << QStringList();
    QTest::newRow("light command, nodes no array") << QByteArray("{\"method\":\"set_power\",\"nodes\":{}}")
                                                   << error(1, "set_power", "nodes is empty") << QStringList();
    QTest::newRow("set_name goes the light-command way")
        << QByteArray("{\"method\":\"set_name\",\"nodes\":[{\"did\":\"L1\",\"params\":[\"Desk\"]}]}") << ok(1, "set_name")
        << QStringList{"set L1 set_name [\"Desk\"]"};

    // Reads get no reply from the protocol itself, not even an error when the target is missing.
    QTest::newRow("property read without target") << QByteArray("{\"method\":\"get_prop\",\"params\":[\"power\"]}")
                                                  << QByteArray() << QStringList();
    // The internal id "iid" goes before the did, and the target is handed on as an id, without
    // being translated to a did here.
    QTest::newRow("property read by internal id")
        << QByteArray("{\"id\":8,\"method\":\"get_prop\",\"iid\":4,\"did\":\"L1\",\"params\":[\"power\",\"bright\"]}")
        << QByteArray() << QStringList{"get iid:4 get_prop [\"power\",\"bright\"]"};
    // Params that are not an array are replaced by an empty one, and the read is still made.
    QTest::newRow("timer read by did, params no array")
        << QByteArray("{\"method\":\"cron_get\",\"did\":\"L1\",\"params\":{\"a\":1}}") << QByteArray()
        << QStringList{"get did:L1 cron_get []"};
    // The "bg_" prefix works for commands such as bg_set_power but not for reads.
    QTest::newRow("background property read is not a method")
        << QByteArray("{\"method\":\"bg_get_prop\",\"did\":\"L1\"}") << error(1, "bg_get_prop", "unsupport method")
        << QStringList();

    // The request asks the backend for ready lights only, and the reply has a node list in place
    // of a result.
    QTest::newRow("topology") << QByteArray("{\"id\":6,\"method\":\"get.topology\"}")
                              << QByteArray("{\"id\":6,\"method\":\"get.topology\",\"nodes\":[]}\r\n")
                              << QStringList{"lights readyOnly:1"};

    // L1 sends registered first and allowctrl second, whatever their order in the node. The node
    // without a did is skipped. For L2 the number 1 is no boolean and reads as false, and L3 has
    // neither flag, so nothing is called.
    QTest::newRow("set.toplogy flags")
        << QByteArray("{\"method\":\"set.toplogy\",\"nodes\":[{\"did\":\"L1\",\"allowctrl\":5,\"registered\":true},"
                      "{\"allowctrl\":1},{\"did\":\"L2\",\"registered\":1},{\"did\":\"L3\"}]}")
        << ok(1, "set.toplogy") << QStringList{"registered L1 1", "allowctrl L1 5", "registered L2 0"};
    QTest::newRow("set.toplogy without nodes") << QByteArray("{\"method\":\"set.toplogy\"}")
                                               << error(1, "set.toplogy", "nodes is null") << QStringList();
    QTest::newRow("set.toplogy, empty nodes") << QByteArray("{\"method\":\"set.toplogy\",\"nodes\":[]}")
                                              << error(1, "set.toplogy", "nodes is empty") << QStringList();
    // Only the spelling "set.toplogy" is recognised. Clients depend on that text, so the two names
    // are not interchangeable.
    QTest::newRow("set.topology is not a method")
        << QByteArray("{\"method\":\"set.topology\",\"nodes\":[{\"did\":\"L1\",\"registered\":true}]}")
        << error(1, "set.topology", "unsupport method") << QStringList();
    QTest::newRow("gateway") << QByteArray("{\"id\":2,\"method\":\"gateway_set.prop\"}")
                             << error(2, "gateway_set.prop", "unsupport method") << QStringList();

    QTest::newRow("set.light without nodes") << QByteArray("{\"method\":\"set.light\"}")
                                             << error(1, "set.light", "nodes is null") << QStringList();
    QTest::newRow("set.light, empty nodes") << QByteArray("{\"method\":\"set.light\",\"nodes\":[]}")
                                            << error(1, "set.light", "nodes is empty") << QStringList();
    // Nodes of the wrong type are reported as empty; only a missing key is reported as null.
    QTest::newRow("set.light, nodes no array") << QByteArray("{\"method\":\"set.light\",\"nodes\":\"L1\"}")
                                               << error(1, "set.light", "nodes is empty") << QStringList();
    QTest::newRow("set.light") << QByteArray("{\"method\":\"set.light\",\"nodes\":[{\"did\":\"L1\",\"toggle\":{\"x\":1}}]}")
                               << ok(1, "set.light") << QStringList{"set L1 toggle []"};

    // A node needs a "did" or an "ip" key as well as params. The second node has neither key and
    // the third has no params, so both are skipped. The last one passes because of its "ip" key,
    // but its did stays empty and the address comes from params.
    QTest::newRow("set_ip") << QByteArray("{\"method\":\"set_ip\",\"nodes\":[{\"did\":\"L1\",\"params\":[\"10.77.0.20\"]},"
                                          "{\"params\":[\"10.77.0.21\"]},{\"did\":\"L2\"},{\"ip\":\"x\",\"params\":[\"10.77.0.22\"]}]}")
                            << ok(1, "set_ip") << QStringList{"ip L1 10.77.0.20", "ip  10.77.0.22"};
    QTest::newRow("set_ip without nodes") << QByteArray("{\"method\":\"set_ip\"}") << error(1, "set_ip", "nodes is null")
                                          << QStringList();
    QTest::newRow("set_ip, empty nodes") << QByteArray("{\"method\":\"set_ip\",\"nodes\":[]}")
                                         << error(1, "set_ip", "nodes is empty") << QStringList();

    // Here params is an object with an "ip" entry, not an array as in the light commands.
    QTest::newRow("discover") << QByteArray("{\"id\":11,\"method\":\"discover\",\"params\":{\"ip\":\"10.77.0.11\"}}")
                              << ok(11, "discover") << QStringList{"discover 10.77.0.11"};
    QTest::newRow("discover without params") << QByteArray("{\"method\":\"discover\"}")
                                             << error(1, "discover", "params is null") << QStringList();
    QTest::newRow("discover, empty params") << QByteArray("{\"method\":\"discover\",\"params\":{}}")
                                            << error(1, "discover", "params not contains ip") << QStringList();
    // An address that isLightAddress() refuses, such as this multicast one, gives the same error
    // as a missing one, and no discovery is started.
    QTest::newRow("discover, no light address")
        << QByteArray("{\"method\":\"discover\",\"params\":{\"ip\":\"239.255.255.250\"}}")
        << error(1, "discover", "params not contains ip") << QStringList();
}

void TestKivDaemonRequestProtocol::handleRequest()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, calls);
    // The only internal id that resolves; rows use id 9 as the unknown case.
    backend.internalIds = {{2, QStringLiteral("L2")}};

    const Outcome outcome = run(request);

    // The calls are compared first, so they are also checked for the rows that expect no reply.
    QCOMPARE(outcome.calls, calls);
    if (reply.isEmpty()) {
        QCOMPARE(outcome.replies.size(), 0);
        return;
    }
    QCOMPARE(outcome.replies.size(), 1);
    QCOMPARE(outcome.replies.at(0).json, reply);
}

// Each row is a single entry of "nodes". One entry can turn into several light commands, or into
// none.
void TestKivDaemonRequestProtocol::setLight_data()
{
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<QStringList>("calls");

    // The protocol adds the effect "smooth" by itself, and the node's duration goes into each
    // command made from "set".
    QTest::newRow("set power and brightness")
        << QByteArray("{\"did\":\"L1\",\"duration\":300,\"set\":{\"p\":true,\"l\":50}}")
        << QStringList{"set L1 set_power [\"on\",\"smooth\",300]", "set L1 set_bright [50,\"smooth\",300]"};
    // Power comes first, then brightness, colour and temperature, however the keys are ordered.
    // Colour and temperature are both sent when both are given. A missing duration is 0.
    QTest::newRow("set in fixed order")
        << QByteArray("{\"did\":\"L1\",\"set\":{\"ct\":2700,\"c\":65280,\"l\":20,\"p\":false}}")
        << QStringList{"set L1 set_power [\"off\",\"smooth\",0]", "set L1 set_bright [20,\"smooth\",0]",
                       "set L1 set_rgb [65280,\"smooth\",0]", "set L1 set_ct_abx [2700,\"smooth\",0]"};
    QTest::newRow("set temperature only") << QByteArray("{\"did\":\"L1\",\"set\":{\"ct\":2700}}")
                                          << QStringList{"set L1 set_ct_abx [2700,\"smooth\",0]"};
    // The presence of a key decides whether a command is sent. A value of the wrong type still
    // sends it, read as 0 or as off.
    QTest::newRow("set, wrong types read as zero") << QByteArray("{\"did\":\"L1\",\"set\":{\"l\":\"50\",\"p\":1}}")
                                                   << QStringList{"set L1 set_power [\"off\",\"smooth\",0]",
                                                                  "set L1 set_bright [0,\"smooth\",0]"};
    // The text is "value/duration": "-20/500" gives -20 and 500, and "30" without a slash gives 30
    // and 0.
    QTest::newRow("adjust both") << QByteArray("{\"did\":\"L1\",\"adjust\":{\"l\":\"-20/500\",\"ct\":\"30\"}}")
                                 << QStringList{"set L1 adjust_bright [-20,500]", "set L1 adjust_ct [30,0]"};
    // "x" is no number and becomes 0, 7 is the duration, and the third part is ignored.
    QTest::newRow("adjust, bad numbers") << QByteArray("{\"did\":\"L1\",\"adjust\":{\"l\":\"x/7/9\"}}")
                                         << QStringList{"set L1 adjust_bright [0,7]"};
    // An empty object does not toggle. Any entry is enough, as the next row and the "x" entry in
    // the request table show.
    QTest::newRow("toggle, empty object") << QByteArray("{\"did\":\"L1\",\"toggle\":{}}") << QStringList();
    QTest::newRow("toggle") << QByteArray("{\"did\":\"L1\",\"toggle\":{\"on\":true}}") << QStringList{"set L1 toggle []"};
    // The ending "stay" becomes 1. The pause step turns into duration 1000 followed by the fixed
    // values 7,0,10, and the step of unknown type is dropped.
    QTest::newRow("flow, stay, pause step, unknown step")
        << QByteArray("{\"did\":\"L1\",\"flow\":{\"count\":4,\"ending\":{\"type\":\"stay\"},"
                      "\"tuples\":[{\"type\":\"pause\",\"duration\":1000},{\"type\":\"jump\",\"duration\":5}]}}")
        << QStringList{"set L1 start_cf [4,1,\"1000,7,0,10\"]"};
    // The ending "poweroff" becomes 2 and a missing count 0. A colour step is written with mode 1
    // and a temperature step with mode 2, where a missing brightness becomes 100. The third step
    // has neither colour nor temperature and is left out.
    QTest::newRow("flow, colour and temperature steps")
        << QByteArray("{\"did\":\"L1\",\"flow\":{\"ending\":{\"type\":\"poweroff\"},\"tuples\":["
                      "{\"type\":\"set\",\"duration\":500,\"set\":{\"c\":16711680,\"l\":80}},"
                      "{\"type\":\"set\",\"duration\":700,\"set\":{\"ct\":2700}},"
                      "{\"type\":\"set\",\"duration\":900,\"set\":{\"l\":5}}]}}")
        << QStringList{"set L1 start_cf [0,2,\"500,1,16711680,80,700,2,2700,100\"]"};
    // An ending that is not recognised gives 0, as does a missing one in the next row. A flow
    // without tuples is still sent, with empty text.
    QTest::newRow("flow, unknown ending restores") << QByteArray("{\"did\":\"L1\",\"flow\":{\"count\":1,\"ending\":{\"type\":\"x\"}}}")
                                                   << QStringList{"set L1 start_cf [1,0,\"\"]"};
    // The parts are sent as set, adjust, toggle and flow. The internal id 2 replaces the did in
    // all four, and the node's duration does not reach adjust, whose own text has none.
    QTest::newRow("internal id, all parts in order")
        << QByteArray("{\"id\":2,\"did\":\"x\",\"duration\":10,\"set\":{\"l\":1},\"adjust\":{\"l\":\"5\"},"
                      "\"toggle\":{\"a\":1},\"flow\":{\"count\":1}}")
        << QStringList{"set L2 set_bright [1,\"smooth\",10]", "set L2 adjust_bright [5,0]", "set L2 toggle []",
                       "set L2 start_cf [1,0,\"\"]"};
    QTest::newRow("empty node") << QByteArray("{}") << QStringList();
}

void TestKivDaemonRequestProtocol::setLight()
{
    QFETCH(QByteArray, node);
    QFETCH(QStringList, calls);
    backend.internalIds = {{2, QStringLiteral("L2")}};

    const Outcome outcome = run("{\"method\":\"set.light\",\"nodes\":[" + node + "]}");

    QCOMPARE(outcome.calls, calls);
    QCOMPARE(outcome.replies.size(), 1);
    // The reply is the same for all rows, including those where no light was asked to do anything.
    QCOMPARE(outcome.replies.at(0).json, QByteArray("{\"id\":1,\"method\":\"set.light\",\"result\":\"ok\"}\r\n"));
}

void TestKivDaemonRequestProtocol::replyCarriesKeyAndMethod()
{
    RecordingClient client;
    KivDaemonRequestProtocol protocol(backend);
    // One protocol object handles both requests, so a key held over from the first would show in
    // the second reply.
    for (const char *key : {"0123456789abcdef0123456789abcdef", "ffffffffffffffffffffffffffffffff"}) {
        TAVRIMELREQUESTINFO record;
        record.key = QByteArray(key);
        record.client = &client;
        record.request = "{\"id\":5,\"method\":\"bg_toggle\",\"nodes\":[{\"did\":\"L1\"}]}";
        protocol.handleRequest(record);
        // handleRequest() also writes the id and the method it read back into the caller's record.
        QCOMPARE(record.id, 5);
        QCOMPARE(record.method, QStringLiteral("bg_toggle"));
    }
    const QList<RecordingClient::Reply> replies = client.taken();
    QCOMPARE(replies.size(), 2);
    QCOMPARE(replies.at(0).key, QByteArray("0123456789abcdef0123456789abcdef"));
    QCOMPARE(replies.at(1).key, QByteArray("ffffffffffffffffffffffffffffffff"));
    QCOMPARE(replies.at(0).method, QByteArray("bg_toggle"));
    // The key travels beside the JSON, not in it, so both texts are equal.
    QCOMPARE(replies.at(0).json, replies.at(1).json);
}

void TestKivDaemonRequestProtocol::nullClientGetsNothing()
{
    KivDaemonRequestProtocol protocol(backend);
    // This test does not go through run(), so it has to empty the recorded calls itself.
    backend.calls.clear();
    TAVRIMELREQUESTINFO record;
    record.key = QByteArray(32, 'a');
    // The record's client is left unset. The command must reach the light all the same; only the
    // reply is dropped.
    record.request = "{\"method\":\"set_power\",\"nodes\":[{\"did\":\"L1\",\"params\":[\"on\",\"sudden\",0]}]}";
    protocol.handleRequest(record);
    QCOMPARE(backend.calls, QStringList{"set L1 set_power [\"on\",\"sudden\",0]"});
}

namespace {

// Fills the fields common to the topology rows with values that differ from the defaults, so a
// field that is not written shows up. The light state is left at its defaults.
TavrimelInfo light(const char *did, int deviceType, int lightType)
{
    TavrimelInfo info;
    info.setId(7);
    info.setDid(did);
    info.setName("Desk");
    info.setModel("m1");
    info.setIp("10.77.0.11");
    info.setSupport("set_power get_prop");
    info.setDeviceType(deviceType);
    info.setLightType(lightType);
    info.setStripLength(30);
    info.setAllowCtrl(3);
    info.setRegistered(true);
    info.setConnected(true);
    return info;
}

} // namespace

// QJsonObject keeps its keys sorted, so the expected nodes list them alphabetically and not in the
// order in which they are written.
void TestKivDaemonRequestProtocol::topologyNode_data()
{
    QTest::addColumn<TavrimelInfo>("info");
    QTest::addColumn<QByteArray>("node");

    // Only four state fields are set here; rgb 1 and the range from 1700 to 6500 are defaults of
    // the main record. Power is written as "on" or "off" and flowing as a number, while connected
    // and registered stay booleans.
    TavrimelInfo main = light("0x1", 0, 0);
    main.getActionInfo(0)->setBright(80);
    main.getActionInfo(0)->setColorMode(2);
    main.getActionInfo(0)->setCt(2700);
    main.getActionInfo(0)->setPower(true);
    QTest::newRow("main light") << main
                                << QByteArray("{\"allowctrl\":3,\"bright\":80,\"color_mode\":2,\"connected\":true,\"ct\":2700,"
                                              "\"device_type\":0,\"did\":\"0x1\",\"flowing\":0,\"hue\":0,\"id\":7,\"ip\":\"10.77.0.11\","
                                              "\"light_type\":0,\"max_ct\":6500,\"min_ct\":1700,\"model\":\"m1\",\"name\":\"Desk\","
                                              "\"power\":\"on\",\"registered\":true,\"rgb\":1,\"sat\":0,\"strip_lenth\":30,"
                                              "\"support\":\"set_power get_prop\"}");

    TavrimelInfo background = light("0x2", 2, 2);
    background.setBgProact(true);
    // Only the background record is changed, so the "bg_" keys must show 16711680 and flowing 1
    // while the main keys keep their defaults. Mixed-up records would show at once.
    background.getBgActionInfo()->setRgb(0xFF0000);
    background.getBgActionInfo()->setFlowing(true);
    QTest::newRow("with background light")
        << background
        << QByteArray("{\"allowctrl\":3,\"bg_bright\":1,\"bg_color_mode\":1,\"bg_ct\":1700,\"bg_flowing\":1,\"bg_hue\":0,"
                      "\"bg_max_ct\":6500,\"bg_min_ct\":1700,\"bg_power\":\"off\",\"bg_proact\":1,\"bg_rgb\":16711680,"
                      "\"bg_sat\":0,\"bright\":1,\"color_mode\":1,\"connected\":true,\"ct\":1700,\"device_type\":2,\"did\":\"0x2\","
                      "\"flowing\":0,\"hue\":0,\"id\":7,\"ip\":\"10.77.0.11\",\"light_type\":2,\"max_ct\":6500,\"min_ct\":1700,"
                      "\"model\":\"m1\",\"name\":\"Desk\",\"power\":\"off\",\"registered\":true,\"rgb\":1,\"sat\":0,"
                      "\"strip_lenth\":30,\"support\":\"set_power get_prop\"}");

    // With device type 16 the node also has rotation_angle and tessel_topology, which are absent
    // from the two rows above.
    TavrimelInfo tessel = light("0x3", 16, 0);
    tessel.setRotationAngle(90);
    tessel.setTesselTopology({1, 3, 2});
    QTest::newRow("Tessel") << tessel
                            << QByteArray("{\"allowctrl\":3,\"bright\":1,\"color_mode\":1,\"connected\":true,\"ct\":1700,"
                                          "\"device_type\":16,\"did\":\"0x3\",\"flowing\":0,\"hue\":0,\"id\":7,\"ip\":\"10.77.0.11\","
                                          "\"light_type\":0,\"max_ct\":6500,\"min_ct\":1700,\"model\":\"m1\",\"name\":\"Desk\","
                                          "\"power\":\"off\",\"registered\":true,\"rgb\":1,\"rotation_angle\":90,\"sat\":0,"
                                          "\"strip_lenth\":30,\"support\":\"set_power get_prop\",\"tessel_topology\":[1,3,2]}");

}

void TestKivDaemonRequestProtocol::topologyNode()
{
    QFETCH(TavrimelInfo, info);
    QFETCH(QByteArray, node);
    QJsonObject object;
    KivDaemonRequestProtocol::writeTavrimelInfoJson(info, object);
    QCOMPARE(QJsonDocument(object).toJson(QJsonDocument::Compact), node);
}

// A copy always has a main record, so this one is written straight from the original.
void TestKivDaemonRequestProtocol::topologyNodeWithoutActionRecord()
{
    // With no main record, the keys taken from it, such as power, bright and ct, are left out
    // rather than written with default values.
    TavrimelInfo bare;
    bare.setDid("0x4");
    QJsonObject object;
    KivDaemonRequestProtocol::writeTavrimelInfoJson(bare, object);
    QCOMPARE(QJsonDocument(object).toJson(QJsonDocument::Compact),
             QByteArray("{\"allowctrl\":0,\"connected\":false,\"device_type\":0,\"did\":\"0x4\",\"id\":0,\"ip\":\"\","
                        "\"light_type\":0,\"model\":\"\",\"name\":\"\",\"registered\":false,\"strip_lenth\":0,"
                        "\"support\":\"\"}"));
}

void TestKivDaemonRequestProtocol::topologyMergesCachedLights()
{
    backend.live = {light("A", 0, 0)};
    TavrimelInfo cachedA = light("A", 0, 0);
    // The cached copy of A disagrees with the live one, so the check below shows that the live
    // light wins and is listed once.
    cachedA.setConnected(false);
    TavrimelInfo cachedB = light("B", 0, 0);
    // Set to connected on purpose: a light known only from the cache must come back as not
    // connected.
    cachedB.setConnected(true);
    // Dids are compared case-sensitively, so "b" is a third light and no duplicate of "B".
    TavrimelInfo cachedBDifferentCase = light("b", 0, 0);
    backend.cached = {cachedA, cachedB, cachedBDifferentCase};
    KivDaemonRequestProtocol protocol(backend);

    // The entry already in the list must be gone afterwards; three lights are left, the live one
    // first and then the cached ones in their order.
    QList<TavrimelInfo> lights{light("stale", 0, 0)};
    protocol.getTopology(lights, false);
    QCOMPARE(lights.size(), 3);
    QCOMPARE(lights.at(0).getDid(), std::string("A"));
    QVERIFY(lights.at(0).isConnected());
    QCOMPARE(lights.at(1).getDid(), std::string("B"));
    QVERIFY(!lights.at(1).isConnected());
    QCOMPARE(lights.at(2).getDid(), std::string("b"));

    backend.calls.clear();
    // When only ready lights are wanted the cache is left out, so of the three just the live one
    // remains.
    protocol.getTopology(lights, true);
    QCOMPARE(lights.size(), 1);
    QCOMPARE(backend.calls, QStringList{"lights readyOnly:1"});
    // The backend outlives this test, so its lights are removed to keep them out of later
    // topologies.
    backend.live.clear();
    backend.cached.clear();
}

void TestKivDaemonRequestProtocol::topologyJsonKeepsCallerIdAndMethod()
{
    backend.live = {light("A", 0, 0)};
    KivDaemonRequestProtocol protocol(backend);
    // Values the caller has put in are not overwritten, only the nodes are added. An empty object,
    // as below, gets id 1 and the method name.
    QJsonObject reply{{QStringLiteral("id"), 42}, {QStringLiteral("method"), QStringLiteral("mine")}};
    protocol.getTopologyJson(reply, false);
    QCOMPARE(reply.value("id").toInt(), 42);
    QCOMPARE(reply.value("method").toString(), QStringLiteral("mine"));
    QCOMPARE(reply.value("nodes").toArray().size(), 1);

    QJsonObject fresh;
    protocol.getTopologyJson(fresh, false);
    QCOMPARE(fresh.value("id").toInt(), 1);
    QCOMPARE(fresh.value("method").toString(), QStringLiteral("get.topology"));
    backend.live.clear();
}

void TestKivDaemonRequestProtocol::lightAddress_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<bool>("valid");
    QTest::newRow("light") << "10.77.0.11" << true;
    QTest::newRow("public") << "8.8.8.8" << true;
    QTest::newRow("any") << "0.0.0.0" << false;
    QTest::newRow("broadcast") << "255.255.255.255" << false;
    QTest::newRow("multicast") << "239.255.255.250" << false;
    QTest::newRow("loopback") << "127.0.0.1" << false;
    QTest::newRow("short form") << "10.1" << false;
    QTest::newRow("out of range") << "10.77.0.256" << false;
    // Unlike dids and methods, the address is not trimmed, so a leading blank makes it invalid.
    QTest::newRow("blank around") << " 10.77.0.11" << false;
    QTest::newRow("IPv6") << "::1" << false;
    QTest::newRow("host name") << "light.local" << false;
    QTest::newRow("empty") << "" << false;
}

void TestKivDaemonRequestProtocol::lightAddress()
{
    QFETCH(QString, ip);
    QFETCH(bool, valid);
    QCOMPARE(KivDaemonRequestProtocol::isLightAddress(ip), valid);
}

// The protocol is called directly and answers before returning, so these tests need no application
// object or event loop.
QTEST_APPLESS_MAIN(TestKivDaemonRequestProtocol)
#include "tst_kivdaemonrequestprotocol.moc"
