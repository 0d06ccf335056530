#pragma once

namespace TavrimelApp {

// The application's playing mode as the device layer needs it: dialogs that preview a mode
// put back the one they found. Handed in by whoever makes them; without one nothing is put back.
class IKivAppModeHolder
{
public:
    virtual ~IKivAppModeHolder() = default;
    virtual int getAppMode() const = 0;
    virtual void setAppMode(int mode) = 0;
};

} // namespace TavrimelApp
