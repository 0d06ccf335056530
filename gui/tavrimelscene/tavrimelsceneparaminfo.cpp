#include "tavrimelsceneparaminfo.h"

#include <QObject>

namespace TavrimelApp {

QString TavrimelSceneParamInfo::getDisplayText() const
{
    switch (getParamMode()) {
    case 1: {
        const uint rgb = getRgb();
        return QStringLiteral("%1% (%2,%3,%4)")
            .arg(getBright())
            .arg((rgb >> 16) & 0xFF)
            .arg((rgb >> 8) & 0xFF)
            .arg(rgb & 0xFF);
    }
    case 2:
        return QStringLiteral("%1% %2k").arg(getBright()).arg(getCt());
    case 3:
        return QObject::tr("color flow");
    case 4:
        return QObject::tr("开灯");
    case 5:
        return QObject::tr("关灯");
    default:
        return QString();
    }
}

void TavrimelSceneParamInfo::readFromRow(const QList<QVariant> &row, int &index)
{
    const auto next = [&row, &index]() { return row.value(index++); };
    const int mode = next().toInt();
    const auto brightness = static_cast<uint8_t>(next().toUInt());
    const uint32_t temperature = next().toUInt();
    const uint32_t colour = next().toUInt();
    const QString flow = next().toString();
    // The mode's own setter keeps every value that mode uses; the others read 0.
    switch (mode) {
    case ParamMode_Rgb:
        setParam_rgb(colour, brightness);
        break;
    case ParamMode_Ct:
        setParam_ct(temperature, brightness);
        break;
    case ParamMode_PowerOn:
        setParam_powerOn();
        break;
    case ParamMode_PowerOff:
        setParam_powerOff();
        break;
    default:
        clearParam();
        break;
    }
    if (mode == ParamMode_Cf)
        setParam_cf(flow);
    else
        parseParam_cf(flow);
    setBright(brightness);
}

} // namespace TavrimelApp
