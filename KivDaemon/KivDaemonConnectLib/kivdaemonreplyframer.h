#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>

namespace KivDaemonConnectLib {

// Cuts the daemon's reply stream into JSON objects. Replies end in "\r\n"; an object that
// arrives without one is still taken once it is complete. Not thread-safe: the owner locks.
class KivDaemonReplyFramer
{
public:
    // Buffered bytes beyond this without a complete reply are dropped.
    static constexpr int MaxPendingBytes = 8 * 1024 * 1024;

    QList<QJsonObject> takeReplies(const QByteArray &bytes);
    int pendingSize() const { return buffer.size(); }

private:
    // What has been read of an object that is still open, so that a long reply arriving in many
    // reads is read once, not once per read.
    struct ObjectScan
    {
        int read = 0; // bytes from its opening brace on
        int depth = 0;
        bool inString = false;
        bool escaped = false;
    };

    static int objectEnd(const QByteArray &bytes, int start, ObjectScan &scan);
    static void takeObjects(QByteArray &segment, bool terminated, ObjectScan &scan, QList<QJsonObject> &replies);

    QByteArray buffer;
    ObjectScan pending; // of the object open at the buffer's start
};

} // namespace KivDaemonConnectLib
