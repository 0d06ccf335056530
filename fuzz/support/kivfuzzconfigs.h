#pragma once

// The shipped settings files, copied into the target's own folder and made the suite's settings,
// for targets whose readers look things up in them (rectangle templates, colour models).

#include "kivfuzz.h"
#include "tavrimelconfig.h"

#include <QDir>
#include <QFile>

namespace KivFuzz {

inline void useShippedConfigs()
{
    const QString folder = workDir() + QStringLiteral("/Configs");
    QDir().mkpath(folder);
    const QDir shipped(QStringLiteral(KIV_SHIPPED_CONFIGS));
    for (const QString &name : shipped.entryList({QStringLiteral("*.kiv")}, QDir::Files))
        QFile::copy(shipped.filePath(name), folder + QLatin1Char('/') + name);
    KivQtCommonLib::TavrimelConfig::setConfigDirPath(folder);
    if (!KivQtCommonLib::TavrimelConfig::loadInstance())
        qFatal("fuzz set-up failed: the shipped settings do not load");
}

} // namespace KivFuzz
