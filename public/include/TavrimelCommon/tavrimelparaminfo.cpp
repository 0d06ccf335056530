/*
 * Holds one light state as a mode plus the fields that mode uses, and turns colour flows into
 * comma-separated text and back. Each setParam_ form resets the record and then fills in its own
 * fields; setParam_cf hands its text to parseParam_cf, which cuts it into groups of four for
 * parseStep. getParam_cf builds the text from the flow's JSON form, and isEqual compares flows
 * through that text.
 */
#include "tavrimelparaminfo.h"

#include "qtcommonlib.h"

#include <QJsonArray>
#include <QStringList>

namespace Tavrimel {

namespace {

constexpr int kPartsPerStep = 4;

TavrimelFlowTuple parseStep(const QStringList &parts, int first)
{
    TavrimelFlowTuple step;
    step.duration = KivQtCommonLib::parseUShortValue(parts.at(first), 0);
    step.mode = KivQtCommonLib::parseUShortValue(parts.at(first + 1), 0);
    // A parsed 300 is stored as 44, since 300 - 256 = 44.
    step.value = KivQtCommonLib::parseNonNegativeIntValue(parts.at(first + 2), 0);
    // The stored field is 8 bits wide: a larger number keeps its low byte.
    step.bright = static_cast<uint8_t>(KivQtCommonLib::parseUShortValue(parts.at(first + 3), 0));
    return step;
}

} // namespace

void TavrimelParamInfo::clearParam()
{
    paramMode = ParamMode_None;
    bright = 0;
    rgb = 0;
    ct = 0;
    cf = TavrimelCfInfo();
}

void TavrimelParamInfo::setParam_rgb(uint32_t color, uint8_t brightness)
{
    clearParam();
    rgb = color;
    paramMode = ParamMode_Rgb;
    bright = brightness;
}

void TavrimelParamInfo::setParam_ct(uint32_t temperature, uint8_t brightness)
{
    clearParam();
    ct = temperature;
    paramMode = ParamMode_Ct;
    bright = brightness;
}

void TavrimelParamInfo::setParam_cf(const QString &text)
{
    clearParam();
    paramMode = ParamMode_Cf;
    parseParam_cf(text);
}

void TavrimelParamInfo::setParam_powerOn()
{
    clearParam();
    paramMode = ParamMode_PowerOn;
}

void TavrimelParamInfo::setParam_powerOff()
{
    clearParam();
    paramMode = ParamMode_PowerOff;
}

void TavrimelParamInfo::limitColorTemperature(uint32_t maxCt, uint32_t minCt)
{
    // The mode is not checked, so a ct of 0 left by another mode is raised to minCt too.
    if (ct > maxCt)
        ct = maxCt;
    else if (ct < minCt)
        ct = minCt;
}

QString TavrimelParamInfo::getParam_cf() const
{
    // The same step list the light commands carry, so stored and sent flows cannot drift apart.
    QJsonArray json;
    // Element 2 of the array is read below as the step list, so this depends on the order in which
    // the array is filled.
    ParseTavrimelCfInfoToJson(cf, json);
    return QStringLiteral("%1,%2,%3").arg(cf.getCount()).arg(cf.getAction()).arg(json.at(2).toString());
}

void TavrimelParamInfo::parseParam_cf(const QString &text)
{
    QStringList parts = text.split(QLatin1Char(','));
    // Without count, action and at least one more part the whole flow is reset, old steps
    // included.
    if (parts.size() < 3) {
        cf = TavrimelCfInfo();
        return;
    }
    // Each takeFirst drops the head, so the steps start at index 0 of the rest: "1,0,500,1,255,80"
    // leaves four parts, which make one step.
    cf.setCount(static_cast<int>(KivQtCommonLib::parseNonNegativeIntValue(parts.takeFirst(), 0)));
    cf.setAction(static_cast<int>(KivQtCommonLib::parseNonNegativeIntValue(parts.takeFirst(), 0)));

    std::vector<TavrimelFlowTuple> steps;
    // A trailing incomplete group is ignored: with 6 parts left only first = 0 passes, because 4 +
    // 4 > 6.
    for (int first = 0; first + kPartsPerStep <= parts.size(); first += kPartsPerStep)
        steps.push_back(parseStep(parts, first));
    if (!steps.empty())
        cf.setTuples(steps);
}

bool TavrimelParamInfo::isValidParam_cf() const
{
    return paramMode == ParamMode_Cf && cf.getTupleCount() > 0;
}

bool TavrimelParamInfo::isEqual(const TavrimelParamInfo &other) const
{
    if (paramMode != other.paramMode)
        return false;
    switch (paramMode) {
    case ParamMode_Rgb:
        return bright == other.bright && rgb == other.rgb;
    case ParamMode_Ct:
        return bright == other.bright && ct == other.ct;
    case ParamMode_Cf:
        return getParam_cf() == other.getParam_cf();
    // The other modes use no further field, so the same mode is enough and a differing brightness
    // does not count.
    default:
        return true;
    }
}

} // namespace Tavrimel
