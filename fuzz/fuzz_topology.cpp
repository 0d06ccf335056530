// The topology text the daemon host publishes, as a client reads it; the first byte picks the
// reader of the whole list or of one light's node. Each light read is then coloured by segments
// as the capture program colours it, switched on and online: its numbers decide the colour
// arrays made.

#include "common/capturecommanddata.h"
#include "kivfuzz.h"
#include "recordingdaemonexports.h"
#include "tavrimeltopologyreader.h"

KIV_FUZZ_SETUP()

namespace {

void colourBySegments(Tavrimel::TavrimelInfo light)
{
    light.setConnected(true);
    if (Tavrimel::TavrimelActionInfo *action = light.getLightActionInfo(light.getColorLightType()))
        action->setPower(true);
    KivDesktopCapturer::CaptureCommandData colours(QString::fromStdString(light.getDid()));
    colours.setColor(0x102030, 50, {0, light.getSegmentCount() - 1, light.getTesselIdCount() - 1});
    KivTest::RecordingDaemonExports exports;
    colours.sendCommandMsg(light, 100, exports);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool oneNode = data[0] == 0xff;
    // The block is read as text, as the client reads it.
    const QByteArray text = QString::fromUtf8(KivFuzz::bytes(data + 1, size - 1)).toUtf8();
    QList<Tavrimel::TavrimelInfo> topology;
    if (oneNode) {
        Tavrimel::TavrimelInfo info;
        if (Tavrimel::ParseTavrimelInfoFromJson(text, info))
            topology.append(info);
    } else {
        Tavrimel::ParseTavrimelToplogyFromJson(text, topology);
    }
    for (const Tavrimel::TavrimelInfo &light : qAsConst(topology))
        colourBySegments(light);
    return 0;
}
