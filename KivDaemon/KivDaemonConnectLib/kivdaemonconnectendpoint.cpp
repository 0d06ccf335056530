/*
 * Turns each read of the daemon's address text into the endpoint that requests go to, keeping the
 * last good one through a short run of failed reads.
 */
#include "kivdaemonconnectendpoint.h"

#include "kivqtlogger.h"

#include <QHostAddress>
#include <QStringList>

namespace KivDaemonConnectLib {

void KivDaemonConnectEndpoint::applyFailedRead(const QString &error)
{
    KIV_LOG_ERROR(QStringLiteral("get tcp setting failed [%1]").arg(error));
    countFailure();
}

void KivDaemonConnectEndpoint::applyText(const QString &text)
{
    KIV_LOG_INFO(QStringLiteral("get tcp setting value[%1]").arg(text));
    const QStringList parts = text.split(QLatin1Char(':'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() != 2) {
        countFailure();
        return;
    }
    // Two parts end the run of failures, even if the checks below then reject them and the earlier
    // endpoint stays in use.
    tcpSettingFailCount = 0;
    const QHostAddress address(parts.at(0));
    bool isNumber = false;
    const quint16 port = parts.at(1).toUShort(&isNumber, 10);
    if (address.isNull() || !isNumber || port == 0)
        return;
    // Requests carry no credentials: they go only to a daemon on this machine.
    if (!address.isLoopback()) {
        KIV_LOG_ERROR(QStringLiteral("refuse tcp setting [%1] : not a loopback address").arg(text));
        return;
    }
    daemonIp = address.toString();
    daemonPort = port;
}

void KivDaemonConnectEndpoint::reset()
{
    tcpSettingFailCount = 0;
    daemonPort = 0;
}

void KivDaemonConnectEndpoint::countFailure()
{
    // The cap keeps the 8-bit counter from wrapping to 0; the 11th failure in a row drops the
    // endpoint.
    if (tcpSettingFailCount < 255)
        ++tcpSettingFailCount;
    if (tcpSettingFailCount > MaxFailedReads) {
        daemonPort = 0;
        daemonIp.clear();
    }
}

} // namespace KivDaemonConnectLib
