/*
 * Sends GET and POST requests through one QNetworkAccessManager and turns a reply into a success
 * flag, a text and an error text. initNetRequest builds the request, watchReply collects the bytes
 * under a size and a time limit, and readFinishedReply judges the outcome: after a local event
 * loop for the blocking calls, inside the finished handler for the asynchronous one. A refusal
 * travels as a property on the reply, so both ways report the same reason. Token and SSL flag are
 * read while a request is built and must be set before the call. QtEventLoopEx at the end adds a
 * time-out to a plain event loop.
 */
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

#include <memory>

namespace KivQtCommonLib {

namespace {
const int kReplyTimeoutMs = 3000;
// The most a reply keeps unread between two reads of ours.
const qint64 kReadBufferBytes = 64 * 1024;
const QByteArray kContentType("Content-Type");
// Why a reply was ended before it came whole: its failure's text.
const char *const kRefusalProperty = "kivRefusal";

void refuse(QNetworkReply *reply, const QString &why)
{
    // The first reason stands: a reply that has finished or was refused before is left alone.
    if (reply->isFinished() || reply->property(kRefusalProperty).isValid())
        return;
    // The reason must be on the reply before abort(), which emits finished at once; the
    // asynchronous handler reads the property from within that signal.
    reply->setProperty(kRefusalProperty, why);
    reply->abort();
}

// Takes the reply's bytes as they arrive and ends it, refused, once it passes MaxReplyBytes
// (announced or brought) or its time; the bytes taken so far.
std::shared_ptr<QByteArray> watchReply(QNetworkReply *reply)
{
    // Shared between the slot below and the caller, so the bytes stay valid whichever of them goes
    // first.
    auto body = std::make_shared<QByteArray>();
    reply->setReadBufferSize(kReadBufferBytes);
    // Runs for the headers as well as for data. An announced length of 2097152 against the limit
    // of 1048576 is refused as soon as the headers are in; a reply that announces no length is
    // caught once the bytes taken pass the limit. Exactly 1048576 bytes are still accepted.
    const auto take = [reply, body] {
        body->append(reply->readAll());
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (body->size() <= QtRestFulTool::MaxReplyBytes
            && (!announced.isValid() || announced.toLongLong() <= QtRestFulTool::MaxReplyBytes))
            return;
        // Query and user info are cut from the logged address, since arguments and credentials can
        // sit there.
        KIV_LOG_ERROR(QStringLiteral("QtRestFulTool reply[%1] refused : longer than %2 bytes")
                          .arg(reply->url().toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo))
                          .arg(QtRestFulTool::MaxReplyBytes));
        body->clear();
        refuse(reply, QStringLiteral("reply longer than %1 bytes").arg(QtRestFulTool::MaxReplyBytes));
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, take);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, take);
    // One timer for the whole reply, not restarted by arriving data: a reply still bringing bytes
    // after 3000 ms is ended too. As a child of the reply it goes away with it.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply] {
        KIV_LOG_ERROR(QStringLiteral("getNetReplyResult timeout.....,abort netReply"));
        refuse(reply, QStringLiteral("timeout"));
    });
    timer->start(kReplyTimeoutMs);
    return body;
}

// A refused reply fails with its reason and leaves `replyText` as it was.
bool readFinishedReply(QNetworkReply *reply, const QByteArray &body, QString &replyText, QString &error)
{
    // Checked first because abort() leaves an error of its own on the reply, which would hide the
    // real reason.
    const QVariant refusal = reply->property(kRefusalProperty);
    if (refusal.isValid()) {
        error = refusal.toString();
        return false;
    }
    // Adds what came in after the last readyRead. The text is filled on an HTTP error as well, so
    // the caller can read the server's error body.
    replyText = QString::fromUtf8(body + reply->readAll());
    // Filled on success too, then with ErrorCode[0]: callers must go by the return value, not by
    // an empty error text.
    error = QStringLiteral("ErrorCode[%1] ErrorMessage[%2]").arg(static_cast<int>(reply->error())).arg(reply->errorString());
    return reply->error() == QNetworkReply::NoError;
}
} // namespace

QtRestFulTool::QtRestFulTool(QObject *parent) : QObject(parent), networkManager(new QNetworkAccessManager(this)) {}

QtRestFulTool::~QtRestFulTool()
{
    // Requests still under way end unanswered: their handlers belong to owners that are going.
    for (QNetworkReply *reply : networkManager->findChildren<QNetworkReply *>())
        disconnect(reply, nullptr, this, nullptr);
    // The replies are children of the manager and are deleted with it, so their handlers have to
    // be cut off before this.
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
        // Starts from the query already in the address, so its items stay. Keys and values are
        // encoded first: a value "a&b" goes in as "a%26b" and cannot split into two items.
        QUrlQuery query(url);
        for (const RestFulArgData &arg : args)
            query.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(arg.key)),
                               QString::fromUtf8(QUrl::toPercentEncoding(arg.value)));
        url.setQuery(query);
    }
#ifndef QT_NO_SSL
    // The scheme of the address decides whether TLS is used; the flag only attaches Qt's default
    // configuration.
    if (sslEnabled)
        request.setSslConfiguration(QSslConfiguration::defaultConfiguration());
#endif
    request.setUrl(url);
    // JSON is the default type; a Content-Type among the caller's headers takes its place.
    if (!headers.contains(QString::fromLatin1(kContentType)))
        request.setRawHeader(kContentType, QByteArrayLiteral("application/json"));
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    // Set after the caller's headers, so with a token these two values replace an Authorization or
    // Content-Type given there.
    if (!authToken.isEmpty()) {
        request.setRawHeader(QByteArrayLiteral("Authorization"), authToken.toUtf8());
        request.setRawHeader(kContentType, QByteArrayLiteral("application/x-www-form-urlencoded"));
    }
}

// Takes ownership of the reply and deletes it once the loop has ended, outside any signal of the
// reply.
bool QtRestFulTool::getNetReplyResult(QNetworkReply *reply, QString &replyText, QString &error)
{
    const std::shared_ptr<QByteArray> body = watchReply(reply);
    QEventLoop loop;
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished emits no further finished signal, so entering the loop
    // then would wait for a quit that never comes.
    if (!reply->isFinished())
        loop.exec();
    const bool ok = readFinishedReply(reply, *body, replyText, error);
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
    // Whatever is thrown on the way ends here as false with a fixed error text; it does not reach
    // the caller.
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

// The other POST overloads end up here with empty arguments or headers.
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
    const std::shared_ptr<QByteArray> taken = watchReply(reply);
    // With this object as context the handler runs in its thread, and the destructor can
    // disconnect it. The captured pointer keeps the collected bytes alive until then.
    connect(reply, &QNetworkReply::finished, this, [reply, taken, handler] {
        QString text;
        QString error;
        const bool ok = readFinishedReply(reply, *taken, text, error);
        // Deleted later because the reply is still emitting its signal here; the handler gets
        // texts that do not depend on it.
        reply->deleteLater();
        handler(ok, text, error);
    });
}

bool tryGetRestFulInfo(const QString &address, QString &reply, QString &error, QString token)
{
    return tryGetRestFulInfo(address, QList<RestFulArgData>(), reply, error, token);
}

bool tryGetRestFulInfo(const QString &address, const QList<RestFulArgData> &args, QString &reply,
                       QString &error, QString token)
{
    // A tool for this one call: it can go at the return because the call blocks until the reply is
    // done.
    QtRestFulTool tool;
    tool.setToken(token);
    return tool.tryGetRestFulInfo(address, args, reply, error);
}

QtEventLoopEx::QtEventLoopEx(int timeoutMs) : QEventLoop(nullptr), timeoutMs(timeoutMs) {}

// Hides the base method, which is not virtual: called through a QEventLoop pointer, the loop has
// no time-out. A time-out ends it by quit() and so returns 0, just like an ordinary quit.
int QtEventLoopEx::exec(QEventLoop::ProcessEventsFlags flags)
{
    QtThreadTimer timer;
    connect(&timer, &QtThreadTimer::timeout, this, &QEventLoop::quit);
    timer.start(timeoutMs);
    return QEventLoop::exec(flags);
}

} // namespace KivQtCommonLib
