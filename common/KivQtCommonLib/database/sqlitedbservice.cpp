#include "sqlitedbservice.h"

#include "damagedcopyname.h"
#include "kivqtlogger.h"
#include "qtcommonlib.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace KivQtCommonLib {

SqliteDbService::SqliteDbService(const QString &folder, const QString &fileName)
    : mDbFolder(folder), mDbFileName(fileName)
{
    const QString connectionName = uniqueConnectionName(fileName.split(QLatin1Char('.')).first());
    mSqlDb = new QSqlDatabase(QSqlDatabase::addDatabase(dbType(), connectionName));
    mSqlDb->setDatabaseName(pathCombine(folder, fileName));
    mEnableTransaction = mSqlDb->driver() && mSqlDb->driver()->hasFeature(QSqlDriver::Transactions);
    KIV_LOG_DEBUG(QStringLiteral("SqliteDbService[%1] EnableTranstion : %2")
                      .arg(mSqlDb->databaseName())
                      .arg(mEnableTransaction ? 1 : 0));
}

QString SqliteDbService::dbType()
{
    return QStringLiteral("QSQLITE");
}

void SqliteDbService::setBusyTimeout(int ms)
{
    mSqlDb->setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(ms));
}

namespace {

// SQLite's result codes for a file that is damaged or no database at all.
bool isDamageError(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("11") || code == QLatin1String("26");
}

} // namespace

QString SqliteDbService::setAsideIfDamaged()
{
    QMutexLocker locker(mMutex);
    const QString path = mSqlDb->databaseName();
    if (!QFileInfo(path).isFile())
        return QString();
    bool damaged = false;
    QString reason;
    if (!checkSqlIsValid()) {
        damaged = isDamageError(mSqlDb->lastError());
        reason = mSqlDb->lastError().text();
    } else {
        QSqlQuery query(*mSqlDb);
        if (!query.exec(QStringLiteral("PRAGMA quick_check"))) {
            damaged = isDamageError(query.lastError());
            reason = query.lastError().text();
        } else if (!query.next() || query.value(0).toString() != QLatin1String("ok")) {
            damaged = true;
            reason = query.value(0).toString();
        }
        query.finish();
    }
    mSqlDb->close();
    if (!damaged) {
        if (!reason.isEmpty())
            KIV_LOG_WARN(QStringLiteral("SqliteDbService[%1] not checked: %2").arg(path, reason));
        return QString();
    }
    const QString kept = DamagedCopyName::unusedFor(path, QDateTime::currentDateTime());
    if (!QFile::rename(path, kept)) {
        KIV_LOG_ERROR(QStringLiteral("SqliteDbService[%1] is damaged (%2) and could not be kept aside").arg(path, reason));
        return QString();
    }
    // The journal belongs to the damaged file.
    for (const QString &suffix : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(path + suffix))
            QFile::rename(path + suffix, kept + suffix);
    }
    KIV_LOG_WARN(QStringLiteral("SqliteDbService[%1] is damaged (%2): kept aside as [%3], a fresh one is made").arg(path, reason, kept));
    return kept;
}

bool SqliteDbService::checkSqlIsValid()
{
    if (!QDir(mDbFolder).exists() && !QDir().mkpath(mDbFolder)) {
        KIV_LOG_ERROR(QStringLiteral("[%1] checkSqlIsValid unsucceed：mkdir[%2] failed").arg(mDbFolder, mDbFileName));
        return false;
    }
    return DbServiceBase::checkSqlIsValid();
}

} // namespace KivQtCommonLib
