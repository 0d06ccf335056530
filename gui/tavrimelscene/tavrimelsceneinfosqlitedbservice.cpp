/*
 * Keeps scenes, their actions and the home-page order in one SQLite database, turning each change
 * into a list of bound statements that is executed as a whole. Operations on stored data run
 * inside guarded, which turns exceptions into false. An action is spread over one row per light
 * type, linked to its scene by parentid, and is put together again on load by grouping the rows
 * that share an id. Loading first moves rows of the older action table into the present one, then
 * reads the scenes with their actions.
 */
#include "tavrimelsceneinfosqlitedbservice.h"

#include "database/sqlitedbservice.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivqtlogger.h"
#include "tavrimelsceneinfo.h"
#include "tavrimelscenemodelinfo.h"
#include "tavrimelscenerunmgr.h"

#include <exception>
#include <memory>
#include <utility>

using KivQtCommonLib::DbStatement;

namespace TavrimelApp {

namespace {

// Objects at namespace scope are initialised from top to bottom within a file, and the statements
// below fill in these names at that moment, so the names have to stay above them.
const QString SceneTable = QStringLiteral("dbtavrimelsceneinfo");
const QString ActionTable = QStringLiteral("dbtavrimelsceneactioninfos");
const QString HomePageTable = QStringLiteral("dbtavrimelhomepagesceneinfo");
// The action table of an older layout: one row per light with both light types side by side.
const QString OldActionTable = QStringLiteral("dbtavrimelsceneactioninfo");

const QString CreateSceneTableSql = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS %1 (id VARCHAR(60) NOT NULL PRIMARY KEY, name VARCHAR(100) NOT NULL, "
    "logo VARCHAR(255), refmodel VARCHAR(255), createtime VARCHAR(40), updatetime VARCHAR(40))").arg(SceneTable);
const QString CreateActionTableSql = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS %1 (id VARCHAR(60) NOT NULL, parentid VARCHAR(60) NOT NULL, "
    "deviceId VARCHAR(60) NOT NULL, model VARCHAR(60), lightType INTEGER NOT NULL, parammode INTEGER, "
    "bright INTEGER, ct INTEGER, rgb INTEGER, cf VARCHAR(255))").arg(ActionTable);
// Loading reads the actions scene by scene; without an index each read scans every action.
const QString CreateActionIndexSql =
    QStringLiteral("CREATE INDEX IF NOT EXISTS %1_parentid ON %1 (parentid)").arg(ActionTable);
const QString CreateHomePageTableSql = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS %1 (sceneid VARCHAR(60) NOT NULL PRIMARY KEY, ordernum INTEGER NOT NULL)")
    .arg(HomePageTable);

const QString InsertActionSql = QStringLiteral(
    "INSERT INTO %1 (id,parentid,deviceId,model,lightType,parammode,bright,ct,rgb,cf) "
    "VALUES (?,?,?,?,?,?,?,?,?,?)").arg(ActionTable);
const QString InsertSceneSql = QStringLiteral(
    "INSERT INTO %1 (id,name,logo,refmodel,createtime,updatetime) VALUES (?,?,?,?,?,?)").arg(SceneTable);
// Inserts a row without a name, which the NOT NULL rule refuses, exactly when the scene's row is
// gone: an update of a deleted scene then fails as a whole instead of leaving orphan actions.
const QString RequireSceneSql = QStringLiteral(
    "INSERT INTO %1 (id,name) SELECT ?, NULL WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE id = ?)").arg(SceneTable);
const QString UpdateSceneSql = QStringLiteral(
    "UPDATE %1 SET name=?, logo=?, refmodel=?, updatetime=? WHERE id=?").arg(SceneTable);
const QString DeleteActionsSql = QStringLiteral("DELETE FROM %1 WHERE parentid = ?").arg(ActionTable);
const QString DeleteSceneSql = QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(SceneTable);
const QString SelectScenesSql = QStringLiteral(
    "SELECT id, name, logo, refmodel, createtime, updatetime FROM %1").arg(SceneTable);
const QString SelectActionsSql = QStringLiteral(
    "SELECT id, deviceId, model, lightType, parammode, bright, ct, rgb, cf FROM %1 WHERE parentid = ?")
    .arg(ActionTable);
const QString SelectHomePageSql = QStringLiteral("SELECT sceneid, ordernum FROM %1 ORDER BY ordernum").arg(HomePageTable);
const QString DeleteHomePageSql = QStringLiteral("DELETE FROM %1").arg(HomePageTable);
const QString InsertHomePageSql = QStringLiteral("INSERT INTO %1 (sceneid,ordernum) VALUES (?,?)").arg(HomePageTable);
const QString FindTableSql = QStringLiteral("select name from sqlite_master where type = 'table' and name = ?");
const QString SelectOldActionsSql = QStringLiteral(
    "SELECT id, parentid, deviceId, model, parammode, bright, ct, rgb, cf, "
    "bg_parammode, bg_bright, bg_ct, bg_rgb, bg_cf FROM %1").arg(OldActionTable);
const QString DropOldActionTableSql = QStringLiteral("DROP TABLE %1").arg(OldActionTable);

// Each count must equal the number of columns its SELECT names; adding a column means changing
// both, and the positions below if it is placed before them.
constexpr int SceneColumns = 6;
constexpr int ActionColumns = 9;
constexpr int OldActionColumns = 14;
// Columns of an action row before its light type.
constexpr int ActionIdColumn = 0;
// Positions follow SelectActionsSql, not the table: the query leaves out parentid, so deviceId is
// 1 here although it is the table's third column.
constexpr int ActionDeviceColumn = 1;
constexpr int ActionModelColumn = 2;
constexpr int ActionLightTypeColumn = 3;

// Text columns are bound as text even when empty: a null QString would be bound as NULL.
QVariant textValue(const QString &text)
{
    // A scene whose name was never set has a null name; bound as NULL it would break the NOT NULL
    // rule on the column and the insert would fail.
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

// Milliseconds are dropped. An invalid time gives an empty text, which reads back as an invalid
// time, so it survives a round trip.
QString timeText(const QDateTime &time)
{
    return time.toString(QLatin1String(TavrimelSceneInfo::TimeFormat));
}

// The values stand in the column order of InsertActionSql, ten for ten; they are bound by
// position, so a swap would store data in the wrong column.
DbStatement actionRow(const QString &actionId, const QString &sceneId, const QString &deviceId, const QString &model,
                      int lightType, const Tavrimel::TavrimelParamInfo &param)
{
    return DbStatement(InsertActionSql,
                       {textValue(actionId), textValue(sceneId), textValue(deviceId), textValue(model), lightType,
                        param.getParamMode(), static_cast<int>(param.getBright()), param.getCt(), param.getRgb(),
                        textValue(param.getParam_cf())});
}

void appendActionRows(const TavrimelSceneInfo &scene, QList<DbStatement> &statements)
{
    for (const TavrimelSceneActionInfo *action : scene.getActionInfoList()) {
        // An action with two light types gives two rows that differ only in light type and
        // parameter. getParam has to return an object for each type listed, as its result is
        // dereferenced.
        for (const int lightType : action->getLightTypes())
            statements.append(actionRow(action->getActionId(), scene.getId(), action->getDeviceId(),
                                        action->getModelName(), lightType, *action->getParam(lightType)));
    }
}

QString sceneLabel(const TavrimelSceneInfo &scene)
{
    // One arg call with both values replaces in a single pass. Chained calls would look for %2 in
    // the name too: a scene named "50%2" would get its id inserted there.
    return QStringLiteral("[%1][%2]").arg(scene.getName(), scene.getId());
}

} // namespace

// The damage check runs here, before any table is created or read. The path it returns is held
// until takeDamagedCopy fetches it.
TavrimelSceneInfoSqliteDbService::TavrimelSceneInfoSqliteDbService()
{
    const QString folder = getLocalCachePath();
    KIV_LOG_INFO(QStringLiteral("TavrimelSceneInfoSqliteDbService path[%1] file[%2]").arg(folder, QLatin1String(FileName)));
    db = new KivQtCommonLib::SqliteDbService(folder, QLatin1String(FileName));
    damagedCopy = db->setAsideIfDamaged();
}

QString TavrimelSceneInfoSqliteDbService::takeDamagedCopy()
{
    return std::exchange(damagedCopy, QString());
}

TavrimelSceneInfoSqliteDbService::~TavrimelSceneInfoSqliteDbService()
{
    delete db;
}

// Runs the work and passes its result on; an exception is logged at the given level and becomes
// false, so callers handle one kind of failure.
bool TavrimelSceneInfoSqliteDbService::guarded(const QString &what, const std::function<bool()> &work, int level)
{
    try {
        return work();
    } catch (...) {
        KIV_LOG(level, QStringLiteral("%1 fatal").arg(what));
        return false;
    }
}

bool TavrimelSceneInfoSqliteDbService::createTable(const QString &sql, const QString &table)
{
    if (db->exec(sql, false))
        return true;
    KIV_LOG_ERROR(QStringLiteral("[%1] createCacheTable failed").arg(table));
    return false;
}

// Called in each scene operation, since the file may be new. IF NOT EXISTS leaves existing tables
// alone, and the action table has to come before its index.
bool TavrimelSceneInfoSqliteDbService::createSceneTables()
{
    if (!createTable(CreateSceneTableSql, SceneTable) || !createTable(CreateActionTableSql, ActionTable))
        return false;
    // The index only speeds loading up: the store works without it.
    if (!db->exec(CreateActionIndexSql, false))
        KIV_LOG_WARN(QStringLiteral("[%1] index not created, scenes load without it").arg(ActionTable));
    return true;
}

bool TavrimelSceneInfoSqliteDbService::createHomePageTable()
{
    return createTable(CreateHomePageTableSql, HomePageTable);
}

bool TavrimelSceneInfoSqliteDbService::write(const QList<DbStatement> &statements, const QString &what)
{
    const bool ok = db->exec(statements, true);
    if (ok)
        KIV_LOG_DEBUG(QStringLiteral("%1 succeed").arg(what));
    else
        KIV_LOG_ERROR(QStringLiteral("%1 failed").arg(what));
    return ok;
}

bool TavrimelSceneInfoSqliteDbService::appendTavrimelSceneInfo(const TavrimelSceneInfo &scene)
{
    const QString what = QStringLiteral("appendTavrimelSceneInfo") + sceneLabel(scene);
    return guarded(what, [&]() {
        if (!createSceneTables())
            return false;
        QList<DbStatement> statements;
        // Action rows may come before their scene's row because the table declares no foreign key.
        // A scene id already stored breaks the primary key, which fails the whole list, action
        // rows included.
        appendActionRows(scene, statements);
        statements.append(DbStatement(InsertSceneSql,
                                      {textValue(scene.getId()), textValue(scene.getName()), textValue(scene.getLogo()),
                                       textValue(scene.getRefModel()), timeText(scene.getCreateTime()),
                                       timeText(scene.getUpdateTime())}));
        return write(statements, what);
    });
}

// Replaces the scene's actions wholesale, so lights removed from the scene lose their rows too;
// the creation time is not written. Two actions of two light types each give seven statements: the
// check, the delete, four inserts and the update.
bool TavrimelSceneInfoSqliteDbService::updateTavrimelSceneInfo(const TavrimelSceneInfo &scene)
{
    const QString what = QStringLiteral("updateTavrimelSceneInfo") + sceneLabel(scene);
    return guarded(what, [&]() {
        if (!createSceneTables())
            return false;
        // SQLite does not treat an UPDATE that matches no row as an error, so the check is what
        // makes a missing scene fail. It takes the id twice: for the row it would insert and for
        // the lookup.
        QList<DbStatement> statements{DbStatement(RequireSceneSql, {textValue(scene.getId()), textValue(scene.getId())}),
                                      DbStatement(DeleteActionsSql, {textValue(scene.getId())})};
        appendActionRows(scene, statements);
        statements.append(DbStatement(UpdateSceneSql,
                                      {textValue(scene.getName()), textValue(scene.getLogo()),
                                       textValue(scene.getRefModel()), timeText(scene.getUpdateTime()),
                                       textValue(scene.getId())}));
        return write(statements, what);
    });
}

bool TavrimelSceneInfoSqliteDbService::removeTavrimelSceneInfo(const QString &sceneId)
{
    const QString what = QStringLiteral("removeTavrimelSceneInfo[%1]").arg(sceneId);
    return guarded(what, [&]() {
        if (!createSceneTables())
            return false;
        // The actions are deleted explicitly since no foreign key would cascade. An id that is not
        // stored matches nothing, which SQLite does not count as an error.
        return write({DbStatement(DeleteActionsSql, {textValue(sceneId)}), DbStatement(DeleteSceneSql, {textValue(sceneId)})},
                     what);
    });
}

bool TavrimelSceneInfoSqliteDbService::getTavrimelSceneInfoList(QList<TavrimelSceneInfo *> &scenes)
{
    scenes.clear();
    // Scenes are handed over only when the whole load went through.
    std::vector<std::unique_ptr<TavrimelSceneInfo>> loaded;
    const bool ok = guarded(QStringLiteral("getTavrimelSceneInfoList"), [&]() {
        // Must run before the actions are read, because loadActions looks only in the present
        // table. The load goes on whether or not the conversion succeeded.
        convertOldActionTable();
        if (!createSceneTables())
            return false;
        Rows rows;
        if (!db->execQuery(SelectScenesSql, rows, SceneColumns, false)) {
            KIV_LOG_ERROR(QStringLiteral("getTavrimelSceneInfoList failed"));
            db->closeDb();
            return false;
        }
        for (const QList<QVariant> &row : rows) {
            loaded.emplace_back(TavrimelSceneInfo::fromDbRow(row));
            loadActions(*loaded.back());
        }
        KIV_LOG_DEBUG(QStringLiteral("getTavrimelSceneInfoList succeed. count:%1").arg(loaded.size()));
        return true;
    });
    if (ok) {
        for (std::unique_ptr<TavrimelSceneInfo> &scene : loaded)
            scenes.append(scene.release());
    }
    return ok;
}

void TavrimelSceneInfoSqliteDbService::loadActions(TavrimelSceneInfo &scene)
{
    Rows rows;
    if (!db->execQuery(SelectActionsSql, {textValue(scene.getId())}, rows, ActionColumns, false)) {
        KIV_LOG_ERROR(QStringLiteral("loadTavrimelSceneActionInfo[%1] failed").arg(scene.getId()));
        return;
    }
    // The rows of one action (one per light type) share its id; actions come in id order.
    QMap<QString, Rows> groups;
    // Rows "a2 main", "a1 main", "a1 bg" become two groups: a1 with two rows, then a2 with one.
    // Grouping here means the query needs no ORDER BY.
    for (const QList<QVariant> &row : rows)
        groups[row.value(ActionIdColumn).toString()].append(row);
    for (auto group = groups.cbegin(); group != groups.cend(); ++group)
        scene.appendActionInfo(actionFromRows(scene, group.key(), group.value()));
}

// Stored parameters are read first and may then be replaced by the template's; fitToDevice comes
// last so that it works on the final values. The unique_ptr frees the action if a step throws.
TavrimelSceneActionInfo *TavrimelSceneInfoSqliteDbService::actionFromRows(const TavrimelSceneInfo &scene,
                                                                           const QString &actionId, const Rows &rows)
{
    auto action = std::make_unique<TavrimelSceneActionInfo>(actionId);
    QString deviceId;
    QString model;
    for (const QList<QVariant> &row : rows) {
        deviceId = row.value(ActionDeviceColumn).toString();
        model = row.value(ActionModelColumn).toString();
        int index = ActionLightTypeColumn;
        action->readParamRow(row, index);
    }
    action->setDeviceId(deviceId);
    // With a scene refmodel of "A", an action whose model is "A" is looked up, while one with
    // model "B" keeps its stored parameters. The empty test matters because an empty model would
    // otherwise equal the empty refmodel of a scene without a template.
    TavrimelSceneRunMgr *runMgr = getTavrimelSceneRunMgr();
    const TavrimelSceneModelInfo *template_ =
        runMgr && !model.isEmpty() && model == scene.getRefModel() ? runMgr->findTavrimelSceneModelInfo(model) : nullptr;
    // An action that follows its scene's template takes the template's current parameter; the
    // template's name is the action's only then.
    if (template_) {
        action->applyModelParams(*template_);
        action->setModelInfo(template_->getModelName(), template_->getModelDisplayName());
    }
    action->fitToDevice();
    return action.release();
}

// Moves the older layout into the present one, once: after a successful run the old table is gone,
// so later loads stop at the empty lookup. Three old rows give eight statements: the create, six
// inserts and the drop. The two rows made from one old row share its id, so loadActions joins them
// into one action.
void TavrimelSceneInfoSqliteDbService::convertOldActionTable()
{
    const bool ok = guarded(QStringLiteral("checkSqliteDbNeedUpdate"), [this]() {
        Rows found;
        if (!db->execQuery(FindTableSql, {OldActionTable}, found, 1, true)) {
            KIV_LOG_ERROR(QStringLiteral("checkSqliteDbNeedUpdate failed : execQuery faild"));
            return false;
        }
        if (found.isEmpty()) {
            KIV_LOG_DEBUG(QStringLiteral("checkSqliteDbNeedUpdate[not need update]"));
            return true;
        }
        KIV_LOG_ERROR(QStringLiteral("checkSqliteDbNeedUpdate[need update]"));
        Rows oldRows;
        if (!db->execQuery(SelectOldActionsSql, oldRows, OldActionColumns, true)) {
            KIV_LOG_ERROR(QStringLiteral("checkSqliteDbNeedUpdate failed : loadOldTavrimelSceneActionInfo failed"));
            return false;
        }
        // New table, converted rows and the drop of the old table succeed or fail together, so a
        // failed conversion leaves the old table whole for the next load.
        QList<DbStatement> statements{DbStatement(CreateActionTableSql)};
        for (const QList<QVariant> &row : oldRows) {
            // Both reads share this index: the first covers columns 4 to 8 and the second has to
            // start at 9, where the bg_ columns begin.
            int index = 4;
            TavrimelSceneParamInfo mainParam;
            mainParam.readFromRow(row, index);
            TavrimelSceneParamInfo bgParam;
            bgParam.readFromRow(row, index);
            const QString id = row.value(0).toString();
            const QString parentId = row.value(1).toString();
            const QString deviceId = row.value(2).toString();
            const QString model = row.value(3).toString();
            statements.append(actionRow(id, parentId, deviceId, model, Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN, mainParam));
            statements.append(actionRow(id, parentId, deviceId, model, Tavrimel::ETAVRIMEL_LIGHTTYPE_BG, bgParam));
        }
        // The present table has no unique key, so converting the same rows twice would store them
        // twice. Dropping the source in the same list prevents that.
        statements.append(DbStatement(DropOldActionTableSql));
        if (!db->exec(statements, true)) {
            KIV_LOG_ERROR(QStringLiteral("checkSqliteDbNeedUpdate failed : insert TavrimelSceneActionInfo failed"));
            return false;
        }
        KIV_LOG_ERROR(QStringLiteral("checkSqliteDbNeedUpdate[update finish]"));
        return true;
    }, QtLog::LevelError);
    Q_UNUSED(ok)
}

bool TavrimelSceneInfoSqliteDbService::getTavrimelHomePageSceneInfoList(QStringList &sceneIds)
{
    // Emptied before the work starts, so a failed query leaves no old ids behind.
    sceneIds.clear();
    return guarded(QStringLiteral("getTavrimelHomePageSceneInfoList"), [&]() {
        if (!createHomePageTable())
            return false;
        Rows rows;
        if (!db->execQuery(SelectHomePageSql, rows, 2, true)) {
            KIV_LOG_ERROR(QStringLiteral("getTavrimelHomePageSceneInfoList failed"));
            return false;
        }
        for (const QList<QVariant> &row : rows)
            sceneIds.append(row.value(0).toString());
        KIV_LOG_DEBUG(QStringLiteral("getTavrimelHomePageSceneInfoList succeed. count:%1").arg(sceneIds.size()));
        return true;
    });
}

// Rewrites the whole list, so the order given is the order stored: "b", "a" becomes (b,1), (a,2),
// and an empty list just clears the table. An id given twice breaks the primary key; the
// statements then fail together and the former list stays.
bool TavrimelSceneInfoSqliteDbService::updateTavrimelHomePageSceneInfos(const QStringList &sceneIds)
{
    const QString what = QStringLiteral("updateTavrimelHomePageSceneInfos");
    return guarded(what, [&]() {
        if (!createHomePageTable())
            return false;
        QList<DbStatement> statements{DbStatement(DeleteHomePageSql)};
        for (int i = 0; i < sceneIds.size(); ++i)
            statements.append(DbStatement(InsertHomePageSql, {textValue(sceneIds.at(i)), i + 1}));
        return write(statements, what);
    });
}

} // namespace TavrimelApp
