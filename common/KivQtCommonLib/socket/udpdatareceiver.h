#pragma once

#include "kivcommonlib_export.h"
#include "socket/socketendpoint.h"
#include "socket/threadsocketbase.h"

#include <QHostAddress>
#include <QMutex>
#include <QUdpSocket>

#include <atomic>

namespace KivQtCommonLib {

// UDP socket thread: binds one socket (joining a multicast group when ip is one), sends the
// queued datagrams to their own address and port, and hands every datagram received to
// onDataRecived, which emits dataReceived. Stops itself when deleted.
class KIVCOMMONLIB_EXPORT UdpDataReceiver : public ThreadSocketBase
{
    Q_OBJECT

public:
    UdpDataReceiver(const QString &ip, quint16 port);
    UdpDataReceiver(const QString &ip, quint16 port, const QString &localInterfaceIp);
    explicit UdpDataReceiver(quint16 port = 0);
    ~UdpDataReceiver() override;

    bool isConnectState() const override;
    quint16 localPort() const override;
    bool getInitStatus() const;
    QString localIP() const;

signals:
    void dataReceived(QByteArray bytes, QHostAddress sender, quint16 senderPort);
    void receiverStopped();

public slots:
    void sendUdpData(const QString &key, const QByteArray &bytes, const QString &address, quint16 port);
    void sendUdpData(const QString &key, const QByteArray &bytes, const QHostAddress &address, quint16 port);

protected:
    void init() override;
    void socketRun() override;
    void disposeSocket() override;
    bool sendSocketData(const KivQtCommonLib::ThreadSocketBase::sendDataCache &item) override;
    qintptr waitDescriptor() const override;
    int nextPassDueMs() const override;

    virtual void initSocket();
    virtual void onDataRecived(const QByteArray bytes, const QHostAddress sender, quint16 senderPort);

    bool isMultiAddress(const QHostAddress &address) const;
    bool isMultiAddress(const QString &address) const;
    bool bindAddress(QUdpSocket &socket, const QString &address, quint16 port);

    // The bind address (or group) and the local interface are read by the socket thread at
    // every bind; these setters may be called from any thread.
    QString bindIp() const;
    void setBindIp(const QString &address);
    QString bindInterfaceIp() const;

    std::atomic<quint16> port;
    QUdpSocket *udpSocket = nullptr;
    std::atomic<bool> initStatus{false};

private:
    // Shared with our own user's sockets only.
    bool bindShared(QUdpSocket &socket, const QHostAddress &local, quint16 port);
    bool joinGroup(QUdpSocket &socket, const QString &group);
    void readPendingDatagrams();

    bool refusalStreak = false; // socket thread only: the last datagram was refused
    mutable QMutex addressMutex;
    QString ip;
    QString localInterfaceIp;
    SocketEndpoint endpoint;
};

} // namespace KivQtCommonLib
