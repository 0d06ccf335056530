// A local client's bytes to the daemon: cut into lines as the host's endpoint cuts them, and
// every line handled by the request protocol against a backend that records what the lights
// would be asked.

#include "kivdaemonrequestprotocol.h"
#include "kivfuzz.h"
#include "qtcommonlib.h"
#include "recordingbackend.h"

using KivDaemonLib::KivDaemonRequestProtocol;
using KivDaemonLib::TAVRIMELREQUESTINFO;

namespace {

// One light of each kind the topology writes differently.
QList<Tavrimel::TavrimelInfo> lights()
{
    QList<Tavrimel::TavrimelInfo> list;
    const struct
    {
        const char *did;
        int deviceType;
        int lightType;
    } kinds[] = {{"0x1", 0, 0}, {"0x2", Tavrimel::DEVICE_TYPE_TESSEL, Tavrimel::LIGHT_TYPE_BG}};
    for (const auto &kind : kinds) {
        Tavrimel::TavrimelInfo info;
        info.setDid(kind.did);
        info.setDeviceType(kind.deviceType);
        info.setLightType(kind.lightType);
        info.setTesselTopology({1, 3, 2});
        list.append(info);
    }
    return list;
}

} // namespace

KIV_FUZZ_SETUP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QList<Tavrimel::TavrimelInfo> known = lights();
    RecordingBackend backend;
    backend.internalIds.insert(1, QStringLiteral("0x1"));
    backend.live = known.mid(0, 1);
    backend.cached = known;
    KivDaemonRequestProtocol protocol(backend);
    RecordingClient client;

    QByteArray stream = KivFuzz::bytes(data, size);
    for (const QByteArray &line : KivQtCommonLib::takeStreamMessages(stream)) {
        if (line.isEmpty())
            continue;
        TAVRIMELREQUESTINFO request;
        request.key = QByteArray(32, 'k');
        request.client = &client;
        request.request = line;
        protocol.handleRequest(request);
    }
    return 0;
}
