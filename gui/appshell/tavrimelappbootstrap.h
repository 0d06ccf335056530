#pragma once

#include "kivapppowerstate.h"
#include "platform/kivapppowernotifier.h"
#include "tavrimelappenums.h"
#include "utility/qtsingletonappchecker.h"

#include <QObject>
#include <QSystemTrayIcon>

#include <memory>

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

// Brings the desktop program up and takes it down around its main window, which it owns and
// calls; the window's signals are its only way back. The start step in order (logger, single
// instance, settings, font and language, update check, then tray and window shell, run manager,
// screen-list client, check timer), the stop step in reverse. It keeps what lives beside the
// window: the tray icon and menu, the splash window, the run manager with its check timer, the
// translation, the power events and the single-instance answers. The update check does not hold
// the GUI thread: the second half of the start runs when its answer comes.
class TavrimelAppBootstrap : public QObject, public KivQtCommonLib::IQtSingletonChecker
{
    Q_OBJECT

public:
    TavrimelAppBootstrap();
    ~TavrimelAppBootstrap() override;

    // False: the program ends without entering its event loop.
    bool start(int previousExitCode);
    void stop();

    // The start step gave up because the settings file could not be read.
    bool isSettingsUnreadable() const { return settingsUnreadable; }
    TavrimelAppMainWindow *mainWindow() const { return window.get(); }
    TavrimelAppRunMgr *runManager() const { return runMgr; }
    QSystemTrayIcon *systemTrayIcon() const { return trayIcon; }
    TavrimelAppTrayMenu *systemTrayMenu() const { return trayMenu; }
    TavrimelAppSplashScreen *splashWindow() const { return splashScreen; }

    // IQtSingletonChecker
    QString singletonName() override;
    qint64 singletonProcessId() override;
    bool isSingletonRunning() override;
    void onSingletonCheckRequested() override;
    void onNeedStopProcess() override;

public slots:
    bool setTranslation(int langId);
    void onNeedShowSplashWindow();
    void onPortTaken(const QString &message);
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

    const std::unique_ptr<TavrimelAppMainWindow> window;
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
