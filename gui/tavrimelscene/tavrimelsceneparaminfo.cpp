/*
 * Formats a light's scene parameter as short text and restores one from a database row.
 */
#include "tavrimelsceneparaminfo.h"

#include <QObject>

namespace TavrimelApp {

QString TavrimelSceneParamInfo::getDisplayText() const
{
    switch (getParamMode()) {
    case Tavrimel::TavrimelParamInfo::ParamMode_Rgb: {
        // The colour is packed with red in the high byte: brightness 80 and 0xFF8000 give "80%
        // (255,128,0)".
        const uint rgb = getRgb();
        return QStringLiteral("%1% (%2,%3,%4)")
            .arg(getBright())
            .arg((rgb >> 16) & 0xFF)
            .arg((rgb >> 8) & 0xFF)
            .arg(rgb & 0xFF);
    }
    case Tavrimel::TavrimelParamInfo::ParamMode_Ct:
        return QStringLiteral("%1% %2k").arg(getBright()).arg(getCt());
    case Tavrimel::TavrimelParamInfo::ParamMode_Cf:
        return QObject::tr("color flow");
    case Tavrimel::TavrimelParamInfo::ParamMode_PowerOn:
        return QObject::tr("开灯");
    case Tavrimel::TavrimelParamInfo::ParamMode_PowerOff:
        return QObject::tr("关灯");
    // A mode without a case here yields an empty text.
    default:
        return QString();
    }
}

void TavrimelSceneParamInfo::readFromRow(const QList<QVariant> &row, int &index)
{
    // Each call moves on one column, so the reads below must keep the column order. Past the end
    // of the row, value() gives an invalid QVariant, which reads as zero or empty text.
    const auto next = [&row, &index]() { return row.value(index++); };
    // Every column as stored, also those the mode does not use.
    paramMode = next().toInt();
    bright = static_cast<uint8_t>(next().toUInt());
    ct = next().toUInt();
    rgb = next().toUInt();
    parseParam_cf(next().toString());
}

} // namespace TavrimelApp
