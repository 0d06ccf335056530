#pragma once

#include <functional>

class QString;

namespace TavrimelApp {

// The dialogs the program shell runs on its own: the crash notice the run manager shows for
// the first crash code, the update offer of the start step, the notice of a settings file
// that cannot be read and the notice of a private folder or file that is refused. The shell reaches them through
// this seam so that tests answer them and the real dialogs plug in at one place.
class IKivAppShellDialogs
{
public:
    virtual ~IKivAppShellDialogs() = default;

    // Runs the notice of a crash code modally over the main window; true when the user chose
    // to restart the program, false to quit it.
    virtual bool runCrashNotice(int crashCode) = 0;
    // Looks for a newer build and offers it without waiting for the server: `answered` runs once
    // the check is over (it may run before this returns), with true when the user accepted and
    // the installer waits (`updateApp` has stored its path), which ends the program.
    virtual void runStartupUpdateCheck(const std::function<void(bool accepted)> &answered) = 0;
    // The stop step lets go of whatever the update check kept.
    virtual void disposeUpdateCheck() = 0;
    // Tells the user that the settings file at `path` cannot be read and what to do; the program
    // then ends.
    virtual void showSettingsUnreadable(const QString &path) = 0;
    // Tells the user that a folder or file at `path` that must be theirs alone is not, and why
    // (`reason`): modally where the program then ends, or as a notice that stays while it runs.
    virtual void showPrivateFileRefused(const QString &path, const QString &reason) = 0;
    virtual void notePrivateFileRefused(const QString &path, const QString &reason) = 0;
    // Tells the user, as a notice that stays while the program runs, that a port the suite needs
    // is held by another user.
    virtual void notePortTaken(const QString &message) = 0;
};

// The crash notice with its report export, and the update checker with its update dialog.
class KivAppShellDialogs : public IKivAppShellDialogs
{
public:
    bool runCrashNotice(int crashCode) override;
    void runStartupUpdateCheck(const std::function<void(bool accepted)> &answered) override;
    void disposeUpdateCheck() override;
    void showSettingsUnreadable(const QString &path) override;
    void showPrivateFileRefused(const QString &path, const QString &reason) override;
    void notePrivateFileRefused(const QString &path, const QString &reason) override;
    void notePortTaken(const QString &message) override;
};

// The dialogs in use: the program's own unless a test installed others (null restores them).
IKivAppShellDialogs *appShellDialogs();
void setAppShellDialogs(IKivAppShellDialogs *dialogs);

} // namespace TavrimelApp
