/*
 * Holds one process-wide device host in an atomic pointer; whoever installs it keeps ownership and
 * clears it.
 */
#include "ikivdeviceapphost.h"

#include <atomic>

namespace TavrimelApp {

namespace {

std::atomic<IKivDeviceAppHost *> s_deviceHost{nullptr};

} // namespace

IKivDeviceAppHost *getAppDeviceHost()
{
    return s_deviceHost.load();
}

void setAppDeviceHost(IKivDeviceAppHost *host)
{
    s_deviceHost.store(host);
}

} // namespace TavrimelApp
