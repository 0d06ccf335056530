#pragma once

namespace TavrimelApp {

class KivAppDesktopCaptureRectEditCache;

// What the desktop capture editor needs of the run manager: the working copy of the capture
// areas (null before the run-option cache exists) and the capture speed.
class IKivAppDesktopCaptureSettings
{
public:
    virtual ~IKivAppDesktopCaptureSettings() = default;
    virtual KivAppDesktopCaptureRectEditCache *getDesktopCaptureEditCache() const = 0;
    virtual int getDesktopCaptureSpeed() const = 0;
    virtual void setDesktopCaptureSpeed(int speed) = 0;
};

} // namespace TavrimelApp
