#pragma once

#include "kivcapturedevicesdata.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QRect>

namespace proto_tavrimel {
class protoDesktopCaptureDeviceData;
class protoDesktopCaptureRectData;
} // namespace proto_tavrimel

namespace Tavrimel {

// One named screen rectangle and the light segments coloured from it.
class KivDesktopCapturerRectData : public KivCaptureDevicesData
{
    Q_OBJECT

public:
    KivDesktopCapturerRectData() = default;
    KivDesktopCapturerRectData(const KivDesktopCapturerRectData &other);

    void copyFrom(const KivDesktopCapturerRectData &other);

    QString getName() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QRect rect() const { return m_rect; }
    void setRect(int x, int y, int width, int height) { m_rect = QRect(x, y, width, height); }

    void appendDeviceFromProto(const proto_tavrimel::protoDesktopCaptureDeviceData &entry);
    // Same lights, each with as many indexes, and every index of ours among the other's.
    bool isSameDevices(const KivDesktopCapturerRectData &other) const;

    bool fromProto(const proto_tavrimel::protoDesktopCaptureRectData &message);
    bool serilizeToProtoData(proto_tavrimel::protoDesktopCaptureRectData *message) const;

protected:
    QString logOwner() const override;

private:
    QString m_name;
    QRect m_rect;
};

// The capture rectangles by name; rebuilt from the serialised list whenever those bytes change.
class KivDesktopCapturerRectDataList : public QObject
{
    Q_OBJECT

public:
    KivDesktopCapturerRectDataList() = default;
    ~KivDesktopCapturerRectDataList() override;

    virtual bool parseFromProtoData(const QByteArray &bytes);
    virtual QByteArray saveToLocal();
    virtual void appendRectFromProto(proto_tavrimel::protoDesktopCaptureRectData entry);

    // The list keeps ownership of the rectangles.
    const QMap<QString, KivDesktopCapturerRectData *> &rects() const { return m_rects; }
    int rectCount() const { return m_rects.size(); }
    QStringList rectNames() const { return m_rects.keys(); }
    // In name order, the rectangles that colour at least one segment.
    QList<QRect> activeRects() const;
    void clearRectMap();

protected:
    QMap<QString, KivDesktopCapturerRectData *> m_rects;
    QByteArray m_lastBytes;
};

} // namespace Tavrimel
