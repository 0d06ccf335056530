/*
 * Implements the single FTP actions, each as an object with an engine of its own. Exec calls the
 * subclass's Execute to start the first step, then runs a local event loop in which the engine's
 * signals drive the later steps. Finish, FinishWithError or the check timer records the result and
 * leaves that loop. Uploads and downloads work on a ".tmp" name and rename it at the end, so the
 * final name never holds a partial transfer. The finished flag is never cleared, so an object
 * serves for one Exec.
 */
#include "ftpcommand.h"

#include "database/damagedfilekeeper.h"
#include "kivqtlogger.h"
#include "platform/regularfileopen.h"
#include "utility/speedlimitcontroller.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTimer>

namespace KivQtCommonLib {

namespace {

// A listed name must stay one path component, or a download could leave its folder.
bool isSafeListedName(const QString &name)
{
    // The backslash is refused because it separates folders on Windows.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

// Reading is throttled through a small socket buffer, so the sender is held back too.
const qint64 kThrottledReadBuffer = 64 * 1024;

} // namespace

FtpCommand::FtpCommand(const FtpOption &option)
    : ftp(new FtpEngine), loop(new QEventLoop(this)), checkTimer(new QTimer(this))
{
    // Single shot, since CheckTimer decides each time whether another period is granted.
    checkTimer->setSingleShot(true);
    connect(checkTimer, &QTimer::timeout, this, &FtpCommand::CheckTimer);
    ftp->connectToHost(option.host, static_cast<quint16>(option.port));
    ftp->login(option.userName, option.password);
}

FtpCommand::~FtpCommand()
{
    // The engine says goodbye (QUIT) as it goes.
    delete ftp;
}

QString FtpCommand::ToWire(const QString &path)
{
    // Each UTF-8 byte becomes one Latin-1 character: "é" is the bytes C3 A9 and so turns into two
    // characters. FromWire reverses this, and converting a path twice would garble it.
    return QString::fromLatin1(path.toUtf8());
}

QString FtpCommand::FromWire(const QString &name)
{
    return QString::fromUtf8(name.toLatin1());
}

void FtpCommand::Exec()
{
    Execute();
    // Execute may finish at once, as a download does when the local file is already complete. The
    // loop must not be entered then, because an exit() called before exec() has no effect and
    // nothing would end the wait.
    if (finished)
        return;
    checkTimer->start(timeoutMs);
    loop->exec();
}

bool FtpCommand::IsFinished() const
{
    return finished;
}

bool FtpCommand::IsSuccess() const
{
    return success;
}

void FtpCommand::GetErrorMessage(QString &out) const
{
    out = errorText;
}

void FtpCommand::Finish(bool ok)
{
    // The first result stands; signals that arrive later cannot change it.
    if (finished)
        return;
    finished = true;
    success = ok;
    if (!ok)
        errorText = ftp->errorString();
    checkTimer->stop();
    loop->exit();
}

void FtpCommand::FinishWithError(const QString &text)
{
    if (finished)
        return;
    // Finish stores the engine's error text, so the specific text has to be set after it. The
    // caller sees only the second, as Exec has not returned yet.
    Finish(false);
    errorText = text;
}

void FtpCommand::CheckTimer()
{
    // The timeout limits silence, not total time: a transfer that moved during the last period
    // gets another one. Commands whose HasProgress is false have a single period for all their
    // steps.
    if (HasProgress()) {
        checkTimer->start(timeoutMs);
        return;
    }
    if (!finished) {
        finished = true;
        success = false;
        errorText = ftp->errorString();
        loop->exit();
    }
    errorText = QStringLiteral("command execution timed out");
}

FtpDeleteCommand::FtpDeleteCommand(const FtpOption &option, const QString &remotePath, bool isDirectory)
    : FtpCommand(option), remotePath(ToWire(remotePath)), isDirectory(isDirectory)
{
}

void FtpDeleteCommand::Execute()
{
    connect(ftp, &FtpEngine::commandFinished, this, &FtpDeleteCommand::OnCommandFinished);
    if (isDirectory)
        ftp->rmdir(remotePath);
    else
        ftp->remove(remotePath);
}

bool FtpDeleteCommand::HasProgress()
{
    return false;
}

void FtpDeleteCommand::OnCommandFinished(int, bool error)
{
    // The engine also reports other commands through this signal, so only the end of the deletion
    // itself decides the result.
    const FtpEngine::Command current = ftp->currentCommand();
    if (current == FtpEngine::Remove || current == FtpEngine::Rmdir)
        Finish(!error);
}

FtpListCommand::FtpListCommand(const FtpOption &option, const QString &remoteDir)
    : FtpCommand(option), remoteDir(ToWire(remoteDir))
{
}

bool FtpListCommand::GetResult(QList<FtpFileInfo> &out) const
{
    // A failed listing hands out nothing, even if some entries had arrived before the failure.
    if (!finished || !success)
        return false;
    out.append(entries);
    return true;
}

void FtpListCommand::Execute()
{
    connect(ftp, &FtpEngine::listInfo, this, &FtpListCommand::OnGetUrlInfo, Qt::DirectConnection);
    connect(ftp, &FtpEngine::commandFinished, this, &FtpListCommand::OnCommandFinished, Qt::DirectConnection);
    ftp->list(remoteDir);
}

bool FtpListCommand::HasProgress()
{
    return false;
}

void FtpListCommand::OnGetUrlInfo(const FtpUrlInfo &info)
{
    const QString name = FromWire(info.name);
    // A refused name is logged and skipped, and the rest of the listing still counts.
    if (!isSafeListedName(name)) {
        KIV_LOG_WARN(QStringLiteral("FtpListCommand: refused listed name [%1]").arg(name));
        return;
    }
    entries.append(FtpFileInfo{name, info.isDir, info.size});
}

void FtpListCommand::OnCommandFinished(int, bool error)
{
    if (ftp->currentCommand() == FtpEngine::List)
        Finish(!error);
}

FtpSizeCommand::FtpSizeCommand(const FtpOption &option, const QString &remotePath)
    : FtpCommand(option), remotePath(ToWire(remotePath))
{
}

qint64 FtpSizeCommand::GetSize() const
{
    return size;
}

void FtpSizeCommand::Execute()
{
    connect(ftp, &FtpEngine::rawCommandReply, this, &FtpSizeCommand::OnRawCommandReply);
    // Many servers refuse SIZE in ASCII mode, the default after log-in.
    ftp->rawCommand(QStringLiteral("TYPE I"));
}

bool FtpSizeCommand::HasProgress()
{
    return false;
}

void FtpSizeCommand::OnRawCommandReply(int code, const QString &text)
{
    if (code == typeAcceptedCode && !sizeSent) {
        sizeSent = true;
        ftp->rawCommand(QStringLiteral("SIZE %1").arg(remotePath));
        return;
    }
    // Any other code ends the command, whether it answers TYPE or SIZE.
    if (code != expectedCode) {
        Finish(false);
        return;
    }
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok, 10);
    size = ok ? value : 0;
    Finish(true);
}

FtpUploadCommand::FtpUploadCommand(const FtpOption &option, const QString &localPath, const QString &remotePath)
    : FtpCommand(option), localPath(localPath), tempRemotePath(ToWire(remotePath + QStringLiteral(".tmp"))),
      remotePath(ToWire(remotePath)), file(localPath)
{
}

void FtpUploadCommand::Execute()
{
    connect(ftp, &FtpEngine::commandFinished, this, &FtpUploadCommand::OnCommandFinished);
    connect(ftp, &FtpEngine::dataTransferProgress, this, &FtpUploadCommand::OnActivity);
    // Clears what an earlier upload may have left under the temporary name. The result is ignored,
    // because the file is usually not there, and its end starts the next step.
    ftp->remove(tempRemotePath);
}

bool FtpUploadCommand::HasProgress()
{
    const bool wasActive = active;
    // Reading the flag resets it, so each check asks only about the time since the last one.
    active = false;
    return wasActive;
}

void FtpUploadCommand::OnActivity()
{
    active = true;
}

void FtpUploadCommand::OnCommandFinished(int, bool error)
{
    active = true;
    // The steps run in this order: remove the old temporary file, make the folders, put the data,
    // rename. Each completion starts the next step; errors of Remove and Mkdir are passed over,
    // while one in Put or Rename ends the upload as failed.
    switch (ftp->currentCommand()) {
    case FtpEngine::Remove:
        foldersToMake = RemoteFolderChain(QFileInfo(tempRemotePath).path());
        MakeNextFolder();
        break;
    case FtpEngine::Mkdir:
        MakeNextFolder();
        break;
    case FtpEngine::Put:
        // The engine reads from this file during the put, so it is closed only now.
        file.close();
        if (error)
            Finish(false);
        else
            ftp->rename(tempRemotePath, remotePath);
        break;
    case FtpEngine::Rename:
        Finish(!error);
        break;
    default:
        break;
    }
}

QStringList FtpUploadCommand::RemoteFolderChain(const QString &folder)
{
    QStringList chain;
    // QFileInfo gives "." for a path without a folder, so a bare file name needs no folder made.
    if (folder.isEmpty() || folder == QLatin1String(".") || folder == QLatin1String("/"))
        return chain;
    // "/a/b" splits into "", "a" and "b" and yields "/a" and "/a/b": the empty first part adds no
    // entry but keeps the leading slash. A "." part stays in the path without an entry of its own.
    const QStringList parts = folder.split(QLatin1Char('/'));
    QString path;
    for (int i = 0; i < parts.size(); ++i) {
        path += (i ? QStringLiteral("/") : QString()) + parts.at(i);
        if (!parts.at(i).isEmpty() && parts.at(i) != QLatin1String("."))
            chain.append(path);
    }
    return chain;
}

// Every level of the remote folder is made in turn, so a file deep in a new tree finds
// its parents whatever order the files come in; a level that exists already just fails.
void FtpUploadCommand::MakeNextFolder()
{
    // Sends one request at a time; its completion comes back through OnCommandFinished until the
    // list is empty, and only then is the local file opened and sent.
    if (!foldersToMake.isEmpty()) {
        ftp->mkdir(foldersToMake.takeFirst());
        return;
    }
    QString error;
    if (DamagedFileKeeper::openForReading(localPath, file, error) != DamagedFileKeeper::Found::Opened) {
        FinishWithError(QStringLiteral("open local file[%1] failed: %2")
                            .arg(localPath, error.isEmpty() ? QStringLiteral("no such file") : error));
        return;
    }
    ftp->put(&file, tempRemotePath);
}

FtpDownloadCommand::FtpDownloadCommand(const FtpOption &option, const QString &remotePath,
                                       const QString &localPath, int speedLimit, qint64 totalSize)
    : FtpCommand(option), remotePath(remotePath), tempLocalPath(localPath + QStringLiteral(".tmp")),
      localPath(localPath), totalSize(totalSize), file(tempLocalPath)
{
    // Zero or a negative limit means no throttling, and speedLimit stays null.
    if (speedLimit > 0)
        this->speedLimit = std::make_unique<SpeedLimitController>(speedLimit);
}

FtpDownloadCommand::~FtpDownloadCommand()
{
    if (speedLimit)
        speedLimit->Stop();
    delete dataSocket;
}

void FtpDownloadCommand::Execute()
{
    received = 0;
    // A finished local file is judged by size alone. With the right size there is nothing to do;
    // otherwise it is removed and the download starts from zero, because QFile::rename does not
    // overwrite an existing file.
    if (QFile::exists(localPath)) {
        if (QFile::exists(tempLocalPath))
            QFile::remove(tempLocalPath);
        if (QFileInfo(localPath).size() == totalSize) {
            Finish(true);
            return;
        }
        QFile::remove(localPath);
    } else if (QFile::exists(tempLocalPath)) {
        // With a total of 1000, a part of 1200 bytes cannot belong to this file and is removed,
        // one of 1000 only needs its rename, and one of 400 is kept to be resumed.
        const qint64 partSize = QFileInfo(tempLocalPath).size();
        if (partSize > totalSize) {
            QFile::remove(tempLocalPath);
        } else if (partSize == totalSize) {
            Complete();
            return;
        }
    }
    // Queued, so a reply is handled after the engine's own code has returned. Such a call can
    // still arrive after the end, hence the check of finished in the handler.
    connect(ftp, &FtpEngine::rawCommandReply, this, &FtpDownloadCommand::OnRawCommandReply, Qt::QueuedConnection);
    ftp->rawCommand(QStringLiteral("TYPE I"));
    if (speedLimit)
        speedLimit->Start();
}

bool FtpDownloadCommand::HasProgress()
{
    // Only new bytes count as progress; replies on the control connection do not extend the time.
    if (received == receivedAtCheck)
        return false;
    receivedAtCheck = received;
    return true;
}

void FtpDownloadCommand::OnRawCommandReply(int code, const QString &text)
{
    if (finished)
        return;
    // 200 accepts TYPE I, 227 carries the passive port and 350 accepts the restart offset. Other
    // replies change nothing, as completion is judged by the bytes received.
    switch (code) {
    case 200:
        ftp->rawCommand(QStringLiteral("PASV"));
        break;
    case 227:
        OpenDataConnection(text);
        break;
    case 350:
        Retrieve();
        break;
    default:
        break;
    }
}

void FtpDownloadCommand::OpenDataConnection(const QString &replyText)
{
    quint16 port = 0;
    // One data connection is used per download, so a second passive reply fails just like one that
    // cannot be parsed.
    if (dataSocket || !FtpEngine::parsePassiveReply(replyText, port)) {
        FinishWithError(QStringLiteral("Malformed passive mode reply"));
        return;
    }
    dataSocket = new QTcpSocket;
    if (speedLimit)
        dataSocket->setReadBufferSize(kThrottledReadBuffer);
    connect(dataSocket, &QTcpSocket::readyRead, this, &FtpDownloadCommand::OnReadyRead, Qt::QueuedConnection);
    connect(dataSocket, &QTcpSocket::disconnected, this, &FtpDownloadCommand::OnDataClosed, Qt::QueuedConnection);
    // The data comes from the peer we logged in to, whatever host the reply names.
    dataSocket->connectToHost(ftp->peerAddress(), port, QIODevice::ReadWrite);
    const qint64 partSize = QFileInfo::exists(tempLocalPath) ? QFileInfo(tempLocalPath).size() : 0;
    // For a part of 400 bytes, REST 400 asks the server to go on from there, and counting starts
    // at 400. receivedAtCheck is set as well, so the old bytes do not pass for progress. RETR then
    // waits for the 350 reply.
    if (partSize > 0) {
        received = partSize;
        receivedAtCheck = partSize;
        ftp->rawCommand(QStringLiteral("REST %1").arg(partSize));
    } else {
        Retrieve();
    }
}

void FtpDownloadCommand::Retrieve()
{
    const QString folder = QFileInfo(localPath).absolutePath();
    if (!QDir(folder).exists())
        QDir().mkpath(folder);
    // What lies at the part file's name is refused at once unless it is a file: a pipe there
    // would hold the transfer's thread.
    QString error;
    // Append mode continues a part at its end, which matches the offset sent with REST. The file
    // is open before RETR goes out, so arriving data has somewhere to go.
    if (QtLog::Platform::openRegularFile(tempLocalPath, file, error, QIODevice::WriteOnly | QIODevice::Append)
        != QtLog::Platform::RegularFileOpen::Opened) {
        FinishWithError(QStringLiteral("open local file[%1] failed: %2")
                            .arg(tempLocalPath, error.isEmpty() ? QStringLiteral("no such folder") : error));
        return;
    }
    // remotePath is kept readable for messages and converted only here, unlike in the other
    // commands.
    ftp->rawCommand(QStringLiteral("RETR %1").arg(ToWire(remotePath)));
}

void FtpDownloadCommand::OnReadyRead()
{
    if (finished || !dataSocket)
        return;
    const QByteArray data = dataSocket->readAll();
    if (data.isEmpty())
        return;
    // Checked before writing: with 900 of 1000 bytes received, a block of 150 exceeds the 100
    // still due and is refused whole.
    if (data.size() > totalSize - received) {
        FailOversizedTransfer(received + data.size());
        return;
    }
    received += data.size();
    // Flushing each block brings a full disk to light here and keeps the part's size on disk in
    // step with received, which a later resume relies on.
    if (file.write(data) != data.size() || !file.flush()) {
        FinishWithError(QStringLiteral("write local file[%1] failed: %2").arg(tempLocalPath, file.errorString()));
        return;
    }
    // The announced size ends the download without waiting for the server to close. The last block
    // is not throttled, since nothing follows it.
    if (received == totalSize) {
        dataSocket->flush();
        dataSocket->close();
        Complete();
    } else if (speedLimit) {
        speedLimit->Consume(data.size());
    }
}

// A file of zero bytes, or the tail of one, is only known complete when the sender closes.
void FtpDownloadCommand::OnDataClosed()
{
    // Takes in bytes still buffered at the close, which may already complete the download. If
    // bytes are missing, nothing is finished here: CheckTimer ends the command after a period
    // without progress, and the part stays for a later resume.
    OnReadyRead();
    if (!finished && file.isOpen() && received == totalSize)
        Complete();
}

// A sender that goes past the size it announced may never stop, and a part of a file that
// changed since is no start to resume from.
void FtpDownloadCommand::FailOversizedTransfer(qint64 arrived)
{
    dataSocket->abort();
    // Closed before removal, because Windows does not delete a file that is open.
    file.close();
    QFile::remove(tempLocalPath);
    const QString text = QStringLiteral("[%1] bytes of [%2] arrived, more than its announced size[%3]")
                             .arg(arrived)
                             .arg(remotePath)
                             .arg(totalSize);
    KIV_LOG_WARN(QStringLiteral("FtpDownloadCommand: ") + text);
    FinishWithError(text);
}

void FtpDownloadCommand::Complete()
{
    file.close();
    // If the rename fails, the full part remains, and the next attempt finds its size equal to the
    // total and comes straight back here.
    if (!QFile::rename(tempLocalPath, localPath)) {
        FinishWithError(QStringLiteral("rename [%1] to [%2] failed").arg(tempLocalPath, localPath));
        return;
    }
    Finish(true);
}

} // namespace KivQtCommonLib
