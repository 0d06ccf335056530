#pragma once

#include "kivappcommon/kivapprunmgrwindowstate.h"
#include "tavrimelappenums.h"

#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>

class QMouseEvent;
class QWidget;

namespace TavrimelApp {

class KivAppWindowBorderContainer;

// Where the window's show state and geometry are kept across runs: the run manager's window
// state plus the stored geometry and the setter of the show type.
class IKivAppWindowPlacementStore : public IKivAppRunMgrWindowState
{
public:
    virtual QRect getWindowGeometry() const = 0;
    virtual void setMainWindowShowType(int showType) = 0;
};

// The show state and place of a frameless main window: shows, hides and minimises it, toggles
// maximised, drags it by its title band, keeps its stored geometry following moves and undoes
// a maximise or a move the program did not ask for. The window forwards its events here and
// refits its own content afterwards. Without a store (before the run manager exists and after
// it has gone) nothing is stored and the window is left where the system puts it.
class KivAppWindowPlacement : public QObject
{
    Q_OBJECT

public:
    using StoreLookup = std::function<IKivAppWindowPlacementStore *()>;

    // A left press this many pixels below the top edge, both included, drags the window.
    static constexpr int DragBandTop = 5;
    static constexpr int DragBandBottom = 70;

    KivAppWindowPlacement(QWidget *window, KivAppWindowBorderContainer *borders, StoreLookup store);

    static bool isInDragBand(int y) { return y >= DragBandTop && y <= DragBandBottom; }

    // A first start has no stored place: the middle of the primary screen.
    void centreOnPrimaryScreen();
    // The stored geometry when it still lies on the screens; else the present one is stored.
    void applyStoredGeometry();
    void applyWindowGeometry(const QRect &target);
    bool isResizeLocked() const;

    void setShowState(KivShowType showType);
    // A close while the program runs: hidden to the tray, or minimised when there is none.
    void closeToTray();
    void minimise();
    void toggleMaximised();

    // The window's events, after its own handling. False from onWindowStateChange: the window
    // is minimised or has no store, so there is nothing of it to refit.
    bool onWindowStateChange();
    void onShown();
    void onMoved(const QPoint &oldPos, const QPoint &pos);
    void onResized();
    void onMousePress(QMouseEvent *event);
    void onMouseMove(QMouseEvent *event);
    void onMouseRelease();
    void onMouseDoubleClick(QMouseEvent *event);

private:
    IKivAppWindowPlacementStore *store() const { return storeLookup(); }
    void storeShowType(KivShowType showType);
    bool isQtMaximised() const;

    QWidget *const window;
    KivAppWindowBorderContainer *const borders;
    const StoreLookup storeLookup;
    bool maximisedSeen = false;
    QPoint dragOffset;
};

} // namespace TavrimelApp
