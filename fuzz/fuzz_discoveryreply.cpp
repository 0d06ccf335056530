// A light's discovery reply, as the datagram arrives: read, checked, and taken into a session
// record the way the run cache takes a reply in.

#include "kivdaemonrequestprotocol.h"
#include "kivfuzz.h"
#include "kivudplight.h"
#include "tavrimeldiscovermsg.h"

#include <QHostAddress>

using KivDaemonLib::KivUdpLight;
using KivDaemonLib::TavrimelDiscoverMsg;

KIV_FUZZ_SETUP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TavrimelDiscoverMsg msg;
    msg.parseFromByteArray(KivFuzz::bytes(data, size));
    QByteArray text;
    msg.toByteArray(text);
    if (!msg.isReply())
        return 0;

    KivUdpLight session;
    QString error;
    if (!session.parseFromDiscoverMsg(msg, error) || !session.isSupportUdp(error))
        return 0;
    const QHostAddress location(session.getIp());
    if (location.isNull() || !location.isEqual(QHostAddress(QStringLiteral("10.77.0.12")), QHostAddress::TolerantConversion))
        return 0;
    Tavrimel::TavrimelInfo record;
    session.getLightInfo(record);
    QJsonObject node;
    KivDaemonLib::KivDaemonRequestProtocol::writeTavrimelInfoJson(record, node);
    return 0;
}
