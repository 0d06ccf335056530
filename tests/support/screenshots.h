#pragma once

// Where window tests save what a user sees: build-test/screenshots/, beside the binaries' folder.

#include <QCoreApplication>
#include <QDir>
#include <QString>

namespace KivTest {

inline QString screenshotPath(const QString &name)
{
    const QString folder = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../screenshots"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

} // namespace KivTest
