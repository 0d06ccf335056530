#pragma once

namespace TavrimelApp {

// The application's playing mode as the device layer needs it: dialogs that preview a mode
// put back the one they found. The run manager installs itself while it exists.
class IKivAppModeHolder
{
public:
    virtual ~IKivAppModeHolder() = default;
    virtual int getAppMode() const = 0;
    virtual void setAppMode(int mode) = 0;
};

// Null while no run manager exists.
IKivAppModeHolder *GetKivAppModeHolder();
void SetKivAppModeHolder(IKivAppModeHolder *holder);

} // namespace TavrimelApp
