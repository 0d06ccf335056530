// kivdaemonctl: talks to a running daemon host as the connection library would, for demos
// and checks by hand.
//
//   kivdaemonctl topology           the published "get.topology" reply (KIV_GETTOPOlOGY)
//   kivdaemonctl discover SECONDS   holds a discovery window open (KIV_DISCOVER_STATE) that long
//   kivdaemonctl send [JSON ...]    sends each request (or each line of stdin) to the endpoint
//                                   published in KIVDAEMON_TCP_PORT and prints the replies

#include "sharedmemory/qtsharedmemoryhelper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTextStream>
#include <QThread>

using KivQtCommonLib::QtSharedMemoryHelper;

namespace {

QTextStream out(stdout);
QTextStream err(stderr);

constexpr int ReplyWaitMs = 5000;

int usage()
{
    err << "usage: kivdaemonctl topology | discover SECONDS | send [JSON ...]" << Qt::endl;
    return 2;
}

bool readBlock(const QString &name, QByteArray &data)
{
    QtSharedMemoryHelper block(name);
    QString error;
    if (!block.getSharedMemoryData(data, error, true)) {
        err << error << Qt::endl;
        return false;
    }
    return true;
}

int showTopology()
{
    QByteArray text;
    if (!readBlock(QStringLiteral("KIV_GETTOPOlOGY"), text))
        return 1;
    out << text << Qt::endl;
    return 0;
}

int holdDiscoverWindow(int seconds)
{
    QtSharedMemoryHelper window(QStringLiteral("KIV_DISCOVER_STATE"));
    QString error;
    if (!window.createSharedMemory(5, error)) {
        err << error << Qt::endl;
        return 1;
    }
    for (int i = 0; i < seconds; ++i) {
        window.setSharedMemory(QStringLiteral("1"), error);
        QThread::sleep(1);
    }
    window.setSharedMemory(QStringLiteral("0"), error);
    return 0;
}

int sendRequests(QStringList requests)
{
    QByteArray endpoint;
    if (!readBlock(QStringLiteral("KIVDAEMON_TCP_PORT"), endpoint))
        return 1;
    const int colon = endpoint.lastIndexOf(':');
    QTcpSocket socket;
    socket.connectToHost(QString::fromLatin1(endpoint.left(colon)), quint16(endpoint.mid(colon + 1).toUInt()));
    if (!socket.waitForConnected(ReplyWaitMs)) {
        err << "cannot connect to " << endpoint << ": " << socket.errorString() << Qt::endl;
        return 1;
    }
    if (requests.isEmpty()) {
        QTextStream in(stdin);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            if (!line.isEmpty())
                requests << line;
        }
    }
    for (const QString &request : qAsConst(requests))
        socket.write(request.toUtf8() + "\r\n");
    socket.flush();

    // Property reads are answered later, and some requests never: wait until the replies stop.
    QByteArray buffer;
    int replies = 0;
    while (replies < requests.size() && socket.waitForReadyRead(ReplyWaitMs)) {
        buffer += socket.readAll();
        for (int end = buffer.indexOf("\r\n"); end >= 0; end = buffer.indexOf("\r\n")) {
            out << buffer.left(end) << Qt::endl;
            buffer.remove(0, end + 2);
            ++replies;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    if (command == QLatin1String("topology"))
        return showTopology();
    if (command == QLatin1String("discover")) {
        bool ok = false;
        const int seconds = args.value(0).toInt(&ok);
        return ok && seconds > 0 ? holdDiscoverWindow(seconds) : usage();
    }
    if (command == QLatin1String("send"))
        return sendRequests(args);
    return usage();
}
