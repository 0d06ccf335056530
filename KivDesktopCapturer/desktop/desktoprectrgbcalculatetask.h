#pragma once

#include "common/capturecommanddata.h"
#include "desktop/desktoprectrgbcalculatecache.h"
#include "kivdesktopcapturerrectdata.h"
#include "tavrimellight/tavrimellightinfo.h"

#include <QImage>
#include <QMap>
#include <QRect>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

namespace KivDesktopCapturer {

using LightRecords = QMap<QString, Tavrimel::TavrimelInfo>;
using CaptureCommands = QMap<QString, CaptureCommandData>;

// One capture rectangle of one pass: maps the rectangle onto the segments of each light assigned
// to it, computes one colour per piece and records the colours per light and segment. Works on
// its own copies of the picture, the rectangle and the light records, so several run at once.
class DesktopRectRgbCalculateTask
{
public:
    using SampleSettings = DesktopRectRgbCalculateCache::SampleSettings;
    // Segment id (ascending) -> weight.
    using WeightedSegments = QMap<int, double>;

    static constexpr int MaxSlots = 8;
    static constexpr int MinSlotLength = 30;
    // Pieces closer than this in each of left, top, width and height share one computation.
    static constexpr int MergeDistance = 10;

    // The screen's picture and where the screen lies in the virtual desktop.
    DesktopRectRgbCalculateTask(const QImage &image, const QRect &screenGeometry,
                                const Tavrimel::KivDesktopCapturerRectData &rect, const LightRecords &lights,
                                const SampleSettings &settings = DesktopRectRgbCalculateCache::configuredSettings());
    ~DesktopRectRgbCalculateTask();

    // The whole work of the task; safe on any thread.
    void calculateDesktopRectRgb();

    // The mapping steps.
    void addDevice(const Tavrimel::TavrimelInfo &light, const QString &deviceId, const QList<int> &segments,
                   const QRect &rect);
    void splitRect(const QString &deviceId, const WeightedSegments &weights, int direction, const QRect &rect);
    DesktopRectRgbCalculateCache *findOrCreateCache(const QRect &rect);

    // The side class (1, 2 or 3; 0 for none) of a Pelin segment and its LEDs first..last.
    static int pelinLedRange(int segment, int &first, int &last);

    QString rectName() const { return capture.getName(); }
    const std::vector<std::unique_ptr<DesktopRectRgbCalculateCache>> &caches() const { return captureCaches; }
    const CaptureCommands &results() const { return commands; }
    bool isFinished() const { return finished.load(); }

private:
    void addTesselDevice(const Tavrimel::TavrimelInfo &light, const QString &deviceId, const QList<int> &segments,
                         const QRect &rect);
    void addPelinDevice(const QString &deviceId, QList<int> segments, const QRect &rect);

    const QImage image;
    const QRect screenGeometry;
    const Tavrimel::KivDesktopCapturerRectData capture;
    const LightRecords lights;
    const SampleSettings settings;
    std::vector<std::unique_ptr<DesktopRectRgbCalculateCache>> captureCaches;
    CaptureCommands commands;
    std::atomic<bool> finished{false};
};

} // namespace KivDesktopCapturer
