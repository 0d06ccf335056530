/*
 * Runs FTP commands one at a time from a queue, driven by socket signals. A public call only
 * enqueues; startNext() takes the next command from the event loop, startCurrent() sends its first
 * line, and handleReply() advances it by the server's replies until finishCurrent() or
 * failCurrent() ends it. List and Put also open a passive data connection, and succeed only when
 * the final reply has come and that connection has closed. mBusy, mCurrent and mPhase hold the
 * state of the running command, and a failure discards the commands queued behind it.
 */
#include "ftpengine.h"

#include <QIODevice>
#include <QRegularExpression>
#include <QTcpSocket>

namespace KivQtCommonLib {

namespace {

// The reply limits bound what a server can make the engine hold: the first applies to a line still
// lacking its end, the second to the collected text of a multi-line reply.
const int kMaxReplyLine = 8192;
const int kMaxReplyText = 64 * 1024;
const qint64 kMaxListing = 32 * 1024 * 1024;
const qint64 kUploadChunk = 64 * 1024;
const qint64 kUploadBacklog = 256 * 1024;

// Steps of List and Put in mPhase. PhaseType is 0, the value startNext() sets for a new command;
// Login and Rename use 0 and 1 in the same field for their own two steps.
enum TransferPhase { PhaseType, PhasePassive, PhaseDataConnecting, PhaseTransfer };

} // namespace

FtpEngine::FtpEngine(QObject *parent) : QObject(parent), mControl(new QTcpSocket(this))
{
    connect(mControl, &QTcpSocket::connected, this, &FtpEngine::onControlConnected);
    connect(mControl, &QTcpSocket::readyRead, this, &FtpEngine::onControlReadyRead);
    connect(mControl, &QTcpSocket::disconnected, this, &FtpEngine::onControlDisconnected);
    connect(mControl, &QAbstractSocket::errorOccurred, this, &FtpEngine::onControlError);
}

FtpEngine::~FtpEngine()
{
    closeData();
    if (mControl->state() == QAbstractSocket::ConnectedState) {
        // Say goodbye without waiting for the answer: the object is going away.
        mControl->write("QUIT\r\n");
        mControl->flush();
    }
    // Disconnected first, so that the signals of abort() no longer reach the slots of an object
    // being destroyed.
    mControl->disconnect(this);
    mControl->abort();
}

int FtpEngine::enqueue(const Pending &pending)
{
    Pending queued = pending;
    queued.id = mNextId++;
    mQueue.append(queued);
    // Only the first command of an idle engine schedules a start; later ones are picked up when
    // their predecessor finishes. The queued call lets the caller receive the id before any signal
    // about it.
    if (!mBusy && mQueue.size() == 1)
        QMetaObject::invokeMethod(this, "startNext", Qt::QueuedConnection);
    return queued.id;
}

int FtpEngine::enqueue(Command command, const QString &arg1, const QString &arg2)
{
    Pending pending;
    pending.command = command;
    pending.arg1 = arg1;
    pending.arg2 = arg2;
    return enqueue(pending);
}

int FtpEngine::connectToHost(const QString &host, quint16 port)
{
    Pending pending;
    pending.command = ConnectToHost;
    pending.arg1 = host;
    pending.port = port;
    return enqueue(pending);
}

int FtpEngine::login(const QString &user, const QString &password)
{
    // Only a null user means anonymous; an empty but non-null name is sent as given.
    return user.isNull() ? enqueue(Login, QStringLiteral("anonymous"), QStringLiteral("anonymous@"))
                         : enqueue(Login, user, password);
}

int FtpEngine::close() { return enqueue(Close); }

int FtpEngine::list(const QString &dir) { return enqueue(List, dir); }

int FtpEngine::remove(const QString &file) { return enqueue(Remove, file); }

int FtpEngine::mkdir(const QString &dir) { return enqueue(Mkdir, dir); }

int FtpEngine::rmdir(const QString &dir) { return enqueue(Rmdir, dir); }

int FtpEngine::rename(const QString &oldName, const QString &newName) { return enqueue(Rename, oldName, newName); }

int FtpEngine::put(QIODevice *device, const QString &file)
{
    Pending pending;
    pending.command = Put;
    pending.arg1 = file;
    pending.device = device;
    return enqueue(pending);
}

int FtpEngine::rawCommand(const QString &command) { return enqueue(RawCommand, command); }

FtpEngine::Command FtpEngine::currentCommand() const
{
    return mBusy ? mCurrent.command : None;
}

QString FtpEngine::errorString() const
{
    return mError;
}

QHostAddress FtpEngine::peerAddress() const
{
    return mControl->peerAddress();
}

// Takes the last opening parenthesis and the six numbers after it. "Entering Passive Mode
// (10,0,0,5,195,80)" gives 195 * 256 + 80 = 50000. With each number at most 255 the port cannot
// exceed 65535; 0 is refused. The four host numbers are checked but not returned.
bool FtpEngine::parsePassiveReply(const QString &text, quint16 &port)
{
    const int open = text.lastIndexOf(QLatin1Char('('));
    const int close = open < 0 ? -1 : text.indexOf(QLatin1Char(')'), open);
    if (close < 0)
        return false;
    const QStringList parts = text.mid(open + 1, close - open - 1).split(QLatin1Char(','));
    if (parts.size() != 6)
        return false;
    int numbers[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).trimmed().toInt(&ok, 10);
        if (!ok || numbers[i] < 0 || numbers[i] > 255)
            return false;
    }
    const int value = numbers[4] * 256 + numbers[5];
    if (value == 0)
        return false;
    port = static_cast<quint16>(value);
    return true;
}

// Tries the Unix form, then the DOS form; a line such as "total 12" fits neither and gives false.
// "-rw-r--r-- 1 ftp ftp 1024 Jan 05 12:30 a b.txt" gives size 1024 and the name "a b.txt".
// "01-31-24 09:15AM <DIR> docs" gives a folder of size 0.
bool FtpEngine::parseListLine(const QString &line, FtpUrlInfo &info)
{
    static const QRegularExpression unixLine(QStringLiteral(
        "^([-dlbcps])\\S*\\s+\\d+\\s+\\S+\\s+(?:\\S+\\s+)?(\\d+)\\s+\\w{3}\\s+\\d{1,2}\\s+[\\d:]+\\s(.+)$"));
    static const QRegularExpression dosLine(QStringLiteral(
        "^\\d{2}-\\d{2}-\\d{2,4}\\s+\\d{1,2}:\\d{2}(?:AM|PM)?\\s+(<DIR>|\\d+)\\s+(.+)$"),
        QRegularExpression::CaseInsensitiveOption);

    QRegularExpressionMatch match = unixLine.match(line);
    if (match.hasMatch()) {
        const QChar type = match.captured(1).at(0);
        info.isDir = type == QLatin1Char('d');
        info.size = match.captured(2).toLongLong();
        info.name = match.captured(3);
        // A link is listed as "name -> target"; only the name is kept, and isDir stays false even
        // when the target is a folder.
        if (type == QLatin1Char('l')) {
            const int arrow = info.name.indexOf(QLatin1String(" -> "));
            if (arrow >= 0)
                info.name.truncate(arrow);
        }
        return !info.name.isEmpty();
    }
    match = dosLine.match(line);
    if (match.hasMatch()) {
        info.isDir = match.captured(1).compare(QLatin1String("<DIR>"), Qt::CaseInsensitive) == 0;
        info.size = info.isDir ? 0 : match.captured(1).toLongLong();
        info.name = match.captured(2);
        return true;
    }
    return false;
}

void FtpEngine::startNext()
{
    if (mBusy || mQueue.isEmpty())
        return;
    mCurrent = mQueue.takeFirst();
    mBusy = true;
    mPhase = 0;
    startCurrent();
}

void FtpEngine::startCurrent()
{
    if (mCurrent.command == ConnectToHost) {
        // Remains of an earlier session's reply would otherwise be read as part of the new
        // greeting.
        mReplyBuffer.clear();
        mMultiLineCode = 0;
        mControl->abort();
        mControl->connectToHost(mCurrent.arg1, mCurrent.port);
        return;
    }
    if (mControl->state() != QAbstractSocket::ConnectedState) {
        // Closing without a connection has already reached its goal and counts as success; other
        // commands fail.
        if (mCurrent.command == Close)
            finishCurrent();
        else
            failCurrent(QStringLiteral("Not connected"));
        return;
    }
    switch (mCurrent.command) {
    case Login:
        sendLine(QStringLiteral("USER ") + mCurrent.arg1);
        break;
    case Close:
        sendLine(QStringLiteral("QUIT"));
        break;
    case List:
    case Put:
        // The device is held by a QPointer, so one deleted while the command waited in the queue
        // shows up as null here.
        if (mCurrent.command == Put && (!mCurrent.device || !mCurrent.device->isReadable())) {
            failCurrent(QStringLiteral("The data source is not readable"));
            return;
        }
        mListData.clear();
        // Both flags belong to one transfer; left over from the previous one, they would let
        // finishTransferIfDone() end this one too early.
        mTransferReplied = false;
        mDataClosed = false;
        mSent = 0;
        mTotal = mCurrent.device ? mCurrent.device->bytesAvailable() : 0;
        sendLine(mCurrent.command == List ? QStringLiteral("TYPE A") : QStringLiteral("TYPE I"));
        break;
    case Remove:
        sendLine(QStringLiteral("DELE ") + mCurrent.arg1);
        break;
    case Mkdir:
        sendLine(QStringLiteral("MKD ") + mCurrent.arg1);
        break;
    case Rmdir:
        sendLine(QStringLiteral("RMD ") + mCurrent.arg1);
        break;
    case Rename:
        sendLine(QStringLiteral("RNFR ") + mCurrent.arg1);
        break;
    case RawCommand:
        sendLine(mCurrent.arg1);
        break;
    case None:
    case ConnectToHost:
        break;
    }
}

// A refused line ends the current command through failCurrent(), so the command may be over when
// this returns. Callers set mPhase before the call and do nothing to the command after it.
void FtpEngine::sendLine(const QString &line)
{
    // A line break inside an argument would smuggle a second command onto the connection.
    if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n'))) {
        failCurrent(QStringLiteral("Line breaks are not allowed in FTP commands"));
        return;
    }
    mControl->write(line.toLatin1() + "\r\n");
}

void FtpEngine::onControlConnected()
{
    // The server speaks first; the greeting finishes the connect command.
}

// Cuts the stream into lines and joins multi-line replies, as data may arrive split anywhere.
// "230-Hello", "more", "230 Done" becomes one reply with code 230 and the text "Hello", "more",
// "Done" on separate lines. Only the opening code followed by a space ends it; other lines, even
// with digits in front, are text.
void FtpEngine::onControlReadyRead()
{
    mReplyBuffer.append(mControl->readAll());
    int end;
    while ((end = mReplyBuffer.indexOf('\n')) >= 0) {
        QByteArray raw = mReplyBuffer.left(end);
        mReplyBuffer.remove(0, end + 1);
        if (raw.endsWith('\r'))
            raw.chop(1);
        const QString line = QString::fromLatin1(raw);
        const bool hasCode = line.size() >= 3 && line.at(0).isDigit() && line.at(1).isDigit() && line.at(2).isDigit();
        const int code = hasCode ? line.leftRef(3).toInt() : 0;
        const QChar separator = line.size() > 3 ? line.at(3) : QLatin1Char(' ');
        if (mMultiLineCode) {
            mMultiLineText += QLatin1Char('\n') + (hasCode && code == mMultiLineCode ? line.mid(4) : line);
            if (!(hasCode && code == mMultiLineCode && separator == QLatin1Char(' ')))
                continue;
            const QString text = mMultiLineText;
            // Reset before the reply is handled, so that the next line starts a new reply.
            mMultiLineCode = 0;
            mMultiLineText.clear();
            handleReply(code, text);
            continue;
        }
        if (!hasCode || code < 100 || code > 599) {
            dropControl(QStringLiteral("Malformed reply from the server"));
            return;
        }
        if (separator == QLatin1Char('-')) {
            mMultiLineCode = code;
            mMultiLineText = line.mid(4);
            continue;
        }
        handleReply(code, line.mid(4));
    }
    // The loop has taken out the complete lines, so what is left in the buffer is one unfinished
    // line.
    if (mReplyBuffer.size() > kMaxReplyLine || mMultiLineText.size() > kMaxReplyText)
        dropControl(QStringLiteral("Reply too long"));
}

// A peer that breaks the reply format is not trusted with the rest of the session.
void FtpEngine::dropControl(const QString &error)
{
    mError = error;
    // The command fails with this reason before abort() can report a plain disconnection. A
    // command that a listener queues meanwhile starts from the event loop, after the abort.
    if (mBusy)
        failCurrent(error);
    mReplyBuffer.clear();
    mMultiLineCode = 0;
    mMultiLineText.clear();
    mControl->abort();
}

void FtpEngine::onControlDisconnected()
{
    if (!mBusy)
        return;
    // Servers may drop the connection in answer to QUIT, so for Close this is the expected end.
    if (mCurrent.command == Close)
        finishCurrent();
    else
        failCurrent(QStringLiteral("Connection closed"));
}

void FtpEngine::onControlError()
{
    // A close by the server also emits disconnected, and onControlDisconnected() decides there
    // whether it is a failure.
    if (mControl->error() == QAbstractSocket::RemoteHostClosedError)
        return;
    if (mBusy && !(mCurrent.command == Close))
        failCurrent(mControl->errorString());
}

void FtpEngine::handleReply(int code, const QString &text)
{
    if (!mBusy)
        return;
    // The first digit gives the meaning: 1 is preliminary and more follows, 2 is success, 3 asks
    // for the next step, 4 and 5 are failures.
    const int kind = code / 100;
    const QString failure = QStringLiteral("%1 %2").arg(code).arg(text);
    switch (mCurrent.command) {
    case ConnectToHost:
        if (kind == 2)
            finishCurrent();
        else if (kind != 1)
            failCurrent(failure);
        break;
    case Login:
        // A server that needs no password answers USER with 2xx and the login is finished; 331
        // leads to PASS, once.
        if (kind == 2)
            finishCurrent();
        else if (code == 331 && mPhase == 0) {
            mPhase = 1;
            sendLine(QStringLiteral("PASS ") + mCurrent.arg2);
        } else
            failCurrent(failure);
        break;
    case Close:
        mControl->disconnectFromHost();
        // disconnectFromHost() may emit disconnected at once, and onControlDisconnected() has then
        // finished the command already.
        if (mBusy)
            finishCurrent();
        break;
    case Remove:
    case Mkdir:
    case Rmdir:
        if (kind == 2)
            finishCurrent();
        else if (kind != 1)
            failCurrent(failure);
        break;
    case Rename:
        // RNFR must be answered with 350 before RNTO may follow; a 2xx counts as success only
        // after RNTO.
        if (mPhase == 0 && code == 350) {
            mPhase = 1;
            sendLine(QStringLiteral("RNTO ") + mCurrent.arg2);
        } else if (mPhase == 1 && kind == 2)
            finishCurrent();
        else if (kind != 1)
            failCurrent(failure);
        break;
    case RawCommand: {
        // A listener may delete the engine during the signal, so self is tested before any member
        // is used.
        QPointer<FtpEngine> self(this);
        emit rawCommandReply(code, text);
        if (self && mBusy && mCurrent.command == RawCommand && kind != 1)
            finishCurrent();
        break;
    }
    case List:
    case Put:
        handleTransferReply(code, text);
        break;
    case None:
        break;
    }
}

void FtpEngine::handleTransferReply(int code, const QString &text)
{
    const int kind = code / 100;
    if (kind == 4 || kind == 5) {
        failCurrent(QStringLiteral("%1 %2").arg(code).arg(text));
        return;
    }
    switch (mPhase) {
    case PhaseType:
        if (kind == 2) {
            mPhase = PhasePassive;
            sendLine(QStringLiteral("PASV"));
        }
        break;
    case PhasePassive:
        if (code == 227)
            openDataConnection(text);
        else if (kind != 1)
            failCurrent(QStringLiteral("Passive mode refused: %1 %2").arg(code).arg(text));
        break;
    case PhaseTransfer:
        // The preliminary reply to STOR says that the server is ready for data; only then does the
        // upload begin.
        if (kind == 1) {
            if (mCurrent.command == Put)
                writeUploadChunk();
        } else if (kind == 2) {
            mTransferReplied = true;
            finishTransferIfDone();
        }
        break;
    default:
        break;
    }
}

void FtpEngine::openDataConnection(const QString &replyText)
{
    quint16 port = 0;
    if (!parsePassiveReply(replyText, port)) {
        failCurrent(QStringLiteral("Malformed passive mode reply"));
        return;
    }
    mPhase = PhaseDataConnecting;
    mData = new QTcpSocket(this);
    connect(mData, &QTcpSocket::connected, this, &FtpEngine::onDataConnected);
    connect(mData, &QTcpSocket::readyRead, this, &FtpEngine::onDataReadyRead);
    connect(mData, &QTcpSocket::bytesWritten, this, &FtpEngine::onDataBytesWritten);
    connect(mData, &QTcpSocket::disconnected, this, &FtpEngine::onDataDisconnected);
    connect(mData, &QAbstractSocket::errorOccurred, this, &FtpEngine::onDataError);
    // The data goes to the peer we logged in to, whatever host the reply names.
    mData->connectToHost(mControl->peerAddress(), port);
}

void FtpEngine::onDataConnected()
{
    if (!mBusy || mPhase != PhaseDataConnecting)
        return;
    // LIST or STOR goes out only once the data connection stands, and the phase changes first so
    // that their replies are read as transfer replies.
    mPhase = PhaseTransfer;
    if (mCurrent.command == List)
        sendLine(mCurrent.arg1.isEmpty() ? QStringLiteral("LIST") : QStringLiteral("LIST ") + mCurrent.arg1);
    else
        sendLine(QStringLiteral("STOR ") + mCurrent.arg1);
}

void FtpEngine::onDataReadyRead()
{
    if (!mData)
        return;
    const QByteArray chunk = mData->readAll();
    if (!mBusy || mCurrent.command != List)
        return;
    // Tested before appending, so the stored listing never grows beyond the limit.
    if (mListData.size() + chunk.size() > kMaxListing) {
        failCurrent(QStringLiteral("Listing too large"));
        return;
    }
    mListData.append(chunk);
}

// Called for the first reply to STOR and again after each write. From an empty buffer it queues
// four chunks of 64 KiB, reaching the 256 KiB backlog, so a large file is never held in memory
// whole.
void FtpEngine::writeUploadChunk()
{
    if (!mData || !mCurrent.device)
        return;
    while (mData->bytesToWrite() < kUploadBacklog && !mCurrent.device->atEnd()) {
        const QByteArray chunk = mCurrent.device->read(kUploadChunk);
        if (chunk.isEmpty())
            break;
        mData->write(chunk);
    }
    // Closing the data connection is what marks the end of the file for the server, so it waits
    // until the buffer is empty. An empty source closes at once.
    if (mCurrent.device->atEnd() && mData->bytesToWrite() == 0)
        mData->disconnectFromHost();
}

void FtpEngine::onDataBytesWritten(qint64 bytes)
{
    if (!mBusy || mCurrent.command != Put)
        return;
    mSent += bytes;
    QPointer<FtpEngine> self(this);
    emit dataTransferProgress(mSent, mTotal);
    if (self)
        writeUploadChunk();
}

void FtpEngine::onDataDisconnected()
{
    if (!mBusy || !mData)
        return;
    // Bytes may still wait in the socket's buffer when the connection closes; they belong to the
    // listing.
    if (mCurrent.command == List)
        onDataReadyRead();
    mDataClosed = true;
    finishTransferIfDone();
}

void FtpEngine::onDataError()
{
    // The server ends a listing by closing the connection, so this is no error;
    // onDataDisconnected() takes care of it.
    if (!mData || mData->error() == QAbstractSocket::RemoteHostClosedError)
        return;
    if (mBusy && (mCurrent.command == List || mCurrent.command == Put))
        failCurrent(mData->errorString());
}

// The final reply and the closing of the data connection come over two sockets in either order, so
// both paths call this and the later one finishes the command.
void FtpEngine::finishTransferIfDone()
{
    if (!mTransferReplied || !mDataClosed)
        return;
    if (mCurrent.command == List)
        emitListing();
    if (mBusy)
        finishCurrent();
}

void FtpEngine::emitListing()
{
    QPointer<FtpEngine> self(this);
    const QList<QByteArray> lines = mListData.split('\n');
    mListData.clear();
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        FtpUrlInfo info;
        if (line.isEmpty() || !parseListLine(QString::fromLatin1(line), info))
            continue;
        emit listInfo(info);
        if (!self)
            return;
    }
}

void FtpEngine::closeData()
{
    if (!mData)
        return;
    // Without this, abort() would emit disconnected into onDataDisconnected(). deleteLater() is
    // needed because this can run inside a slot called by the same socket.
    mData->disconnect(this);
    mData->abort();
    mData->deleteLater();
    mData = nullptr;
}

void FtpEngine::finishCurrent()
{
    closeData();
    const int id = mCurrent.id;
    QPointer<FtpEngine> self(this);
    emit commandFinished(id, false);
    if (!self)
        return;
    // Cleared only after the signal: a command queued by a listener finds the engine busy and does
    // not schedule itself, so the check of the queue below starts it.
    mBusy = false;
    mCurrent = Pending();
    if (mQueue.isEmpty())
        emit done(false);
    else
        QMetaObject::invokeMethod(this, "startNext", Qt::QueuedConnection);
}

void FtpEngine::failCurrent(const QString &error)
{
    if (!mBusy)
        return;
    closeData();
    mError = error;
    // Commands waiting behind the failed one are dropped without a commandFinished of their own.
    // Clearing before the signal keeps those that a listener queues in response; done(true) is
    // emitted only if there are none.
    mQueue.clear();
    const int id = mCurrent.id;
    QPointer<FtpEngine> self(this);
    emit commandFinished(id, true);
    if (!self)
        return;
    mBusy = false;
    mCurrent = Pending();
    if (mQueue.isEmpty())
        emit done(true);
    else
        QMetaObject::invokeMethod(this, "startNext", Qt::QueuedConnection);
}

} // namespace KivQtCommonLib
