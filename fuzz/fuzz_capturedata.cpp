// The capture data as the shared-memory blocks and cache files carry them: raw protobuf bytes
// or the same bytes as hex text. The first byte picks the reader: capture rectangles, Chroma
// groups or the audio settings. What a reader took in must come out the same when saved and
// read again.

#include "kivaudiocapturerdata.h"
#include "kivchromagroupdata.h"
#include "kivdesktopcapturerrectdata.h"
#include "kivfuzz.h"
#include "kivprotobytes.h"

#include <cstdlib>

using Tavrimel::KivProtoBytes;

namespace {

template <typename Reader>
void readAndRoundTrip(const QByteArray &bytes)
{
    Reader first;
    if (!first.parseFromProtoData(bytes))
        return;
    const QByteArray saved = first.saveToLocal();
    Reader second;
    if (!second.parseFromProtoData(saved) || second.saveToLocal() != saved)
        std::abort();
}

} // namespace

KIV_FUZZ_SETUP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes = KivProtoBytes::decodeHexOrRaw(KivFuzz::bytes(data + 1, size - 1));
    switch (data[0] % 3) {
    case 0:
        readAndRoundTrip<Tavrimel::KivDesktopCapturerRectDataList>(bytes);
        break;
    case 1:
        readAndRoundTrip<Tavrimel::KivChromaGroupDataList>(bytes);
        break;
    default:
        readAndRoundTrip<Tavrimel::KivAudioCapturerDataCache>(bytes);
        break;
    }
    return 0;
}
