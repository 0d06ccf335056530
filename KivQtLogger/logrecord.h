#pragma once

#include <QString>

namespace QtLog {

// One queued log entry. The time is kept as a number so that the caller's thread
// does not pay for turning it into text; the writer formats it.
struct LogRecord
{
    QString file;
    int line = 0;
    QString loggerName;
    int level = 0;
    QString text;
    qint64 timeMs = 0; // local call time, milliseconds since the epoch

    static LogRecord now(const QString &file, int line, const QString &loggerName, int level,
                         const QString &text);
};

// Settings of one log file family; the process log and the shared log have the same fields.
struct LogFileConfig
{
    bool enabled = false;
    int level = 0;
    int maxByteLen = 300000000;
    int maxFileCount = 10;
    QString name;
    QString path;
    int maxFlushSize = 1024;
};

struct LoggerConfig : LogFileConfig
{
};

struct SharedLoggerConfig : LogFileConfig
{
};

QString levelName(int level);

// "yyyy-MM-dd hh:mm:ss.zzz" in local time.
QString logTimeText(qint64 timeMs);

// A record's text as it goes into its one line: line breaks and the other control characters
// are written as escapes ("\n", "\r", "\t", "\x1b", "\u2028"), so that no text, wherever it
// came from, can end a log line or make one up.
QString oneLineText(const QString &text);

} // namespace QtLog

// The writer queues grow under the callers' lock; let reallocation move records bitwise.
Q_DECLARE_TYPEINFO(QtLog::LogRecord, Q_MOVABLE_TYPE);
