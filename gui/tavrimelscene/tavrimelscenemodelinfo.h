#pragma once

#include "tavrimelsceneactioninfobase.h"

namespace TavrimelApp {

struct KivSceneModelItem;

// A scene template: its name, display name, picture and one parameter under light type 0.
class TavrimelSceneModelInfo : public TavrimelSceneActionInfoBase
{
    Q_OBJECT

public:
    TavrimelSceneModelInfo() = default;
    TavrimelSceneModelInfo(const TavrimelSceneModelInfo &other);

    QString getLogo() const { return logo; }
    void initFromSetting(const KivSceneModelItem &item);

private:
    QString logo;
};

} // namespace TavrimelApp
