#include "kivdaemontcpconnector.h"

#include "kivqtlogger.h"
#include "platform/peercredentials.h"
#include "platform/userruntimefolder.h"
#include "qtcommonlib.h"

#include <QDeadlineTimer>
#include <QThread>

namespace KivDaemonConnectLib {

KivDaemonTcpConnector::KivDaemonTcpConnector(const QString &host, quint16 port)
    : TCPClient(host, port, 0, true), daemonPort(port)
{
}

KivDaemonTcpConnector::~KivDaemonTcpConnector()
{
    stopAndJoinSocket();
    daemonPort = 0;
}

void KivDaemonTcpConnector::sendJsonObject(QJsonObject request)
{
    sendData(QString(), KivQtCommonLib::serilizeJsonObjectToByteArray(request));
}

bool KivDaemonTcpConnector::waitForRequestsSent(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!isSendQueueEmpty()) {
        if (!isConnectState() || deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

// Requests go out only on a pass after the connection was made, so a connection is checked
// before anything is sent on it; a refused one is dropped and tried again after the rest.
void KivDaemonTcpConnector::socketRun()
{
    if (!socketConnected.load()) {
        // A new connection may come from the same local port: it is checked again.
        checkedLocalPort = 0;
    } else if (tcpSocket && tcpSocket->state() == QAbstractSocket::ConnectedState && !isOwnUsersEndpoint()) {
        tcpSocket->abort();
        socketConnected.store(false);
        publishSocketState();
    }
    TCPClient::socketRun();
}

// Another user may listen on the endpoint's port first, or the endpoint may be read from a block
// a killed run left behind: the kernel's TCP table tells whose the listening end is.
bool KivDaemonTcpConnector::isOwnUsersEndpoint()
{
    if (tcpSocket->localPort() == checkedLocalPort)
        return true;
    const qint64 uid = KivQtCommonLib::Platform::tcpPeerUid(tcpSocket->peerAddress(), tcpSocket->peerPort(),
                                                            tcpSocket->localAddress(), tcpSocket->localPort());
    const qint64 self = KivQtCommonLib::Platform::currentUserId();
    if (uid == self) {
        checkedLocalPort = tcpSocket->localPort();
        return true;
    }
    // Retried after every rest: logged once per holder. The program tells the user of the port.
    if (uid != refusedUid) {
        refusedUid = uid;
        KIV_LOG_ERROR(QStringLiteral("the daemon endpoint %1:%2 is held by uid %3, not by uid %4: refused, nothing sent to it")
                          .arg(host)
                          .arg(daemonPort)
                          .arg(uid)
                          .arg(self));
    }
    return false;
}

void KivDaemonTcpConnector::onSocketReadReady(QByteArray chunk)
{
    if (!isOwnUsersEndpoint())
        return;
    TCPClient::onSocketReadReady(chunk);
    receiveData(chunk);
}

} // namespace KivDaemonConnectLib
