#include "sqlitedbservice.h"

#include "kivqtlogger.h"
#include "qtcommonlib.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlDriver>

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

bool SqliteDbService::checkSqlIsValid()
{
    if (!QDir(mDbFolder).exists() && !QDir().mkpath(mDbFolder)) {
        KIV_LOG_ERROR(QStringLiteral("[%1] checkSqlIsValid unsucceed：mkdir[%2] failed").arg(mDbFolder, mDbFileName));
        return false;
    }
    return DbServiceBase::checkSqlIsValid();
}

} // namespace KivQtCommonLib
