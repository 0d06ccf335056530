#include "kivappcrashexporttask.h"

#include "kivqtlogger.h"
#include "qtcommonlib.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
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

qint64 dirSize(const QString &path)
{
    qint64 size = 0;
    QDirIterator it(path, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        size += it.fileInfo().size();
    }
    return size;
}

QFileInfoList dirEntries(const QString &path)
{
    return QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

KivAppCrashExportTask::KivAppCrashExportTask(QObject *parent)
    : QThread(parent)
    , m_resourcesPath(KivQtCommonLib::getAppResourcesPath())
{
}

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

QString KivAppCrashExportTask::proposedFileName(const QDateTime &time)
{
    return QStringLiteral("export%1.zip").arg(time.toString(QStringLiteral("yyyyMMddHHmmsszzz")));
}

void KivAppCrashExportTask::run()
{
    const QString crashDir = pathCombine(m_resourcesPath, CrashFolderName);
    const QString logDir = pathCombine(m_resourcesPath, LogFolderName);
    m_totalSize = dirSize(crashDir) + dirSize(logDir);
    m_copiedSize = 0;
    m_zippedSize = 0;
    KIV_LOG_WARN(QStringLiteral("KivAppCrashExportTask start. totalSize(%1)").arg(m_totalSize));

    m_workDir = makeWorkDir();
    if (m_workDir.isEmpty()) {
        KIV_LOG_ERROR(QStringLiteral("KivAppCrashExportTask failed : work folder not created"));
        emit finish(false);
        return;
    }

    KIV_LOG_WARN(QStringLiteral("start copy crash files"));
    copyDirFiles(crashDir, pathCombine(m_workDir, CrashFolderName));
    KIV_LOG_WARN(QStringLiteral("finish copy crash files"));
    KIV_LOG_WARN(QStringLiteral("start copy log files"));
    copyDirFiles(logDir, pathCombine(m_workDir, LogFolderName));
    KIV_LOG_WARN(QStringLiteral("finish copy log files"));

    bool ok = !isInterruptionRequested();
    if (ok) {
        QuaZip zip(zipPath());
        if (!zip.open(QuaZip::mdCreate)) {
            // The copy stays for the user to pick up by hand.
            KIV_LOG_WARN(QStringLiteral("KivAppCrashExportTask failed : zip file open failed"));
            emit finish(false);
            return;
        }
        ok = zipDirFiles(zip, m_workDir);
        zip.close();
        if (zip.getZipError() != 0) {
            KIV_LOG_ERROR(QStringLiteral("KivAppCrashExportTask failed : zip file close failed[%1]").arg(zip.getZipError()));
            ok = false;
        }
        // Half an archive would look like a complete export.
        if (!ok)
            QFile::remove(zipPath());
    }
    KivQtCommonLib::deleteDir(m_workDir);
    if (!ok) {
        KIV_LOG_WARN(QStringLiteral("KivAppCrashExportTask stopped before its end"));
        emit finish(false);
        return;
    }
    emit progressChanged(100);
    // The full bar stays in sight a moment before the success page replaces it.
    for (int i = 0; i < 10 && !isInterruptionRequested(); ++i)
        msleep(50);
    emit finish(true);
}

QString KivAppCrashExportTask::makeWorkDir() const
{
    // A name starting with "." has no base: the folder must still be one of its own, never "temp"
    // itself, which is deleted at the end.
    QString base = m_zipName.section(QLatin1Char('.'), 0, 0);
    if (base.isEmpty())
        base = QStringLiteral("export");
    const QString tempDir = pathCombine(m_resourcesPath, TempFolderName);
    QString candidate = pathCombine(tempDir, base);
    for (int n = 1; QFileInfo::exists(candidate); ++n) {
        if (n > MaxWorkDirTries)
            return QString();
        candidate = pathCombine(tempDir, QStringLiteral("%1-%2").arg(base).arg(n));
    }
    return QDir().mkpath(candidate) ? candidate : QString();
}

void KivAppCrashExportTask::emitProgress(qint64 done, int offset, int limit)
{
    const qint64 percent = m_totalSize > 0 ? done * 100 / m_totalSize : 100;
    emit progressChanged(static_cast<uchar>(std::min<qint64>(percent / 2 + offset, limit)));
}

bool KivAppCrashExportTask::copyDirFiles(const QString &source, const QString &destination)
{
    if (QDir(source).absolutePath() == QDir(destination).absolutePath())
        return true;
    if (!QDir(destination).exists() && !QDir().mkpath(destination)) {
        KIV_LOG_ERROR(QStringLiteral("KivAppCrashExportTask copyDirFiles failed\uFF1Amkdir failed"));
        return false;
    }
    for (const QFileInfo &entry : dirEntries(source)) {
        if (isInterruptionRequested())
            return false;
        if (entry.isDir())
            copyDirFiles(entry.absoluteFilePath(), pathCombine(destination, entry.fileName()));
        else
            copyFile(source, destination, entry.fileName());
    }
    return true;
}

void KivAppCrashExportTask::copyFile(const QString &sourceDir, const QString &destinationDir, const QString &name)
{
    const QString source = pathCombine(sourceDir, name);
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.exists()) {
        KIV_LOG_ERROR(QStringLiteral("KivAppCrashExportTask copyFile[%1] failed\uFF1Afile not exist. ").arg(source));
        return;
    }
    const QString destination = pathCombine(destinationDir, name);
    if (QFileInfo::exists(destination) && !QFile::remove(destination)) {
        KIV_LOG_WARN(QStringLiteral("KivAppCrashExportTask copyFile[%1] failed\uFF1Afile is already exist").arg(destination));
        return;
    }
    m_copiedSize += sourceInfo.size();
    emitProgress(m_copiedSize, 0, 49);
    if (!QFile::copy(source, destination))
        KIV_LOG_ERROR(QStringLiteral("KivAppCrashExportTask copyFile[%1] failed\uFF1Acopy failed. ").arg(source));
}

bool KivAppCrashExportTask::zipDirFiles(QuaZip &zip, const QString &dir)
{
    for (const QFileInfo &entry : dirEntries(dir)) {
        if (isInterruptionRequested())
            return false;
        const bool ok = entry.isDir() ? zipDirFiles(zip, entry.absoluteFilePath()) : zipFile(zip, entry.absoluteFilePath());
        if (!ok)
            return false;
    }
    return true;
}

// False only when the archive itself cannot be written; a source file that cannot be read is
// logged and left out.
bool KivAppCrashExportTask::zipFile(QuaZip &zip, const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        KIV_LOG_ERROR(QStringLiteral("KivAppCrashExportTask zipFile[%1] failed : open failed").arg(path));
        return true;
    }
    const QString entryName = QDir::fromNativeSeparators(path.mid(m_workDir.size() + 1));
    QuaZipFile out(&zip);
    if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(entryName, path), nullptr, 0, 0, 0)) {
        KIV_LOG_ERROR(QStringLiteral("KivAppCrashExportTask zipFile[%1] failed : entry open failed").arg(entryName));
        return false;
    }
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(ZipChunkSize);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size() || isInterruptionRequested()) {
            out.close();
            return false;
        }
    }
    out.close();
    if (out.getZipError() != 0)
        return false;
    m_zippedSize += in.size();
    emitProgress(m_zippedSize, 50, 98);
    return true;
}

} // namespace TavrimelApp
