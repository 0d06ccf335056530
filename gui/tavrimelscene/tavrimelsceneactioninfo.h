#pragma once

#include "tavrimelsceneactioninfobase.h"

namespace TavrimelApp {

class TavrimelSceneModelInfo;

// One light's action inside one scene.
class TavrimelSceneActionInfo : public TavrimelSceneActionInfoBase
{
    Q_OBJECT

public:
    // An empty id gets a new UUID text.
    explicit TavrimelSceneActionInfo(const QString &actionId = QString());
    TavrimelSceneActionInfo(const TavrimelSceneActionInfo &other);
    TavrimelSceneActionInfo &operator=(const TavrimelSceneActionInfo &other);

    QString getActionId() const { return actionId; }
    QString getDeviceId() const { return deviceId; }
    // Sets the light and fits the parameters to what it can show.
    void setDeviceId(const QString &id);

    // Drops what the light cannot show: light types it lacks, colour on a main light whose
    // colour is on its background light, temperatures outside its range or on lights without one.
    // Unchanged while the light is unknown.
    void fitToDevice();
    // Every light type the light has takes the template's parameter, then the action is fitted.
    // The template's names are left to the caller.
    void applyModelParams(const TavrimelSceneModelInfo &model);

private:
    QString actionId;
    QString deviceId;
};

} // namespace TavrimelApp
