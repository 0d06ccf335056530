#pragma once

#include "platform/userruntimefolder.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <functional>

namespace TavrimelApp {

class KivMessageBox;

// The dialogs the program shell runs on its own: the crash notice the run manager shows for
// the first crash code, the update offer of the start step, the notice of a settings file
// that cannot be read, the notice of a private folder or file that is refused and the notice of a
// service list that cannot be read. The shell reaches them through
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
    // Tells the user that a folder or file that must be theirs alone is not, and why: modally
    // where the program then ends, or as a notice that stays while it runs.
    virtual void showPrivateFileRefused(const KivQtCommonLib::Platform::Refusal &refusal) = 0;
    virtual void notePrivateFileRefused(const KivQtCommonLib::Platform::Refusal &refusal) = 0;
    // Tells the user, as a notice that stays while the program runs, that a port the suite needs
    // is held by another user: one notice per cause and taking, a later message replacing the
    // shown one.
    virtual void notePortTaken(const QString &cause, const QString &message) = 0;
    // Closes the port notices: no port is taken any more, so a later taking is told again.
    virtual void closePortNotices() = 0;
    // Tells the user, once per list and service while the program runs, that the service list at
    // `listPath` cannot be read, so the service cannot run as one (see
    // KivServiceListNotice), and what to do.
    virtual void noteServiceListUnreadable(const QString &listPath, const QString &serviceName, bool runsAsChild) = 0;
};

// The crash notice with its report export, and the update checker with its update dialog.
class KivAppShellDialogs : public IKivAppShellDialogs
{
    Q_DECLARE_TR_FUNCTIONS(TavrimelApp::KivAppShellDialogs)

public:
    bool runCrashNotice(int crashCode) override;
    void runStartupUpdateCheck(const std::function<void(bool accepted)> &answered) override;
    void disposeUpdateCheck() override;
    void showSettingsUnreadable(const QString &path) override;
    void showPrivateFileRefused(const KivQtCommonLib::Platform::Refusal &refusal) override;
    void notePrivateFileRefused(const KivQtCommonLib::Platform::Refusal &refusal) override;
    void notePortTaken(const QString &cause, const QString &message) override;
    void closePortNotices() override;
    void noteServiceListUnreadable(const QString &listPath, const QString &serviceName, bool runsAsChild) override;

private:
    QHash<QString, QPointer<KivMessageBox>> portNotices;
    // One notice per cause and taking: a cause told is not told again once its box closed, until
    // the ports are free.
    QSet<QString> toldCauses;
    QSet<QString> toldServiceLists;
    bool crashNoticeUp = false;
};

// The dialogs in use: the program's own unless a test installed others (null restores them).
IKivAppShellDialogs *appShellDialogs();
void setAppShellDialogs(IKivAppShellDialogs *dialogs);

} // namespace TavrimelApp
