#pragma once

#include "kivappsmallcontrols.h"

#include <QFont>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QMap>
#include <QObject>
#include <QPainterPath>
#include <QPair>
#include <QVariant>
#include <QVector>

class QFrame;
class QGraphicsScene;

namespace TavrimelApp {

// One segment of a light as a clickable shape. Its colour follows its state: checked or hovered,
// marked (assigned to a capture rectangle or zone), or plain.
class KivDeviceSegmentShapeItem : public QObject, public QGraphicsItem
{
    Q_OBJECT
    Q_INTERFACES(QGraphicsItem)

public:
    // Segment widths of a layout never exceed this; larger mark areas keep the largest font.
    static constexpr int MarkFontMaxPixels = 36;
    static constexpr int MarkFontMinPixels = 10;

    // A plain rectangular segment.
    KivDeviceSegmentShapeItem(int index, int width, int height);
    ~KivDeviceSegmentShapeItem() override;

    int getIndex() const { return index; }
    bool isChecked() const { return checked; }
    bool isHovered() const { return hovered; }
    QString getMark() const { return mark; }
    QColor getFillColor() const { return fillColor; }
    QRectF getRect() const { return rect; }
    QPainterPath getPath() const { return path; }
    QFont getMarkFont() const { return font; }
    // Each setter applies the colour rule when the value changes.
    void setChecked(bool on);
    void setMark(const QString &text);
    // The item's rectangle in scene coordinates.
    QRectF sceneRectOfItem() const;

    virtual bool hasCornerIn(const QRectF &sceneRect);
    virtual void paintShape(QPainter *painter);
    virtual void paintMark(QPainter *painter);
    virtual QRectF markRect();

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // The item drawn at its origin into `painter`, as the view and the drag image show it.
    void renderTo(QPainter *painter, const QPointF &at);

signals:
    void click(int index);
    void rightButtonClick();
    void toggled(bool on);
    void hoverStateChanged(bool hovered);
    void shapeColorChanged();
    void startDragSegment(QWidget *source);

public slots:
    void setIsHoverd(bool on);

protected:
    // For the shaped subclasses: they set `path`, `rect` and then call fitMarkFont.
    explicit KivDeviceSegmentShapeItem(int index);
    void setShape(const QPainterPath &shape, const QRectF &bounds);
    void fitMarkFont();
    void applyColorRule();

    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;

    QFont font;
    QRectF rect;
    QPainterPath path;
    QColor fillColor;
    int index = 0;
    QString mark;
    bool checked = false;
    bool hovered = false;
};

// One light's segments in a 430 px wide graphics view: band selection, marks, the assignment
// menu request and dragging the checked segments elsewhere in the program.
class KivDeviceSegmentSelectView : public QGraphicsView
{
    Q_OBJECT

public:
    static constexpr int ViewWidth = 430;
    // A topology that reports more segments than this is logged and cut to it.
    static constexpr int MaxSegments = 1000;
    static constexpr int DragHotSpot = 12;
    static constexpr int DragImageOffset = 26;

    KivDeviceSegmentSelectView(const QString &deviceId, int segmentCount, QWidget *parent = nullptr);
    ~KivDeviceSegmentSelectView() override;

    QString getDeviceId() const { return deviceId; }
    int getSegmentCount() const { return segmentCount; }
    bool isInitialised() const { return initialised; }
    const QMap<int, KivDeviceSegmentShapeItem *> &segmentItems() const { return items; }
    KivDeviceSegmentShapeItem *segmentItem(int index) const { return items.value(index); }

    void addSegmentItem(KivDeviceSegmentShapeItem *item, QPointF pos);
    void clearSegmentMarks();
    // Last key wins for an index listed under several; indexes without an item are ignored.
    void setSegmentMarks(QMap<QString, QList<int>> marks);
    // The same; null marks nothing.
    void setSegmentMarks(const QMap<QString, QList<int>> *marks);
    void clearSelection();
    QList<int> getSelectedSegments() const;
    bool hasNoSegmentMarks() const;

    virtual void initSegments() = 0;
    virtual QString viewName();
    virtual void createDragPixmap(QPixmap &out);

signals:
    void checkedRect_changed(const QString &rect);
    void isSelectedAll_changed(bool all);
    void selectedCount_changed();
    void showSelectMenu(QPoint globalPos);
    void dragFinished();

public slots:
    virtual void onCheckItemStateChanged(bool state = false);
    void onNeedShowSelectMenu();
    void startDragSegment(QWidget *source);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Fixed size 430 x (height rounded up + 1) and the scene rectangle.
    void finishLayout(double sceneHeight);
    // The count a layout may build: negative counts are empty, large ones are cut and logged.
    static int boundedSegmentCount(int count);

    QString deviceId;
    int segmentCount = 0;
    bool initialised = false;
    bool pressed = false;
    QPointF pressScenePos;
    bool isSelectedAll = false;
    QGraphicsScene *scene = nullptr;
    QMap<int, KivDeviceSegmentShapeItem *> items;
};

// The menu that assigns the checked segments to a capture rectangle or zone, or to nothing.
class KivDeviceSegmentRectSelectMenu : public KivAppMenu
{
    Q_OBJECT

public:
    KivDeviceSegmentRectSelectMenu();
    ~KivDeviceSegmentRectSelectMenu() override;

    void setRects(const QVector<QPair<QVariant, QString>> &rects);
    // Runs the menu at `globalPos`; true with the chosen rectangle (invalid for the clear entry).
    bool popupAt(QPoint globalPos, QVariant &out);
    void updatePosition() override;
    QAction *getClearAction() const { return clearAction; }
    QList<QAction *> getRectActions() const { return rectActions; }

signals:
    void rectSelected(const QVariant &rect);
    void rectEraser();

public slots:
    void onActionTriggerd();
    void onClearActionTriggerd();

private:
    QList<QAction *> rectActions;
    QAction *clearAction = nullptr;
    QPoint popupPos;
};

// The hatched start marker of a first segment and the tip that explains it.
class KivDeviceStartSegmentHelper
{
public:
    KivDeviceStartSegmentHelper(KivDeviceSegmentShapeItem *item, const QPainterPath &markerPath,
                                const QString &tipText);
    virtual ~KivDeviceStartSegmentHelper();

    void paintMarker(QPainter *painter);
    void showTipAt(QPointF itemPos);
    void hideTip();
    QFrame *tipWindow() const { return tip; }
    const QPixmap *hatchPixmap() const { return hatch; }

private:
    KivDeviceSegmentShapeItem *item = nullptr;
    QPainterPath path;
    QPixmap *hatch = nullptr;
    QFrame *tip = nullptr;
    QString tipText;
};

} // namespace TavrimelApp
