#pragma once

#include "ftpclient.h"
#include "platform/ftpengine.h"

#include <QFile>
#include <QObject>
#include <QStringList>

#include <memory>

class QEventLoop;
class QTcpSocket;
class QTimer;

namespace KivQtCommonLib {

class SpeedLimitController;

// One FTP action on a control connection of its own; Exec waits in a local event loop
// until the action finishes or makes no progress for timeoutMs.
class FtpCommand : public QObject
{
    Q_OBJECT
public:
    explicit FtpCommand(const FtpOption &option);
    ~FtpCommand() override;

    void Exec();
    bool IsFinished() const;
    bool IsSuccess() const;
    void GetErrorMessage(QString &out) const;
    void Finish(bool ok);

    // Paths travel as UTF-8 bytes, one Latin-1 character per byte.
    static QString ToWire(const QString &path);
    static QString FromWire(const QString &name);

protected:
    virtual void Execute() = 0;
    virtual bool HasProgress() = 0;
    void FinishWithError(const QString &text);

    FtpEngine *ftp = nullptr;
    bool finished = false;
    bool success = false;
    QEventLoop *loop = nullptr;
    int timeoutMs = 3000;
    QString errorText;

protected slots:
    void CheckTimer();

private:
    QTimer *checkTimer = nullptr;
};

class FtpDeleteCommand : public FtpCommand
{
    Q_OBJECT
public:
    // isDirectory comes from the server's listing of the parent folder; without one the path
    // is taken as a file.
    FtpDeleteCommand(const FtpOption &option, const QString &remotePath, bool isDirectory = false);

protected:
    void Execute() override;
    bool HasProgress() override;

private slots:
    void OnCommandFinished(int id, bool error);

private:
    QString remotePath;
    bool isDirectory;
};

class FtpListCommand : public FtpCommand
{
    Q_OBJECT
public:
    FtpListCommand(const FtpOption &option, const QString &remoteDir);
    bool GetResult(QList<FtpFileInfo> &out) const;

protected:
    void Execute() override;
    bool HasProgress() override;

private slots:
    void OnGetUrlInfo(const KivQtCommonLib::FtpUrlInfo &info);
    void OnCommandFinished(int id, bool error);

private:
    QString remoteDir;
    QList<FtpFileInfo> entries;
};

class FtpSizeCommand : public FtpCommand
{
    Q_OBJECT
public:
    FtpSizeCommand(const FtpOption &option, const QString &remotePath);
    qint64 GetSize() const;

protected:
    void Execute() override;
    bool HasProgress() override;

private slots:
    void OnRawCommandReply(int code, const QString &text);

private:
    QString remotePath;
    qint64 size = 0;
    static constexpr int expectedCode = 213;
    static constexpr int typeAcceptedCode = 200;
    bool sizeSent = false;
};

class FtpUploadCommand : public FtpCommand
{
    Q_OBJECT
public:
    FtpUploadCommand(const FtpOption &option, const QString &localPath, const QString &remotePath);

protected:
    void Execute() override;
    // A finished step or sent bytes since the last check; a stalled upload ends by the time-out.
    bool HasProgress() override;

private slots:
    void OnCommandFinished(int id, bool error);
    void OnActivity();

private:
    static QStringList RemoteFolderChain(const QString &folder);
    void MakeNextFolder();

    QStringList foldersToMake;
    QString localPath;
    QString tempRemotePath;
    QString remotePath;
    QFile file;
    bool active = false;
};

class FtpDownloadCommand : public FtpCommand
{
    Q_OBJECT
public:
    FtpDownloadCommand(const FtpOption &option, const QString &remotePath, const QString &localPath,
                       int speedLimit, qint64 totalSize);
    ~FtpDownloadCommand() override;

protected:
    void Execute() override;
    bool HasProgress() override;

private slots:
    void OnRawCommandReply(int code, const QString &text);
    void OnReadyRead();
    void OnDataClosed();

private:
    void OpenDataConnection(const QString &replyText);
    void Retrieve();
    void Complete();
    void FailOversizedTransfer(qint64 arrived);

    QString remotePath;
    QString tempLocalPath;
    QString localPath;
    qint64 totalSize;
    QFile file;
    QTcpSocket *dataSocket = nullptr;
    qint64 received = 0;
    qint64 receivedAtCheck = 0;
    std::unique_ptr<SpeedLimitController> speedLimit;
};

} // namespace KivQtCommonLib
