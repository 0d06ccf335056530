// The system's screens and grabs on a real X display (Xvfb 1920x1080x24).

#include "desktop/platform/displaysystem.h"
#include "desktop/platform/screengrabber.h"
#include "logcapture.h"

#include <QApplication>
#include <QPainter>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <QWidget>

#include <vector>

using namespace KivDesktopCapturer;

namespace {

// Must match the size of the X display: the window covers it fully, so a point in the window and a
// point on the screen have the same coordinates.
const QRect Display(0, 0, 1920, 1080);

// Known pictures on the screen: four coloured quarters, a gradient band and a grid of dots.
class PatternWindow : public QWidget
{
public:
    PatternWindow()
    {
        // With no frame and no window manager in between, nothing moves, resizes or decorates the
        // window. Otherwise each expected pixel would be off by the shift.
        setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        setGeometry(Display);
    }

    // The one source of truth for the pattern: paintEvent draws from it and firstMismatch compares
    // with it. The order of the checks matters: row 534 is a multiple of 89 but lies in the band,
    // so the gradient wins there and no dots appear.
    static QColor expectedAt(const QPoint &p)
    {
        // The gradient runs from (0, 255, 128) at x = 0 to (255, 0, 128) at x = 1919, so a
        // sideways shift of the band shows up.
        if (p.y() >= 500 && p.y() < 580)
            return QColor(p.x() * 255 / 1919, 255 - p.x() * 255 / 1919, 128);
        // White at (0, 0), (97, 0), (97, 89) and so on, which reveals small shifts that the plain
        // quarters would hide.
        if (p.x() % 97 == 0 && p.y() % 89 == 0)
            return Qt::white;
        return p.x() < 960 ? (p.y() < 540 ? Qt::red : Qt::blue) : (p.y() < 540 ? Qt::green : QColor(40, 40, 40));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Drawn pixel by pixel into an image, so no antialiasing can make the screen differ from
        // expectedAt.
        QImage image(Display.size(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = expectedAt(QPoint(x, y)).rgb();
        }
        QPainter(this).drawImage(0, 0, image);
    }
};

#ifndef KIV_NO_MIT_SHM
// True only when xrandr started, ended within ten seconds and returned 0. Its own messages go to
// the test's output.
bool runXrandr(const QStringList &args)
{
    QProcess xrandr;
    xrandr.setProcessChannelMode(QProcess::ForwardedChannels);
    xrandr.start(QStringLiteral("xrandr"), args);
    return xrandr.waitForFinished(10000) && xrandr.exitCode() == 0;
}

#endif

// The first pixel where the image differs from the pattern; none when it matches.
QString firstMismatch(const QImage &image, const QRect &area)
{
    // Checked first, so that the loops below read only pixels that exist in both the image and the
    // area.
    if (image.size() != area.size() || image.format() != QImage::Format_RGB32)
        return QStringLiteral("size or format");
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // From image to screen coordinates: for an area starting at (700, 450), image pixel
            // (10, 60) is compared with the pattern at (710, 510), inside the band.
            const QPoint p = area.topLeft() + QPoint(x, y);
            if (image.pixel(x, y) != PatternWindow::expectedAt(p).rgb())
                return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
        }
    }
    return QString();
}

} // namespace

class TestX11Screens : public QObject
{
    Q_OBJECT

private:
    LogCapture logs;
    // Shown once in initTestCase and left up, since the grabs of the later tests compare the
    // screen with its pattern.
    PatternWindow window;

private slots:
    void initTestCase()
    {
        QVERIFY(logs.start());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The pattern is on the screen once a grab shows it.
        QtScreenGrabber qt;
        // An exposed window need not be painted yet, so the grab is repeated until the whole
        // pattern matches.
        QVERIFY(QTest::qWaitFor(
            [&] {
                QImage image;
                return qt.grabScreen(Display, image) && firstMismatch(image, Display).isEmpty();
            },
            10000));
    }

#ifndef KIV_NO_MIT_SHM
    void sharedMemoryGrabEqualsQtsGrab_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::newRow("whole screen") << Display;
        // Covers x 700 to 1032 and y 450 to 671, so it takes in all four quarters and the full
        // height of the band.
        QTest::newRow("part across the band") << QRect(700, 450, 333, 222);
        // The last pixel of the screen, where an area is still just inside the root.
        QTest::newRow("one pixel") << QRect(1919, 1079, 1, 1);
    }

    void sharedMemoryGrabEqualsQtsGrab()
    {
        QFETCH(QRect, area);
        XShmScreenGrabber shm;
        QVERIFY2(shm.isUsable(), qPrintable(shm.unusableReason()));
        QImage fromShm;
        QImage fromQt;
        QVERIFY(shm.grabScreen(area, fromShm));
        QVERIFY(QtScreenGrabber().grabScreen(area, fromQt));
        QCOMPARE(firstMismatch(fromShm, area), QString());
        QCOMPARE(firstMismatch(fromQt, area), QString());
        // The segment grows and shrinks with the area.
        QVERIFY(shm.grabScreen(Display, fromShm));
        // Back from the full screen to the row's area: a size or line length left over from the
        // larger grab would give a mismatch.
        QVERIFY(shm.grabScreen(area, fromShm));
        QCOMPARE(firstMismatch(fromShm, area), QString());
    }

    // A capture pass may still read a frame while the next grabs come: a held frame is never
    // written again, and a released one is filled again instead of a new image for every grab.
    void heldFramesStayReleasedFramesAreReused()
    {
        XShmScreenGrabber shm;
        QVERIFY2(shm.isUsable(), qPrintable(shm.unusableReason()));
        QImage held;
        QVERIFY(shm.grabScreen(Display, held));
        QSet<const uchar *> buffers;
        for (int i = 0; i < 20; ++i) {
            // Lives for one turn only, so its buffer is released before the next grab.
            QImage next;
            QVERIFY(shm.grabScreen(Display, next));
            QVERIFY(next.constBits() != held.constBits());
            buffers.insert(next.constBits());
        }
        QCOMPARE(firstMismatch(held, Display), QString());
        // Twenty grabs used a single buffer, because besides the held frame only one other was
        // alive at a time.
        QCOMPARE(buffers.size(), 1);

        // More frames held than the grabber keeps: each grab still gets a frame of its own.
        std::vector<QImage> all(12);
        for (QImage &frame : all)
            QVERIFY(shm.grabScreen(QRect(0, 0, 64, 64), frame));
        // The addresses are gathered while all twelve frames are still alive, so two equal ones
        // would mean shared memory and not reuse.
        QSet<const uchar *> distinct;
        for (const QImage &frame : all)
            distinct.insert(frame.constBits());
        QCOMPARE(distinct.size(), int(all.size()));
        QCOMPARE(firstMismatch(all.back(), QRect(0, 0, 64, 64)), QString());
    }

    void anAreaOutsideTheRootFailsAndFallsBackToQt()
    {
        logs.clear();
        FallbackScreenGrabber grabber(std::make_unique<XShmScreenGrabber>());
        QImage image;
        QVERIFY(grabber.grabScreen(Display, image));
        QCOMPARE(logs.count(QStringLiteral("grabbing with Qt"), QtLog::LevelWarn), 0);
        // Reaches to x = 2000 and y = 1100, past the 1920x1080 root. Only the failure matters
        // here, so the result is not checked.
        grabber.grabScreen(QRect(1900, 1000, 100, 100), image);
        QVERIFY(grabber.grabScreen(Display, image));
        QCOMPARE(firstMismatch(image, Display), QString());
        // The warning comes once, although another grab follows the failed one.
        QCOMPARE(logs.count(QStringLiteral("X shared-memory grab not used (a grab failed), grabbing with Qt"),
                            QtLog::LevelWarn),
                 1);
    }

    void xrandrMonitorsAreTheDisplayDevices()
    {
        std::unique_ptr<DisplaySystem> display = DisplaySystem::create();
        QCOMPARE(display->virtualDesktop(), Display);
        QCOMPARE(display->monitorCount(), 1);
        // Starts at -1, so the 0 compared below must have been set by the call.
        int error = -1;
        QList<DisplayDevice> devices = display->displayDevices(error);
        QCOMPARE(error, 0);
        QCOMPARE(devices.size(), 1);
        QCOMPARE(devices.first().name, QStringLiteral("screen"));
        QCOMPARE(devices.first().geometry, Display);
        QVERIFY(devices.first().dpi > 0);
        const QtScreenList qt = display->qtScreens();
        QCOMPARE(qt.screens.size(), 1);
        QCOMPARE(qt.primaryGeometry(), Display);

        // Qt does not see monitors set by hand; the display devices do.
        QVERIFY(runXrandr({QStringLiteral("--setmonitor"), QStringLiteral("left"), QStringLiteral("960/254x1080/286+0+0"),
                           QStringLiteral("screen")}));
        // The geometry gives pixels/millimetres for width and height, then the offset. The output
        // already belongs to the left monitor, so this one is made with none.
        QVERIFY(runXrandr({QStringLiteral("--setmonitor"), QStringLiteral("right"),
                           QStringLiteral("960/254x1080/286+960+0"), QStringLiteral("none")}));
        // Read while both monitors exist. They are deleted before the results are compared, so a
        // failed comparison does not leave them on the display.
        devices = display->displayDevices(error);
        QVERIFY(runXrandr({QStringLiteral("--delmonitor"), QStringLiteral("right")}));
        QVERIFY(runXrandr({QStringLiteral("--delmonitor"), QStringLiteral("left")}));
        QCOMPARE(devices.size(), 2);
        QCOMPARE(devices.at(0).name, QStringLiteral("left"));
        QCOMPARE(devices.at(1).geometry, QRect(960, 0, 960, 1080));
        QCOMPARE(display->qtScreens().screens.size(), 1);
    }
#else
    void withoutTheExtensionQtGrabs()
    {
        XShmScreenGrabber shm;
        QVERIFY(!shm.isUsable());
        QCOMPARE(shm.unusableReason(), QStringLiteral("no MIT-SHM extension"));
        logs.clear();
        std::unique_ptr<ScreenGrabber> grabber = ScreenGrabber::create();
        // Two grabs, to show that the fallback is reported once and not for each grab.
        for (int i = 0; i < 2; ++i) {
            QImage image;
            QVERIFY(grabber->grabScreen(Display, image));
            QCOMPARE(firstMismatch(image, Display), QString());
        }
        QCOMPARE(logs.count(QStringLiteral("X shared-memory grab not used (no MIT-SHM extension), grabbing with Qt"),
                            QtLog::LevelWarn),
                 1);
    }
#endif
};

int main(int argc, char **argv)
{
    // Has to be set before the application object is made. With scaling, widget coordinates would
    // no longer equal screen pixels.
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    QApplication app(argc, argv);
    // Holds a QWidget as a member, so it can only be built after the QApplication.
    TestX11Screens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11screens.moc"
