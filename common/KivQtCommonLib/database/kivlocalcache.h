#pragma once

#include "kivcommonlib_export.h"
#include "dbservicebase.h"

#include <QObject>

#include <functional>

namespace KivQtCommonLib {

class SqliteDbService;

// Keeps one table of records in "localcache/kivlocalcache.db3" and rewrites it as a
// whole; the subclass owns the records and supplies the SQL.
class KIVCOMMONLIB_EXPORT KivLocalCache : public QObject
{
    Q_OBJECT
public:
    KivLocalCache();
    ~KivLocalCache() override;

    // A file found damaged is kept aside first (see SqliteDbService::setAsideIfDamaged) and the
    // cache starts empty in a fresh one.
    virtual bool load();
    bool save();
    // Where the last load kept a damaged file; empty when it was sound.
    QString damagedCopy() const;

    QString fileName() const;
    QString filePath() const;
    // How long a load or save waits for another connection's lock before it fails.
    void setBusyTimeout(int ms);

protected:
    virtual QString tableName() = 0;
    virtual int selectSql(QString &sql) = 0;
    virtual void parseRecords(QList<QList<QVariant>> &rows) = 0;
    virtual QString createTableSql() = 0;
    // One statement per record; false when the records cannot be written. A subclass overrides
    // this or the bound form below: the texts run as given, the bound form keeps values out of
    // the SQL text.
    virtual bool insertSqls(QList<QString> &sqls);
    virtual bool loadSqlite(QString &err);
    virtual bool insertSqls(QList<DbStatement> &sqls);

    bool createCacheTable(QString &err);
    bool dropCacheTable(QString &err);
    bool writeSqlite(QString &err);

    SqliteDbService *mSqliteDb = nullptr;

private:
    bool ensureFolder() const;
    QString dropTableSql();
    bool runTableStatement(const QString &sql, const QString &step, QString &err);
    bool runCacheStep(const QString &step, const QString &succeedText, const std::function<bool(QString &)> &work);

    QString mFilePath;
    QString mFileName;
    QString mDamagedCopy;
};

} // namespace KivQtCommonLib
