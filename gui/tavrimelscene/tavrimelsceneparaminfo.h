#pragma once

#include "TavrimelCommon/tavrimelparaminfo.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace TavrimelApp {

// The target of one light type (main or background light) of one light in a scene.
class TavrimelSceneParamInfo : public Tavrimel::TavrimelParamInfo
{
public:
    TavrimelSceneParamInfo() = default;
    explicit TavrimelSceneParamInfo(const Tavrimel::TavrimelParamInfo &other) : Tavrimel::TavrimelParamInfo(other) {}

    QString getDisplayText() const;
    // Mode, brightness, temperature, colour and flow text from five columns starting at
    // `index`, which moves past them.
    void readFromRow(const QList<QVariant> &row, int &index);
};

} // namespace TavrimelApp
