#pragma once

#include "tavrimellightinfo.h"
#include "tavrimelrequestinfo.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QString>

#include <atomic>

namespace KivDaemonLib {

using Tavrimel::TAVRIMELREQUESTINFO;

// Request cache of one light session: numbers the messages sent to the light and turns the
// light's answer to a message back into the reply of the client request it served.
class KivCommandLight
{
public:
    // Unanswered requests are dropped after this long, so a silent light cannot grow the cache.
    static constexpr int defaultRequestLifetimeMs = 10000;

    KivCommandLight();
    virtual ~KivCommandLight();
    KivCommandLight(const KivCommandLight &) = delete;
    KivCommandLight &operator=(const KivCommandLight &) = delete;

    // Sends one message to the light under a new id; the id, or 0 or less when it cannot send.
    virtual int sendMsg_command(QString method, const QJsonArray &params) = 0;

    int createMsgId();
    void sendCommand(TAVRIMELREQUESTINFO request, const QJsonArray &params);
    bool takeRequest(int msgId, TAVRIMELREQUESTINFO &request);
    static void replyRequest(TAVRIMELREQUESTINFO request, QJsonObject answer);
    static void sendResult(const TAVRIMELREQUESTINFO &request, const QJsonObject &reply);

    void setRequestLifetime(int ms);
    int pendingRequestCount() const;
    // Whether a request the session made for itself still waits for its answer.
    bool hasPendingInternalRequest();

protected:
    // The last id handed out.
    std::atomic<int> msgId{0};

private:
    struct PendingRequest
    {
        TAVRIMELREQUESTINFO info;
        QElapsedTimer age;
    };

    void dropInternalRequests();
    void dropExpiredRequests();

    std::atomic<int> requestLifetimeMs{defaultRequestLifetimeMs};
    QMap<QByteArray, PendingRequest> requestCache;
    QMap<int, QByteArray> msgIdCache;
    mutable QMutex requestMutex;
};

} // namespace KivDaemonLib
