#pragma once

#include "kivdaemonconnector.h"
#include "socket/tcpclient.h"

namespace KivDaemonConnectLib {

// The connector on a kept TCP connection to the daemon host's request endpoint.
class KivDaemonTcpConnector : public KivQtCommonLib::TCPClient, public KivDaemonConnector
{
    Q_OBJECT

public:
    KivDaemonTcpConnector(const QString &host, quint16 port);
    ~KivDaemonTcpConnector() override;

    void sendJsonObject(QJsonObject request) override;
    // Waits, at most timeoutMs, until the queued requests are written; false when some are left.
    bool waitForRequestsSent(int timeoutMs);

    QString hostText() const { return host; }
    quint16 endpointPort() const { return daemonPort; }

protected:
    void socketRun() override;

protected slots:
    void onSocketReadReady(QByteArray chunk) override;

private:
    bool isOwnUsersEndpoint();

    quint16 daemonPort;
    // The local port of the connection whose listener was found to be ours.
    quint16 checkedLocalPort = 0;
    qint64 refusedUid = -2;
};

} // namespace KivDaemonConnectLib
