/*
 * Cuts incoming bytes into lines and paces outgoing messages. send() may hold or halve a message
 * before it enters the queue; writePending() empties the queue until a chunk asks for a gap, and
 * gapTimer then resumes it.
 */
#include "lighttcpconnection.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <utility>

LightTcpConnection::LightTcpConnection(QTcpSocket *socket, QObject *parent)
    : QObject(parent)
    , socket(socket)
{
    socket->setParent(this);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    gapTimer.setSingleShot(true);
    gapTimer.setInterval(kGapMs);
    joinTimer.setSingleShot(true);
    joinTimer.setInterval(kJoinWaitMs);
    connect(&gapTimer, &QTimer::timeout, this, &LightTcpConnection::writePending);
    // The exchange empties `held`, so the next joined message starts a new pair.
    connect(&joinTimer, &QTimer::timeout, this, [this] { enqueue(std::exchange(held, QByteArray())); });
    connect(socket, &QTcpSocket::readyRead, this, &LightTcpConnection::onReadyRead);
    connect(socket, &QTcpSocket::disconnected, this, &LightTcpConnection::closed);
}

QString LightTcpConnection::peer() const
{
    return QStringLiteral("%1:%2").arg(socket->peerAddress().toString()).arg(socket->peerPort());
}

void LightTcpConnection::close()
{
    socket->abort();
}

void LightTcpConnection::onReadyRead()
{
    inbox += socket->readAll();
    int end;
    while ((end = inbox.indexOf('\n')) >= 0) {
        QByteArray line = inbox.left(end);
        // Removed before the signal goes out, so a handler never finds its own line still in the
        // buffer.
        inbox.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            emit lineReceived(line);
        // A handler may have closed the connection; the lines left over are then not delivered.
        if (socket->state() != QAbstractSocket::ConnectedState)
            return;
    }
    // Only an unfinished line remains here, so a large burst of complete lines does not count.
    if (inbox.size() > kMaxLine) {
        // A peer that never ends its line is not talking to a light.
        inbox.clear();
        socket->abort();
    }
}

void LightTcpConnection::send(const QByteArray &message, bool join, bool split)
{
    if (join) {
        if (held.isEmpty()) {
            held = message;
            joinTimer.start();
            return;
        }
        joinTimer.stop();
        enqueue(std::exchange(held, QByteArray()) + message);
        return;
    }
    if (split && message.size() > 1) {
        // Seven bytes go out as three, then four after the gap.
        const int half = message.size() / 2;
        enqueue(message.left(half), true);
        enqueue(message.mid(half));
        return;
    }
    enqueue(message);
}

void LightTcpConnection::enqueue(const QByteArray &data, bool gapAfter)
{
    if (data.isEmpty())
        return;
    chunks.enqueue({data, gapAfter});
    // During a gap data only queues up, which keeps the order and the pause.
    if (!gapTimer.isActive())
        writePending();
}

void LightTcpConnection::writePending()
{
    while (!chunks.isEmpty()) {
        const Chunk chunk = chunks.dequeue();
        if (socket->state() != QAbstractSocket::ConnectedState) {
            chunks.clear();
            return;
        }
        socket->write(chunk.data);
        socket->flush();
        if (chunk.gapAfter) {
            gapTimer.start();
            return;
        }
    }
}
