#pragma once

#include "kivdesktopcapturerconfig.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>
#include <QtGlobal>

namespace KivDesktopCapturer {

struct HueBin
{
    int count = 0;
    qint64 red = 0;
    qint64 green = 0;
    qint64 blue = 0;

    void add(const HueBin &other);
    void addPixel(QRgb pixel);
};

// Turns the pixels of one rectangle of a screen picture into one light colour and brightness:
// a hue histogram of grid samples, weighted towards red, averaged over the strong bins and
// lifted to the configured base saturation and value. Used once per rectangle and pass.
class DesktopRectRgbCalculateCache
{
public:
    using SampleSettings = KivQtCommonLib::KivDesktopSampleSettings;

    static constexpr int DefaultBinCount = 12;

    DesktopRectRgbCalculateCache(const QRect &rect, const QRect &screenGeometry, const SampleSettings &settings);

    void setRect(const QRect &rect, const QRect &screenGeometry);
    void appendDevice(const QString &deviceId, const QList<int> &segments);

    // Samples the image (the screen's picture) and picks the colour; false when the rectangle
    // gives no sample at all.
    bool sampleRect(const QImage &image, int horizontalStep, int verticalStep, int alphaLimit, int satLimit,
                    int valueLimit, int binWidth);
    // Counts a sample without a usable hue.
    void appendLowSample(QRgb pixel);

    quint32 resultRgb() const { return rgb; }
    quint8 resultBright() const { return bright; }
    QRect captureRect() const { return capture; }
    QRect imageRect() const { return inImage; }
    const QMap<QString, QList<int>> &segmentDevices() const { return devices; }
    const SampleSettings &settings() const { return sampleSettings; }

    // The number of hue bins: the setting held to 360 (bins of at least one degree), or 12 for
    // values below 2.
    static int binCount(const SampleSettings &settings);
    // 360 / bins, fraction dropped.
    static int binWidth(const SampleSettings &settings);
    // Grid steps for a screen picture: about 180 samples along its shorter side, never
    // closer than the settings' steps.
    static QSize sampleSteps(const QSize &screenSize, const SampleSettings &settings);
    // Qt's HSV of an opaque colour (hue -1 for grey), without a QColor per pixel.
    static void toHsv(QRgb rgb, int &hue, int &saturation, int &value);
    // The sampling settings of the suite's configuration.
    static SampleSettings configuredSettings();

private:
    bool pickColor();
    QPair<int, int> strongRun(const QList<int> &strong) const;
    HueBin runSum(int first, int last) const;

    SampleSettings sampleSettings;
    int baseSatLevel = 0;
    int baseValueLevel = 0;
    QVector<HueBin> hueBins;
    HueBin lowBin;
    qint64 totalCount = 0;
    QRect capture;
    QRect inImage;
    QMap<QString, QList<int>> devices;
    quint32 rgb = 1;
    quint8 bright = 1;
};

} // namespace KivDesktopCapturer
