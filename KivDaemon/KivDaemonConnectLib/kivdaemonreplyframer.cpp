#include "kivdaemonreplyframer.h"

#include "kivqtlogger.h"
#include "qtcommonlib.h"

namespace KivDaemonConnectLib {

namespace {

void logDropped(const QByteArray &bytes)
{
    KIV_LOG_WARN(QStringLiteral("KivDaemonConnector::receiveData drop [%1]").arg(QString::fromUtf8(bytes.left(256))));
}

} // namespace

QList<QJsonObject> KivDaemonReplyFramer::takeReplies(const QByteArray &bytes)
{
    QList<QJsonObject> replies;
    // The buffer holds no terminator between calls: only the new bytes can end a line.
    const int searchFrom = qMax(0, buffer.size() - 1);
    buffer.append(bytes);
    if (buffer.indexOf("\r\n", searchFrom) >= 0) {
        pending = ObjectScan();
        for (QByteArray &line : KivQtCommonLib::takeStreamMessages(buffer)) {
            ObjectScan scan;
            takeObjects(line, true, scan, replies);
        }
    }
    takeObjects(buffer, false, pending, replies);
    if (buffer.size() > MaxPendingBytes) {
        logDropped(buffer);
        buffer.clear();
        pending = ObjectScan();
    }
    return replies;
}

// Reads on in the object that opens at `start`: the offset of its closing brace, or -1 while it
// is incomplete. Braces inside strings do not count, so a nested object is never taken for the
// whole.
int KivDaemonReplyFramer::objectEnd(const QByteArray &bytes, int start, ObjectScan &scan)
{
    for (int i = start + scan.read; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (scan.inString) {
            if (scan.escaped)
                scan.escaped = false;
            else if (c == '\\')
                scan.escaped = true;
            else if (c == '"')
                scan.inString = false;
            continue;
        }
        if (c == '"') {
            scan.inString = true;
        } else if (c == '{') {
            ++scan.depth;
        } else if (c == '}') {
            if (--scan.depth == 0)
                return i;
        }
    }
    scan.read = bytes.size() - start;
    return -1;
}

// Takes every complete object from the segment's start. A terminated segment is consumed
// whole; an unterminated one keeps its incomplete tail, and `scan` what was read of it, for the
// next bytes.
void KivDaemonReplyFramer::takeObjects(QByteArray &segment, bool terminated, ObjectScan &scan,
                                       QList<QJsonObject> &replies)
{
    int from = 0;
    while (from < segment.size()) {
        const int start = segment.indexOf('{', from);
        if (start < 0) {
            const QByteArray rest = segment.mid(from);
            if (!rest.trimmed().isEmpty())
                logDropped(rest);
            from = segment.size();
            break;
        }
        if (start > from)
            logDropped(segment.mid(from, start - from));
        from = start;
        const int end = objectEnd(segment, start, scan);
        if (end < 0) {
            if (terminated) {
                logDropped(segment.mid(from));
                from = segment.size();
                scan = ObjectScan();
            }
            break;
        }
        QJsonObject reply;
        if (KivQtCommonLib::parseJsonObjectFromByteArray(segment.mid(start, end + 1 - start), reply))
            replies.append(reply);
        from = end + 1;
        scan = ObjectScan();
    }
    segment.remove(0, from);
}

} // namespace KivDaemonConnectLib
