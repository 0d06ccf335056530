#include "tavrimelappentry.h"

#include "tavrimelappmainwindow.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappshelldialogs.h"
#include "platform/kivappdisplaylosswatch.h"
#include "platform/kivapppowernotifier.h"
#include "platform/kivappterminationsignals.h"

#include "tavrimelconfig/tavrimelconfig.h"

#include <QApplication>
#include <QDir>

#include <memory>

namespace TavrimelApp {

namespace {

// Without its settings the program cannot run: the user is told which file and what to do, in
// the language of their choice.
bool loadSettings(TavrimelAppMainWindow &window)
{
    if (KivQtCommonLib::TavrimelConfig::loadInstance())
        return true;
    KivQtCommonLib::TavrimelConfig::releaseInstance();
    initAppFont();
    loadAppLang();
    window.setTranslation(getAppLang());
    appShellDialogs()->showSettingsUnreadable(
        QDir(KivQtCommonLib::TavrimelConfig::configDirPath()).filePath(QStringLiteral("appsettings.kiv")));
    return false;
}

// One pass: false when the start step gave up (the program's exit code in `exitCode`), else the
// event loop's result in `exitCode`.
bool runPass(int &argc, char **argv, int previousExitCode, int pass, const TavrimelAppPassHook &hook, int &exitCode)
{
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
    QApplication application(argc, argv);
    auto window = std::make_unique<TavrimelAppMainWindow>();
    exitCode = 0;
    if (!loadSettings(*window)) {
        exitCode = AppSettingsUnreadableExitCode;
        return false;
    }
    if (!window->startRunMgr(previousExitCode))
        return false;
    const std::unique_ptr<IKivAppPowerNotifier> power = createAppPowerNotifier();
    QObject::connect(power.get(), &IKivAppPowerNotifier::powerEvent, window.get(), &TavrimelAppMainWindow::onPowerEvent);
    // Ending the session ends the program as its tray's Exit does.
    KivAppTerminationSignals termination;
    QObject::connect(&termination, &KivAppTerminationSignals::terminationRequested, window.get(),
                     &TavrimelAppMainWindow::trayAction_exitClick);
    // A lost display: the program stops as its Exit does, before Qt ends the process.
    const KivAppDisplayLossWatch displayLoss(AppDisplayLostExitCode, [&window] {
        if (!window)
            return;
        window->trayAction_exitClick();
        window.reset();
    });
    if (hook)
        hook(window.get(), pass);
    exitCode = QApplication::exec();
    // The window's stop step runs while the application object still exists.
    window.reset();
    return true;
}

} // namespace

int runTavrimelApp(int &argc, char **argv, const TavrimelAppPassHook &hook)
{
    int previousExitCode = 0;
    for (int pass = 0;; ++pass) {
        int exitCode = 0;
        if (!runPass(argc, argv, previousExitCode, pass, hook, exitCode))
            return exitCode;
        if (exitCode != AppRestartExitCode)
            return exitCode;
        previousExitCode = exitCode;
    }
}

} // namespace TavrimelApp
