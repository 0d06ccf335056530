/*
 * Computes the colours for one capture rectangle and gathers them into one command per device.
 * addDevice() first divides the rectangle among a device's segments according to its type, mainly
 * through splitRect(), and findOrCreateCache() lets equal or nearly equal pieces share one cache.
 * Once all devices are placed, calculateDesktopRectRgb() samples each cache and hands its colour
 * to the segments registered there. Placement must be complete before sampling, because a later
 * piece can still change a cache's rectangle.
 */
#include "desktop/desktoprectrgbcalculatetask.h"

#include "kivqtlogger.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace KivDesktopCapturer {

using namespace Tavrimel;

namespace {

constexpr int PelinSidesPerHalf = 15;
constexpr double PelinLedWeight = 0.5;
constexpr double TesselCellWeight = 5.0;
constexpr int TesselCellType = 3;

// LED counts of the Pelin segments: each half is one side of 37 LEDs, one of 20 and one of 27,
// each split into five segments.
const std::vector<int> &pelinLedTable()
{
    static const std::vector<int> table = [] {
        std::vector<int> counts;
        // Splits a total into whole shares, the first ones taking the remainder: 37 over 5 gives
        // 8, 8, 7, 7, 7 and 27 gives 6, 6, 5, 5, 5. A half thus has 15 segments and 84 LEDs.
        const auto appendEvenShares = [&counts](int total, int shares) {
            for (int i = 0; i < shares; ++i)
                counts.push_back(total / shares + (i < total % shares ? 1 : 0));
        };
        for (int half = 0; half < 2; ++half) {
            appendEvenShares(37, 5);
            appendEvenShares(20, 5);
            appendEvenShares(27, 5);
        }
        return counts;
    }();
    return table;
}

// The results are splitRect() directions: 3 runs upwards from the bottom, 1 downwards from the top
// and 0 from left to right.
int pelinDirection(int sideClass)
{
    switch (sideClass) {
    case 1:
        return 3;
    case 2:
        return 1;
    default:
        return 0;
    }
}

} // namespace

DesktopRectRgbCalculateTask::DesktopRectRgbCalculateTask(const QImage &image, const QRect &screenGeometry,
                                                         const KivDesktopCapturerRectData &rect,
                                                         const LightRecords &lights, const SampleSettings &settings)
    : image(image), screenGeometry(screenGeometry), capture(rect), lights(lights), settings(settings)
{
}

DesktopRectRgbCalculateTask::~DesktopRectRgbCalculateTask() = default;

void DesktopRectRgbCalculateTask::calculateDesktopRectRgb()
{
    QElapsedTimer timer;
    timer.start();
    const KivDeviceStripMap &devices = capture.devices();
    for (auto it = devices.cbegin(); it != devices.cend(); ++it) {
        // A device without a light record, or without segments, gets no piece and no command.
        const auto light = lights.constFind(it.key());
        if (light != lights.cend() && !it.value().isEmpty())
            addDevice(*light, it.key(), it.value(), capture.rect());
    }
    const int cacheCount = int(captureCaches.size());

    const QSize steps = DesktopRectRgbCalculateCache::sampleSteps(screenGeometry.size(), settings);
    const int binWidth = DesktopRectRgbCalculateCache::binWidth(settings);
    // Each cache is taken out of the list and freed at the end of its turn, so the list is empty
    // afterwards.
    while (!captureCaches.empty()) {
        const std::unique_ptr<DesktopRectRgbCalculateCache> cache = std::move(captureCaches.back());
        captureCaches.pop_back();
        // Without a sample there is no colour, so the segments of this piece are left out of the
        // command.
        if (!cache->sampleRect(image, steps.width(), steps.height(), settings.sample_limit_alpha,
                               settings.sample_limit_sat, settings.sample_limit_value, binWidth))
            continue;
        const QMap<QString, QList<int>> &segmentDevices = cache->segmentDevices();
        for (auto it = segmentDevices.cbegin(); it != segmentDevices.cend(); ++it) {
            // A device spread over several pieces appears in several caches; all of them add to
            // the same command.
            auto command = commands.find(it.key());
            if (command == commands.end())
                command = commands.insert(it.key(), CaptureCommandData(it.key()));
            command->setColor(cache->resultRgb(), cache->resultBright(), it.value());
        }
    }
    // Set last, so that whoever sees the flag finds the commands filled.
    finished.store(true);
    KIV_LOG_DEBUG(QStringLiteral("DesktopRectRgbCalculateTask::calculateDesktopRectRgb[%1] list_capturerCaches count:%2 "
                                 "elapsed:%3ms")
                      .arg(capture.getName())
                      .arg(cacheCount)
                      .arg(timer.elapsed()));
}

// Devices of any other type get one colour from the whole rectangle for all their segments.
void DesktopRectRgbCalculateTask::addDevice(const TavrimelInfo &light, const QString &deviceId,
                                            const QList<int> &segments, const QRect &rect)
{
    if (light.hasDeviceType(DEVICE_TYPE_TESSEL)) {
        addTesselDevice(light, deviceId, segments, rect);
    } else if (light.hasDeviceType(DEVICE_TYPE_PELIN)) {
        addPelinDevice(deviceId, segments, rect);
    } else if (light.hasDeviceType(DEVICE_TYPE_NORV)) {
        WeightedSegments weights;
        for (const int segment : segments)
            weights.insert(segment, 1.0);
        splitRect(deviceId, weights, 0, rect);
    } else {
        findOrCreateCache(rect)->appendDevice(deviceId, segments);
    }
}

void DesktopRectRgbCalculateTask::addTesselDevice(const TavrimelInfo &light, const QString &deviceId,
                                                  const QList<int> &segments, const QRect &rect)
{
    WeightedSegments weights;
    for (const int index : segments) {
        // A negative index is rejected before the cast, which would turn it into a huge unsigned
        // one.
        const TavrimelTesselNode *node = index >= 0 ? light.getTesselNode(unsigned(index)) : nullptr;
        if (!node || node->getType() == 0 || node->getIds().empty())
            continue;
        // A node of this type is represented by its first id alone, with weight 5, so it receives
        // five times the length of an id of another node.
        if (node->getType() == TesselCellType) {
            weights.insert(node->getIds().front(), TesselCellWeight);
            continue;
        }
        for (const int id : node->getIds())
            weights.insert(id, 1.0);
    }
    // The rotation serves directly as the split direction; a value outside 0 to 3 makes
    // splitRect() use the whole rectangle.
    splitRect(deviceId, weights, light.getRotationAngle(), rect);
}

// Takes the list by value because it sorts it; sorting brings the segments of one side together.
// Every group is spread over the full rectangle: segments 0, 1 and 5 give LEDs 0 to 15 running
// upwards and, separately, LEDs 37 to 40 running downwards.
void DesktopRectRgbCalculateTask::addPelinDevice(const QString &deviceId, QList<int> segments, const QRect &rect)
{
    std::sort(segments.begin(), segments.end());
    // LEDs of consecutive segments on the same side of the same half are spread together.
    using Group = std::tuple<bool, int, int>;
    WeightedSegments weights;
    Group group;
    for (const int segment : segments) {
        int first = 0;
        int last = 0;
        const int sideClass = pelinLedRange(segment, first, last);
        if (sideClass == 0)
            continue;
        const Group current(segment >= PelinSidesPerHalf, sideClass, pelinDirection(sideClass));
        // The initial group has side class 0, which no valid segment has, so the test for empty
        // weights keeps the first segment from flushing nothing.
        if (current != group && !weights.isEmpty()) {
            splitRect(deviceId, weights, std::get<2>(group), rect);
            weights.clear();
        }
        group = current;
        for (int led = first; led <= last; ++led)
            weights.insert(led, PelinLedWeight);
    }
    // Flushes the last group. If no segment was valid the weights are empty and splitRect()
    // returns at once.
    splitRect(deviceId, weights, std::get<2>(group), rect);
}

// Sets an inclusive LED range and returns the side class 1 to 3, or 0 for an invalid segment, in
// which case the range must not be used. Segment 6 starts after 37 + 4 LEDs, so it covers 41 to 44
// and has class (6 % 15) / 5 + 1 = 2.
int DesktopRectRgbCalculateTask::pelinLedRange(int segment, int &first, int &last)
{
    const std::vector<int> &table = pelinLedTable();
    if (segment < 0 || segment >= int(table.size()))
        return 0;
    first = 0;
    for (int i = 0; i < segment; ++i) {
        if (table[size_t(i)] <= 0)
            return 0;
        first += table[size_t(i)];
    }
    if (table[size_t(segment)] <= 0)
        return 0;
    last = first + table[size_t(segment)] - 1;
    return (segment % PelinSidesPerHalf) / 5 + 1;
}

// Cuts the rectangle into strips along the direction, each as long as the weight of its ids
// demands. Light ids are grouped until they fill about one slot, so that strips do not become too
// thin.
void DesktopRectRgbCalculateTask::splitRect(const QString &deviceId, const WeightedSegments &weights, int direction,
                                            const QRect &rect)
{
    double total = 0;
    for (const double weight : weights)
        total += weight;
    // Also the exit for empty weights, which keeps the divisions by the total below from meeting a
    // zero.
    if (total == 0)
        return;
    const bool horizontal = direction == 0 || direction == 2;
    const int length = horizontal ? rect.width() : rect.height();
    if (length < MinSlotLength || direction < 0 || direction > 3) {
        findOrCreateCache(rect)->appendDevice(deviceId, weights.keys());
        return;
    }
    // Where neither limit applies, a length of 1000 and a total weight of 4 give slots of 250, 4
    // slots and 1 slot per unit of weight. A larger total is held to MaxSlots, so several ids then
    // share a slot.
    const double slotLength = std::max<double>(MinSlotLength, length / std::min<double>(total, MaxSlots));
    const double slotCount = length / slotLength;
    const double slotsPerWeight = slotCount / total;

    double position = 0;
    switch (direction) {
    case 0:
        position = rect.left();
        break;
    case 1:
        position = rect.top();
        break;
    case 2:
        position = rect.left() + rect.width() - 1;
        break;
    default:
        position = rect.top() + rect.height() - 1;
        break;
    }
    double done = 0;
    const auto emitGroup = [&](const QList<int> &ids, double size) {
        done += size;
        const double extent = size * slotLength;
        QRect piece;
        // A QRect is given by its top left corner, so the backward directions step back before the
        // piece is built and the forward ones advance after it.
        if (direction == 2 || direction == 3)
            position -= extent;
        if (horizontal)
            piece = QRect(int(position), rect.top(), int(extent), rect.height());
        else
            piece = QRect(rect.left(), int(position), rect.width(), int(extent));
        if (direction == 0 || direction == 1)
            position += extent;
        findOrCreateCache(piece)->appendDevice(deviceId, ids);
    };

    QList<int> group;
    double groupSlots = 0;
    for (auto it = weights.cbegin(); it != weights.cend(); ++it) {
        const double share = slotsPerWeight * it.value();
        // The first id always joins. With shares of 0.5 the second joins, as 1.0 is below 1.25,
        // and the third does not, as 1.5 is not, so ids go in pairs. With shares of 1 each id
        // stands alone, as 2 is not below 1.5.
        if (groupSlots < 0.1 || (groupSlots + share < share * 0.5 + 1 && groupSlots + share < 1.5)) {
            group.append(it.key());
            groupSlots += share;
            continue;
        }
        emitGroup(group, groupSlots);
        group = {it.key()};
        groupSlots = share;
    }
    // The last group takes the slots that are left instead of its own sum, so rounding errors in
    // the shares do not leave a gap at the end.
    emitGroup(group, slotCount - done);
}

// The first exact or near match in list order is used, and the devices already registered there
// stay. The pointer remains valid while the list grows, since the list owns the caches through
// unique pointers.
DesktopRectRgbCalculateCache *DesktopRectRgbCalculateTask::findOrCreateCache(const QRect &rect)
{
    for (const std::unique_ptr<DesktopRectRgbCalculateCache> &cache : captureCaches) {
        const QRect known = cache->captureRect();
        if (known == rect)
            return cache.get();
        // All four measures must be close. The comparison uses the cache's current rectangle,
        // which earlier merges may have changed, so the order in which pieces arrive can affect
        // the grouping.
        if (std::abs(known.left() - rect.left()) < MergeDistance && std::abs(known.top() - rect.top()) < MergeDistance
            && std::abs(known.width() - rect.width()) < MergeDistance
            && std::abs(known.height() - rect.height()) < MergeDistance) {
            const int x = std::min(known.left(), rect.left());
            const int y = std::min(known.top(), rect.top());
            const int right = std::max(known.left() + known.width() - 1, rect.left() + rect.width() - 1);
            const int bottom = std::max(known.top() + known.height() - 1, rect.top() + rect.height() - 1);
            // Goes through setRect() so that the picture coordinates follow the changed rectangle.
            cache->setRect(QRect(x, y, right - x, bottom - y), screenGeometry);
            return cache.get();
        }
    }
    captureCaches.push_back(std::make_unique<DesktopRectRgbCalculateCache>(rect, screenGeometry, settings));
    return captureCaches.back().get();
}

} // namespace KivDesktopCapturer
