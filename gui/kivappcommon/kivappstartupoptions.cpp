#include "kivappstartupoptions.h"

namespace TavrimelApp {

namespace {

IKivAppStartupOptions *s_options = nullptr;

} // namespace

IKivAppStartupOptions *appStartupOptions()
{
    return s_options ? s_options : runMgrStartupOptions();
}

void setAppStartupOptions(IKivAppStartupOptions *options)
{
    s_options = options;
}

} // namespace TavrimelApp
