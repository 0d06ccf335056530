#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QIODevice;
class QTcpSocket;

namespace KivQtCommonLib {

// One entry of a remote listing.
struct FtpUrlInfo
{
    QString name;
    bool isDir = false;
    qint64 size = 0;
};

// A small FTP protocol engine over QTcpSocket: queued commands on one control
// connection, passive data connections to the control connection's peer.
class FtpEngine : public QObject
{
    Q_OBJECT
public:
    enum Command { None, ConnectToHost, Login, Close, List, Remove, Mkdir, Rmdir, Rename, Put, RawCommand };
    Q_ENUM(Command)

    explicit FtpEngine(QObject *parent = nullptr);
    ~FtpEngine() override;

    int connectToHost(const QString &host, quint16 port = 21);
    // A null user logs in anonymously.
    int login(const QString &user = QString(), const QString &password = QString());
    int close();
    int list(const QString &dir = QString());
    int remove(const QString &file);
    int mkdir(const QString &dir);
    int rmdir(const QString &dir);
    int rename(const QString &oldName, const QString &newName);
    // Sends the device's data from its current position, in binary mode; the device must be
    // open for reading and stay alive until the command has finished.
    int put(QIODevice *device, const QString &file);
    int rawCommand(const QString &command);

    Command currentCommand() const;
    QString errorString() const;
    QHostAddress peerAddress() const;

    // Reads the port of a "227" reply, "(h1,h2,h3,h4,p1,p2)"; false when malformed.
    static bool parsePassiveReply(const QString &text, quint16 &port);
    // Reads one line of a "LIST" reply in the Unix or the DOS format.
    static bool parseListLine(const QString &line, FtpUrlInfo &info);

signals:
    void commandFinished(int id, bool error);
    void done(bool error);
    void listInfo(const KivQtCommonLib::FtpUrlInfo &info);
    void rawCommandReply(int replyCode, const QString &detail);
    void dataTransferProgress(qint64 done, qint64 total);

private slots:
    void startNext();
    void onControlConnected();
    void onControlReadyRead();
    void onControlDisconnected();
    void onControlError();
    void onDataConnected();
    void onDataReadyRead();
    void onDataBytesWritten(qint64 bytes);
    void onDataDisconnected();
    void onDataError();

private:
    struct Pending
    {
        int id = 0;
        Command command = None;
        QString arg1;
        QString arg2;
        quint16 port = 0;
        QPointer<QIODevice> device;
    };

    int enqueue(const Pending &pending);
    int enqueue(Command command, const QString &arg1 = QString(), const QString &arg2 = QString());
    void startCurrent();
    void sendLine(const QString &line);
    void handleReply(int code, const QString &text);
    void handleTransferReply(int code, const QString &text);
    void openDataConnection(const QString &replyText);
    void writeUploadChunk();
    void finishTransferIfDone();
    void emitListing();
    void finishCurrent();
    void failCurrent(const QString &error);
    void closeData();
    void dropControl(const QString &error);

    QTcpSocket *mControl = nullptr;
    QTcpSocket *mData = nullptr;
    QList<Pending> mQueue;
    Pending mCurrent;
    bool mBusy = false;
    int mNextId = 1;
    int mPhase = 0;
    QString mError;
    QByteArray mReplyBuffer;
    int mMultiLineCode = 0;
    QString mMultiLineText;
    QByteArray mListData;
    bool mTransferReplied = false;
    bool mDataClosed = false;
    qint64 mSent = 0;
    qint64 mTotal = 0;
};

} // namespace KivQtCommonLib
