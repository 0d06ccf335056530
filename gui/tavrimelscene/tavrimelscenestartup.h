#pragma once

#include <QString>

namespace TavrimelApp {

// Where the application keeps the id of the scene it applies at start (its run-option cache),
// handed to the scene run manager when it is made.
class ITavrimelSceneStartupHolder
{
public:
    virtual ~ITavrimelSceneStartupHolder() = default;
    virtual QString getSceneIdStartup() = 0;
    virtual void setSceneIdStartup(const QString &sceneId) = 0;
};

} // namespace TavrimelApp
