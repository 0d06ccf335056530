/*
 * Carries out FTP operations by building one command object per server action and waiting for it
 * to end. Most operations go through Run, which also copies the command's error text into
 * errorMessage, so that text describes the latest command. Directory operations recurse over
 * listings or local entries and stop at the first failure, leaving what was already transferred in
 * place. Uploads and downloads compare sizes first to avoid needless transfers.
 */
#include "ftpclient.h"

#include "ftpcommand.h"
#include "kivqtlogger.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <limits>

namespace KivQtCommonLib {

namespace {

// Splits "a/b/c" into the folder to list ("a/b") and the entry name ("c").
void splitRemotePath(const QString &remotePath, QString &folder, QString &name)
{
    // Trailing slashes go first, so "/a/b/" gives folder "/a" and name "b". "/c" gives "/" and
    // "c", and a bare "c" gives an empty folder, but a lone "/" is kept.
    QString path = remotePath;
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    folder = slash < 0 ? QString() : (slash == 0 ? QStringLiteral("/") : path.left(slash));
    name = path.mid(slash + 1);
}

} // namespace

FtpClient::FtpClient(const FtpOption &option) : option(option) {}

void FtpClient::CombinePath(const QString &a, const QString &b, QString &out) const
{
    out = QStringLiteral("%1/%2").arg(a, b);
}

void FtpClient::WaitCommandFinish(const FtpCommand &command)
{
    // Exec normally returns with the command finished, so this loop is passed without a sleep.
    while (!command.IsFinished())
        QThread::msleep(100);
}

bool FtpClient::Run(FtpCommand &command)
{
    command.Exec();
    WaitCommandFinish(command);
    // Copied on success too, which clears the text of an earlier failure.
    command.GetErrorMessage(errorMessage);
    return command.IsSuccess();
}

QString FtpClient::GetErrorMessage() const
{
    return errorMessage;
}

bool FtpClient::ConnectTest(const FtpOption &option)
{
    // Being able to log in and list the default folder is the test; the reason for a failure is
    // not kept.
    FtpListCommand command(option, QString());
    command.Exec();
    WaitCommandFinish(command);
    return command.IsSuccess();
}

bool FtpClient::ListObjects(const QString &remoteDir, QList<FtpFileInfo> &out)
{
    FtpListCommand command(option, remoteDir);
    // The result of Run can be ignored because GetResult returns false unless the listing
    // succeeded. Entries are appended, so out keeps what it held before.
    Run(command);
    return command.GetResult(out);
}

qint64 FtpClient::GetFileSize(const QString &remotePath)
{
    FtpSizeCommand command(option, remotePath);
    // -1 marks a failure, since 0 is a possible size.
    return Run(command) ? command.GetSize() : -1;
}

qint64 FtpClient::GetDirectorySize(const QString &remoteDir)
{
    QList<FtpFileInfo> entries;
    // One folder that cannot be listed makes the whole total -1, at whatever depth it lies.
    if (!ListObjects(remoteDir, entries))
        return -1;
    qint64 total = 0;
    for (const FtpFileInfo &entry : entries) {
        qint64 size = entry.size;
        if (entry.isDir) {
            QString child;
            CombinePath(remoteDir, entry.name, child);
            size = GetDirectorySize(child);
            if (size < 0)
                return -1;
        }
        // The sizes are the server's: their sum may pass what a size holds.
        if (size > std::numeric_limits<qint64>::max() - total) {
            KIV_LOG_ERROR(
                QStringLiteral("FtpClient GetDirectorySize[%1] failed : sizes beyond the 64-bit range").arg(remoteDir));
            return -1;
        }
        total += size;
    }
    return total;
}

bool FtpClient::IsExist(const QString &remotePath, bool isDirectory)
{
    // A folder exists if it can be listed, a file if the server answers SIZE for it.
    if (isDirectory) {
        FtpListCommand command(option, remotePath);
        return Run(command);
    }
    FtpSizeCommand command(option, remotePath);
    return Run(command);
}

bool FtpClient::Remove(const QString &remotePath)
{
    QString folder;
    QString name;
    splitRemotePath(remotePath, folder, name);
    // A parent that cannot be listed still lets its file be deleted.
    QList<FtpFileInfo> entries;
    // Deleting needs RMD for a folder and DELE for a file, and the parent's listing tells which. A
    // name that is not listed is treated as a file.
    ListObjects(folder, entries);
    bool isDirectory = false;
    for (const FtpFileInfo &entry : entries) {
        if (entry.name == name) {
            isDirectory = entry.isDir;
            break;
        }
    }
    FtpDeleteCommand command(option, remotePath, isDirectory);
    return Run(command);
}

bool FtpClient::UploadFile(const QString &localPath, const QString &remotePath)
{
    const QFileInfo local(localPath);
    if (!local.exists()) {
        errorMessage = QStringLiteral("The file to upload does not exist");
        return false;
    }
    const qint64 remoteSize = GetFileSize(remotePath);
    // Equal sizes count as already uploaded; the contents are not compared. That lets a repeated
    // UploadDirectory pass over the files it finished before.
    if (remoteSize == local.size())
        return true;
    // A remote file of another size is deleted first, because the upload ends by renaming its
    // temporary file to this name. A size of -1 means there is nothing to delete.
    if (remoteSize >= 0) {
        FtpDeleteCommand remove(option, remotePath);
        if (!Run(remove))
            return false;
    }
    FtpUploadCommand command(option, localPath, remotePath);
    return Run(command);
}

bool FtpClient::UploadDirectory(const QString &localDir, const QString &remoteDir)
{
    const QDir dir(localDir);
    if (!dir.exists()) {
        errorMessage = QStringLiteral("The directory[%1] to upload does not exist").arg(localDir);
        return false;
    }
    // Hidden entries are included. Remote folders are made by the file uploads themselves, so an
    // empty local folder leaves no trace on the server.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                                    QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        QString remote;
        CombinePath(remoteDir, entry.fileName(), remote);
        const bool ok = entry.isDir() ? UploadDirectory(entry.filePath(), remote)
                                      : UploadFile(entry.filePath(), remote);
        if (!ok)
            return false;
    }
    return true;
}

bool FtpClient::DownloadFile(const QString &remotePath, const QString &localPath, int speedLimit)
{
    const qint64 size = GetFileSize(remotePath);
    if (size <= 0) {
        errorMessage = QStringLiteral("FTP server file size acquisition failed. The file may not exist");
        return false;
    }
    FtpDownloadCommand command(option, remotePath, localPath, speedLimit, size);
    return Run(command);
}

bool FtpClient::DownloadDirectory(const QString &remoteDir, const QString &localDir, int speedLimit)
{
    QList<FtpFileInfo> entries;
    {
        // The inner block destroys the list command, and its connection with it, before the
        // downloads and the recursion begin.
        FtpListCommand command(option, remoteDir);
        if (!Run(command))
            return false;
        command.GetResult(entries);
    }
    // Made here and not left to the file downloads, so an empty remote folder appears locally as
    // well.
    if (!QDir(localDir).exists())
        QDir().mkpath(localDir);
    for (const FtpFileInfo &entry : entries) {
        QString remote;
        QString local;
        CombinePath(remoteDir, entry.name, remote);
        CombinePath(localDir, entry.name, local);
        if (entry.isDir) {
            if (!DownloadDirectory(remote, local, speedLimit))
                return false;
            continue;
        }
        // The size comes from the listing, which saves a SIZE request per file and lets files of
        // zero bytes through.
        FtpDownloadCommand command(option, remote, local, speedLimit, entry.size);
        if (!Run(command))
            return false;
    }
    return true;
}

} // namespace KivQtCommonLib
