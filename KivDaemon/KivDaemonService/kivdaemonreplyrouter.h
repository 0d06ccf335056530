#pragma once

#include "tavrimellightinfo.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>

// The host's reply client of the daemon library. Replies come inside the request call or from
// a light session's thread; each is copied and handed to this object's own thread, where it
// goes to the connection that sent the request with the same key.
class KivDaemonReplyRouter : public QObject, public Tavrimel::IKivDaemonRequestClient
{
    Q_OBJECT

public:
    // Longer than the library keeps an unanswered property read.
    static constexpr int defaultKeyLifetimeMs = 60000;

    explicit KivDaemonReplyRouter(int keyLifetimeMs = defaultKeyLifetimeMs, QObject *parent = nullptr);
    ~KivDaemonReplyRouter() override;

    // Any thread; never calls back into the library.
    void onRequestResult(const char *key, const char *method, const char *json) override;

    void track(const QByteArray &key, quint64 connection);
    void forgetConnection(quint64 connection);
    int trackedCount() const;

signals:
    void replyReady(quint64 connection, const QByteArray &json);

private:
    struct Route
    {
        quint64 connection = 0;
        QElapsedTimer age;
    };

    void deliver(const QByteArray &key, const QByteArray &json);
    void dropExpired();

    const int keyLifetimeMs;
    QHash<QByteArray, Route> routes;
    QTimer expiryTimer;
};
