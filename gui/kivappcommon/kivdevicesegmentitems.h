#pragma once

#include "kivdevicesegmentselectview.h"

#include <memory>

namespace TavrimelApp {

// The whole pixels a layout places items on.
QRectF truncatedRect(double x, double y, double width, double height);

// A bar with one semicircular end.
class KivDeviceTerminalSegmentItem : public KivDeviceSegmentShapeItem
{
    Q_OBJECT

public:
    KivDeviceTerminalSegmentItem(int index, int width, int height, bool roundRight);
    QRectF markRect() override;
    bool isRoundRight() const { return roundRight; }

private:
    bool roundRight = false;
};

// The first segment of a strip: a terminal rounded on the left whose half-disc is the hatched
// start marker.
class KivDeviceStripStartPointItem : public KivDeviceTerminalSegmentItem
{
    Q_OBJECT

public:
    KivDeviceStripStartPointItem(int index, int width, int height);
    KivDeviceStartSegmentHelper *startHelper() const { return helper.get(); }
    void paintShape(QPainter *painter) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;

private:
    std::unique_ptr<KivDeviceStartSegmentHelper> helper;
};

// A quarter-turn band between two strip rows. Directions: 1 end of a left-to-right row, 2 start
// of a right-to-left row, 3 start of a left-to-right row, others end of a right-to-left row.
class KivDeviceArcSegmentItem : public KivDeviceSegmentShapeItem
{
    Q_OBJECT

public:
    KivDeviceArcSegmentItem(int index, int width, int thickness, int direction);
    QRectF markRect() override;
    int getDirection() const { return direction; }

private:
    int direction = 0;
    QRectF markArea;
};

// One panel cell; the ends of the row or column are rounded by the rotation.
class KivDeviceTesselItem : public KivDeviceSegmentShapeItem
{
    Q_OBJECT

public:
    static constexpr int CornerDiameter = 16;

    KivDeviceTesselItem(int index, int rotation, bool first, bool last, int width, int height);
    QRectF markRect() override;
    void paintShape(QPainter *painter) override;
    KivDeviceStartSegmentHelper *startHelper() const { return helper.get(); }
    // Rounded corners: top-left, bottom-left, bottom-right, top-right.
    QVector<bool> roundedCorners() const { return {topLeft, bottomLeft, bottomRight, topRight}; }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;

private:
    bool topLeft = false;
    bool bottomLeft = false;
    bool bottomRight = false;
    bool topRight = false;
    QRectF markArea;
    std::unique_ptr<KivDeviceStartSegmentHelper> helper;
};

// The round marker of one segment of a sub-light.
class KivDeviceMarkItem : public KivDeviceSegmentShapeItem
{
    Q_OBJECT

public:
    KivDeviceMarkItem(int index, int size);
};

// A light without segments as one rounded card with its picture.
class KivSingleDeviceItem : public KivDeviceSegmentShapeItem
{
    Q_OBJECT

public:
    static constexpr int CardWidth = 398;
    static constexpr int CardHeight = 130;

    KivSingleDeviceItem(int index, const QString &imagePath);
    void paintMark(QPainter *painter) override;
    QString getImagePath() const { return imagePath; }

private:
    QString imagePath;
};

// A strip as serpentine rows of `segmentsPerRow` segments.
class KivStripDeviceSelectView : public KivDeviceSegmentSelectView
{
    Q_OBJECT

public:
    KivStripDeviceSelectView(const QString &deviceId, int segmentCount, int segmentsPerRow, QWidget *parent = nullptr);
    void initSegments() override;
    int getSegmentsPerRow() const { return segmentsPerRow; }

private:
    int segmentsPerRow = 8;
    double segmentWidth = 0;
    double thickness = 36.0;
};

// A bar in parts; the device row builds it with two halves.
class KivLampDeviceSelectView : public KivDeviceSegmentSelectView
{
    Q_OBJECT

public:
    KivLampDeviceSelectView(const QString &deviceId, int segmentCount, QWidget *parent = nullptr);
    void initSegments() override;
};

// A light without segments: one card with the picture of its model.
class KivSingleDeviceSelectView : public KivDeviceSegmentSelectView
{
    Q_OBJECT

public:
    KivSingleDeviceSelectView(const QString &deviceId, const QString &model, QWidget *parent = nullptr);
    void initSegments() override;
    QString getImagePath() const { return imagePath; }

private:
    QString imagePath;
};

// Panel cells in a row (rotation 0 and 2) or a column (1 and 3), from the far end for 2 and 3.
class KivTesselDeviceSelectView : public KivDeviceSegmentSelectView
{
    Q_OBJECT

public:
    KivTesselDeviceSelectView(const QString &deviceId, int segmentCount, int rotation, QWidget *parent = nullptr);
    void initSegments() override;
    int getRotation() const { return rotation; }

private:
    int rotation = 0;
};

} // namespace TavrimelApp
