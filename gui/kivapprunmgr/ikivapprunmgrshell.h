#pragma once

#include <QString>

namespace TavrimelApp {

class IMainWindowStackedContent;

// What the run manager asks of the program shell above it: the crash notice, and the covers of
// the playing modes, which the areas above the run manager build.
class IKivAppRunMgrShell
{
public:
    virtual ~IKivAppRunMgrShell() = default;

    // Runs the notice of a crash code modally; true when the user chose to restart the program,
    // false to quit it.
    virtual bool runCrashNotice(int crashCode) = 0;
    // The cover of a mode that plays (desktop capture or a plug-in's mode); null for none.
    virtual IMainWindowStackedContent *createPlayingCover(const QString &title, const QString &logo, int ctrlFlag) = 0;
    // The audio capture editor, which is the cover of audio capture.
    virtual IMainWindowStackedContent *createAudioCapturerCover() = 0;
};

// The shell the program installed for run managers made without one (null uninstalls it).
// Without one a crash code quits the program and no mode gets a cover.
void installAppRunMgrShell(IKivAppRunMgrShell *shell);
IKivAppRunMgrShell &installedAppRunMgrShell();

} // namespace TavrimelApp
