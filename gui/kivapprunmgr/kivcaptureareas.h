#pragma once

#include "kivcapturedevicesdata.h"

#include <QLatin1Char>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace TavrimelApp {

// Helpers of the caches whose named areas (capture rectangles, Chroma zones) take light segments.

// " A B" for the names A and B: how the caches list area names in their log lines.
inline QString blankPrefixedNames(const QStringList &names)
{
    QString text;
    for (const QString &name : names)
        text += QLatin1Char(' ') + name;
    return text;
}

// Area name -> segments of one light: the segments given for `areaName` go into `area`, those
// given for any other name come out of it. An empty list adds no light.
inline void assignSegments(Tavrimel::KivCaptureDevicesData &area, const QString &areaName, const QString &deviceId,
                           const QMap<QString, QList<int>> &areaSegments)
{
    QList<int> elsewhere;
    for (auto it = areaSegments.cbegin(); it != areaSegments.cend(); ++it) {
        if (it.key() != areaName)
            elsewhere.append(it.value());
        else if (!it.value().isEmpty())
            area.appendDevice(deviceId, it.value());
    }
    if (!elsewhere.isEmpty())
        area.removeDevice(deviceId, elsewhere);
}

} // namespace TavrimelApp
