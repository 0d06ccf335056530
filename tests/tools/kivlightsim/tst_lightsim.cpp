/*
 * Talks to simulated lights over real UDP and TCP sockets and checks what they answer, record and
 * keep as state. One simulator, started before the first test, serves the four lights of kLights
 * to the whole class, so state carries over from test to test while faults are cleared in between.
 * A test usually sends from a socket of its own and then looks at the same light from the other
 * side, through `lights`: its state, its description or its records of received messages. Commands
 * over UDP need a token fetched first; the TCP requests here go without one. Outside the test LAN
 * the class is skipped before the simulator starts.
 */
#include "lightpeer.h"
#include "lightsimulator.h"
#include "testlan.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace LightPeer;

namespace {

// The first four addresses that KivTest::lightIp counts out, 11 + n for n from 0 to 3. They have
// to match the entries of kLights.
const QString kBulb = QStringLiteral("10.77.0.11");
const QString kNorv = QStringLiteral("10.77.0.12");
const QString kTessel = QStringLiteral("10.77.0.13");
const QString kPlain = QStringLiteral("10.77.0.14");
// No entry of kLights uses this address, so the move test can take it and give it back.
const QString kMovedTo = QStringLiteral("10.77.0.100");

// Tests further down rely on these values: the names, the strip length 40, the rotation 90 and the
// topology come back through get_prop, and port 55450 shows up in a search reply. kBulb has no
// port here and is reached at 55443. The last light lists its own methods, with udp_new in place
// of udp_sess_new, which the token tests need.
const char kLights[] = R"([
  {"address": "10.77.0.11", "did": "bulb-a", "name": "Desk", "model": "kivbulb"},
  {"address": "10.77.0.12", "did": "norv-b", "name": "Bed", "model": "norv1", "background": true, "port": 55450},
  {"address": "10.77.0.13", "did": "tessel-c", "name": "Wall", "model": "TesselGrid", "stripLength": 40,
   "rotation": 90, "topology": [1, 3, 2]},
  {"address": "10.77.0.14", "did": "plain-d", "name": "Old", "support": "get_prop set_power udp_new udp_keep_alive chroma"}
])";

// Follows a dotted path one object at a time: "main.flow.action" takes "main", then "flow", then
// "action". A missing step reads as an empty object, so the result is an undefined value that
// differs from whatever a test expects. A key that itself holds a dot cannot be reached.
QJsonValue at(const QJsonObject &object, const QString &path)
{
    QJsonValue value = object;
    for (const QString &key : path.split(QLatin1Char('.')))
        value = value.toObject().value(key);
    return value;
}

// Gives the address and port in the form of a record's "from" field, so a test can pick out the
// records of its own socket. The socket must be bound or connected by then, or it has no local
// port to show.
QString endpointOf(const QAbstractSocket &socket)
{
    return QStringLiteral("%1:%2").arg(socket.localAddress().toString()).arg(socket.localPort());
}

// [method, params] pairs.
using Commands = QList<QJsonArray>;

} // namespace

// The tests run in the order of their declaration, on the same lights. Brightness, power and the
// like stay as the last test left them, so a test that depends on a value sets it first.
class LightSimTest : public QObject
{
    Q_OBJECT

private:
    // Declared before `lights`, so it is destroyed after it: the folder with the configuration and
    // the records is still there when the simulator object goes.
    QTemporaryDir dir;
    KivTest::LightSimulator lights;

    // Runs [method, params] pairs on a light's UDP session; every one must be acknowledged.
    bool runCommands(const QString &light, const Commands &commands)
    {
        QUdpSocket socket;
        if (!bindDaemonSide(socket))
            return false;
        // Asking for a token retires the one the light gave before, so a caller must not go on
        // using an older token for this light after runCommands.
        const QString token = acquireToken(socket, light);
        int id = 10;
        for (const QJsonArray &cmd : commands) {
            const QJsonObject answer = command(socket, light, token, ++id, cmd.at(0).toString(), cmd.at(1).toArray());
            // An answer without a result reads as an empty array and so counts as a failure, like
            // an error. The run stops there, and the commands before it stay in effect.
            if (answer.value(QStringLiteral("result")).toArray() != QJsonArray{QStringLiteral("ok")}) {
                qWarning() << "not acknowledged:" << cmd << answer;
                return false;
            }
        }
        return true;
    }

    // Returns the reply's text under "data", or an empty object when no reply from that light
    // came.
    QJsonObject searchReplyFrom(QUdpSocket &socket, const QString &light)
    {
        // Replies of other lights to the same search may come first; they are read and dropped, so
        // a later call on this socket no longer finds them.
        for (QNetworkDatagram datagram = nextDatagram(socket); datagram.isValid(); datagram = nextDatagram(socket)) {
            if (datagram.senderAddress() == QHostAddress(light))
                return QJsonObject{{"data", QString::fromUtf8(datagram.data())}};
        }
        return QJsonObject();
    }

    // Builds the reply from what the simulator currently says of the light, so it also fits after
    // a move or a new name. Field order and line ends count, because callers compare whole byte
    // arrays.
    QByteArray expectedReply(const QString &light)
    {
        const QJsonObject d = lights.describe(light);
        return QStringLiteral("HTTP/1.1 200 OK\r\nCache-Control: max-age=3600\r\nLocation: tavrimel://%1:%2\r\n"
                              "id: %3\r\nmodel: %4\r\nsupport: %5\r\nname: %6\r\n")
            .arg(d.value("address").toString())
            .arg(d.value("port").toInt())
            .arg(d.value("did").toString(), d.value("model").toString(), d.value("support").toString(),
                 d.value("name").toString())
            .toUtf8();
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase keeps the test functions from running, so they need no check of
        // their own.
        KIV_REQUIRE_TESTLAN();
        QVERIFY(dir.isValid());
        QFile file(dir.filePath("lights.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kLights);
        // Closing writes out what is still buffered; the simulator started next has to find the
        // complete file.
        file.close();
        QVERIFY2(lights.start({"--config", file.fileName()}, dir.filePath("records")), qPrintable(lights.lastError()));
        QCOMPARE(lights.lights(), 4);
    }

    void cleanupTestCase()
    {
        // This function runs even when initTestCase has skipped, and then there is no started
        // simulator to stop.
        if (KivTest::insideTestLan())
            QVERIFY2(lights.stop(), qPrintable(lights.lastError()));
    }

    void cleanup()
    {
        if (!KivTest::insideTestLan())
            return;
        // Runs after every test and every data row, failed ones included, so a fault set by one
        // test cannot spoil the next. It does not put back power, colours or names.
        QVERIFY2(lights.clearFaults(), qPrintable(lights.lastError()));
    }

    void searchGetsTheExactReplies()
    {
        // Pins the length of the search text that the other tests send as well, so an edit to it
        // shows up here first.
        QCOMPARE(kSearch.size(), 86);
        QUdpSocket socket;
        QVERIFY(bindDaemonSide(socket));
        socket.writeDatagram(kSearch, group(), kSearchPort);
        QHash<QString, QByteArray> replies;
        // The four replies may come in any order, so they are filed by sender. If one light
        // answered twice, another would be missing from the hash and would compare as an empty
        // reply.
        for (int i = 0; i < 4; ++i) {
            const QNetworkDatagram reply = nextDatagram(socket);
            QVERIFY(reply.isValid());
            replies.insert(reply.senderAddress().toString(), reply.data());
        }
        for (const QString &light : {kBulb, kNorv, kTessel, kPlain})
            QCOMPARE(replies.value(light), expectedReply(light));
        // expectedReply takes the port from the simulator itself; this check against the
        // configured number does not.
        QVERIFY(replies.value(kNorv).contains("Location: tavrimel://10.77.0.12:55450\r\n"));
    }

    void probeGetsOnlyThatLight()
    {
        const int bulbRecords = lights.records(kBulb).size();
        QUdpSocket socket;
        QVERIFY(bindDaemonSide(socket));
        // The same search text, sent to one address instead of the multicast group.
        socket.writeDatagram(kSearch, QHostAddress(kNorv), kSearchPort);
        const QNetworkDatagram reply = nextDatagram(socket);
        QCOMPARE(reply.senderAddress(), QHostAddress(kNorv));
        QCOMPARE(reply.data(), expectedReply(kNorv));
        // An unchanged count shows that the bulb did not even receive the search, which its
        // missing reply alone would not prove.
        QCOMPARE(lights.records(kBulb).size(), bulbRecords);
    }

    void otherSearchesGetNoReply()
    {
        // Differs from a search for lights in its ST line.
        const QByteArray other = "M-SEARCH * HTTP/1.1\r\nHOST: 239.255.255.250:1982\r\nST: other_thing\r\n";
        QUdpSocket socket;
        QVERIFY(bindDaemonSide(socket));
        socket.writeDatagram(other, group(), kSearchPort);
        // Silence cannot be told from a late reply at the socket, so the test waits for the
        // light's own record of the message: it proves the arrival, and its empty "reply" that
        // nothing was sent back.
        const QJsonObject record = lights.waitForRecord(kBulb, [&](const QJsonObject &r) {
            return r.value("message").toString().toUtf8() == other;
        });
        QCOMPARE(record.value("via").toString(), QStringLiteral("search"));
        QCOMPARE(record.value("from").toString(), endpointOf(socket));
        // An empty record would pass this check too; the comparisons of "via" and "from" before it
        // rule that out.
        QCOMPARE(record.value("reply").toString(), QString());
    }

    void tokenExchange_data()
    {
        QTest::addColumn<QString>("light");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("answerMethod"); // empty: an error is expected

        QTest::newRow("session names") << kBulb << "udp_sess_new" << "udp_sess_token";
        QTest::newRow("chroma session") << kBulb << "udp_chroma_sess_new" << "udp_sess_token";
        QTest::newRow("plain names") << kPlain << "udp_new" << "udp_token";
        // The support list of kPlain has udp_new but not udp_sess_new.
        QTest::newRow("names the light lacks") << kPlain << "udp_sess_new" << "";
    }

    void tokenExchange()
    {
        QFETCH(QString, light);
        QFETCH(QString, method);
        QFETCH(QString, answerMethod);
        QUdpSocket socket;
        QVERIFY(bindDaemonSide(socket));
        // Sent without a token, since this is the request that fetches one.
        const QJsonObject answer = udpRequest(socket, light, {{"id", 7}, {"method", method}, {"params", QJsonArray()}});
        QCOMPARE(answer.value("id").toInt(), 7);
        if (answerMethod.isEmpty()) {
            QVERIFY(answer.contains("error"));
            return;
        }
        QCOMPARE(answer.value("method").toString(), answerMethod);
        const QString token = answer.value("params").toObject().value("token").toString();
        QVERIFY(!token.isEmpty());
        // The simulator must hold the very token it handed out, because later commands are checked
        // against it.
        QCOMPARE(lights.describe(light).value("token").toString(), token);
    }

    void commandsNeedTheCurrentToken()
    {
        QUdpSocket socket;
        QVERIFY(bindDaemonSide(socket));
        const QString token = acquireToken(socket, kBulb);
        const QJsonArray on{"on", "smooth", 30};
        // First no token at all, then one with a character too many, then the right one: the same
        // command is accepted only the third time, so the refusals are due to the token.
        QVERIFY(udpRequest(socket, kBulb, {{"id", 2}, {"method", "set_power"}, {"params", on}}).contains("error"));
        QVERIFY(command(socket, kBulb, token + "x", 3, "set_power", on).contains("error"));
        QCOMPARE(command(socket, kBulb, token, 4, "set_power", on).value("result").toArray(), QJsonArray{"ok"});

        // The parameters are a flat array, the name followed by its value, not an object.
        const QJsonObject heartbeat = command(socket, kBulb, token, 5, "udp_sess_keep_alive", {"keeplive_interval", 10});
        QCOMPARE(heartbeat.value("id").toInt(), 5);
        QVERIFY(!heartbeat.contains("method"));
        const QByteArray text = line(heartbeat);
        QVERIFY(text.contains("token") && text.contains(token.toUtf8()) && !text.contains("first"));

        // A second request from the same socket gives a new token, and the old one is refused from
        // then on. There is one current token for the light, not a set of valid ones.
        const QString renewed = acquireToken(socket, kBulb);
        QVERIFY(renewed != token);
        QVERIFY(command(socket, kBulb, token, 6, "set_power", on).contains("error"));
        QCOMPARE(command(socket, kBulb, renewed, 7, "set_power", on).value("result").toArray(), QJsonArray{"ok"});
    }

    void plainKeepAliveIsAnswered()
    {
        QUdpSocket socket;
        QVERIFY(bindDaemonSide(socket));
        // The light without the session names: its token comes from udp_new, and the answer to its
        // keep-alive has the token at the top level beside a result.
        const QString token = acquireToken(socket, kPlain, "udp_new");
        const QJsonObject heartbeat = command(socket, kPlain, token, 3, "udp_keep_alive", {"keeplive_interval", 10});
        QCOMPARE(heartbeat.value("token").toString(), token);
        QVERIFY(heartbeat.contains("result"));
    }

    void commandsChangeTheState_data()
    {
        QTest::addColumn<QString>("light");
        QTest::addColumn<Commands>("commands");
        QTest::addColumn<QJsonObject>("expected"); // state path -> value

        auto cmd = [](const char *method, const QJsonArray &params) { return QJsonArray{method, params}; };
        QTest::newRow("set_power") << kBulb << Commands{cmd("set_power", {"off", "smooth", 500})}
                                   << QJsonObject{{"main.power", false}};
        // Switched off first, so that the toggle has a known start and must end at on, whatever
        // the row before left.
        QTest::newRow("toggle") << kBulb << Commands{cmd("set_power", {"off"}), cmd("toggle", {})}
                                << QJsonObject{{"main.power", true}};
        QTest::newRow("set_bright") << kBulb << Commands{cmd("set_bright", {42, "smooth", 30})}
                                    << QJsonObject{{"main.bright", 42}};
        QTest::newRow("set_rgb") << kBulb << Commands{cmd("set_rgb", {0x00FF00, "sudden", 0})}
                                 << QJsonObject{{"main.rgb", 0x00FF00}, {"main.color_mode", 1}};
        // 9000 is above the range and still acknowledged; it is brought down to 6500, the value
        // this light also reports as max_ct.
        QTest::newRow("set_ct_abx within the limits")
            << kBulb << Commands{cmd("set_ct_abx", {9000, "smooth", 100})}
            << QJsonObject{{"main.ct", 6500}, {"main.color_mode", 2}};
        QTest::newRow("set_hsv") << kBulb << Commands{cmd("set_hsv", {120, 80, "smooth", 100})}
                                 << QJsonObject{{"main.hue", 120}, {"main.sat", 80}, {"main.color_mode", 3}};
        // The light is off before the scene, so power can only be on because the scene switched it
        // on.
        QTest::newRow("set_scene color")
            << kBulb << Commands{cmd("set_power", {"off"}), cmd("set_scene", {"color", 0xFF0000, 30, 0, "smooth"})}
            << QJsonObject{{"main.power", true}, {"main.rgb", 0xFF0000}, {"main.bright", 30}, {"main.color_mode", 1}};
        QTest::newRow("set_scene ct") << kBulb << Commands{cmd("set_scene", {"ct", 2700, 60, 100, "smooth"})}
                                      << QJsonObject{{"main.ct", 2700}, {"main.bright", 60}, {"main.color_mode", 2}};
        // The adjustment is relative: 50 - 20 = 30.
        QTest::newRow("adjust_bright") << kBulb << Commands{cmd("set_bright", {50}), cmd("adjust_bright", {-20, 500})}
                                       << QJsonObject{{"main.bright", 30}};
        // The flow text is read in groups of four numbers, here 500,1,16711680,100 and
        // 800,2,2700,50; 16711680 is 0xFF0000. The second parameter is the one that comes back as
        // the flow's action.
        QTest::newRow("start_cf") << kBulb
                                  << Commands{cmd("start_cf", {0, 1, "500,1,16711680,100,800,2,2700,50"})}
                                  << QJsonObject{{"main.flowing", true}, {"main.flow.action", 1}};
        QTest::newRow("stop_cf") << kBulb << Commands{cmd("start_cf", {0, 0, "1000,7,0,10"}), cmd("stop_cf", {})}
                                 << QJsonObject{{"main.flowing", false}};
        QTest::newRow("cron_add") << kBulb << Commands{cmd("cron_add", {0, 15})} << QJsonObject{{"cron_delay", 15}};
        // Ends at "Desk" again, the name that getPropAnswersByPosition expects of this light later
        // on.
        QTest::newRow("set_name") << kBulb << Commands{cmd("set_name", {"Kitchen"}), cmd("set_name", {"Desk"})}
                                  << QJsonObject{{"name", "Desk"}};
        // The main light is switched on first, so the row also shows that the bg_ command leaves
        // it alone.
        QTest::newRow("background power") << kNorv << Commands{cmd("set_power", {"on"}), cmd("bg_set_power", {"off", "smooth", 30})}
                                          << QJsonObject{{"bg.power", false}, {"main.power", true}};
        QTest::newRow("background scene")
            << kNorv << Commands{cmd("bg_set_scene", {"color", 0x0000FF, 70, 0, "smooth"})}
            << QJsonObject{{"bg.rgb", 0x0000FF}, {"bg.bright", 70}, {"bg.power", true}};
        QTest::newRow("segments") << kTessel << Commands{cmd("set_segment_rgb", {0xFF0000, 0x00FF00, 0x0000FF})}
                                  << QJsonObject{{"segments", QJsonArray{0xFF0000, 0x00FF00, 0x0000FF}}};
        // Red, red, red, red, green, green: the daemon's Base64 form of two LEDs per colour.
        QTest::newRow("update_leds") << kTessel
                                     << Commands{cmd("update_leds", {QString::fromLatin1(QByteArray::fromHex(
                                                    "FF0000FF0000FF0000FF000000FF0000FF00").toBase64())})}
                                     << QJsonObject{{"leds", QJsonArray{0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00}}};
        const QJsonObject wave{{"mode", "wave"}, {"speed", 255}};
        QTest::newRow("activate_fx_mode") << kTessel << Commands{cmd("activate_fx_mode", {wave})}
                                          << QJsonObject{{"fx_modes", QJsonArray{wave}}};
        // An effect is activated first; otherwise the list could be empty without
        // deactivate_fx_mode doing anything.
        QTest::newRow("deactivate_fx_mode") << kTessel
                                            << Commands{cmd("activate_fx_mode", {wave}), cmd("deactivate_fx_mode", {})}
                                            << QJsonObject{{"fx_modes", QJsonArray()}};
        QTest::newRow("update_music_data") << kTessel << Commands{cmd("update_music_data", {1, 2, 3})}
                                           << QJsonObject{{"music_data", QJsonArray{1, 2, 3}}};
    }

    void commandsChangeTheState()
    {
        QFETCH(QString, light);
        QFETCH(Commands, commands);
        QFETCH(QJsonObject, expected);
        QVERIFY(runCommands(light, commands));
        const QJsonObject state = lights.state(light);
        // Only the listed paths are compared, so a command may change more than its row says
        // without failing here.
        for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
            QCOMPARE(at(state, it.key()), it.value());
    }

    void badCommandsAreAnsweredWithAnError_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QJsonArray>("params");
        QTest::addColumn<QString>("message");

        QTest::newRow("brightness 0") << "set_bright" << QJsonArray{0} << "invalid params";
        QTest::newRow("colour as text") << "set_rgb" << QJsonArray{"red"} << "invalid params";
        // Three numbers, one short of a complete group of four.
        QTest::newRow("broken flow") << "start_cf" << QJsonArray{1, 0, "500,1,255"} << "invalid params";
        QTest::newRow("unknown method") << "set_disco" << QJsonArray() << "method not supported";
        // kTessel accepts this method. A light that lacks it answers as if the method did not
        // exist at all.
        QTest::newRow("method not in support") << "set_segment_rgb" << QJsonArray{255} << "method not supported";
    }

    void badCommandsAreAnsweredWithAnError()
    {
        QFETCH(QString, method);
        QFETCH(QJsonArray, params);
        QFETCH(QString, message);
        // The whole state is compared, not just the property concerned, so a command that is
        // refused halfway must not leave a partial change. It is taken before the token request,
        // which therefore must not alter the state either.
        const QJsonObject before = lights.state(kBulb);
        QUdpSocket socket;
        QVERIFY(bindDaemonSide(socket));
        const QJsonObject answer = command(socket, kBulb, acquireToken(socket, kBulb), 9, method, params);
        QCOMPARE(answer.value("id").toInt(), 9);
        QCOMPARE(at(answer, "error.message").toString(), message);
        QCOMPARE(lights.state(kBulb), before);
    }

    void getPropAnswersByPosition_data()
    {
        QTest::addColumn<QString>("light");
        QTest::addColumn<QJsonArray>("names");
        QTest::addColumn<QJsonArray>("expected");

        const QJsonArray main{"bright", "color_mode", "rgb", "ct", "max_ct", "min_ct", "hue", "sat", "flowing"};
        // These follow from the setup in the test function. 1193046 is 0x123456, and the colour
        // mode is 1 because set_rgb is the last colour command, while ct, hue and sat keep what
        // the earlier commands set. Values come as text, except for flowing, which is a number.
        const QJsonArray mainValues{"80", "1", "1193046", "3000", "6500", "1700", "10", "20", 0};
        const QJsonArray bg{"bg_power", "bg_bright", "bg_lmode", "bg_rgb", "bg_ct", "bg_max_ct",
                            "bg_min_ct", "bg_hue", "bg_sat", "bg_flowing", "bg_proact"};
        // The background's mode is 2, since its last colour command sets the colour temperature;
        // 255 is still the colour set before that.
        const QJsonArray bgValues{"off", "30", "2", "255", "2700", "6500", "1700", "0", "0", 0, "0"};
        // Appends element by element, because appending the array itself would add it as a single
        // nested element. The first array is taken by value, so main and bg stay unchanged for the
        // next row.
        auto join = [](QJsonArray a, const QJsonArray &b) {
            for (const QJsonValue &v : b)
                a.append(v);
            return a;
        };
        QTest::newRow("bulb, 12 names") << kBulb << join({"name", "strip_lenth", "power"}, main)
                                        << join({"Desk", "0", "on"}, mainValues);
        // 3 + 9 + 11 names. This light is asked for main_power where the other rows ask for power.
        QTest::newRow("background light, 23 names")
            << kNorv << join(join({"name", "strip_lenth", "main_power"}, main), bg)
            << join(join({"Bed", "0", "on"}, mainValues), bgValues);
        // 3 + 9 + 2 names. 40, 90 and the topology come from kLights; the topology is configured
        // as an array but answered as one text, "1,3,2".
        QTest::newRow("tessel, 14 names") << kTessel
                                          << join(join({"name", "strip_lenth", "power"}, main), {"rotation_angle", "tessel_topology"})
                                          << join(join({"Wall", "40", "on"}, mainValues), {"90", "1,3,2"});
        // A name the light does not know gets an empty text in its place, so the answers after it
        // keep their positions. For the bulb, which has no background light, bg_power is such a
        // name.
        QTest::newRow("unknown names") << kBulb << QJsonArray{"nonesuch", "bg_power"} << QJsonArray{"", ""};
    }

    void getPropAnswersByPosition()
    {
        QFETCH(QString, light);
        QFETCH(QJsonArray, names);
        QFETCH(QJsonArray, expected);
        auto cmd = [](const char *method, const QJsonArray &params) { return QJsonArray{method, params}; };
        // The order matters: the last of the three colour commands decides the colour mode that is
        // expected.
        Commands setup{cmd("set_hsv", {10, 20}), cmd("set_ct_abx", {3000}), cmd("set_rgb", {0x123456}),
                         cmd("set_bright", {80}), cmd("set_power", {"on"})};
        if (light == kNorv) {
            for (const QJsonArray &c : {cmd("bg_set_rgb", {255}), cmd("bg_set_hsv", {0, 0}), cmd("bg_set_ct_abx", {2700}),
                                        cmd("bg_set_bright", {30}), cmd("bg_set_power", {"off"})})
                setup.append(c);
        }
        QVERIFY(runCommands(light, setup));

        QTcpSocket socket;
        // The port is asked for, since kNorv does not listen at 55443.
        socket.connectToHost(light, quint16(lights.describe(light).value("port").toInt()));
        QVERIFY(socket.waitForConnected(5000));
        const QJsonObject answer = tcpRequest(socket, {{"id", 3}, {"method", "get_prop"}, {"params", names}});
        QCOMPARE(answer.value("id").toInt(), 3);
        // Order and JSON type both count: the number 0 and the text "0" are different here.
        QCOMPARE(answer.value("result").toArray(), expected);
    }

    void cronGetAnswersTheTimer()
    {
        QTcpSocket socket;
        socket.connectToHost(kBulb, 55443);
        QVERIFY(socket.waitForConnected(5000));
        const QJsonObject get{{"id", 4}, {"method", "cron_get"}, {"params", QJsonArray{0}}};
        // The timer is set through a UDP session and read over TCP, so both have to reach the same
        // state.
        QVERIFY(runCommands(kBulb, {QJsonArray{"cron_add", QJsonArray{0, 15}}}));
        QCOMPARE(tcpRequest(socket, get).value("result").toArray(),
                 (QJsonArray{QJsonObject{{"type", 0}, {"delay", 15}, {"mix", 0}}}));
        QVERIFY(runCommands(kBulb, {QJsonArray{"cron_del", QJsonArray{0}}}));
        // With the timer deleted the answer is an empty list, not an error.
        QCOMPARE(tcpRequest(socket, get).value("result").toArray(), QJsonArray());
    }

    void propsFollowEveryChange()
    {
        // Fixes the starting values before the connection exists, so these changes cannot turn up
        // among the messages read below.
        QVERIFY(runCommands(kBulb, {QJsonArray{"set_bright", QJsonArray{50}}, QJsonArray{"set_power", QJsonArray{"on"}}}));
        QTcpSocket socket;
        socket.connectToHost(kBulb, 55443);
        QVERIFY(socket.waitForConnected(5000));
        // A connect can succeed before the simulator has taken the connection up, and a change
        // made in between would not be sent to it. The wait also lets connections of earlier tests
        // drop out of the count.
        QTRY_COMPARE(lights.describe(kBulb).value("tcpConnections").toInt(), 1);

        // A command that changes nothing sends nothing, so the first message is the second change.
        QVERIFY(runCommands(kBulb, {QJsonArray{"set_bright", QJsonArray{50}}, QJsonArray{"set_bright", QJsonArray{42}}}));
        QList<QByteArray> messages = tcpMessages(socket, 1);
        // Compared as text, so the message may hold no other property and no blanks.
        QCOMPARE(messages.value(0), QByteArray(R"({"method":"props","params":{"bright":42}})"));

        QVERIFY(runCommands(kBulb, {QJsonArray{"set_scene", QJsonArray{"color", 0x112233, 43, 0, "smooth"}}}));
        // Colour and brightness of a scene arrive in one message. 43 differs from the 42 set
        // before; an equal value would not be reported.
        QJsonObject params = parse(tcpMessages(socket, 1).value(0)).value("params").toObject();
        QCOMPARE(params.value("rgb").toInt(), 0x112233);
        QCOMPARE(params.value("bright").toInt(), 43);

        // A change made at the light itself is reported too.
        QVERIFY(lights.setProperties(kBulb, {{"power", "off"}}));
        QCOMPARE(tcpMessages(socket, 1).value(0), QByteArray(R"({"method":"props","params":{"power":"off"}})"));

        // A flow of two 100 ms steps that powers off at its end reports its start and its end.
        QVERIFY(runCommands(kBulb, {QJsonArray{"start_cf", QJsonArray{2, 2, "100,1,255,50,100,1,65280,60"}}}));
        // The light was switched off just before, so starting the flow also switches it on and the
        // first message reports both.
        params = parse(tcpMessages(socket, 1).value(0)).value("params").toObject();
        QCOMPARE(params.value("flowing").toInt(), 1);
        QCOMPARE(params.value("power").toString(), QStringLiteral("on"));
        params = parse(tcpMessages(socket, 1).value(0)).value("params").toObject();
        // Compared as a whole: the end of the flow reports these two properties and nothing else.
        QCOMPARE(params, (QJsonObject{{"flowing", 0}, {"power", "off"}}));
    }

    void silentLightAnswersNothing()
    {
        QVERIFY(lights.setFault(kBulb, "silent"));
        // Taken before anything is sent, so that the waits below look only at records made from
        // here on.
        const int from = lights.recordCount(kBulb);
        QUdpSocket socket;
        QVERIFY(bindDaemonSide(socket));
        socket.writeDatagram(kSearch, group(), kSearchPort);
        socket.writeDatagram(line({{"id", 1}, {"method", "udp_sess_new"}, {"params", QJsonArray()}}), QHostAddress(kBulb),
                             kCommandPort);
        QTcpSocket tcp;
        tcp.connectToHost(kBulb, 55443);
        // A silent light still accepts connections; it only withholds the answers.
        QVERIFY(tcp.waitForConnected(5000));
        tcp.write(line({{"id", 2}, {"method", "get_prop"}, {"params", QJsonArray{"power"}}}));
        QVERIFY(tcp.waitForBytesWritten(5000));
        // One message went out on each of the three ways. The search and the UDP command share a
        // socket and so a sender, which is why "via" has to match as well.
        for (const char *via : {"search", "udp", "tcp"}) {
            const QString peer = qstrcmp(via, "tcp") == 0 ? endpointOf(tcp) : endpointOf(socket);
            const QJsonObject record = lights.waitForRecord(kBulb, [&](const QJsonObject &r) {
                return r.value("via").toString() == QLatin1String(via) && r.value("from").toString() == peer;
            }, from);
            QVERIFY2(!record.isEmpty(), via);
            QCOMPARE(record.value("reply").toString(), QString());
        }
        // The other lights still answer the same search.
        QCOMPARE(searchReplyFrom(socket, kNorv).isEmpty(), false);
    }

    void ignoredEffectsGetNoAnswer()
    {
        // Empties the effect list while the light still obeys, so that an empty list at the end
        // means the new effect was ignored.
        QVERIFY(runCommands(kTessel, {QJsonArray{"deactivate_fx_mode", QJsonArray()}}));
        QVERIFY(lights.setFault(kTessel, "ignoreEffects"));
        const int from = lights.recordCount(kTessel);
        QUdpSocket socket;
        QVERIFY(bindDaemonSide(socket));
        const QString token = acquireToken(socket, kTessel);
        // Written straight to the socket, as no answer is due; the record awaited next tells when
        // the light has handled it.
        socket.writeDatagram(line({{"id", 5}, {"method", "activate_fx_mode"}, {"params", QJsonArray{QJsonObject{{"mode", "wave"}}}},
                                   {"token", token}}),
                             QHostAddress(kTessel), kCommandPort);
        const QJsonObject record = lights.waitForRecord(kTessel, [](const QJsonObject &r) {
            return r.value("message").toString().contains("activate_fx_mode");
        }, from);
        QCOMPARE(record.value("reply").toString(), QString());
        QCOMPARE(lights.state(kTessel).value("fx_modes").toArray(), QJsonArray());
        // Only effects are ignored: with the same token, another command is still acknowledged.
        QCOMPARE(command(socket, kTessel, token, 6, "set_power", {"on"}).value("result").toArray(), QJsonArray{"ok"});
    }

    void errorFaultAnswersWithErrors()
    {
        QVERIFY(lights.setFault(kBulb, "error"));
        QUdpSocket socket;
        QVERIFY(bindDaemonSide(socket));
        // The token is still handed out under this fault, so the errors below come from the fault
        // and not from a missing session.
        const QString token = acquireToken(socket, kBulb);
        QVERIFY(!token.isEmpty());
        QVERIFY(command(socket, kBulb, token, 2, "set_power", {"on"}).contains("error"));
        QVERIFY(command(socket, kBulb, token, 3, "udp_sess_keep_alive", {"keeplive_interval", 10}).contains("error"));
        QTcpSocket tcp;
        tcp.connectToHost(kBulb, 55443);
        QVERIFY(tcp.waitForConnected(5000));
        QVERIFY(tcpRequest(tcp, {{"id", 4}, {"method", "get_prop"}, {"params", QJsonArray{"power"}}}).contains("error"));
    }

    void refusedTcpClosesThePort()
    {
        // Connected before the fault is set, to show that existing connections are dropped and not
        // just new ones turned away.
        QTcpSocket open;
        open.connectToHost(kBulb, 55443);
        QVERIFY(open.waitForConnected(5000));
        QVERIFY(lights.setFault(kBulb, "refuseTcp"));
        // The connection may already be gone when setFault returns, and waitForDisconnected
        // answers false on an unconnected socket, so the state is looked at first.
        QVERIFY(open.state() == QAbstractSocket::UnconnectedState || open.waitForDisconnected(5000));

        QTcpSocket refused;
        refused.connectToHost(kBulb, 55443);
        QVERIFY(!refused.waitForConnected(5000));
        // Tells a refusal from a connect that merely ran into the time limit; both make
        // waitForConnected answer false.
        QCOMPARE(refused.error(), QAbstractSocket::ConnectionRefusedError);

        // Lifts the fault within the test, to see that the port opens again.
        QVERIFY(lights.setFault(kBulb, "refuseTcp", false));
        QTcpSocket again;
        again.connectToHost(kBulb, 55443);
        QVERIFY(again.waitForConnected(5000));
    }

    void joinedMessagesArriveInOneWrite()
    {
        QVERIFY(lights.setFault(kBulb, "tcpJoin"));
        QTcpSocket tcp;
        tcp.connectToHost(kBulb, 55443);
        QVERIFY(tcp.waitForConnected(5000));
        // Both requests leave in one write, so that the light has two answers to join.
        tcp.write(line({{"id", 1}, {"method", "get_prop"}, {"params", QJsonArray{"power"}}})
                  + line({{"id", 2}, {"method", "get_prop"}, {"params", QJsonArray{"bright"}}}));
        QVERIFY(tcp.waitForReadyRead(5000));
        // Read just once, without waiting for more: the two complete lines have to be there
        // together, the answer to id 1 first.
        const QByteArray chunk = tcp.readAll();
        QCOMPARE(chunk.count("\r\n"), 2);
        QVERIFY(chunk.startsWith("{\"id\":1,") && chunk.endsWith("\r\n"));
    }

    void splitMessagesArriveInTwoWrites()
    {
        QVERIFY(lights.setFault(kBulb, "tcpSplit"));
        QTcpSocket tcp;
        tcp.connectToHost(kBulb, 55443);
        QVERIFY(tcp.waitForConnected(5000));
        tcp.write(line({{"id", 1}, {"method", "get_prop"}, {"params", QJsonArray{"power", "bright", "ct"}}}));
        QVERIFY(tcp.waitForReadyRead(5000));
        const QByteArray first = tcp.readAll();
        // The first piece must stop before the line end, so a reader that takes one read for one
        // message would fail on it.
        QVERIFY(!first.contains("\r\n"));
        const QList<QByteArray> rest = tcpMessages(tcp, 1);
        QCOMPARE(rest.size(), 1);
        // The pieces parse only when put together, which shows that nothing was lost or repeated
        // at the split.
        QCOMPARE(parse(first + rest.first()).value("id").toInt(), 1);
    }

    void staleLightKeepsItsState()
    {
        // Sets 50 while the light still obeys; the 10 sent under the fault is acknowledged all the
        // same, since runCommands insists on "ok". An acknowledgement is therefore no proof of a
        // change.
        QVERIFY(runCommands(kBulb, {QJsonArray{"set_bright", QJsonArray{50}}}));
        QVERIFY(lights.setFault(kBulb, "stale"));
        QVERIFY(runCommands(kBulb, {QJsonArray{"set_bright", QJsonArray{10}}}));
        QTcpSocket tcp;
        tcp.connectToHost(kBulb, 55443);
        QVERIFY(tcp.waitForConnected(5000));
        QCOMPARE(tcpRequest(tcp, {{"id", 1}, {"method", "get_prop"}, {"params", QJsonArray{"bright"}}}).value("result").toArray(),
                 QJsonArray{"50"});
        QCOMPARE(at(lights.state(kBulb), "main.bright").toInt(), 50);
    }

    void movedLightAnswersAtItsNewPlace()
    {
        // Address and port change together, and the checks below go through search, UDP and TCP at
        // the new place.
        QVERIFY2(lights.move(kPlain, kMovedTo, 55600), qPrintable(lights.lastError()));
        QUdpSocket socket;
        QVERIFY(bindDaemonSide(socket));
        socket.writeDatagram(kSearch, QHostAddress(kMovedTo), kSearchPort);
        const QNetworkDatagram reply = nextDatagram(socket);
        QCOMPARE(reply.senderAddress(), QHostAddress(kMovedTo));
        QVERIFY(reply.data().contains("Location: tavrimel://10.77.0.100:55600\r\n"));
        // The moved light is still kPlain, which knows udp_new and not the session name.
        QVERIFY(!acquireToken(socket, kMovedTo, "udp_new").isEmpty());
        QTcpSocket tcp;
        tcp.connectToHost(kMovedTo, 55600);
        QVERIFY(tcp.waitForConnected(5000));
        QTcpSocket old;
        old.connectToHost(kPlain, 55443);
        QVERIFY(!old.waitForConnected(5000));
        // Moved back because cleanup clears faults only, and the light is shared with the rest of
        // the class.
        QVERIFY2(lights.move(kMovedTo, kPlain, 55443), qPrintable(lights.lastError()));
    }

    void faultsHoldFromTheStart()
    {
        QFile file(dir.filePath("start.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // These addresses are not used by kLights, since the shared simulator keeps running beside
        // this one.
        file.write(R"([{"address": "10.77.0.30", "faults": {"error": false, "stale": true}}, {"address": "10.77.0.31"}])");
        file.close();
        KivTest::LightSimulator other;
        // The fault on the command line applies to both lights unless the file says otherwise: the
        // first turns "error" off and "stale" on, the second has no entry of its own and so
        // answers with errors.
        QVERIFY2(other.start({"--config", file.fileName(), "--fault", "error"}), qPrintable(other.lastError()));
        QUdpSocket socket;
        QVERIFY(bindDaemonSide(socket));
        QCOMPARE(command(socket, "10.77.0.30", acquireToken(socket, "10.77.0.30"), 2, "set_bright", {7}).value("result").toArray(),
                 QJsonArray{"ok"});
        // Acknowledged but not carried out: the brightness is still the initial 100 and not 7, so
        // "stale" held from the start.
        QCOMPARE(at(other.state("10.77.0.30"), "main.bright").toInt(), 100);
        QVERIFY(command(socket, "10.77.0.31", acquireToken(socket, "10.77.0.31"), 2, "set_bright", {7}).contains("error"));
        // cleanupTestCase stops the shared simulator only, so this one is stopped here.
        QVERIFY(other.stop());
    }

    void recordFileHoldsEveryMessage()
    {
        QUdpSocket socket;
        QVERIFY(bindDaemonSide(socket));
        const QString token = acquireToken(socket, kTessel);
        QVERIFY(!token.isEmpty());
        // The control channel answers after the light has written the record.
        QVERIFY(!lights.waitForRecord(kTessel, [&](const QJsonObject &r) { return r.value("from").toString() == endpointOf(socket); })
                     .isEmpty());
        // The file is found by the light's did, not by its address.
        QFile file(lights.recordFile("tessel-c"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QJsonObject found;
        // The file holds one JSON object a line, from earlier tests too. Each line has to parse,
        // and the last one from this socket is kept.
        while (!file.atEnd()) {
            const QJsonObject record = parse(file.readLine());
            QVERIFY(!record.isEmpty());
            if (record.value("from").toString() == endpointOf(socket))
                found = record;
        }
        QCOMPARE(found.value("via").toString(), QStringLiteral("udp"));
        QVERIFY(QDateTime::fromString(found.value("time").toString(), Qt::ISODateWithMs).isValid());
        // The message is stored as text inside the record, so it is parsed a second time to get at
        // its method.
        QCOMPARE(parse(found.value("message").toString().toUtf8()).value("method").toString(), QStringLiteral("udp_sess_new"));
        QVERIFY(found.value("reply").toString().contains(token));
    }
};

// The sockets need an application object for their events but no display, which this main
// provides.
QTEST_GUILESS_MAIN(LightSimTest)
#include "tst_lightsim.moc"
