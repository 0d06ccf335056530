// The scene store on a real SQLite file in a private data folder.

#include "logcapture.h"
#include "scenedb.h"
#include "tavrimelconfig.h"
#include "tavrimelscene/tavrimelsceneinfo.h"
#include "tavrimelscene/tavrimelsceneinfosqlitedbservice.h"
#include "tavrimelscene/tavrimelscenerunmgr.h"
#include "testfiles.h"

#include <QtTest>

#include <memory>

using namespace TavrimelApp;
using SceneTest::SceneDb;

namespace {

using Scenes = std::vector<std::unique_ptr<TavrimelSceneInfo>>;

// Sent through the store by the flow tests and expected back character for character, commas
// included. OldRows and ConvertedRows are built from it, so it has to stay defined above them:
// globals in one file are initialized in order of definition.
const QString Flow = QStringLiteral("0,1,500,1,16711680,100,500,2,2700,80");

// The older layout keeps both light types of an action in one row: type 0 in the plain columns and
// type 2 in the bg_ columns. The table name lacks the final s of the current one.
const QString OldTable = QStringLiteral(
    "CREATE TABLE dbtavrimelsceneactioninfo (id VARCHAR(60) NOT NULL, parentid VARCHAR(60) NOT NULL, "
    "deviceId VARCHAR(60) NOT NULL, model VARCHAR(60), parammode INTEGER, bright INTEGER, ct INTEGER, rgb INTEGER, "
    "cf VARCHAR(255), bg_parammode INTEGER, bg_bright INTEGER, bg_ct INTEGER, bg_rgb INTEGER, bg_cf VARCHAR(255))");
// Row a1 has different values in its two halves (mode 2, brightness 60, ct 3000 against mode 1,
// brightness 70, rgb 16711680), so a conversion that swapped them would show. Row a2 has its flow
// only in the bg_ half.
const QString OldRows = QStringLiteral(
    "INSERT INTO dbtavrimelsceneactioninfo VALUES "
    "('a1', 's1', 'lamp', 'Warm', 2, 60, 3000, 0, '0,0,', 1, 70, 0, 16711680, '0,0,'), "
    "('a2', 's1', 'strip', '', 4, 0, 0, 0, '0,0,', 3, 0, 0, 0, '%1')").arg(Flow);
// The ORDER BY makes the row order fixed, so results can be compared as whole lists. For one
// action, light type 0 comes before 2.
const QString SelectActions = QStringLiteral(
    "SELECT id, parentid, deviceId, model, lightType, parammode, bright, ct, rgb, cf FROM dbtavrimelsceneactioninfos "
    "ORDER BY id, lightType");
// Two old rows become four. For a1, the plain columns give "0|2|60|3000|0" and the bg_ columns
// give "2|1|70|0|16711680"; id, parentid, deviceId and model are repeated in both rows.
const QStringList ConvertedRows = {
    "a1|s1|lamp|Warm|0|2|60|3000|0|0,0,",
    "a1|s1|lamp|Warm|2|1|70|0|16711680|0,0,",
    "a2|s1|strip||0|4|0|0|0|0,0,",
    "a2|s1|strip||2|3|0|0|0|" + Flow,
};

std::unique_ptr<TavrimelSceneInfo> makeScene(const QString &name, const QString &refModel = QString())
{
    // The factory returns a raw pointer, which is wrapped at once so that a check failing early in
    // a test still frees the scene.
    std::unique_ptr<TavrimelSceneInfo> scene(TavrimelSceneInfo::createTavrimelSceneInfo());
    scene->setName(name);
    scene->setRefModel(refModel);
    return scene;
}

// Gives the same parameters to each light type in the list. The result is a raw pointer that
// callers hand to appendActionInfo() and do not delete themselves.
TavrimelSceneActionInfo *makeAction(const QString &deviceId, const QString &model, const QList<int> &types,
                                    const Tavrimel::TavrimelParamInfo &param)
{
    auto *action = new TavrimelSceneActionInfo;
    for (const int type : types)
        action->setParam(type, param);
    action->setModelInfo(model, QString());
    action->setDeviceId(deviceId);
    return action;
}

Tavrimel::TavrimelParamInfo ctParam(uint ct, uint8_t bright)
{
    Tavrimel::TavrimelParamInfo param;
    param.setParam_ct(ct, bright);
    return param;
}

Tavrimel::TavrimelParamInfo flowParam()
{
    Tavrimel::TavrimelParamInfo param;
    param.setParam_cf(Flow);
    return param;
}

// Reports success through a pointer because QVERIFY returns without a value and so cannot be used
// in a function that returns the scenes. Tests that care pass ok and check it themselves.
Scenes load(TavrimelSceneInfoDbService &store, bool *ok = nullptr)
{
    QList<TavrimelSceneInfo *> loaded;
    const bool loadedOk = store.getTavrimelSceneInfoList(loaded);
    if (ok)
        *ok = loadedOk;
    // The store fills the list with raw pointers. They are taken over whatever the result was, so
    // scenes delivered before a failure are freed too.
    Scenes scenes;
    for (TavrimelSceneInfo *scene : loaded)
        scenes.emplace_back(scene);
    return scenes;
}

} // namespace

// Tests write through the store and mostly check the file through SceneDb, so a mistake made alike
// in the store's writing and reading still shows. QtTest runs init() and cleanup() around each
// test and around each data row of roundTrip().
class TstSceneStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstLoadMakesThreeTables();
    void roundTrip_data();
    void roundTrip();
    void oneRowPerLightType();
    void updateReplacesActionsAndKeepsCreation();
    void duplicateIdOnAppendLeavesNothing();
    void updateAfterDeleteWritesNothing();
    void homePageOrder();
    void oldActionTableIsConvertedOnce();
    void failedConversionKeepsTheOldTable();
    void actionIndexNotMadeLeavesTheStoreWorking();
    void actionsFollowTheirSceneTemplate();

private:
    LogCapture logs;
    std::unique_ptr<TavrimelSceneInfoSqliteDbService> store;
};

void TstSceneStore::initTestCase()
{
    // A failure here makes QtTest skip all the tests, which is wanted because many of them count
    // log messages.
    QVERIFY(logs.start());
}

void TstSceneStore::init()
{
    // The old file goes before the new store is made, so each test starts without tables. The log
    // is cleared last, so messages from making the store are not counted.
    SceneTest::removeDb();
    store = std::make_unique<TavrimelSceneInfoSqliteDbService>();
    logs.clear();
}

void TstSceneStore::cleanup()
{
    // Also runs after a failed test, so the store is gone before the next init() deletes the file.
    // Resetting an already empty pointer is harmless.
    store.reset();
}

void TstSceneStore::firstLoadMakesThreeTables()
{
    // The leftover entry proves that the list is emptied even when there are no home page scenes
    // to put into it.
    QStringList ids{"stale"};
    QVERIFY(store->getTavrimelHomePageSceneInfoList(ids));
    QVERIFY(ids.isEmpty());
    bool ok = false;
    QVERIFY(load(*store, &ok).empty());
    QVERIFY(ok);
    // Only the current action table is expected here; the old one, without the final s, must not
    // be created in a new file.
    QCOMPARE(SceneDb().tables(),
             (QStringList{"dbtavrimelhomepagesceneinfo", "dbtavrimelsceneactioninfos", "dbtavrimelsceneinfo"}));
    QCOMPARE(logs.countExact("checkSqliteDbNeedUpdate[not need update]"), 1);
    QCOMPARE(logs.countExact("getTavrimelSceneInfoList succeed. count:0"), 1);
}

// The text column serves as the scene's template name, the first action's model and the start of
// its device id, so each awkward string passes through several database columns.
void TstSceneStore::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("logo");
    QTest::addColumn<QString>("text");
    QTest::newRow("quote") << "Bob's room" << ":/scenelogo/logos/scene/game.png" << "it's";
    // Values containing %1 or %2 would be altered if the SQL were put together by chained arg()
    // calls, where a later call also replaces markers brought in by an earlier value.
    QTest::newRow("placeholder") << "x%1" << ":/a%1.png" << "%2?";
    QTest::newRow("wide characters") << QStringLiteral("情景") << QStringLiteral(":/场景.png") << QStringLiteral("灯");
    // Each of these values contains quotes that would end an SQL string literal if they were
    // pasted into the statement. They must come back as plain text.
    QTest::newRow("quoted logo path") << "a\"b" << "\":/x'); DROP TABLE dbtavrimelsceneinfo; --\"" << "' OR '1'='1";
    QTest::newRow("empty") << "" << "" << "";
}

void TstSceneStore::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(QString, logo);
    QFETCH(QString, text);
    const std::unique_ptr<TavrimelSceneInfo> scene = makeScene(name, text);
    scene->setLogo(logo);
    // The suffix keeps this device id non-empty in the "empty" row, where it becomes "light", and
    // distinct from "plain", so that findActionInfo() can tell the two actions apart.
    scene->appendActionInfo(makeAction(text + "light", text, {0, 2}, flowParam()));
    scene->appendActionInfo(makeAction("plain", QString(), {0}, ctParam(4000, 55)));
    QVERIFY(store->appendTavrimelSceneInfo(*scene));

    const Scenes scenes = load(*store);
    QCOMPARE(int(scenes.size()), 1);
    const TavrimelSceneInfo &loaded = *scenes.front();
    QCOMPARE(loaded.getId(), scene->getId());
    QCOMPARE(loaded.getName(), name);
    QCOMPARE(loaded.getLogo(), logo);
    QCOMPARE(loaded.getRefModel(), text);
    // Times are compared as formatted text, so any part finer than TimeFormat expresses is not
    // required to survive storage.
    QCOMPARE(loaded.getCreateTime().toString(TavrimelSceneInfo::TimeFormat),
             scene->getCreateTime().toString(TavrimelSceneInfo::TimeFormat));
    QCOMPARE(loaded.getUpdateTime().toString(TavrimelSceneInfo::TimeFormat),
             scene->getUpdateTime().toString(TavrimelSceneInfo::TimeFormat));
    QCOMPARE(loaded.getActionInfoCount(), 2);
    for (const TavrimelSceneActionInfo *action : scene->getActionInfoList()) {
        const TavrimelSceneActionInfo *theirs = loaded.findActionInfo(action->getDeviceId());
        QVERIFY(theirs);
        QCOMPARE(theirs->getActionId(), action->getActionId());
        // No template of that name is known: the name is set only by a template applied at load.
        QCOMPARE(theirs->getModelName(), QString());
        QCOMPARE(theirs->getLightTypes(), action->getLightTypes());
        QVERIFY(theirs->isEqual(*action));
    }
    // Checks the flow text itself under light type 2, in addition to the general isEqual() above.
    QCOMPARE(loaded.findActionInfo(text + "light")->getParam(2)->getParam_cf(), Flow);
}

void TstSceneStore::oneRowPerLightType()
{
    const std::unique_ptr<TavrimelSceneInfo> scene = makeScene("two types");
    TavrimelSceneActionInfo *action = makeAction("bg", "", {0, 2}, ctParam(3000, 20));
    scene->appendActionInfo(action);
    const std::unique_ptr<TavrimelSceneInfo> empty = makeScene("no actions");
    QVERIFY(store->appendTavrimelSceneInfo(*scene));
    QVERIFY(store->appendTavrimelSceneInfo(*empty));
    // One action with types 0 and 2 gives two rows with the same id and parentid that differ only
    // in lightType. The scene without actions adds no row here but still has its own scene row,
    // checked next.
    QCOMPARE(SceneDb().rows(SelectActions),
             (QStringList{QStringLiteral("%1|%2|bg||0|2|20|3000|0|0,0,").arg(action->getActionId(), scene->getId()),
                          QStringLiteral("%1|%2|bg||2|2|20|3000|0|0,0,").arg(action->getActionId(), scene->getId())}));
    QCOMPARE(SceneDb().rows("SELECT name FROM dbtavrimelsceneinfo ORDER BY name"), (QStringList{"no actions", "two types"}));
    QCOMPARE(logs.count(QStringLiteral("appendTavrimelSceneInfo[two types][%1] succeed").arg(scene->getId()), QtLog::LevelDebug), 1);
}

void TstSceneStore::updateReplacesActionsAndKeepsCreation()
{
    const std::unique_ptr<TavrimelSceneInfo> scene = makeScene("before");
    scene->appendActionInfo(makeAction("a", "", {0}, ctParam(3000, 20)));
    QVERIFY(store->appendTavrimelSceneInfo(*scene));

    scene->setName("after");
    scene->setLogo(":/other.png");
    scene->clearActionInfos();
    scene->appendActionInfo(makeAction("b", "", {0}, flowParam()));
    // Moves the update time a full day from creation so the two can be told apart by date. If
    // creation is on the 10th, the update must read the 11th; writing one time into both columns
    // would fail a check.
    scene->setUpdateTime(scene->getCreateTime().addDays(1));
    QVERIFY(store->updateTavrimelSceneInfo(*scene));

    const Scenes scenes = load(*store);
    QCOMPARE(int(scenes.size()), 1);
    QCOMPARE(scenes.front()->getName(), QStringLiteral("after"));
    QCOMPARE(scenes.front()->getLogo(), QStringLiteral(":/other.png"));
    QCOMPARE(scenes.front()->getCreateTime().date(), scene->getCreateTime().date());
    QCOMPARE(scenes.front()->getUpdateTime().date(), scene->getCreateTime().date().addDays(1));
    // A count of one shows that the row of device "a" was removed; had the update only added rows,
    // there would be two actions.
    QCOMPARE(scenes.front()->getActionInfoCount(), 1);
    QVERIFY(scenes.front()->findActionInfo("b"));
}

void TstSceneStore::duplicateIdOnAppendLeavesNothing()
{
    const std::unique_ptr<TavrimelSceneInfo> scene = makeScene("first");
    scene->appendActionInfo(makeAction("a", "", {0}, ctParam(3000, 20)));
    QVERIFY(store->appendTavrimelSceneInfo(*scene));
    const QStringList before = SceneDb().rows(SelectActions);

    // The copy keeps the scene id, and that is what makes the append fail. Its action is replaced
    // by one for another device with two light types, so anything left behind would show up as
    // extra rows.
    TavrimelSceneInfo twin(*scene);
    twin.setName("twin");
    twin.clearActionInfos();
    twin.appendActionInfo(makeAction("b", "", {0, 2}, ctParam(4000, 40)));
    QVERIFY(!store->appendTavrimelSceneInfo(twin));
    // A refused append must be undone as a whole: neither the twin's scene row nor any of its
    // action rows may remain, and the first scene is untouched.
    QCOMPARE(SceneDb().rows(SelectActions), before);
    QCOMPARE(SceneDb().rows("SELECT name FROM dbtavrimelsceneinfo"), QStringList{"first"});
    QCOMPARE(logs.count(QStringLiteral("appendTavrimelSceneInfo[twin][%1] failed").arg(scene->getId()), QtLog::LevelError), 1);
}

void TstSceneStore::updateAfterDeleteWritesNothing()
{
    const std::unique_ptr<TavrimelSceneInfo> scene = makeScene("gone");
    scene->appendActionInfo(makeAction("a", "", {0, 2}, ctParam(3000, 20)));
    QVERIFY(store->appendTavrimelSceneInfo(*scene));
    QVERIFY(store->removeTavrimelSceneInfo(scene->getId()));
    QCOMPARE(SceneDb().rows(SelectActions), QStringList());

    // An update must not bring a removed scene back, nor leave action rows whose scene does not
    // exist.
    QVERIFY(!store->updateTavrimelSceneInfo(*scene));
    QCOMPARE(SceneDb().rows(SelectActions), QStringList());
    QCOMPARE(SceneDb().rows("SELECT id FROM dbtavrimelsceneinfo"), QStringList());
    // Removing a scene that is already gone counts as success.
    QVERIFY(store->removeTavrimelSceneInfo(scene->getId()));
}

void TstSceneStore::homePageOrder()
{
    QVERIFY(store->updateTavrimelHomePageSceneInfos({"A", "B", "C", "D"}));
    // An update replaces the whole list: D disappears, and the order numbers are given afresh from
    // 1, following the position in the list.
    QVERIFY(store->updateTavrimelHomePageSceneInfos({"B", "A", "C"}));
    QStringList ids;
    QVERIFY(store->getTavrimelHomePageSceneInfoList(ids));
    QCOMPARE(ids, (QStringList{"B", "A", "C"}));
    QCOMPARE(SceneDb().rows("SELECT sceneid, ordernum FROM dbtavrimelhomepagesceneinfo ORDER BY ordernum"),
             (QStringList{"B|1", "A|2", "C|3"}));
    // A repeated id is refused, and the previous list must survive. Since ids still holds three
    // entries when it is loaded again, the comparison also shows that loading replaces its content
    // instead of appending.
    QVERIFY(!store->updateTavrimelHomePageSceneInfos({"X", "X"}));
    QVERIFY(store->getTavrimelHomePageSceneInfoList(ids));
    QCOMPARE(ids, (QStringList{"B", "A", "C"}));
    QVERIFY(store->updateTavrimelHomePageSceneInfos({}));
    QVERIFY(store->getTavrimelHomePageSceneInfoList(ids));
    QVERIFY(ids.isEmpty());
}

void TstSceneStore::oldActionTableIsConvertedOnce()
{
    QVERIFY2(SceneDb().run({OldTable, OldRows}), "fixture");
    // The fixture has actions but no scene rows, so nothing is returned, yet loading still
    // triggers the conversion of the action table.
    QVERIFY(load(*store).empty());
    QCOMPARE(SceneDb().rows(SelectActions), ConvertedRows);
    QVERIFY(!SceneDb().tables().contains("dbtavrimelsceneactioninfo"));
    // The finished conversion is logged at error level, so the count has to ask for that level.
    QCOMPARE(logs.count("checkSqliteDbNeedUpdate[update finish]", QtLog::LevelError), 1);

    logs.clear();
    // A second load must find nothing left to convert. Unchanged rows show that the actions were
    // not copied twice.
    load(*store);
    QCOMPARE(logs.countExact("checkSqliteDbNeedUpdate[not need update]"), 1);
    QCOMPARE(SceneDb().rows(SelectActions), ConvertedRows);
}

// The index on the actions only speeds loading up: a file where its name is taken by something
// else still stores and loads scenes.
void TstSceneStore::actionIndexNotMadeLeavesTheStoreWorking()
{
    SceneDb db;
    // In SQLite, tables and indexes share one set of names, so this table makes creating an index
    // of the same name fail.
    QVERIFY2(db.run({"CREATE TABLE dbtavrimelsceneactioninfos_parentid (x INTEGER)"}), qPrintable(db.error));
    const std::unique_ptr<TavrimelSceneInfo> scene = makeScene("indexless");
    scene->appendActionInfo(makeAction("lamp", "", {0}, ctParam(3000, 20)));
    QVERIFY(store->appendTavrimelSceneInfo(*scene));
    QCOMPARE(logs.count("[dbtavrimelsceneactioninfos] index not created, scenes load without it", QtLog::LevelWarn), 1);

    // A second store reads the same file through its own object, so the result does not depend on
    // anything the first one holds in memory. The warning was counted before this, so one from the
    // second store cannot disturb that count.
    TavrimelSceneInfoSqliteDbService reopened;
    bool ok = false;
    const Scenes scenes = load(reopened, &ok);
    QVERIFY(ok);
    QCOMPARE(int(scenes.size()), 1);
    QCOMPARE(scenes.front()->getName(), QStringLiteral("indexless"));
    QCOMPARE(scenes.front()->getActionInfoCount(), 1);
}

void TstSceneStore::failedConversionKeepsTheOldTable()
{
    // Fails the conversion at a2, while the rows of a1 are acceptable. RAISE(ABORT) by itself
    // takes back only the statement that fired it; rows from earlier statements disappear only
    // with a rollback.
    const QString trigger = QStringLiteral(
        "CREATE TRIGGER refuse AFTER INSERT ON dbtavrimelsceneactioninfos WHEN NEW.id = 'a2' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    SceneDb db;
    // The new table is made in advance because a trigger needs an existing table to attach to.
    QVERIFY2(db.run({OldTable, OldRows,
                     "CREATE TABLE dbtavrimelsceneactioninfos (id VARCHAR(60) NOT NULL, parentid VARCHAR(60) NOT NULL, "
                     "deviceId VARCHAR(60) NOT NULL, model VARCHAR(60), lightType INTEGER NOT NULL, parammode INTEGER, "
                     "bright INTEGER, ct INTEGER, rgb INTEGER, cf VARCHAR(255))",
                     trigger}),
             qPrintable(db.error));

    bool ok = false;
    load(*store, &ok);
    // A failed conversion does not fail the load. The old table keeps both rows and the new one
    // stays empty, without even the rows of a1, so a later attempt starts from the full data.
    QVERIFY(ok);
    QCOMPARE(logs.count("checkSqliteDbNeedUpdate failed : insert TavrimelSceneActionInfo failed", QtLog::LevelError), 1);
    QVERIFY(db.tables().contains("dbtavrimelsceneactioninfo"));
    QCOMPARE(db.rows("SELECT COUNT(*) FROM dbtavrimelsceneactioninfo"), QStringList{"2"});
    QCOMPARE(db.rows(SelectActions), QStringList());

    QVERIFY(db.run({"DROP TRIGGER refuse"}));
    // The same store tries again on the next load. With the trigger gone, all four rows arrive and
    // only then is the old table dropped.
    load(*store);
    QCOMPARE(db.rows(SelectActions), ConvertedRows);
    QVERIFY(!db.tables().contains("dbtavrimelsceneactioninfo"));
}

// Loading looks templates up in the scene run manager, which loads the scenes itself.
void TstSceneStore::actionsFollowTheirSceneTemplate()
{
    QTemporaryDir configs;
    // The template folder has to be set before the run manager is started, because the templates
    // are applied while it loads the scenes.
    KivQtCommonLib::TavrimelConfig::setConfigDirPath(configs.path());
    QVERIFY(KivTest::writeFile(configs.filePath("scenemodels.kiv"),
                               R"(<x><KivSceneModels><KivSceneModel name="Warm" powerMode="3" ct="3000" bright="60">)"
                               R"(<KivSceneModelDisplay lang="en" display="Warm light"/></KivSceneModel>)"
                               R"(</KivSceneModels></x>)"));
    // Differs from the template in both color and brightness (rgb at 90 against ct 3000 at 60), so
    // each check can tell whether the stored values or the template won.
    Tavrimel::TavrimelParamInfo stored;
    stored.setParam_rgb(0x00FF00, 90);
    // Three cases in which stored values must stay: an action without a model, a template that is
    // not in the file, and an action naming a different template than its scene. Only "lamp" in
    // this scene, where both say Warm and Warm exists, takes the template's values.
    const std::unique_ptr<TavrimelSceneInfo> follows = makeScene("follows", "Warm");
    follows->appendActionInfo(makeAction("lamp", "Warm", {0, 2}, stored));
    follows->appendActionInfo(makeAction("desk", "", {0}, stored));
    const std::unique_ptr<TavrimelSceneInfo> templateGone = makeScene("template gone", "Cold");
    templateGone->appendActionInfo(makeAction("lamp", "Cold", {0}, stored));
    const std::unique_ptr<TavrimelSceneInfo> otherTemplate = makeScene("other template", "Cold");
    otherTemplate->appendActionInfo(makeAction("lamp", "Warm", {0}, stored));
    for (const auto *scene : {follows.get(), templateGone.get(), otherTemplate.get()})
        QVERIFY(store->appendTavrimelSceneInfo(*scene));
    // From here on the scenes are read by the run manager, so the test's own store is closed
    // first.
    store.reset();

    QVERIFY(initTavrimelSceneRunMgr());
    TavrimelSceneRunMgr *runMgr = getTavrimelSceneRunMgr();
    const TavrimelSceneActionInfo *following = runMgr->findTavrimelSceneInfo(follows->getId())->findActionInfo("lamp");
    // Mode 2 is also what ctParam() produces, so the rgb setting has been replaced by a color
    // temperature. Light type 2 is checked as well, since the template must reach each light type
    // of the action.
    QCOMPARE(following->getParam(0)->getParamMode(), 2);
    QCOMPARE(following->getParam(0)->getCt(), 3000u);
    QCOMPARE(following->getParam(2)->getCt(), 3000u);
    QCOMPARE(following->getModelName(), QStringLiteral("Warm"));
    QCOMPARE(following->getModelDisplayName(), QStringLiteral("Warm light"));
    const auto keptStored = [&stored](const TavrimelSceneActionInfo *action) {
        return action->getParam(0)->isEqual(stored);
    };
    QVERIFY(keptStored(runMgr->findTavrimelSceneInfo(follows->getId())->findActionInfo("desk")));
    const TavrimelSceneActionInfo *gone = runMgr->findTavrimelSceneInfo(templateGone->getId())->findActionInfo("lamp");
    QVERIFY(keptStored(gone));
    QCOMPARE(gone->getModelName(), QString());
    const TavrimelSceneActionInfo *other = runMgr->findTavrimelSceneInfo(otherTemplate->getId())->findActionInfo("lamp");
    QVERIFY(keptStored(other));
    // Warm does exist in the file, but the scene refers to Cold, so the action gets neither the
    // template's values nor its names.
    QCOMPARE(other->getModelName(), QString());
    QCOMPARE(other->getModelDisplayName(), QString());
    // The action pointers above were obtained from the run manager, so they must not be used after
    // this call.
    disposeTavrimelSceneRunMgr();
    KivQtCommonLib::TavrimelConfig::setConfigDirPath(QString());
}

int main(int argc, char **argv)
{
    // init() deletes the scene database before each test, so the tests have to run through this
    // wrapper and its private data folder; under a plain QtTest main they could delete the user's
    // own scenes.
    return KivTest::execWithPrivateDataHome<TstSceneStore>(argc, argv);
}

#include "tst_scenestore.moc"
