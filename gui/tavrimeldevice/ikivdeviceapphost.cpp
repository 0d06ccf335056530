#include "ikivdeviceapphost.h"

#include <atomic>

namespace TavrimelApp {

namespace {
std::atomic<IKivDeviceAppHost *> installedHost{nullptr};
}

void SetKivDeviceAppHost(IKivDeviceAppHost *host)
{
    installedHost.store(host);
}

IKivDeviceAppHost *GetKivDeviceAppHost()
{
    return installedHost.load();
}

} // namespace TavrimelApp
