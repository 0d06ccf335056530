/*
 * Shares one startup holder across the program through an atomic pointer that is not owned here
 * and reads null until a holder is set.
 */
#include "tavrimelscenestartup.h"

#include <atomic>

namespace TavrimelApp {

namespace {

std::atomic<ITavrimelSceneStartupHolder *> startupHolder{nullptr};

} // namespace

void setTavrimelSceneStartupHolder(ITavrimelSceneStartupHolder *holder)
{
    startupHolder.store(holder);
}

ITavrimelSceneStartupHolder *getTavrimelSceneStartupHolder()
{
    return startupHolder.load();
}

} // namespace TavrimelApp
