// A datagram to a light's command session: token replies, command results, heartbeats and
// errors. The first byte says whether it comes from the light's own address; the session knows
// its light from a discovery reply, as it does in the daemon.

#include "kivfuzz.h"
#include "kivudplight.h"
#include "tavrimeldiscovermsg.h"

#include <QHostAddress>

#include <cstdlib>

using KivDaemonLib::KivUdpLight;
using KivDaemonLib::TavrimelDiscoverMsg;

namespace {

// Hands the session its datagrams directly; its socket thread never starts.
class ReplySession : public KivUdpLight
{
public:
    using KivUdpLight::onDataRecived;
};

const QByteArray discoveryReply("HTTP/1.1 200 OK\r\nid: 0x00000000beef\r\nmodel: norv1\r\n"
                                "support: get_prop set_power bg_set_power chroma udp_sess_new\r\n"
                                "Location: tavrimel://10.77.0.12:55443\r\n");

} // namespace

KIV_FUZZ_SETUP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QHostAddress light(QStringLiteral("10.77.0.12"));
    static const QHostAddress other(QStringLiteral("10.77.0.13"));
    if (size < 1)
        return 0;
    const bool fromLight = data[0] != 0xff;

    TavrimelDiscoverMsg msg;
    msg.parseFromByteArray(discoveryReply);
    ReplySession session;
    QString error;
    if (!session.parseFromDiscoverMsg(msg, error) || !session.isSupportUdp(error))
        std::abort();
    session.onDataRecived(KivFuzz::bytes(data + 1, size - 1), fromLight ? light : other, 55444);
    return 0;
}
