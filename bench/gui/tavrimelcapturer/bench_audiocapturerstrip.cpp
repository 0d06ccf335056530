// GUI-thread cost of the audio editor's strip: one tick (band, record player, 80 bars, painted
// as the strip and the play button) at 1920 px for 2, 6 and 12 colours, and the longest a tick
// holds the GUI thread while the spectrum server is connected and silent.

#include "kivappcommon/kivappfunctions.h"
#include "socket/localsocket.h"
#include "tavrimelcapturer/audiocapturereditplayingbottomwidget.h"
#include "utility/qtthreadtimer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace TavrimelApp;

namespace {

struct Figures
{
    double median;
    double low;
    double high;
};

Figures summary(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.front(), samples.back()};
}

QList<QColor> palette(int count)
{
    QList<QColor> colours;
    for (int i = 0; i < count; ++i)
        colours << QColor::fromHsv(i * 360 / count, 200, 255);
    return colours;
}

// Milliseconds of one tick with its painting: the strip renders into an image as its repaint
// would, every third tick the play button too.
Figures tickCost(AudioCapturerEditPlayingBottomWidget &strip, int ticks)
{
    QImage target(strip.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> samples;
    for (int i = 0; i < ticks; ++i) {
        QElapsedTimer clock;
        clock.start();
        strip.onUpdateTimerTick();
        strip.render(&target);
        samples.push_back(clock.nsecsElapsed() / 1e6);
    }
    return summary(samples);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    QApplication app(argc, argv);
    const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
    const int ticks = small ? 30 : 300;
    initAppFont();
    std::printf("strip 1920 x 198 px; %d ticks per figure; hardware threads %d (ticks run on the GUI thread)\n", ticks,
                QThread::idealThreadCount());

    AudioCapturerEditPlayingBottomWidget strip;
    strip.tickTimer()->stop();
    strip.resize(1920, 198);
    for (const int colours : {2, 6, 12}) {
        strip.setColors(palette(colours));
        strip.setScrollPeriod(32 * colours);
        strip.updateBackImg();
        const Figures f = tickCost(strip, ticks);
        std::printf("tick with %2d colours        median %7.3f ms  (min %.3f, max %.3f)\n", colours, f.median, f.low, f.high);
    }

    KivQtCommonLib::LocalSocketServer server(QStringLiteral("KIV_AUDIOSPECTRUM"));
    server.checkListen();
    bool connected = false;
    QObject::connect(&server, &KivQtCommonLib::LocalSocketServer::createdNewSocket, [&connected] { connected = true; });
    strip.onUpdateTimerTick();
    const QDeadlineTimer deadline(5000);
    while (!connected && !deadline.hasExpired())
        app.processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (!connected) {
        std::printf("spectrum server not reached\n");
        return 1;
    }
    std::vector<double> stalls;
    for (int i = 0; i < ticks; ++i) {
        QElapsedTimer clock;
        clock.start();
        strip.onUpdateTimerTick();
        stalls.push_back(clock.nsecsElapsed() / 1e6);
        app.processEvents();
    }
    const Figures s = summary(stalls);
    std::printf("tick, server silent         median %7.3f ms  longest %.3f ms (min %.3f)\n", s.median, s.high, s.low);
    return 0;
}
