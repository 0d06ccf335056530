#pragma once

#include "kivappcommon/kivappwindowborder.h"
#include "kivappcommon/kivappwindowplacement.h"
#include "tavrimelappenums.h"
#include "utility/qtsingletonappchecker.h"

#include <QList>
#include <QSystemTrayIcon>
#include <QWidget>

#include <memory>

class QFrame;
class QStackedLayout;
class QVBoxLayout;

namespace TavrimelApp {

class BaseMainWindowTabPage;
class KivAppHomePage;
class MainWindowNavigator;
class TavrimelAppBootstrap;
class TavrimelAppRunMgr;

// The desktop program's frameless main window: four pages under its title bar, the playing
// cover of a running mode laid over them. While the program runs, closing only hides it (without
// a tray, minimises it); the tray brings it back. Its placement keeps its show state and geometry
// in the run manager. Its start step brings the program up and its stop step, run by its
// destructor, takes it down; both, and what lives beside the window (tray, splash window, run
// manager, check timer, translation, single-instance answers), are the bootstrap's work, which
// its slots hand over to.
class TavrimelAppMainWindow : public QWidget,
                              public KivAppWindowBorderContainer,
                              public KivQtCommonLib::IQtSingletonChecker
{
    Q_OBJECT

public:
    static const QString AppName;
    static constexpr int DefaultWidth = 1600;
    static constexpr int DefaultHeight = 900;
    static constexpr int MinimumWidth = 1200;
    static constexpr int MinimumHeight = 800;

    TavrimelAppMainWindow();
    // Runs the stop step.
    ~TavrimelAppMainWindow() override;

    // The start step; false: the program ends without entering its event loop.
    bool startRunMgr(int previousExitCode);
    TavrimelAppBootstrap *appBootstrap() const { return bootstrap.get(); }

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
    void applyWindowGeometry(QRect geometry) override { placement->applyWindowGeometry(geometry); }
    QSize minimumWindowSize() override { return QSize(MinimumWidth, MinimumHeight); }
    void dragStateChanged(bool dragging) override;

    // IQtSingletonChecker; the checker's running answer is canCheckSingleton.
    QString singletonName() override;
    qint64 singletonProcessId() override;
    bool canCheckSingleton();
    bool isSingletonRunning() override { return canCheckSingleton(); }
    void onSingletonCheckRequested() override;
    void onNeedStopProcess() override;

public slots:
    // 1 shown, 2 hidden to the tray, 3 minimised; anything else as 1.
    void setWindowState(int showType);
    void setCoverShowState(bool show);
    void onNeedOptionPlayingCtrl(int ctrlFlag);
    bool setTranslation(int langId);
    void onNeedShowSplashWindow();
    void onAppReadyed();
    void onAppNoticeCrash();
    void sendAppStatus();
    // The stop step; it runs once, also when the start step gave up.
    void excuteStopApp();
    // The stop step's end of the shell: the borders, the pages and every widget of the overlay.
    void deleteUI();
    void tray_activated(QSystemTrayIcon::ActivationReason reason);
    void trayIconClick();
    void trayAction_exitClick();
    void onNavigatorSelectedChanged(const QString &pageName);
    void onBtnCloseClicked() { setWindowState(ShowTypeHidden); }
    void onBtnMinmunClicked() { placement->minimise(); }
    void onBtnMaxmumClicked() { placement->toggleMaximised(); }
    void onNeedSwitchScenePage();
    void onCheckTimerTick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Power notifications reach the program through its power notifier, not through the
    // window's native events (see the bootstrap).
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override;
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
    void removeSplashWindow();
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
    // Last: it reaches the window's parts while it stops.
    std::unique_ptr<TavrimelAppBootstrap> bootstrap;
};

} // namespace TavrimelApp
