#pragma once

#include "kivdevicesegmentselectview.h"

namespace TavrimelApp {

// One of the three sub-lights (main, back, stand) of a lamp with a main and an auxiliary part:
// five round markers over a drawing of the lamp that follows the markers' colours.
class KivPelinDeviceSelectViewBase : public KivDeviceSegmentSelectView
{
    Q_OBJECT

public:
    static constexpr int SegmentsPerView = 5;
    static constexpr int SceneHeight = 445;
    static constexpr int MarkSize = 36;
    // Segments of one lamp; the auxiliary lamp's follow the main lamp's.
    static constexpr int LampSegments = 15;

    KivPelinDeviceSelectViewBase(const QString &deviceId, bool isMainLamp, int firstIndex, QWidget *parent = nullptr);

    void initSegments() override;
    int getFirstIndex() const { return firstIndex; }
    bool isMainLampView() const { return isMainLamp; }
    // How many times the lamp picture was drawn.
    int backgroundDrawCount() const { return drawCount; }

    virtual void initGeometry();
    virtual void createMarkItems() = 0;

public slots:
    virtual void updateBackground();
    virtual void drawBackGround(QPainter &painter, QRectF area);

protected:
    // The colour of a segment in the drawing: its marker's fill.
    QColor segmentColor(int index) const;
    // Places a marker and lets its colour redraw the lamp.
    void addMarker(int index, QPointF pos);
    QPointF markerCentre(int index) const;
    void drawLampFoot(QPainter &painter);

    int firstIndex = 0;
    bool isMainLamp = true;
    QRectF lampBase;
    QRectF pole;
    QPainterPath poleOutline;
    double poleCornerRadius = 6.0;
    double rowPitch = 0;

private:
    int drawCount = 0;
};

class KivPelinMainLightSelectView : public KivPelinDeviceSelectViewBase
{
    Q_OBJECT

public:
    KivPelinMainLightSelectView(const QString &deviceId, bool isMainLamp, QWidget *parent = nullptr);
    QString viewName() override;
    void createMarkItems() override;
    void drawBackGround(QPainter &painter, QRectF area) override;
};

class KivPelinBackLightSelectView : public KivPelinDeviceSelectViewBase
{
    Q_OBJECT

public:
    KivPelinBackLightSelectView(const QString &deviceId, bool isMainLamp, QWidget *parent = nullptr);
    QString viewName() override;
    void createMarkItems() override;
    void drawBackGround(QPainter &painter, QRectF area) override;
};

class KivPelinStandLightSelectView : public KivPelinDeviceSelectViewBase
{
    Q_OBJECT

public:
    KivPelinStandLightSelectView(const QString &deviceId, bool isMainLamp, QWidget *parent = nullptr);
    QString viewName() override;
    void initGeometry() override;
    void createMarkItems() override;
    void drawBackGround(QPainter &painter, QRectF area) override;

private:
    QRectF ring;
    QRectF innerRing;
};

} // namespace TavrimelApp
