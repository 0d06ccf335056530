/*
 * Samples painted pictures with DesktopRectRgbCalculateCache and checks the colour and brightness
 * it returns, along with its bin counts, sample steps and HSV conversion. stripes paints the
 * picture; calculate works out steps and bin width from the settings, samples one rectangle and
 * gathers the outcome in a Result. Most expected colours follow from the hue bins: samples with a
 * clear hue are weighted by bin, strong bins decide the colour, and dark or grey samples are
 * averaged when there is no such hue.
 */
#include "desktop/desktoprectrgbcalculatecache.h"
#include "kivdesktopcapturerconfig.h"
#include "logcapture.h"

#include <QColor>
#include <QDomDocument>
#include <QPainter>
#include <QTest>

using namespace KivDesktopCapturer;
using Settings = DesktopRectRgbCalculateCache::SampleSettings;

namespace {

const QSize Screen1080p(1920, 1080);

// Vertical stripes of the colours, in equal widths, over the whole picture.
QImage stripes(const QList<QColor> &colors, const QSize &size = Screen1080p)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    // The list must not be empty, since its size is the divisor. The last stripe takes what the
    // division leaves: 1000 pixels in three colours give 333, 333 and 334. No pixel of the
    // uninitialised image stays unpainted.
    const int width = size.width() / colors.size();
    for (int i = 0; i < colors.size(); ++i)
        painter.fillRect(QRect(i * width, 0, i + 1 == colors.size() ? size.width() - i * width : width, size.height()),
                         colors.at(i));
    return image;
}

struct Result
{
    bool ok = false;
    quint32 rgb = 0;
    int bright = 0;
};

// The screen rectangle starts at the origin, so rect is in picture coordinates. The steps depend
// on the size of the whole picture, not on that of rect.
Result calculate(const QImage &image, const QRect &rect, const Settings &settings = Settings())
{
    DesktopRectRgbCalculateCache cache(rect, QRect(QPoint(0, 0), image.size()), settings);
    const QSize steps = DesktopRectRgbCalculateCache::sampleSteps(image.size(), settings);
    Result result;
    // Sampling has to come first: the two results read below are what it leaves in the cache, also
    // when it returns false.
    result.ok = cache.sampleRect(image, steps.width(), steps.height(), settings.sample_limit_alpha,
                                 settings.sample_limit_sat, settings.sample_limit_value,
                                 DesktopRectRgbCalculateCache::binWidth(settings));
    result.rgb = cache.resultRgb();
    result.bright = cache.resultBright();
    return result;
}

} // namespace

// There is no cleanup slot here, so a test that examines the log must clear it itself.
class TestDesktopRectRgbCalculateCache : public QObject
{
    Q_OBJECT

private:
    LogCapture logs;

private slots:
    void initTestCase() { QVERIFY(logs.start()); }

    void colours_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<quint32>("rgb");
        QTest::addColumn<int>("bright");

        const QRect block(0, 0, 240, 120);
        // Black does not come back as 0: both the channels and the brightness are expected at 5.
        QTest::newRow("black: lifted to 5,5,5") << stripes({Qt::black}) << block << true << 0x050505u << 5;
        QTest::newRow("pure red") << stripes({Qt::red}) << block << true << 0xff0000u << 100;
        // Equal samples of red (bin 0, weight 4) and blue (bin 8, weight 2): only red is strong.
        QTest::newRow("red and blue halves") << stripes({Qt::red, Qt::blue}, QSize(240, 1080)) << block << true
                                             << 0xff0000u << 100;
        // Grey has no hue, so no bin gets a sample. 128 of 255 is 50.2 percent, expected as 50.
        QTest::newRow("mid grey: the low average") << stripes({QColor(128, 128, 128)}) << block << true << 0x808080u << 50;
        // 2 x 2 samples in bin 8, weighted 8: not above 10, and nothing low.
        QTest::newRow("8x8 blue: white") << stripes({Qt::blue}) << QRect(600, 600, 8, 8) << true << 0xffffffu << 5;
        // With nothing sampled the call fails, and both results read 1, as they do for a rectangle
        // off the picture.
        QTest::newRow("one pixel high: nothing sampled") << stripes({Qt::red}) << QRect(0, 0, 500, 1) << false << 1u << 1;
        QTest::newRow("off the picture") << stripes({Qt::red}) << QRect(-500, -500, 100, 100) << false << 1u << 1;
        // Dark red has a hue but too little value: a low sample, averaged.
        QTest::newRow("too dark for a hue") << stripes({QColor(20, 0, 0)}) << block << true << 0x140000u << 7;
    }

    void colours()
    {
        QFETCH(QImage, image);
        QFETCH(QRect, rect);
        QFETCH(bool, ok);
        QFETCH(quint32, rgb);
        QFETCH(int, bright);

        logs.clear();
        const Result result = calculate(image, rect);
        QCOMPARE(result.ok, ok);
        // Compared as hex text so that a failure prints readable colours.
        QCOMPARE(QString::number(result.rgb, 16), QString::number(rgb, 16));
        QCOMPARE(result.bright, bright);
        // The error names the rectangle as it was given, even where it lies outside the picture.
        const QString empty = QStringLiteral("calculateDesktopRectRgb[x:%1,y:%2,w:%3,h:%4] ERROR : total_count = 0")
                                  .arg(rect.x())
                                  .arg(rect.y())
                                  .arg(rect.width())
                                  .arg(rect.height());
        QCOMPARE(logs.lines(QtLog::LevelError), ok ? QStringList() : QStringList{empty});
    }

    void strongBinsAroundRedSumTheShortRun()
    {
        // Red (bin 0) and rose (hue 330, bin 11) are both strong; cyan (bin 6) is not. The run
        // 11-0 leaves cyan out, so cyan changes nothing; the run 0..11 would take it in.
        const QColor rose = QColor::fromHsv(330, 255, 255);
        const QColor cyan = QColor::fromHsv(180, 255, 255);
        const QRect rect(0, 0, 300, 120);
        // Grey stands in for cyan, so both pictures hold the same amounts of red and rose. With 60
        // pixels a stripe, each strong colour covers 120.
        const Result without = calculate(stripes({Qt::red, Qt::red, rose, rose, Qt::gray}, QSize(300, 1080)), rect);
        const Result with = calculate(stripes({Qt::red, Qt::red, rose, rose, cyan}, QSize(300, 1080)), rect);
        QVERIFY(with.ok);
        QCOMPARE(QString::number(with.rgb, 16), QString::number(without.rgb, 16));
        // Without this check a result built from red alone would pass the comparison above.
        QVERIFY(with.rgb != 0xff0000u);
    }

    void aRunTakesTheBinsBetweenItsStrongEnds()
    {
        // Red (bin 0) and green (bin 4) strong, chartreuse (bin 3) weak but inside the run 0..4:
        // it counts, where grey in its place does not.
        const QColor green = QColor::fromHsv(120, 255, 255);
        const QColor chartreuse = QColor::fromHsv(90, 255, 255);
        const QRect rect(0, 0, 300, 120);
        const QSize size(300, 1080);
        // Green gets twice the area of red because a red sample weighs more. The two then
        // contribute equally, which is why the grey variant is expected at hue 60, halfway between
        // 0 and 120.
        const QList<QColor> strong{Qt::red, Qt::red, green, green, green, green};
        const QList<QColor> grey{Qt::gray, Qt::gray, Qt::gray};
        const Result weakBetween = calculate(stripes(strong + QList<QColor>{chartreuse} + grey, size), rect);
        const Result greyBetween = calculate(stripes(strong + QList<QColor>{Qt::gray} + grey, size), rect);
        QVERIFY(weakBetween.ok && greyBetween.ok);
        QCOMPARE(QColor(QRgb(greyBetween.rgb)).hue(), 60);
        // Chartreuse has hue 90, so counting it pulls the result from 60 towards green.
        QVERIFY(QColor(QRgb(weakBetween.rgb)).hue() > 60);
    }

    void pureHueSweep_data()
    {
        QTest::addColumn<int>("bins");
        QTest::newRow("12 bins") << 12;
        // 360 / 7 is not whole, so the hues at the top of the circle must still find a bin.
        QTest::newRow("7 bins: 360 not divisible") << 7;
        QTest::newRow("1 bin: 12 used") << 1;
        QTest::newRow("0 bins: 12 used") << 0;
    }

    void pureHueSweep()
    {
        QFETCH(int, bins);
        Settings settings;
        settings.hue_partion_num = bins;
        // Every whole degree is tried, which takes in both sides of each bin border.
        for (int hue = 0; hue < 360; ++hue) {
            const QColor color = QColor::fromHsv(hue, 255, 255);
            const Result result = calculate(stripes({color}, QSize(120, 120)), QRect(0, 0, 60, 60), settings);
            QVERIFY(result.ok);
            // One bin holds every sample: the colour comes back as it was, at full brightness.
            QVERIFY2(qAbs(QColor(QRgb(result.rgb)).hue() - QColor(color.rgb()).hue()) <= 1, qPrintable(QString::number(hue)));
            QCOMPARE(result.bright, 100);
        }
    }

    // Bin counts past 360 (bins narrower than a degree) sample a frame as 360 bins do, whether
    // the settings file holds them or the sampling is handed them.
    void binCountsPast360SampleAFrame_data()
    {
        QTest::addColumn<QString>("bins");
        QTest::addColumn<bool>("fromFile");
        // 360 is the limit itself and 361 the first count past it; the last is the largest int,
        // where careless arithmetic would overflow.
        for (const char *bins : {"360", "361", "400", "2147483647"}) {
            QTest::addRow("%s bins from the settings file", bins) << QString::fromLatin1(bins) << true;
            QTest::addRow("%s bins handed to the sampling", bins) << QString::fromLatin1(bins) << false;
        }
    }

    void binCountsPast360SampleAFrame()
    {
        QFETCH(QString, bins);
        QFETCH(bool, fromFile);
        Settings settings;
        if (fromFile) {
            QDomDocument document;
            QVERIFY(document.setContent(QStringLiteral("<root><KivDesktopCapturer><DesktopCaptuer hue_partion_num=\"%1\"/>"
                                                       "</KivDesktopCapturer></root>")
                                            .arg(bins)));
            KivQtCommonLib::KivDesktopCapturerConfig config;
            config.readFromParent(document.documentElement());
            settings = config.sampleSettings();
            // On this way in the limit is already applied while the file is read.
            QCOMPARE(settings.hue_partion_num, 360);
        } else {
            // Here the settings keep the oversized number, so binCount and binWidth have to limit
            // it themselves.
            settings.hue_partion_num = bins.toInt();
        }
        QCOMPARE(DesktopRectRgbCalculateCache::binCount(settings), 360);
        QCOMPARE(DesktopRectRgbCalculateCache::binWidth(settings), 1);
        const QImage frame = stripes({Qt::red}, QSize(64, 64));
        // With bins one degree wide, 359 falls in the last one, where an index past the end would
        // show.
        for (const QColor &color : {QColor(Qt::red), QColor::fromHsv(359, 255, 255), QColor::fromHsv(200, 255, 255)}) {
            const Result result = calculate(stripes({color}, QSize(64, 64)), QRect(0, 0, 64, 64), settings);
            QVERIFY(result.ok);
            QVERIFY2(qAbs(QColor(QRgb(result.rgb)).hue() - color.hue()) <= 1, qPrintable(color.name()));
        }
        // A bin width that leaves no bin for some hues, and none at all, still samples.
        DesktopRectRgbCalculateCache cache(QRect(0, 0, 64, 64), QRect(0, 0, 64, 64), settings);
        // A bin width of 0 would be a division by zero if it were used as handed over; red must
        // still come out.
        QVERIFY(cache.sampleRect(frame, 1, 1, 0, 0, 0, 0));
        QCOMPARE(QString::number(cache.resultRgb(), 16), QStringLiteral("ff0000"));
        DesktopRectRgbCalculateCache wide(QRect(0, 0, 64, 64), QRect(0, 0, 64, 64), settings);
        // Adding a step of INT_MAX to a position can overflow an int. The call must still end and
        // find at least one sample.
        QVERIFY(wide.sampleRect(frame, INT_MAX, INT_MAX, 0, 0, 0, INT_MAX));
    }

    // The steps grow with the screen: 1920 is three times 640, and 2 becomes 6; 3840 is six times
    // 640, and 2 becomes 12. Portrait 4k gets the same step both ways, so the axes are not scaled
    // separately.
    void sampleStepsFollowTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("steps");
        QTest::newRow("1080p") << Screen1080p << QSize(6, 6);
        QTest::newRow("small screen keeps the settings") << QSize(640, 360) << QSize(2, 2);
        QTest::newRow("portrait 4k") << QSize(2160, 3840) << QSize(12, 12);
    }

    void sampleStepsFollowTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, steps);
        QCOMPARE(DesktopRectRgbCalculateCache::sampleSteps(screen, Settings()), steps);
    }

    void hsvMatchesQtForEveryColour()
    {
        // Covers all 16,777,216 colours. The message is built only on a mismatch, which keeps the
        // loop cheap.
        for (quint32 rgb = 0; rgb <= 0xffffffu; ++rgb) {
            int h = 0, s = 0, v = 0;
            int qh = 0, qs = 0, qv = 0;
            DesktopRectRgbCalculateCache::toHsv(rgb, h, s, v);
            // Qt reports hue -1 for colours without one, so toHsv has to do the same for black,
            // white and the greys.
            QColor(QRgb(rgb)).getHsv(&qh, &qs, &qv);
            if (h != qh || s != qs || v != qv)
                QFAIL(qPrintable(QStringLiteral("%1: %2,%3,%4 instead of %5,%6,%7")
                                     .arg(rgb, 6, 16, QLatin1Char('0'))
                                     .arg(h)
                                     .arg(s)
                                     .arg(v)
                                     .arg(qh)
                                     .arg(qs)
                                     .arg(qv)));
        }
    }
};

QTEST_GUILESS_MAIN(TestDesktopRectRgbCalculateCache)
#include "tst_desktoprectrgbcalculatecache.moc"
