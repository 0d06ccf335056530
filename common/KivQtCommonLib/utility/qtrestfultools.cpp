#include "qtrestfultools.h"

#include "kivqtlogger.h"
#include "utility/qtthreadtimer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#ifndef QT_NO_SSL
#include <QSslConfiguration>
#endif

namespace KivQtCommonLib {

namespace {
const int kReplyTimeoutMs = 3000;
const QByteArray kContentType("Content-Type");
}

QtRestFulTool::QtRestFulTool(QObject *parent) : QObject(parent), networkManager(new QNetworkAccessManager(this)) {}

QtRestFulTool::~QtRestFulTool()
{
    // Requests still under way end unanswered: their handlers belong to owners that are going.
    for (QNetworkReply *reply : networkManager->findChildren<QNetworkReply *>())
        disconnect(reply, nullptr, this, nullptr);
    delete networkManager;
}

void QtRestFulTool::setToken(const QString &token)
{
    authToken = token;
}

QString QtRestFulTool::token() const
{
    return authToken;
}

void QtRestFulTool::setEnableSSL(bool enable)
{
    sslEnabled = enable;
}

bool QtRestFulTool::enableSSL() const
{
    return sslEnabled;
}

void QtRestFulTool::initNetRequest(QNetworkRequest &request, const QString &address,
                                   const QList<RestFulArgData> &args, const QMap<QString, QString> &headers)
{
    QUrl url(address, QUrl::TolerantMode);
    if (!args.isEmpty()) {
        QUrlQuery query(url);
        for (const RestFulArgData &arg : args)
            query.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(arg.key)),
                               QString::fromUtf8(QUrl::toPercentEncoding(arg.value)));
        url.setQuery(query);
    }
#ifndef QT_NO_SSL
    if (sslEnabled)
        request.setSslConfiguration(QSslConfiguration::defaultConfiguration());
#endif
    request.setUrl(url);
    if (!headers.contains(QString::fromLatin1(kContentType)))
        request.setRawHeader(kContentType, QByteArrayLiteral("application/json"));
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    if (!authToken.isEmpty()) {
        request.setRawHeader(QByteArrayLiteral("Authorization"), authToken.toUtf8());
        request.setRawHeader(kContentType, QByteArrayLiteral("application/x-www-form-urlencoded"));
    }
}

bool QtRestFulTool::readFinishedReply(QNetworkReply *reply, QString &replyText, QString &error)
{
    replyText = QString::fromUtf8(reply->readAll());
    error = QStringLiteral("ErrorCode[%1] ErrorMessage[%2]").arg(static_cast<int>(reply->error())).arg(reply->errorString());
    return reply->error() == QNetworkReply::NoError;
}

bool QtRestFulTool::getNetReplyResult(QNetworkReply *reply, QString &replyText, QString &error)
{
    QTimer timer;
    timer.setSingleShot(true);
    QEventLoop loop;
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    const QMetaObject::Connection finished = connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(kReplyTimeoutMs);
    if (!reply->isFinished())
        loop.exec();

    bool ok = false;
    if (reply->isFinished()) {
        timer.stop();
        ok = readFinishedReply(reply, replyText, error);
    } else {
        error = QStringLiteral("timeout");
        KIV_LOG_ERROR(QStringLiteral("getNetReplyResult timeout.....,abort netReply"));
        disconnect(finished);
        reply->abort();
    }
    delete reply;
    return ok;
}

bool QtRestFulTool::tryGetRestFulInfo(const QString &address, QString &reply, QString &error)
{
    return tryGetRestFulInfo(address, QList<RestFulArgData>(), reply, error);
}

bool QtRestFulTool::tryGetRestFulInfo(const QString &address, const QList<RestFulArgData> &args,
                                      QString &reply, QString &error)
{
    try {
        QNetworkRequest request;
        initNetRequest(request, address, args);
        return getNetReplyResult(networkManager->get(request), reply, error);
    } catch (...) {
        error = QStringLiteral("QtRestFulTool::tryGetRestFulInfo fatal");
        KIV_LOG_ERROR(error);
    }
    return false;
}

bool QtRestFulTool::tryPostRestFulInfo(const QString &address, const QByteArray &body, QString &reply,
                                       QString &error)
{
    return tryPostRestFulInfo(address, QList<RestFulArgData>(), body, QMap<QString, QString>(), reply, error);
}

bool QtRestFulTool::tryPostRestFulInfo(const QString &address, const QByteArray &body,
                                       const QMap<QString, QString> &headers, QString &reply, QString &error)
{
    return tryPostRestFulInfo(address, QList<RestFulArgData>(), body, headers, reply, error);
}

bool QtRestFulTool::tryPostRestFulInfo(const QString &address, const QList<RestFulArgData> &args,
                                       const QByteArray &body, const QMap<QString, QString> &headers,
                                       QString &reply, QString &error)
{
    try {
        QNetworkRequest request;
        initNetRequest(request, address, args, headers);
        return getNetReplyResult(networkManager->post(request, body), reply, error);
    } catch (...) {
        error = QStringLiteral("QtRestFulTool::tryPostRestFulInfo fatal");
        KIV_LOG_ERROR(error);
    }
    return false;
}

void QtRestFulTool::postRestFulInfoAsync(const QString &address, const QByteArray &body,
                                         const QMap<QString, QString> &headers, ReplyHandler handler)
{
    QNetworkRequest request;
    initNetRequest(request, address, QList<RestFulArgData>(), headers);
    QNetworkReply *reply = networkManager->post(request, body);
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, reply, [reply] {
        KIV_LOG_ERROR(QStringLiteral("getNetReplyResult timeout.....,abort netReply"));
        reply->setProperty("kivTimedOut", true);
        reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [reply, handler] {
        QString text;
        QString error;
        bool ok = readFinishedReply(reply, text, error);
        if (reply->property("kivTimedOut").toBool()) {
            ok = false;
            text.clear();
            error = QStringLiteral("timeout");
        }
        reply->deleteLater();
        handler(ok, text, error);
    });
    timer->start(kReplyTimeoutMs);
}

bool tryGetRestFulInfo(const QString &address, QString &reply, QString &error, QString token)
{
    return tryGetRestFulInfo(address, QList<RestFulArgData>(), reply, error, token);
}

bool tryGetRestFulInfo(const QString &address, const QList<RestFulArgData> &args, QString &reply,
                       QString &error, QString token)
{
    QtRestFulTool tool;
    tool.setToken(token);
    return tool.tryGetRestFulInfo(address, args, reply, error);
}

QtEventLoopEx::QtEventLoopEx(int timeoutMs) : QEventLoop(nullptr), timeoutMs(timeoutMs) {}

int QtEventLoopEx::exec(QEventLoop::ProcessEventsFlags flags)
{
    QtThreadTimer timer;
    connect(&timer, &QtThreadTimer::timeout, this, &QEventLoop::quit);
    timer.start(timeoutMs);
    return QEventLoop::exec(flags);
}

} // namespace KivQtCommonLib
