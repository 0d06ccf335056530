/*
 * Holds one process-wide mode holder in an atomic pointer that is neither owned nor deleted here.
 */
#include "ikivappmodeholder.h"

#include <atomic>

namespace TavrimelApp {

namespace {

std::atomic<IKivAppModeHolder *> s_modeHolder{nullptr};

} // namespace

IKivAppModeHolder *getAppModeHolder()
{
    return s_modeHolder.load();
}

void setAppModeHolder(IKivAppModeHolder *holder)
{
    s_modeHolder.store(holder);
}

} // namespace TavrimelApp
