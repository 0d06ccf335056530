/*
 * Holds one SQLite service for the whole process, created on first use and deleted by
 * DisposeKivlocalDbService. The pointer has no lock.
 */
#include "kivlocaldbservice.h"

#include "kivqtlogger.h"
#include "qtcommonlib.h"
#include "sqlitedbservice.h"

namespace KivQtCommonLib {

namespace {
SqliteDbService *gKivlocalDbService = nullptr;
}

void InitKivlocalDbService()
{
    if (gKivlocalDbService)
        return;
    const QString folder = pathCombine(getAppDataPath(), QStringLiteral("localcache"));
    const QString fileName = QStringLiteral("kivlocaldb.db3");
    gKivlocalDbService = new SqliteDbService(folder, fileName);
    KIV_LOG_INFO(QStringLiteral("InitKivlocalDbService path[%1] file[%2]").arg(folder, fileName));
}

DbServiceBase *getKivlocalDbService()
{
    // Creates the service again if it was disposed of. The caller gets a borrowed pointer, which
    // must not be deleted or used after the dispose call.
    InitKivlocalDbService();
    return gKivlocalDbService;
}

void DisposeKivlocalDbService()
{
    if (!gKivlocalDbService)
        return;
    delete gKivlocalDbService;
    gKivlocalDbService = nullptr;
    KIV_LOG_INFO(QStringLiteral("DisposeKivlocalDbService"));
}

} // namespace KivQtCommonLib
