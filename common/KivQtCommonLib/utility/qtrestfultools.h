#pragma once

#include <QByteArray>
#include <QEventLoop>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace KivQtCommonLib {

struct RestFulArgData
{
    QString key;
    QString value;
};

// Sends one HTTP(S) request at a time and waits for its answer on the calling thread,
// serving that thread's other events meanwhile (callers must allow for re-entry).
class QtRestFulTool : public QObject
{
    Q_OBJECT
public:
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

private:
    void initNetRequest(QNetworkRequest &request, const QString &address, const QList<RestFulArgData> &args,
                        const QMap<QString, QString> &headers = QMap<QString, QString>());
    bool getNetReplyResult(QNetworkReply *reply, QString &replyText, QString &error);

    QNetworkAccessManager *networkManager = nullptr;
    QString authToken;
    bool sslEnabled = false;
};

bool tryGetRestFulInfo(const QString &address, QString &reply, QString &error, QString token);
bool tryGetRestFulInfo(const QString &address, const QList<RestFulArgData> &args, QString &reply,
                       QString &error, QString token);

// An event loop that ends by itself once its time-out has passed.
class QtEventLoopEx : public QEventLoop
{
    Q_OBJECT
public:
    explicit QtEventLoopEx(int timeoutMs = 30000);

    int exec(QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

private:
    int timeoutMs;
};

} // namespace KivQtCommonLib
