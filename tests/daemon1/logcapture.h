/*
 * Writes a logger configuration into a temporary folder, passes itself to the logger created from
 * that folder, and keeps each received text with its level in memory. log() appends to one list,
 * which lines() and count() read and clear() empties, all under the same mutex. A test should
 * check installed before it relies on the records, because it stays false when the configuration
 * can't be opened.
 */
#pragma once

// Collects every log line of the process logger, so tests can check what was logged.

#include "kivqtlogger.h"

#include <QFile>
#include <QMutex>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>

class LogCapture : public QtLog::IQtLoggerEx
{
public:
    LogCapture()
    {
        QFile config(dir.filePath(QStringLiteral("Logger.config")));
        if (!config.open(QIODevice::WriteOnly))
            return;
        config.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<configuration>\n"
                     "  <Logger name=\"daemon1test\">\n"
                     "    <add key=\"EnableLogger\" value=\"true\"/>\n"
                     "    <add key=\"LogLevel\" value=\"Debug\"/>\n"
                     "    <add key=\"LogPath\" value=\"../Logs\"/>\n"
                     "  </Logger>\n</configuration>\n");
        // Closing flushes the buffered text, so the file is complete before the logger is created
        // from its folder.
        config.close();
        installed = CreateLoggerInstance(dir.path(), QStringLiteral("daemon1test"), this, QString());
    }
    // This body runs before the members are destroyed, so the mutex and the list still exist while
    // the logger is disposed.
    ~LogCapture() override { DisposeLoggerInstance(); }

    void log(const std::string &, const int &, const int &level, const std::string &text) override
    {
        QMutexLocker locker(&mutex);
        records.append(qMakePair(level, QString::fromStdString(text)));
    }

    QStringList lines(int minLevel = QtLog::LevelDebug) const
    {
        QMutexLocker locker(&mutex);
        QStringList result;
        for (const auto &record : records) {
            if (record.first >= minLevel)
                result << record.second;
        }
        return result;
    }

    // Matches the level exactly, whereas lines() takes it as a minimum.
    int count(const QString &part, int level) const
    {
        QMutexLocker locker(&mutex);
        int found = 0;
        for (const auto &record : records) {
            if (record.first == level && record.second.contains(part))
                ++found;
        }
        return found;
    }

    void clear()
    {
        QMutexLocker locker(&mutex);
        records.clear();
    }

    bool installed = false;

private:
    QTemporaryDir dir;
    mutable QMutex mutex;
    QList<QPair<int, QString>> records;
};
