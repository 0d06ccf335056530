/*
 * Appends queued records to a dated file on a thread of its own. The loop in run() moves to
 * another file when the current one has reached its size limit, takes a batch and writes it; on a
 * stop it adds whatever is still queued, writes once more and ends. The chosen path is carried
 * from batch to batch, while the open file is not.
 */
#include "logsharedwriter.h"

#include "corelog.h"

#include <QDate>
#include <QFile>
#include <QTextStream>

namespace QtLog {

LogSharedWriter::LogSharedWriter(const SharedLoggerConfig &config) : LogWriterBase(config)
{
    // Started here and not in the base class, because run() and lineFor() resolve to this class
    // only once its own construction has begun.
    start();
}

LogSharedWriter::~LogSharedWriter()
{
    // The thread must end before m_current, which it uses, is destroyed.
    stopAndWait();
}

QString LogSharedWriter::formatLine(const LogRecord &record)
{
    return QStringLiteral("%1    %2    %3    %4(%5)    %6")
        .arg(logTimeText(record.timeMs), levelName(record.level), record.loggerName, record.file,
             QString::number(record.line), oneLineText(record.text));
}

// Tries today's newest file, then the plain day file, then the numbered ones: with the day file
// and "_1" full and "_2" absent, it returns "_2". usable() rejects current, so an existing file
// that was just full or failed to open is not picked again.
QString LogSharedWriter::chooseLogFile(const QString &current) const
{
    const auto usable = [&](const QString &candidate) {
        return fileSize(candidate) < m_maxByteLen && !sameFile(candidate, current);
    };
    const QFileInfo newest = newestFile(listLogFiles(todayFilesPattern()));
    if (!newest.filePath().isEmpty() && usable(newest.absoluteFilePath()))
        return newest.absoluteFilePath();

    const QString date = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    const QString dayFile = QStringLiteral("%1/%2_%3.log").arg(m_path, m_name, date);
    if (usable(dayFile))
        return dayFile;
    for (int counter = 1;; ++counter) {
        const QString next = QStringLiteral("%1/%2_%3_%4.log").arg(m_path, m_name, date).arg(counter);
        if (!QFile::exists(next) || usable(next))
            return next;
    }
}

void LogSharedWriter::writeBatch(const QVector<LogRecord> &batch)
{
    QFile file;
    QString error;
    // A failed open is answered with one other file; if that fails too, this batch is not written.
    if (!openToAppend(file, m_current, error)) {
        m_current = chooseLogFile(m_current);
        if (!openToAppend(file, m_current, error))
            return;
    }
    QTextStream stream;
    attachStream(stream, file);
    writeRecords(file, stream, batch);
    // Taking the device away flushes the stream's buffer, which has to happen while the file is
    // still open.
    stream.setDevice(nullptr);
}

void LogSharedWriter::run()
{
    removeOldLogFiles(QString());
    m_current = chooseLogFile(QString());
    startErrorClock();

    QVector<LogRecord> batch;
    for (;;) {
        clearErrorAfterPause();
        if (fileSize(m_current) >= m_maxByteLen) {
            m_current = chooseLogFile(m_current);
            removeOldLogFiles(m_current);
        }
        takeBatch(batch);
        const bool stopping = isStopping();
        if (stopping)
            batch += takeRemaining();
        if (!batch.isEmpty())
            writeBatch(batch);
        if (stopping)
            break;
    }
    refuseFurtherRecords();
    KIV_CORE_LOG(QStringLiteral("日志模块线程退出"));
}

} // namespace QtLog
