/*
 * Fans each record out to the logger's own writer and, if enabled, the shared one, unless a sink
 * was given, which then receives everything instead. Level changes arrive from the watcher's
 * thread, go to the writer concerned, and lead to a fresh activeMinimumLevel, which lets callers
 * skip building texts nobody takes.
 */
#include "loggeracc.h"

#include "configfilewatcher.h"
#include "logsharedwriter.h"
#include "logwriter.h"

#include <algorithm>
#include <limits>

namespace QtLog {

// m_watcher is declared last and so built last: its thread can call back as soon as it runs, and
// the writers must exist by then.
LoggerAcc::LoggerAcc(const LoggerConfig &loggerConfig, const SharedLoggerConfig &sharedConfig,
                     const QString &configDir, IQtLoggerEx *sink, const QString &subFolder)
    : m_loggerName(loggerConfig.name),
      m_writer(new LogWriter(loggerConfig)),
      m_sharedWriter(sharedConfig.enabled ? new LogSharedWriter(sharedConfig) : nullptr),
      m_writerRunning(m_writer->isRunning()),
      m_sink(sink),
      m_watcher(new ConfigFileWatcher(this, configDir, loggerConfig, sharedConfig, subFolder))
{
}

LoggerAcc::~LoggerAcc()
{
    m_disposing.store(true);
    // The watcher goes first: a level change arriving on its thread must not meet a deleted writer.
    m_watcher.reset();
    m_writer.reset();
    m_sharedWriter.reset();
    m_sink = nullptr;
}

void LoggerAcc::log(const QString &file, const int &line, const int &level, const QString &text)
{
    if (m_disposing.load())
        return;
    if (m_sink) {
        m_sink->log(file.toStdString(), line, level, text.toStdString());
        return;
    }
    const LogRecord record = LogRecord::now(file, line, m_loggerName, level, text);
    if (m_sharedWriter)
        m_sharedWriter->appendRecord(record);
    m_writer->appendRecord(record);
}

void LoggerAcc::onLogLevelChanged(const int &level)
{
    m_writer->setLevel(level);
    publishActiveLevel();
}

void LoggerAcc::onSharedLogLevelChanged(const int &level)
{
    if (m_sharedWriter)
        m_sharedWriter->setLevel(level);
    publishActiveLevel();
}

void LoggerAcc::publishActiveLevel() const
{
    // The sink takes every record unfiltered.
    int lowest = m_sink ? std::numeric_limits<int>::min() : LevelOff;
    // The lowest level of the enabled writers wins: with the own log at 3 and the shared log at 2,
    // the result is 2. With no sink and no enabled writer it stays LevelOff.
    for (const LogWriterBase *writer : {static_cast<const LogWriterBase *>(m_writer.get()),
                                        static_cast<const LogWriterBase *>(m_sharedWriter.get())}) {
        if (writer && writer->enabled())
            lowest = std::min(lowest, writer->level());
    }
    activeMinimumLevel.store(lowest);
}

} // namespace QtLog
