// The capture data as the shared-memory blocks and cache files carry them: raw protobuf bytes
// or the same bytes as hex text. The first byte picks the reader: capture rectangles, Chroma
// groups or the audio settings. What a reader took in must come out the same when saved and
// read again. The audio settings are also read as the capture program reads them, and each
// light's colours spread over its palettes and mode as it sends them.

#include "audio/kivaudiocapturerrundatacache.h"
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

void readAsTheCaptureProgram(const QByteArray &bytes)
{
    KivDesktopCapturer::KivAudioCapturerRunDataCache cache;
    if (!cache.parseFromProtoData(bytes))
        return;
    for (const QString &deviceId : cache.datas().keys()) {
        const KivDesktopCapturer::KivAudioCapturerRunData *data = cache.findData(deviceId);
        data->colorAt(7);
        data->makeFxParam(cache.captureSpeed(), 30);
    }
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
        readAsTheCaptureProgram(bytes);
        break;
    }
    return 0;
}
