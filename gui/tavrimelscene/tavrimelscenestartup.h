#pragma once

#include <QString>

namespace TavrimelApp {

// Where the application keeps the id of the scene it applies at start (its run manager).
class ITavrimelSceneStartupHolder
{
public:
    virtual ~ITavrimelSceneStartupHolder() = default;
    virtual QString getSceneIdStartup() = 0;
    virtual void setSceneIdStartup(const QString &sceneId) = 0;
};

// The holder installs itself for its lifetime and removes itself with null.
void setTavrimelSceneStartupHolder(ITavrimelSceneStartupHolder *holder);
ITavrimelSceneStartupHolder *getTavrimelSceneStartupHolder();

} // namespace TavrimelApp
