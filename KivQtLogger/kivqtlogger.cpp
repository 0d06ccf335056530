#include "kivqtlogger.h"

#include "logconfigloader.h"
#include "loggeracc.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QWaitCondition>

#include <atomic>

namespace {

// What GetLoggerInstance hands out. Callers keep the pointer for the length of a log call,
// possibly while another thread disposes the logger; the gate lets the dispose wait for
// calls in flight before the logger is destroyed, and turns later calls into no-ops.
class LoggerGate final : public QtLog::IQtLogger
{
public:
    void log(const QString &file, const int &line, const int &level, const QString &text) override
    {
        m_inFlight.fetch_add(1);
        if (QtLog::LoggerAcc *logger = m_current.load())
            logger->log(file, line, level, text);
        m_inFlight.fetch_sub(1);
    }

    QtLog::LoggerAcc *current() const { return m_current.load(); }
    void open(QtLog::LoggerAcc *logger) { m_current.store(logger); }

    QtLog::LoggerAcc *close()
    {
        QtLog::LoggerAcc *logger = m_current.exchange(nullptr);
        while (m_inFlight.load() > 0)
            QThread::yieldCurrentThread();
        return logger;
    }

private:
    std::atomic<QtLog::LoggerAcc *> m_current{nullptr};
    std::atomic<int> m_inFlight{0};
};

LoggerGate gate;
// Create and Dispose, one at a time; never held while a logger ends (it flushes and joins its writer).
QMutex lifecycleMutex;
QWaitCondition disposed; // disposing went false
bool disposing = false;  // guarded by lifecycleMutex

// Caller holds lifecycleMutex.
void waitUntilDisposed()
{
    while (disposing)
        disposed.wait(&lifecycleMutex);
}

} // namespace

std::atomic<int> QtLog::activeMinimumLevel{QtLog::LevelOff};

bool CreateLoggerInstance(const QString &configDir, const QString &loggerName, QtLog::IQtLoggerEx *sink,
                          const QString &subFolder)
{
    QMutexLocker lock(&lifecycleMutex);
    waitUntilDisposed();
    if (QtLog::LoggerAcc *existing = gate.current())
        return existing->writerRunning();
    QtLog::LogConfigLoader loader(configDir, loggerName, subFolder);
    if (!loader.load())
        return false;
    auto *logger = new QtLog::LoggerAcc(loader.loggerConfig(), loader.sharedLoggerConfig(), configDir, sink, subFolder);
    gate.open(logger);
    logger->publishActiveLevel();
    return logger->writerRunning();
}

QtLog::IQtLogger *GetLoggerInstance()
{
    return gate.current() ? &gate : nullptr;
}

void DisposeLoggerInstance()
{
    QMutexLocker lock(&lifecycleMutex);
    waitUntilDisposed();
    disposing = true;
    lock.unlock();
    delete gate.close();
    lock.relock();
    // After the delete: the watcher that publishes level changes has ended with the logger.
    QtLog::activeMinimumLevel.store(QtLog::LevelOff);
    disposing = false;
    disposed.wakeAll();
}
