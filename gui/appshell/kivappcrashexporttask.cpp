/*
 * Packs the crash and log folders into a zip on a thread of its own. run() works in a fixed order:
 * it lists what to take and sums the sizes, copies those files into a private work folder, then
 * zips the copies to the target path. Each step works from the list the one before it filled,
 * m_plan and then m_copied, so the order matters. The size sum made while planning is also what
 * progress is measured against. Other threads may ask for the skipped entries and the work folder
 * meanwhile, so a mutex guards those two.
 */
#include "kivappcrashexporttask.h"

#include "database/damagedfilekeeper.h"
#include "kivqtlogger.h"
#include "platform/kivappfolderdescriptor.h"
#include "qtcommonlib.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <algorithm>
#include <memory>

using KivQtCommonLib::pathCombine;

namespace TavrimelApp {

namespace {

const QString CrashFolderName = QStringLiteral("crashrpt");
const QString LogFolderName = QStringLiteral("Logs");
// Read size for copying and packing alike, so a huge log costs one chunk of memory at a time.
constexpr qint64 ZipChunkSize = 256 * 1024;
constexpr qint64 DefaultMaxBytes = qint64(1) << 30;
constexpr int DefaultMaxMilliseconds = 10 * 60 * 1000;
// The top folder is depth 0, so folders at depths 0 to 15 are listed and one at depth 16 is left
// out.
constexpr int MaxFolderDepth = 16;

// A name read from a folder is used as it stands, as one name inside that folder.
bool isOpaqueName(const QString &name)
{
    // copyEntry() splits the relative path at its slashes again, so a name holding one would turn
    // into two. A backslash passes here and is dealt with by archiveName().
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QString joined(const QString &dir, const QString &name)
{
    return dir.isEmpty() ? name : dir + QLatin1Char('/') + name;
}

// A backslash is a separator to the tools that unpack on Windows: the archive shows it as a name
// character of its own.
QString archiveName(const QString &relativePath)
{
    // "Logs/a\b.log" goes into the archive as "Logs/a_b.log"; the forward slashes between folders
    // stay.
    QString name = relativePath;
    return name.replace(QLatin1Char('\\'), QLatin1Char('_'));
}

void logCopyFailed(const QString &source)
{
    KIV_LOG_ERROR(QStringLiteral("KivAppCrashExportTask copyFile[%1] failed\uFF1Acopy failed. ").arg(source));
}

// A new folder of 0700 in the user's own cache folder: the copy is never seen by another user.
std::unique_ptr<QTemporaryDir> makePrivateWorkDir(QString &root)
{
    // root is filled before anything can fail, so the caller can name the folder in its log line.
    root = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (root.isEmpty() || !QDir().mkpath(root))
        return nullptr;
    // QTemporaryDir replaces the X's with random characters, so exports running side by side get
    // separate folders.
    auto work = std::make_unique<QTemporaryDir>(joined(root, QStringLiteral("export-XXXXXX")));
    if (!work->isValid())
        return nullptr;
    return work;
}

} // namespace

KivAppCrashExportTask::KivAppCrashExportTask(QObject *parent)
    : QThread(parent)
    , m_resourcesPath(KivQtCommonLib::getAppResourcesPath())
    , m_maxBytes(DefaultMaxBytes)
    , m_maxMilliseconds(DefaultMaxMilliseconds)
{
}

KivAppCrashExportTask::~KivAppCrashExportTask()
{
    // Neither call has anything to do for a thread that was never started, so an unused task is
    // destroyed at once.
    requestInterruption();
    wait();
}

void KivAppCrashExportTask::setTarget(const QString &targetDir, const QString &zipName)
{
    // run() reads both fields without a lock, so they must not change while it is running.
    m_targetDir = targetDir;
    m_zipName = zipName;
}

QString KivAppCrashExportTask::targetDir() const
{
    return m_targetDir;
}

QString KivAppCrashExportTask::zipName() const
{
    return m_zipName;
}

QString KivAppCrashExportTask::zipPath() const
{
    return pathCombine(m_targetDir, m_zipName);
}

void KivAppCrashExportTask::setResourcesPath(const QString &path)
{
    m_resourcesPath = path;
}

void KivAppCrashExportTask::setLimits(qint64 maxBytes, int maxMilliseconds)
{
    m_maxBytes = maxBytes;
    m_maxMilliseconds = maxMilliseconds;
}

QStringList KivAppCrashExportTask::skippedEntries() const
{
    // The caller gets a copy made under the lock, as the export may append to the list right
    // afterwards.
    QMutexLocker lock(&m_reportMutex);
    return m_skipped;
}

QString KivAppCrashExportTask::workDir() const
{
    // Still returns the last path after the folder has been removed, until the next run clears it.
    QMutexLocker lock(&m_reportMutex);
    return m_workDir;
}

QString KivAppCrashExportTask::proposedFileName(const QDateTime &time)
{
    // The fields have fixed widths, 17 digits in all, so the names sort by time; the milliseconds
    // tell apart two exports begun in the same second.
    return QStringLiteral("export%1.zip").arg(time.toString(QStringLiteral("yyyyMMddHHmmsszzz")));
}

void KivAppCrashExportTask::run()
{
    // Started first, so that planning uses up the time limit as well as copying.
    m_clock.start();
    // The task can be started again, so the lists and sums of an earlier run are cleared before
    // planning adds to them.
    m_plan.clear();
    m_copied.clear();
    {
        QMutexLocker lock(&m_reportMutex);
        m_skipped.clear();
        m_workDir.clear();
    }
    m_totalSize = 0;
    m_copiedSize = 0;
    m_zippedSize = 0;
    KivAppFolderDescriptor resources;
    QString error;
    // A resources folder that cannot be opened does not end the export: the plan stays empty, and
    // so does the archive.
    if (resources.open(m_resourcesPath, error)) {
        // Crash reports are planned first and so have first claim on the size and time limits; the
        // logs get what is left.
        planTopFolder(resources, CrashFolderName);
        planTopFolder(resources, LogFolderName);
    } else {
        KIV_LOG_WARN(QStringLiteral("KivAppCrashExportTask resources folder [%1]: %2").arg(m_resourcesPath, error));
    }
    KIV_LOG_WARN(QStringLiteral("KivAppCrashExportTask start. totalSize(%1)").arg(m_totalSize));

    QString workRoot;
    const std::unique_ptr<QTemporaryDir> work = makePrivateWorkDir(workRoot);
    if (!work) {
        KIV_LOG_ERROR(QStringLiteral("KivAppCrashExportTask failed : work folder not created in [%1]").arg(workRoot));
        emit finish(false);
        return;
    }
    {
        QMutexLocker lock(&m_reportMutex);
        // Set before planned() is emitted, so that a listener to that signal already finds the
        // path through workDir().
        m_workDir = work->path();
    }
    emit planned();

    copyTopFolder(resources, CrashFolderName, QStringLiteral("crash"));
    copyTopFolder(resources, LogFolderName, QStringLiteral("log"));

    // When the copying was interrupted no archive is started at all.
    const bool ok = !isInterruptionRequested() && zipCopies();
    // The work folder is ours alone: everything in it goes, hidden names too; links are removed,
    // never followed.
    if (!work->remove())
        KIV_LOG_WARN(QStringLiteral("KivAppCrashExportTask work folder [%1] not removed").arg(work->path()));
    // skippedEntries() hands over a copy, so the mutex is free while these lines are logged.
    for (const QString &skipped : skippedEntries())
        KIV_LOG_WARN(QStringLiteral("KivAppCrashExportTask left out [%1]").arg(skipped));
    if (!ok) {
        KIV_LOG_WARN(QStringLiteral("KivAppCrashExportTask stopped before its end"));
        emit finish(false);
        return;
    }
    emit progressChanged(100);
    // The full bar stays in sight a moment before the success page replaces it.
    for (int i = 0; i < 10 && !isInterruptionRequested(); ++i)
        msleep(50);
    // A stop request during the wait only shortens it, from at most 10 times 50 ms; the archive is
    // complete by then, so the result is still true.
    emit finish(true);
}

// The archive is its owner's alone from its first byte; half an archive would look like a
// complete export and is removed.
bool KivAppCrashExportTask::zipCopies()
{
    QFile file;
    QString error;
    // A failed open returns before the remove at the end, so this method then deletes nothing at
    // the target path.
    if (!openPrivateFileForWriting(zipPath(), file, error)) {
        KIV_LOG_WARN(QStringLiteral("KivAppCrashExportTask failed : zip file open failed: %1").arg(error));
        return false;
    }
    QuaZip zip(&file);
    bool ok = zip.open(QuaZip::mdCreate);
    // ok carries a failed zip.open() into the loop, which then stops at its first entry. With
    // nothing copied the loop does not run, and an archive without entries counts as a success.
    for (const Entry &entry : qAsConst(m_copied)) {
        ok = ok && !isInterruptionRequested() && zipFile(zip, entry);
        if (!ok)
            break;
    }
    // Closing writes the zip's central directory, so an error can still turn up here; the zip's
    // and the file's error states are read only afterwards.
    zip.close();
    if (zip.getZipError() != 0) {
        KIV_LOG_ERROR(QStringLiteral("KivAppCrashExportTask failed : zip file close failed[%1]").arg(zip.getZipError()));
        ok = false;
    }
    ok = ok && file.error() == QFileDevice::NoError;
    file.close();
    if (!ok)
        QFile::remove(zipPath());
    return ok;
}

void KivAppCrashExportTask::skip(const QString &relativePath, const QString &reason)
{
    // The mutex is not recursive: calling this with m_reportMutex already held would block the
    // export for good.
    QMutexLocker lock(&m_reportMutex);
    m_skipped << QStringLiteral("%1: %2").arg(relativePath, reason);
}

bool KivAppCrashExportTask::timeIsUp() const
{
    // The clock runs from the top of run(), so this is one limit for the whole export and not one
    // for each file. QElapsedTimer takes -1 as a limit that never expires.
    return m_clock.hasExpired(m_maxMilliseconds);
}

void KivAppCrashExportTask::planTopFolder(const KivAppFolderDescriptor &resources, const QString &name)
{
    KivAppFolderDescriptor folder;
    QString error;
    // A top folder that does not exist is no loss, for instance when nothing has crashed yet, and
    // goes unreported; other errors are recorded.
    if (resources.openFolder({name}, folder, error))
        planFolder(folder, name, 0);
    else if (error != KivAppFolderDescriptor::goneError())
        skip(name, error);
}

void KivAppCrashExportTask::planFolder(const KivAppFolderDescriptor &folder, const QString &relativeDir, int depth)
{
    QList<KivAppFolderDescriptor::Entry> entries;
    QString error;
    if (!folder.list(entries, error)) {
        skip(relativeDir, error);
        return;
    }
    for (const KivAppFolderDescriptor::Entry &entry : qAsConst(entries)) {
        // A stop request ends the listing without a record, while the time limit below goes on and
        // records each entry it still meets.
        if (isInterruptionRequested())
            return;
        const QString relative = joined(relativeDir, entry.name);
        if (!isOpaqueName(entry.name)) {
            skip(relative, QStringLiteral("not a plain name"));
            continue;
        }
        if (timeIsUp()) {
            skip(relative, QStringLiteral("time limit"));
            continue;
        }
        switch (entry.kind) {
        case KivAppEntryKind::Folder: {
            KivAppFolderDescriptor child;
            if (depth + 1 >= MaxFolderDepth)
                skip(relative, QStringLiteral("folders too deep"));
            else if (!folder.openFolder({entry.name}, child, error))
                skip(relative, error);
            else
                planFolder(child, relative, depth + 1);
            break;
        }
        case KivAppEntryKind::RegularFile:
            // The entry is passed over but the listing goes on, so a smaller one may still fit.
            // With a limit of 100 and sizes 60, 50 and 30, the first is taken, the second would
            // make 110 and is skipped, and the third brings the sum to 90.
            if (m_totalSize + entry.size > m_maxBytes) {
                skip(relative, QStringLiteral("size limit"));
                break;
            }
            m_totalSize += entry.size;
            m_plan << Entry{relative, entry.size};
            break;
        case KivAppEntryKind::SymbolicLink: skip(relative, QStringLiteral("a symbolic link")); break;
        case KivAppEntryKind::Missing: skip(relative, KivAppFolderDescriptor::goneError()); break;
        case KivAppEntryKind::Other: skip(relative, QStringLiteral("not a regular file")); break;
        }
    }
}

void KivAppCrashExportTask::emitProgress(qint64 done, int offset, int limit)
{
    // Each phase fills half the bar. With 300 of 1000 bytes done percent is 30, which gives 15
    // while copying (offset 0) and 65 while packing (offset 50). A finished phase would give 50 or
    // 100 and is held at its limit, 49 or 98. An empty plan counts as done, which also avoids
    // dividing by zero.
    const qint64 percent = m_totalSize > 0 ? done * 100 / m_totalSize : 100;
    emit progressChanged(static_cast<uchar>(std::min<qint64>(percent / 2 + offset, limit)));
}

// The planned files of one top folder ("crashrpt" or "Logs"), in the order they were listed.
void KivAppCrashExportTask::copyTopFolder(const KivAppFolderDescriptor &resources, const QString &name,
                                          const QString &what)
{
    KIV_LOG_WARN(QStringLiteral("start copy %1 files").arg(what));
    // The slash belongs to the prefix, so that only entries below this folder match and not a name
    // that merely begins the same way.
    const QString prefix = name + QLatin1Char('/');
    for (const Entry &entry : qAsConst(m_plan)) {
        if (isInterruptionRequested())
            break;
        if (!entry.relativePath.startsWith(prefix))
            continue;
        // After the time limit the rest of the plan is still walked, so that each file left out
        // appears in the report. Only files that copyEntry() accepts enter m_copied, the list
        // zipCopies() works from.
        if (timeIsUp())
            skip(entry.relativePath, QStringLiteral("time limit"));
        else if (copyEntry(resources, entry))
            m_copied << entry;
    }
    KIV_LOG_WARN(QStringLiteral("finish copy %1 files").arg(what));
}

// The destination is a new file in the work folder: nothing that exists is overwritten.
bool KivAppCrashExportTask::copyEntry(const KivAppFolderDescriptor &resources, const Entry &entry)
{
    const QString source = joined(m_resourcesPath, entry.relativePath);
    QFile in;
    QString error;
    // Planned names hold no slash of their own, so the split gives back exactly the names that
    // were listed.
    if (!resources.openFile(entry.relativePath.split(QLatin1Char('/')), in, error)) {
        if (error == KivAppFolderDescriptor::goneError())
            KIV_LOG_ERROR(QStringLiteral("KivAppCrashExportTask copyFile[%1] failed\uFF1Afile not exist. ").arg(source));
        skip(entry.relativePath, error);
        return false;
    }
    // Read without the mutex, since this thread is the only one that writes m_workDir.
    const QString destination = joined(m_workDir, entry.relativePath);
    if (!QDir().mkpath(QFileInfo(destination).path())) {
        KIV_LOG_ERROR(QStringLiteral("KivAppCrashExportTask copyDirFiles failed\uFF1Amkdir failed"));
        skip(entry.relativePath, QStringLiteral("work folder not written"));
        return false;
    }
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        logCopyFailed(source);
        skip(entry.relativePath, QStringLiteral("work copy not made: %1").arg(out.errorString()));
        return false;
    }
    // The flush makes a failed write of buffered data, as on a full disk, show up before the copy
    // is accepted.
    const bool copied = copyBytes(in, out, entry.size) && out.flush();
    out.close();
    // The planned size is added even when the copy failed or came out shorter, so the bar keeps
    // pace with the plan.
    m_copiedSize += entry.size;
    emitProgress(m_copiedSize, 0, 49);
    if (!copied) {
        out.remove();
        logCopyFailed(source);
        skip(entry.relativePath, QStringLiteral("copy stopped"));
    }
    return copied;
}

// At most the size seen when the export began: a log that grows meanwhile keeps the export bounded.
bool KivAppCrashExportTask::copyBytes(QFile &in, QFile &out, qint64 size)
{
    qint64 left = size;
    while (left > 0) {
        if (isInterruptionRequested() || timeIsUp())
            return false;
        // A file planned at 600 KiB is read as 256, 256 and 88 KiB.
        const QByteArray chunk = in.read(std::min(left, ZipChunkSize));
        // A file that has become shorter since it was listed ends here, and what it still held
        // counts as its copy.
        if (chunk.isEmpty())
            return true;
        if (out.write(chunk) != chunk.size())
            return false;
        left -= chunk.size();
    }
    return true;
}

// False only when the archive itself cannot be written; a work copy that cannot be read is
// logged and left out.
bool KivAppCrashExportTask::zipFile(QuaZip &zip, const Entry &entry)
{
    const QString path = joined(m_workDir, entry.relativePath);
    QFile in;
    QString error;
    if (KivQtCommonLib::DamagedFileKeeper::openForReading(path, in, error)
        != KivQtCommonLib::DamagedFileKeeper::Found::Opened) {
        KIV_LOG_ERROR(QStringLiteral("KivAppCrashExportTask zipFile[%1] failed : open failed %2").arg(path, error));
        return true;
    }
    const QString entryName = archiveName(entry.relativePath);
    QuaZipFile out(&zip);
    // The archive gets the adjusted name, while the file's own path supplies the time stamp.
    // Method 0 stores the bytes uncompressed.
    if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(entryName, path), nullptr, 0, 0, 0)) {
        KIV_LOG_ERROR(QStringLiteral("KivAppCrashExportTask zipFile[%1] failed : entry open failed").arg(entryName));
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(ZipChunkSize);
        // An empty read before the end of the file is a failure. Like a short write or a stop
        // request, it fails the whole archive, which zipCopies() then removes.
        if (chunk.isEmpty() || out.write(chunk) != chunk.size() || isInterruptionRequested()) {
            out.close();
            return false;
        }
    }
    out.close();
    // close() completes the entry, so its error can be read only now.
    if (out.getZipError() != 0)
        return false;
    // This adds the real size of the copy, while the total holds planned sizes; after skipped or
    // shortened files the bar may stop short of 98 before run() reports 100.
    m_zippedSize += in.size();
    emitProgress(m_zippedSize, 50, 98);
    return true;
}

} // namespace TavrimelApp
