#pragma once

#include "kivlogger_export.h"

#include <QString>

#include <atomic>
#include <string>

namespace QtLog {

enum LogLevel { LevelDebug = 1, LevelInfo = 2, LevelWarn = 3, LevelError = 4, LevelFatal = 5 };

// Above every level: nothing is taken.
constexpr int LevelOff = LevelFatal + 1;

// The lowest level the process logger takes at the moment (LevelOff while there is none, or
// while it writes nothing). Only a hint for skipping work: the logger still filters each record.
extern KIVLOGGER_EXPORT std::atomic<int> activeMinimumLevel;

inline bool isLevelActive(int level)
{
    return level >= activeMinimumLevel.load(std::memory_order_relaxed);
}

class KIVLOGGER_EXPORT IQtLogger
{
public:
    virtual ~IQtLogger() = default;
    virtual void log(const QString &file, const int &line, const int &level, const QString &text) = 0;
};

// Optional sink a creator may hand in; records then bypass the writers.
class KIVLOGGER_EXPORT IQtLoggerEx
{
public:
    virtual ~IQtLoggerEx() = default;
    virtual void log(const std::string &file, const int &line, const int &level, const std::string &text) = 0;
};

class KIVLOGGER_EXPORT IVeskLevelChange
{
public:
    virtual ~IVeskLevelChange() = default;
    virtual void onLogLevelChanged(const int &level) = 0;
    virtual void onSharedLogLevelChanged(const int &level) = 0;
};

} // namespace QtLog

KIVLOGGER_EXPORT bool CreateLoggerInstance(const QString &configDir, const QString &loggerName,
                                           QtLog::IQtLoggerEx *sink, const QString &subFolder);
KIVLOGGER_EXPORT QtLog::IQtLogger *GetLoggerInstance();
KIVLOGGER_EXPORT void DisposeLoggerInstance();

// A log call checks the level first and then asks for the process logger; below the level, or
// without a logger, the text is never built.
#define KIV_LOG(level, text)                                                                   \
    do {                                                                                       \
        if (QtLog::isLevelActive(level)) {                                                     \
            if (QtLog::IQtLogger *kivLogger_ = GetLoggerInstance())                            \
                kivLogger_->log(QStringLiteral(__FILE__), __LINE__, (level), (text));          \
        }                                                                                      \
    } while (0)

#define KIV_LOG_DEBUG(text) KIV_LOG(QtLog::LevelDebug, text)
#define KIV_LOG_INFO(text) KIV_LOG(QtLog::LevelInfo, text)
#define KIV_LOG_WARN(text) KIV_LOG(QtLog::LevelWarn, text)
#define KIV_LOG_ERROR(text) KIV_LOG(QtLog::LevelError, text)
#define KIV_LOG_FATAL(text) KIV_LOG(QtLog::LevelFatal, text)
