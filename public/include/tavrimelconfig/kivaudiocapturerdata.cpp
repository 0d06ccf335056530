/*
 * Keeps the audio-capture settings of each light and converts them to and from protobuf bytes.
 * parseFromProtoData decodes the whole cache, has each entry fill a record from createData and
 * files it under its device id; saveToLocal writes the shared speed and the records back. The
 * cache owns its records and deletes them when they are replaced or when it is destroyed.
 */
#include "kivaudiocapturerdata.h"

#include "kivapprunoptioncache.pb.h"
#include "kivprotobytes.h"
#include "kivqtlogger.h"

#include <algorithm>

namespace Tavrimel {

bool KivAudioCapturerData::parseFromProto(const proto_tavrimel::protoAudioCapturerData &message)
{
    m_deviceId = KivProtoBytes::toText(message.device_id());
    m_captureMode = message.captuere_mode();
    m_rgbModelGroup = KivProtoBytes::toText(message.rgb_modelgroup());
    m_rgbModel = KivProtoBytes::toText(message.rgb_model());
    takeRgbList(message);
    return true;
}

void KivAudioCapturerData::takeRgbList(const proto_tavrimel::protoAudioCapturerData &message)
{
    const int count = message.list_rgbs_size();
    // With 20 stored colours kept is 16, and the warning below reports both numbers.
    const int kept = std::min(count, MaxRgbCount);
    m_rgbList.clear();
    m_rgbList.reserve(kept);
    for (int i = 0; i < kept; ++i)
        m_rgbList.append(message.list_rgbs(i));
    if (count > kept)
        KIV_LOG_WARN(QStringLiteral("KivAudioCapturerData light[%1] has %2 colours: the first %3 kept, the rest "
                                    "dropped")
                         .arg(m_deviceId)
                         .arg(count)
                         .arg(kept));
}

bool KivAudioCapturerData::serilizeToProtoData(proto_tavrimel::protoAudioCapturerData *message) const
{
    message->set_device_id(KivProtoBytes::fromText(m_deviceId));
    message->set_captuere_mode(m_captureMode);
    message->set_rgb_modelgroup(KivProtoBytes::fromText(m_rgbModelGroup));
    message->set_rgb_model(KivProtoBytes::fromText(m_rgbModel));
    // This appends, so the message must arrive with an empty colour list, as the newly added entry
    // from saveToLocal does.
    for (const int rgb : m_rgbList)
        message->add_list_rgbs(rgb);
    return true;
}

KivAudioCapturerDataCache::~KivAudioCapturerDataCache()
{
    qDeleteAll(m_datas);
}

bool KivAudioCapturerDataCache::parseFromProtoData(const QByteArray &bytes)
{
    proto_tavrimel::protoAudioCapturerDataCache message;
    // A failed parse returns before a member is touched, so the speed and records stay as they
    // were.
    if (!KivProtoBytes::parse(message, bytes)) {
        KIV_LOG_ERROR(QStringLiteral("KivAudioCapturerDataCache parseFromProtoData failed: protoSize[%1][%2]")
                          .arg(QString::number(bytes.size()), QString::fromUtf8(bytes)));
        return false;
    }
    const int speed = message.captuere_speed();
    // A stored 0 or 4 lies outside 1 to 3 and leaves the current speed in place.
    if (isCaptureSpeed(speed))
        m_captureSpeed = speed;
    for (const auto &entry : message.cache_audiocapturerdatas()) {
        // Going through the virtual createData lets a subclass's record type, with its own
        // parseFromProto, read the entry.
        KivAudioCapturerData *data = createData();
        if (!data->parseFromProto(entry)) {
            delete data;
            continue;
        }
        // insert would only overwrite the pointer, so the old record is freed first; for a new id
        // take gives null, and deleting null does nothing. If an id occurs twice in the message,
        // the later entry wins. Lights the message does not carry keep their records.
        delete m_datas.take(data->deviceId());
        m_datas.insert(data->deviceId(), data);
    }
    return true;
}

QByteArray KivAudioCapturerDataCache::saveToLocal()
{
    proto_tavrimel::protoAudioCapturerDataCache message;
    message.set_captuere_speed(m_captureSpeed);
    for (const KivAudioCapturerData *data : qAsConst(m_datas))
        data->serilizeToProtoData(message.add_cache_audiocapturerdatas());
    bool ok = false;
    const QByteArray bytes = KivProtoBytes::serialize(message, ok);
    if (!ok)
        KIV_LOG_ERROR(QStringLiteral("KivAudioCapturerDataCache saveToLocal failed : SerializeToArray failed"));
    return bytes;
}

void KivAudioCapturerDataCache::setCaptureSpeed(int captureSpeed)
{
    m_captureSpeed = captureSpeed;
}

KivAudioCapturerData *KivAudioCapturerDataCache::createData()
{
    return new KivAudioCapturerData();
}

KivAudioCapturerData *KivAudioCapturerDataCache::findData(const QString &deviceId) const
{
    return m_datas.value(deviceId, nullptr);
}

} // namespace Tavrimel
