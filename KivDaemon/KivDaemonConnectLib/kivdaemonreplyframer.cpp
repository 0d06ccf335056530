#include "kivdaemonreplyframer.h"

#include "kivqtlogger.h"
#include "qtcommonlib.h"

namespace KivDaemonConnectLib {

namespace {

// End of the object that opens at `start`, or -1 while it is incomplete. Braces inside strings
// do not count, so a nested object is never taken for the whole.
int objectEnd(const QByteArray &bytes, int start)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (int i = start; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0)
                return i;
        }
    }
    return -1;
}

void logDropped(const QByteArray &bytes)
{
    KIV_LOG_WARN(QStringLiteral("KivDaemonConnector::receiveData drop [%1]").arg(QString::fromUtf8(bytes.left(256))));
}

} // namespace

QList<QJsonObject> KivDaemonReplyFramer::takeReplies(const QByteArray &bytes)
{
    QList<QJsonObject> replies;
    buffer.append(bytes);
    for (QByteArray &line : KivQtCommonLib::takeStreamMessages(buffer))
        takeObjects(line, true, replies);
    takeObjects(buffer, false, replies);
    if (buffer.size() > MaxPendingBytes) {
        logDropped(buffer);
        buffer.clear();
    }
    return replies;
}

// Takes every complete object from the segment's start. A terminated segment is consumed
// whole; an unterminated one keeps its incomplete tail for the next bytes.
void KivDaemonReplyFramer::takeObjects(QByteArray &segment, bool terminated, QList<QJsonObject> &replies)
{
    while (!segment.isEmpty()) {
        const int start = segment.indexOf('{');
        if (start < 0) {
            if (!segment.trimmed().isEmpty())
                logDropped(segment);
            segment.clear();
            return;
        }
        if (start > 0) {
            logDropped(segment.left(start));
            segment.remove(0, start);
        }
        const int end = objectEnd(segment, 0);
        if (end < 0) {
            if (terminated) {
                logDropped(segment);
                segment.clear();
            }
            return;
        }
        QJsonObject reply;
        if (KivQtCommonLib::parseJsonObjectFromByteArray(segment.left(end + 1), reply))
            replies.append(reply);
        segment.remove(0, end + 1);
    }
}

} // namespace KivDaemonConnectLib
