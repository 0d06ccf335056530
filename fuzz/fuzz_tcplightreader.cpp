// A light's bytes on the property channel, in reads cut anywhere: the session's own property
// poll and a client's read requests wait for answers (ids 1 to 3), and notifications may come
// at any time. The first byte picks the light's kind.

#include "kivfuzz.h"
#include "kivlightrecord.h"
#include "kivtcplight.h"
#include "requestclient.h"

using KivDaemonLib::KivTcpLight;
using KivDaemonLib::TAVRIMELREQUESTINFO;

namespace {

// Hands the session its reads directly; its socket thread never starts.
class ReaderSession : public KivTcpLight
{
public:
    using KivTcpLight::KivTcpLight;
    using KivTcpLight::onSocketReadReady;
};

void queueClientRead(KivTcpLight &session, KivTest::RequestClient &client, const char *method)
{
    TAVRIMELREQUESTINFO request;
    request.key = QByteArray(32, method[0]);
    request.client = &client;
    request.method = QString::fromLatin1(method);
    session.sendCommand(request, QJsonArray{QStringLiteral("power"), QStringLiteral("bright")});
}

} // namespace

KIV_FUZZ_SETUP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t kind = data[0];
    Tavrimel::TavrimelInfo info;
    info.setId(1);
    info.setDid("0x1");
    info.setIp("127.0.0.1");
    info.setPort(55443);
    info.setDeviceType((kind & 1) ? Tavrimel::DEVICE_TYPE_TESSEL : 0);
    info.setLightType((kind & 2) ? Tavrimel::LIGHT_TYPE_BG : 0);

    auto record = std::make_shared<KivDaemonLib::KivLightRecord>();
    record->update([&info](Tavrimel::TavrimelInfo &shared) { shared = info; });
    KivTest::RequestClient client;
    ReaderSession session(record);
    session.sendMsg_checkLightProp();
    queueClientRead(session, client, "get_prop");
    queueClientRead(session, client, "cron_get");
    for (const QByteArray &read : KivFuzz::reads(data + 1, size - 1))
        session.onSocketReadReady(read);
    return 0;
}
