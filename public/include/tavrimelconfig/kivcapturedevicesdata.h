#pragma once

#include "kivprotobytes.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

namespace Tavrimel {

// The speed of desktop capture and the sensitivity of music, stored in the capture settings.
enum KivCaptureSpeed : int {
    CaptureSpeedSlow = 1,
    CaptureSpeedModerate = 2,
    CaptureSpeedFast = 3,
};

inline bool isCaptureSpeed(int speed) { return speed >= CaptureSpeedSlow && speed <= CaptureSpeedFast; }

// Light id -> segment indexes; ordered by id, which fixes the order of serialisation.
using KivDeviceStripMap = QMap<QString, QList<int>>;

// The lights and segments that take part in one capture rectangle or Chroma group.
class KivCaptureDevicesData : public QObject
{
    Q_OBJECT

public:
    const KivDeviceStripMap &devices() const { return m_devices; }
    QStringList deviceIds() const { return m_devices.keys(); }
    int deviceCount() const { return m_devices.size(); }

    // Clears out; true when the light has at least one index.
    bool stripNums(const QString &deviceId, QList<int> &out) const;

    // Adds the indexes the light does not hold yet, creating its entry when missing.
    void appendDevice(const QString &deviceId, const QList<int> &stripNums);
    void removeDevice(const QString &deviceId);
    // Removes the given indexes; a light left without any is dropped.
    void removeDevice(const QString &deviceId, const QList<int> &stripNums);
    void clearDevices() { m_devices.clear(); }
    bool hasNoStrips() const;

protected:
    KivCaptureDevicesData() = default;
    explicit KivCaptureDevicesData(const KivCaptureDevicesData &other);

    // "ClassName[key]" at the start of this object's log lines.
    virtual QString logOwner() const = 0;

    // Replaces the light's list with the entry's indexes.
    template <typename DeviceMessage>
    void putDeviceFromProto(const DeviceMessage &entry)
    {
        QList<int> nums;
        nums.reserve(entry.strip_num_size());
        for (const int num : entry.strip_num())
            nums.append(num);
        m_devices.insert(KivProtoBytes::toText(entry.device_id()), nums);
    }

    template <typename DeviceList>
    void writeDevicesToProto(DeviceList *out) const
    {
        for (auto it = m_devices.cbegin(); it != m_devices.cend(); ++it) {
            auto *entry = out->Add();
            entry->set_device_id(KivProtoBytes::fromText(it.key()));
            for (const int num : it.value())
                entry->add_strip_num(num);
        }
    }

    KivDeviceStripMap m_devices;
};

} // namespace Tavrimel
