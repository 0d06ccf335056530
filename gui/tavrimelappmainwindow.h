#pragma once

#include "kivappcommon/kivappwindowborder.h"
#include "platform/kivapppowernotifier.h"
#include "tavrimelappenums.h"
#include "utility/qtsingletonappchecker.h"

#include <QList>
#include <QPoint>
#include <QSystemTrayIcon>
#include <QWidget>

class QFrame;
class QIcon;
class QStackedLayout;
class QTranslator;
class QVBoxLayout;

namespace KivQtCommonLib {
class LocalSocket;
class QtThreadTimer;
}

namespace TavrimelApp {

class BaseMainWindowTabPage;
class KivAppHomePage;
class MainWindowNavigator;
class TavrimelAppRunMgr;
class TavrimelAppSplashScreen;
class TavrimelAppTrayMenu;

// The desktop program's frameless main window and the owner of its life: the start step brings
// the program up in order (logger, single instance, settings, font and language, update check,
// tray and shell, run manager, screen-list client, check timer), the stop step takes it down.
// Closing only hides it; the tray brings it back. It switches four pages under its title bar,
// lays the playing cover of a running mode over them and keeps its geometry and show state in
// the run manager.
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
    // A left press this many pixels below the top edge, both included, drags the window.
    static constexpr int DragBandTop = 5;
    static constexpr int DragBandBottom = 70;

    TavrimelAppMainWindow();
    ~TavrimelAppMainWindow() override;

    // False: the program ends without entering its event loop.
    bool startRunMgr(int previousExitCode);

    static bool isInDragBand(int y) { return y >= DragBandTop && y <= DragBandBottom; }

    // What the window holds, for the program's own parts and tests.
    TavrimelAppRunMgr *runManager() const { return runMgr; }
    MainWindowNavigator *navigatorBar() const { return navigator; }
    QSystemTrayIcon *systemTrayIcon() const { return trayIcon; }
    TavrimelAppTrayMenu *systemTrayMenu() const { return trayMenu; }
    TavrimelAppSplashScreen *splashWindow() const { return splashScreen; }
    KivAppHomePage *homePageWidget() const { return homePage; }
    QWidget *currentPage() const;
    QWidget *mainFrameWidget() const { return mainFrame; }
    QWidget *coverHost() const { return centralWidget; }
    bool isReady() const { return ready; }

    // IQtSingletonChecker
    QString singletonName() override;
    qint64 singletonProcessId() override;
    bool isSingletonRunning() override;
    void onSingletonCheckRequested() override;
    void onNeedStopProcess() override;

    // KivAppWindowBorderContainer
    QWidget *windowWidget() override { return this; }
    bool isResizeLocked() override;
    QRect windowGeometry() override { return geometry(); }
    void applyWindowGeometry(const QRect &geometry) override;
    QSize minimumWindowSize() override { return QSize(MinimumWidth, MinimumHeight); }
    void dragStateChanged(bool dragging) override;

public slots:
    void setWindowState(TavrimelApp::KivShowType showType);
    void setCoverShowState(bool show);
    void onNeedOptionPlayingCtrl(int ctrlFlag);
    bool setTranslation(int langId);
    void onNeedShowSplashWindow();
    void onAppReadyed();
    void onAppNoticeCrash();
    void sendAppStatus();
    void excuteStopApp();
    void deleteUI();
    void tray_activated(QSystemTrayIcon::ActivationReason reason);
    void trayIconClick();
    void trayAction_exitClick();
    void onNavigatorSelectedChanged(const QString &pageName);
    void onBtnCloseClicked();
    void onBtnMinmunClicked();
    void onBtnMaxmumClicked();
    void onNeedSwitchScenePage();
    void onCheckTimerTick();
    // The system's power events (display, lid, suspend, resume).
    void onPowerEvent(TavrimelApp::KivAppPowerEvent event);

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
    // The start step's second half, once the update check has answered.
    void onStartupUpdateChecked(bool accepted, int previousExitCode);
    void startShell(int previousExitCode);
    void initTrayIcon();
    void initUI();
    void initNavigator();
    void initPages();
    void connectRunMgr(bool on);
    void removeSplashWindow();
    void takeCoverOut();
    void setShowType(KivShowType showType);
    bool isQtMaximised() const;
    BaseMainWindowTabPage *createPage(const QString &pageName);

    qint64 processId = -1;
    QTranslator *translator = nullptr;
    TavrimelAppRunMgr *runMgr = nullptr;
    KivQtCommonLib::QtThreadTimer *checkTimer = nullptr;
    TavrimelAppSplashScreen *splashScreen = nullptr;
    QIcon *trayIconImage = nullptr;
    QSystemTrayIcon *trayIcon = nullptr;
    TavrimelAppTrayMenu *trayMenu = nullptr;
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
    QList<QWidget *> *pages = nullptr;
    KivQtCommonLib::LocalSocket *screenInfoSocket = nullptr;
    bool maximisedSeen = false;
    QPoint dragOffset;
    bool ready = false;
    bool notStarted = true;
    bool startStepRunning = false;
    bool startGivenUp = false;
};

} // namespace TavrimelApp
