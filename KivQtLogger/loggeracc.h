#pragma once

#include "kivqtlogger.h"
#include "logrecord.h"

#include <atomic>
#include <memory>

class ConfigFileWatcher;

namespace QtLog {

class LogWriter;
class LogSharedWriter;

// The process logger: hands each record to the writers (or to the creator's sink).
class LoggerAcc : public IQtLogger, public IVeskLevelChange
{
public:
    LoggerAcc(const LoggerConfig &loggerConfig, const SharedLoggerConfig &sharedConfig, const QString &configDir,
              IQtLoggerEx *sink, const QString &subFolder);
    ~LoggerAcc() override;

    void log(const QString &file, const int &line, const int &level, const QString &text) override;
    void onLogLevelChanged(const int &level) override;
    void onSharedLogLevelChanged(const int &level) override;

    bool writerRunning() const { return m_writerRunning; }
    // Stores the lowest level that any of its outputs takes in QtLog::activeMinimumLevel.
    void publishActiveLevel() const;

private:
    QString m_loggerName;
    std::unique_ptr<LogWriter> m_writer;
    std::unique_ptr<LogSharedWriter> m_sharedWriter;
    bool m_writerRunning;
    IQtLoggerEx *m_sink;
    std::atomic<bool> m_disposing{false};
    std::unique_ptr<ConfigFileWatcher> m_watcher;
};

} // namespace QtLog
