/*
 * Queues log records from many threads and gives the one writer thread the tools to turn them into
 * files. A record enters the queue in appendRecord, leaves it in a batch through takeBatch and
 * reaches the disk through writeRecords, which asks the derived class for the text of each line.
 * The mutex guards the queue; the stop and error flags are atomic, so callers can test them
 * without it. A failed write closes the file and raises the error flag, which refuses new records
 * until clearErrorAfterPause lowers it. At shutdown stopAndWait must run before takeRemaining can
 * count as the final drain.
 */
#include "logwriterbase.h"

#include "corelog.h"
#include "platform/regularfileopen.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>
#include <QTextStream>

namespace QtLog {

namespace {
// Appending does not wake the writer, so this is also about the longest a record waits for the
// next pass.
constexpr int kPassMs = 50;
constexpr int kDefaultFlushSize = 1024;

QString usableFolder(const LogFileConfig &config)
{
    // An empty path would put the files at the root of the file system.
    if (!config.path.trimmed().isEmpty()) {
        const QString folder = QDir(config.path).absolutePath();
        if (QDir().mkpath(folder) && QFileInfo(folder).isWritable())
            return folder;
    }
    const QString fallback = QDir(coreLogFolder()).absolutePath();
    QDir().mkpath(fallback);
    // A disabled writer takes no records, so its unusable folder is not worth a message.
    if (config.enabled)
        KIV_CORE_LOG(QStringLiteral("日志路径不可用：\"%1\"，改用：%2").arg(config.path, fallback));
    return fallback;
}
} // namespace

LogWriterBase::LogWriterBase(const LogFileConfig &config)
    : m_enabled(config.enabled),
      m_maxByteLen(config.maxByteLen),
      m_maxFileCount(config.maxFileCount),
      m_name(config.name),
      m_path(usableFolder(config)),
      // A size below 1 cannot cut lines; such a setting gets the usual size.
      m_maxFlushSize(config.maxFlushSize >= 1 ? config.maxFlushSize : kDefaultFlushSize),
      m_level(config.level)
{
}

LogWriterBase::~LogWriterBase()
{
    // Does nothing more when a derived destructor has already called it: wait() returns at once
    // for a thread that has ended or never started.
    stopAndWait();
}

bool LogWriterBase::appendRecord(const LogRecord &record)
{
    // Tested without the mutex, so a refused record costs its caller only a few atomic reads.
    if (m_error.load() || m_stop.load() || !m_enabled || record.level < level())
        return false;
    QMutexLocker lock(&m_mutex);
    // Checked again under the lock: the final drain must see every accepted record.
    if (m_stop.load())
        return false;
    m_queue.append(record);
    return true;
}

void LogWriterBase::stopAndWait()
{
    {
        QMutexLocker lock(&m_mutex);
        // Set under the mutex: takeBatch tests the flag and starts its wait under the same lock,
        // so the wake-up cannot fall between the two and be lost.
        m_stop.store(true);
        m_passWait.wakeAll();
    }
    wait();
}

void LogWriterBase::takeBatch(QVector<LogRecord> &batch)
{
    // Done before locking, so callers of appendRecord do not wait while the old records are
    // destroyed.
    batch.clear();
    QMutexLocker lock(&m_mutex);
    // While writing is paused the batch stays empty and the records already queued wait for a
    // later pass.
    if (!m_error.load())
        batch.swap(m_queue);
    if (!m_stop.load())
        m_passWait.wait(&m_mutex, kPassMs);
}

QVector<LogRecord> LogWriterBase::takeRemaining()
{
    QVector<LogRecord> rest;
    QMutexLocker lock(&m_mutex);
    rest.swap(m_queue);
    return rest;
}

void LogWriterBase::refuseFurtherRecords()
{
    QMutexLocker lock(&m_mutex);
    // Stopping and clearing happen under one lock, so no record can slip in between and stay in
    // the queue.
    m_stop.store(true);
    m_queue.clear();
}

void LogWriterBase::clearErrorAfterPause()
{
    if (m_error.load() && m_errorClock.elapsed() > m_errorPause) {
        m_error.store(false);
        m_errorClock.restart();
    }
}

bool LogWriterBase::flushed(QFile &file, QTextStream &stream)
{
    stream.flush();
    // Bytes still held by the file after a flush did not reach the system, which counts as a
    // failure too.
    return stream.status() == QTextStream::Ok && file.bytesToWrite() == 0;
}

bool LogWriterBase::failWrite(QFile &file, QTextStream &stream)
{
    // The stream lets go of the file before it closes. Its failed status would stick and block
    // later writes, so it is reset as well.
    stream.setDevice(nullptr);
    stream.resetStatus();
    file.close();
    m_error.store(true);
    return false;
}

bool LogWriterBase::writeRecords(QFile &file, QTextStream &stream, const QVector<LogRecord> &batch)
{
    if (batch.isEmpty())
        return true;
    if (!file.isOpen())
        return failWrite(file, stream);
    const int flushSize = m_maxFlushSize;
    // Characters written since the last flush, line ends not counted.
    int pending = 0;
    for (const LogRecord &record : batch) {
        const QString line = lineFor(record);
        const int length = line.size();
        if (pending + length > flushSize) {
            if (!flushed(file, stream))
                return failWrite(file, stream);
            pending = 0;
        }
        if (length < flushSize) {
            stream << line << '\n';
            pending += length;
            continue;
        }
        // A long line becomes several lines of flushSize characters and the rest.
        int offset = 0;
        // With a flush size of 1024, a line of 2500 characters gives pieces of 1024 and 1024, each
        // flushed, and a rest of 452 that counts as pending. A line of exactly 1024 leaves no
        // rest, so no empty line follows it.
        while (length - offset >= flushSize) {
            int piece = flushSize;
            // Never split a surrogate pair: both halves would turn into replacement characters.
            if (piece > 1 && line.at(offset + piece - 1).isHighSurrogate())
                --piece;
            stream << line.midRef(offset, piece) << '\n';
            offset += piece;
            if (!flushed(file, stream))
                return failWrite(file, stream);
        }
        pending = length - offset;
        if (pending > 0)
            stream << line.midRef(offset) << '\n';
    }
    if (pending > 0 && !flushed(file, stream))
        return failWrite(file, stream);
    return true;
}

QString LogWriterBase::todayFilesPattern() const
{
    // The date is read at each call, so after midnight the pattern stops matching the files of the
    // day before.
    return QStringLiteral("%1_%2*.log").arg(m_name, QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
}

QFileInfoList LogWriterBase::listLogFiles(const QString &pattern) const
{
    return QDir(m_path).entryInfoList({pattern}, QDir::Files, QDir::Name);
}

void LogWriterBase::removeOldLogFiles(const QString &openFile)
{
    struct Candidate
    {
        QString path;
        QDateTime created;
    };
    QVector<Candidate> files;
    const QFileInfoList listed = listLogFiles(m_name + QStringLiteral("*.log"));
    // In the fallback folder a writer named as the program matches the core log, which is not its own.
    const QString coreLog = QFileInfo(coreLogFilePath()).absoluteFilePath();
    for (const QFileInfo &info : listed) {
        if (info.absoluteFilePath() != coreLog)
            files.append({info.absoluteFilePath(), creationTime(info)});
    }

    const QDateTime roundStart = QDateTime::currentDateTime();
    QSet<QString> kept; // files that must stay or could not be deleted
    if (!openFile.isEmpty())
        kept.insert(QFileInfo(openFile).absoluteFilePath());
    // Stops one below the limit, which leaves room for a new file: with a limit of 5 and 7 files,
    // 3 are deleted. Each turn shortens the list or adds to `kept`, so the loop ends even when
    // files cannot be deleted.
    while (files.size() >= m_maxFileCount) {
        int oldest = -1;
        for (int i = 0; i < files.size(); ++i) {
            // Files that appeared since this round began are left alone; another process may just
            // have made them.
            if (kept.contains(files[i].path) || files[i].created >= roundStart)
                continue;
            if (oldest < 0 || files[i].created < files[oldest].created)
                oldest = i;
        }
        if (oldest < 0)
            break;
        if (QFile::remove(files[oldest].path))
            files.removeAt(oldest);
        else
            kept.insert(files[oldest].path);
    }
}

QDateTime LogWriterBase::creationTime(const QFileInfo &file)
{
    const QDateTime born = file.birthTime();
    // Some file systems record no birth time; the last change stands in for it.
    return born.isValid() ? born : file.lastModified();
}

QFileInfo LogWriterBase::newestFile(const QFileInfoList &files)
{
    QFileInfo newest;
    QDateTime newestTime;
    for (const QFileInfo &info : files) {
        const QDateTime created = creationTime(info);
        // On equal times the earlier entry of the list wins; an empty list gives an empty
        // QFileInfo.
        if (!newestTime.isValid() || created > newestTime) {
            newest = info;
            newestTime = created;
        }
    }
    return newest;
}

qint64 LogWriterBase::fileSize(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : 0;
}

bool LogWriterBase::sameFile(const QString &a, const QString &b)
{
    // Compares absolute paths as text, so a link and its target count as different files.
    return !a.isEmpty() && !b.isEmpty() && QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

void LogWriterBase::attachStream(QTextStream &stream, QFile &file)
{
    stream.setDevice(&file);
    stream.setCodec("UTF-8");
    // A mark would land in the middle of a file that is being appended to.
    stream.setGenerateByteOrderMark(false);
}

bool LogWriterBase::openToAppend(QFile &file, const QString &path, QString &error)
{
    const Platform::RegularFileOpen opened =
        Platform::openRegularFile(path, file, error, QIODevice::Append | QIODevice::Text);
    // Append mode creates a missing file, so Missing can only mean that a part of the path before
    // the file name is not there.
    if (opened == Platform::RegularFileOpen::Missing)
        error = QStringLiteral("[%1]: no such folder").arg(path);
    else if (opened == Platform::RegularFileOpen::Refused)
        error = QStringLiteral("[%1]: %2").arg(path, error);
    return opened == Platform::RegularFileOpen::Opened;
}

} // namespace QtLog
