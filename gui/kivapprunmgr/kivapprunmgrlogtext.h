#pragma once

#include <QLatin1Char>
#include <QString>
#include <QStringList>

namespace TavrimelApp {

// " A B" for the names A and B: how the caches list area names in their log lines.
inline QString blankPrefixedNames(const QStringList &names)
{
    QString text;
    for (const QString &name : names)
        text += QLatin1Char(' ') + name;
    return text;
}

} // namespace TavrimelApp
