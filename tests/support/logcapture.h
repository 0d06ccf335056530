#pragma once

// Makes the process logger hand every line to the test instead of its files, at every level.

#include "kivqtlogger.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

class LogCapture : public QtLog::IQtLoggerEx
{
public:
    bool start()
    {
        const QString logger = QStringLiteral("kivtest");
        QFile config(dir.filePath(QStringLiteral("Logger.config")));
        if (!dir.isValid() || !config.open(QIODevice::WriteOnly))
            return false;
        config.write(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<configuration>\n"
                                    "  <Logger name=\"%1\">\n"
                                    "    <add key=\"EnableLogger\" value=\"true\"/>\n"
                                    "    <add key=\"LogLevel\" value=\"Debug\"/>\n"
                                    "    <add key=\"LogPath\" value=\"../Logs\"/>\n"
                                    "  </Logger>\n</configuration>\n")
                         .arg(logger)
                         .toUtf8());
        config.close();
        return CreateLoggerInstance(dir.path(), logger, this, QString());
    }

    ~LogCapture() override { DisposeLoggerInstance(); }

    void log(const std::string &, const int &, const int &level, const std::string &text) override
    {
        QMutexLocker locker(&mutex);
        records.append(Record{level, QString::fromStdString(text), QThread::currentThreadId()});
        if (level >= echoLevel)
            std::fprintf(stderr, "log[%d] %s\n", level, text.c_str());
    }

    // Lines at this level and above also go to stderr, for tests whose story is in the log.
    void setEchoLevel(int level) { echoLevel = level; }

    // Every line at minLevel or above, oldest first.
    QStringList lines(int minLevel = QtLog::LevelDebug) const
    {
        QMutexLocker locker(&mutex);
        QStringList result;
        for (const auto &record : records) {
            if (record.level >= minLevel)
                result << record.text;
        }
        return result;
    }

    // Every line of the thread that logged `text` first, oldest first: lines of one thread keep
    // their order, while other threads' lines fall between them as the scheduler has it.
    QStringList linesOfThreadOf(const QString &text) const
    {
        QMutexLocker locker(&mutex);
        const auto first = std::find_if(records.cbegin(), records.cend(), [&text](const Record &r) { return r.text == text; });
        QStringList result;
        if (first == records.cend())
            return result;
        for (const auto &record : records) {
            if (record.thread == first->thread)
                result << record.text;
        }
        return result;
    }

    // Lines at exactly `level` that contain `part`.
    int count(const QString &part, int level) const
    {
        QMutexLocker locker(&mutex);
        int found = 0;
        for (const auto &record : records)
            found += record.level == level && record.text.contains(part) ? 1 : 0;
        return found;
    }

    // Lines of any level that are exactly `text`.
    int countExact(const QString &text) const
    {
        QMutexLocker locker(&mutex);
        int found = 0;
        for (const auto &record : records)
            found += record.text == text ? 1 : 0;
        return found;
    }

    void clear()
    {
        QMutexLocker locker(&mutex);
        records.clear();
    }

private:
    struct Record
    {
        int level;
        QString text;
        Qt::HANDLE thread;
    };

    QTemporaryDir dir;
    mutable QMutex mutex;
    QList<Record> records;
    int echoLevel = QtLog::LevelFatal + 1;
};
