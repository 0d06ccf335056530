/*
 * Builds logger configuration XML from key and value pairs, writes it as Logger.config, and reads
 * log files back as lists of lines. Tests join the element strings in the order the loader should
 * meet them and pass the result to writeConfig(). The readers return empty results for files they
 * can't open, so a missing log looks the same as an empty one.
 */
#pragma once

// Small fixtures for the logger tests: config files in a temporary folder and log file readers.

#include "corelog.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QPair>
#include <QStringList>
#include <QTextStream>
#include <QVector>

namespace LogTest {

using Settings = QVector<QPair<QString, QString>>;

// Values are inserted without XML escaping, so callers must avoid quotes, ampersands and angle
// brackets. The pair LogLevel and Warn becomes <add key="LogLevel" value="Warn"/>.
inline QString settingsXml(const Settings &settings)
{
    QString xml;
    for (const auto &setting : settings)
        xml += QStringLiteral("<add key=\"%1\" value=\"%2\"/>").arg(setting.first, setting.second);
    return xml;
}

inline QString loggerElement(const QString &name, const Settings &settings)
{
    return QStringLiteral("<Logger name=\"%1\">%2</Logger>").arg(name, settingsXml(settings));
}

inline QString sharedElement(const Settings &settings)
{
    return QStringLiteral("<SharedLogger>%1</SharedLogger>").arg(settingsXml(settings));
}

using KivTest::writeFile;

inline bool writeConfig(const QString &configDir, const QString &elements)
{
    return writeFile(configDir + QStringLiteral("/Logger.config"),
                     QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<configuration>%1</configuration>\n")
                         .arg(elements)
                         .toUtf8());
}

inline QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    // Text ending in a newline splits into one extra empty string: "a\nb\n" gives "a", "b" and "".
    // Dropping it makes the list size equal the number of written lines, and zero for an empty
    // file.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Every line of the folder's log files, files in name order.
inline QStringList readFolderLines(const QString &folder, const QString &pattern = QStringLiteral("*.log"))
{
    QStringList lines;
    // A folder that doesn't exist lists no files, so the result is then empty too.
    const QStringList files = QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
    for (const QString &name : files)
        lines += readLines(folder + QLatin1Char('/') + name);
    return lines;
}

inline QString coreLogText()
{
    QFile file(QtLog::coreLogFilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace LogTest
