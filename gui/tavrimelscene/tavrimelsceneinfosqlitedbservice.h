#pragma once

#include "tavrimelsceneinfodbservice.h"

#include "database/dbservicebase.h"
#include "kivqtlogger.h"

#include <QMap>
#include <QVariant>

#include <functional>

namespace KivQtCommonLib {
class SqliteDbService;
}

namespace TavrimelApp {

class TavrimelSceneActionInfo;

// The scene store in "kivapplocalcache.db3" of the local cache folder. Every write is one
// transaction; every value is bound.
class TavrimelSceneInfoSqliteDbService : public TavrimelSceneInfoDbService
{
    Q_OBJECT

public:
    static constexpr const char FileName[] = "kivapplocalcache.db3";

    TavrimelSceneInfoSqliteDbService();
    ~TavrimelSceneInfoSqliteDbService() override;

    bool getTavrimelSceneInfoList(QList<TavrimelSceneInfo *> &scenes) override;
    bool appendTavrimelSceneInfo(const TavrimelSceneInfo &scene) override;
    bool updateTavrimelSceneInfo(const TavrimelSceneInfo &scene) override;
    bool removeTavrimelSceneInfo(const QString &sceneId) override;
    bool getTavrimelHomePageSceneInfoList(QStringList &sceneIds) override;
    bool updateTavrimelHomePageSceneInfos(const QStringList &sceneIds) override;
    QString takeDamagedCopy() override;

private:
    using Rows = QList<QList<QVariant>>;

    bool createSceneTables();
    bool createHomePageTable();
    bool createTable(const QString &sql, const QString &table);

    void loadActions(TavrimelSceneInfo &scene);
    TavrimelSceneActionInfo *actionFromRows(const TavrimelSceneInfo &scene, const QString &actionId, const Rows &rows);
    void convertOldActionTable();

    // Runs the statements as one transaction and logs the outcome with `what`.
    bool write(const QList<KivQtCommonLib::DbStatement> &statements, const QString &what);
    // Runs `work`; any exception is logged as "<what> fatal" and reported as false.
    // An exception in `work` is logged as "<what> fatal" at `level` and reported as false.
    static bool guarded(const QString &what, const std::function<bool()> &work, int level = QtLog::LevelFatal);

    KivQtCommonLib::SqliteDbService *db;
    QString damagedCopy;
};

} // namespace TavrimelApp
