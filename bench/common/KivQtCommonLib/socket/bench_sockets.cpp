// Enqueue-to-arrival latency and message rate through UdpDataReceiver and TCPClient on loopback.
#include "benchfigures.h"
#include "socket/tcpclient.h"
#include "socket/udpdatareceiver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

using namespace KivQtCommonLib;

namespace {

// The load of one run. Single messages go out one at a time and give the latencies, burst messages
// go out back to back and give the rate; full size sends 7 x 20000 = 140000 burst messages per
// transport.
struct Size
{
    int rounds;
    int latencyMessages;
    int burstMessages;
};

// Started once in main() before any round and not restarted, because the sending and the receiving
// thread both read it and their readings are subtracted from each other.
QElapsedTimer clockNs;

// Arrival time of every message id of one phase, written by the receiving thread.
class Arrivals
{
public:
    void reset(int count)
    {
        // Atomics can be neither copied nor moved, so the vector cannot be resized in place; a new
        // one of the right length replaces it.
        times = std::vector<std::atomic<qint64>>(count);
        for (auto &time : times)
            time.store(-1);
        arrived.store(0);
    }
    void record(const QByteArray &message)
    {
        // Cuts the digits between the key and the next comma. In {"id":42,"method"... the key is
        // found at 1 and the comma at 8, so 8 - 1 - 5 = 2 characters are taken from position 6.
        const int start = message.indexOf("\"id\":");
        if (start < 0)
            return;
        const int end = message.indexOf(',', start);
        bool ok = false;
        const int id = message.mid(start + 5, end - start - 5).toInt(&ok);
        // An id outside the phase is ignored, and only the first arrival of an id counts, so a
        // datagram delivered twice cannot push the count up to the total early.
        if (ok && id >= 0 && id < int(times.size()) && times[id].load() < 0) {
            times[id].store(clockNs.nsecsElapsed());
            // Raised after the time is stored: whoever sees the full count can read every time.
            ++arrived;
        }
    }
    qint64 at(int id) const { return times[id].load(); }
    int count() const { return arrived.load(); }

private:
    std::vector<std::atomic<qint64>> times;
    std::atomic<int> arrived{0};
};

// record() needs the id to be followed by a comma, and TcpSink needs the closing "\r\n" to tell
// one message from the next.
QByteArray message(int id)
{
    return QByteArrayLiteral("{\"id\":") + QByteArray::number(id)
        + QByteArrayLiteral(",\"method\":\"set_bright\",\"params\":[50,\"smooth\",300]}\r\n");
}

// Polls every 50 µs. The receiving thread takes the arrival time itself, so the polling step
// delays the next send but does not enter a latency.
bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QThread::usleep(50);
    }
    return true;
}

struct Figures
{
    double latencyMedianMs = 0;
    double latencyP99Ms = 0;
    double messagesPerSecond = 0;
    int delivered = 0;
};

using Send = std::function<void(int id)>;

Figures measure(Arrivals &arrivals, const Send &send, const Size &size)
{
    // One message first, so that connecting and binding are not measured.
    arrivals.reset(1);
    send(0);
    waitFor([&] { return arrivals.count() == 1; }, 5000);

    Figures figures;
    std::vector<double> latencies;
    arrivals.reset(size.latencyMessages);
    for (int id = 0; id < size.latencyMessages; ++id) {
        // Read before the send, so that handing the message to the socket thread is part of the
        // latency.
        const qint64 queued = clockNs.nsecsElapsed();
        send(id);
        // Waiting for each message before the next keeps the queue empty. One that is not in after
        // 2 s is left out, so the percentiles cover arrived messages only.
        if (waitFor([&] { return arrivals.at(id) >= 0; }, 2000))
            latencies.push_back(double(arrivals.at(id) - queued) / 1e6);
    }
    figures.latencyMedianMs = KivBench::percentile(latencies, 0.5);
    figures.latencyP99Ms = KivBench::percentile(latencies, 0.99);

    arrivals.reset(size.burstMessages);
    const qint64 start = clockNs.nsecsElapsed();
    for (int id = 0; id < size.burstMessages; ++id)
        send(id);
    // A lost datagram keeps the count short and the wait then lasts its full 10 s; the figures are
    // made from what did arrive.
    waitFor([&] { return arrivals.count() == size.burstMessages; }, 10000);
    qint64 last = start;
    // The burst ends at its latest arrival, not at the end of the wait. A missing message reads -1
    // and can never be the latest.
    for (int id = 0; id < size.burstMessages; ++id)
        last = std::max(last, arrivals.at(id));
    figures.delivered = arrivals.count();
    // 20000 messages with the last one in after 0.5 s give 40000 msg/s. With no arrival last
    // equals start, and the rate is 0 instead of a division by zero.
    figures.messagesPerSecond = last > start ? figures.delivered / (double(last - start) / 1e9) : 0;
    return figures;
}

class UdpSink : public UdpDataReceiver
{
public:
    explicit UdpSink(Arrivals &arrivals) : UdpDataReceiver(QStringLiteral("127.0.0.1"), 0), arrivals(arrivals) {}

protected:
    void onDataRecived(QByteArray bytes, QHostAddress, quint16) override { arrivals.record(bytes); }

private:
    Arrivals &arrivals;
};

Figures udpRound(const Size &size)
{
    // Declared before the sink, which keeps a reference to it, and so destroyed after it.
    Arrivals arrivals;
    UdpSink sink(arrivals);
    UdpDataReceiver source(QStringLiteral("127.0.0.1"), 0);
    sink.startSocket();
    source.startSocket();
    // The sink's port is asked for only after this wait, when both sockets have had time to come
    // up.
    waitFor([&] { return sink.getInitStatus() && source.getInitStatus(); }, 5000);
    const QString target = QStringLiteral("127.0.0.1");
    const quint16 port = sink.localPort();
    return measure(arrivals, [&](int id) { source.sendUdpData(QString(), message(id), target, port); }, size);
}

// A blocking TCP peer on a thread of its own that splits the stream at "\r\n".
class TcpSink
{
public:
    // Listens before the thread starts, so the port is known and a client can connect as soon as
    // the constructor returns.
    explicit TcpSink(Arrivals &arrivals) : arrivals(arrivals)
    {
        listener.listen(QHostAddress::LocalHost, 0);
        port = listener.serverPort();
        // Qt lets a thread give away its own objects but not take another's, except one that
        // belongs to no thread. Released here, the server can be taken over in serve().
        listener.moveToThread(nullptr);
        reader.reset(QThread::create([this] { serve(); }));
        reader->start();
    }
    ~TcpSink()
    {
        stop.store(true);
        // The reader uses the members, so it must have ended before they go. Its waits last 50 ms
        // at most, so it soon sees the flag.
        reader->wait();
    }
    quint16 port = 0;

private:
    void serve()
    {
        listener.moveToThread(QThread::currentThread());
        while (!stop.load() && !listener.waitForNewConnection(50)) {
        }
        // Null when the sink was stopped before a client came; the read loop is then skipped. The
        // socket is made and deleted on this thread.
        std::unique_ptr<QTcpSocket> connection(listener.nextPendingConnection());
        QByteArray buffer;
        while (connection && !stop.load()) {
            if (!connection->waitForReadyRead(50))
                continue;
            buffer += connection->readAll();
            int end = 0;
            // One read may hold several messages or part of one. Whole ones are recorded, and a
            // rest such as {"id":7,"me stays in the buffer until the next read completes it.
            while ((end = buffer.indexOf("\r\n")) >= 0) {
                arrivals.record(buffer.left(end));
                buffer.remove(0, end + 2);
            }
        }
        listener.close();
        // Released again by its own thread, so that the thread that destroys the sink does not
        // destroy an object of a finished one.
        listener.moveToThread(nullptr);
    }

    Arrivals &arrivals;
    QTcpServer listener;
    std::unique_ptr<QThread> reader;
    std::atomic<bool> stop{false};
};

Figures tcpRound(const Size &size)
{
    Arrivals arrivals;
    TcpSink sink(arrivals);
    TCPClient client(QStringLiteral("127.0.0.1"), sink.port, 0, true);
    client.setData_timeout_limit(0);
    client.startSocket();
    waitFor([&] { return client.isConnectState(); }, 5000);
    return measure(arrivals, [&](int id) { client.sendData(QString(), message(id)); }, size);
}

double median(std::vector<double> values) { return KivBench::percentile(std::move(values), 0.5); }

void report(QTextStream &out, const QString &name, const std::vector<Figures> &rounds, const Size &size)
{
    // Picks one figure out of every round. The p99 line is therefore the median of the rounds' p99
    // values, not the p99 of all messages together.
    const auto column = [&rounds](double Figures::*field) {
        std::vector<double> values;
        for (const Figures &figures : rounds)
            values.push_back(figures.*field);
        return values;
    };
    const auto line = [&out](const QString &label, const std::vector<double> &values, const QString &unit) {
        // Both iterators are dereferenced, so at least one round is needed.
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        // Each arg() fills the lowest place marker left, in both places where it occurs, so the
        // unit given fourth lands after the median and after the spread.
        out << QStringLiteral("  %1: median %2 %4, spread %3 %4 (min %5, max %6)")
                   .arg(label, -28)
                   .arg(median(values), 0, 'f', 3)
                   .arg(*high - *low, 0, 'f', 3)
                   .arg(unit)
                   .arg(*low, 0, 'f', 3)
                   .arg(*high, 0, 'f', 3)
            << Qt::endl;
    };
    int delivered = 0;
    for (const Figures &figures : rounds)
        delivered += figures.delivered;
    out << name << QStringLiteral(": %1 rounds, %2 single messages and a burst of %3 per round")
                       .arg(size.rounds)
                       .arg(size.latencyMessages)
                       .arg(size.burstMessages)
        << Qt::endl;
    line(QStringLiteral("enqueue-to-arrival median"), column(&Figures::latencyMedianMs), QStringLiteral("ms"));
    line(QStringLiteral("enqueue-to-arrival p99"), column(&Figures::latencyP99Ms), QStringLiteral("ms"));
    line(QStringLiteral("burst rate"), column(&Figures::messagesPerSecond), QStringLiteral("msg/s"));
    out << QStringLiteral("  burst delivered: %1 of %2").arg(delivered).arg(size.burstMessages * size.rounds) << Qt::endl;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool small = app.arguments().contains(QStringLiteral("--small"));
    const Size size = small ? Size{3, 40, 1000} : Size{7, 400, 20000};
    clockNs.start();

    QTextStream out(stdout);
    out << "bench_sockets (loopback) " << (small ? "small" : "full") << " size; hardware threads "
        << QThread::idealThreadCount() << "; threads used per transport: 1 sender socket thread, 1 receiving thread, 1 producer"
        << Qt::endl;

    std::vector<Figures> udp;
    std::vector<Figures> tcp;
    // The transports take turns within a round, so a slow spell of the machine touches both rather
    // than one.
    for (int round = 0; round < size.rounds; ++round) {
        udp.push_back(udpRound(size));
        tcp.push_back(tcpRound(size));
    }
    report(out, QStringLiteral("UdpDataReceiver"), udp, size);
    report(out, QStringLiteral("TCPClient"), tcp, size);
    return 0;
}
