#pragma once

#include <QCoreApplication>

namespace TavrimelApp {

// The two dialogs the program shell runs on its own: the crash notice the run manager shows for
// the first crash code, and the update offer of the start step. The shell reaches them through
// this seam so that tests answer them and the real dialogs plug in at one place.
class IKivAppShellDialogs
{
public:
    virtual ~IKivAppShellDialogs() = default;

    // Runs the notice of a crash code modally over the main window; true when the user chose
    // to restart the program, false to quit it.
    virtual bool runCrashNotice(int crashCode) = 0;
    // Looks for a newer build and offers it; true when the user accepted and the installer
    // waits (`updateApp` has stored its path), which ends the program.
    virtual bool runStartupUpdateCheck() = 0;
    // The stop step lets go of whatever the update check kept.
    virtual void disposeUpdateCheck() = 0;
};

// Until the crash-report dialog and the update check exist: a question box with the notice's
// texts, and no update.
class KivAppShellDialogs : public IKivAppShellDialogs
{
    Q_DECLARE_TR_FUNCTIONS(TavrimelApp::KivAppShellDialogs)

public:
    bool runCrashNotice(int crashCode) override;
    bool runStartupUpdateCheck() override { return false; }
    void disposeUpdateCheck() override {}
};

// The dialogs in use: the program's own unless a test installed others (null restores them).
IKivAppShellDialogs *appShellDialogs();
void setAppShellDialogs(IKivAppShellDialogs *dialogs);

} // namespace TavrimelApp
