/*
 * Exports crash reports and logs as one zip archive on a thread of its own. The run first plans
 * which files to take and their sizes, then copies them to a fresh work folder, then packs those
 * copies, so files still being written cannot change under the packer. An entry that cannot be
 * taken is noted with a reason and the export goes on, while an interruption or an archive error
 * fails it. The target, resources path and limits are read without a lock, so set them before the
 * thread starts; the list of skipped entries has a mutex and can be read during the run.
 */
#include "kivappcrashexporttask.h"

#include "kivqtlogger.h"
#include "platform/kivappregularfile.h"
#include "qtcommonlib.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <algorithm>

using KivQtCommonLib::pathCombine;

namespace TavrimelApp {

namespace {

const QString CrashFolderName = QStringLiteral("crashrpt");
const QString LogFolderName = QStringLiteral("Logs");
const QString TempFolderName = QStringLiteral("temp");
constexpr int MaxWorkDirTries = 1000;
constexpr qint64 ZipChunkSize = 256 * 1024;
// The default limits are 1 GiB for all planned files together and ten minutes.
constexpr qint64 DefaultMaxBytes = qint64(1) << 30;
constexpr int DefaultMaxMilliseconds = 10 * 60 * 1000;
constexpr int MaxFolderDepth = 16;

// A name read from a folder is used as it stands, as one name inside that folder.
bool isOpaqueName(const QString &name)
{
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
    // "Logs/a\b.txt" becomes "Logs/a_b.txt"; the copy is needed because replace changes the string
    // in place.
    QString name = relativePath;
    return name.replace(QLatin1Char('\\'), QLatin1Char('_'));
}

} // namespace

KivAppCrashExportTask::KivAppCrashExportTask(QObject *parent)
    : QThread(parent)
    , m_resourcesPath(KivQtCommonLib::getAppResourcesPath())
    , m_maxBytes(DefaultMaxBytes)
    , m_maxMilliseconds(DefaultMaxMilliseconds)
{
}

// The run uses this object's members, so the thread has to end before they are destroyed. The wait
// lasts until the run notices the request.
KivAppCrashExportTask::~KivAppCrashExportTask()
{
    requestInterruption();
    wait();
}

void KivAppCrashExportTask::setTarget(const QString &targetDir, const QString &zipName)
{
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
    // Returns a copy made under the lock, so the caller can go through it while the run adds more.
    QMutexLocker lock(&m_skippedMutex);
    return m_skipped;
}

QString KivAppCrashExportTask::proposedFileName(const QDateTime &time)
{
    // The milliseconds keep two proposals made within one second apart.
    return QStringLiteral("export%1.zip").arg(time.toString(QStringLiteral("yyyyMMddHHmmsszzz")));
}

void KivAppCrashExportTask::run()
{
    // Started before planning, so the time limit covers planning and copying together; packing
    // does not look at the clock.
    m_clock.start();
    // Results of an earlier run are cleared, so the same object can be started again.
    m_plan.clear();
    m_copied.clear();
    {
        QMutexLocker lock(&m_skippedMutex);
        m_skipped.clear();
    }
    m_totalSize = 0;
    m_copiedSize = 0;
    m_zippedSize = 0;
    // Crash reports are planned before logs and so have the first claim on the size limit.
    planFolder(CrashFolderName, 0);
    planFolder(LogFolderName, 0);
    KIV_LOG_WARN(QStringLiteral("KivAppCrashExportTask start. totalSize(%1)").arg(m_totalSize));

    m_workDir = makeWorkDir();
    if (m_workDir.isEmpty()) {
        KIV_LOG_ERROR(QStringLiteral("KivAppCrashExportTask failed : work folder not created"));
        emit finish(false);
        return;
    }

    KIV_LOG_WARN(QStringLiteral("start copy crash and log files"));
    for (const Entry &entry : qAsConst(m_plan)) {
        // An interruption leaves the loop at once. When time is up the loop goes on instead, so
        // that each remaining entry is listed as skipped and the files already copied are still
        // packed.
        if (isInterruptionRequested())
            break;
        if (timeIsUp())
            skip(entry.relativePath, QStringLiteral("time limit"));
        else if (copyEntry(entry))
            m_copied << entry;
    }
    KIV_LOG_WARN(QStringLiteral("finish copy crash and log files"));

    bool ok = !isInterruptionRequested();
    if (ok) {
        QuaZip zip(zipPath());
        if (!zip.open(QuaZip::mdCreate)) {
            // The copy stays for the user to pick up by hand.
            KIV_LOG_WARN(QStringLiteral("KivAppCrashExportTask failed : zip file open failed"));
            emit finish(false);
            return;
        }
        for (const Entry &entry : qAsConst(m_copied)) {
            ok = !isInterruptionRequested() && zipFile(zip, entry);
            if (!ok)
                break;
        }
        // Closing writes the archive's directory, so a full disk may show up only here; the error
        // has to be checked before the result is decided.
        zip.close();
        if (zip.getZipError() != 0) {
            KIV_LOG_ERROR(QStringLiteral("KivAppCrashExportTask failed : zip file close failed[%1]").arg(zip.getZipError()));
            ok = false;
        }
        // Half an archive would look like a complete export.
        if (!ok)
            QFile::remove(zipPath());
    }
    // The work folder is ours alone: everything in it goes, hidden names too; links are removed,
    // never followed.
    if (!QDir(m_workDir).removeRecursively())
        KIV_LOG_WARN(QStringLiteral("KivAppCrashExportTask work folder [%1] not removed").arg(m_workDir));
    for (const QString &skipped : skippedEntries())
        KIV_LOG_WARN(QStringLiteral("KivAppCrashExportTask left out [%1]").arg(skipped));
    if (!ok) {
        KIV_LOG_WARN(QStringLiteral("KivAppCrashExportTask stopped before its end"));
        emit finish(false);
        return;
    }
    // Only this step reports 100: copying stops at 49 and packing at 98.
    emit progressChanged(100);
    // The full bar stays in sight a moment before the success page replaces it.
    for (int i = 0; i < 10 && !isInterruptionRequested(); ++i)
        msleep(50);
    // An interruption during the wait merely shortens it; the archive is complete, so success is
    // still reported.
    emit finish(true);
}

void KivAppCrashExportTask::skip(const QString &relativePath, const QString &reason)
{
    QMutexLocker lock(&m_skippedMutex);
    m_skipped << QStringLiteral("%1: %2").arg(relativePath, reason);
}

bool KivAppCrashExportTask::timeIsUp() const
{
    // QElapsedTimer treats a negative limit as one that never expires.
    return m_clock.hasExpired(m_maxMilliseconds);
}

// Walks one folder and calls itself for subfolders, adding files to m_plan and their sizes to
// m_totalSize. Paths stay relative to the resources folder, as the copy and the archive reuse
// them.
void KivAppCrashExportTask::planFolder(const QString &relativeDir, int depth)
{
    const QString dir = joined(m_resourcesPath, relativeDir);
    // Only the two top folders are checked here; a subfolder's kind was checked by the call that
    // found it. A missing top folder is normal and is not noted.
    if (depth == 0 && entryKind(dir) != KivAppEntryKind::Folder) {
        if (entryKind(dir) != KivAppEntryKind::Missing)
            skip(relativeDir, QStringLiteral("not a folder"));
        return;
    }
    // Hidden and system entries are listed too, so that special files and broken links end up
    // among the skipped ones. Sorting by name gives a fixed order, which matters when the size
    // limit cuts some files off.
    const QStringList names =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : names) {
        if (isInterruptionRequested())
            return;
        const QString relative = joined(relativeDir, name);
        if (!isOpaqueName(name)) {
            skip(relative, QStringLiteral("not a plain name"));
            continue;
        }
        if (timeIsUp()) {
            skip(relative, QStringLiteral("time limit"));
            continue;
        }
        const QString path = joined(m_resourcesPath, relative);
        switch (entryKind(path)) {
        case KivAppEntryKind::Folder:
            // The top folder has depth 0, so the deepest folder listed has depth 15. This also
            // bounds the recursion.
            if (depth + 1 >= MaxFolderDepth)
                skip(relative, QStringLiteral("folders too deep"));
            else
                planFolder(relative, depth + 1);
            break;
        case KivAppEntryKind::RegularFile: {
            const qint64 size = QFileInfo(path).size();
            // A file that does not fit is passed over and later ones are still tried: with a limit
            // of 100, sizes 60, 50 and 30 give 60 and 30. Reaching the limit exactly is allowed.
            if (m_totalSize + size > m_maxBytes) {
                skip(relative, QStringLiteral("size limit"));
                break;
            }
            m_totalSize += size;
            m_plan << Entry{relative, size};
            break;
        }
        // Links are not followed, so the plan cannot lead out of the folder or round in a loop.
        case KivAppEntryKind::SymbolicLink: skip(relative, QStringLiteral("a symbolic link")); break;
        case KivAppEntryKind::Missing: skip(relative, QStringLiteral("gone")); break;
        case KivAppEntryKind::Other: skip(relative, QStringLiteral("not a regular file")); break;
        }
    }
}

QString KivAppCrashExportTask::makeWorkDir() const
{
    // A name starting with "." has no base: the folder must still be one of its own, never "temp"
    // itself, which is deleted at the end.
    QString base = m_zipName.section(QLatin1Char('.'), 0, 0);
    // The base is the zip name up to its first dot, "export" for "export.zip"; an unusable one is
    // replaced by a fixed name.
    if (!isOpaqueName(base))
        base = QStringLiteral("export");
    const QString tempDir = joined(m_resourcesPath, TempFolderName);
    QString candidate = joined(tempDir, base);
    // Tries "export", then "export-1" up to "export-1000", and gives up with an empty string. A
    // name counts as free only when nothing at all is there, since the run later deletes the whole
    // folder.
    for (int n = 1; entryKind(candidate) != KivAppEntryKind::Missing; ++n) {
        if (n > MaxWorkDirTries)
            return QString();
        candidate = joined(tempDir, QStringLiteral("%1-%2").arg(base).arg(n));
    }
    return QDir().mkpath(candidate) ? candidate : QString();
}

void KivAppCrashExportTask::emitProgress(qint64 done, int offset, int limit)
{
    // Each phase fills half the bar. With 50 of 200 bytes done, percent is 25, which gives 12
    // while copying and 62 while packing with offset 50. A total of zero, when all planned files
    // are empty, counts as done and avoids a division by zero.
    const qint64 percent = m_totalSize > 0 ? done * 100 / m_totalSize : 100;
    emit progressChanged(static_cast<uchar>(std::min<qint64>(percent / 2 + offset, limit)));
}

// The destination is a new file in the work folder: nothing that exists is overwritten.
bool KivAppCrashExportTask::copyEntry(const Entry &entry)
{
    QFile in;
    QString error;
    // The file may have changed or gone since it was planned; a failure costs this entry only.
    if (!openRegularFileForReading(joined(m_resourcesPath, entry.relativePath), in, error)) {
        skip(entry.relativePath, error);
        return false;
    }
    // The relative path is kept, so files of the same name from different folders do not meet.
    const QString destination = joined(m_workDir, entry.relativePath);
    if (!QDir().mkpath(QFileInfo(destination).path())) {
        skip(entry.relativePath, QStringLiteral("work folder not written"));
        return false;
    }
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        skip(entry.relativePath, QStringLiteral("work copy not made: %1").arg(out.errorString()));
        return false;
    }
    // The flush brings out a write error still held in the buffer before the copy is counted as
    // good.
    const bool copied = copyBytes(in, out, entry.size) && out.flush();
    out.close();
    // The planned size is added even if the copy stopped or the file turned out shorter, so the
    // bar keeps in step with the plan.
    m_copiedSize += entry.size;
    emitProgress(m_copiedSize, 0, 49);
    if (!copied) {
        // A partial copy is removed and, as false is returned, never reaches the packing list.
        out.remove();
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
        // 600 KiB is read as 256, 256 and 88 KiB; the last read is cut to what is left.
        const QByteArray chunk = in.read(std::min(left, ZipChunkSize));
        // A file that shrank since planning ends here and counts as copied with what it had.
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
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        KIV_LOG_ERROR(QStringLiteral("KivAppCrashExportTask zipFile[%1] failed : open failed").arg(path));
        return true;
    }
    const QString entryName = archiveName(entry.relativePath);
    QuaZipFile out(&zip);
    // The entry takes its time from the work copy at path. Method 0 stores the data without
    // compression.
    if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(entryName, path), nullptr, 0, 0, 0)) {
        KIV_LOG_ERROR(QStringLiteral("KivAppCrashExportTask zipFile[%1] failed : entry open failed").arg(entryName));
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(ZipChunkSize);
        // An empty chunk before the end means that the read failed. This and an interruption
        // return false as well, and the caller then removes the archive.
        if (chunk.isEmpty() || out.write(chunk) != chunk.size() || isInterruptionRequested()) {
            out.close();
            return false;
        }
    }
    out.close();
    // Closing finishes the entry, so its error is known only afterwards.
    if (out.getZipError() != 0)
        return false;
    m_zippedSize += in.size();
    emitProgress(m_zippedSize, 50, 98);
    return true;
}

} // namespace TavrimelApp
