#pragma once

namespace TavrimelApp {

class IKivAppDesktopCaptureSettings;
class IKivAppModeHolder;
class IKivAppPlayingModes;
class KivAppAudioCapturerEditCache;
class KivAppDesktopCaptureRectEditCache;

// What an editor or cover made without its collaborators takes from the process's run manager.
// Each is null while no run manager, or no run-option cache, exists.
IKivAppPlayingModes *processPlayingModes();
IKivAppModeHolder *processAppModeHolder();
IKivAppDesktopCaptureSettings *processDesktopCaptureSettings();
KivAppDesktopCaptureRectEditCache *processDesktopCaptureEditCache();
KivAppAudioCapturerEditCache *processAudioCapturerEditCache();

} // namespace TavrimelApp
