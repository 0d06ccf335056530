#pragma once

#include "kivapppowerstate.h"
#include "platform/kivapppowernotifier.h"
#include "tavrimelappenums.h"

#include <QObject>
#include <QSystemTrayIcon>

class QTranslator;

namespace KivQtCommonLib {
class LocalSocket;
class QtThreadTimer;
}

namespace TavrimelApp {

class KivAppRunOptionCache;
class TavrimelAppMainWindow;
class TavrimelAppRunMgr;
class TavrimelAppSplashScreen;
class TavrimelAppTrayMenu;

// The main window's start and stop steps and what lives beside the window: the start step in
// order (logger, single instance, settings, font and language, update check, then tray and
// window shell, run manager, screen-list client, check timer), the stop step in reverse. It
// keeps the tray icon and menu, the splash window, the run manager with its check timer, the
// translation, the power events and the single-instance answers. The window owns it and hands
// its steps and slots over to it; the run manager's, tray's and timer's signals reach the
// window's slots. The update check does not hold the GUI thread: the second half of the start
// runs when its answer comes.
class TavrimelAppBootstrap : public QObject
{
    Q_OBJECT

public:
    explicit TavrimelAppBootstrap(TavrimelAppMainWindow &window);
    ~TavrimelAppBootstrap() override;

    // False: the program ends without entering its event loop.
    bool start(int previousExitCode);
    void stop();

    // The start step gave up because the settings file could not be read.
    bool isSettingsUnreadable() const { return settingsUnreadable; }
    TavrimelAppMainWindow *mainWindow() const { return &window; }
    TavrimelAppRunMgr *runManager() const { return runMgr; }
    QSystemTrayIcon *systemTrayIcon() const { return trayIcon; }
    TavrimelAppTrayMenu *systemTrayMenu() const { return trayMenu; }
    TavrimelAppSplashScreen *splashWindow() const { return splashScreen; }

    // The window's answers to the single-instance checker.
    QString singletonName() const;
    qint64 singletonProcessId() const;
    bool canCheckSingleton() const;
    void onSingletonCheckRequested();
    void onNeedStopProcess();

public slots:
    bool setTranslation(int langId);
    void onNeedShowSplashWindow();
    void onPortTaken(const QString &cause, const QString &message);
    void onServiceListUnreadable(const QString &listPath, const QString &serviceName, bool runsAsChild);
    void onAppReadyed();
    void onAppNoticeCrash();
    void sendAppStatus();
    void onCheckTimerTick();
    void onPowerEvent(TavrimelApp::KivAppPowerEvent event);
    void tray_activated(QSystemTrayIcon::ActivationReason reason);
    void trayAction_exitClick();
    void removeSplashWindow();

private:
    void onStartupUpdateChecked(bool accepted, int previousExitCode);
    void loadAppLanguage();
    void tellSettingsUnreadable();
    void startShell(int previousExitCode);
    // Ends the program after the start step returned (the event loop runs).
    void giveUpStart();
    void initTrayIcon();
    void connectRunMgr();
    void checkScreenInfoConnection();
    // The run manager's option cache; null without a started run manager.
    KivAppRunOptionCache *options() const;

    TavrimelAppMainWindow &window;
    qint64 processId = -1;
    QTranslator *translator = nullptr;
    TavrimelAppRunMgr *runMgr = nullptr;
    KivQtCommonLib::QtThreadTimer *checkTimer = nullptr;
    TavrimelAppSplashScreen *splashScreen = nullptr;
    QSystemTrayIcon *trayIcon = nullptr;
    TavrimelAppTrayMenu *trayMenu = nullptr;
    KivQtCommonLib::LocalSocket *screenInfoSocket = nullptr;
    bool notStarted = true;
    bool startStepRunning = false;
    bool startGivenUp = false;
    bool settingsUnreadable = false;
    KivAppHeldPowerState heldPowerState;
};

} // namespace TavrimelApp
