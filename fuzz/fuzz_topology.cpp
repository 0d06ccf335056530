// The topology text the daemon host publishes, as a client reads it; the first byte picks the
// reader of the whole list or of one light's node.

#include "kivfuzz.h"
#include "tavrimeltopologyreader.h"

KIV_FUZZ_SETUP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool oneNode = data[0] == 0xff;
    // The block is read as text, as the client reads it.
    const QByteArray text = QString::fromUtf8(KivFuzz::bytes(data + 1, size - 1)).toUtf8();
    if (oneNode) {
        Tavrimel::TavrimelInfo info;
        Tavrimel::ParseTavrimelInfoFromJson(text, info);
    } else {
        QList<Tavrimel::TavrimelInfo> topology;
        Tavrimel::ParseTavrimelToplogyFromJson(text, topology);
    }
    return 0;
}
