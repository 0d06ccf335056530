#pragma once

#include "tavrimelsceneparaminfo.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>

namespace TavrimelApp {

// What an action or a template gives each light type (0 main light, 2 background light), and
// the template whose parameter it carries.
class TavrimelSceneActionInfoBase : public QObject
{
    Q_OBJECT

public:
    TavrimelSceneActionInfoBase() = default;
    TavrimelSceneActionInfoBase(const TavrimelSceneActionInfoBase &other);
    TavrimelSceneActionInfoBase &operator=(const TavrimelSceneActionInfoBase &other);
    ~TavrimelSceneActionInfoBase() override;

    QString getModelName() const { return modelName; }
    QString getModelDisplayName() const { return modelDisplayName; }
    void setModelInfo(const QString &name, const QString &displayName);

    QList<int> getLightTypes() const;
    bool hasParam(int lightType) const;
    TavrimelSceneParamInfo *getParam(int lightType) const;

    // A parameter that differs from the stored one (or a new one) makes the action hand-set.
    void setParam(int lightType, const Tavrimel::TavrimelParamInfo &param);
    void setPowerOn(int lightType);
    void setPowerOff(int lightType);
    void clearParams();
    void copyFrom(const TavrimelSceneActionInfoBase &other);
    bool isEqual(const TavrimelSceneActionInfoBase &other) const;

    // The light type from the column at `index`, then its parameter from the next five.
    void readParamRow(const QList<QVariant> &row, int &index);

protected:
    // The light type's parameter, added (mode 0) when missing.
    TavrimelSceneParamInfo *ensureParam(int lightType);
    void removeParam(int lightType);

private:
    void setPowerParam(int lightType, int mode);

    QString modelName;
    QString modelDisplayName;
    std::map<int, std::unique_ptr<TavrimelSceneParamInfo>> params;
};

} // namespace TavrimelApp
