// The scene run manager on a real SQLite file, with the real bridge against a stand-in daemon.

#include "kivappcommon/kivappstartupoptions.h"
#include "logcapture.h"
#include "scenebridge.h"
#include "scenedb.h"
#include "scenelights.h"
#include "tavrimelscene/tavrimelsceneinfo.h"
#include "tavrimelscene/tavrimelscenerunmgr.h"
#include "tavrimelscene/tavrimelscenestartup.h"
#include "testfiles.h"
#include "utility/qtthreadrunmgr.h"

#include <QPointer>
#include <QtTest>

#include <atomic>

using namespace TavrimelApp;
using SceneTest::SceneDb;
using SceneTest::paramOf;

namespace {

// The tests rely on two differences: "offline" still counts as known when unknown lights are
// cleaned out, whereas "stranger" does not, although requests for it still reach the daemon. The
// id "ghost" is in no entry, so the bridge does not have it at all.
const QList<SceneTest::Light> Lights = {
    {"plain"},
    {"offline", 0, false, false},
    {"stranger", 0, false, true, false},
    {"bg", 0, true},
    {"norv", 2, true},
    {"leds", 8},
    {"tessel", 16},
    {"pelin", 32},
};

const QString Flow = QStringLiteral("0,1,500,1,16711680,100,500,2,2700,80");

// A row comes back as "id|number", so sorting by the number lets the tests compare the pin order
// and its numbering together.
const QString HomePageRows = QStringLiteral("SELECT sceneid, ordernum FROM dbtavrimelhomepagesceneinfo ORDER BY ordernum");

// Counting the writes lets a test tell an untouched id from one written again with the same value.
class StartupHolder : public ITavrimelSceneStartupHolder
{
public:
    QString getSceneIdStartup() override { return sceneId; }
    void setSceneIdStartup(const QString &id) override
    {
        sceneId = id;
        ++writes;
    }
    QString sceneId;
    int writes = 0;
};

// Start-up options as the shell installs them process-wide; only the scene id is kept.
class InstalledStartupOptions : public KivAppNoStartupOptions
{
public:
    QString getSceneIdStartup() override { return kept.getSceneIdStartup(); }
    void setSceneIdStartup(const QString &id) override { kept.setSceneIdStartup(id); }
    StartupHolder kept;
};

// A worker that calls the creation once, the way the application run manager does.
class CreatingWorker : public KivQtCommonLib::QtThreadRunMgr
{
public:
    std::atomic<bool> calling{false};
    // The value is -1 before the call returns, then 1 for success or 0 for failure. It is atomic,
    // like calling, because the GUI thread reads it while the worker writes it.
    std::atomic<int> result{-1};

    // The thread is joined here, while the atomics and the override it uses still exist; by the
    // time the base destructor runs they are gone.
    ~CreatingWorker() override { stopAndJoin(); }

protected:
    void onRunningElapsed(int *) override
    {
        // The hook can run repeatedly, so a result already set ends it early and the creation is
        // not tried twice.
        if (result.load() >= 0)
            return;
        // This is raised just before the call that may block, so the GUI thread knows when the
        // worker is about to wait.
        calling.store(true);
        result.store(initTavrimelSceneRunMgr() ? 1 : 0);
    }
};

Tavrimel::TavrimelParamInfo powerOn()
{
    Tavrimel::TavrimelParamInfo param;
    param.setParam_powerOn();
    return param;
}

// A scene of one action whose parameter is set as given, without fitting it to its light.
std::unique_ptr<TavrimelSceneInfo> unfittedScene(const QString &deviceId, int lightType, const QString &kind)
{
    std::unique_ptr<TavrimelSceneInfo> scene(TavrimelSceneInfo::createTavrimelSceneInfo());
    auto *action = new TavrimelSceneActionInfo;
    // The light id goes in before the parameter because setDeviceId() does the fitting. A
    // parameter set afterwards stays as given, even if the light cannot show it.
    action->setDeviceId(deviceId);
    action->setParam(lightType, paramOf(kind));
    scene->appendActionInfo(action);
    return scene;
}

QString requestText(const QJsonObject &request)
{
    // Takes the parameters of the first node, which is enough for scenes of one action. The result
    // reads like: set_power ["on","sudden",50].
    const QJsonArray params = request.value("nodes").toArray().first().toObject().value("params").toArray();
    return request.value("method").toString() + " "
           + QString::fromUtf8(QJsonDocument(params).toJson(QJsonDocument::Compact));
}

} // namespace

// One bridge serves the whole run, while init() gives each test an empty store and a new run
// manager, and cleanup() disposes of it. Tests check through the manager, through SQL on the same
// file, through the captured log and, after restart(), through what was really stored.
class TstSceneRunMgr : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void pinning();
    void unpinnedOrderSurvivesRestart();
    void morePinsThanFitAreLoaded();
    void uniqueNames_data();
    void uniqueNames();
    void updateKeepsItsOwnCopy();
    void deleteUnpinsAndClearsTheStartupScene();
    void deleteClearsTheInstalledStartupSceneWithoutAHolder();
    void removeDeviceFromScenesSurvivesRestart();
    void removeUnknownDeviceActions();
    void damagedStoreIsKeptAsideAndTold();
    void executeUnknownOrEmptyScene();
    void executeSendsWhatTheLightCanShow_data();
    void executeSendsWhatTheLightCanShow();
    void initFromAWorkerThread();
    void initGivesUpWhenItsCallerStops();

private:
    TavrimelSceneRunMgr *runMgr() { return getTavrimelSceneRunMgr(); }
    void restart();
    // Stores scenes with these names; returns their ids.
    QStringList appendScenes(const QStringList &names);
    QStringList homePageIds();

    LogCapture logs;
    SceneTest::SceneBridge bridge;
};

void TstSceneRunMgr::initTestCase()
{
    QVERIFY(logs.start());
    QVERIFY(bridge.start(Lights));
}

void TstSceneRunMgr::cleanupTestCase()
{
    bridge.stop();
}

void TstSceneRunMgr::init()
{
    // The file is removed while no manager is using it. The log is cleared last, so counts inside
    // a test leave out the messages of this creation.
    SceneTest::removeDb();
    QVERIFY(initTavrimelSceneRunMgr());
    logs.clear();
}

void TstSceneRunMgr::cleanup()
{
    disposeTavrimelSceneRunMgr();
    // Scenes are released through deferred deletion, which waits for an event loop. Delivering
    // those events here keeps them from reaching into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Replaces the manager with one that has read everything from the file, so pointers taken from the
// old one must not be used afterwards. The new one is made without a startup holder.
void TstSceneRunMgr::restart()
{
    disposeTavrimelSceneRunMgr();
    QVERIFY(!runMgr());
    QVERIFY(initTavrimelSceneRunMgr());
}

QStringList TstSceneRunMgr::appendScenes(const QStringList &names)
{
    QStringList ids;
    for (const QString &name : names) {
        const std::unique_ptr<TavrimelSceneInfo> scene(TavrimelSceneInfo::createTavrimelSceneInfo());
        scene->setName(name);
        auto *action = new TavrimelSceneActionInfo;
        // The parameter is set before the light id, so this action is fitted to "plain", unlike
        // those of unfittedScene().
        action->setParam(0, powerOn());
        action->setDeviceId("plain");
        scene->appendActionInfo(action);
        // A scene that is refused leaves no id, so callers can compare the number of ids with the
        // number of names.
        if (runMgr()->appendTavrimelSceneInfo(*scene))
            ids << scene->getId();
    }
    return ids;
}

QStringList TstSceneRunMgr::homePageIds()
{
    QStringList ids;
    for (const TavrimelSceneInfo *scene : runMgr()->getHomePageSceneInfoList())
        ids << scene->getId();
    return ids;
}

void TstSceneRunMgr::pinning()
{
    QSignalSpy counted(runMgr(), &TavrimelSceneRunMgr::sceneCountChanged);
    const QStringList ids = appendScenes({"A", "B", "C", "D", "E"});
    QCOMPARE(ids.size(), 5);
    QCOMPARE(counted.count(), 5);
    QCOMPARE(runMgr()->getSceneCount(), 5);

    QSignalSpy pinned(runMgr(), &TavrimelSceneRunMgr::homePageSceneChanged);
    // Four pins fill the home page, as canAddHomePageScene() confirms below.
    for (int i = 0; i < 4; ++i)
        QVERIFY(runMgr()->addHomePageScene(ids.at(i)));
    QCOMPARE(pinned.count(), 4);
    QVERIFY(!runMgr()->canAddHomePageScene());
    const QStringList stored = SceneDb().rows(HomePageRows);
    const int writes = logs.countExact("updateTavrimelHomePageSceneInfos succeed");

    struct Refusal { QString id; bool result; };
    // With the page full, a fifth scene is refused, but one already pinned still reports success.
    // Unknown and empty ids fail.
    const QList<Refusal> refusals = {{ids.at(4), false}, {ids.at(1), true}, {"unknown", false}, {QString(), false}};
    for (const Refusal &refusal : refusals)
        QCOMPARE(runMgr()->addHomePageScene(refusal.id), refusal.result);
    // Unpinning a scene that was not pinned succeeds too. None of these calls may signal, change
    // the rows or write to the store, which the three checks below compare with the earlier
    // snapshot.
    QVERIFY(runMgr()->removeHomePageScene(ids.at(4)));
    QCOMPARE(pinned.count(), 4);
    QCOMPARE(SceneDb().rows(HomePageRows), stored);
    QCOMPARE(logs.countExact("updateTavrimelHomePageSceneInfos succeed"), writes);
    QCOMPARE(homePageIds(), ids.mid(0, 4));
    QVERIFY(runMgr()->isHomePageScene(ids.at(3)));
    QVERIFY(!runMgr()->isHomePageScene(ids.at(4)));
}

void TstSceneRunMgr::unpinnedOrderSurvivesRestart()
{
    const QStringList ids = appendScenes({"A", "B", "C", "D"});
    for (const QString &id : ids)
        QVERIFY(runMgr()->addHomePageScene(id));
    QSignalSpy pinned(runMgr(), &TavrimelSceneRunMgr::homePageSceneChanged);
    QVERIFY(runMgr()->removeHomePageScene(ids.at(1)));
    QCOMPARE(pinned.count(), 1);
    const QStringList expected{ids.at(0), ids.at(2), ids.at(3)};
    // Removing the second of four closes the gap: the numbers 1, 3 and 4 become 1, 2 and 3. The
    // rows are read before the restart, so the renumbering must be stored at once.
    QCOMPARE(SceneDb().rows(HomePageRows), (QStringList{expected.at(0) + "|1", expected.at(1) + "|2", expected.at(2) + "|3"}));
    restart();
    QCOMPARE(homePageIds(), expected);
    QCOMPARE(runMgr()->getSceneCount(), 4);
}

void TstSceneRunMgr::morePinsThanFitAreLoaded()
{
    const QStringList ids = appendScenes({"A", "B", "C", "D", "E", "F", "G"});
    QStringList values;
    for (int i = 0; i < 6; ++i)
        values << QStringLiteral("('%1', %2)").arg(ids.at(i)).arg(i + 1);
    // The rows go straight into the table, past the limit of four. The row "missing" has no scene
    // and comes first, so a loader that kept it would shift all the others.
    QVERIFY(SceneDb().run({"INSERT INTO dbtavrimelhomepagesceneinfo VALUES ('missing', 0), " + values.join(", ")}));
    restart();
    // All six real pins are loaded despite the limit, and the row without a scene is dropped.
    QCOMPARE(homePageIds(), ids.mid(0, 6));
    QCOMPARE(runMgr()->homePageSceneCount(), 6);
    QVERIFY(!runMgr()->addHomePageScene(ids.at(6)));
    // Removing one or two pins would leave five or four, still too many for another. After three
    // removals there are three, and the new pin becomes the fourth and last.
    for (int i = 0; i < 3; ++i)
        QVERIFY(runMgr()->removeHomePageScene(ids.at(i)));
    QVERIFY(runMgr()->addHomePageScene(ids.at(6)));
    QCOMPARE(homePageIds(), (QStringList{ids.at(3), ids.at(4), ids.at(5), ids.at(6)}));
}

void TstSceneRunMgr::uniqueNames_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("unique");
    // Counting starts at 1 and skips taken names: with "Scene" and "Scene1" stored, the result is
    // "Scene2". A free base is returned without a number.
    QTest::newRow("next free counter") << QStringList{"Scene", "Scene1"} << "Scene" << "Scene2";
    QTest::newRow("base free") << QStringList{"Scene1"} << "Scene" << "Scene";
    // An empty base stands for "Scene", which is taken here, so the result is "Scene1".
    QTest::newRow("empty base") << QStringList{"Scene"} << "" << "Scene1";
    QTest::newRow("other base") << QStringList{"Sunset", "Sunset1", "Scene"} << "Sunset" << "Sunset2";
    // Names differing in case or by a trailing blank do not count as taken.
    QTest::newRow("exact names only") << QStringList{"scene", "Scene "} << "Scene" << "Scene";
}

void TstSceneRunMgr::uniqueNames()
{
    QFETCH(QStringList, names);
    QFETCH(QString, base);
    QFETCH(QString, unique);
    QCOMPARE(appendScenes(names).size(), names.size());
    QCOMPARE(runMgr()->createUniqueSceneName(base), unique);
    QVERIFY(runMgr()->isSceneNameExist(names.first()));
    QVERIFY(!runMgr()->isSceneNameExist(unique));
}

void TstSceneRunMgr::updateKeepsItsOwnCopy()
{
    const QString id = appendScenes({"A"}).first();
    TavrimelSceneInfo edited(*runMgr()->findTavrimelSceneInfo(id));
    edited.setName("B");
    // The update time is emptied first, so a valid one after the call shows that the manager
    // stamps the caller's object as well.
    edited.setUpdateTime(QDateTime());
    QSignalSpy counted(runMgr(), &TavrimelSceneRunMgr::sceneCountChanged);
    QVERIFY(runMgr()->updateTavrimelSceneInfo(edited));
    QVERIFY(edited.getUpdateTime().isValid());
    const TavrimelSceneInfo *kept = runMgr()->findTavrimelSceneInfo(id);
    // The manager must hold its own scene and its own actions; the editor's copy can then be
    // changed or freed without touching the stored scene.
    QVERIFY(kept != &edited);
    QCOMPARE(kept->getName(), QStringLiteral("B"));
    QVERIFY(kept->getActionInfoList().first() != edited.getActionInfoList().first());
    QCOMPARE(counted.count(), 0);

    std::unique_ptr<TavrimelSceneInfo> stranger(TavrimelSceneInfo::createTavrimelSceneInfo());
    // An update does not add: a scene that was not stored is refused and the count stays 1.
    QVERIFY(!runMgr()->updateTavrimelSceneInfo(*stranger));
    QVERIFY(stranger->getUpdateTime().isValid());
    QCOMPARE(runMgr()->getSceneCount(), 1);
}

void TstSceneRunMgr::deleteUnpinsAndClearsTheStartupScene()
{
    const QStringList ids = appendScenes({"A", "B", "C"});
    QVERIFY(runMgr()->addHomePageScene(ids.at(0)));
    QVERIFY(runMgr()->addHomePageScene(ids.at(1)));

    // Without a holder and no options installed there is nothing to clear.
    QVERIFY(runMgr()->removeTavrimelSceneInfo(ids.at(2)));
    StartupHolder startup;
    startup.sceneId = ids.at(0);
    // The holder is given when the manager is made, so the old manager has to go first; the scenes
    // and pins come back from the file.
    disposeTavrimelSceneRunMgr();
    QVERIFY(initTavrimelSceneRunMgr(&startup));
    // The guarded pointer turns null when the scene is destroyed, which makes the moment of
    // deletion visible below.
    QPointer<TavrimelSceneInfo> removed = runMgr()->findTavrimelSceneInfo(ids.at(0));
    // Removing a scene other than the startup one must not write to the holder, not even the same
    // id.
    QVERIFY(runMgr()->removeTavrimelSceneInfo(ids.at(1)));
    QCOMPARE(startup.writes, 0);

    QSignalSpy counted(runMgr(), &TavrimelSceneRunMgr::sceneCountChanged);
    QSignalSpy pinned(runMgr(), &TavrimelSceneRunMgr::homePageSceneChanged);
    QVERIFY(runMgr()->removeTavrimelSceneInfo(ids.at(0)));
    QCOMPARE(startup.sceneId, QString());
    QCOMPARE(counted.count(), 1);
    QCOMPARE(pinned.count(), 1);
    QCOMPARE(runMgr()->getSceneCount(), 0);
    QVERIFY(homePageIds().isEmpty());
    // The scene is still alive right after its removal and goes with the deferred deletions, so a
    // caller on the stack may finish using it.
    QVERIFY(removed);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!removed);

    // Removing an id that was not stored counts as success.
    QVERIFY(runMgr()->removeTavrimelSceneInfo("never stored"));
    // The new manager has no holder, so nothing keeps a pointer to the local startup object when
    // this test ends.
    restart();
    QCOMPARE(runMgr()->getSceneCount(), 0);
    // The action rows must go with their scenes, or they would stay behind without an owner.
    QCOMPARE(SceneDb().rows("SELECT COUNT(*) FROM dbtavrimelsceneactioninfos"), QStringList{"0"});
}

// Made without a holder, as init() makes it; the options are installed after it was made.
void TstSceneRunMgr::deleteClearsTheInstalledStartupSceneWithoutAHolder()
{
    const QStringList ids = appendScenes({"A", "B", "C"});
    InstalledStartupOptions options;
    options.kept.sceneId = ids.at(0);
    // The manager already exists at this point, so it has to ask for the installed options when a
    // scene is deleted, not when it is created.
    setAppStartupOptions(&options);
    // The options are a local object. The guard, declared after them, uninstalls them before they
    // are destroyed, even when a check returns early.
    const auto uninstall = qScopeGuard([] { setAppStartupOptions(nullptr); });

    QVERIFY(runMgr()->removeTavrimelSceneInfo(ids.at(1)));
    QCOMPARE(options.kept.sceneId, ids.at(0));
    QCOMPARE(options.kept.writes, 0);
    QVERIFY(runMgr()->removeTavrimelSceneInfo(ids.at(0)));
    QCOMPARE(options.kept.sceneId, QString());
    QCOMPARE(options.kept.writes, 1);

    // A holder given at creation is the one cleared; the installed options stay as they are.
    options.kept.sceneId = ids.at(2);
    StartupHolder holder;
    holder.sceneId = ids.at(2);
    disposeTavrimelSceneRunMgr();
    QVERIFY(initTavrimelSceneRunMgr(&holder));
    QVERIFY(runMgr()->removeTavrimelSceneInfo(ids.at(2)));
    QCOMPARE(holder.sceneId, QString());
    QCOMPARE(options.kept.sceneId, ids.at(2));
    // Not after the holder is gone.
    disposeTavrimelSceneRunMgr();
}

void TstSceneRunMgr::removeDeviceFromScenesSurvivesRestart()
{
    const QStringList ids = appendScenes({"A", "B"});
    auto *other = new TavrimelSceneActionInfo;
    other->setParam(0, powerOn());
    other->setDeviceId("offline");
    TavrimelSceneInfo edited(*runMgr()->findTavrimelSceneInfo(ids.at(1)));
    edited.appendActionInfo(other);
    QVERIFY(runMgr()->updateTavrimelSceneInfo(edited));
    // Taken by value, because the scene it comes from is gone after the restart.
    const QDateTime updated = runMgr()->findTavrimelSceneInfo(ids.at(1))->getUpdateTime();

    runMgr()->removeDeviceFromScenes("plain");
    restart();
    // A scene that loses its last action stays stored as an empty one.
    QCOMPARE(runMgr()->findTavrimelSceneInfo(ids.at(0))->getActionInfoCount(), 0);
    const TavrimelSceneInfo *kept = runMgr()->findTavrimelSceneInfo(ids.at(1));
    QCOMPARE(kept->getActionInfoCount(), 1);
    QVERIFY(kept->findActionInfo("offline"));
    // The times are compared in the stored format, which has whole seconds, since the one read
    // from memory may carry milliseconds.
    QCOMPARE(kept->getUpdateTime().toString(TavrimelSceneInfo::TimeFormat), updated.toString(TavrimelSceneInfo::TimeFormat));
}

// A scene store that is no database is kept aside with its bytes, the user is told once where,
// and new scenes go into a fresh store.
void TstSceneRunMgr::damagedStoreIsKeptAsideAndTold()
{
    appendScenes({"A", "B"});
    disposeTavrimelSceneRunMgr();
    QFile store(SceneTest::dbPath());
    QVERIFY(store.open(QIODevice::ReadWrite));
    // The file is emptied and filled with 4096 equal bytes, which lack the header SQLite looks
    // for. The manager was disposed of first, so it does not have the file open meanwhile.
    QVERIFY(store.resize(0));
    store.write(QByteArray(4096, '\x3c'));
    store.close();
    logs.clear();
    QVERIFY(initTavrimelSceneRunMgr());
    QCOMPARE(runMgr()->getSceneCount(), 0);
    // This program has no widgets, so the message to the user ends up in the log, where it can be
    // counted.
    const QStringList told = logs.lines().filter(QStringLiteral("toast not shown, no widgets: Your scenes could not be read."));
    QCOMPARE(told.size(), 1);
    // The path reads left to right in any language's sentence.
    const QString aside = told.first().section(QChar(0x2066), 1).section(QChar(0x2069), 0, 0);
    QVERIFY2(aside.startsWith(SceneTest::dbPath() + QStringLiteral(".damaged-")), qPrintable(told.first()));
    QCOMPARE(KivTest::readFile(aside), QByteArray(4096, '\x3c'));
    QVERIFY(QFile::remove(aside));

    QCOMPARE(appendScenes({"C"}).size(), 1);
    restart();
    QCOMPARE(runMgr()->getSceneCount(), 1);
    // The log was not cleared after the first message, so a count still at 1 means the restart on
    // the fresh store reported nothing.
    QCOMPARE(logs.lines().filter(QStringLiteral("toast not shown, no widgets: Your scenes could not be read")).size(), 1);
}

// The actions of lights no longer registered go, and the cleaned scene is stored at once (once
// per removed light), also through an editor's copy.
void TstSceneRunMgr::removeUnknownDeviceActions()
{
    const QString id = appendScenes({"A"}).first();
    TavrimelSceneInfo scene(*runMgr()->findTavrimelSceneInfo(id));
    // The loop's id hides the outer one, which names the scene and is used again after the
    // restart. "ghost" is added twice to show that both its actions go together.
    for (const QString id : {"offline", "stranger", "ghost", "ghost"}) {
        auto *action = new TavrimelSceneActionInfo;
        action->setDeviceId(id);
        scene.appendActionInfo(action);
    }
    const int writes = logs.count("updateTavrimelSceneInfo", QtLog::LevelDebug);
    runMgr()->removeUnknownDeviceActions(scene);
    QStringList left;
    for (const TavrimelSceneActionInfo *action : scene.getActionInfoList())
        left << action->getDeviceId();
    QCOMPARE(left, (QStringList{"plain", "offline"}));
    // Two lights are removed, "stranger" and "ghost", so there are two more writes although three
    // actions went.
    QCOMPARE(logs.count("updateTavrimelSceneInfo", QtLog::LevelDebug), writes + 2);
    restart();
    QStringList stored;
    for (const TavrimelSceneActionInfo *action : runMgr()->findTavrimelSceneInfo(id)->getActionInfoList())
        stored << action->getDeviceId();
    // Loaded in the order of the actions' ids.
    stored.sort();
    QCOMPARE(stored, (QStringList{"offline", "plain"}));
}

void TstSceneRunMgr::executeUnknownOrEmptyScene()
{
    QVERIFY(!runMgr()->executeTavrimelScene("unknown"));
    std::unique_ptr<TavrimelSceneInfo> empty(TavrimelSceneInfo::createTavrimelSceneInfo());
    // A scene without actions can be stored; it is refused only when it is executed by its id.
    QVERIFY(runMgr()->appendTavrimelSceneInfo(*empty));
    QVERIFY(!runMgr()->executeTavrimelScene(empty->getId()));
    QCOMPARE(logs.count("failed, can't find scene or action count = 0", QtLog::LevelError), 2);
    // Applied directly, a scene none of whose lights the bridge has succeeds.
    QVERIFY(runMgr()->executeTavrimelScene(*unfittedScene("ghost", 0, "on")));
}

// An empty last column means that nothing may be sent. Type 0 uses the set_ methods and type 2 the
// bg_set_ ones.
void TstSceneRunMgr::executeSendsWhatTheLightCanShow_data()
{
    QTest::addColumn<QString>("light");
    QTest::addColumn<int>("lightType");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("sent");
    // The first two numbers of the flow text are sent as separate values and the rest stays one
    // string.
    const QString flowSent = QStringLiteral(R"(["cf",0,1,"500,1,16711680,100,500,2,2700,80"])");
    // 16744448 is FF8000 in decimal: 255 * 65536 + 128 * 256.
    QTest::newRow("colour") << "plain" << 0 << "rgb" << R"(set_scene ["color",16744448,80,100,"smooth"])";
    QTest::newRow("temperature") << "plain" << 0 << "ct" << R"(set_scene ["ct",4000,50,100,"smooth"])";
    QTest::newRow("flow") << "plain" << 0 << "cf" << "set_scene " + flowSent;
    QTest::newRow("power on") << "plain" << 0 << "on" << R"(set_power ["on","sudden",50])";
    QTest::newRow("power off") << "plain" << 0 << "off" << R"(set_power ["off","sudden",50])";
    QTest::newRow("no parameter") << "plain" << 0 << "none" << "";
    QTest::newRow("no background light") << "plain" << 2 << "on" << "";
    QTest::newRow("background colour") << "bg" << 2 << "rgb" << R"(bg_set_scene ["color",16744448,80,100,"smooth"])";
    QTest::newRow("background power") << "bg" << 2 << "off" << R"(bg_set_power ["off","sudden",50])";
    QTest::newRow("colour light main colour") << "norv" << 0 << "rgb" << "";
    QTest::newRow("colour light main flow") << "norv" << 0 << "cf" << "";
    QTest::newRow("colour light main temperature") << "norv" << 0 << "ct" << R"(set_scene ["ct",4000,50,100,"smooth"])";
    QTest::newRow("colour light background flow") << "norv" << 2 << "cf" << "bg_set_scene " + flowSent;
    // Nothing is sent for a temperature on these flags; turning it into power-on belongs to the
    // fitting, which unfittedScene() avoids.
    QTest::newRow("no temperature on flag 8") << "leds" << 0 << "ct" << "";
    QTest::newRow("no temperature on flag 16") << "tessel" << 0 << "ct" << "";
    QTest::newRow("no temperature on flag 32") << "pelin" << 0 << "ct" << "";
    QTest::newRow("colour on flag 16") << "tessel" << 0 << "rgb" << R"(set_scene ["color",16744448,80,100,"smooth"])";
    // Being off line does not hold the request back, unlike being unknown to the bridge.
    QTest::newRow("off line light") << "offline" << 0 << "on" << R"(set_power ["on","sudden",50])";
    QTest::newRow("unknown light") << "ghost" << 0 << "on" << "";
}

void TstSceneRunMgr::executeSendsWhatTheLightCanShow()
{
    QFETCH(QString, light);
    QFETCH(int, lightType);
    QFETCH(QString, kind);
    QFETCH(QString, sent);
    // The daemon collects lines across all rows, so the requests are read from this position on.
    const int from = bridge.daemon.lines.size();
    QVERIFY(runMgr()->executeTavrimelScene(*unfittedScene(light, lightType, kind)));
    // Requests keep their order: once the marker arrives, whatever the scene sent is there.
    QVERIFY(runMgr()->executeTavrimelScene(*unfittedScene("stranger", 0, "on")));
    QTRY_COMPARE(bridge.requestsFor("stranger", from).size(), 1);
    QStringList received;
    for (const QJsonObject &request : bridge.requestsFor(light, from))
        received << requestText(request);
    QCOMPARE(received, sent.isEmpty() ? QStringList() : QStringList{sent});
}

void TstSceneRunMgr::initFromAWorkerThread()
{
    QCOMPARE(appendScenes({"A"}).size(), 1);
    disposeTavrimelSceneRunMgr();
    std::atomic<bool> created{false};
    std::unique_ptr<QThread> worker(QThread::create([&created]() { created = initTavrimelSceneRunMgr(); }));
    worker->start();
    // This wait keeps the GUI thread's event loop running. The manager has to end up on this
    // thread although the worker asked for it, so blocking here could keep the creation from
    // finishing.
    QTRY_VERIFY(worker->isFinished());
    QVERIFY(created);
    QVERIFY(runMgr());
    QCOMPARE(runMgr()->thread(), QThread::currentThread());
    QCOMPARE(runMgr()->getSceneCount(), 1);
}

void TstSceneRunMgr::initGivesUpWhenItsCallerStops()
{
    disposeTavrimelSceneRunMgr();
    CreatingWorker worker;
    worker.start();
    // The GUI thread stops the caller without running any queued work first.
    const QDeadlineTimer deadline(10000);
    // Sleeping instead of processing events keeps queued work from running, so the worker's
    // request cannot be fulfilled before the stop.
    while (!worker.calling.load() && !deadline.hasExpired())
        QThread::msleep(1);
    QVERIFY(worker.calling.load());
    worker.stop();
    // After stop() the call must already have returned with failure; a caller still waiting for
    // the GUI thread would leave -1 here.
    QCOMPARE(worker.result.load(), 0);
    // Whatever the abandoned call left in the queue runs now and must not make a manager after
    // all.
    QCoreApplication::processEvents();
    QVERIFY(!runMgr());
    QCOMPARE(logs.count("initTavrimelSceneRunMgr abandoned", QtLog::LevelWarn), 1);
}

int main(int argc, char **argv)
{
    return KivTest::execWithPrivateDataHome<TstSceneRunMgr>(argc, argv);
}

#include "tst_scenerunmgr.moc"
