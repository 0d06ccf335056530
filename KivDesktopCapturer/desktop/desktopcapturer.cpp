/*
 * Turns grabbed screens into light commands while capture runs. The begin hook creates the pass
 * tasks and the grabber; each finished grab leads to calculateDesktopRgb, which hands an idle task
 * the pictures and a copy of the light records, and the task's finished signal leads to sending
 * the colours. No pass starts until a settings message has been accepted. The mutex guards the
 * state shared between these steps, and calls to the daemon are made only after it is released.
 */
#include "desktop/desktopcapturer.h"

#include "common/capturelight.h"
#include "desktop/desktopgrabhelper.h"
#include "desktop/desktopinforunmgr.h"
#include "kivqtlogger.h"
#include "qtcommonlib.h"
#include "tavrimelconfig.h"
#include "utility/eventloopexit.h"

#include <QJsonObject>
#include <QMutexLocker>

#include <algorithm>
#include <map>

namespace KivDesktopCapturer {

using namespace Tavrimel;

namespace {

constexpr unsigned long RestartPauseMs = 50;
const QString SpeedKey = QStringLiteral("KIV_DESKTOPCAPTURE_SPEED");
const QString RectKey = QStringLiteral("KIV_DESKTOPCAPTURERECT");

st_kivFxModeParam directMode()
{
    st_kivFxModeParam param;
    param.mode = "direct";
    param.speed = -1;
    param.percent = -1;
    param.pixel_num = -1;
    return param;
}

// Blocks the calling thread for the pause and then requests the exit. Callers go on afterwards, so
// they still have to return properly, and none should hold the mutex here.
void exitForRestart(const QString &reason)
{
    KIV_LOG_ERROR(reason);
    QThread::msleep(RestartPauseMs);
    KivQtCommonLib::requestEventLoopExit(0);
}

} // namespace

DesktopCapturer::DesktopCapturer(DesktopInfoRunMgr *screenWatcher, QObject *parent, DaemonExports &exports,
                                 const Timing &timing, ScreenGrabberFactory grabbers)
    : DesktopCapturerBase(parent), screenWatcher(screenWatcher), exports(exports), timing(timing),
      grabbers(std::move(grabbers))
{
    reactivateTimer.start();
    // Runs from construction and is not restarted with capture, so a capture begun later than the
    // request delay may ask for settings in its first round.
    requestTimer.start();
}

// The join has to happen in this destructor: after it the members are gone, and virtual calls no
// longer reach this class's running hooks.
DesktopCapturer::~DesktopCapturer() { stopAndJoin(); }

QStringList DesktopCapturer::activeDeviceIds() const
{
    QMutexLocker locker(&mutex);
    return activeDevices;
}

int DesktopCapturer::grabInterval() const
{
    QMutexLocker locker(&mutex);
    return grabber ? grabber->grabInterval() : -1;
}

void DesktopCapturer::onRunningBegin()
{
    KIV_LOG_WARN(QStringLiteral("DesktopCapturer begin"));
    // Each start waits for settings of its own, even when an earlier run had received them.
    settingsReceived.store(false);
    clearPassTasks();
    QList<std::shared_ptr<DesktopRgbCalculateTask>> tasks;
    for (int id = 0; id < PassTaskCount; ++id) {
        auto task = std::make_shared<DesktopRgbCalculateTask>(id, nullptr, &rectPool);
        connect(task.get(), &DesktopRgbCalculateTask::taskFinished, this, &DesktopCapturer::onDesktopCaptureTaskFinished);
        tasks.append(task);
    }
    {
        // Settings take the tasks and the grabber together: a message that comes in between
        // would be taken by one and lost to the other.
        QMutexLocker locker(&mutex);
        passTasks = tasks;
        if (!grabber) {
            const QList<QRect> screens = screenWatcher ? screenWatcher->screenRects() : QList<QRect>();
            // Created without a parent, so this class owns it through the raw pointer until
            // onRunningEnd deletes it.
            grabber = new DesktopGrabHelper(screens, nullptr, grabbers ? grabbers() : nullptr);
            connect(grabber, &DesktopGrabHelper::grabFinished, this, &DesktopCapturer::calculateDesktopRgb);
            grabber->start(QThread::InheritPriority);
        }
    }
    emit needSendCapturerRequest();
}

void DesktopCapturer::onRunningElapsed(int *sleepMs)
{
    *sleepMs = timing.passMs;
    if (requestTimer.elapsed() <= timing.requestDelayMs || settingsReceived.load())
        return;
    // The request sent at begin is not counted. With the default timing and no answer, six rounds
    // past the 2000 ms delay each send a request, and the seventh ends the program.
    if (requestCount.load() < MaxUnansweredRequests) {
        emit needSendCapturerRequest();
        ++requestCount;
        return;
    }
    exitForRestart(QStringLiteral("getCapturerRectSettings failed : need restart app"));
}

void DesktopCapturer::onRunningEnd()
{
    KIV_LOG_WARN(QStringLiteral("DesktopCapturer end"));
    const std::list<TavrimelInfo> lights = readTopology();
    std::list<std::string> leaving;
    DesktopGrabHelper *oldGrabber = nullptr;
    {
        QMutexLocker locker(&mutex);
        // Only LED lights are put into the effect mode, so only those still reachable and captured
        // have to leave it.
        for (const TavrimelInfo &light : lights) {
            if (light.isRegistered() && light.isConnected() && CaptureLight::isLedRunsLight(light)
                && activeDevices.contains(QString::fromStdString(light.getDid())))
                leaving.push_back(light.getDid());
        }
        activeDevices.clear();
        // Taking the pointer out under the lock makes other methods see no grabber at once.
        // Stopping it happens after the unlock, because calculateDesktopRgb, which the grabber's
        // signal triggers, needs the same mutex.
        oldGrabber = std::exchange(grabber, nullptr);
    }
    exports.deactiveFxMode(leaving);
    if (oldGrabber) {
        oldGrabber->disconnect(this);
        oldGrabber->stop();
        delete oldGrabber;
    }
    clearPassTasks();
}

void DesktopCapturer::clearPassTasks()
{
    QList<std::shared_ptr<DesktopRgbCalculateTask>> tasks;
    {
        QMutexLocker locker(&mutex);
        // The list is emptied under the lock but released outside it, since dropping the last
        // reference runs a task's destructor.
        tasks = std::exchange(passTasks, {});
    }
    // A pass starting meanwhile keeps its task until it has started it.
    for (const std::shared_ptr<DesktopRgbCalculateTask> &task : qAsConst(tasks))
        task->disconnect(this);
    tasks.clear();
    KIV_LOG_INFO(QStringLiteral("clear DesktopRgbCalculateTasks finished"));
}

void DesktopCapturer::onReciveLocalSocketData(QByteArray bytes)
{
    {
        QMutexLocker locker(&mutex);
        if (!isRunning() || !grabber) {
            // Bytes of an unfinished message are discarded, so the next run does not join its
            // first data to an old fragment.
            settingsReader.clear();
            return;
        }
    }
    int dropped = 0;
    // One block of bytes may complete several messages or none. They are handled in order, so the
    // last accepted one decides. The mutex is free by now because the handlers lock it themselves.
    const QList<QByteArray> messages = settingsReader.take(bytes, &dropped);
    for (const QByteArray &message : messages)
        handleSettingsMessage(message);
    if (dropped > 0)
        KIV_LOG_ERROR(QStringLiteral("onReciveLocalSocketData Error: %1 bytes without a message end, dropped").arg(dropped));
}

void DesktopCapturer::handleSettingsMessage(const QByteArray &message)
{
    const QString text = QString::fromUtf8(message);
    QJsonObject object;
    if (!KivQtCommonLib::parseJsonObjectFromByteArray(message, object)) {
        KIV_LOG_ERROR(QStringLiteral("onReciveLocalSocketData[%1] Error: parseJsonObjectFromByteArray failed").arg(text));
        return;
    }
    if (!object.contains(SpeedKey) || !object.contains(RectKey)) {
        KIV_LOG_ERROR(QStringLiteral("onReciveLocalSocketData[%1] Error: not contains json key").arg(text));
        return;
    }
    // A speed that is not a whole number counts as type 0. The speed takes effect before the
    // rectangles are checked, so it stays changed when they are refused.
    if (!setCaptureSpeed(object.value(SpeedKey).toInt(0))) {
        KIV_LOG_ERROR(QStringLiteral("onReciveLocalSocketData[%1] Error: setCaptureSpeed failed ").arg(text));
        return;
    }
    QList<QRect> grabRects;
    if (!takeCaptureRects(object.value(RectKey).toString().toUtf8(), grabRects)) {
        KIV_LOG_ERROR(QStringLiteral("onReciveLocalSocketData[%1] Error: setDesktopCaptureRect failed ").arg(text));
        return;
    }
    KIV_LOG_DEBUG(QStringLiteral("onReciveLocalSocketData succeed"));
    // Gives back the full allowance of unanswered requests.
    requestCount.store(0);
    if (!settingsReceived.load()) {
        KIV_LOG_INFO(QStringLiteral("DesktopCapturer init capturerSettings"));
        settingsReceived.store(true);
    }
    // The grabber keeps its rectangles through a whole grab, which may outlast the runner's
    // requests: the settings count as arrived before that wait.
    updateGrabRects(grabRects);
}

bool DesktopCapturer::setCaptureSpeed(int type)
{
    if (type != rateType) {
        const KivQtCommonLib::KivDesktopCaptureRate rate =
            KivQtCommonLib::TavrimelConfig::getInstance()->desktopCapturerConfig()->captureRate(type);
        // The type the configuration answered with is stored, not the one asked for. If they
        // differ, the same request is looked up again next time.
        rateType = rate.type;
        captureIntervalMs = rate.captureInterval;
        transferIntervalMs = rate.transferInterval;
        KIV_LOG_INFO(QStringLiteral("capture rate type changed to [%1] [capture interval: %2  transfer interval:%3]")
                         .arg(rateType)
                         .arg(captureIntervalMs)
                         .arg(transferIntervalMs));
    }
    QMutexLocker locker(&mutex);
    // Done even for an unchanged type: after a restart the grabber is new and has not been given
    // the interval yet.
    if (grabber)
        grabber->setGrabInterval(captureIntervalMs);
    return true;
}

// Does not mark settings as received. Only a whole accepted message does that, so calling this and
// setCaptureSpeed alone does not let passes start.
bool DesktopCapturer::setDesktopCaptureRect(const QByteArray &hexText)
{
    QList<QRect> grabRects;
    if (!takeCaptureRects(hexText, grabRects))
        return false;
    updateGrabRects(grabRects);
    return true;
}

bool DesktopCapturer::takeCaptureRects(const QByteArray &hexText, QList<QRect> &grabRects)
{
    QMutexLocker locker(&mutex);
    // Without pass tasks (capture not running) there is nothing to hold them; the next begin
    // asks for the settings again.
    if (passTasks.isEmpty())
        return true;
    const QByteArray bytes = QByteArray::fromHex(hexText);
    for (const std::shared_ptr<DesktopRgbCalculateTask> &task : qAsConst(passTasks)) {
        if (!task->setPassRects(bytes))
            return false;
    }
    // All tasks were given the same bytes, so the first one speaks for the rest.
    grabRects = passTasks.first()->activeRects();
    return true;
}

void DesktopCapturer::updateGrabRects(const QList<QRect> &grabRects)
{
    // The lock was released since the tasks took their rectangles, and capture may have ended in
    // between, so both conditions are checked again.
    QMutexLocker locker(&mutex);
    if (grabber && !passTasks.isEmpty())
        grabber->updateRect(grabRects);
}

DesktopRgbCalculateTask *DesktopCapturer::getTaskCache() { return takeIdleTask().get(); }

std::shared_ptr<DesktopRgbCalculateTask> DesktopCapturer::takeIdleTask()
{
    if (!settingsReceived.load())
        return nullptr;
    bool allStuck = false;
    {
        QMutexLocker locker(&mutex);
        allStuck = !passTasks.isEmpty();
        // The task is not reserved: it counts as idle until a pass is started on it. With all
        // three busy for 620, 540 and 480 ms and a limit of 500, the last one clears allStuck and
        // only this frame is skipped; once it reaches 500 as well, the program ends.
        for (const std::shared_ptr<DesktopRgbCalculateTask> &task : qAsConst(passTasks)) {
            if (task->isIdle())
                return task;
            const qint64 elapsed = task->passElapsed();
            KIV_LOG_WARN(QStringLiteral("desktopRgbCalculateTask is not finished [taskId:%1 elapsed:%2ms]")
                             .arg(task->taskId())
                             .arg(elapsed));
            allStuck = allStuck && elapsed >= timing.stuckPassMs;
        }
    }
    // The pause before the exit holds no lock: a stop or a reader meanwhile does not wait for it.
    if (allStuck)
        exitForRestart(QStringLiteral("calculateDesktopRgb failed : need restart app"));
    return nullptr;
}

std::list<TavrimelInfo> DesktopCapturer::readTopology()
{
    std::list<TavrimelInfo> lights;
    // The result is not needed: without a known topology the list stays empty, and the pass simply
    // runs without lights.
    exports.GetTavrimelTopology(lights);
    return lights;
}

void DesktopCapturer::calculateDesktopRgb()
{
    if (!isRunning())
        return;
    const std::shared_ptr<DesktopRgbCalculateTask> task = takeIdleTask();
    if (!task) {
        KIV_LOG_ERROR(QStringLiteral("calculateDesktopRgb failed: no valid task"));
        return;
    }
    // The task's last pass may still be on its way out: it ends here, before any lock is taken,
    // so that starting the pass under the locks below waits for nothing.
    task->wait();
    const std::list<TavrimelInfo> lights = readTopology();
    const bool refresh = reactivateTimer.elapsed() > timing.reactivateMs;
    if (refresh)
        reactivateTimer.restart();

    LightRecords records;
    std::map<std::string, std::list<st_kivFxModeParam>> activations;
    std::list<std::string> deactivations;
    std::list<std::pair<std::string, ETAVRIMEL_LIGHTTYPE>> powerOns;
    QMutexLocker locker(&mutex);
    for (const TavrimelInfo &light : lights) {
        // Unreachable lights are skipped before activeDevices is touched. One that drops out and
        // returns still counts as captured, so it is not powered on again, and an LED light gets
        // its mode at the next refresh.
        if (!light.isRegistered() || !light.isConnected())
            continue;
        const QString did = QString::fromStdString(light.getDid());
        const bool allowed = light.hasAllowCtrl(ALLOW_CTRL_DESKTOP_CAPTURE)
            && CaptureLight::hasColorLight(light, uncolorableLights, QStringLiteral("DesktopCapturer"));
        const bool led = CaptureLight::isLedRunsLight(light);
        if (!allowed) {
            // removeAll reports a hit only in the first pass after permission is lost, so the mode
            // is ended once and not on every frame.
            if (activeDevices.removeAll(did) > 0 && led) {
                deactivations.push_back(light.getDid());
                KIV_LOG_DEBUG(QStringLiteral("DesktopCapturer::calculateDesktopRgb deactiveFxMode did:%1").arg(did));
            }
            continue;
        }
        bool activate = refresh;
        if (!activeDevices.contains(did)) {
            activeDevices.append(did);
            activate = true;
            // Power is switched on only when a light joins the capture. If someone turns it off
            // later, it stays off and sendCommandMsg skips it.
            if (!CaptureLight::isColorLightOn(light)) {
                powerOns.emplace_back(light.getDid(), light.getColorLightType());
                KIV_LOG_DEBUG(QStringLiteral("DesktopCapturer::calculateDesktopRgb need power on device[did:%1]").arg(did));
            }
        }
        if (led && activate) {
            activations[light.getDid()] = {directMode()};
            KIV_LOG_DEBUG(QStringLiteral("DesktopCapturer::calculateDesktopRgb activeFxMode did:%1").arg(did));
        }
        // This copy predates SetPower, so a light being switched on in this pass is still recorded
        // as off.
        records.insert(did, light);
    }
    // An end of capture may have let the tasks go since this one was picked. The grabber replaces
    // its pictures on its own thread: the pass copies them under the grabber's lock.
    if (passTasks.contains(task) && grabber) {
        // The images lock is taken while the mutex is held; code that needs both must keep this
        // order to avoid a deadlock.
        QMutexLocker imagesLocker(grabber->imagesLock());
        task->startNewTask(records, grabber->screenImages());
    }
    locker.unlock();
    // The daemon is not waited on under the capturer's lock.
    for (const auto &powerOn : powerOns)
        exports.SetPower(powerOn.first, powerOn.second, true, ETAVRIMEL_EFFECT_SMOOTH, 0);
    exports.deactiveFxMode(deactivations);
    exports.activeFxMode(activations);
}

void DesktopCapturer::onDesktopCaptureTaskFinished()
{
    // sender() is null when the slot is called directly, and then nothing happens. The pointer is
    // only compared with the current tasks, so a late signal from a task already let go matches
    // none and is ignored.
    QObject *source = sender();
    if (!isRunning() || !source)
        return;
    CaptureCommands commands;
    LightRecords records;
    {
        QMutexLocker locker(&mutex);
        const auto task = std::find_if(passTasks.cbegin(), passTasks.cend(),
                                       [source](const std::shared_ptr<DesktopRgbCalculateTask> &t) { return t.get() == source; });
        if (task == passTasks.cend() || !(*task)->takeFinishedPass(commands, records))
            return;
    }
    onDesktopCaptureFinished(commands, records);
}

void DesktopCapturer::onDesktopCaptureFinished(const CaptureCommands &commands, const LightRecords &records)
{
    KIV_LOG_DEBUG(QStringLiteral("KivDesktopCapturerService onDesktopCaptureFinished"));
    for (auto it = commands.cbegin(); it != commands.cend(); ++it) {
        // Commands are matched to records by device id; one without a record is dropped, as its
        // light type would be unknown.
        const auto light = records.constFind(it.key());
        if (light != records.cend())
            it->sendCommandMsg(*light, transferIntervalMs, exports);
    }
}

} // namespace KivDesktopCapturer
