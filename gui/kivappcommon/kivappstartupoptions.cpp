/*
 * Hands out the registered start-up options, or a shared object that stores nothing; the
 * registered object is not owned and must be unregistered before it dies.
 */
#include "kivappstartupoptions.h"

#include <atomic>

namespace TavrimelApp {

namespace {

std::atomic<IKivAppStartupOptions *> s_startupOptions{nullptr};

} // namespace

IKivAppStartupOptions &getAppStartupOptions()
{
    static KivAppNoStartupOptions none;
    IKivAppStartupOptions *options = s_startupOptions.load();
    return options ? *options : none;
}

void setAppStartupOptions(IKivAppStartupOptions *options)
{
    s_startupOptions.store(options);
}

} // namespace TavrimelApp
