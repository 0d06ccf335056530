// The capture rectangles and speed that the desktop program sends the capture program, in reads
// of the local socket cut anywhere, taken by a running desktop capturer whose grabber has one
// screen and takes no pictures.

#include "common/daemonexports.h"
#include "desktop/desktopcapturer.h"
#include "kivfuzzconfigs.h"
#include "recordingdaemonexports.h"

#include <QThread>

using KivDesktopCapturer::DesktopCapturer;

namespace {

class NoPictures : public KivDesktopCapturer::ScreenGrabber
{
public:
    QList<KivDesktopCapturer::NamedScreen> screens() override
    {
        return {{QStringLiteral("screen"), QRect(0, 0, 1920, 1080)}};
    }
    bool grabScreen(const QRect &, QImage &) override { return false; }
};

KivTest::RecordingDaemonExports *exports = nullptr;
DesktopCapturer *capturer = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    KivFuzz::init(argc, argv);
    KivFuzz::useShippedConfigs();
    exports = new KivTest::RecordingDaemonExports();
    DesktopCapturer::Timing timing;
    // Settings are never asked for: nothing would answer.
    timing.requestDelayMs = 24 * 60 * 60 * 1000;
    capturer = new DesktopCapturer(nullptr, nullptr, *exports, timing, [] { return std::make_unique<NoPictures>(); });
    capturer->start();
    while (capturer->grabInterval() == -1)
        QThread::msleep(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    for (const QByteArray &read : KivFuzz::reads(data, size))
        capturer->onReciveLocalSocketData(read);
    // Ends what this input left unfinished, so the next one starts afresh.
    capturer->onReciveLocalSocketData("\r\n");
    exports->takeCalls();
    return 0;
}
