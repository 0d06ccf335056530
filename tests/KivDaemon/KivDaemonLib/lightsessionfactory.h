/*
 * A session is made by writing a reply as text, parsing it into a discovery message and handing
 * that to a new light, so the tests go through the real parsing.
 */
#pragma once

// Builds UDP light sessions from discovery replies, as the run cache does, without starting them.

#include "kivudplight.h"
#include "tavrimeldiscovermsg.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace KivTest {

inline const char *plainSupport() { return "get_prop set_power set_bright set_rgb set_ct_abx cron_get udp_sess_new chroma"; }

inline const char *backgroundSupport()
{
    return "get_prop set_power set_bright set_rgb cron_get bg_set_power bg_set_rgb udp_sess_new chroma";
}

inline QByteArray discoveryReply(const QString &did, const QString &ip, quint16 port, const QString &model,
                                 const QString &support, const QString &name = QString())
{
    // The last four texts are filled in by one arg call, so a "%1" inside a name or support list
    // is not replaced again.
    return QStringLiteral("HTTP/1.1 200 OK\r\nCache-Control: max-age=3600\r\nLocation: tavrimel://%1:%2\r\n"
                          "Server: POSIX UPnP/1.0 KIV/1\r\nid: %3\r\nmodel: %4\r\nfw_ver: 18\r\nsupport: %5\r\n"
                          "power: on\r\nname: %6\r\n")
        .arg(ip)
        .arg(port)
        .arg(did, model, support, name)
        .toUtf8();
}

inline std::unique_ptr<KivDaemonLib::KivUdpLight> makeSession(const QString &did, const QString &ip, quint16 port,
                                                             const QString &model, const QString &support)
{
    KivDaemonLib::TavrimelDiscoverMsg msg;
    msg.parseFromByteArray(discoveryReply(did, ip, port, model, support));
    auto session = std::make_unique<KivDaemonLib::KivUdpLight>();
    QString error;
    // UDP support is asked only once the message was taken over. Either refusal gives a null
    // pointer and drops the error text, so callers must check the result.
    if (!session->parseFromDiscoverMsg(msg, error) || !session->isSupportUdp(error))
        return nullptr;
    return session;
}

} // namespace KivTest
