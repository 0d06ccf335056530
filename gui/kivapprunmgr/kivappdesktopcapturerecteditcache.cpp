/*
 * Holds two sets of per-screen capture settings, the one being edited and the one last committed,
 * and moves lights, segments and screen lists in and out of them. Socket reads are cut into whole
 * hex messages, checked and stored, and each reported screen then gets its data object. Edits go
 * to the working set; committing or rolling back deep-copies one set over the other.
 * m_screenDataMutex guards the screen maps and m_screenRectsMutex the screen list. Neither is
 * recursive, so code holding one must not call a method that takes it again.
 */
#include "kivappdesktopcapturerecteditcache.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivcaptureareas.h"
#include "kivapprunoptioncache.pb.h"
#include "kivdesktopcapturerconfig.h"
#include "kivprotobytes.h"
#include "kivqtlogger.h"
#include "qtcommonlib.h"
#include "tavrimelconfig.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"

#include <QMutexLocker>

#include <algorithm>

using Tavrimel::KivDesktopCapturerRectData;
using Tavrimel::KivProtoBytes;

namespace TavrimelApp {

namespace {

// The light's model while the bridge is ready; null otherwise.
TavrimelDeviceAppInfo *readyDeviceAppInfo(const QString &deviceId)
{
    auto *bridge = GetTavrimelConnectRunMgr();
    if (!bridge || !IsTavrimelConnectRunMgrReady())
        return nullptr;
    return bridge->findDeviceAppInfo(deviceId);
}

// The indexes a light really has: all of them for a light not captured by segments.
QList<int> validStripNums(const TavrimelDeviceAppInfo &device, const QList<int> &stripNums)
{
    if (!device.isSupportDesktopCapture())
        return stripNums;
    // With 10 segments, the indexes -1, 0, 9 and 10 come out as 0 and 9; the order of the input is
    // kept.
    const int segmentCount = device.getSegmentCount();
    QList<int> valid;
    for (const int num : stripNums) {
        if (num >= 0 && num < segmentCount)
            valid.append(num);
    }
    return valid;
}

// Positions and sizes within what a screen of a display can have; the window placement and the
// capture areas add and scale them.
bool isValidScreenRect(const proto_tavrimel::protoScreenRect &rect)
{
    const auto within = [](int value, int lowest) {
        return value >= lowest && value <= KivAppDesktopCaptureRectEditCache::MaxScreenCoordinate;
    };
    const int limit = KivAppDesktopCaptureRectEditCache::MaxScreenCoordinate;
    // A size starts at 1, so a screen without area is refused, while a position may be negative,
    // as for a screen left of or above the main one: x = -1920 passes, a width of 0 does not.
    return within(rect.rect_width(), 1) && within(rect.rect_height(), 1) && within(rect.rect_location_x(), -limit)
           && within(rect.rect_location_y(), -limit);
}

} // namespace

KivAppDesktopCaptureRectEditCache::KivAppDesktopCaptureRectEditCache()
{
    const auto *config = KivQtCommonLib::TavrimelConfig::getInstance()->desktopCapturerConfig();
    // A later template with the same name replaces the earlier one. ensureScreenData() fills new
    // screens from this map, so it has to be complete before the first screen is made.
    for (const KivQtCommonLib::KivDesktopRectTemplate &rectTemplate : config->rectTemplates())
        m_rectTemplates.insert(rectTemplate.name, rectTemplate);
    // Direct, so the working set is already committed when `emit saveCache()` returns to its
    // caller.
    connect(this, &KivAppDesktopCaptureRectEditCache::saveCache, this, &KivAppDesktopCaptureRectEditCache::onSaveCache,
            Qt::DirectConnection);
}

KivAppDesktopCaptureRectEditCache::~KivAppDesktopCaptureRectEditCache()
{
    disconnect(this, &KivAppDesktopCaptureRectEditCache::saveCache, this,
               &KivAppDesktopCaptureRectEditCache::onSaveCache);
    // Each map owns its objects, and a pointer is never shared between the two maps, so nothing is
    // deleted twice.
    qDeleteAll(m_screenDataMap);
    qDeleteAll(m_savedScreenDataMap);
}

// Gives the screen its own data object filled with the configured templates, and leaves a screen
// that already has one untouched. It takes m_screenDataMutex itself, so it must be called without
// that lock.
void KivAppDesktopCaptureRectEditCache::ensureScreenData(int screenIndex)
{
    QMutexLocker locker(&m_screenDataMutex);
    if (m_screenDataMap.contains(screenIndex))
        return;
    auto *screenData = new KivAppDesktopCapturerScreenData(screenIndex);
    for (const KivQtCommonLib::KivDesktopRectTemplate &rectTemplate : qAsConst(m_rectTemplates))
        screenData->addTemplate(rectTemplate);
    m_screenDataMap.insert(screenIndex, screenData);
}

// The lock covers only the lookup. The returned object still belongs to the map and is deleted by
// rollBackCache(), so fetch the pointer again after a rollback instead of keeping it.
KivAppDesktopCapturerScreenData *KivAppDesktopCaptureRectEditCache::screenData(int screenIndex) const
{
    QMutexLocker locker(&m_screenDataMutex);
    return m_screenDataMap.value(screenIndex, nullptr);
}

QList<int> KivAppDesktopCaptureRectEditCache::screenIndexes() const
{
    // Includes screens that have settings but are not in the reported list at the moment.
    QMutexLocker locker(&m_screenDataMutex);
    return m_screenDataMap.keys();
}

QList<QRect> KivAppDesktopCaptureRectEditCache::getScreenRects() const
{
    QMutexLocker locker(&m_screenRectsMutex);
    return m_screenRects;
}

// Turns true with the first accepted list that names a screen and stays so; neither a new
// connection nor an empty list resets it.
bool KivAppDesktopCaptureRectEditCache::hasScreenInfos() const
{
    QMutexLocker locker(&m_screenRectsMutex);
    return m_screenInfoReceived;
}

void KivAppDesktopCaptureRectEditCache::setCaptureSpeed(int speed)
{
    // A refused value leaves the earlier speed in place; this also covers the stored speed that
    // parseFromProtoData() passes in.
    if (Tavrimel::isCaptureSpeed(speed))
        m_captureSpeed = speed;
}

void KivAppDesktopCaptureRectEditCache::setDeviceEnabled(const QString &deviceId, bool enabled)
{
    if (!enabled)
        m_enabledDeviceIds.removeAll(deviceId);
    else if (!m_enabledDeviceIds.contains(deviceId))
        m_enabledDeviceIds.append(deviceId);
    // Sent even when the call changed nothing, so listeners must cope with a repeat.
    emit rectRefDeviceChanged();
}

int KivAppDesktopCaptureRectEditCache::screenCount() const
{
    QMutexLocker locker(&m_screenRectsMutex);
    return m_screenRects.size();
}

// The caller holds m_screenDataMutex and passes the screen count, so a walk over many screens
// works with one count. With a count of 2, data for screen 2 and above is left out but stays in
// the map, so its settings are there again when the screen returns. Before the first list the
// count is 0 and nothing is selected. The pointers still belong to the screen data.
QList<KivDesktopCapturerRectData *> KivAppDesktopCaptureRectEditCache::selectedRectsLocked(int screenIndex,
                                                                                         int screenCount) const
{
    const KivAppDesktopCapturerScreenData *screenData = m_screenDataMap.value(screenIndex, nullptr);
    if (!screenData || screenIndex >= screenCount)
        return {};
    const auto *rects = screenData->selectedTemplateRects();
    return rects ? rects->values() : QList<KivDesktopCapturerRectData *>();
}

QList<KivDesktopCapturerRectData *> KivAppDesktopCaptureRectEditCache::selectedRectDataList() const
{
    QMutexLocker locker(&m_screenDataMutex);
    // screenCount() takes m_screenRectsMutex while m_screenDataMutex is held; taking them the
    // other way round elsewhere could deadlock.
    const int count = screenCount();
    QList<KivDesktopCapturerRectData *> rects;
    for (const int screenIndex : m_screenDataMap.keys())
        rects.append(selectedRectsLocked(screenIndex, count));
    return rects;
}

QList<KivDesktopCapturerRectData *> KivAppDesktopCaptureRectEditCache::selectedRectDataOfScreen(int screenIndex) const
{
    QMutexLocker locker(&m_screenDataMutex);
    return selectedRectsLocked(screenIndex, screenCount());
}

bool KivAppDesktopCaptureRectEditCache::getDeviceRefRects(const QString &deviceId, StripMap &rects) const
{
    // Cleared before the first return, so a false result comes with an empty map.
    rects.clear();
    const TavrimelDeviceAppInfo *device = readyDeviceAppInfo(deviceId);
    if (!device)
        return false;
    for (const KivDesktopCapturerRectData *rect : selectedRectDataList()) {
        QList<int> stripNums;
        if (!rect->stripNums(deviceId, stripNums))
            continue;
        const QList<int> valid = validStripNums(*device, stripNums);
        // A rectangle is listed only if a usable segment is left, so one that refers solely to
        // segments beyond the light's count does not make the light count as used.
        if (!valid.isEmpty())
            rects.insert(rect->getName(), valid);
    }
    return !rects.isEmpty();
}

bool KivAppDesktopCaptureRectEditCache::isDeviceRefRect(const QString &deviceId) const
{
    StripMap rects;
    return getDeviceRefRects(deviceId, rects);
}

// Stops at the first screen that has the rectangle and returns true even if none of its lights is
// switched on; `devices` is then empty. Segments are passed on unchecked here, and screens need
// not be reported.
bool KivAppDesktopCaptureRectEditCache::getRectRefDevices(const QString &rectName, StripMap &devices) const
{
    devices.clear();
    QMutexLocker locker(&m_screenDataMutex);
    for (const KivAppDesktopCapturerScreenData *screenData : m_screenDataMap) {
        const auto *rects = screenData->selectedTemplateRects();
        const KivDesktopCapturerRectData *rect = rects ? rects->value(rectName, nullptr) : nullptr;
        if (!rect)
            continue;
        for (auto it = rect->devices().cbegin(); it != rect->devices().cend(); ++it) {
            if (m_enabledDeviceIds.contains(it.key()))
                devices.insert(it.key(), it.value());
        }
        return true;
    }
    return false;
}

bool KivAppDesktopCaptureRectEditCache::isKnownValidDevice(const QString &deviceId, const QList<int> &stripNums) const
{
    const TavrimelDeviceAppInfo *device = readyDeviceAppInfo(deviceId);
    // For a light not captured by segments a non-empty list is enough, as validStripNums() returns
    // it unchanged.
    return device && !validStripNums(*device, stripNums).isEmpty();
}

int KivAppDesktopCaptureRectEditCache::rectDeviceCount(const QString &rectName) const
{
    StripMap devices;
    if (!getRectRefDevices(rectName, devices) || !IsTavrimelConnectRunMgrReady())
        return 0;
    int count = 0;
    // Of three lights in the rectangle, one switched off and one with only out-of-range segments,
    // the count is 1: getRectRefDevices() leaves out the first and isKnownValidDevice() the
    // second.
    for (auto it = devices.cbegin(); it != devices.cend(); ++it)
        count += isKnownValidDevice(it.key(), it.value()) ? 1 : 0;
    return count;
}

void KivAppDesktopCaptureRectEditCache::setDeviceRefRectValue(const QString &deviceId, const StripMap &refs)
{
    KIV_LOG_INFO(
        QStringLiteral("setDeviceRefRectValue device:%1 refRectValue count:%2").arg(deviceId).arg(refs.size()));
    {
        QMutexLocker locker(&m_screenDataMutex);
        // setCurrentScreenIndex() accepts any number, so the current screen may have no data; the
        // call then ends without a change or a signal.
        KivAppDesktopCapturerScreenData *current = m_screenDataMap.value(m_currentScreenIndex, nullptr);
        if (!current) {
            KIV_LOG_ERROR(QStringLiteral("setDeviceRefRectValue failed: not contains screenIndex[%1]")
                              .arg(m_currentScreenIndex));
            return;
        }
        const auto *rects = current->selectedTemplateRects();
        if (!rects || rects->isEmpty()) {
            KIV_LOG_ERROR(QStringLiteral("setDeviceRefRectValue failed: rect data count = 0"));
            return;
        }
        if (refs.isEmpty())
            KIV_LOG_ERROR(QStringLiteral("setDeviceRefRectValue failed: refRectValue count = 0"));
        else
            KIV_LOG_INFO(QStringLiteral("setDeviceRefRectValue refRectValue[%1]").arg(blankPrefixedNames(refs.keys())));

        QList<int> allStripNums;
        for (KivDesktopCapturerRectData *rect : *rects)
            assignSegments(*rect, rect->getName(), deviceId, refs);
        // Gathers the segments of all named rectangles: for A with 0 and 1 and B with 2 the list
        // is 0, 1, 2. The loop below takes these from the light on the other screens, where its
        // segment 3 would stay.
        for (const QList<int> &stripNums : refs)
            allStripNums.append(stripNums);
        for (KivAppDesktopCapturerScreenData *screenData : qAsConst(m_screenDataMap)) {
            if (screenData != current && !allStripNums.isEmpty())
                screenData->removeDevice(deviceId, allStripNums);
        }
    }
    // Sent after the block has released m_screenDataMutex, since a listener that calls a getter
    // such as getRectRefDevices() would otherwise lock up on it.
    emit rectRefDeviceChanged();
}

void KivAppDesktopCaptureRectEditCache::setDeviceRefRectValue(const QString &deviceId, const QList<int> &stripNums,
                                                              const QString &rectName)
{
    setDeviceRefRectValue(deviceId, StripMap{{rectName, stripNums}});
}

void KivAppDesktopCaptureRectEditCache::removeDevice(const QString &deviceId)
{
    // The list is gathered under the lock, which is released again before the loop body runs.
    for (KivDesktopCapturerRectData *rect : selectedRectDataList())
        rect->removeDevice(deviceId);
    m_enabledDeviceIds.removeAll(deviceId);
    emit rectRefDeviceChanged();
}

bool KivAppDesktopCaptureRectEditCache::isChanged() const
{
    if (m_enabledDeviceIds.size() != m_savedEnabledDeviceIds.size())
        return true;
    // The order of the ids does not count: a, b against a saved b, a is no change.
    for (const QString &deviceId : m_enabledDeviceIds) {
        if (!m_savedEnabledDeviceIds.contains(deviceId))
            return true;
    }
    QMutexLocker locker(&m_screenDataMutex);
    for (auto it = m_screenDataMap.cbegin(); it != m_screenDataMap.cend(); ++it) {
        const KivAppDesktopCapturerScreenData *saved = m_savedScreenDataMap.value(it.key(), nullptr);
        // A screen without a saved counterpart is a change only if it is not empty, so an entry
        // that merely exists on one side is not taken for an edit.
        if (saved ? !it.value()->isSame(*saved) : !it.value()->isEmpty())
            return true;
    }
    // The loop above walks the working screens only; this one finds saved screens that the working
    // set lacks.
    for (auto it = m_savedScreenDataMap.cbegin(); it != m_savedScreenDataMap.cend(); ++it) {
        if (!m_screenDataMap.contains(it.key()) && !it.value()->isEmpty())
            return true;
    }
    return false;
}

bool KivAppDesktopCaptureRectEditCache::isEmpty() const
{
    QMutexLocker locker(&m_screenDataMutex);
    for (const KivAppDesktopCapturerScreenData *screenData : m_screenDataMap) {
        if (!screenData->isEmpty())
            return false;
    }
    return true;
}

// Deep copy, so later edits of one set cannot reach the other. The caller holds m_screenDataMutex.
// The two maps must be different ones, because the target's objects are deleted before the source
// is read, and pointers into the target are dead afterwards.
void KivAppDesktopCaptureRectEditCache::replaceWithCopies(ScreenDataMap &target, const ScreenDataMap &source)
{
    qDeleteAll(target);
    target.clear();
    for (auto it = source.cbegin(); it != source.cend(); ++it)
        target.insert(it.key(), new KivAppDesktopCapturerScreenData(*it.value()));
}

// Also runs inside `emit saveCache()`, so that signal must not be sent while m_screenDataMutex is
// held.
void KivAppDesktopCaptureRectEditCache::onSaveCache()
{
    QMutexLocker locker(&m_screenDataMutex);
    replaceWithCopies(m_savedScreenDataMap, m_screenDataMap);
    m_savedEnabledDeviceIds = m_enabledDeviceIds;
}

// Copies the committed set back over the working one. No signal is sent, so the caller has to
// refresh what it shows.
void KivAppDesktopCaptureRectEditCache::rollBackCache()
{
    {
        QMutexLocker locker(&m_screenDataMutex);
        replaceWithCopies(m_screenDataMap, m_savedScreenDataMap);
    }
    // Screens first reported after the last commit are not in the saved set. If one screen was
    // committed and two are reported now, screen 1 has just been deleted and is made anew here.
    // The block above has ended because ensureScreenData() locks the same mutex.
    const int count = screenCount();
    for (int screenIndex = 0; screenIndex < count; ++screenIndex)
        ensureScreenData(screenIndex);
    m_enabledDeviceIds = m_savedEnabledDeviceIds;
}

// Only adds: a light with a non-empty segment list in a selected template is switched on, and one
// without references keeps its state.
void KivAppDesktopCaptureRectEditCache::enableReferencedDevices()
{
    QMutexLocker locker(&m_screenDataMutex);
    for (const KivAppDesktopCapturerScreenData *screenData : qAsConst(m_screenDataMap)) {
        const auto *rects = screenData->selectedTemplateRects();
        if (!rects)
            continue;
        for (const KivDesktopCapturerRectData *rect : *rects) {
            for (auto it = rect->devices().cbegin(); it != rect->devices().cend(); ++it) {
                if (!it.value().isEmpty() && !m_enabledDeviceIds.contains(it.key()))
                    m_enabledDeviceIds.append(it.key());
            }
        }
    }
}

void KivAppDesktopCaptureRectEditCache::applyRunRectDevices(const QMap<QString, KivDesktopCapturerRectData *> &runRects)
{
    {
        QMutexLocker locker(&m_screenDataMutex);
        const KivAppDesktopCapturerScreenData *mainScreen = m_screenDataMap.value(m_mainScreenIndex, nullptr);
        const auto *rects = mainScreen ? mainScreen->selectedTemplateRects() : nullptr;
        if (!rects)
            return;
        // Rectangles are matched by name. Names the template lacks are skipped, and template
        // rectangles missing from `runRects` keep their lights.
        for (auto it = runRects.cbegin(); it != runRects.cend(); ++it) {
            KivDesktopCapturerRectData *rect = rects->value(it.key(), nullptr);
            if (!rect)
                continue;
            // Cleared first so that the lights of the run list replace those of the rectangle
            // instead of joining them.
            rect->clearDevices();
            const auto &devices = it.value()->devices();
            for (auto device = devices.cbegin(); device != devices.cend(); ++device) {
                if (!device.value().isEmpty())
                    rect->appendDevice(device.key(), device.value());
            }
        }
    }
    // Called after the block because it takes m_screenDataMutex itself.
    enableReferencedDevices();
}

// Writes the working set, not the committed one, and includes screens that are not reported now.
QByteArray KivAppDesktopCaptureRectEditCache::saveToLocal() const
{
    proto_tavrimel::protoDesktopCapturerScreenDataCache message;
    // parseFromProtoData() refuses a message without this flag.
    message.set_cache_isvalid(true);
    {
        QMutexLocker locker(&m_screenDataMutex);
        for (const KivAppDesktopCapturerScreenData *screenData : m_screenDataMap)
            screenData->serilizeToProtoData(message.add_cache_desktopcapturescreens());
    }
    // Tells an empty list, where no light is switched on, from a message that carries no list; for
    // the latter the reader switches on the lights its rectangles refer to.
    message.set_cache_enabledevices_valid(true);
    for (const QString &deviceId : m_enabledDeviceIds)
        message.add_cache_enabledevices(KivProtoBytes::fromText(deviceId));
    message.set_cache_desktopcapturespeed(m_captureSpeed);
    bool ok = false;
    const QByteArray bytes = KivProtoBytes::serialize(message, ok);
    if (!ok)
        KIV_LOG_ERROR(QStringLiteral("KivAppDesktopCaptureRectEditCache saveToLocal failed : SerializeToArray failed"));
    return bytes;
}

bool KivAppDesktopCaptureRectEditCache::parseFromProtoData(const QByteArray &bytes)
{
    proto_tavrimel::protoDesktopCapturerScreenDataCache message;
    // Refused before anything is changed, so the cache stays as it was.
    if (!KivProtoBytes::parse(message, bytes) || !message.cache_isvalid()) {
        KIV_LOG_ERROR(QStringLiteral("KivAppDesktopCaptureRectEditCache parseFromProtoData failed: protoSize[%1][%2]")
                          .arg(bytes.size())
                          .arg(QString::fromUtf8(bytes)));
        return false;
    }
    for (const auto &screen : message.cache_desktopcapturescreens()) {
        // Only screens a screen list can name: each one read is kept and saved again.
        if (screen.screen_index() < 0 || screen.screen_index() >= MaxScreenCount) {
            KIV_LOG_ERROR(QStringLiteral("KivAppDesktopCaptureRectEditCache parseFromProtoData: screen_index[%1] not "
                                         "from 0 to %2, dropped")
                              .arg(screen.screen_index())
                              .arg(MaxScreenCount - 1));
            // Only this screen is skipped, the rest are still read: index 15 is kept, 16 is not.
            continue;
        }
        ensureScreenData(screen.screen_index());
        // Locked only after ensureScreenData(), which takes the same mutex and makes sure that the
        // lookup below finds an object.
        QMutexLocker locker(&m_screenDataMutex);
        m_screenDataMap.value(screen.screen_index())->parseFromProto(screen);
    }
    if (message.cache_enabledevices_valid()) {
        for (const std::string &deviceId : message.cache_enabledevices())
            m_enabledDeviceIds.append(KivProtoBytes::toText(deviceId));
    } else {
        // Has to come after the screens are read, as it looks through their rectangles.
        enableReferencedDevices();
    }
    setCaptureSpeed(message.cache_desktopcapturespeed());
    return true;
}

void KivAppDesktopCaptureRectEditCache::onReciveScreenInfoSocketData(const QByteArray &bytes)
{
    // An over-long message is only logged; whole lists from the same read are still applied.
    int dropped = 0;
    const QList<QByteArray> messages = m_screenInfoReader.take(bytes, &dropped);
    if (dropped > 0)
        KIV_LOG_ERROR(QStringLiteral("KivAppDesktopCaptureRectEditCache onReciveScreenInfoSocketData failed : "
                                     "message over %1 bytes dropped")
                          .arg(MaxScreenInfoBytes));
    for (const QByteArray &message : messages)
        applyScreenInfoMessage(message);
}

void KivAppDesktopCaptureRectEditCache::startScreenInfoStream()
{
    // Drops unfinished text only; the screens accepted earlier stay in force.
    m_screenInfoReader.clear();
}

void KivAppDesktopCaptureRectEditCache::applyScreenInfoMessage(const QByteArray &hexText)
{
    proto_tavrimel::protoScreenInfosList message;
    // fromHex() skips characters that are not hex digits, so "zz41" would decode to the byte 41.
    // The separate isHexText() test is what refuses such text.
    const QByteArray decoded = QByteArray::fromHex(hexText);
    if (!KivProtoBytes::isHexText(hexText) || !KivProtoBytes::parse(message, decoded)) {
        KIV_LOG_ERROR(QStringLiteral("KivAppDesktopCaptureRectEditCache onReciveScreenInfoSocketData failed : "
                                     "parseSharedMemory failed[%1]")
                          .arg(QString::fromUtf8(KivProtoBytes::isHexText(hexText) ? decoded : hexText)));
        return;
    }
    // One bad rectangle refuses the whole list: a screen's index is its position, so leaving one
    // out would shift those after it.
    if (message.info_screenrects_size() > MaxScreenCount
        || !std::all_of(message.info_screenrects().cbegin(), message.info_screenrects().cend(), isValidScreenRect)) {
        KIV_LOG_ERROR(QStringLiteral("KivAppDesktopCaptureRectEditCache onReciveScreenInfoSocketData failed : "
                                     "bad screen list [screenCount:%1]")
                          .arg(message.info_screenrects_size()));
        return;
    }
    // Not checked against the list; applyRunRectDevices() looks the index up with null as the
    // fallback.
    m_mainScreenIndex = message.info_mainscreenid();
    // An empty list leaves the earlier screens in place.
    if (message.info_screenrects_size() == 0) {
        KIV_LOG_ERROR(QStringLiteral("KivAppDesktopCaptureRectEditCache onReciveScreenInfoSocketData failed : "
                                     "screencount == 0"));
        return;
    }
    QList<QRect> screens;
    for (const auto &rect : message.info_screenrects())
        screens.append(QRect(rect.rect_location_x(), rect.rect_location_y(), rect.rect_width(), rect.rect_height()));
    {
        QMutexLocker locker(&m_screenRectsMutex);
        // A repeated list ends here, so listeners hear only of real changes.
        if (m_screenInfoReceived && screens == m_screenRects)
            return;
        m_screenInfoReceived = true;
        m_screenRects = screens;
        setScreenInfoList(screens);
    }
    // Runs after the block because ensureScreenData() takes m_screenDataMutex, which must not be
    // taken while m_screenRectsMutex is held. It only adds: when two screens become one, the data
    // of screen 1 remains.
    for (int screenIndex = 0; screenIndex < screens.size(); ++screenIndex)
        ensureScreenData(screenIndex);
    KIV_LOG_ERROR(QStringLiteral("screen rect changed [screenCount:%1]").arg(screens.size()));
    // Sent last and unlocked, when each reported screen has data that a listener can fetch.
    emit screenRectChanged();
}

} // namespace TavrimelApp
