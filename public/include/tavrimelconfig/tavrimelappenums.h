#pragma once

// The numbers the desktop program shares between its parts: what it plays, the ctrl flags of the
// playing modes and how its main window shows. The values are stored in the run-option cache and
// published in shared memory, so they never change.

#include "tavrimellight/tavrimellightinfo.h"

#include <QMetaType>

namespace TavrimelApp {

// A ctrl flag names a playing mode and the matching allow-control bit of a light; other values
// name a plug-in entry of the settings, which is why signatures carry plain ints beside these.
enum KivCtrlFlag : int {
    CtrlFlagScene = 1,
    CtrlFlagDesktopCapture = Tavrimel::ALLOW_CTRL_DESKTOP_CAPTURE,
    CtrlFlagAudioCapture = Tavrimel::ALLOW_CTRL_AUDIO_CAPTURE,
    CtrlFlagChroma = Tavrimel::ALLOW_CTRL_CHROMA,
    CtrlFlagOverwolf = Tavrimel::ALLOW_CTRL_OVERWOLF,
};

// The app mode takes the ctrl flag of the playing mode, or one of these.
enum KivAppMode : int {
    AppModeNone = 0,
    // Nothing plays; the stored start-up scene applies.
    AppModeIdle = 1,
};

// The four live modes a user can choose to play.
constexpr bool isPlayingModeFlag(int mode)
{
    return mode == CtrlFlagDesktopCapture || mode == CtrlFlagAudioCapture || mode == CtrlFlagChroma
        || mode == CtrlFlagOverwolf;
}

// What the program ever stores or publishes as its app mode; any other value lights capture bits
// that no mode of the program asked for.
constexpr bool isAppMode(int mode)
{
    return mode == AppModeNone || mode == AppModeIdle || isPlayingModeFlag(mode);
}

enum KivShowType : int {
    ShowTypeNone = 0,
    ShowTypeShown = 1,
    ShowTypeHidden = 2,
    ShowTypeMinimised = 3,
};

} // namespace TavrimelApp

Q_DECLARE_METATYPE(TavrimelApp::KivShowType)
