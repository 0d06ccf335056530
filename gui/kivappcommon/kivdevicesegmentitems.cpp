/*
 * Builds the selectable shapes that stand for the segments of a light and lays them out in one
 * view per kind of light: serpentine strip, bar, single card and panel cells. Each item draws its
 * outline in its own coordinates from the origin, passes it to setShape and then fits the mark
 * font, while markRect tells which part is kept for the mark. Each view's initSegments creates the
 * items, places them through addSegmentItem and ends with finishLayout, which receives the scene
 * height. Segment 0 of a strip or panel also owns a helper for the start marker and its hover tip.
 */
#include "kivdevicesegmentitems.h"

#include <QGraphicsSceneHoverEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace TavrimelApp {

namespace {
constexpr int StripTop = 24;
constexpr int StripLeft = 16;
constexpr int SegmentGap = 2;
constexpr int BottomMargin = 48;
constexpr int LampHeight = 48;
constexpr double LampGap = 3;
constexpr double LampSceneHeight = 96;
constexpr double SingleSceneHeight = 162;
constexpr double TesselLong = 65;
constexpr double TesselShort = TesselLong * 0.75;
constexpr double TesselPitch = TesselLong + 2;
constexpr double CardRadius = 16;

// QPainterPath::subtracted takes a path, not a rectangle, so the callers that cut a mark area out
// of an outline wrap it here first.
QPainterPath rectPath(const QRectF &rect)
{
    QPainterPath path;
    path.addRect(rect);
    return path;
}
} // namespace

// Each value is cut toward zero by itself, so the right edge can fall short of the exact one: x
// 10.9 with width 20.9 gives 10 to 30, not 31.8.
QRectF truncatedRect(double x, double y, double width, double height)
{
    return QRectF(QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height)));
}

// The round end is half of a circle as wide as the bar is high, so width should be at least
// height. Qt angles run counter-clockwise from three o'clock, and arcTo adds the straight edge
// leading to its start. At 80 by 36 with roundRight, the circle box spans x 44 to 80 and the arc
// climbs from the bottom point (62, 36) to the top point (62, 0).
KivDeviceTerminalSegmentItem::KivDeviceTerminalSegmentItem(int index, int width, int height, bool roundRight)
    : KivDeviceSegmentShapeItem(index)
    , roundRight(roundRight)
{
    QPainterPath shape;
    if (roundRight) {
        shape.moveTo(0, height);
        shape.arcTo(QRectF(width - height, 0, height, height), 270, 180);
        shape.lineTo(0, 0);
    } else {
        shape.moveTo(width, 0);
        shape.arcTo(QRectF(0, 0, height, height), 90, 180);
        shape.lineTo(width, height);
    }
    shape.closeSubpath();
    setShape(shape, QRectF(QRect(0, 0, width, height)));
    // Comes after setShape because markRect reads rect. Each shaped item makes this call in its
    // own constructor, since a virtual call made from a base constructor would not reach the
    // derived markRect.
    fitMarkFont();
}

// Leaves out the half-disc, one radius wide. An 80 by 36 bar gives 62 by 36, starting at x 0 when
// rounded on the right and at x 18 when rounded on the left.
QRectF KivDeviceTerminalSegmentItem::markRect()
{
    const double radius = rect.height() / 2;
    return truncatedRect(rect.x() + (roundRight ? 0 : radius), rect.y(), rect.width() - radius, rect.height());
}

KivDeviceStripStartPointItem::KivDeviceStripStartPointItem(int index, int width, int height)
    : KivDeviceTerminalSegmentItem(index, width, height, false)
{
    // Outline minus mark area leaves just the left half-disc, which the helper receives as the
    // marker's shape. The base constructor must have set path and rect before this runs.
    helper = std::make_unique<KivDeviceStartSegmentHelper>(this, path.subtracted(rectPath(markRect())),
                                                           tr("灯带起始端"));
}

void KivDeviceStripStartPointItem::paintShape(QPainter *painter)
{
    // The marker goes on last, or the segment's own fill would cover it.
    KivDeviceTerminalSegmentItem::paintShape(painter);
    helper->paintMarker(painter);
}

void KivDeviceStripStartPointItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    KivDeviceTerminalSegmentItem::hoverEnterEvent(event);
    // The position is in item coordinates, the same system as the marker path given to the helper.
    helper->showTipAt(event->pos());
}

void KivDeviceStripStartPointItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    helper->showTipAt(event->pos());
}

void KivDeviceStripStartPointItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    KivDeviceTerminalSegmentItem::hoverLeaveEvent(event);
    helper->hideTip();
}

// The four directions are mirror images: 2 is 1 flipped top to bottom, the default is 1 flipped
// left to right, and 3 is both. A change to one curve has to be repeated in the other three.
KivDeviceArcSegmentItem::KivDeviceArcSegmentItem(int index, int width, int thickness, int direction)
    : KivDeviceSegmentShapeItem(index)
    , direction(direction)
{
    // Half a thickness is added to the height for the turn: 36 gives a box 54 high.
    // QRectF::right() is left plus width, without the minus one of QRect::right(), so r and b lie
    // on the true edges.
    const QRectF box(QRect(0, 0, width, static_cast<int>(1.5 * thickness)));
    const double w = width;
    const double th = thickness;
    const double l = box.left();
    const double r = box.right();
    const double t = box.top();
    const double b = box.bottom();
    QPainterPath shape;
    switch (direction) {
    case 1:
        shape.moveTo(l, t);
        shape.lineTo(l + 0.3 * w, t);
        // The outer edge bends toward the box corner. The inner edge two lines below has both
        // control points on its start point, which makes that cubic a straight slant.
        shape.cubicTo(QPointF(l + 0.3 * w, t), QPointF(r, t), QPointF(r, b));
        shape.lineTo(r - th, b);
        shape.cubicTo(QPointF(r - th, b), QPointF(r - th, b), QPointF(l + 0.15 * w, t + th));
        shape.lineTo(l, t + th);
        // The mark stays on the level part of the band, 70 percent of the width and one thickness
        // high, clear of the turn.
        markArea = truncatedRect(l, t, 0.7 * w, th);
        break;
    case 2:
        shape.moveTo(l, b);
        shape.lineTo(l + 0.3 * w, b);
        shape.cubicTo(QPointF(l + 0.3 * w, b), QPointF(r, b), QPointF(r, t));
        shape.lineTo(r - th, t);
        shape.cubicTo(QPointF(r - th, t), QPointF(r - th, t), QPointF(l + 0.15 * w, b - th));
        shape.lineTo(l, b - th);
        markArea = truncatedRect(l, b - th, 0.7 * w, th);
        break;
    case 3:
        shape.moveTo(r, b);
        shape.lineTo(r - 0.3 * w, b);
        shape.cubicTo(QPointF(r - 0.3 * w, b), QPointF(l, b), QPointF(l, t));
        shape.lineTo(l + th, t);
        shape.cubicTo(QPointF(l + th, t), QPointF(l + th, t), QPointF(r - 0.15 * w, b - th));
        shape.lineTo(r, b - th);
        markArea = truncatedRect(r - 0.7 * w, b - th, 0.7 * w, th);
        break;
    default:
        shape.moveTo(r, t);
        shape.lineTo(r - 0.3 * w, t);
        shape.cubicTo(QPointF(r - 0.3 * w, t), QPointF(l, t), QPointF(l, b));
        shape.lineTo(l + th, b);
        shape.cubicTo(QPointF(l + th, b), QPointF(l + th, b), QPointF(r - 0.15 * w, t + th));
        shape.lineTo(r, t + th);
        markArea = truncatedRect(r - 0.7 * w, t, 0.7 * w, th);
        break;
    }
    shape.closeSubpath();
    const QRectF bounds = shape.boundingRect();
    setShape(shape, truncatedRect(bounds.x(), bounds.y(), bounds.width(), bounds.height()));
    fitMarkFont();
}

QRectF KivDeviceArcSegmentItem::markRect()
{
    return markArea;
}

KivDeviceTesselItem::KivDeviceTesselItem(int index, int rotation, bool first, bool last, int width, int height)
    : KivDeviceSegmentShapeItem(index)
{
    // The first cell is rounded on the side where the row or column begins: left, top, right,
    // bottom for rotations 0 to 3. The last cell gets the opposite side. A lone cell is both, and
    // the first branch wins, so one side stays square.
    if (first) {
        topLeft = rotation == 0 || rotation == 1;
        bottomLeft = rotation == 0 || rotation == 3;
        bottomRight = rotation == 2 || rotation == 3;
        topRight = rotation == 1 || rotation == 2;
    } else if (last) {
        topLeft = rotation == 2 || rotation == 3;
        bottomLeft = rotation == 1 || rotation == 2;
        bottomRight = rotation == 0 || rotation == 1;
        topRight = rotation == 0 || rotation == 3;
    }
    const double d = CornerDiameter;
    const double w = width;
    const double h = height;
    QPainterPath shape;
    // The outline runs counter-clockwise from the top left corner. Each line stops half a diameter
    // before a rounded corner, where the arc takes over; cells in the middle keep all flags false
    // and become plain rectangles.
    shape.moveTo(topLeft ? d / 2 : 0, 0);
    if (topLeft)
        shape.arcTo(QRectF(0, 0, d, d), 90, 90);
    shape.lineTo(0, bottomLeft ? h - d / 2 : h);
    if (bottomLeft)
        shape.arcTo(QRectF(0, h - d, d, d), 180, 90);
    shape.lineTo(bottomRight ? w - d / 2 : w, h);
    if (bottomRight)
        shape.arcTo(QRectF(w - d, h - d, d, d), 270, 90);
    shape.lineTo(w, topRight ? d / 2 : 0);
    if (topRight)
        shape.arcTo(QRectF(w - d, 0, d, d), 0, 90);
    shape.closeSubpath();
    const QRectF cell(QRect(0, 0, width, height));
    setShape(shape, cell);

    double x = cell.x();
    double y = cell.y();
    double mw = cell.width();
    double mh = cell.height();
    // Two rounded corners on the left move the mark area inward by a full diameter: a 65 by 48
    // cell keeps 49 by 48 from x 16.
    if (topLeft && bottomLeft) {
        x += d;
        mw -= d;
    }
    if (bottomLeft && bottomRight)
        mh -= d;
    if (bottomRight && topRight)
        mw -= d;
    if (topLeft && topRight) {
        y += d;
        mh -= d / 2;
    }
    markArea = truncatedRect(x, y, mw, mh);
    fitMarkFont();
    // The marker is whatever the mark area leaves of the outline, so markArea has to be final by
    // now. Other cells keep a null helper, which the paint and hover methods test for.
    if (first)
        helper = std::make_unique<KivDeviceStartSegmentHelper>(this, path.subtracted(rectPath(markArea)), tr("起始端"));
}

QRectF KivDeviceTesselItem::markRect()
{
    return markArea;
}

void KivDeviceTesselItem::paintShape(QPainter *painter)
{
    KivDeviceSegmentShapeItem::paintShape(painter);
    if (helper)
        helper->paintMarker(painter);
}

void KivDeviceTesselItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    KivDeviceSegmentShapeItem::hoverEnterEvent(event);
    if (helper)
        helper->showTipAt(event->pos());
}

void KivDeviceTesselItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    if (helper)
        helper->showTipAt(event->pos());
}

void KivDeviceTesselItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    KivDeviceSegmentShapeItem::hoverLeaveEvent(event);
    if (helper)
        helper->hideTip();
}

KivDeviceMarkItem::KivDeviceMarkItem(int index, int size)
    : KivDeviceSegmentShapeItem(index)
{
    const QRectF box(QRect(0, 0, size, size));
    QPainterPath shape;
    shape.addEllipse(box);
    setShape(shape, box);
    fitMarkFont();
}

KivSingleDeviceItem::KivSingleDeviceItem(int index, const QString &imagePath)
    : KivDeviceSegmentShapeItem(index)
    , imagePath(imagePath)
{
    const QRectF card(QRect(0, 0, CardWidth, CardHeight));
    QPainterPath shape;
    shape.addRoundedRect(card, CardRadius, CardRadius);
    setShape(shape, card);
    fitMarkFont();
}

// The mark shows only while the card is unchecked; a checked card, or one without a mark, shows
// the picture.
void KivSingleDeviceItem::paintMark(QPainter *painter)
{
    if (!mark.isEmpty() && !checked) {
        KivDeviceSegmentShapeItem::paintMark(painter);
        return;
    }
    const QPixmap image(imagePath);
    // Centred on the card, whose rect starts at the origin: a picture 100 wide starts at x 149 on
    // the 398 wide card. A picture that fails to load has size zero and draws nothing.
    painter->drawPixmap((static_cast<int>(rect.width()) - image.width()) / 2,
                        (static_cast<int>(rect.height()) - image.height()) / 2, image);
}

// A full row needs an item at each end, so fewer than 2 per row is raised to 2; this also keeps
// the divisor k + 2 in initSegments above zero.
KivStripDeviceSelectView::KivStripDeviceSelectView(const QString &deviceId, int segmentCount, int segmentsPerRow,
                                                   QWidget *parent)
    : KivDeviceSegmentSelectView(deviceId, segmentCount, parent)
    , segmentsPerRow(std::max(segmentsPerRow, 2))
{
}

// Walks the segments along the serpentine with (x, y) as the pen. v is the position within the row
// and parity counts finished rows; an odd parity means the row runs right to left. With 8 per row,
// segments 0 to 7 fill the first row, 8 to 15 run back and 16 starts the third.
void KivStripDeviceSelectView::initSegments()
{
    if (!items.isEmpty())
        return;
    const int n = segmentCount;
    const int k = segmentsPerRow;
    const int th = static_cast<int>(thickness);
    // The two end items of a row count double, so k segments need k + 2 shares of the width.
    segmentWidth = ViewWidth / (k + 2) - 2;
    const int segW = static_cast<int>(segmentWidth);
    const int cap = static_cast<int>(2 * segmentWidth - 16);

    double bottom = StripTop + th;
    if (n >= 1)
        addSegmentItem(new KivDeviceStripStartPointItem(0, cap, th), QPointF(StripLeft, StripTop));
    double x = StripLeft + cap + SegmentGap;
    double y = StripTop;
    int parity = 0;
    int v = 1;
    for (int i = 1; i < n; ++i, ++v) {
        const bool odd = parity % 2 == 1;
        KivDeviceSegmentShapeItem *item = nullptr;
        // The last segment closes the strip wherever it falls in the row, with its round end
        // pointing in the running direction.
        if (i == n - 1) {
            item = new KivDeviceTerminalSegmentItem(i, cap, th, !odd);
            // In a right-to-left row x is the left edge of the previous item, so the pen moves by
            // the item's own width before placing it; in the other direction it moves afterwards.
            if (odd)
                x -= cap + SegmentGap;
            addSegmentItem(item, QPointF(x, y));
            bottom = item->sceneRectOfItem().bottom();
            break;
        }
        if (v == 0) {
            item = new KivDeviceArcSegmentItem(i, cap, th, odd ? 2 : 3);
            addSegmentItem(item, QPointF(x, y));
            if (!odd)
                x += cap + SegmentGap;
            // The opening turn is 1.5 thicknesses high and its level part lies at the bottom, so
            // the row continues one thickness above that edge, 18 pixels below the turn's top for
            // a thickness of 36.
            y = item->sceneRectOfItem().bottom() - th;
        } else if (v < k - 1) {
            item = new KivDeviceSegmentShapeItem(i, segW, th);
            if (odd)
                x -= segW + SegmentGap;
            addSegmentItem(item, QPointF(x, y));
            if (!odd)
                x += segW + SegmentGap;
        } else {
            item = new KivDeviceArcSegmentItem(i, cap, th, odd ? 0 : 1);
            if (odd)
                x -= cap + SegmentGap;
            addSegmentItem(item, QPointF(x, y));
            // x stays at the closing turn, so the opening turn of the next row lands right below
            // it.
            ++parity;
            y = item->sceneRectOfItem().bottom() + SegmentGap;
            // The loop's ++v makes this 0, which selects the opening turn next.
            v = -1;
        }
        bottom = item->sceneRectOfItem().bottom();
    }
    // bottom is a scene coordinate that already includes StripTop. A strip of one segment ends at
    // 24 + 36, giving a height of 108.
    finishLayout(bottom + BottomMargin);
}

KivLampDeviceSelectView::KivLampDeviceSelectView(const QString &deviceId, int segmentCount, QWidget *parent)
    : KivDeviceSegmentSelectView(deviceId, std::max(segmentCount, 2), parent)
{
}

void KivLampDeviceSelectView::initSegments()
{
    if (!items.isEmpty())
        return;
    const int n = std::max(segmentCount, 2);
    // Both terminals count double, hence n + 2 shares. With n = 2 the loop below places nothing
    // and the two halves meet.
    const double unit = double(ViewWidth) / (n + 2) - LampGap;
    const double terminalWidth = 2 * unit - 16;
    addSegmentItem(new KivDeviceTerminalSegmentItem(0, static_cast<int>(terminalWidth), LampHeight, false),
                   QPointF(StripLeft, StripTop));
    // x keeps its fraction while the item widths are truncated, so rounding does not add up along
    // the bar.
    double x = terminalWidth + LampGap + StripLeft;
    for (int i = 1; i <= n - 2; ++i, x += unit + LampGap)
        addSegmentItem(new KivDeviceSegmentShapeItem(i, static_cast<int>(unit), LampHeight), QPointF(x, StripTop));
    addSegmentItem(new KivDeviceTerminalSegmentItem(n - 1, static_cast<int>(terminalWidth), LampHeight, true),
                   QPointF(x, StripTop));
    finishLayout(LampSceneHeight);
}

KivSingleDeviceSelectView::KivSingleDeviceSelectView(const QString &deviceId, const QString &model, QWidget *parent)
    : KivDeviceSegmentSelectView(deviceId, 1, parent)
{
    // The name may appear anywhere in the model, in any case. The first match decides, and an
    // empty or unknown model gets the bulb picture.
    if (model.contains(QStringLiteral("falor"), Qt::CaseInsensitive))
        imagePath = QStringLiteral(":/images/images/device_falor.png");
    else if (model.contains(QStringLiteral("quenlo"), Qt::CaseInsensitive))
        imagePath = QStringLiteral(":/images/images/device_quenlo.png");
    else
        imagePath = QStringLiteral(":/images/images/device_bulb.png");
}

void KivSingleDeviceSelectView::initSegments()
{
    if (!items.isEmpty())
        return;
    addSegmentItem(new KivSingleDeviceItem(0, imagePath), QPointF(StripLeft, 8));
    finishLayout(SingleSceneHeight);
}

KivTesselDeviceSelectView::KivTesselDeviceSelectView(const QString &deviceId, int segmentCount, int rotation,
                                                     QWidget *parent)
    : KivDeviceSegmentSelectView(deviceId, segmentCount, parent)
    , rotation(std::clamp(rotation, 0, 3))
{
}

void KivTesselDeviceSelectView::initSegments()
{
    if (!items.isEmpty())
        return;
    const int n = segmentCount;
    const bool column = rotation == 1 || rotation == 3;
    // Rotations 2 and 3 start from the far end: with three cells the places 0, 1, 2 receive the
    // indexes 2, 1, 0.
    const bool reversed = rotation >= 2;
    const int cellWidth = static_cast<int>(column ? TesselShort : TesselLong);
    const int cellHeight = static_cast<int>(column ? TesselLong : TesselShort);
    // Centres the row on its exact length: three cells take 3 * 65 plus two gaps of 2, that is
    // 199.
    double x = column ? (ViewWidth - TesselShort) / 2 : (ViewWidth - ((n - 1) * 2 + n * TesselLong)) / 2;
    double y = StripTop;
    for (int place = 0; place < n; ++place) {
        const int index = reversed ? n - 1 - place : place;
        addSegmentItem(new KivDeviceTesselItem(index, rotation, index == 0, index == n - 1, cellWidth, cellHeight),
                       QPointF(x, y));
        (column ? y : x) += TesselPitch;
    }
    // This height counts from the scene top without adding StripTop, so BottomMargin covers the
    // space above and below, 24 pixels each.
    finishLayout(column ? (n - 1) * 2 + n * TesselLong + BottomMargin : cellHeight + BottomMargin);
}

} // namespace TavrimelApp
