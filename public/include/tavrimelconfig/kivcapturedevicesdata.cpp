/*
 * Maintains the map from light id to segment indexes that capture rectangles and Chroma groups
 * build on. appendDevice merges indexes into a light's entry, and the removeDevice forms take out
 * a whole light or selected indexes. stripNums and hasNoStrips query the map, and the subclass's
 * logOwner labels the log lines.
 */
#include "kivcapturedevicesdata.h"

#include "kivqtlogger.h"

namespace Tavrimel {

namespace {

// [3][4][7] for the indexes 3, 4 and 7.
QString bracketedList(const QList<int> &nums)
{
    QString text;
    for (const int num : nums)
        text += QStringLiteral("[%1]").arg(num);
    return text;
}

} // namespace

// QObject cannot be copied, so the new object starts with a fresh base, without parent or
// connections, and takes over only the map.
KivCaptureDevicesData::KivCaptureDevicesData(const KivCaptureDevicesData &other)
    : QObject(), m_devices(other.m_devices)
{
}

bool KivCaptureDevicesData::stripNums(const QString &deviceId, QList<int> &out) const
{
    out.clear();
    const auto it = m_devices.constFind(deviceId);
    if (it != m_devices.cend())
        out.append(it.value());
    return !out.isEmpty();
}

void KivCaptureDevicesData::appendDevice(const QString &deviceId, const QList<int> &stripNums)
{
    if (deviceId.isEmpty() && stripNums.isEmpty()) {
        KIV_LOG_ERROR(QStringLiteral("%1 appendDevice failed : deviceId[%2] strip_nums[%3]")
                          .arg(logOwner(), deviceId, QString::number(stripNums.size())));
        return;
    }
    auto it = m_devices.find(deviceId);
    // A light given with an empty list still gets an entry here; stripNums returns false for it
    // and hasNoStrips passes over it.
    if (it == m_devices.end()) {
        it = m_devices.insert(deviceId, QList<int>());
        KIV_LOG_INFO(QStringLiteral("%1 insert deviceId[%2]").arg(logOwner(), deviceId));
    }
    for (const int num : stripNums) {
        // Keeps the indexes unique and in order of arrival: [3][4] plus [4][7] gives [3][4][7].
        if (!it.value().contains(num))
            it.value().append(num);
        KIV_LOG_INFO(QStringLiteral("%1 deviceId[%2] append strip nums[%3]")
                         .arg(logOwner(), deviceId, QString::number(num)));
    }
}

void KivCaptureDevicesData::removeDevice(const QString &deviceId)
{
    m_devices.remove(deviceId);
}

void KivCaptureDevicesData::removeDevice(const QString &deviceId, const QList<int> &stripNums)
{
    KIV_LOG_INFO(QStringLiteral("%1 removeDevice[%2] strip_nums:%3")
                     .arg(logOwner(), deviceId, bracketedList(stripNums)));
    auto it = m_devices.find(deviceId);
    if (it == m_devices.end())
        return;
    QList<int> &held = it.value();
    // Runs backwards because removeAt shifts later items down: going forwards, removing 4 and 7
    // from [3][4][7] would step over the 7.
    for (int i = held.size() - 1; i >= 0; --i) {
        if (stripNums.contains(held.at(i)))
            held.removeAt(i);
    }
    // held refers into this entry, so it must not be used after the erase.
    if (held.isEmpty())
        m_devices.erase(it);
    KIV_LOG_INFO(QStringLiteral("%1 removeDevice[%2] succeed").arg(logOwner(), deviceId));
}

bool KivCaptureDevicesData::hasNoStrips() const
{
    for (const QList<int> &nums : m_devices) {
        if (!nums.isEmpty())
            return false;
    }
    return true;
}

} // namespace Tavrimel
