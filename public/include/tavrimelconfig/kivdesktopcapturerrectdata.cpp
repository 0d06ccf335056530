/*
 * Holds named screen rectangles with the light devices fed from them, and converts them to and
 * from protobuf messages. The list skips bytes equal to the last ones it parsed; otherwise it
 * parses them, drops the held rectangles and builds new ones through appendRectFromProto and
 * fromProto. Saving walks the map and lets each rectangle fill its own message entry. The list
 * owns its rectangles, so a rebuild ends the pointers got from rects().
 */
#include "kivdesktopcapturerrectdata.h"

#include "kivapprunoptioncache.pb.h"
#include "kivprotobytes.h"
#include "kivqtlogger.h"
#include "kivrectspan.h"

namespace Tavrimel {

KivDesktopCapturerRectData::KivDesktopCapturerRectData(const KivDesktopCapturerRectData &other)
    : KivCaptureDevicesData(other), m_name(other.m_name), m_rect(other.m_rect)
{
}

void KivDesktopCapturerRectData::copyFrom(const KivDesktopCapturerRectData &other)
{
    m_name = other.m_name;
    m_rect = other.m_rect;
    m_devices = other.m_devices;
}

void KivDesktopCapturerRectData::appendDeviceFromProto(const proto_tavrimel::protoDesktopCaptureDeviceData &entry)
{
    putDeviceFromProto(entry);
}

// Equal sizes, together with finding each of the other's keys here, mean that both maps have the
// same lights. The order of the indexes does not matter: {1, 2} matches {2, 1}.
bool KivDesktopCapturerRectData::isSameDevices(const KivDesktopCapturerRectData &other) const
{
    if (m_devices.size() != other.m_devices.size())
        return false;
    for (auto it = other.m_devices.cbegin(); it != other.m_devices.cend(); ++it) {
        const auto mine = m_devices.constFind(it.key());
        if (mine == m_devices.cend() || mine.value().size() != it.value().size())
            return false;
        for (const int num : mine.value()) {
            if (!it.value().contains(num))
                return false;
        }
    }
    return true;
}

bool KivDesktopCapturerRectData::fromProto(const proto_tavrimel::protoDesktopCaptureRectData &message)
{
    // Set before the rectangle is checked, as the warning below names this object through
    // logOwner().
    m_name = KivProtoBytes::toText(message.rect_name());
    const int x = message.rect_location_x();
    const int y = message.rect_location_y();
    // An x of 2147483647 with width 1 ends at 2147483648, beyond int, so it is refused. The entry
    // still keeps its name and devices, and the method still returns true.
    if (rectSpanFits(x, message.rect_width()) && rectSpanFits(y, message.rect_height())) {
        setRect(x, y, message.rect_width(), message.rect_height());
    } else {
        m_rect = QRect();
        KIV_LOG_WARN(QStringLiteral("%1 fromProto : rect[%2,%3 %4x%5] out of range, read as empty")
                         .arg(logOwner())
                         .arg(x)
                         .arg(y)
                         .arg(message.rect_width())
                         .arg(message.rect_height()));
    }
    m_devices.clear();
    for (const auto &entry : message.rect_devices())
        putDeviceFromProto(entry);
    return true;
}

bool KivDesktopCapturerRectData::serilizeToProtoData(proto_tavrimel::protoDesktopCaptureRectData *message) const
{
    message->set_rect_name(KivProtoBytes::fromText(m_name));
    message->set_rect_location_x(m_rect.x());
    message->set_rect_location_y(m_rect.y());
    message->set_rect_width(m_rect.width());
    message->set_rect_height(m_rect.height());
    writeDevicesToProto(message->mutable_rect_devices());
    return true;
}

QString KivDesktopCapturerRectData::logOwner() const
{
    return QStringLiteral("KivDesktopCapturerRectData[%1]").arg(m_name);
}

KivDesktopCapturerRectDataList::~KivDesktopCapturerRectDataList()
{
    qDeleteAll(m_rects);
}

bool KivDesktopCapturerRectDataList::parseFromProtoData(const QByteArray &bytes)
{
    // Repeated bytes leave the rectangles alone, so pointers to them stay valid. m_lastBytes
    // starts empty, so empty input to a new list succeeds without parsing.
    if (bytes == m_lastBytes)
        return true;
    proto_tavrimel::protoDesktopCaptureRectDataList message;
    if (!KivProtoBytes::parse(message, bytes)) {
        KIV_LOG_ERROR(QStringLiteral("KivDesktopCapturerRectDataList parseFromProtoData failed: protoSize[%1][%2]")
                          .arg(QString::number(bytes.size()), QString::fromUtf8(bytes)));
        return false;
    }
    KIV_LOG_WARN(QStringLiteral("KivDesktopCapturerRectDataList Data Changed"));
    // Remembered only once the parse succeeded; a failed one leaves the old rectangles and bytes
    // in place.
    m_lastBytes = bytes;
    clearRectMap();
    for (const auto &entry : message.cache_desktopcapturerects())
        appendRectFromProto(entry);
    return true;
}

QByteArray KivDesktopCapturerRectDataList::saveToLocal()
{
    proto_tavrimel::protoDesktopCaptureRectDataList message;
    for (const KivDesktopCapturerRectData *rect : qAsConst(m_rects))
        rect->serilizeToProtoData(message.add_cache_desktopcapturerects());
    bool ok = false;
    // A list without rectangles also gives an empty array, with ok true; only the log tells it
    // from a failure.
    const QByteArray bytes = KivProtoBytes::serialize(message, ok);
    if (!ok)
        KIV_LOG_ERROR(QStringLiteral("KivDesktopCapturerRectDataList saveToLocal failed : SerializeToArray failed"));
    return bytes;
}

void KivDesktopCapturerRectDataList::appendRectFromProto(proto_tavrimel::protoDesktopCaptureRectData entry)
{
    auto *rect = new KivDesktopCapturerRectData();
    rect->fromProto(entry);
    // take() gives null when the name is new, and deleting null does nothing. For a repeated name
    // the old object is freed here, since insert would only overwrite its pointer; the last entry
    // wins.
    delete m_rects.take(rect->getName());
    m_rects.insert(rect->getName(), rect);
}

QList<QRect> KivDesktopCapturerRectDataList::activeRects() const
{
    QList<QRect> active;
    for (const KivDesktopCapturerRectData *rect : m_rects) {
        if (!rect->hasNoStrips())
            active.append(rect->rect());
    }
    return active;
}

void KivDesktopCapturerRectDataList::clearRectMap()
{
    qDeleteAll(m_rects);
    m_rects.clear();
}

} // namespace Tavrimel
