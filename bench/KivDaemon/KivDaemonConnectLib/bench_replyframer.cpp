// Throughput of the client's reply framer on the host's stream: one long reply in many small
// reads and many short replies in larger ones, at growing sizes. The time per MiB stays flat
// when the framer reads each byte a bounded number of times.

#include "benchfigures.h"
#include "kivdaemonreplyframer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QThread>

#include <vector>

using KivDaemonConnectLib::KivDaemonReplyFramer;

namespace {

QByteArray longReply(int bytes)
{
    const QByteArray head = QByteArrayLiteral("{\"id\":1,\"method\":\"get_prop\",\"result\":[\"");
    const QByteArray tail = QByteArrayLiteral("\"]}\r\n");
    return head + QByteArray(qMax(0, bytes - head.size() - tail.size()), 'a') + tail;
}

QByteArray shortReplies(int bytes)
{
    const QByteArray reply = QByteArrayLiteral(
        "{\"id\":7,\"method\":\"get_prop\",\"result\":[\"on\",\"100\",\"4000\",\"16711680\",\"0\",\"2\"]}\r\n");
    QByteArray stream;
    stream.reserve(bytes + reply.size());
    while (stream.size() < bytes)
        stream += reply;
    return stream;
}

QList<QByteArray> cut(const QByteArray &stream, int readSize)
{
    QList<QByteArray> reads;
    for (int at = 0; at < stream.size(); at += readSize)
        reads << stream.mid(at, readSize);
    return reads;
}

// Milliseconds to frame the reads, and the replies taken (so the work is not optimised away).
double frame(const QList<QByteArray> &reads, int &replies)
{
    QElapsedTimer timer;
    timer.start();
    KivDaemonReplyFramer framer;
    replies = 0;
    for (const QByteArray &read : reads)
        replies += framer.takeReplies(read).size();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool small = app.arguments().contains(QStringLiteral("--small"));
    const QList<int> sizes = small ? QList<int>{16 << 10, 256 << 10} : QList<int>{64 << 10, 1 << 20, 7 << 20};
    const int runs = small ? 3 : 15;
    QTextStream out(stdout);
    out << "Reply framer throughput; " << runs << " runs per case, 1 of " << QThread::idealThreadCount()
        << " hardware threads" << Qt::endl;

    struct Shape
    {
        QString name;
        QByteArray (*make)(int);
        int readSize;
    };
    const QList<Shape> shapes{{QStringLiteral("one long reply in 255-byte reads"), longReply, 255},
                              {QStringLiteral("short replies in 4 KiB reads"), shortReplies, 4096}};
    for (const Shape &shape : shapes) {
        out << shape.name << ':' << Qt::endl;
        for (const int size : sizes) {
            const QByteArray stream = shape.make(size);
            const QList<QByteArray> reads = cut(stream, shape.readSize);
            std::vector<double> times;
            int replies = 0;
            for (int run = 0; run < runs; ++run)
                times.push_back(frame(reads, replies));
            const double mib = double(stream.size()) / (1 << 20);
            const double median = KivBench::percentile(times, 0.5);
            KivBench::report(out, QStringLiteral("%1 KiB in %2 reads, %3 replies").arg(stream.size() >> 10).arg(reads.size()).arg(replies),
                             times, QStringLiteral("none"));
            out << QStringLiteral("    %1 ms per MiB, %2 MiB/s").arg(median / mib, 0, 'f', 2).arg(mib * 1000 / median, 0, 'f', 0)
                << Qt::endl;
        }
    }
    return 0;
}
