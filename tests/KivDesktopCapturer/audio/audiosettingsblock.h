#pragma once

// The audio settings of the lights as the desktop program publishes them in KIV_AUDIOCAPTUREDATA:
// the hex text of a serialised protoAudioCapturerDataCache, in a block made with room for 5
// bytes that each write grows as needed.

#include "kivapprunoptioncache.pb.h"
#include "sharedmemory/qtsharedmemoryhelper.h"

#include <QList>
#include <QString>

#include <memory>

namespace KivTest {

struct AudioLightSettings
{
    QString deviceId;
    int mode = 2;
    QList<int> colours;
    QString modelGroup = QStringLiteral("group");
    QString model = QStringLiteral("model");
};

// The serialised settings (not yet hex).
inline QByteArray audioSettingsBytes(const QList<AudioLightSettings> &lights, int speed)
{
    proto_tavrimel::protoAudioCapturerDataCache message;
    message.set_captuere_speed(speed);
    for (const AudioLightSettings &light : lights) {
        proto_tavrimel::protoAudioCapturerData *entry = message.add_cache_audiocapturerdatas();
        entry->set_device_id(light.deviceId.toStdString());
        entry->set_captuere_mode(light.mode);
        entry->set_rgb_modelgroup(light.modelGroup.toStdString());
        entry->set_rgb_model(light.model.toStdString());
        for (const int colour : light.colours)
            entry->add_list_rgbs(colour);
    }
    return QByteArray::fromStdString(message.SerializeAsString());
}

class AudioSettingsBlock
{
public:
    bool write(const QList<AudioLightSettings> &lights, int speed, QString &error)
    {
        return writeRaw(audioSettingsBytes(lights, speed).toHex(), error);
    }

    bool writeRaw(const QByteArray &content, QString &error)
    {
        if (!block) {
            block = std::make_unique<KivQtCommonLib::QtSharedMemoryHelper>(QStringLiteral("KIV_AUDIOCAPTUREDATA"));
            if (!block->createSharedMemory(5, error))
                return false;
        }
        return block->setSharedMemoryData(content, error);
    }

private:
    std::unique_ptr<KivQtCommonLib::QtSharedMemoryHelper> block;
};

} // namespace KivTest
