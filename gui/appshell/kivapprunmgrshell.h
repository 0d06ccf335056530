#pragma once

#include "kivapprunmgr/ikivapprunmgrshell.h"

namespace TavrimelApp {

// The run manager's needs answered by the shell's dialogs and parts in use, so that the doubles a
// test installs there answer the run manager as well.
class KivAppRunMgrShell : public IKivAppRunMgrShell
{
public:
    bool runCrashNotice(int crashCode) override;
    IMainWindowStackedContent *createPlayingCover(const QString &title, const QString &logo, int ctrlFlag) override;
    IMainWindowStackedContent *createAudioCapturerCover() override;
};

// The shell's one instance, for the run manager's constructor.
IKivAppRunMgrShell &appRunMgrShell();

} // namespace TavrimelApp
