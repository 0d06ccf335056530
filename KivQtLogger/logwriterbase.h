#pragma once

#include "logrecord.h"

#include <QElapsedTimer>
#include <QFileInfoList>
#include <QMutex>
#include <QThread>
#include <QVector>
#include <QWaitCondition>

#include <atomic>

class QFile;
class QTextStream;

namespace QtLog {

// What both writer threads share: the record queue, the level test, batch writing with
// line cutting, the pause after a write failure, and pruning of old files.
class LogWriterBase : public QThread
{
public:
    explicit LogWriterBase(const LogFileConfig &config);
    ~LogWriterBase() override;

    // Any thread. False when the record is refused (level, disabled, paused or stopping).
    bool appendRecord(const LogRecord &record);

    void setLevel(int level) { m_level.store(level, std::memory_order_relaxed); }
    int level() const { return m_level.load(std::memory_order_relaxed); }
    bool enabled() const { return m_enabled; }
    // The folder in use; an empty or unusable configured folder is replaced by the fallback log's.
    QString path() const { return m_path; }

protected:
    // Derived destructors call this first, so the thread never sees a half-destroyed object.
    void stopAndWait();
    bool isStopping() const { return m_stop.load(); }

    // One pass: empties batch and swaps it with the queued records unless writing is paused,
    // then sleeps about 50 ms. Handing the emptied buffer back keeps its memory warm for callers.
    void takeBatch(QVector<LogRecord> &batch);
    // After the stop: every record still queued; nothing is accepted any more.
    QVector<LogRecord> takeRemaining();
    // The thread ended: records would only pile up, so refuse them.
    void refuseFurtherRecords();

    void startErrorClock() { m_errorClock.start(); }
    void clearErrorAfterPause();

    // False after a write failure: the stream is detached, the file closed, writing paused.
    bool writeRecords(QFile &file, QTextStream &stream, const QVector<LogRecord> &batch);
    virtual QString lineFor(const LogRecord &record) const = 0;

    QString todayFilesPattern() const;
    QFileInfoList listLogFiles(const QString &pattern) const;
    // Deletes the oldest files of the name while there are maxFileCount or more; never openFile.
    void removeOldLogFiles(const QString &openFile);

    static QDateTime creationTime(const QFileInfo &file);
    static QFileInfo newestFile(const QFileInfoList &files);
    static qint64 fileSize(const QString &path);
    static bool sameFile(const QString &a, const QString &b);
    static void attachStream(QTextStream &stream, QFile &file);
    // Opens the log file at `path` to append text, made when missing; what is not a regular file
    // (a pipe would hold the writer until something reads it) is refused with `error`.
    static bool openToAppend(QFile &file, const QString &path, QString &error);

    const bool m_enabled;
    const int m_maxByteLen;
    const int m_maxFileCount;
    const QString m_name;
    const QString m_path;
    const int m_maxFlushSize;

private:
    bool flushed(QFile &file, QTextStream &stream);
    bool failWrite(QFile &file, QTextStream &stream);

    std::atomic<int> m_level;
    QVector<LogRecord> m_queue; // guarded by m_mutex
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_error{false};
    const int m_errorPause = 60;
    QMutex m_mutex;
    QWaitCondition m_passWait;
    QElapsedTimer m_errorClock; // writer thread only
};

} // namespace QtLog
