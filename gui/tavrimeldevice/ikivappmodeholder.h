#pragma once

namespace TavrimelApp {

// The application's playing mode as the device layer needs it: dialogs that preview a mode
// put back the one they found. Handed in by whoever makes them, else the process-wide one.
class IKivAppModeHolder
{
public:
    virtual ~IKivAppModeHolder() = default;
    virtual int getAppMode() const = 0;
    virtual void setAppMode(int mode) = 0;
};

// The run manager's while it exists (it registers it), else null: nothing is kept or put back.
IKivAppModeHolder *getAppModeHolder();
void setAppModeHolder(IKivAppModeHolder *holder);

} // namespace TavrimelApp
