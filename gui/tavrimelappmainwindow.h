#pragma once

#include "kivappcommon/kivappwindowborder.h"
#include "kivappcommon/kivappwindowplacement.h"
#include "platform/kivapppowernotifier.h"
#include "tavrimelappbootstrap.h"
#include "tavrimelappenums.h"

#include <QList>
#include <QSystemTrayIcon>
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
// cover of a running mode laid over them. Closing only hides it; the tray brings it back. Its
// placement keeps its show state and geometry in the run manager; its bootstrap brings the
// program up and takes it down around it. The window's slots of both forward there.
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

    // False: the program ends without entering its event loop.
    bool startRunMgr(int previousExitCode) { return bootstrap->start(previousExitCode); }

    // What the window holds, for the program's own parts and tests.
    TavrimelAppRunMgr *runManager() const { return bootstrap->runManager(); }
    MainWindowNavigator *navigatorBar() const { return navigator; }
    QSystemTrayIcon *systemTrayIcon() const { return bootstrap->systemTrayIcon(); }
    TavrimelAppTrayMenu *systemTrayMenu() const { return bootstrap->systemTrayMenu(); }
    TavrimelAppSplashScreen *splashWindow() const { return bootstrap->splashWindow(); }
    KivAppHomePage *homePageWidget() const { return homePage; }
    QWidget *currentPage() const;
    QWidget *mainFrameWidget() const { return mainFrame; }
    QWidget *coverHost() const { return centralWidget; }
    bool isReady() const { return bootstrap->isReady(); }
    bool isSettingsUnreadable() const { return bootstrap->isSettingsUnreadable(); }
    bool isSingletonRunning() { return bootstrap->isSingletonRunning(); }

    // The bootstrap's calls: the shell under the title bar, the pages once the program is
    // ready with the stored geometry, the overlay's size, and the shell's end.
    void initUI();
    void initPages();
    void applyStoredGeometry() { placement->applyStoredGeometry(); }
    void fitOverlay();
    void disposeShell();

    // KivAppWindowBorderContainer
    QWidget *windowWidget() override { return this; }
    bool isResizeLocked() override { return placement->isResizeLocked(); }
    QRect windowGeometry() override { return geometry(); }
    void applyWindowGeometry(const QRect &geometry) override { placement->applyWindowGeometry(geometry); }
    QSize minimumWindowSize() override { return QSize(MinimumWidth, MinimumHeight); }
    void dragStateChanged(bool dragging) override;

public slots:
    void setWindowState(TavrimelApp::KivShowType showType);
    void setCoverShowState(bool show);
    void onNeedOptionPlayingCtrl(int ctrlFlag);
    bool setTranslation(int langId) { return bootstrap->setTranslation(langId); }
    void onNeedShowSplashWindow() { bootstrap->onNeedShowSplashWindow(); }
    void onAppReadyed() { bootstrap->onAppReadyed(); }
    void onAppNoticeCrash() { bootstrap->onAppNoticeCrash(); }
    void sendAppStatus() { bootstrap->sendAppStatus(); }
    void excuteStopApp() { bootstrap->stop(); }
    void tray_activated(QSystemTrayIcon::ActivationReason reason) { bootstrap->tray_activated(reason); }
    void trayIconClick() { bootstrap->tray_activated(QSystemTrayIcon::Trigger); }
    void trayAction_exitClick() { bootstrap->trayAction_exitClick(); }
    void onNavigatorSelectedChanged(const QString &pageName);
    void onBtnCloseClicked() { setWindowState(ShowTypeHidden); }
    void onBtnMinmunClicked() { placement->minimise(); }
    void onBtnMaxmumClicked() { placement->toggleMaximised(); }
    void onNeedSwitchScenePage();
    void onCheckTimerTick() { bootstrap->onCheckTimerTick(); }
    // The system's power events (display, lid, suspend, resume).
    void onPowerEvent(TavrimelApp::KivAppPowerEvent event) { bootstrap->onPowerEvent(event); }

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
    TavrimelAppRunMgr *runMgr() const { return bootstrap->runManager(); }

    TavrimelAppBootstrap *const bootstrap;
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
