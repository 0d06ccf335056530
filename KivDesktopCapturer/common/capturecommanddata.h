#pragma once

#include "common/daemonexports.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QtGlobal>

namespace KivDesktopCapturer {

// The colour one segment of a light gets in one pass.
struct SegmentColor
{
    uint rgb = 1;
    quint8 bright = 50;
    int segment = 0;
};

// The colours of one light's segments from one calculation pass, and the command that brings
// them to the light.
class CaptureCommandData
{
public:
    explicit CaptureCommandData(const QString &did = QString()) : deviceId(did) {}

    QString did() const { return deviceId; }
    const QMap<int, SegmentColor> &segmentColors() const { return colors; }

    void setSegmentColor(uint rgb, quint8 bright, int segment);
    void setColor(uint rgb, quint8 bright, const QList<int> &segments);
    // The other's segments replace ours where both have one.
    void mergeFrom(const CaptureCommandData &other);

    // Sends every segment again, changed or not: per-LED runs to LED lights, a segment list to
    // segment lights, else the colour of segment 0 as a scene. Lights that are off or offline
    // get nothing; segments without a colour go near-black.
    void sendCommandMsg(const Tavrimel::TavrimelInfo &light, int transferInterval,
                        DaemonExports &exports = DaemonExports::library()) const;

private:
    void sendSingleColor(const Tavrimel::TavrimelInfo &light, int transferInterval, DaemonExports &exports) const;

    QString deviceId;
    QMap<int, SegmentColor> colors;
};

// Appends `count` colours spread evenly over `source`, blending neighbours, the last one back
// into the first. An empty source appends nothing.
void resampleColors(const QList<int> &source, int count, QList<int> &destination);

} // namespace KivDesktopCapturer
