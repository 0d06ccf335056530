/*
 * Builds the settings messages that tests feed to the capturer. The rectangles become a protobuf
 * list, and the list's serialised bytes go as hex into one line of JSON together with the speed.
 */
#pragma once

// Capture rectangles and settings messages as the desktop program sends them.

#include "kivapprunoptioncache.pb.h"
#include "kivprotobytes.h"

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>

#include <string>

namespace KivTest {

struct CaptureRect
{
    QString name;
    QRect rect;
    std::string did;
    QList<int> segments;
};

// The serialised rectangle list.
inline QByteArray captureRectList(const QList<CaptureRect> &rects)
{
    proto_tavrimel::protoDesktopCaptureRectDataList list;
    for (const CaptureRect &rect : rects) {
        proto_tavrimel::protoDesktopCaptureRectData *entry = list.add_cache_desktopcapturerects();
        entry->set_rect_name(rect.name.toStdString());
        entry->set_rect_location_x(rect.rect.x());
        entry->set_rect_location_y(rect.rect.y());
        entry->set_rect_width(rect.rect.width());
        entry->set_rect_height(rect.rect.height());
        // Without a did the entry carries no device at all, so the segments of such a rectangle
        // are not sent either.
        if (rect.did.empty())
            continue;
        proto_tavrimel::protoDesktopCaptureDeviceData *device = entry->add_rect_devices();
        device->set_device_id(rect.did);
        for (const int segment : rect.segments)
            device->add_strip_num(segment);
    }
    bool ok = false;
    return Tavrimel::KivProtoBytes::serialize(list, ok);
}

// The KIV_DESKTOPCAPTURERECT message: compact JSON, then "\r\n".
inline QByteArray captureSettingsMessage(int speed, const QList<CaptureRect> &rects)
{
    // Hex needs no JSON escaping, so the binary list can stand between the quotes as it is. The
    // speed is a bare number, as in "KIV_DESKTOPCAPTURE_SPEED":3.
    return "{\"KIV_DESKTOPCAPTURERECT\":\"" + captureRectList(rects).toHex() + "\",\"KIV_DESKTOPCAPTURE_SPEED\":"
        + QByteArray::number(speed) + "}\r\n";
}

} // namespace KivTest
