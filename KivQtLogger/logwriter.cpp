/*
 * Writes the logger's own file on a separate thread and, in contrast to the shared writer, keeps
 * it open between batches. At start run() continues today's newest file if it has room; before
 * each batch ensureWritableFile() swaps a full file for a new one. If no file can be opened, the
 * thread ends and refuses further records.
 */
#include "logwriter.h"

#include "corelog.h"
#include "kivqtlogger.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>

namespace QtLog {

LogWriter::LogWriter(const LoggerConfig &config) : LogWriterBase(config)
{
    // Each run begins its part of the log with a line of asterisks.
    appendRecord(LogRecord::now(QStringLiteral(__FILE__), __LINE__, m_name, LevelInfo, QString(103, QLatin1Char('*'))));
    // Starting after the asterisks are queued makes them the first record the thread finds.
    start();
}

LogWriter::~LogWriter()
{
    stopAndWait();
}

QString LogWriter::formatLine(const LogRecord &record)
{
    return QStringLiteral("%1    %2    %3(%4)    %5")
        .arg(logTimeText(record.timeMs), levelName(record.level), record.file, QString::number(record.line), oneLineText(record.text));
}

// Only the start passes reuse as true. A full file is followed by a new name that carries the time
// to the second.
QString LogWriter::chooseLogFile(bool reuse) const
{
    if (reuse) {
        const QFileInfo newest = newestFile(listLogFiles(todayFilesPattern()));
        if (!newest.filePath().isEmpty() && newest.size() < m_maxByteLen)
            return newest.absoluteFilePath();
    }
    return QStringLiteral("%1/%2_%3.log")
        .arg(m_path, m_name, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")));
}

bool LogWriter::ensureWritableFile(QFile &file, QTextStream &stream)
{
    // The size is tested between batches, so a file can outgrow the limit by what one batch adds.
    if (file.isOpen() && file.size() < m_maxByteLen)
        return true;
    // The stream is detached first because that flushes its buffered text into the file, which
    // must still be open.
    stream.setDevice(nullptr);
    file.close();
    const QString path = chooseLogFile(false);
    QString error;
    if (!openToAppend(file, path, error)) {
        KIV_CORE_LOG(error);
        return false;
    }
    attachStream(stream, file);
    removeOldLogFiles(path);
    return true;
}

void LogWriter::run()
{
    removeOldLogFiles(QString());
    QFile file;
    QString error;
    if (!openToAppend(file, chooseLogFile(true), error)) {
        KIV_CORE_LOG(error);
        refuseFurtherRecords();
        return;
    }
    QTextStream stream;
    attachStream(stream, file);
    startErrorClock();

    QVector<LogRecord> batch;
    for (;;) {
        clearErrorAfterPause();
        if (!ensureWritableFile(file, stream))
            break;
        takeBatch(batch);
        // Read once and used for both decisions below: were the flag read again at the end, a stop
        // arriving during the write could end the loop with records still queued.
        const bool stopping = isStopping();
        // Records accepted before the stop are written, not dropped.
        if (stopping)
            batch += takeRemaining();
        writeRecords(file, stream, batch);
        if (stopping)
            break;
    }
    stream.setDevice(nullptr);
    file.close();
    refuseFurtherRecords();
    KIV_CORE_LOG(QStringLiteral("日志模块线程退出"));
}

} // namespace QtLog
