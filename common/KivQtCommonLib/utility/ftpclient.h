#pragma once

#include "kivcommonlib_export.h"

#include <QList>
#include <QString>

namespace KivQtCommonLib {

class FtpCommand;

struct FtpOption
{
    QString host;
    int port = 21;
    // A null user name logs in anonymously.
    QString userName;
    QString password;
};

struct FtpFileInfo
{
    QString name;
    bool isDir = false;
    qint64 size = 0;
};

// A blocking FTP client: every operation runs to its end on the caller's thread, each
// FTP action on a connection of its own.
class KIVCOMMONLIB_EXPORT FtpClient
{
public:
    explicit FtpClient(const FtpOption &option);
    FtpClient(const FtpClient &other) = default;
    FtpClient &operator=(const FtpClient &other) = default;
    ~FtpClient() = default;

    static bool ConnectTest(const FtpOption &option);

    bool ListObjects(const QString &remoteDir, QList<FtpFileInfo> &out);
    qint64 GetFileSize(const QString &remotePath);
    qint64 GetDirectorySize(const QString &remoteDir);
    bool IsExist(const QString &remotePath, bool isDirectory);
    bool Remove(const QString &remotePath);
    bool UploadFile(const QString &localPath, const QString &remotePath);
    bool UploadDirectory(const QString &localDir, const QString &remoteDir);
    bool DownloadFile(const QString &remotePath, const QString &localPath, int speedLimit);
    bool DownloadDirectory(const QString &remoteDir, const QString &localDir, int speedLimit);
    QString GetErrorMessage() const;

private:
    void CombinePath(const QString &a, const QString &b, QString &out) const;
    static void WaitCommandFinish(const FtpCommand &command);
    bool Run(FtpCommand &command);

    FtpOption option;
    QString errorMessage;
};

} // namespace KivQtCommonLib
