/*
 * Reads and writes the playing mode through the run manager's option cache, fetched anew on each
 * call, and stays registered as the process-wide holder from construction to destruction.
 */
#include "kivappmodeholderrunmgr.h"

#include "kivapprunmgr/kivapprunoptioncache.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"

namespace TavrimelApp {

KivAppRunMgrModeHolder::KivAppRunMgrModeHolder(const TavrimelAppRunMgr &runMgr)
    : runMgr(runMgr)
{
    setAppModeHolder(this);
}

KivAppRunMgrModeHolder::~KivAppRunMgrModeHolder()
{
    // A holder registered later is left alone.
    if (getAppModeHolder() == this)
        setAppModeHolder(nullptr);
}

int KivAppRunMgrModeHolder::getAppMode() const
{
    const KivAppRunOptionCache *options = runMgr.runOptionCache();
    return options ? options->getAppMode() : 0;
}

void KivAppRunMgrModeHolder::setAppMode(int mode)
{
    if (KivAppRunOptionCache *options = runMgr.runOptionCache())
        options->setAppMode(mode);
}

} // namespace TavrimelApp
