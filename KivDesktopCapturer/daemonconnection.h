#pragma once

#include <memory>

namespace KivDesktopCapturer {

// The service's hold on the daemon connection library; tests put a scripted one in its place.
class DaemonConnection
{
public:
    virtual ~DaemonConnection() = default;

    // Opens the library's connection thread; this program never writes the discovery state.
    virtual bool init() = 0;
    virtual void dispose() = 0;
    // True while the library's connection thread is alive.
    virtual bool checkState() = 0;

    static std::unique_ptr<DaemonConnection> createLibraryConnection();
};

} // namespace KivDesktopCapturer
