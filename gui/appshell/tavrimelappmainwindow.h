#pragma once

#include "kivappcommon/kivappwindowborder.h"
#include "kivappcommon/kivappwindowplacement.h"
#include "tavrimelappenums.h"

#include <QList>
#include <QWidget>

class QFrame;
class QStackedLayout;
class QVBoxLayout;

namespace TavrimelApp {

class BaseMainWindowTabPage;
class KivAppHomePage;
class MainWindowNavigator;
class TavrimelAppRunMgr;

// The desktop program's frameless main window: four pages under its title bar, the playing
// cover of a running mode laid over them. While the program runs, closing only hides it; the tray
// brings it back. Its placement keeps its show state and geometry in the run manager. The
// bootstrap brings the program up and takes it down around it and calls it; the window knows
// nothing of the bootstrap and tells it what happened through its signals.
class TavrimelAppMainWindow : public QWidget, public KivAppWindowBorderContainer
{
    Q_OBJECT

public:
    static const QString AppName;
    static constexpr int DefaultWidth = 1600;
    static constexpr int DefaultHeight = 900;
    static constexpr int MinimumWidth = 1200;
    static constexpr int MinimumHeight = 800;

    TavrimelAppMainWindow();
    ~TavrimelAppMainWindow() override;

    // What the window holds, for the program's own parts and tests.
    TavrimelAppRunMgr *runManager() const { return runMgr; }
    MainWindowNavigator *navigatorBar() const { return navigator; }
    KivAppHomePage *homePageWidget() const { return homePage; }
    QWidget *currentPage() const;
    QWidget *mainFrameWidget() const { return mainFrame; }
    QWidget *coverHost() const { return centralWidget; }
    // Ready: the pages are built and placed in their stored geometry and show state.
    bool isReady() const { return ready; }

    // The bootstrap's calls: whether closing hides the window, the run manager it shows, the
    // shell under the title bar, the pages once the program is ready with the stored geometry,
    // the end of that step, and the overlay's size.
    void setClosingHides(bool hides) { closingHides = hides; }
    void setRunManager(TavrimelAppRunMgr *runManager) { runMgr = runManager; }
    void initUI();
    void initPages();
    void applyStoredGeometry() { placement->applyStoredGeometry(); }
    void markReady() { ready = true; }
    void fitOverlay();

    // KivAppWindowBorderContainer
    QWidget *windowWidget() override { return this; }
    bool isResizeLocked() override { return placement->isResizeLocked(); }
    QRect windowGeometry() override { return geometry(); }
    void applyWindowGeometry(const QRect &geometry) override { placement->applyWindowGeometry(geometry); }
    QSize minimumWindowSize() override { return QSize(MinimumWidth, MinimumHeight); }
    void dragStateChanged(bool dragging) override;

signals:
    // The window took the screen over (shown, or its show state applied): whatever stood in for
    // it can go.
    void showStateApplied();

public slots:
    void setWindowState(TavrimelApp::KivShowType showType);
    void setCoverShowState(bool show);
    void onNeedOptionPlayingCtrl(int ctrlFlag);
    // The stop step's end of the shell: the borders, the pages and every widget of the overlay.
    void deleteUI();
    void onNavigatorSelectedChanged(const QString &pageName);
    void onBtnCloseClicked() { setWindowState(ShowTypeHidden); }
    void onBtnMinmunClicked() { placement->minimise(); }
    void onBtnMaxmumClicked() { placement->toggleMaximised(); }
    void onNeedSwitchScenePage();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void initNavigator();
    void takeCoverOut();
    void refitShell();
    BaseMainWindowTabPage *createPage(const QString &pageName);

    // Before the placement, which asks for the run manager as its store.
    TavrimelAppRunMgr *runMgr = nullptr;
    bool closingHides = false;
    bool ready = false;
    KivAppWindowPlacement *const placement;
    // The shell's widgets are children of the overlay, which is a child of the window.
    QWidget *centralWidget = nullptr;
    QStackedLayout *mainStack = nullptr;
    QFrame *mainFrame = nullptr;
    QVBoxLayout *mainLayout = nullptr;
    MainWindowNavigator *navigator = nullptr;
    QStackedLayout *pageStack = nullptr;
    KivAppHomePage *homePage = nullptr;
    BaseMainWindowTabPage *scenePage = nullptr;
    BaseMainWindowTabPage *thirdPartyPage = nullptr;
    BaseMainWindowTabPage *aboutPage = nullptr;
    QList<QWidget *> pages;
};

} // namespace TavrimelApp
