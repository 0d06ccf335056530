/*
 * Holds one process-wide shell pointer and falls back to a shell that refuses each request, so
 * callers get a usable reference before any install.
 */
#include "ikivapprunmgrshell.h"

#include <atomic>

namespace TavrimelApp {

namespace {

class KivAppNoRunMgrShell : public IKivAppRunMgrShell
{
public:
    bool runCrashNotice(int) override { return false; }
    IMainWindowStackedContent *createPlayingCover(const QString &, const QString &, int) override { return nullptr; }
    IMainWindowStackedContent *createAudioCapturerCover() override { return nullptr; }
};

// Not owned: replacing or clearing it deletes nothing, so the shell must outlive its use.
std::atomic<IKivAppRunMgrShell *> s_installedShell{nullptr};

} // namespace

void installAppRunMgrShell(IKivAppRunMgrShell *shell)
{
    s_installedShell.store(shell);
}

IKivAppRunMgrShell &installedAppRunMgrShell()
{
    static KivAppNoRunMgrShell noShell;
    IKivAppRunMgrShell *shell = s_installedShell.load();
    return shell ? *shell : noShell;
}

} // namespace TavrimelApp
