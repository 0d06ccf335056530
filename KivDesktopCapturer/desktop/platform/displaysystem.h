#pragma once

#include "desktop/platform/qtscreensnapshot.h"

#include <QList>
#include <QRect>
#include <QString>

#include <memory>

namespace KivDesktopCapturer {

// One entry of the system's display enumeration.
struct DisplayDevice
{
    QString name;
    // False when the device's current mode could not be read; `error` then tells why.
    bool modeRead = true;
    int error = 0;
    // The current mode: position in the virtual desktop and size in pixels.
    QRect geometry;
    // Pixels per inch; only logged.
    double dpi = 0;
};

// The system's view of the screens, as the screen watcher reads it on its own thread.
class DisplaySystem
{
public:
    virtual ~DisplaySystem() = default;

    virtual QtScreenList qtScreens() = 0;
    virtual int monitorCount() = 0;
    virtual QRect virtualDesktop() = 0;
    // In enumeration order; `lastError` is the last system error of the walk (0 for none).
    virtual QList<DisplayDevice> displayDevices(int &lastError) = 0;

    // The XRandR monitors of the X display; without one, only Qt's screens (no devices).
    // Create it on the GUI thread.
    static std::unique_ptr<DisplaySystem> create();
};

} // namespace KivDesktopCapturer
