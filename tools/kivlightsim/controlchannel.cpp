/*
 * Collects bytes from standard input as the event loop reports them, cuts them at newlines and
 * passes each non-empty line to the command handler, whose answer goes out as one line. A quit
 * request and the end of the input both disable the notifier and emit finished().
 */
#include "controlchannel.h"

#include "controlcommands.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

ControlChannel::ControlChannel(ControlCommands &commands, QObject *parent)
    : QObject(parent)
    , commands(commands)
    , notifier(new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this))
{
    connect(notifier, &QSocketNotifier::activated, this, &ControlChannel::onReadable);
}

void ControlChannel::writeLine(const QJsonObject &message)
{
    const QByteArray line = QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    // Standard output to a pipe is block-buffered, so without the flush the reader would wait for
    // an answer still held here.
    std::fflush(stdout);
}

void ControlChannel::onReadable()
{
    char chunk[65536];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (n <= 0) {
        notifier->setEnabled(false);
        emit finished();
        return;
    }
    buffer.append(chunk, int(n));
    int end;
    // One read may bring several lines or half of one; an unfinished tail stays in the buffer for
    // the next call.
    while ((end = buffer.indexOf('\n')) >= 0) {
        const QByteArray line = buffer.left(end).trimmed();
        buffer.remove(0, end + 1);
        if (!line.isEmpty())
            handleLine(line);
    }
    if (buffer.size() > kMaxLine) {
        buffer.clear();
        writeLine(QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("line too long")}});
    }
}

void ControlChannel::handleLine(const QByteArray &line)
{
    const QJsonDocument doc = QJsonDocument::fromJson(line);
    if (!doc.isObject()) {
        writeLine(QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("not a JSON object")}});
        return;
    }
    bool quit = false;
    writeLine(commands.handle(doc.object(), &quit));
    if (quit) {
        notifier->setEnabled(false);
        emit finished();
    }
}
