#pragma once

#include <QString>

namespace KivDaemonConnectLib {

// The daemon host's request endpoint as last read from its shared-memory text "address:port".
// A few failed reads in a row are tolerated; only loopback endpoints are taken.
class KivDaemonConnectEndpoint
{
public:
    static constexpr int MaxFailedReads = 10;

    void applyFailedRead(const QString &error);
    void applyText(const QString &text);
    // Forgets the endpoint; the address text stays for the log.
    void reset();

    QString ip() const { return daemonIp; }
    quint16 port() const { return daemonPort; }
    int failCount() const { return tcpSettingFailCount; }

private:
    void countFailure();

    QString daemonIp;
    quint16 daemonPort = 0;
    quint8 tcpSettingFailCount = 0;
};

} // namespace KivDaemonConnectLib
