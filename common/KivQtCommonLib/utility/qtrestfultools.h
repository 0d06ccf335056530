#pragma once

#include "kivcommonlib_export.h"

#include <QByteArray>
#include <QEventLoop>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace KivQtCommonLib {

struct RestFulArgData
{
    QString key;
    QString value;
};

// Sends HTTP(S) requests. The try... calls wait for the answer on the calling thread in a local
// event loop, the GUI thread's included (callers must allow for re-entry); the ...Async calls
// return at once and hand the answer to a handler. A reply longer than MaxReplyBytes fails.
class KIVCOMMONLIB_EXPORT QtRestFulTool : public QObject
{
    Q_OBJECT
public:
    // The replies asked for are small records; a server's reply is held whole in memory.
    static constexpr qint64 MaxReplyBytes = 1024 * 1024;

    explicit QtRestFulTool(QObject *parent = nullptr);
    ~QtRestFulTool() override;

    void setToken(const QString &token);
    QString token() const;
    void setEnableSSL(bool enable);
    bool enableSSL() const;

    bool tryGetRestFulInfo(const QString &address, QString &reply, QString &error);
    bool tryGetRestFulInfo(const QString &address, const QList<RestFulArgData> &args, QString &reply,
                           QString &error);

    bool tryPostRestFulInfo(const QString &address, const QByteArray &body, QString &reply, QString &error);
    bool tryPostRestFulInfo(const QString &address, const QByteArray &body,
                            const QMap<QString, QString> &headers, QString &reply, QString &error);
    bool tryPostRestFulInfo(const QString &address, const QList<RestFulArgData> &args, const QByteArray &body,
                            const QMap<QString, QString> &headers, QString &reply, QString &error);

    // ok, reply text, error text ("timeout" when no answer came in time).
    using ReplyHandler = std::function<void(bool, const QString &, const QString &)>;
    // Posts and returns at once; the handler runs on this object's thread once the answer came,
    // failed or timed out, and never after this object is gone.
    void postRestFulInfoAsync(const QString &address, const QByteArray &body, const QMap<QString, QString> &headers,
                              ReplyHandler handler);

private:
    void initNetRequest(QNetworkRequest &request, const QString &address, const QList<RestFulArgData> &args,
                        const QMap<QString, QString> &headers = QMap<QString, QString>());
    bool getNetReplyResult(QNetworkReply *reply, QString &replyText, QString &error);

    QNetworkAccessManager *networkManager = nullptr;
    QString authToken;
    bool sslEnabled = false;
};

KIVCOMMONLIB_EXPORT bool tryGetRestFulInfo(const QString &address, QString &reply, QString &error, QString token);
KIVCOMMONLIB_EXPORT bool tryGetRestFulInfo(const QString &address, const QList<RestFulArgData> &args, QString &reply,
                                           QString &error, QString token);

// An event loop that ends by itself once its time-out has passed.
class KIVCOMMONLIB_EXPORT QtEventLoopEx : public QEventLoop
{
    Q_OBJECT
public:
    explicit QtEventLoopEx(int timeoutMs = 30000);

    int exec(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

private:
    int timeoutMs;
};

} // namespace KivQtCommonLib
