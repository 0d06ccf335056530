// Full-screen grabs into a QImage, through X shared memory and through Qt, on a 1920x1080x24
// display; and the colours of 12 rectangles tiling a 1080p picture on one thread.
// --small runs a size CI finishes in seconds. It runs itself on a private Xvfb display.

#include "desktop/desktoprectrgbcalculatecache.h"
#include "onxvfb.h"
#include "desktop/platform/screengrabber.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace KivDesktopCapturer;

namespace {

// The size stands here and again as plain numbers: in the runOnXvfb argument, the gradient and the
// 480 x 360 tiles of benchColours. A change of one needs the others.
const QRect Display(0, 0, 1920, 1080);

// Milliseconds of one run; low and high are the fastest and the slowest run, not percentiles.
struct Spread
{
    double median;
    double low;
    double high;
};

// Needs at least one run, because the median and both ends are read from the sorted vector without
// a check. With 50 runs the median is element 25, the upper of the two middle ones.
Spread timeRuns(int runs, const std::function<void()> &work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.front(), ms.back()};
}

// Something like a desktop: gradients, text and a photo-like noise area.
QImage desktopPicture()
{
    QImage image(Display.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1920, 1080);
    gradient.setColorAt(0, QColor(20, 60, 140));
    gradient.setColorAt(0.5, QColor(200, 120, 40));
    gradient.setColorAt(1, QColor(30, 160, 90));
    painter.fillRect(Display, gradient);
    painter.fillRect(QRect(200, 150, 900, 600), QColor(240, 240, 240));
    painter.setPen(Qt::black);
    // The last baseline is at 180 + 29 * 19 = 731, still inside the pale block, which ends at y
    // 749.
    for (int line = 0; line < 30; ++line)
        painter.drawText(220, 180 + line * 19, QStringLiteral("The quick brown fox jumps over the lazy dog %1").arg(line));
    // A fixed seed gives the same noise in every start; the unsigned arithmetic wraps at 32 bits
    // by definition.
    quint32 seed = 12345;
    for (int y = 700; y < 1000; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 1200; x < 1800; ++x) {
            seed = seed * 1664525u + 1013904223u;
            // The shift leaves 24 bits, so the noise fills red, green and blue and the top byte
            // stays 0xff.
            row[x] = 0xff000000u | (seed >> 8);
        }
    }
    return image;
}

class PictureWindow : public QWidget
{
public:
    explicit PictureWindow(const QImage &picture) : picture(picture)
    {
        // Without a frame or a window manager's placement, the window covers exactly the area that
        // is grabbed.
        setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        setGeometry(Display);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).drawImage(0, 0, picture); }

private:
    QImage picture;
};

// Both grabbers take the same area into the same image, one series after the other. When shared
// memory is unusable the Qt series is dropped too, since there is nothing to compare it with.
void benchGrabs(int runs)
{
    XShmScreenGrabber shm;
    QtScreenGrabber qt;
    if (!shm.isUsable()) {
        std::printf("X shared memory unusable: %s\n", qPrintable(shm.unusableReason()));
        return;
    }
    QImage image;
    // Collects the result of the warm-up and of each timed grab: one failure marks the heading,
    // but the times are still printed.
    bool ok = true;
    // Warm-up: the segment is made on the first grab.
    ok &= shm.grabScreen(Display, image) && qt.grabScreen(Display, image);
    const Spread shmTime = timeRuns(runs, [&] { ok &= shm.grabScreen(Display, image); });
    const Spread qtTime = timeRuns(runs, [&] { ok &= qt.grabScreen(Display, image); });
    std::printf("full-screen grab %dx%d into a QImage, %d runs each%s\n", Display.width(), Display.height(), runs,
                ok ? "" : " (A GRAB FAILED)");
    std::printf("  X shared memory: median %.2f ms  [%.2f .. %.2f]\n", shmTime.median, shmTime.low, shmTime.high);
    std::printf("  Qt grabWindow:   median %.2f ms  [%.2f .. %.2f]\n", qtTime.median, qtTime.low, qtTime.high);
    // Above 1 means shared memory is faster: 12 ms against 3 ms prints 4.0x.
    std::printf("  ratio Qt / shared memory: %.1fx  (target >= 3x)\n", qtTime.median / shmTime.median);
}

// One timed run computes all the rectangles, including the construction of a cache object for
// each. Steps and bin width are worked out once beforehand and stay outside the time.
void benchColours(const QImage &picture, int runs)
{
    const DesktopRectRgbCalculateCache::SampleSettings settings;
    const QSize steps = DesktopRectRgbCalculateCache::sampleSteps(picture.size(), settings);
    const int binWidth = DesktopRectRgbCalculateCache::binWidth(settings);
    // Four columns of 480 and three rows of 360 cover 1920 x 1080 without gap or overlap.
    QList<QRect> rects;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column)
            rects.append(QRect(column * 480, row * 360, 480, 360));
    }
    // Uses every result, so that the work cannot be optimised away. It adds up over all runs, so
    // compare it only between starts of the same size.
    quint32 checksum = 0;
    const Spread time = timeRuns(runs, [&] {
        for (const QRect &rect : qAsConst(rects)) {
            DesktopRectRgbCalculateCache cache(rect, Display, settings);
            if (cache.sampleRect(picture, steps.width(), steps.height(), settings.sample_limit_alpha,
                                 settings.sample_limit_sat, settings.sample_limit_value, binWidth))
                checksum += cache.resultRgb() + cache.resultBright();
        }
    });
    // Whole-number estimate over the full picture: steps of 8 x 8 would give 240 * 135 = 32400.
    const int samples = (1920 / steps.width()) * (1080 / steps.height());
    std::printf("colours of %d rectangles tiling %dx%d, steps %dx%d (about %d samples), one thread, %d runs\n",
                rects.size(), Display.width(), Display.height(), steps.width(), steps.height(), samples, runs);
    std::printf("  median %.3f ms  [%.3f .. %.3f]  (target <= 2 ms)  checksum %08x\n", time.median, time.low,
                time.high, checksum);
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication, which connects to the display when it is constructed.
    if (!KivBench::runOnXvfb(argc, argv, "-screen 0 1920x1080x24"))
        return 2;

    // Takes effect only when set before the application object exists; it keeps one Qt pixel equal
    // to one screen pixel.
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    QApplication app(argc, argv);
    const bool small = app.arguments().contains(QStringLiteral("--small"));
    std::printf("bench_capturer_grab: display %dx%dx24 (Xvfb), hardware threads %d, threads used 1\n", Display.width(),
                Display.height(), QThread::idealThreadCount());

    const QImage picture = desktopPicture();
    PictureWindow window(picture);
    window.show();
    // Not fatal, as benchColours reads the picture from memory and needs no window.
    if (!QTest::qWaitForWindowExposed(&window))
        std::printf("the picture window was not shown; grabbing an empty screen\n");
    // Runs the event loop a little longer, so that the painted picture is on the screen before the
    // first grab.
    QTest::qWait(200);

    benchGrabs(small ? 5 : 50);
    benchColours(picture, small ? 20 : 500);
    return 0;
}
