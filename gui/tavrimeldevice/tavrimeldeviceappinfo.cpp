/*
 * Keeps the program's view of one light: a local copy of its record, guarded by infoMutex, into
 * which user changes and the daemon's reports are merged. Setters alter the copy, and those that
 * need the daemon pass the change on through a ready bridge. updateFromInfo takes in a report, but
 * keeps unconfirmed power, control flags and registration and sends the last two again. Methods
 * ending in Locked expect the caller to hold the mutex. Signals and bridge calls are made after it
 * is released, so that a slot can call the getters, which lock it themselves.
 */
#include "tavrimeldeviceappinfo.h"

#include "ikivdeviceapphost.h"
#include "kivappcommon/kivapptoastwidget.h"
#include "kivappdaemonconnectrunmgr.h"
#include "kivqtlogger.h"

#include <QMutexLocker>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace TavrimelApp {

using namespace Tavrimel;

namespace {

constexpr int kPelinSegments = 30;

// Logo family by the model's lower-cased beginning; the first match wins.
QString logoFamily(const std::string &model)
{
    // The left text is the beginning of the model, the right one goes into the picture's file
    // name. A model that begins with "Vormex", in upper or lower case, thus gets the falor
    // pictures.
    static const std::pair<const char *, const char *> families[] = {
        {"miral", "miral"}, {"norv", "norv"},     {"quenlo", "quenlo"}, {"falor", "falor"},
        {"vormex", "falor"}, {"tessel", "tessel"}, {"pelin", "pelin"},
    };
    const QString lower = QString::fromStdString(model).toLower();
    for (const auto &family : families) {
        if (lower.startsWith(QLatin1String(family.first)))
            return QLatin1String(family.second);
    }
    // Also the result for an empty model.
    return QStringLiteral("default");
}

QStringList splitSupport(const std::string &support)
{
    // Empty parts are kept: an empty support text gives a list with one empty entry, not an empty
    // list.
    return QString::fromStdString(support).split(QLatin1Char(' '));
}

// Pending power is kept per record: the background one, or the main one for any other type.
int recordKey(int lightType) { return lightType == ETAVRIMEL_LIGHTTYPE_BG ? ETAVRIMEL_LIGHTTYPE_BG : ETAVRIMEL_LIGHTTYPE_MAIN; }

// Index of the light type's action record: the background one for 2, else the main one; -1 for none.
int actionIndex(const TavrimelInfo &info, int lightType)
{
    if (lightType != ETAVRIMEL_LIGHTTYPE_BG)
        return info.getActionInfoCount() > 0 ? 0 : -1;
    // The background record has index 1, behind the main one. holdPendingPowerLocked relies on
    // this to find the same record in its list of copies.
    return info.getBgActionInfo() ? 1 : -1;
}

TavrimelActionInfo *actionRecord(const TavrimelInfo &info, int lightType)
{
    // The pointer leads to the record held by info, const or not: switchPower writes through it.
    // When info is the member, use it only while infoMutex is held.
    const int index = actionIndex(info, lightType);
    return index >= 0 ? info.getActionInfo(static_cast<unsigned>(index)) : nullptr;
}

std::vector<TavrimelActionInfo> actionRecords(const TavrimelInfo &info)
{
    // Copies, so that a pending power state can be written into them while the report itself stays
    // as it came.
    std::vector<TavrimelActionInfo> actions;
    actions.reserve(info.getActionInfoCount());
    for (unsigned i = 0; i < info.getActionInfoCount(); ++i)
        actions.push_back(*info.getActionInfo(i));
    return actions;
}

bool actionsDiffer(const TavrimelInfo &current, const std::vector<TavrimelActionInfo> &fresh)
{
    // Comes first, because the loop below reads both sides at each index of fresh.
    if (current.getActionInfoCount() != fresh.size())
        return true;
    for (unsigned i = 0; i < fresh.size(); ++i) {
        const TavrimelActionInfo &a = *current.getActionInfo(i);
        const TavrimelActionInfo &b = fresh[i];
        // These fields decide whether actionInfoChanged is emitted. A difference elsewhere in a
        // record is still copied by updateFromInfo, but without the signal.
        if (a.getPower() != b.getPower() || a.getBright() != b.getBright() || a.getColorMode() != b.getColorMode()
            || a.isFlowing() != b.isFlowing() || a.getRgb() != b.getRgb() || a.getCt() != b.getCt()
            || a.getHue() != b.getHue() || a.getSat() != b.getSat())
            return true;
    }
    return false;
}

KivAppDaemonConnectRunMgr *readyBridge()
{
    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    // One null result covers a bridge that is missing and one that is not ready, so callers need a
    // single test before they change anything.
    return bridge && bridge->isReady() ? bridge : nullptr;
}

} // namespace

// did and deviceId are read without the mutex, for example in isSameDevice and around the bridge
// calls, so they must stay as set here. The registration fields start from the given record, which
// counts as the first report.
TavrimelDeviceAppInfo::TavrimelDeviceAppInfo(const TavrimelInfo &info, QObject *parent, IKivDeviceAppHost *host_)
    : QObject(parent),
      host(host_),
      did(info.getDid()),
      deviceId(QString::fromStdString(info.getDid())),
      tavrimelInfo(info),
      supportList(splitSupport(info.getSupport())),
      topologyRegistered(info.isRegistered()),
      everRegistered(info.isRegistered())
{
    const QString family = logoFamily(info.getModel());
    logo = QStringLiteral(":/lightlogo/logos/light/%1.png").arg(family);
    logoOnline = QStringLiteral(":/lightlogo/logos/light/%1_online.png").arg(family);
    logoOffline = QStringLiteral(":/lightlogo/logos/light/%1_offline.png").arg(family);
}

TavrimelDeviceAppInfo::~TavrimelDeviceAppInfo() = default;

QString TavrimelDeviceAppInfo::getModel() const
{
    QMutexLocker locker(&infoMutex);
    return QString::fromStdString(tavrimelInfo.getModel());
}

QString TavrimelDeviceAppInfo::getDisplayName() const
{
    QMutexLocker locker(&infoMutex);
    return displayNameLocked();
}

QString TavrimelDeviceAppInfo::displayNameLocked() const
{
    // The name the user gave comes first, then the daemon's, then the model, so an unnamed light
    // still has something to show.
    if (!localName.isEmpty())
        return localName;
    const std::string &name = tavrimelInfo.getName();
    return QString::fromStdString(name.empty() ? tavrimelInfo.getModel() : name);
}

QStringList TavrimelDeviceAppInfo::getSupportList() const
{
    QMutexLocker locker(&infoMutex);
    return supportList;
}

TavrimelInfo TavrimelDeviceAppInfo::getTavrimelInfo() const
{
    QMutexLocker locker(&infoMutex);
    return tavrimelInfo;
}

std::optional<TavrimelActionInfo> TavrimelDeviceAppInfo::getActionInfo(int lightType) const
{
    QMutexLocker locker(&infoMutex);
    // Handed out as a copy, because the record may be changed by another thread as soon as the
    // mutex is released.
    if (const TavrimelActionInfo *action = actionRecord(tavrimelInfo, lightType))
        return *action;
    return std::nullopt;
}

QString TavrimelDeviceAppInfo::getActionText(const std::optional<TavrimelActionInfo> &action, bool brightForm) const
{
    QMutexLocker locker(&infoMutex);
    // The power and brightness come from the caller's action, but whether the light is connected
    // comes from this object.
    return actionTextLocked(action ? &*action : nullptr, brightForm);
}

QString TavrimelDeviceAppInfo::actionTextLocked(const TavrimelActionInfo *action, bool brightForm) const
{
    // Tested before the power, since the last known power of a disconnected light says nothing
    // about now. A missing record reads as off-line too.
    if (!tavrimelInfo.isConnected() || !action)
        return tr("off-line");
    if (!action->getPower())
        return tr("已关闭");
    return brightForm ? QStringLiteral("%1%").arg(action->getBright()) : tr("已开启");
}

QString TavrimelDeviceAppInfo::getStatusText() const
{
    QMutexLocker locker(&infoMutex);
    if (!tavrimelInfo.isConnected())
        return tr("off-line");
    // Uses the Locked form because the mutex is already held here. A main light at 40 and a
    // background light at 10, both on, give "40% | 10%".
    QString text = actionTextLocked(tavrimelInfo.getActionInfo(0), true);
    if (tavrimelInfo.hasLightType(LIGHT_TYPE_BG))
        text += QStringLiteral(" | ") + actionTextLocked(tavrimelInfo.getBgActionInfo(), true);
    return text;
}

QString TavrimelDeviceAppInfo::getLightTypeName(int lightType)
{
    return TavrimelApp::getLightTypeName(lightType);
}

QString getLightTypeName(int lightType)
{
    return lightType == ETAVRIMEL_LIGHTTYPE_BG ? TavrimelDeviceAppInfo::tr("Back Light")
                                               : TavrimelDeviceAppInfo::tr("Main Light");
}

int TavrimelDeviceAppInfo::getSegmentCount() const
{
    QMutexLocker locker(&infoMutex);
    // A tessel light that has reported no nodes yet falls through to the strip calculation below.
    if (tavrimelInfo.hasDeviceType(DEVICE_TYPE_TESSEL) && tavrimelInfo.getTesselNodeCount() > 0)
        return tavrimelInfo.getTesselNodeCount();
    if (tavrimelInfo.hasDeviceType(DEVICE_TYPE_PELIN))
        return kPelinSegments;
    const int leds = std::max(tavrimelInfo.getStripLength(), 0);
    // At least 1, so the division below cannot be by zero; a negative strip length has likewise
    // been raised to 0.
    const int perSegment = std::max(tavrimelInfo.getLedsPerSegment(), 1);
    // Rounds up, so a partly filled last segment counts: 25 LEDs with 10 per segment give 2 and a
    // remainder of 5, hence 3.
    return leds / perSegment + (leds % perSegment != 0 ? 1 : 0);
}

bool TavrimelDeviceAppInfo::isConnected() const
{
    QMutexLocker locker(&infoMutex);
    return tavrimelInfo.isConnected();
}

bool TavrimelDeviceAppInfo::isTesselDevice() const
{
    QMutexLocker locker(&infoMutex);
    return tavrimelInfo.hasDeviceType(DEVICE_TYPE_TESSEL) && tavrimelInfo.getTesselNodeCount() > 0;
}

bool TavrimelDeviceAppInfo::isPelinDevice() const
{
    QMutexLocker locker(&infoMutex);
    return tavrimelInfo.hasDeviceType(DEVICE_TYPE_PELIN);
}

bool TavrimelDeviceAppInfo::isSegmentDevice() const
{
    QMutexLocker locker(&infoMutex);
    // A strip length of 0 rules the light out whatever its device types say.
    return tavrimelInfo.getStripLength() != 0
           && (tavrimelInfo.hasDeviceType(DEVICE_TYPE_SEGMENT_RGB) || tavrimelInfo.hasDeviceType(DEVICE_TYPE_LED_RUNS));
}

bool TavrimelDeviceAppInfo::isSupportDesktopCapture() const
{
    // Takes no lock of its own, because isSegmentDevice does so.
    return isSegmentDevice();
}

bool TavrimelDeviceAppInfo::isSupportMusicData() const
{
    QMutexLocker locker(&infoMutex);
    return tavrimelInfo.hasDeviceType(DEVICE_TYPE_MUSIC);
}

bool TavrimelDeviceAppInfo::isSupportLedsUpdate() const
{
    QMutexLocker locker(&infoMutex);
    return tavrimelInfo.hasDeviceType(DEVICE_TYPE_LEDS);
}

bool TavrimelDeviceAppInfo::isRegistered() const
{
    QMutexLocker locker(&infoMutex);
    // The flag alone is not enough: a light marked as registered counts here once it also has an
    // id other than 0.
    return tavrimelInfo.isRegistered() && tavrimelInfo.getId() != 0;
}

bool TavrimelDeviceAppInfo::wasEverRegistered() const
{
    QMutexLocker locker(&infoMutex);
    // Set at construction or by adding the light, and not cleared by a removal, so it still tells
    // a removed light from one that was never added.
    return everRegistered;
}

bool TavrimelDeviceAppInfo::isRegistrationConfirmed() const
{
    QMutexLocker locker(&infoMutex);
    // Needs the local flag and the last report to agree. After a first add this stays false until
    // a report shows the light as registered.
    return tavrimelInfo.isRegistered() && topologyRegistered;
}

bool TavrimelDeviceAppInfo::isPowerOn() const
{
    QMutexLocker locker(&infoMutex);
    // One lit record is enough, so a light whose main part is off and whose background is on
    // counts as on.
    for (unsigned i = 0; i < tavrimelInfo.getActionInfoCount(); ++i) {
        if (tavrimelInfo.getActionInfo(i)->getPower())
            return true;
    }
    return false;
}

bool TavrimelDeviceAppInfo::isInTopology() const
{
    QMutexLocker locker(&infoMutex);
    return inTopology;
}

bool TavrimelDeviceAppInfo::isNewAdded() const
{
    QMutexLocker locker(&infoMutex);
    return newAdded;
}

bool TavrimelDeviceAppInfo::hasAllowCtrlFlag(int flags) const
{
    QMutexLocker locker(&infoMutex);
    return tavrimelInfo.hasAllowCtrl(flags);
}

bool TavrimelDeviceAppInfo::isSameDevice(const TavrimelDeviceAppInfo *other) const
{
    // Compares the id and not the object, so two objects for the same light match; null gives
    // false.
    return other && other->did == did;
}

void TavrimelDeviceAppInfo::setInTopology(bool on)
{
    QMutexLocker locker(&infoMutex);
    inTopology = on;
}

void TavrimelDeviceAppInfo::setNewAdded(bool on)
{
    QMutexLocker locker(&infoMutex);
    newAdded = on;
}

// Changes the local record and remembers the wish, so the display follows at once; it sends no
// command itself. updateFromInfo then defends the new state against reports that still show the
// old one.
void TavrimelDeviceAppInfo::switchPower(bool on, int lightType)
{
    // Logged before the mutex is taken, because getDisplayName locks it too.
    KIV_LOG_DEBUG(QStringLiteral("[%1] switch power[lightType:%2] to [%3]")
                      .arg(getDisplayName())
                      .arg(lightType)
                      .arg(on ? QStringLiteral("power_on") : QStringLiteral("power_off")));
    {
        QMutexLocker locker(&infoMutex);
        TavrimelActionInfo *action = actionRecord(tavrimelInfo, lightType);
        if (!action) {
            locker.unlock();
            KIV_LOG_WARN(QStringLiteral("lighttype is invalid"));
            return;
        }
        action->setPower(on);
        // Keyed by recordKey, so the main and background lights wait separately. The deadline
        // keeps a lost command from hiding the light's real state for good.
        pendingPower.insert(recordKey(lightType), PendingPower{on, QDeadlineTimer(PendingPowerLifetimeMs)});
    }
    emit actionInfoChanged();
}

void TavrimelDeviceAppInfo::setAllowCtrlFlag(int flags, bool on)
{
    KivAppDaemonConnectRunMgr *bridge = readyBridge();
    // Without the daemon nothing is changed locally either, so the shown flags do not drift from
    // what was sent.
    if (!bridge)
        return;
    QMutexLocker locker(&infoMutex);
    tavrimelInfo.setAllowCtrlFlag(flags, on);
    // The daemon is given the complete set and not the one flag that changed, so the set is read
    // back while the mutex is still held.
    const int allFlags = tavrimelInfo.getAllowCtrl();
    locker.unlock();
    bridge->setAllowCtrlFlag(deviceId, allFlags);
}

void TavrimelDeviceAppInfo::setRegistered(bool add)
{
    KivAppDaemonConnectRunMgr *bridge = readyBridge();
    if (!bridge)
        return;
    {
        QMutexLocker locker(&infoMutex);
        tavrimelInfo.setRegistered(add);
        // The old connection state is dropped with the change of registration; the next report
        // fills it in again.
        tavrimelInfo.setConnected(false);
        tavrimelInfo.setAllowCtrl(1);
        if (add) {
            newAdded = true;
            everRegistered = true;
        } else {
            // A removed light leaves the topology at once, while an added one enters it when
            // updateFromInfo sees a report that agrees.
            inTopology = false;
        }
    }
    bridge->setRegisteredFlag(deviceId, add);

    IKivDeviceAppHost *const appHost = appDeviceHostOr(host);
    if (!add) {
        // A removed light must also leave whatever still refers to it by id. Without a host this
        // cannot be done, and the log keeps a trace of it.
        if (appHost) {
            appHost->removeDeviceFromScenes(deviceId);
            appHost->removeDeviceFromDesktopCapture(deviceId);
            appHost->removeDeviceFromAudioCapture(deviceId);
            appHost->removeDeviceFromChromaGroups(deviceId);
        } else {
            KIV_LOG_WARN(QStringLiteral("no device host: light [%1] stays in scenes and capture settings").arg(deviceId));
        }
    }
    const QString toast = add ? tr("add light succeed") : tr("remove light succeed");
    if (!appHost) {
        KIV_LOG_WARN(QStringLiteral("no device host: toast [%1] skipped").arg(toast));
    } else if (add) {
        appHost->showAppToast(toast, AppToastWarning);
    } else {
        // The removal's toast follows once the stores have had their moment to save; the light's
        // record may be gone by then, the toast is not (its host may be, and the toast with it).
        QTimer::singleShot(RemoveSettleMs, appHost, [appHost, toast] { appHost->showAppToast(toast, AppToastWarning); });
    }
}

bool TavrimelDeviceAppInfo::setLightName(const QString &name, QString &message)
{
    KivAppDaemonConnectRunMgr *bridge = readyBridge();
    if (!bridge) {
        message = QStringLiteral("KivAppDaemonConnectRunMgr is not ready");
        return false;
    }
    // The daemon is asked first and the local name changes only if it accepts. After a refusal the
    // old name stays and no signal is sent.
    if (!bridge->setLightName(deviceId, name, message))
        return false;
    {
        QMutexLocker locker(&infoMutex);
        tavrimelInfo.setName(name.toStdString());
        // Kept beside the record's name so that takeNameLocked can tell a rename made here from a
        // name that came in a report.
        localName = name;
    }
    emit deviceNameChanged();
    return true;
}

bool TavrimelDeviceAppInfo::updateFromInfo(const TavrimelInfo &info)
{
    KivAppDaemonConnectRunMgr *bridge = readyBridge();
    // A report for a different light, or one that arrives while the bridge is not ready, is
    // refused before anything is touched.
    if (!bridge || info.getDid() != did)
        return false;

    // What has to be sent or announced is collected under the mutex and carried out after it is
    // released.
    std::optional<int> resendFlags;
    std::optional<bool> resendRegistered;
    bool nameChanged = false;
    bool connectedChanged = false;
    bool actionsChanged = false;
    {
        QMutexLocker locker(&infoMutex);
        // The user's flags stand until the daemon reports them.
        if (tavrimelInfo.getAllowCtrl() != info.getAllowCtrl())
            resendFlags = tavrimelInfo.getAllowCtrl();
        topologyRegistered = info.isRegistered();
        // On a disagreement the local choice stands and is sent again, with each report, until the
        // daemon follows. Agreement marks the light as present in the topology, even when both
        // sides say it is not registered.
        if (tavrimelInfo.isRegistered() != info.isRegistered())
            resendRegistered = tavrimelInfo.isRegistered();
        else
            inTopology = true;
        tavrimelInfo.setId(info.getId());

        nameChanged = takeNameLocked(info.getName());
        // Compared here because setConnected below overwrites the old state.
        connectedChanged = tavrimelInfo.isConnected() != info.isConnected();

        std::vector<TavrimelActionInfo> actions = actionRecords(info);
        // Must come before the comparison: a late report that still shows the old power is
        // corrected first, so it neither counts as a change nor flips the display back.
        holdPendingPowerLocked(info, actions);
        actionsChanged = actionsDiffer(tavrimelInfo, actions);

        tavrimelInfo.setIp(info.getIp());
        tavrimelInfo.setPort(info.getPort());
        tavrimelInfo.setDeviceType(info.getDeviceType());
        if (tavrimelInfo.getSupport() != info.getSupport()) {
            tavrimelInfo.setSupport(info.getSupport());
            supportList = splitSupport(info.getSupport());
        }
        tavrimelInfo.setConnected(info.isConnected());
        tavrimelInfo.setStripLength(info.getStripLength());
        tavrimelInfo.setBgProact(info.getBgProact());
        // Copying stops at the shorter list, so neither index runs past its end: with one local
        // record and two reported, record 0 alone is taken over.
        const size_t common = std::min<size_t>(tavrimelInfo.getActionInfoCount(), actions.size());
        for (size_t i = 0; i < common; ++i)
            *tavrimelInfo.getActionInfo(static_cast<unsigned>(i)) = actions[i];
        if (info.hasDeviceType(DEVICE_TYPE_TESSEL))
            tavrimelInfo.assignTesselTopology(info);
    }

    if (resendFlags)
        bridge->setAllowCtrlFlag(deviceId, *resendFlags);
    if (resendRegistered)
        bridge->setRegisteredFlag(deviceId, *resendRegistered);
    if (nameChanged)
        emit deviceNameChanged();
    if (connectedChanged)
        emit connectedStatusChanged();
    if (actionsChanged)
        emit actionInfoChanged();
    return true;
}

// The daemon's name wins; a local rename lasts until the daemon shows the same name. Compared as
// shown (a light without a name shows its model), so an unnamed light does not count as renamed.
bool TavrimelDeviceAppInfo::takeNameLocked(const std::string &freshName)
{
    const std::string &freshShown = freshName.empty() ? tavrimelInfo.getModel() : freshName;
    bool changed = false;
    if (localName.isEmpty()) {
        const std::string &name = tavrimelInfo.getName();
        // Both sides are reduced to what is shown. A light without a name whose report is also
        // unnamed compares its model with itself and has not changed.
        changed = freshShown != (name.empty() ? tavrimelInfo.getModel() : name);
    } else {
        changed = localName != QString::fromStdString(freshShown);
    }
    if (!changed) {
        // The report shows the name the user gave, so the local copy has done its work and later
        // reports are compared with the record's own name.
        localName.clear();
        return false;
    }
    tavrimelInfo.setName(freshName);
    // With a local name "Desk" and a report of "Lamp", both stored names become "Lamp" and the
    // caller announces the change. The next report of "Lamp" then matches and clears the local
    // name.
    if (!localName.isEmpty())
        localName = QString::fromStdString(freshName);
    return true;
}

// An unconfirmed power command holds until the topology agrees or it counts as lost.
void TavrimelDeviceAppInfo::holdPendingPowerLocked(const TavrimelInfo &info, std::vector<TavrimelActionInfo> &actions)
{
    for (auto it = pendingPower.begin(); it != pendingPower.end();) {
        const int index = actionIndex(info, it.key());
        // The index was worked out from info, and actions holds copies of that report's records in
        // the same order, so it points to the same light part.
        TavrimelActionInfo *action = index >= 0 ? &actions[static_cast<size_t>(index)] : nullptr;
        // After a switch to on, a report of off is turned to on and the entry waits. A report of
        // on, an expired deadline or a missing record ends the wait, and the reported state
        // stands.
        if (action && action->getPower() != it->on && !it->expiry.hasExpired()) {
            action->setPower(it->on);
            ++it;
        } else {
            // erase returns the next entry, so the loop goes on without using the iterator it has
            // just made invalid.
            it = pendingPower.erase(it);
        }
    }
}

} // namespace TavrimelApp
