/*
 * Reduces a picture area to one colour in two stages. sampleRect() walks a grid of pixels,
 * converts each to HSV and adds it to a hue bin, or to lowBin if it is grey, pale or dark;
 * pickColor() then weights the bins, chooses the strong ones and derives colour and brightness.
 * The bins and the total accumulate and are not reset, so an object serves a single sampling. The
 * rectangle and devices must be set before that, since setRect() has no effect on samples already
 * taken.
 */
#include "desktop/desktoprectrgbcalculatecache.h"

#include "kivqtlogger.h"
#include "tavrimelconfig.h"
#include "tavrimellight/tavrimellightinfo.h"

#include <QColor>

#include <climits>
#include <cstdlib>
#include <limits>

namespace KivDesktopCapturer {

namespace {

constexpr int SamplesAlongShorterSide = 180;
constexpr int MinOutputComponent = 5;
constexpr int MinBrightness = 5;
constexpr int DenseBinCount = 10;

// Turns a percentage into a 0 to 255 level, fraction dropped: 50 gives 12750 / 100 = 127. Values
// outside 0 to 100 are held to the ends.
int levelOf(int percent) { return int(qBound<qint64>(0, qint64(percent) * 255 / 100, 255)); }

// Qt keeps colour components as 16-bit values and hands them out rounded to 8 bits.
int to8Bits(int x) { return (x + 128) / 257; }

// The next sample position, or `end` when the step would reach or pass it.
int nextSample(int position, int step, int end) { return end - position > step ? position + step : end; }

// A weighted count or sum, held to what its type keeps.
template <typename T>
T weighted(T value, double factor)
{
    // The limits are tested before the cast, because converting a double that the type cannot hold
    // is undefined behaviour. The largest qint64 rounds up to 2^63 as a double, hence >= and not
    // >.
    const double product = double(value) * factor;
    if (product >= double(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    if (product <= double(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    return T(product);
}

// A colour component averaged over a bin.
int average(qint64 sum, int count) { return int(qBound<qint64>(0, sum / count, 255)); }

} // namespace

// The colour sums are not cut along with a capped count, so an average may then exceed 255;
// average() holds it there.
void HueBin::add(const HueBin &other)
{
    // Weighted counts of many bins can pass what an int holds.
    count = int(qMin<qint64>(qint64(count) + other.count, std::numeric_limits<int>::max()));
    red += other.red;
    green += other.green;
    blue += other.blue;
}

void HueBin::addPixel(QRgb pixel)
{
    count += 1;
    red += qRed(pixel);
    green += qGreen(pixel);
    blue += qBlue(pixel);
}

DesktopRectRgbCalculateCache::DesktopRectRgbCalculateCache(const QRect &rect, const QRect &screenGeometry,
                                                           const SampleSettings &settings)
    : sampleSettings(settings),
      baseSatLevel(levelOf(settings.base_sat)),
      baseValueLevel(levelOf(settings.base_value)),
      hueBins(binCount(settings))
{
    setRect(rect, screenGeometry);
}

// Keeps the rectangle in desktop coordinates and again relative to the picture: on a screen that
// starts at x 1920, a left edge of 2000 becomes column 80.
void DesktopRectRgbCalculateCache::setRect(const QRect &rect, const QRect &screenGeometry)
{
    capture = rect;
    inImage = rect.translated(-screenGeometry.topLeft());
}

// Segments add up when the same device arrives more than once for this rectangle.
void DesktopRectRgbCalculateCache::appendDevice(const QString &deviceId, const QList<int> &segments)
{
    devices[deviceId].append(segments);
}

int DesktopRectRgbCalculateCache::binCount(const SampleSettings &settings)
{
    if (settings.hue_partion_num < 2)
        return DefaultBinCount;
    return qMin(settings.hue_partion_num, SampleSettings::MaxHueBins);
}

// 12 bins are 30 degrees wide. 50 bins are 7 degrees wide and cover 350, so sampleRect() puts the
// remaining hues into bin 0.
int DesktopRectRgbCalculateCache::binWidth(const SampleSettings &settings) { return 360 / binCount(settings); }

// A 1920 x 1080 screen gives 1080 / 180 = 6, so a configured step of 2 becomes 6 while one of 10
// stays 10.
QSize DesktopRectRgbCalculateCache::sampleSteps(const QSize &screenSize, const SampleSettings &settings)
{
    const int k = qMin(screenSize.width(), screenSize.height()) / SamplesAlongShorterSide;
    return QSize(qMax(settings.sample_interval_horizontal, k), qMax(settings.sample_interval_vertical, k));
}

void DesktopRectRgbCalculateCache::toHsv(QRgb rgb, int &hue, int &saturation, int &value)
{
    // The same steps as QColor::toHsv() on its 16-bit components, so that every colour lands in
    // the bin that Qt's conversion gives it.
    const double r = (qRed(rgb) * 0x101) / double(USHRT_MAX);
    const double g = (qGreen(rgb) * 0x101) / double(USHRT_MAX);
    const double b = (qBlue(rgb) * 0x101) / double(USHRT_MAX);
    const double max = (r > g && r > b) ? r : (g > b ? g : b);
    const double min = (r < g && r < b) ? r : (g < b ? g : b);
    const double delta = max - min;
    value = to8Bits(qRound(max * USHRT_MAX));
    // Greys leave here, after the value is set; past this point delta and max are above 0, so
    // neither division meets a zero.
    if (qFuzzyIsNull(delta)) {
        hue = -1;
        saturation = 0;
        return;
    }
    saturation = to8Bits(qRound((delta / max) * USHRT_MAX));
    double h = 0;
    if (qFuzzyCompare(r, max))
        h = (g - b) / delta;
    else if (qFuzzyCompare(g, max))
        h = 2.0 + (b - r) / delta;
    else
        h = 4.0 + (r - g) / delta;
    h *= 60.0;
    if (h < 0.0)
        h += 360.0;
    // Rounds to hundredths and then drops the fraction by integer division: 329.88 becomes 32988 /
    // 100 = 329.
    hue = qRound(h * 100) / 100;
}

bool DesktopRectRgbCalculateCache::sampleRect(const QImage &picture, int horizontalStep, int verticalStep,
                                              int alphaLimit, int satLimit, int valueLimit, int binWidth)
{
    // The scan lines are read as QRgb below, which needs 32 bits per pixel.
    const QImage image = picture.depth() == 32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    const int bins = hueBins.size();
    // Bins of at least one degree: a width of 0 would divide by zero.
    const int width = binWidth >= 1 ? binWidth : 360 / bins;
    const int xStep = qMax(1, horizontalStep);
    const int yStep = qMax(1, verticalStep);
    // The rectangle's last row and column are not sampled.
    const int yEnd = qMin(inImage.top() + inImage.height() - 1, image.height());
    // With left 80 and width 100 the end is 179, so column 178 is the last that can be sampled. A
    // rectangle one pixel wide or high yields no sample, and the result is false.
    const int xEnd = qMin(inImage.left() + inImage.width() - 1, image.width());
    // Samples are opaque, so the alpha limit only excludes everything when it exceeds 255.
    const bool alphaTooLow = 255 < alphaLimit;

    for (int y = qMax(0, inImage.top()); y < yEnd; y = nextSample(y, yStep, yEnd)) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = qMax(0, inImage.left()); x < xEnd; x = nextSample(x, xStep, xEnd)) {
            const QRgb pixel = line[x];
            int hue = 0;
            int saturation = 0;
            int value = 0;
            toHsv(pixel, hue, saturation, value);
            // Greys have no hue to bin, and pale or dark pixels give an unreliable one. They are
            // still counted, as pickColor() weighs them against the coloured samples.
            if (hue < 0 || alphaTooLow || saturation < satLimit || value < valueLimit) {
                appendLowSample(pixel);
                continue;
            }
            // Shifting by half a bin centres bin 0 on red. With 30-degree bins, hue 350 becomes
            // 365, wraps to 5 and lands in bin 0, as hue 14 does at 29; hue 20 becomes 35 and
            // lands in bin 1.
            double shifted = hue + width / 2;
            if (shifted > 359)
                shifted -= 360;
            const int index = int(shifted / width);
            // Hues past the last full bin border bin 0.
            hueBins[index < bins ? index : 0].addPixel(pixel);
        }
    }
    return pickColor();
}

void DesktopRectRgbCalculateCache::appendLowSample(QRgb pixel) { lowBin.addPixel(pixel); }

DesktopRectRgbCalculateCache::SampleSettings DesktopRectRgbCalculateCache::configuredSettings()
{
    return KivQtCommonLib::TavrimelConfig::getInstance()->desktopCapturerConfig()->sampleSettings();
}

// Works on the bins in place, so a second call would weight them twice.
bool DesktopRectRgbCalculateCache::pickColor()
{
    const int bins = hueBins.size();
    const int half = bins / 2;
    int strongest = 0;
    for (int i = 0; i < bins; ++i) {
        HueBin &bin = hueBins[i];
        // Bin 0, red, gets the full weight and the bin opposite gets none: with 12 bins the factor
        // is weight_red + 1 for bin 0, half of weight_red + 1 for bin 3 and 1 for bin 6. Count and
        // sums are scaled alike, so a bin's own average hardly moves. There are at least 2 bins,
        // so `half` is not 0.
        const double factor = double(std::abs(half - i)) / half * sampleSettings.weight_red + 1.0;
        bin.count = weighted(bin.count, factor);
        bin.red = weighted(bin.red, factor);
        bin.green = weighted(bin.green, factor);
        bin.blue = weighted(bin.blue, factor);
        totalCount += bin.count;
        strongest = qMax(strongest, bin.count);
    }
    totalCount += lowBin.count;
    if (totalCount == 0) {
        KIV_LOG_ERROR(QStringLiteral("calculateDesktopRectRgb[x:%1,y:%2,w:%3,h:%4] ERROR : total_count = 0")
                          .arg(capture.x())
                          .arg(capture.y())
                          .arg(capture.width())
                          .arg(capture.height()));
        return false;
    }

    // With valid_sample_percent 50 and a strongest count of 300, bins from 150 up are strong. The
    // minimum of 1 keeps empty bins out.
    const qint64 threshold = qMax<qint64>(1, qint64(sampleSettings.valid_sample_percent) * strongest / 100);
    QList<int> strong;
    for (int i = 0; i < bins; ++i) {
        if (hueBins.at(i).count >= threshold)
            strong.append(i);
    }

    HueBin picked;
    // Colour wins only if low samples stay under 60 percent of the total and the strongest bin
    // exceeds half their count. With a total of 1000 and 550 low samples, the strongest bin needs
    // more than 275; the low samples are then mixed in, as they exceed 500. Otherwise `picked`
    // stays empty and the low samples decide alone.
    if (!strong.isEmpty() && 0.6 * totalCount > lowBin.count && strongest > 0.5 * lowBin.count) {
        const QPair<int, int> run = strongRun(strong);
        picked = runSum(run.first, run.second);
        if (lowBin.count > 0.5 * totalCount)
            picked.add(lowBin);
    }

    int red = 255;
    int green = 255;
    int blue = 255;
    int level = 0;
    // A pick of 10 or fewer counts is too thin to use. If there are no low samples either, the
    // result is white at minimum brightness.
    if (picked.count > DenseBinCount) {
        int hue = 0;
        int saturation = 0;
        int value = 0;
        QColor::fromRgb(average(picked.red, picked.count), average(picked.green, picked.count),
                        average(picked.blue, picked.count))
            .getHsv(&hue, &saturation, &value);
        // Maps 0 to 255 onto the range from the base level to 255: base 127 and saturation 100
        // give 127 + 128 * 100 / 255 = 177. A grey average has hue -1, which fromHsv() takes as
        // colourless, so it stays grey.
        const int liftedSat = baseSatLevel + (255 - baseSatLevel) * saturation / 255;
        level = baseValueLevel + (255 - baseValueLevel) * value / 255;
        const QColor lifted = QColor::fromHsv(hue, liftedSat, level);
        red = lifted.red();
        green = lifted.green();
        blue = lifted.blue();
    } else if (lowBin.count > 0) {
        // The low average is used as it is, without the lift to the base levels.
        red = average(lowBin.red, lowBin.count);
        green = average(lowBin.green, lowBin.count);
        blue = average(lowBin.blue, lowBin.count);
        level = qMax(red, qMax(green, blue));
    }
    // Adding the same amount to all three keeps their differences: (0, 2, 4) becomes (5, 7, 9).
    if (red < MinOutputComponent && green < MinOutputComponent && blue < MinOutputComponent) {
        red += MinOutputComponent;
        green += MinOutputComponent;
        blue += MinOutputComponent;
    }
    rgb = quint32(Tavrimel::TavrimelActionInfo::makeRgb(uint8_t(red), uint8_t(green), uint8_t(blue)));
    // Brightness is a percentage of the level: 127 gives 49, and 0 is raised to 5.
    bright = quint8(qMax(MinBrightness, level * 100 / 255));
    return true;
}

// Expects a non-empty ascending list. For strong bins 0, 1 and 11 of 12, the plain run is 12 long,
// while the one from 11 to 1 has 1 - 11 + 12 + 1 = 3 and wins. On a tie the earlier candidate
// stays.
QPair<int, int> DesktopRectRgbCalculateCache::strongRun(const QList<int> &strong) const
{
    // The shortest run of neighbouring bins on the hue circle that holds every strong bin; runs
    // that wrap past bin 0 start at a later strong bin and end at the one before it.
    const int bins = hueBins.size();
    QPair<int, int> best(strong.first(), strong.last());
    int bestLength = strong.last() - strong.first() + 1;
    for (int i = 1; i < strong.size(); ++i) {
        const int length = strong.at(i - 1) - strong.at(i) + bins + 1;
        if (length < bestLength) {
            best = qMakePair(strong.at(i), strong.at(i - 1));
            bestLength = length;
        }
    }
    return best;
}

// Both ends are included, as are weak bins between them. The end is tested after adding, so a run
// of one bin works and a run from 11 to 1 takes 11, 0 and 1.
HueBin DesktopRectRgbCalculateCache::runSum(int first, int last) const
{
    HueBin sum;
    const int bins = hueBins.size();
    for (int i = first;; i = (i + 1) % bins) {
        sum.add(hueBins.at(i));
        if (i == last)
            break;
    }
    return sum;
}

} // namespace KivDesktopCapturer
