/*
 * Asks the update server for the newest release and keeps the answer for the update dialog. The
 * constructor works out the running build and the update url; startUpdateCheck posts the request,
 * onCheckReply has readCheckReply validate the answer and compares builds, and finishCheck stores
 * the result and emits updateChecked. checkNeedUpdate wraps the same path for callers that want to
 * wait. The checking flag keeps it to one request at a time, and info holds the last release that
 * was read successfully.
 */
#include "tavrimelappupdater.h"

#include "tavrimelappupdatedialog.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivqtlogger.h"
#include "qtcommonlib.h"
#include "tavrimelconfig/tavrimelconfig.h"
#include "utility/qtrestfultools.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonObject>
#include <QMap>
#include <QUrl>

#include <cmath>

namespace TavrimelApp {

namespace {

// Created by the first getTavrimelAppUpdater call and owned here until releaseTavrimelAppUpdater.
TavrimelAppUpdater *s_updater = nullptr;

// Shown by getVersionText as long as no release with a version has been read.
const QString NoReleaseVersionText = QStringLiteral("1.0.0.20302");
const QString HttpsScheme = QStringLiteral("https");
// Seconds from 1970 to the year 9999, the last that a date holds.
constexpr double MaxCreateSeconds = 253402300799.0;
// A reply is the server's: the log keeps its start and its length, never all of it.
constexpr int MaxLoggedReplyChars = 4096;

// A reply of 5000 characters is logged as its first 4096, followed by the full count of 5000.
QString replyForLog(const QString &reply)
{
    if (reply.size() <= MaxLoggedReplyChars)
        return reply;
    return QStringLiteral("%1... (%2 characters)").arg(reply.left(MaxLoggedReplyChars)).arg(reply.size());
}

} // namespace

TavrimelAppUpdater::TavrimelAppUpdater()
    : appName(QStringLiteral("Tavrimel Hub"))
    , currentVersion(QStringLiteral("1.0.0.0"))
    , legalNotice(QStringLiteral("Copyright \u00A9 2024 %1. All Rights Reserved.").arg(QObject::tr("TAVRIMEL")))
{
    // Read only once, so the application version has to be set before the first
    // getTavrimelAppUpdater call; otherwise a later value goes unnoticed.
    const QString version = QCoreApplication::applicationVersion();
    if (!version.isEmpty())
        currentVersion = version;
    KIV_LOG_WARN(QStringLiteral("App Version [%1]").arg(currentVersion));
    const QStringList parts = currentVersion.split(QLatin1Char('.'));
    if (parts.size() > 3)
        currentBuild = KivQtCommonLib::parseIntValue(parts.at(3), 0);
    if (KivQtCommonLib::TavrimelConfig *config = KivQtCommonLib::TavrimelConfig::getInstance()) {
        // The server part alone decides whether updates are asked for at all.
        if (!config->otaSetting()->url().isEmpty())
            updateUrl = config->otaSetting()->updateCheckUrl();
    }
    KIV_LOG_WARN(QStringLiteral("ota url: %1").arg(updateUrl));
    restTool = new KivQtCommonLib::QtRestFulTool();
}

TavrimelAppUpdater::~TavrimelAppUpdater()
{
    delete restTool;
}

// Waits in a local event loop, so other events, user input included, are handled meanwhile. If a
// check is already running, it waits for that one's answer.
bool TavrimelAppUpdater::checkNeedUpdate()
{
    QEventLoop answer;
    connect(this, &TavrimelAppUpdater::updateChecked, &answer, &QEventLoop::quit);
    startUpdateCheck();
    // A check without a usable url finishes inside startUpdateCheck. Its quit() came before exec()
    // and has no effect on a loop started later, so waiting now could last forever.
    if (checking)
        answer.exec();
    return offered;
}

// Shows whatever release info holds, so a check that offered one has to come first.
bool TavrimelAppUpdater::execUpdateDialog()
{
    return TavrimelAppUpdateDialog::execOffer(info);
}

void TavrimelAppUpdater::startUpdateCheck()
{
    if (checking)
        return;
    if (updateUrl.isEmpty()) {
        KIV_LOG_INFO(QStringLiteral("TavrimelAppUpdater checkNeedUpdate skipped : no update url"));
        finishCheck(false);
        return;
    }
    // Release records and installers are only taken from a server that proved who it is.
    if (QUrl(updateUrl).scheme() != HttpsScheme) {
        KIV_LOG_ERROR(QStringLiteral("TavrimelAppUpdater checkNeedUpdate[%1] failed : not an https url").arg(updateUrl));
        finishCheck(false);
        return;
    }
    QJsonObject request;
    request.insert(QStringLiteral("type"), requestType);
    request.insert(QStringLiteral("osType"), osType);
    const QByteArray body = KivQtCommonLib::serilizeJsonObjectToByteArray(request);
    QMap<QString, QString> headers;
    headers.insert(QStringLiteral("Accept-language"), getAppLangCode(getAppLang()));
    // Set before the request goes out, so that even an answer delivered within the call finds it
    // set and finishCheck has the last word.
    checking = true;
    restTool->postRestFulInfoAsync(updateUrl, body, headers, [this](bool ok, const QString &reply, const QString &error) {
        onCheckReply(ok, reply, error);
    });
}

// A failed or unreadable answer leaves info from an earlier check in place, but still finishes
// with nothing offered.
void TavrimelAppUpdater::onCheckReply(bool ok, const QString &reply, const QString &error)
{
    if (!ok) {
        KIV_LOG_ERROR(QStringLiteral("TavrimelAppUpdater checkNeedUpdate[%1] failed : %2").arg(updateUrl, error));
        finishCheck(false);
        return;
    }
    TavrimelAppOtaInfo release;
    if (!readCheckReply(reply, release)) {
        finishCheck(false);
        return;
    }
    info = release;
    // Only the build number counts, not the version text. With build 20302 running, release 20310
    // is offered and 20302 is not.
    if (info.digitalVersion > 0 && info.digitalVersion > currentBuild) {
        finishCheck(true);
        return;
    }
    // The server has answered that nothing newer exists, so installers left from earlier updates
    // can go. A failed check does not get here and keeps the folder.
    const QString downloadPath = getDownloadPath();
    if (QDir(downloadPath).exists())
        KivQtCommonLib::deleteDir(downloadPath);
    finishCheck(false);
}

// The state is settled before the signal, so a receiver can read the result or start another
// check.
void TavrimelAppUpdater::finishCheck(bool newer)
{
    checking = false;
    offered = newer;
    emit updateChecked(newer);
}

// Fills release only when the whole record passes; on false the caller's object is untouched.
bool TavrimelAppUpdater::readCheckReply(const QString &replyText, TavrimelAppOtaInfo &release)
{
    QJsonObject object;
    if (!KivQtCommonLib::parseJsonObjectFromByteArray(replyText.toUtf8(), object)) {
        KIV_LOG_ERROR(QStringLiteral("TavrimelAppUpdater checkNeedUpdate failed : result parse json failed[%1]").arg(replyForLog(replyText)));
        return false;
    }
    // code and fileSize are expected as JSON strings, but valid and digitalVersion as numbers.
    // Qt's conversions give the default for a value of the other type, so a numeric 200 here would
    // read as empty text.
    const int code = KivQtCommonLib::parseIntValue(object.value(QStringLiteral("code")).toString(), 0);
    if (code != 200 || !object.contains(QStringLiteral("data"))) {
        KIV_LOG_ERROR(QStringLiteral("TavrimelAppUpdater checkNeedUpdate failed : request failed[%1]")
                          .arg(replyForLog(object.value(QStringLiteral("errorMsg")).toString())));
        return false;
    }
    const QJsonObject data = object.value(QStringLiteral("data")).toObject();
    if (data.value(QStringLiteral("valid")).toInt(0) < 1) {
        KIV_LOG_WARN(QStringLiteral("TavrimelAppUpdater checkNeedUpdate failed : response is invalid[%1]").arg(replyForLog(replyText)));
        return false;
    }
    KIV_LOG_INFO(QStringLiteral("TavrimelAppUpdater checkNeedUpdate [%1]").arg(replyForLog(replyText)));
    TavrimelAppOtaInfo record;
    record.version = data.value(QStringLiteral("version")).toString();
    record.digitalVersion = data.value(QStringLiteral("digitalVersion")).toInt(0);
    record.path = data.value(QStringLiteral("path")).toString();
    bool sizeOk = false;
    // Text that is no whole number, such as "50 MB", gives 0. That passes the check below, but
    // startDownload refuses a size of 0.
    const int size = data.value(QStringLiteral("fileSize")).toString().toInt(&sizeOk, 10);
    record.fileSize = sizeOk ? size : 0;
    if (record.fileSize < 0 || record.fileSize > TavrimelAppOtaInfo::MaxFileSize) {
        KIV_LOG_ERROR(QStringLiteral("TavrimelAppUpdater checkNeedUpdate failed : fileSize[%1] not from 0 to %2")
                          .arg(record.fileSize)
                          .arg(TavrimelAppOtaInfo::MaxFileSize));
        return false;
    }
    record.md5 = data.value(QStringLiteral("md5")).toString();
    // A time no date can hold reads as a missing one.
    const double createSeconds = data.value(QStringLiteral("createTime")).toDouble(0);
    // Checked before the cast, because converting a double that does not fit into qint64 is
    // undefined. A rejected time becomes the start of 1970.
    const bool createInRange = std::abs(createSeconds) < MaxCreateSeconds;
    record.createTime = QDateTime::fromSecsSinceEpoch(createInRange ? static_cast<qint64>(createSeconds) : 0, Qt::UTC);
    record.description = data.value(QStringLiteral("description")).toString();
    release = record;
    return true;
}

QString TavrimelAppUpdater::getAppName() const
{
    return appName;
}

QString TavrimelAppUpdater::getCurrentVersion() const
{
    return currentVersion;
}

int TavrimelAppUpdater::getCurrentBuild() const
{
    return currentBuild;
}

QString TavrimelAppUpdater::getLegalNotice() const
{
    return legalNotice;
}

// Version 2.1.0 with digitalVersion 20310 reads as 2.1.0.20310. This describes the release from
// the server, not the running program.
QString TavrimelAppUpdater::getVersionText() const
{
    if (info.version.isEmpty())
        return NoReleaseVersionText;
    return QStringLiteral("%1.%2").arg(info.version).arg(info.digitalVersion);
}

QString TavrimelAppUpdater::getDescription() const
{
    return info.description;
}

TavrimelAppOtaInfo TavrimelAppUpdater::getInfo() const
{
    return info;
}

// Empty when no update server is configured; checks then finish at once with nothing offered.
QString TavrimelAppUpdater::getUpdateUrl() const
{
    return updateUrl;
}

// Creation is not locked, so the first call should not come from two threads at the same time.
TavrimelAppUpdater *getTavrimelAppUpdater()
{
    if (!s_updater)
        s_updater = new TavrimelAppUpdater();
    return s_updater;
}

// Pointers handed out earlier are invalid after this. The reset to null lets a later
// getTavrimelAppUpdater build a new updater and makes a second release harmless.
void releaseTavrimelAppUpdater()
{
    delete s_updater;
    s_updater = nullptr;
}

} // namespace TavrimelApp
