#include "tavrimelappentry.h"

#include "tavrimelappmainwindow.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappshelldialogs.h"
#include "platform/kivappdisplaylosswatch.h"
#include "platform/kivapppowernotifier.h"
#include "platform/kivappterminationsignals.h"
#include "platform/userruntimefolder.h"

#include <QApplication>

#include <memory>

namespace TavrimelApp {

namespace {

// A message before the start step runs, in the language of the user's choice.
void prepareEarlyMessage(TavrimelAppMainWindow &window)
{
    initAppFont();
    loadAppLang();
    window.setTranslation(getAppLang());
}

// The programs of the suite find each other only through the private runtime folder: one that
// is not the user's alone is told, with the reason, instead of a start that never ends.
bool checkRuntimeFolder(TavrimelAppMainWindow &window)
{
    QString folder;
    QString reason;
    if (KivQtCommonLib::Platform::userRuntimeFolder(&folder, &reason))
        return true;
    prepareEarlyMessage(window);
    appShellDialogs()->showPrivateFileRefused(folder, reason);
    return false;
}

// Refusals met while the program runs (a file in the private folder that is not the user's
// alone) reach the user as a notice, for as long as the pass lasts. They come from any thread.
class RefusalNotices
{
public:
    RefusalNotices()
    {
        KivQtCommonLib::Platform::setRefusalListener([](const QString &path, const QString &reason) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [path, reason] { appShellDialogs()->notePrivateFileRefused(path, reason); }, Qt::QueuedConnection);
        });
    }
    ~RefusalNotices() { KivQtCommonLib::Platform::setRefusalListener(nullptr); }
    RefusalNotices(const RefusalNotices &) = delete;
    RefusalNotices &operator=(const RefusalNotices &) = delete;
};

// One pass: false when the start step gave up (the program's exit code in `exitCode`), else the
// event loop's result in `exitCode`.
bool runPass(int &argc, char **argv, int previousExitCode, int pass, const TavrimelAppPassHook &hook, int &exitCode)
{
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
    QApplication application(argc, argv);
    auto window = std::make_unique<TavrimelAppMainWindow>();
    exitCode = 0;
    if (!checkRuntimeFolder(*window)) {
        exitCode = AppRuntimeFolderRefusedExitCode;
        return false;
    }
    const RefusalNotices refusalNotices;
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
