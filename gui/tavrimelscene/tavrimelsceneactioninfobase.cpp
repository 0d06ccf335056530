/*
 * Stores one owned parameter per light type in a map and remembers which template they came from.
 * setModelInfo names the template; setParam and the power setters clear that name when they change
 * something. Copies are deep, so two actions do not share parameter objects.
 */
#include "tavrimelsceneactioninfobase.h"

namespace TavrimelApp {

// QObject cannot be copied, so the new object starts with a fresh one: no parent and no
// connections are taken over.
TavrimelSceneActionInfoBase::TavrimelSceneActionInfoBase(const TavrimelSceneActionInfoBase &other) : QObject()
{
    copyFrom(other);
}

TavrimelSceneActionInfoBase &TavrimelSceneActionInfoBase::operator=(const TavrimelSceneActionInfoBase &other)
{
    copyFrom(other);
    return *this;
}

TavrimelSceneActionInfoBase::~TavrimelSceneActionInfoBase() = default;

void TavrimelSceneActionInfoBase::setModelInfo(const QString &name, const QString &displayName)
{
    modelName = name;
    modelDisplayName = displayName;
}

QList<int> TavrimelSceneActionInfoBase::getLightTypes() const
{
    QList<int> types;
    for (const auto &entry : params)
        types.append(entry.first);
    return types;
}

bool TavrimelSceneActionInfoBase::hasParam(int lightType) const
{
    return params.count(lightType) != 0;
}

TavrimelSceneParamInfo *TavrimelSceneActionInfoBase::getParam(int lightType) const
{
    // The map keeps ownership; the pointer is dead after removeParam, clearParams or a copyFrom
    // into this object.
    const auto found = params.find(lightType);
    return found == params.end() ? nullptr : found->second.get();
}

void TavrimelSceneActionInfoBase::setParam(int lightType, const Tavrimel::TavrimelParamInfo &param)
{
    // An equal value returns early and so keeps the template name. A changed one is assigned in
    // place, which leaves pointers from getParam valid.
    TavrimelSceneParamInfo *current = getParam(lightType);
    if (current && current->isEqual(param))
        return;
    if (current)
        static_cast<Tavrimel::TavrimelParamInfo &>(*current) = param;
    else
        params[lightType] = std::make_unique<TavrimelSceneParamInfo>(param);
    modelName.clear();
}

void TavrimelSceneActionInfoBase::setPowerOn(int lightType)
{
    setPowerParam(lightType, Tavrimel::TavrimelParamInfo::ParamMode_PowerOn);
}

void TavrimelSceneActionInfoBase::setPowerOff(int lightType)
{
    setPowerParam(lightType, Tavrimel::TavrimelParamInfo::ParamMode_PowerOff);
}

void TavrimelSceneActionInfoBase::setPowerParam(int lightType, int mode)
{
    TavrimelSceneParamInfo *param = getParam(lightType);
    if (param && param->getParamMode() == mode)
        return;
    if (!param)
        param = ensureParam(lightType);
    if (mode == Tavrimel::TavrimelParamInfo::ParamMode_PowerOn)
        param->setParam_powerOn();
    else
        param->setParam_powerOff();
    modelName.clear();
}

void TavrimelSceneActionInfoBase::clearParams()
{
    params.clear();
}

void TavrimelSceneActionInfoBase::copyFrom(const TavrimelSceneActionInfoBase &other)
{
    // Without this test a self-copy would clear the parameters before reading them.
    if (this == &other)
        return;
    clearParams();
    modelName = other.modelName;
    modelDisplayName = other.modelDisplayName;
    for (const auto &entry : other.params)
        params[entry.first] = std::make_unique<TavrimelSceneParamInfo>(*entry.second);
}

bool TavrimelSceneActionInfoBase::isEqual(const TavrimelSceneActionInfoBase &other) const
{
    // With equal counts, finding each of our light types on the other side proves that both sets
    // match. Template names do not count.
    if (params.size() != other.params.size())
        return false;
    for (const auto &entry : params) {
        const TavrimelSceneParamInfo *theirs = other.getParam(entry.first);
        if (!theirs || !entry.second->isEqual(*theirs))
            return false;
    }
    return true;
}

void TavrimelSceneActionInfoBase::readParamRow(const QList<QVariant> &row, int &index)
{
    // With index 3 the light type comes from column 3 and readFromRow starts at column 4. A
    // missing column reads as 0, the main light.
    const int lightType = row.value(index++).toInt();
    ensureParam(lightType)->readFromRow(row, index);
}

TavrimelSceneParamInfo *TavrimelSceneActionInfoBase::ensureParam(int lightType)
{
    // operator[] adds an empty pointer for a new light type; filling it at once keeps null out of
    // the map, whose entries copyFrom and isEqual dereference unchecked.
    std::unique_ptr<TavrimelSceneParamInfo> &param = params[lightType];
    if (!param)
        param = std::make_unique<TavrimelSceneParamInfo>();
    return param.get();
}

void TavrimelSceneActionInfoBase::removeParam(int lightType)
{
    params.erase(lightType);
}

} // namespace TavrimelApp
