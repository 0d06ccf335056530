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
    void takeObjects(QByteArray &segment, bool terminated, QList<QJsonObject> &replies);

    QByteArray buffer;
};

} // namespace KivDaemonConnectLib
