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

enum KivShowType : int {
    ShowTypeNone = 0,
    ShowTypeShown = 1,
    ShowTypeHidden = 2,
    ShowTypeMinimised = 3,
};

} // namespace TavrimelApp

Q_DECLARE_METATYPE(TavrimelApp::KivShowType)
