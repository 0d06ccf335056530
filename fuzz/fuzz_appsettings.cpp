// The suite's settings file "appsettings.kiv", loaded as the programs load it, and its numbers
// taken to their first uses: the capture program samples a frame with the sampling settings, and
// the desktop program names every template rectangle on each screen a screen list can hold,
// places it on a screen and draws it in the editor's diagram.

#include "desktop/desktoprectrgbcalculatecache.h"
#include "kivapprunmgr/kivappdesktopcapturerecteditcache.h"
#include "kivapprunmgr/kivappdesktopcapturerrectruncahce.h"
#include "kivapprunmgr/kivappdesktopcapturerscreendata.h"
#include "kivdesktopcapturerconfig.h"
#include "kivfuzz.h"
#include "tavrimelcapturer/desktoprectdiagram.h"
#include "tavrimelconfig.h"
#include "testfiles.h"

#include <QColor>
#include <QDir>
#include <QImage>

#include <cstdlib>

using KivDesktopCapturer::DesktopRectRgbCalculateCache;
using KivQtCommonLib::TavrimelConfig;
using TavrimelApp::KivAppDesktopCaptureRectEditCache;

namespace {

QString configDir() { return KivFuzz::workDir() + QStringLiteral("/appsettings"); }

// Every hue across, fading to grey and black downwards: each kind of sample the sampling knows.
QImage testFrame()
{
    QImage frame(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x)
            frame.setPixelColor(x, y, QColor::fromHsv(x * 359 / (frame.width() - 1), 255 - y * 4, 255 - y * 2));
    }
    return frame;
}

void sampleFrame(const DesktopRectRgbCalculateCache::SampleSettings &settings)
{
    static const QImage frame = testFrame();
    const QRect screen(QPoint(0, 0), frame.size());
    for (const QRect &rect : {screen, QRect(10, 5, 40, 30), QRect(90, 60, 6, 4)}) {
        DesktopRectRgbCalculateCache cache(rect, screen, settings);
        const QSize steps = DesktopRectRgbCalculateCache::sampleSteps(screen.size(), settings);
        cache.sampleRect(frame, steps.width(), steps.height(), settings.sample_limit_alpha, settings.sample_limit_sat,
                         settings.sample_limit_value, DesktopRectRgbCalculateCache::binWidth(settings));
    }
}

// The largest screens and editor diagram a screen list can give, and a common one.
void placeTemplates(const QList<KivQtCommonLib::KivDesktopRectTemplate> &templates)
{
    const int limit = KivAppDesktopCaptureRectEditCache::MaxScreenCoordinate;
    const QList<QRect> screens{QRect(0, 0, 1920, 1080), QRect(-limit, -limit, limit, limit),
                               QRect(limit, limit, limit, limit)};
    for (const int index : {0, 1, KivAppDesktopCaptureRectEditCache::MaxScreenCount - 1}) {
        TavrimelApp::KivAppDesktopCapturerScreenData screenData(index);
        for (const KivQtCommonLib::KivDesktopRectTemplate &rectTemplate : templates)
            screenData.addTemplate(rectTemplate);
        for (const auto &rects : screenData.templates()) {
            for (const Tavrimel::KivDesktopCapturerRectData *rect : rects) {
                for (const QRect &screen : screens)
                    TavrimelApp::KivAppDesktopCapturerRectRunCahce::absoluteRect(screen, rect->rect());
                TavrimelApp::DesktopRectDiagramView::displayRectFor(rect->rect(), limit, limit);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    KivFuzz::init(argc, argv);
    QDir().mkpath(configDir());
    TavrimelConfig::setConfigDirPath(configDir());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!KivTest::writeFile(configDir() + QStringLiteral("/appsettings.kiv"), KivFuzz::bytes(data, size)))
        std::abort();
    TavrimelConfig config;
    config.load();
    const KivQtCommonLib::KivDesktopCapturerConfig *capturer = config.desktopCapturerConfig();
    sampleFrame(capturer->sampleSettings());
    placeTemplates(capturer->rectTemplates());
    return 0;
}
