/*
 * Stores the level and text of log lines in memory for tests to count. start() writes a small
 * logger configuration into a temporary folder and registers the object, after which the logger
 * delivers through log(). One mutex guards the records, as lines may arrive while a test is
 * counting.
 */
#pragma once

// Hands every line of the process logger to the test instead of log files.

#include "kivqtlogger.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

class LogCapture : public QtLog::IQtLoggerEx
{
public:
    bool start()
    {
        QFile config(dir.filePath(QStringLiteral("Logger.config")));
        if (!dir.isValid() || !config.open(QIODevice::WriteOnly))
            return false;
        // The Logger name here has to agree with the name passed to CreateLoggerInstance below.
        config.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<configuration>\n"
                     "  <Logger name=\"connecttest\">\n"
                     "    <add key=\"EnableLogger\" value=\"true\"/>\n"
                     "    <add key=\"LogLevel\" value=\"Debug\"/>\n"
                     "    <add key=\"LogPath\" value=\"../Logs\"/>\n"
                     "  </Logger>\n</configuration>\n");
        // Closing flushes the buffered text to disk before the folder is handed to the logger.
        config.close();
        return CreateLoggerInstance(dir.path(), QStringLiteral("connecttest"), this, QString());
    }
    // Disposes of the logger before the mutex and records are destroyed, since members go after
    // the destructor body.
    ~LogCapture() override { DisposeLoggerInstance(); }

    void log(const std::string &, const int &, const int &level, const std::string &text) override
    {
        QMutexLocker locker(&mutex);
        records.append(qMakePair(level, QString::fromStdString(text)));
        if (level >= echoLevel)
            std::fprintf(stderr, "log[%d] %s\n", level, text.c_str());
    }

    // Lines at this level and above also go to stderr, for tests whose story is in the log.
    void setEchoLevel(int level) { echoLevel = level; }

    // Lines at exactly `level` that contain `part`.
    int count(const QString &part, int level) const
    {
        QMutexLocker locker(&mutex);
        int found = 0;
        for (const auto &record : records)
            found += record.first == level && record.second.contains(part) ? 1 : 0;
        return found;
    }

    int total() const
    {
        QMutexLocker locker(&mutex);
        return records.size();
    }

    void clear()
    {
        QMutexLocker locker(&mutex);
        records.clear();
    }

private:
    QTemporaryDir dir;
    // One above LevelFatal, so lines up to fatal are not echoed until setEchoLevel() lowers it.
    int echoLevel = QtLog::LevelFatal + 1;
    // Mutable so that the const methods count() and total() can lock it.
    mutable QMutex mutex;
    QList<QPair<int, QString>> records;
};
