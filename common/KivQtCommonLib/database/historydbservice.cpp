/*
 * Connects the shared database service to a MySQL server and can try out other settings. The
 * constructor registers a uniquely named connection, opens it once to learn whether transactions
 * are supported, and closes it; later operations reopen it on demand. checkDbConnect works on a
 * separate connection and leaves mSqlDb and mMutex alone.
 */
#include "historydbservice.h"

#include "kivqtlogger.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>

namespace KivQtCommonLib {

namespace {

void applySetting(QSqlDatabase &db, const DataBaseSetting &setting)
{
    db.setHostName(setting.hostName);
    db.setPort(setting.port);
    db.setDatabaseName(setting.dataBaseName);
    db.setUserName(setting.userName);
    db.setPassword(setting.password);
}

} // namespace

HistoryDbService::HistoryDbService(const DataBaseSetting &setting)
{
    mSqlDb = new QSqlDatabase(QSqlDatabase::addDatabase(dbType(), uniqueConnectionName(QStringLiteral("HistoryDbService"))));
    applySetting(*mSqlDb, setting);
    // Asked while connected, because the MySQL driver answers from what the server reports. If the
    // open fails, the flag stays false and statement lists run without a transaction.
    if (mSqlDb->open())
        mEnableTransaction = mSqlDb->driver()->hasFeature(QSqlDriver::Transactions);
    mSqlDb->close();
    KIV_LOG_DEBUG(QStringLiteral("HistoryDbService EnableTranstion : %1").arg(mEnableTransaction ? 1 : 0));
}

QString HistoryDbService::dbType()
{
    return QStringLiteral("QMYSQL");
}

bool HistoryDbService::checkDbConnect(DataBaseSetting *setting)
{
    if (!setting)
        return false;
    const QString name = QStringLiteral("checkDbConnect");
    // The name is fixed, so later calls reuse the connection. The false argument keeps database()
    // from opening it before the new settings are applied.
    QSqlDatabase db = QSqlDatabase::contains(name) ? QSqlDatabase::database(name, false)
                                                  : QSqlDatabase::addDatabase(dbType(), name);
    applySetting(db, *setting);
    if (!db.isOpen() && !db.open())
        return false;
    bool ran = false;
    {
        QSqlQuery query(db);
        ran = query.exec(QStringLiteral("SELECT DISTINCT COUNT(*)"));
    }
    db.close();
    return ran;
}

} // namespace KivQtCommonLib
