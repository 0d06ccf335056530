#include "kivdaemontcpconnector.h"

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

void KivDaemonTcpConnector::sendJsonObject(const QJsonObject &request)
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

void KivDaemonTcpConnector::onSocketReadReady(const QByteArray &chunk)
{
    TCPClient::onSocketReadReady(chunk);
    receiveData(chunk);
}

} // namespace KivDaemonConnectLib
