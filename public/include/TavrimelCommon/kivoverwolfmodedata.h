#pragma once

#include "tavrimelparaminfo.h"

#include <QString>

namespace Tavrimel {

// One light mode a game event can trigger: a light parameter with its id, name and logo.
class KivOverwolfModeData : public TavrimelParamInfo
{
public:
    KivOverwolfModeData() = default;
    KivOverwolfModeData(const KivOverwolfModeData &other) = default;
    KivOverwolfModeData &operator=(const KivOverwolfModeData &other) = default;
    ~KivOverwolfModeData() override = default;

    QString getModeId() const { return modeId; }
    void setModeId(const QString &id) { modeId = id; }
    QString getModeName() const { return modeName; }
    void setModeName(const QString &name) { modeName = name; }
    QString getModeLogo() const { return modeLogo; }
    void setModeLogo(const QString &logo) { modeLogo = logo; }
    bool isDefault() const { return defaultMode; }
    void setDefault(bool isDefault) { defaultMode = isDefault; }

private:
    QString modeId;
    QString modeName;
    QString modeLogo;
    bool defaultMode = false;
};

} // namespace Tavrimel
