#include "tavrimelappentry.h"

#include "tavrimelappmainwindow.h"

#include "kivappcommon/kivappfunctions.h"
#include "platform/kivapppowernotifier.h"
#include "platform/kivappterminationsignals.h"

#include <QApplication>

#include <memory>

namespace TavrimelApp {

namespace {

// One pass: false when the start step gave up (the program's exit code in `exitCode`), else the
// event loop's result in `exitCode`.
bool runPass(int &argc, char **argv, int previousExitCode, int pass, const TavrimelAppPassHook &hook, int &exitCode)
{
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
    QApplication application(argc, argv);
    auto window = std::make_unique<TavrimelAppMainWindow>();
    exitCode = 0;
    if (!window->startRunMgr(previousExitCode)) {
        if (window->isSettingsUnreadable())
            exitCode = AppSettingsUnreadableExitCode;
        return false;
    }
    const std::unique_ptr<IKivAppPowerNotifier> power = createAppPowerNotifier();
    QObject::connect(power.get(), &IKivAppPowerNotifier::powerEvent, window.get(), &TavrimelAppMainWindow::onPowerEvent);
    // Ending the session ends the program as its tray's Exit does.
    KivAppTerminationSignals termination;
    QObject::connect(&termination, &KivAppTerminationSignals::terminationRequested, window.get(),
                     &TavrimelAppMainWindow::trayAction_exitClick);
    // A lost display ends the loop from inside Qt; the program still stops in order.
    termination.setAbruptEndAction([&window] { window.reset(); });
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
