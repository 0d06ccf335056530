/*
 * Learns the display layout at the first check and compares later checks against it.
 * checkScreens() tests the virtual desktop, then the monitor count, then the rectangles one by
 * one, and stops at the first difference. The rectangles come from the system's display devices
 * or, once these disagree with the monitor count, from Qt's screens. Both walks work on a private
 * ScreenState, which is written back under stateLock for the getters and the serialiser to read.
 */
#include "desktop/desktopinforunmgr.h"

#include "kivapprunoptioncache.pb.h"
#include "kivprotobytes.h"
#include "kivqtlogger.h"

#include <QMap>
#include <QMutexLocker>

namespace KivDesktopCapturer {

namespace {

QString rectText(const QRectF &rect)
{
    return QStringLiteral("x:%1,y:%2,width:%3,height:%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

} // namespace

// The pass count is raised to at least 1, since 0 would make the sleep between checks 0 ms. In the
// initialisers, the names inside the parentheses mean the parameters, not the members.
DesktopInfoRunMgr::DesktopInfoRunMgr(QObject *parent, std::unique_ptr<DisplaySystem> display, int checkPasses)
    : QtThreadRunMgr(parent),
      display(display ? std::move(display) : DisplaySystem::create()),
      checkPasses(qMax(1, checkPasses))
{
}

// Joined here because a running check uses the display system and the state lock, which are
// destroyed right after.
DesktopInfoRunMgr::~DesktopInfoRunMgr() { stopAndJoin(); }

QList<QRect> DesktopInfoRunMgr::screenRects() const
{
    QMutexLocker locker(&stateLock);
    return rects;
}

int DesktopInfoRunMgr::mainScreenIndex() const
{
    QMutexLocker locker(&stateLock);
    return mainIndex;
}

// On failure `out` keeps what it held before.
bool DesktopInfoRunMgr::writeScreenInfosToMemory(QByteArray &out) const
{
    proto_tavrimel::protoScreenInfosList message;
    {
        // Index and rectangles are read under one lock, so they belong to the same check.
        // Serialising needs no lock, as it works on the message alone.
        QMutexLocker locker(&stateLock);
        message.set_info_mainscreenid(mainIndex);
        for (const QRect &rect : rects) {
            proto_tavrimel::protoScreenRect *entry = message.add_info_screenrects();
            entry->set_rect_location_x(rect.x());
            entry->set_rect_location_y(rect.y());
            entry->set_rect_width(rect.width());
            entry->set_rect_height(rect.height());
        }
    }
    bool serialised = false;
    const QByteArray bytes = Tavrimel::KivProtoBytes::serialize(message, serialised);
    if (!serialised) {
        KIV_LOG_ERROR(QStringLiteral("DesktopInfoRunMgr writeScreenInfosToMemory failed : SerializeToArray failed"));
        return false;
    }
    out = bytes.toHex();
    return true;
}

// With the default 101 passes the sleep is 50 × 101 = 5050 ms. It is set before the check, so an
// early return leaves a valid value too.
void DesktopInfoRunMgr::onRunningElapsed(int *sleepMs)
{
    // Only every checkPasses-th pass checks: the passes between are slept through.
    *sleepMs = PassSleepMs * checkPasses;
    if (!isRunning())
        return;
    const bool changed = checkScreens();
    // Cleared only after the whole check, because the comparisons within it rely on the flag to
    // learn instead of compare.
    firstCheck = false;
    if (changed) {
        KIV_LOG_ERROR(QStringLiteral("check screenchanged restart desktopcapturer app"));
        // Stopped before the signal goes out, so a directly connected slot runs after the stop
        // request.
        stop();
        emit screenChanged();
    }
}

// Returns true at the first difference and then leaves the published rectangles and index as they
// were. monitorCount is refreshed first, since both the count test and the device walk compare
// with it.
bool DesktopInfoRunMgr::checkScreens()
{
    const QtScreenList qt = display->qtScreens();
    const QRect primary = qt.primaryGeometry();
    monitorCount = display->monitorCount();
    const QRectF desktop(display->virtualDesktop());

    if (firstCheck) {
        systemScreenGeometry = desktop;
        KIV_LOG_DEBUG(QStringLiteral("check the system screen geometry [%1]").arg(rectText(desktop)));
    } else if (desktop != systemScreenGeometry) {
        // QRectF compares fuzzily, as the system's floating-point metrics need.
        KIV_LOG_ERROR(QStringLiteral("check the system screen geometry changed [from:%1 to:%2]")
                          .arg(rectText(systemScreenGeometry), rectText(desktop)));
        return true;
    }

    // The walks change this copy, so neither the lock is held while they run nor can a reader see
    // a half-finished list.
    ScreenState state;
    {
        QMutexLocker locker(&stateLock);
        state.rects = rects;
        state.mainIndex = mainIndex;
    }

    KIV_LOG_DEBUG(QStringLiteral("check the screen count [%1]").arg(monitorCount));
    // At the first check the learnt list is still empty, so its size says nothing about a change.
    if (!firstCheck && monitorCount != state.rects.size()) {
        KIV_LOG_ERROR(QStringLiteral("check the screen count changed [from:%1 to:%2]").arg(state.rects.size()).arg(monitorCount));
        return true;
    }

    bool walkAgrees = false;
    if (useWindowsApi) {
        if (walkDisplayDevices(state, primary, walkAgrees))
            return true;
        // The switch to Qt's screens is permanent for this object. The list is emptied because
        // Qt's screens are indexed by name order, so entries from the device walk must not be
        // compared with them by index.
        if (!walkAgrees) {
            KIV_LOG_WARN(QStringLiteral("windows api check the screens info error, using the qt sdk"));
            useWindowsApi = false;
            state.rects.clear();
        }
    }
    if (!walkAgrees && walkQtScreens(state, qt, primary))
        return true;

    // Keeps the index inside the list when no screen matched the primary rectangle; an empty list
    // gives -1.
    state.mainIndex = qMin(state.mainIndex, state.rects.size() - 1);
    QMutexLocker locker(&stateLock);
    rects = state.rects;
    mainIndex = state.mainIndex;
    return false;
}

// Fills the list at the first check and compares by index later. Indices count usable devices: if
// the second of three cannot be read, the first and third become screens 0 and 1.
bool DesktopInfoRunMgr::walkDisplayDevices(ScreenState &state, const QRect &primary, bool &walkAgrees)
{
    int lastError = 0;
    const QList<DisplayDevice> devices = display->displayDevices(lastError);
    int screenIndex = 0;
    for (const DisplayDevice &device : devices) {
        if (!device.modeRead) {
            KIV_LOG_DEBUG(QStringLiteral("EnumDisplaySettingsEx failed [screen:%1] [error:%2]").arg(device.name).arg(device.error));
            continue;
        }
        const QRect &rect = device.geometry;
        KIV_LOG_DEBUG(QStringLiteral("screen[%1][%2][x:%3,y:%4,w:%5,h:%6,dpi:%7]")
                          .arg(screenIndex)
                          .arg(device.name)
                          .arg(rect.x())
                          .arg(rect.y())
                          .arg(rect.width())
                          .arg(rect.height())
                          .arg(device.dpi));
        // Skipped before the index advances, so a device without an area takes no screen index.
        if (rect.width() < 1 || rect.height() < 1)
            continue;
        // The main screen is recognised by its rectangle; when several devices share that
        // rectangle, the last one wins.
        if (rect == primary)
            state.mainIndex = screenIndex;
        if (screenIndex >= state.rects.size()) {
            state.rects.append(rect);
            KIV_LOG_DEBUG(QStringLiteral("appendyDevices screenRect [screenIndex:%1][name:%2][x:%3,y:%4,width:%5,height:%6]")
                              .arg(screenIndex)
                              .arg(device.name)
                              .arg(rect.x())
                              .arg(rect.y())
                              .arg(rect.width())
                              .arg(rect.height()));
        } else if (isChangedEntry(state, screenIndex, rect)) {
            return true;
        }
        ++screenIndex;
    }
    KIV_LOG_DEBUG(QStringLiteral("display devices walked [count:%1] [error:%2]").arg(devices.size()).arg(lastError));
    // One rectangle for two monitors, for example, is a disagreement and sends checkScreens() to
    // Qt's screens.
    walkAgrees = monitorCount == state.rects.size();
    return false;
}

// Same fill-or-compare scheme as the device walk, with the position in the name-sorted map as the
// screen index.
bool DesktopInfoRunMgr::walkQtScreens(ScreenState &state, const QtScreenList &qt, const QRect &primary)
{
    // By name, as the system orders its displays; a later screen of the same name replaces an earlier one.
    QMap<QString, QRect> byName;
    for (const NamedScreen &screen : qt.screens)
        byName.insert(screen.name.trimmed(), screen.geometry);
    int screenIndex = 0;
    for (auto it = byName.cbegin(); it != byName.cend(); ++it, ++screenIndex) {
        if (it.value() == primary)
            state.mainIndex = screenIndex;
        if (screenIndex >= state.rects.size())
            state.rects.append(it.value());
        else if (isChangedEntry(state, screenIndex, it.value()))
            return true;
    }
    return false;
}

// The index must lie within the list, as at() demands; both callers append instead when it does
// not. The first check never reports a change.
bool DesktopInfoRunMgr::isChangedEntry(const ScreenState &state, int index, const QRect &rect) const
{
    if (firstCheck || state.rects.at(index) == rect)
        return false;
    KIV_LOG_ERROR(QStringLiteral("check the screen geometry changed [screenIndex:%1]").arg(index));
    return true;
}

} // namespace KivDesktopCapturer
