/*
 * Drives 250 simulated lights at once through one test slot: search, session token, power command,
 * then a property read over TCP. The phases build on each other: the tokens from the second go
 * into the commands of the third, and the TCP read expects the "off" those commands set. One
 * stopwatch is restarted after each phase, so the closing log line gives separate times, which are
 * reported but not checked against a limit.
 */
#include "lightpeer.h"
#include "lightsimulator.h"
#include "testlan.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

using namespace LightPeer;

namespace {

constexpr int kLights = 250;
const QString kFirst = QStringLiteral("10.77.0.2");

QString lightAddress(int i)
{
    return QHostAddress(QHostAddress(kFirst).toIPv4Address() + quint32(i)).toString();
}

} // namespace

class LightSimScaleTest : public QObject
{
    Q_OBJECT

private slots:
    void twoHundredFiftyLightsAnswerTheirSessions()
    {
        KIV_REQUIRE_TESTLAN();
        const QStringList addresses = addressRange(kFirst, kLights);
        QVERIFY(addLightAddresses(addresses));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        KivTest::LightSimulator lights;
        QElapsedTimer clock;
        clock.start();
        QVERIFY2(lights.start({"--lights", QString::number(kLights), "--first", kFirst}, dir.path()),
                 qPrintable(lights.lastError()));
        QCOMPARE(lights.lights(), kLights);
        const qint64 startMs = clock.restart();

        QUdpSocket socket;
        QVERIFY(bindDaemonSide(socket));
        QSet<QString> found;
        // UDP may drop searches or replies, so up to five rounds are sent. Lights that answer
        // again are harmless, as the set keeps each sender once.
        for (int round = 0; round < 5 && found.size() < kLights; ++round) {
            socket.writeDatagram(kSearch, group(), kSearchPort);
            // Waits up to 3 s for a round's first reply, then treats 1 s of silence as its end.
            for (QNetworkDatagram d = nextDatagram(socket, 3000); d.isValid(); d = nextDatagram(socket, 1000)) {
                QVERIFY(d.data().contains("Location: tavrimel://" + d.senderAddress().toString().toLatin1() + ":55443\r\n"));
                found.insert(d.senderAddress().toString());
                if (found.size() == kLights)
                    break;
            }
        }
        QCOMPARE(found.size(), kLights);
        const qint64 searchMs = clock.restart();

        const auto tokenAnswers = exchangeWithAll(socket, addresses, kCommandPort, [](const QString &) {
            return line({{"id", 1}, {"method", "udp_sess_new"}, {"params", QJsonArray()}});
        });
        QCOMPARE(tokenAnswers.size(), kLights);
        // Keyed by light address, because each command below must carry the token its own light
        // issued.
        QHash<QString, QString> tokens;
        for (auto it = tokenAnswers.constBegin(); it != tokenAnswers.constEnd(); ++it)
            tokens.insert(it.key(), parse(it.value()).value("params").toObject().value("token").toString());
        const qint64 tokenMs = clock.restart();

        const auto commandAnswers = exchangeWithAll(socket, addresses, kCommandPort, [&](const QString &light) {
            return line({{"id", 2}, {"method", "set_power"}, {"params", QJsonArray{"off", "smooth", 30}}, {"token", tokens.value(light)}});
        });
        QCOMPARE(commandAnswers.size(), kLights);
        for (const QByteArray &answer : commandAnswers)
            QCOMPARE(parse(answer).value("result").toArray(), QJsonArray{"ok"});
        const qint64 commandMs = clock.restart();

        // Every light's property port at once.
        std::vector<std::unique_ptr<QTcpSocket>> connections;
        // connectToHost returns without waiting, so all connections are under way before the first
        // wait below.
        for (int i = 0; i < kLights; ++i) {
            connections.push_back(std::make_unique<QTcpSocket>());
            connections.back()->connectToHost(lightAddress(i), 55443);
        }
        for (auto &tcp : connections) {
            QVERIFY(tcp->waitForConnected(10000));
            tcp->write(line({{"id", 3}, {"method", "get_prop"}, {"params", QJsonArray{"power", "name"}}}));
        }
        // Index i pairs each socket with its light's address, so connections must keep the order
        // they were opened in.
        for (int i = 0; i < kLights; ++i) {
            const QList<QByteArray> answer = tcpMessages(*connections[size_t(i)], 1, 10000);
            QCOMPARE(parse(answer.value(0)).value("result").toArray(),
                     (QJsonArray{"off", QStringLiteral("Light %1").arg(lightAddress(i))}));
        }
        const qint64 tcpMs = clock.restart();

        QCOMPARE(lights.state(kLights - 1).value("main").toObject().value("power").toBool(), false);
        qInfo("%d lights on %d hardware threads: start %lld ms, search %lld ms, tokens %lld ms, commands %lld ms, "
              "get_prop %lld ms",
              kLights, QThread::idealThreadCount(), startMs, searchMs, tokenMs, commandMs, tcpMs);
        connections.clear();
        QVERIFY2(lights.stop(), qPrintable(lights.lastError()));
    }
};

QTEST_GUILESS_MAIN(LightSimScaleTest)
#include "tst_lightsim_scale.moc"
