/*
 * Keeps a main window's real geometry and show state in step with a store. Whether it is maximised
 * is known twice: by the store's flag, which toggleMaximised sets, and by Qt's window state, which
 * the system can change too; onWindowStateChange brings the second into line with the first. Drags
 * in the title band run from onMousePress through onMouseMove to onMouseRelease, and the drag flag
 * shared with the borders object makes onResized stand back meanwhile. The store is looked up at
 * each use and may be null.
 */
#include "kivappwindowplacement.h"

#include "kivappcommon/appdialog.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivappwindowborder.h"
#include "kivqtlogger.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWidget>

namespace TavrimelApp {

// The window is the Qt parent and so deletes this object; borders is only borrowed and has to stay
// alive as long as it is used here.
KivAppWindowPlacement::KivAppWindowPlacement(QWidget *window, KivAppWindowBorderContainer *borders,
                                             StoreLookup store)
    : QObject(window), window(window), borders(borders), storeLookup(std::move(store))
{
}

void KivAppWindowPlacement::centreOnPrimaryScreen()
{
    // For an available area of 1920 by 1040 at the origin and a window of 800 by 600, (959, 519) -
    // (399, 299) puts the top left corner at (560, 220).
    if (QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

void KivAppWindowPlacement::storeShowType(KivShowType showType)
{
    if (IKivAppWindowPlacementStore *state = store())
        state->setMainWindowShowType(showType);
}

bool KivAppWindowPlacement::isQtMaximised() const
{
    return window->windowState() & Qt::WindowMaximized;
}

// Asks the store's flag, not Qt's state, so the answer already holds while a change of window
// state is still under way. Without a store nothing is locked.
bool KivAppWindowPlacement::isResizeLocked() const
{
    IKivAppWindowPlacementStore *state = store();
    return state && state->isWindowMaxmum();
}

void KivAppWindowPlacement::applyStoredGeometry()
{
    IKivAppWindowPlacementStore *state = store();
    if (!state)
        return;
    const QRect stored = state->getWindowGeometry();
    if (!stored.isEmpty() && stored.isValid() && isRectOnVirtualScreen(stored))
        applyWindowGeometry(stored);
    else
        state->setWindowGeometry(window->geometry());
}

void KivAppWindowPlacement::applyWindowGeometry(const QRect &target)
{
    KIV_LOG_DEBUG(QStringLiteral("setWindowGeometry x:%1 y:%2 width:%3 height:%4")
                      .arg(target.x())
                      .arg(target.y())
                      .arg(target.width())
                      .arg(target.height()));
    if (target == window->geometry())
        return;
    // A maximised window is restored first. toggleMaximised clears the flag before it calls back
    // into this method, so the recursion ends after one level.
    if (isResizeLocked())
        toggleMaximised();
    if (isRectOnVirtualScreen(target)) {
        if (window->pos() != target.topLeft())
            window->move(target.topLeft());
        // Fixes minimum and maximum size alike, which is why both have to be loosened before the
        // window can be maximised.
        window->setFixedSize(target.size());
    } else if (IKivAppWindowPlacementStore *state = store()) {
        state->setWindowGeometry(target);
    }
    borders->updateBorders();
}

namespace {

// Without a tray nothing could bring a hidden window back.
bool canHideToTray()
{
    if (QSystemTrayIcon::isSystemTrayAvailable())
        return true;
    KIV_LOG_WARN(QStringLiteral("no system tray: minimise instead of hiding"));
    return false;
}

} // namespace

void KivAppWindowPlacement::closeToTray()
{
    if (canHideToTray())
        window->hide();
    else
        minimise();
}

void KivAppWindowPlacement::setShowState(KivShowType showType)
{
    KIV_LOG_INFO(QStringLiteral("TavrimelAppMainWindow setWindowState [showType:%1]").arg(showType));
    // Has to precede the branches, so that the replaced type is also the one stored.
    if (showType == ShowTypeHidden && !canHideToTray())
        showType = ShowTypeMinimised;
    if (showType == ShowTypeMinimised) {
        KIV_LOG_INFO(QStringLiteral("TavrimelAppMainWindow setMinimumWindowState"));
        minimise();
    } else if (showType == ShowTypeHidden) {
        KIV_LOG_INFO(QStringLiteral("TavrimelAppMainWindow setHideWindowState"));
        window->hide();
        storeShowType(ShowTypeHidden);
    } else {
        KIV_LOG_INFO(QStringLiteral("TavrimelAppMainWindow setShowWindowState"));
        // Kept transparent until the window is shown and raised; the final 1.0 also undoes the 0
        // that minimise leaves behind.
        window->setWindowOpacity(0);
        if (isResizeLocked())
            window->showMaximized();
        else
            window->showNormal();
        window->activateWindow();
        window->raise();
        window->setWindowOpacity(1.0);
        storeShowType(ShowTypeShown);
    }
}

void KivAppWindowPlacement::minimise()
{
    window->setWindowOpacity(0);
    storeShowType(ShowTypeMinimised);
    // This replaces Qt's maximised state, but the store's flag is untouched, so
    // onWindowStateChange can maximise the window again when it comes back.
    window->setWindowState(Qt::WindowMinimized);
    KIV_LOG_DEBUG(QStringLiteral("TavrimelAppMainWindow onBtnMinmunClicked: succeed"));
}

void KivAppWindowPlacement::toggleMaximised()
{
    IKivAppWindowPlacementStore *state = store();
    if (!state)
        return;
    if (state->isWindowMaxmum()) {
        // Copied first and written back at the end, because move events during the restore can
        // reach onMoved and change the stored geometry.
        const QRect stored = state->getWindowGeometry();
        state->setIsWindowMaxmum(false);
        window->setWindowState(Qt::WindowNoState);
        applyWindowGeometry(stored);
        state->setWindowGeometry(stored);
    } else {
        // Set before Qt's state changes: onWindowStateChange undoes a maximise that the flag does
        // not confirm.
        state->setIsWindowMaxmum(true);
        // A fixed size would keep the window from filling the screen.
        window->setMinimumSize(borders->minimumWindowSize());
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window->setWindowState(Qt::WindowMaximized);
    }
    storeShowType(ShowTypeShown);
}

bool KivAppWindowPlacement::onWindowStateChange()
{
    IKivAppWindowPlacementStore *state = store();
    if (!state)
        return false;
    if (window->windowState() & Qt::WindowMinimized) {
        storeShowType(ShowTypeMinimised);
        window->setWindowOpacity(0);
        // Forgetting the maximise here is what lets the restored window be maximised again below.
        maximisedSeen = false;
        return false;
    }
    // Only a minimised type is turned into shown; a stored hidden type stays.
    if (state->getMainWindowShowType() == ShowTypeMinimised)
        storeShowType(ShowTypeShown);
    if (isQtMaximised()) {
        maximisedSeen = true;
        // A maximise the program did not ask for is undone.
        if (!state->isWindowMaxmum())
            window->setWindowState(Qt::WindowNoState);
    } else if (!maximisedSeen && state->isWindowMaxmum()) {
        // Reached when a window the store calls maximised returns from minimised in normal state.
        // The size limits go first, as a fixed size would hold it.
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window->setWindowState(Qt::WindowMaximized);
        maximisedSeen = true;
    } else {
        // When a maximised state has just ended, only the mark is cleared; it is not forced back
        // on that same change.
        maximisedSeen = false;
    }
    window->setWindowOpacity(1.0);
    return true;
}

void KivAppWindowPlacement::onShown()
{
    if (window->windowState() == Qt::WindowMinimized) {
        KIV_LOG_DEBUG(QStringLiteral("show minimumsize event"));
        storeShowType(ShowTypeMinimised);
    } else {
        KIV_LOG_DEBUG(QStringLiteral("showevent"));
        storeShowType(ShowTypeShown);
    }
}

void KivAppWindowPlacement::onMoved(const QPoint &oldPos, const QPoint &pos)
{
    IKivAppWindowPlacementStore *state = store();
    if (!state || isQtMaximised() || oldPos == pos)
        return;
    const QRect stored = state->getWindowGeometry();
    // Follows only moves that start at the stored place. With (100, 100) stored, a move from there
    // to (130, 90) is stored and shifts the dialogs by (30, -10); a move from elsewhere is
    // ignored.
    if (stored.topLeft() != oldPos)
        return;
    state->setWindowGeometry(QRect(pos, stored.size()));
    const QPoint delta = pos - oldPos;
    AppDialog::moveAllDialogs(delta.x(), delta.y());
}

void KivAppWindowPlacement::onResized()
{
    IKivAppWindowPlacementStore *state = store();
    // While a border or title drag runs, a new position is intended and must not be reset.
    if (!state || borders->isDragging() || isQtMaximised())
        return;
    // Back to the stored place, wherever the system put the window when it changed size; a window
    // already there is moved a pixel and back, so that the system places it anew.
    const QRect stored = state->getWindowGeometry();
    if (!stored.isValid())
        return;
    // The rectangle is a local copy, so the target of the second move stays right even if onMoved
    // stores the one-pixel step in between.
    if (window->pos() == stored.topLeft())
        window->move(stored.topLeft() - QPoint(1, 0));
    window->move(stored.topLeft());
}

void KivAppWindowPlacement::onMousePress(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isInDragBand(event->pos().y())) {
        borders->onDragStateChanged(true);
        // The mouse's place within the window. The band starts at y 5, so in a frameless window
        // this is never the null point that means no drag.
        dragOffset = event->globalPos() - window->pos();
    }
}

void KivAppWindowPlacement::onMouseMove(QMouseEvent *event)
{
    if (dragOffset.isNull())
        return;
    // With the mouse at (500, 300) and an offset of (200, 20), the window goes to (300, 280).
    const QPoint target = event->globalPos() - dragOffset;
    if (!isMainWindowPosOnScreen(target))
        return;
    // Dragging a maximised window restores it to its stored geometry; the move below then brings
    // it to the mouse.
    if (isResizeLocked()) {
        toggleMaximised();
        borders->onDragStateChanged(true);
    }
    window->move(target);
}

void KivAppWindowPlacement::onMouseRelease()
{
    IKivAppWindowPlacementStore *state = store();
    // A maximised window's geometry is not stored, so the place to restore it to survives.
    if (!dragOffset.isNull() && state && !state->isWindowMaxmum())
        state->setWindowGeometry(window->geometry());
    borders->onDragStateChanged(false);
    dragOffset = QPoint();
}

void KivAppWindowPlacement::onMouseDoubleClick(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isInDragBand(event->pos().y()))
        toggleMaximised();
}

} // namespace TavrimelApp
