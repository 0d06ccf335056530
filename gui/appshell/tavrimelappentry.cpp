#include "tavrimelappentry.h"

#include "tavrimelappbootstrap.h"
#include "tavrimelappmainwindow.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappshelldialogs.h"
#include "kivqtlogger.h"
#include "platform/kivappdisplaylosswatch.h"
#include "platform/kivapppowernotifier.h"
#include "platform/terminationsignals.h"
#include "platform/userruntimefolder.h"

#include <QApplication>

#include <memory>

namespace TavrimelApp {

namespace {

// A message before the start step runs, in the language of the user's choice.
void prepareEarlyMessage(TavrimelAppBootstrap &app)
{
    initAppFont();
    loadAppLang();
    app.setTranslation(getAppLang());
}

// The programs of the suite find each other only through the private runtime folder: one that
// is not the user's alone is told, with the reason, instead of a start that never ends.
bool checkRuntimeFolder(TavrimelAppBootstrap &app)
{
    QString folder;
    QString reason;
    KivQtCommonLib::Platform::Refusal refusal;
    if (KivQtCommonLib::Platform::userRuntimeFolder(&folder, &reason, &refusal))
        return true;
    prepareEarlyMessage(app);
    appShellDialogs()->showPrivateFileRefused(refusal);
    return false;
}

// Refusals met while the program runs (a file in the private folder that is not the user's
// alone) reach the user as a notice, for as long as the pass lasts. They come from any thread.
class RefusalNotices
{
public:
    RefusalNotices()
    {
        KivQtCommonLib::Platform::setRefusalListener([](const KivQtCommonLib::Platform::Refusal &refusal) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [refusal] { appShellDialogs()->notePrivateFileRefused(refusal); },
                Qt::QueuedConnection);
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
    // Only Exit or the session's end ends the program: before the main window shows, a notice
    // may be the one window, and its closing would end it.
    QApplication::setQuitOnLastWindowClosed(false);
    auto window = std::make_unique<TavrimelAppMainWindow>();
    TavrimelAppBootstrap *app = window->appBootstrap();
    exitCode = 0;
    if (!checkRuntimeFolder(*app)) {
        exitCode = AppRuntimeFolderRefusedExitCode;
        return false;
    }
    const RefusalNotices refusalNotices;
    if (!window->startRunMgr(previousExitCode)) {
        if (app->isSettingsUnreadable())
            exitCode = AppSettingsUnreadableExitCode;
        return false;
    }
    const std::unique_ptr<IKivAppPowerNotifier> power = createAppPowerNotifier();
    QObject::connect(power.get(), &IKivAppPowerNotifier::powerEvent, app, &TavrimelAppBootstrap::onPowerEvent);
    // Ending the session ends the program as its tray's Exit does.
    KivQtCommonLib::Platform::TerminationSignals termination;
    QObject::connect(&termination, &KivQtCommonLib::Platform::TerminationSignals::terminationRequested, window.get(),
                     [mainWindow = window.get()](int signalNumber) {
                         KIV_LOG_WARN(QStringLiteral("termination requested by signal %1").arg(signalNumber));
                         mainWindow->trayAction_exitClick();
                     });
    // A lost display: the program stops as its Exit does, before Qt ends the process.
    const KivAppDisplayLossWatch displayLoss(AppDisplayLostExitCode, [&window] {
        if (!window)
            return;
        window->trayAction_exitClick();
        window.reset();
    });
    if (hook)
        hook(app, pass);
    exitCode = QApplication::exec();
    // The stop step runs while the application object still exists.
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
