#include "sqlitedbservice.h"

#include "damagedfilekeeper.h"
#include "kivqtlogger.h"
#include "qtcommonlib.h"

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

// SQLite's result codes for a file that is damaged, no database at all, or one in a form SQLite
// does not read ("unsupported file format", a generic error of these fixed checks); a file that
// is busy, locked or cannot be read for the moment is not damaged.
bool isDamageError(const QSqlError &error)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number) & 0xff;
    return number && (code == 1 || code == 11 || code == 26);
}

// Files that belong to a database file and go with it.
const QStringList JournalSuffixes{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};

qint64 pragmaValue(QSqlQuery &query, const QString &pragma, bool &ok)
{
    ok = query.exec(QStringLiteral("PRAGMA %1").arg(pragma)) && query.next();
    return ok ? query.value(0).toLongLong() : 0;
}

} // namespace

// Reads the open file's structure in one read transaction, so that no writer of another
// connection changes the file between the counts and its size.
bool SqliteDbService::isOpenFileDamaged(QString &reason)
{
    const QString path = mSqlDb->databaseName();
    QSqlQuery query(*mSqlDb);
    bool damaged = false;
    if (!query.exec(QStringLiteral("BEGIN"))) {
        reason = query.lastError().text();
        return isDamageError(query.lastError());
    }
    bool ok = false;
    if (!query.exec(QStringLiteral("PRAGMA quick_check"))) {
        damaged = isDamageError(query.lastError());
        reason = query.lastError().text();
    } else if (!query.next() || query.value(0).toString() != QLatin1String("ok")) {
        damaged = true;
        reason = query.value(0).toString();
    } else {
        const qint64 pages = pragmaValue(query, QStringLiteral("page_count"), ok);
        const qint64 pageSize = ok ? pragmaValue(query, QStringLiteral("page_size"), ok) : 0;
        const qint64 fileSize = QFileInfo(path).size();
        // Bytes past the pages, or pages the file does not have: not the file SQLite wrote.
        if (ok && pages * pageSize != fileSize) {
            damaged = true;
            reason = QStringLiteral("%1 bytes where its %2 pages take %3").arg(fileSize).arg(pages).arg(pages * pageSize);
        } else if (!ok) {
            damaged = isDamageError(query.lastError());
            reason = query.lastError().text();
        }
    }
    query.finish();
    query.exec(QStringLiteral("ROLLBACK"));
    return damaged;
}

QString SqliteDbService::setAsideIfDamaged()
{
    QMutexLocker locker(mMutex);
    const QString path = mSqlDb->databaseName();
    QString reason;
    bool damaged = false;
    {
        QFile file;
        switch (DamagedFileKeeper::openForReading(path, file, reason)) {
        case DamagedFileKeeper::Found::Nothing:
            return QString();
        case DamagedFileKeeper::Found::Unreadable:
            damaged = true;
            break;
        case DamagedFileKeeper::Found::Opened:
            // An empty file is a database without tables.
            if (file.size() == 0)
                return QString();
            break;
        }
    }
    if (!damaged) {
        if (!checkSqlIsValid()) {
            damaged = isDamageError(mSqlDb->lastError());
            reason = mSqlDb->lastError().text();
        } else {
            damaged = isOpenFileDamaged(reason);
        }
        mSqlDb->close();
    }
    if (!damaged) {
        if (!reason.isEmpty())
            KIV_LOG_WARN(QStringLiteral("SqliteDbService[%1] not checked: %2").arg(path, reason));
        return QString();
    }
    QString error;
    const QString kept = DamagedFileKeeper::keepAside(path, error, JournalSuffixes);
    if (kept.isEmpty()) {
        KIV_LOG_ERROR(QStringLiteral("SqliteDbService[%1] is damaged (%2) and could not be kept aside: %3")
                          .arg(path, reason, error));
        return QString();
    }
    KIV_LOG_WARN(QStringLiteral("SqliteDbService[%1] is damaged (%2): kept aside as [%3], a fresh one is made").arg(path, reason, kept));
    mKeptCopy = kept;
    return kept;
}

// The first write after a copy was kept aside made the fresh file: older copies may go now.
void SqliteDbService::onWritten()
{
    if (mKeptCopy.isEmpty())
        return;
    DamagedFileKeeper::pruneCopies(mSqlDb->databaseName(), mKeptCopy, JournalSuffixes);
    mKeptCopy.clear();
}

bool SqliteDbService::checkSqlIsValid()
{
    if (!QDir(mDbFolder).exists() && !QDir().mkpath(mDbFolder)) {
        KIV_LOG_ERROR(QStringLiteral("[%1] checkSqlIsValid unsucceed：mkdir[%2] failed").arg(mDbFolder, mDbFileName));
        return false;
    }
    // SQLite reads what it opens: a pipe in the file's place would hold the caller for good.
    if (!mSqlDb->isOpen()) {
        QFile file;
        QString reason;
        if (DamagedFileKeeper::openForReading(mSqlDb->databaseName(), file, reason) == DamagedFileKeeper::Found::Unreadable) {
            KIV_LOG_ERROR(QStringLiteral("SqliteDbService[%1] not opened: %2").arg(mSqlDb->databaseName(), reason));
            return false;
        }
    }
    return DbServiceBase::checkSqlIsValid();
}

} // namespace KivQtCommonLib
