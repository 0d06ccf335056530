/*
 * Loads and saves one table of a local SQLite file on behalf of a subclass. load first has a
 * damaged file set aside, then reads the rows and passes them to parseRecords; save drops,
 * recreates and refills the table. Both go through runCacheStep, which opens the connection, runs
 * the step and closes the connection again. The SQL comes from the subclass's virtual methods, so
 * neither may be called before the subclass is fully constructed.
 */
#include "kivlocalcache.h"

#include "kivqtlogger.h"
#include "qtcommonlib.h"
#include "sqlitedbservice.h"

#include <QDir>

namespace KivQtCommonLib {

KivLocalCache::KivLocalCache()
    : mFilePath(pathCombine(getAppDataPath(), QStringLiteral("localcache"))),
      mFileName(QStringLiteral("kivlocalcache.db3"))
{
    KIV_LOG_INFO(QStringLiteral("KivLocalCache path[%1] file[%2]").arg(mFilePath, mFileName));
    mSqliteDb = new SqliteDbService(mFilePath, mFileName);
}

KivLocalCache::~KivLocalCache()
{
    delete mSqliteDb;
}

// The value becomes a connect option, which Qt applies when the connection is next opened, not to
// one already open.
void KivLocalCache::setBusyTimeout(int ms)
{
    mSqliteDb->setBusyTimeout(ms);
}

QString KivLocalCache::fileName() const
{
    return mFileName;
}

QString KivLocalCache::filePath() const
{
    return mFilePath;
}

bool KivLocalCache::ensureFolder() const
{
    return QDir(mFilePath).exists() || QDir().mkpath(mFilePath);
}

QString KivLocalCache::dropTableSql()
{
    return QStringLiteral("DROP TABLE IF EXISTS %1").arg(tableName());
}

bool KivLocalCache::load()
{
    try {
        // Only logged, because the service tries to create the folder again before it opens the
        // file, and the load fails there if it still cannot.
        if (!ensureFolder())
            KIV_LOG_ERROR(QStringLiteral("[%1] load cache failed：mkdir failed").arg(tableName()));
        // Has to come before runCacheStep opens the connection, so that the open finds the path
        // free and starts a fresh file. The result is also empty when a damaged file could not be
        // renamed.
        mDamagedCopy = mSqliteDb->setAsideIfDamaged();
    } catch (...) {
        KIV_LOG_ERROR(QStringLiteral("[%1] load cache fatal").arg(tableName()));
        return false;
    }
    return runCacheStep(QStringLiteral("load"), QStringLiteral("[succeed]"),
                        [this](QString &err) { return loadSqlite(err); });
}

QString KivLocalCache::damagedCopy() const
{
    return mDamagedCopy;
}

bool KivLocalCache::loadSqlite(QString &err)
{
    try {
        QString sql;
        const int columnCount = selectSql(sql);
        QList<QList<QVariant>> rows;
        if (mSqliteDb && mSqliteDb->execQuery(sql, rows, columnCount, true)) {
            parseRecords(rows);
            err = QStringLiteral("loadSqlite succeed ");
            return true;
        }
        err = QStringLiteral("loadSqlite failed ");
    } catch (...) {
        err = QStringLiteral("fatal");
    }
    return false;
}

// The whole replacement is one transaction, so a failed save keeps the previous records.
bool KivLocalCache::save()
{
    return runCacheStep(QStringLiteral("save"), QStringLiteral("succeed"),
                        [this](QString &err) { return writeSqlite(err); });
}

// Runs one step on an open connection, logs its outcome and closes the connection after.
bool KivLocalCache::runCacheStep(const QString &step, const QString &succeedText,
                                 const std::function<bool(QString &)> &work)
{
    bool ok = false;
    try {
        QString err;
        // isDbConnect(false) leaves the connection open for work. If it fails, work is not run and
        // err stays empty in the log line.
        ok = mSqliteDb && mSqliteDb->isDbConnect(false) && work(err);
        if (ok)
            KIV_LOG_INFO(QStringLiteral("[%1] %2 cache %3").arg(tableName(), step, succeedText));
        else
            KIV_LOG_ERROR(QStringLiteral("[%1] %2 cache failed：%3").arg(tableName(), step, err));
    } catch (...) {
        KIV_LOG_ERROR(QStringLiteral("[%1] %2 cache fatal").arg(tableName(), step));
        ok = false;
    }
    // Reached after failures and exceptions as well. The step may have closed the connection
    // already; closing it twice does no harm.
    if (mSqliteDb)
        mSqliteDb->closeDb();
    return ok;
}

// Refuses by default, so a subclass that overrides neither form has its save fail before a
// statement reaches the database.
bool KivLocalCache::insertSqls(QList<QString> &) { return false; }

// Wraps the text form for subclasses that supply only that one; on failure sqls is left as it was.
bool KivLocalCache::insertSqls(QList<DbStatement> &sqls)
{
    QList<QString> texts;
    if (!insertSqls(texts))
        return false;
    for (const QString &text : qAsConst(texts))
        sqls.append(DbStatement(text));
    return true;
}

bool KivLocalCache::writeSqlite(QString &err)
{
    try {
        // Drop and create come before the inserts: three records make five statements, and no
        // records still make two. The list is therefore long enough for exec to use a transaction
        // where the driver supports it.
        QList<DbStatement> statements{DbStatement(dropTableSql()), DbStatement(createTableSql())};
        if (!insertSqls(statements)) {
            err = QStringLiteral("get dbinsert sqls failed");
            return false;
        }
        const bool ok = mSqliteDb && mSqliteDb->exec(statements, true);
        err = ok ? QStringLiteral("writeSqlite succeed") : QStringLiteral("writeSqlite failed");
        return ok;
    } catch (...) {
        err = QStringLiteral("fatal");
    }
    return false;
}

// Leaves the connection open after the statement, and sets err only on failure.
bool KivLocalCache::runTableStatement(const QString &sql, const QString &step, QString &err)
{
    if (!mSqliteDb) {
        err = QStringLiteral("[%1] %2 failed [SqliteDb is null]").arg(tableName(), step);
        return false;
    }
    try {
        if (mSqliteDb->exec(sql, false))
            return true;
        err = QStringLiteral("[%1] %2 failed").arg(tableName(), step);
    } catch (...) {
        err = QStringLiteral("[%1] %2 fatal").arg(tableName(), step);
    }
    return false;
}

bool KivLocalCache::createCacheTable(QString &err)
{
    return runTableStatement(createTableSql(), QStringLiteral("createCacheTable"), err);
}

bool KivLocalCache::dropCacheTable(QString &err)
{
    return runTableStatement(dropTableSql(), QStringLiteral("dropCacheTable"), err);
}

} // namespace KivQtCommonLib
