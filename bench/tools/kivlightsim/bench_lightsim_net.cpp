// How fast the simulated lights answer when every light is asked at once: one UDP command to
// each light, then one get_prop over each light's open TCP connection, repeated.

#include "lightpeer.h"
#include "lightsimulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <memory>
#include <vector>

using namespace LightPeer;

namespace {

// One sample per run, kept in the order of the runs.
struct Figures
{
    std::vector<double> ms;

    QString text() const
    {
        // Sorts a copy, because the method is const. It needs at least one sample; of 9 runs the
        // median is index 4, of 3 runs index 1.
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return QStringLiteral("median %1 ms, spread %2 .. %3 ms over %4 runs")
            .arg(sorted[sorted.size() / 2], 0, 'f', 1)
            .arg(sorted.front(), 0, 'f', 1)
            .arg(sorted.back(), 0, 'f', 1)
            .arg(sorted.size());
    }
};

int fail(const QString &why)
{
    QTextStream(stderr) << "bench_lightsim_net: " << why << Qt::endl;
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!KivTest::insideTestLan())
        return fail(QStringLiteral("run it inside the test LAN (scripts/testlan.sh)"));
    const bool small = app.arguments().contains(QStringLiteral("--small"));
    const int count = small ? 20 : 250;
    const int runs = small ? 3 : 9;
    // The full fleet has to begin lower in the network: 250 addresses counted from .11 would end
    // at .260, beyond what an address can hold.
    const QString first = small ? QStringLiteral("10.77.0.11") : QStringLiteral("10.77.0.2");
    const QStringList addresses = addressRange(first, count);
    if (!addLightAddresses(addresses))
        return fail(QStringLiteral("cannot add the lights' addresses"));

    QTemporaryDir dir;
    KivTest::LightSimulator lights;
    if (!lights.start({"--lights", QString::number(count), "--first", first}, dir.path()))
        return fail(lights.lastError());

    QUdpSocket socket;
    if (!bindDaemonSide(socket))
        return fail(QStringLiteral("cannot bind the daemon's side"));
    // Every light first hands out a session token. The answers are keyed by light address, so the
    // size check tells whether each light gave one.
    const auto tokenAnswers = exchangeWithAll(socket, addresses, kCommandPort, [](const QString &) {
        return line({{"id", 1}, {"method", "udp_sess_new"}, {"params", QJsonArray()}});
    });
    if (tokenAnswers.size() != count)
        return fail(QStringLiteral("only %1 of %2 lights gave a token").arg(tokenAnswers.size()).arg(count));
    // Tokens differ by light, so they are looked up by address when the commands are built below.
    QHash<QString, QString> tokens;
    for (auto it = tokenAnswers.constBegin(); it != tokenAnswers.constEnd(); ++it)
        tokens.insert(it.key(), parse(it.value()).value("params").toObject().value("token").toString());

    // Held by pointer because a QTcpSocket can be neither copied nor moved, which a growing vector
    // would need.
    std::vector<std::unique_ptr<QTcpSocket>> connections;
    for (const QString &address : addresses) {
        connections.push_back(std::make_unique<QTcpSocket>());
        connections.back()->connectToHost(address, 55443);
    }
    // All connections were started above before the first is waited for, so they are set up side
    // by side.
    for (auto &tcp : connections) {
        if (!tcp->waitForConnected(10000))
            return fail(QStringLiteral("a light refused its TCP connection"));
    }
    // A connection the kernel completed may still wait for the simulator to accept it, and a light
    // notifies only the connections it has accepted: one answered read shows that it has.
    for (auto &tcp : connections)
        tcp->write(line({{"id", 1}, {"method", "get_prop"}, {"params", QJsonArray{"power"}}}));
    // Reading these answers also leaves every connection empty, so the first message seen in the
    // runs belongs to a run.
    for (auto &tcp : connections) {
        if (tcpMessages(*tcp, 1, 10000).size() != 1)
            return fail(QStringLiteral("a light did not answer its first get_prop"));
    }

    Figures udp;
    Figures tcp;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        // Brightness goes from 1 in the first run to 9 in the ninth, so each command asks for a
        // value other than the previous one. The ids start at 2, after the 1 used for the token
        // request.
        const auto answers = exchangeWithAll(socket, addresses, kCommandPort, [&](const QString &light) {
            return line({{"id", 2 + run}, {"method", "set_bright"}, {"params", QJsonArray{1 + run, "smooth", 30}},
                         {"token", tokens.value(light)}});
        });
        if (answers.size() != count)
            return fail(QStringLiteral("only %1 of %2 lights answered a command").arg(answers.size()).arg(count));
        // Taken before the notifications are drained, so the UDP figure covers only the commands
        // and their answers.
        udp.ms.push_back(clock.nsecsElapsed() / 1e6);

        // Each light also sends a props notification for the command; drain them first.
        for (auto &connection : connections) {
            // Left unread, the notification would be counted below as the answer to get_prop and
            // the TCP figure would come out too short.
            if (tcpMessages(*connection, 1, 10000).size() != 1)
                return fail(QStringLiteral("a light sent no props notification"));
        }
        clock.restart();
        for (auto &connection : connections)
            connection->write(line({{"id", 100 + run}, {"method", "get_prop"}, {"params", QJsonArray{"power", "bright"}}}));
        // Reading starts only after every request has been written, so the figure is the time
        // until the slowest light has answered, not a sum of single round trips.
        for (auto &connection : connections) {
            if (tcpMessages(*connection, 1, 10000).size() != 1)
                return fail(QStringLiteral("a light did not answer get_prop"));
        }
        tcp.ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    // The client side closes before the simulator is told to stop. Its result is kept until the
    // figures are printed, so an unclean end changes the exit code but does not lose them.
    connections.clear();
    const bool clean = lights.stop();

    QTextStream out(stdout);
    out << "lights: " << count << " in one simulator process (one thread); client hardware threads: "
        << QThread::idealThreadCount() << Qt::endl;
    out << "one UDP command to every light, all answers back: " << udp.text() << Qt::endl;
    out << "one get_prop to every light over open TCP, all answers back: " << tcp.text() << Qt::endl;
    return clean ? 0 : fail(QStringLiteral("the simulator did not end cleanly"));
}
