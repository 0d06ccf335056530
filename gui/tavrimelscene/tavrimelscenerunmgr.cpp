/*
 * Keeps the scenes, templates and pinned scenes in memory on top of the SQLite store, and runs a
 * scene by sending each action's parameters to its light. A single instance is published through
 * an atomic pointer and is created on the GUI thread even when a worker asks for it. Adding,
 * updating, pinning and removing write to the store first and change the lists only if that
 * worked. The pinned list borrows its pointers from the scene list, so a scene has to be unpinned
 * before it is freed.
 */
#include "tavrimelscenerunmgr.h"

#include "kivappcommon/kivappdamagedfilenotice.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivappstartupoptions.h"
#include "kivqtlogger.h"
#include "kivscenemodelsetting.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimeldevice/kivlightcommandbuilder.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"
#include "tavrimelsceneinfo.h"
#include "tavrimelsceneinfosqlitedbservice.h"
#include "tavrimelscenemodelinfo.h"
#include "tavrimelscenestartup.h"
#include "utility/qtthreadrunmgr.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <functional>
#include <memory>

namespace TavrimelApp {

namespace {

// Atomic because worker threads may read it while the GUI thread sets it. This covers the pointer
// alone, not calls on the object behind it.
std::atomic<TavrimelSceneRunMgr *> instance{nullptr};

// The start-up scene of the options the shell installs process-wide, looked up at each use: the
// options come and go with the application run manager.
class ProcessStartupHolder : public ITavrimelSceneStartupHolder
{
public:
    QString getSceneIdStartup() override { return getAppStartupOptions().getSceneIdStartup(); }
    void setSceneIdStartup(const QString &sceneId) override { getAppStartupOptions().setSceneIdStartup(sceneId); }
};

// Built on first use and kept until the program ends, so the manager can hold the plain pointer
// without owning it.
ITavrimelSceneStartupHolder *processStartupHolder()
{
    static ProcessStartupHolder holder;
    return &holder;
}

// One creation handed from a worker thread to the GUI thread.
struct GuiThreadCreation
{
    // A creation leaves Queued only once, under the mutex: either the GUI thread takes it to
    // Running or the caller takes it to Abandoned. After Running the only way on is Done.
    enum State { Queued, Running, Done, Abandoned };

    QMutex mutex;
    QWaitCondition finished;
    State state = Queued;
};

// The caller is a thread runner being stopped, or the program is ending.
bool callerIsStopping()
{
    if (QCoreApplication::closingDown() || QThread::currentThread()->isInterruptionRequested())
        return true;
    // A thread of another class gives null here and is judged by the test above alone.
    const auto *runner = qobject_cast<const KivQtCommonLib::QtThreadRunMgr *>(QThread::currentThread());
    return runner && !runner->isRunning();
}

// Returns true once `create` has run, and false if the caller gave up before it started.
bool createOnGuiThread(const std::function<void()> &create)
{
    QCoreApplication *app = QCoreApplication::instance();
    // On the GUI thread it runs directly, since waiting there for a call queued to the same thread
    // would never end. Without an application object there is no thread to hand it to.
    if (!app || QThread::currentThread() == app->thread()) {
        create();
        return true;
    }
    // Shared because the queued call may run after an abandoning caller has returned; `create` is
    // copied into it for the same reason.
    auto creation = std::make_shared<GuiThreadCreation>();
    QMetaObject::invokeMethod(
        app,
        [creation, create]() {
            {
                QMutexLocker locker(&creation->mutex);
                // The caller has already returned false, so nothing may be created any more.
                if (creation->state == GuiThreadCreation::Abandoned)
                    return;
                creation->state = GuiThreadCreation::Running;
            }
            // Runs without the mutex, which the caller needs back each time its wait times out.
            create();
            QMutexLocker locker(&creation->mutex);
            creation->state = GuiThreadCreation::Done;
            creation->finished.wakeAll();
        },
        Qt::QueuedConnection);
    // The GUI thread may be the one stopping this caller: wait in short steps so the stop is seen.
    constexpr unsigned long PollMs = 20;
    QMutexLocker locker(&creation->mutex);
    while (creation->state != GuiThreadCreation::Done) {
        // Only a creation that has not started can be given up. Once it is running, the caller
        // waits for Done even while stopping, so a false result means that this request creates
        // nothing later either.
        if (creation->state == GuiThreadCreation::Queued && callerIsStopping()) {
            creation->state = GuiThreadCreation::Abandoned;
            KIV_LOG_WARN(QStringLiteral("initTavrimelSceneRunMgr abandoned: the caller is stopping"));
            return false;
        }
        // Releases the mutex while waiting, which lets the GUI thread change the state, and takes
        // it again before returning.
        creation->finished.wait(&creation->mutex, PollMs);
    }
    return true;
}

} // namespace

// Without a holder of its own the manager uses the process-wide start-up options.
TavrimelSceneRunMgr::TavrimelSceneRunMgr(ITavrimelSceneStartupHolder *startup)
    : startup(startup ? startup : processStartupHolder())
{
}

TavrimelSceneRunMgr::~TavrimelSceneRunMgr()
{
    // These pointers belong to `scenes`, so the list is only emptied here and the objects are
    // deleted once, through `scenes`.
    homePageScenes.clear();
    qDeleteAll(scenes);
    scenes.clear();
    qDeleteAll(sceneModels);
    sceneModels.clear();
    delete dbService;
    disposeSceneModels();
}

void TavrimelSceneRunMgr::createInstance(ITavrimelSceneStartupHolder *startup)
{
    // An existing instance stays as it is, and the `startup` passed now is ignored.
    if (instance.load())
        return;
    auto *runMgr = new TavrimelSceneRunMgr(startup);
    // Published before loading, so code that runs during load() already finds the manager through
    // getTavrimelSceneRunMgr().
    instance.store(runMgr);
    runMgr->load();
}

void TavrimelSceneRunMgr::load()
{
    loadSceneModels();
    dbService = new TavrimelSceneInfoSqliteDbService;
    // Templates first: loading an action looks its template up by name.
    if (const QList<KivSceneModelItem> *items = getSceneModels()) {
        for (const KivSceneModelItem &item : *items) {
            auto *model = new TavrimelSceneModelInfo;
            model->initFromSetting(item);
            sceneModels.append(model);
        }
    }
    KIV_LOG_INFO(QStringLiteral("sceneModel count :%1").arg(sceneModels.size()));
    // Fetched before the scenes are read, because both notices below depend on whether a damaged
    // file was set aside.
    const QString damaged = dbService->takeDamagedCopy();
    if (!damaged.isEmpty())
        KivAppDamagedFileNotice::tell(
            tr("Your scenes could not be read. The damaged file was kept as %1.").arg(getLeftToRightText(damaged)));
    // Loading the list makes the store's tables: after a damaged file, the fresh one.
    if (!dbService->getTavrimelSceneInfoList(scenes) && !damaged.isEmpty())
        KivAppDamagedFileNotice::tell(KivAppDamagedFileNotice::notSavedText(damaged));
    QStringList pinnedIds;
    dbService->getTavrimelHomePageSceneInfoList(pinnedIds);
    // Runs after the scenes are loaded, since each id is resolved among them. An id without a
    // scene is left out here, and the stored list loses it at the next pin or unpin, which writes
    // the whole list.
    for (const QString &id : qAsConst(pinnedIds)) {
        if (TavrimelSceneInfo *scene = findTavrimelSceneInfo(id))
            homePageScenes.append(scene);
    }
}

// An empty id finds nothing, even if a scene has one.
TavrimelSceneInfo *TavrimelSceneRunMgr::findTavrimelSceneInfo(const QString &sceneId) const
{
    if (sceneId.isEmpty())
        return nullptr;
    for (TavrimelSceneInfo *scene : scenes) {
        if (scene->getId() == sceneId)
            return scene;
    }
    return nullptr;
}

TavrimelSceneModelInfo *TavrimelSceneRunMgr::findTavrimelSceneModelInfo(const QString &modelName) const
{
    if (modelName.isEmpty())
        return nullptr;
    for (TavrimelSceneModelInfo *model : sceneModels) {
        if (model->getModelName() == modelName)
            return model;
    }
    return nullptr;
}

// Looks only among the pinned scenes, so an unknown id simply gives false.
bool TavrimelSceneRunMgr::isHomePageScene(const QString &sceneId) const
{
    for (const TavrimelSceneInfo *scene : homePageScenes) {
        if (scene->getId() == sceneId)
            return true;
    }
    return false;
}

bool TavrimelSceneRunMgr::isSceneNameExist(const QString &name) const
{
    for (const TavrimelSceneInfo *scene : scenes) {
        if (scene->getName() == name)
            return true;
    }
    return false;
}

// Tries the base name first and then appends 1, 2 and so on: with "Lamp" and "Lamp1" taken, the
// result is "Lamp2". An empty base becomes the translated "Scene".
QString TavrimelSceneRunMgr::createUniqueSceneName(const QString &baseName) const
{
    const QString base = baseName.isEmpty() ? tr("Scene") : baseName;
    QString candidate = base;
    for (int counter = 1; isSceneNameExist(candidate); ++counter)
        candidate = QStringLiteral("%1%2").arg(base).arg(counter);
    return candidate;
}

bool TavrimelSceneRunMgr::appendTavrimelSceneInfo(const TavrimelSceneInfo &scene)
{
    if (!dbService->appendTavrimelSceneInfo(scene))
        return false;
    // The list gets its own copy, so the caller keeps `scene`. The signal follows the append so
    // that its receivers count the new scene.
    scenes.append(new TavrimelSceneInfo(scene));
    emit sceneCountChanged();
    return true;
}

bool TavrimelSceneRunMgr::updateTavrimelSceneInfo(TavrimelSceneInfo &scene)
{
    // The stored object is later overwritten in place and not replaced, which keeps the pointers
    // in homePageScenes valid. The caller's scene receives the new update time even if the update
    // then fails.
    TavrimelSceneInfo *stored = findTavrimelSceneInfo(scene.getId());
    scene.setUpdateTime(QDateTime::currentDateTime());
    if (!stored || !dbService->updateTavrimelSceneInfo(scene))
        return false;
    *stored = scene;
    return true;
}

bool TavrimelSceneRunMgr::removeTavrimelSceneInfo(const QString &sceneId)
{
    // removeHomePageScene() also returns true for a scene that is not pinned, so such a scene
    // passes. Unpinning has to come before the object is taken out and freed below.
    if (!dbService->removeTavrimelSceneInfo(sceneId) || !removeHomePageScene(sceneId))
        return false;
    // Otherwise the start-up setting would go on naming a scene that no longer exists.
    if (startup->getSceneIdStartup() == sceneId)
        startup->setSceneIdStartup(QString());
    for (int i = scenes.size() - 1; i >= 0; --i) {
        if (scenes.at(i)->getId() != sceneId)
            continue;
        // Taken out before the signal, so receivers see the new count: removing the last scene
        // makes the page show its empty view.
        TavrimelSceneInfo *removed = scenes.takeAt(i);
        emit sceneCountChanged();
        // Tiles showing it are rebuilt on the signal; free it once they are gone.
        removed->deleteLater();
        break;
    }
    return true;
}

// Writes the whole list in its order. It takes the wanted list as an argument, so the caller can
// keep the old one if the write fails.
bool TavrimelSceneRunMgr::storeHomePage(const QList<TavrimelSceneInfo *> &pinned)
{
    QStringList ids;
    for (const TavrimelSceneInfo *scene : pinned)
        ids.append(scene->getId());
    return dbService->updateTavrimelHomePageSceneInfos(ids);
}

bool TavrimelSceneRunMgr::addHomePageScene(const QString &sceneId)
{
    TavrimelSceneInfo *scene = findTavrimelSceneInfo(sceneId);
    if (!scene)
        return false;
    // Pinning twice succeeds without a write or a signal. The check comes before the limit, so a
    // scene already pinned succeeds on a full home page too.
    if (homePageScenes.contains(scene))
        return true;
    if (!canAddHomePageScene())
        return false;
    // The change is made on a copy that replaces the member only after it has been stored, so a
    // failed write leaves the pins as they were.
    QList<TavrimelSceneInfo *> pinned = homePageScenes;
    pinned.append(scene);
    if (!storeHomePage(pinned))
        return false;
    homePageScenes = pinned;
    emit homePageSceneChanged();
    return true;
}

// Returns true if the scene is not pinned, which removeTavrimelSceneInfo() relies on.
bool TavrimelSceneRunMgr::removeHomePageScene(const QString &sceneId)
{
    int position = -1;
    for (int i = 0; i < homePageScenes.size() && position < 0; ++i)
        position = homePageScenes.at(i)->getId() == sceneId ? i : -1;
    if (position < 0)
        return true;
    QList<TavrimelSceneInfo *> pinned = homePageScenes;
    pinned.removeAt(position);
    if (!storeHomePage(pinned))
        return false;
    homePageScenes = pinned;
    emit homePageSceneChanged();
    return true;
}

bool TavrimelSceneRunMgr::executeTavrimelScene(const QString &sceneId)
{
    const TavrimelSceneInfo *scene = findTavrimelSceneInfo(sceneId);
    // Only this form rejects a scene without actions. The overload taking a scene sends nothing
    // for one and still returns true if the connection is ready.
    if (!scene || scene->getActionInfoCount() == 0) {
        KIV_LOG_ERROR(QStringLiteral("executeTavrimelScene[uid:%1] failed, can't find scene or action count = 0").arg(sceneId));
        return false;
    }
    return executeTavrimelScene(*scene);
}

// True means that the actions were gone through, not that a light has answered; skipped lights do
// not turn it into false.
bool TavrimelSceneRunMgr::executeTavrimelScene(const TavrimelSceneInfo &scene)
{
    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    if (!bridge || !IsTavrimelConnectRunMgrReady())
        return false;
    for (const TavrimelSceneActionInfo *action : scene.getActionInfoList()) {
        // A light that left the topology is skipped; one that is only off line is not.
        TavrimelDeviceAppInfo *device = bridge->findDeviceAppInfo(action->getDeviceId());
        if (!device || !device->isInTopology())
            continue;
        // Each light type of an action is sent by itself. getParam() must be non-null for every
        // type that getLightTypes() lists, as the result is dereferenced unchecked.
        for (const int lightType : action->getLightTypes())
            setActionParam(device, *action->getParam(lightType), lightType);
    }
    KIV_LOG_DEBUG(QStringLiteral("executeTavrimelScene[uid:%1] succeed").arg(scene.getId()));
    return true;
}

// Looks up the connection for each call. Without a device or a ready connection nothing is sent,
// and the caller is not told.
void TavrimelSceneRunMgr::setActionParam(TavrimelDeviceAppInfo *device, const Tavrimel::TavrimelParamInfo &param,
                                         int lightType)
{
    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    if (device && bridge && IsTavrimelConnectRunMgrReady())
        KivLightCommandBuilder(*bridge).applyParam(*device, param, lightType);
}

void TavrimelSceneRunMgr::setActionPower(TavrimelDeviceAppInfo *device, bool on, int lightType)
{
    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    if (device && bridge && IsTavrimelConnectRunMgrReady())
        KivLightCommandBuilder(*bridge).switchPower(*device, lightType, on);
}

// Only scenes that really contained the device are written, each with its own update. A scene that
// loses its last action stays in the list.
void TavrimelSceneRunMgr::removeDeviceFromScenes(const QString &deviceId)
{
    for (TavrimelSceneInfo *scene : qAsConst(scenes)) {
        if (scene->removeActionInfo(deviceId))
            dbService->updateTavrimelSceneInfo(*scene);
    }
}

void TavrimelSceneRunMgr::removeUnknownDeviceActions(TavrimelSceneInfo &scene)
{
    // Without a ready bridge every light would look unknown.
    if (!IsTavrimelConnectRunMgrReady())
        return;
    QList<TavrimelDeviceAppInfo *> devices;
    GetTavrimelDeviceAppInfoList(devices, true);
    QSet<QString> known;
    for (const TavrimelDeviceAppInfo *device : qAsConst(devices))
        known.insert(device->getDeviceId());
    // The ids are collected first because removing an action inside this loop would change the
    // list being walked. Each id is noted once, however many actions use it.
    QStringList unknown;
    for (const TavrimelSceneActionInfo *action : scene.getActionInfoList()) {
        if (!known.contains(action->getDeviceId()) && !unknown.contains(action->getDeviceId()))
            unknown.append(action->getDeviceId());
    }
    // The cleaned scene is stored at once, also when it is an editor's copy of a stored one.
    TavrimelSceneInfo *stored = nullptr;
    // Finds the manager's own object with the same id, which may be `scene` itself. The pointer
    // comparison below then avoids removing from the same object twice.
    for (TavrimelSceneInfo *candidate : qAsConst(scenes)) {
        if (candidate->getId() == scene.getId())
            stored = candidate;
    }
    for (const QString &id : qAsConst(unknown)) {
        const bool removed = scene.removeActionInfo(id);
        if (stored && stored != &scene)
            stored->removeActionInfo(id);
        if (removed)
            dbService->updateTavrimelSceneInfo(scene);
    }
}

// True if the manager exists already or was created now; false only if a stopping worker gave up.
// The manager keeps the `startup` pointer, so the holder must outlive it.
bool initTavrimelSceneRunMgr(ITavrimelSceneStartupHolder *startup)
{
    if (instance.load())
        return true;
    return createOnGuiThread([startup] { TavrimelSceneRunMgr::createInstance(startup); });
}

void disposeTavrimelSceneRunMgr()
{
    // The pointer is cleared before the object is destroyed, so getTavrimelSceneRunMgr() returns
    // null during the destructor. A second call deletes null, which does nothing.
    delete instance.exchange(nullptr);
}

// Null before the manager is created and after it is disposed of, so callers have to check the
// result.
TavrimelSceneRunMgr *getTavrimelSceneRunMgr()
{
    return instance.load();
}

} // namespace TavrimelApp
