/*
 * Each callback stores a copy of its reply under a mutex, so a test can poll count() while replies
 * arrive on another thread.
 */
#pragma once

// Collects the replies a light session hands to a client.

#include "tavrimellightinfo.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

namespace KivTest {

class RequestClient : public Tavrimel::IKivDaemonRequestClient
{
public:
    struct Reply
    {
        QByteArray key;
        QString method;
        QJsonObject json;
    };

    void onRequestResult(const char *key, const char *method, const char *json) override
    {
        QMutexLocker locker(&mutex);
        // Reads exactly 32 key bytes. Text that is no JSON object is stored as an empty object.
        replies.append(Reply{QByteArray(key, 32), QString::fromUtf8(method),
                             QJsonDocument::fromJson(QByteArray(json)).object()});
    }

    // Returns a copy and keeps the replies, so count() does not fall.
    QList<Reply> taken()
    {
        QMutexLocker locker(&mutex);
        return replies;
    }

    int count()
    {
        QMutexLocker locker(&mutex);
        return replies.size();
    }

private:
    QMutex mutex;
    QList<Reply> replies;
};

// A 32-character request key.
inline QByteArray requestKey(int n) { return QByteArray::number(n).rightJustified(32, '0'); }

} // namespace KivTest
