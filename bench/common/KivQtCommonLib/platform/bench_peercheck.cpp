// What the endpoint's check of a connection's owner costs: the lookup of the peer's uid in the
// kernel's TCP tables, with more or fewer other connections in them; beside it the text tables of
// /proc/net, which the check falls back to without sock_diag.
#include "benchfigures.h"
#include "platform/peercredentials.h"
#include "platform/userruntimefolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QThread>

#include <memory>
#include <vector>

using namespace KivQtCommonLib;

namespace {

struct Size
{
    // Must ascend: main only adds connections from one count to the next and never closes one.
    QList<int> otherConnections;
    // Made with each of the two lookup functions at each table size.
    int lookups;
};

// A pair of connected loopback sockets, both ends in this process.
struct Pair
{
    // Owned here, so this end closes when the pair goes.
    std::unique_ptr<QTcpSocket> client;
    // Owned by the server that accepted it; it must not be deleted here and is not usable after
    // the server is gone.
    QTcpSocket *served = nullptr;
};

// Works without an event loop, through the blocking waits. The kernel completes a loopback
// connection before the server accepts it, so the client can be awaited first. Only one connection
// is opened at a time, so the pending one belongs to this client. Returns false after a timeout or
// when nothing is pending.
bool connectPair(QTcpServer &server, Pair &pair)
{
    pair.client = std::make_unique<QTcpSocket>();
    pair.client->connectToHost(QHostAddress::LocalHost, server.serverPort());
    if (!pair.client->waitForConnected(5000) || !server.waitForNewConnection(5000))
        return false;
    pair.served = server.nextPendingConnection();
    return pair.served != nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool small = app.arguments().contains(QStringLiteral("--small"));
    const Size size = small ? Size{{0, 50}, 200} : Size{{0, 200, 1000}, 2000};
    QTextStream out(stdout);
    out << "bench_peercheck: owner lookup of one loopback connection in the kernel's TCP tables ("
        << (small ? "small" : "full") << " size, " << size.lookups << " lookups per table size, "
        << QThread::idealThreadCount() << " hardware threads, 1 used)" << Qt::endl;

    QTcpServer server;
    server.setMaxPendingConnections(4096);
    // Port 0 lets the system choose a free one; connectPair asks the server for it.
    if (!server.listen(QHostAddress::LocalHost, 0)) {
        out << "listen failed: " << server.errorString() << Qt::endl;
        return 1;
    }
    // Declared after the server, so the clients are destroyed first and the served ends go with
    // the server.
    std::vector<Pair> others;
    for (const int count : size.otherConnections) {
        // Tops up what is already open: from 200 to 1000 it adds 800 pairs. Both ends are in this
        // process, so 1000 pairs hold 2000 descriptors and as many table entries.
        while (int(others.size()) < count) {
            others.emplace_back();
            if (!connectPair(server, others.back())) {
                out << "could not open " << count << " connections" << Qt::endl;
                return 1;
            }
        }
        // Made new for each table size and not counted among the others.
        Pair probe;
        if (!connectPair(server, probe)) {
            out << "could not open the probe connection" << Qt::endl;
            return 1;
        }
        using Lookup = qint64 (*)(const QHostAddress &, quint16, const QHostAddress &, quint16);
        // The two functions share one signature, so the same loop and the same probe serve both.
        const QList<QPair<QString, Lookup>> lookups{{QStringLiteral("lookup"), &Platform::tcpPeerUid},
                                                    {QStringLiteral("text tables"), &Platform::tcpPeerUidFromTables}};
        for (const auto &lookup : lookups) {
            std::vector<double> timesMs;
            timesMs.reserve(size_t(size.lookups));
            QElapsedTimer clock;
            for (int i = 0; i < size.lookups; ++i) {
                clock.start();
                // Asked from the accepting end, as an endpoint would: the client's address and
                // port first, then its own.
                const qint64 uid = lookup.second(probe.served->peerAddress(), probe.served->peerPort(),
                                                 probe.served->localAddress(), probe.served->localPort());
                timesMs.push_back(double(clock.nsecsElapsed()) / 1e6);
                // Both ends belong to this process, so any other uid is a wrong answer. The check
                // runs after the time is taken and ends the benchmark, so wrong or failed lookups
                // never enter the figures.
                if (uid != Platform::currentUserId()) {
                    out << lookup.first << " found uid " << uid << ", not ours" << Qt::endl;
                    return 1;
                }
            }
            // The fallback is measured for comparison only and has no target to meet.
            const bool fallback = lookup.second == &Platform::tcpPeerUidFromTables;
            KivBench::report(out, QStringLiteral("%1 with %2 other connections").arg(lookup.first).arg(count),
                             timesMs, fallback ? QStringLiteral("none, fallback only") : QStringLiteral("under 1 ms"));
        }
    }
    return 0;
}
