#pragma once

#include "kivcommonlib_export.h"
#include "socket/socketendpoint.h"
#include "socket/threadsocketbase.h"

#include <QHostAddress>
#include <QMutex>
#include <QTcpSocket>

namespace KivQtCommonLib {

// TCP layer of the socket thread: writes queued items as they are and, after every send pass,
// reads what has arrived and hands it on chunk by chunk (no framing is added or removed).
class KIVCOMMONLIB_EXPORT TCPSocketBase : public ThreadSocketBase
{
    Q_OBJECT

public:
    TCPSocketBase();
    ~TCPSocketBase() override;

    bool isConnectState() const override;
    quint16 localPort() const override;

    virtual void sendData(QList<QPair<QString, QByteArray>> items);
    virtual void sendData(QString key, QByteArray bytes);
    virtual QString peerAddress() const;
    virtual quint16 peerPort() const;

signals:
    void dataReceived(QByteArray chunk, QHostAddress peer, quint16 peerPort);

public slots:
    int writeData() override;

protected:
    virtual void connetToSocket(QTcpSocket *socket);
    virtual void disconnetToSocket(QTcpSocket *socket);

    // Publishes the socket's state for the other threads; the socket thread calls it after
    // every step that may change the state.
    void publishSocketState();
    SocketEndpoint::State socketState() const { return endpoint.read(); }

    qintptr waitDescriptor() const override;
    int nextPassDueMs() const override;

    QTcpSocket *tcpSocket = nullptr;
    // How long a pass that sent something then waits for the peer's answer; a pass that sent
    // nothing has already waited for data in the thread's wait.
    int readWaitMs = 30;

protected slots:
    bool sendSocketData(const KivQtCommonLib::ThreadSocketBase::sendDataCache &item) override;
    virtual void socketReadReady();
    virtual void onSocketReadReady(QByteArray chunk);
    void disposeSocket() override;
    virtual void onSocketConnected();
    void onSocketDisconnected();
    void onSocketError(QAbstractSocket::SocketError error);

private:
    bool writeAll(const QByteArray &data);

    QMutex readMutex;
    SocketEndpoint endpoint;
};

} // namespace KivQtCommonLib
