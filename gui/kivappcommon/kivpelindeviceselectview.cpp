/*
 * Shows a lamp as a drawn picture with one marker per light segment, in three views: main light,
 * back light and stand. initSegments() computes the geometry, places the markers and then paints
 * the picture, in that order, because each step reads the results of the one before. The picture
 * is a pixmap used as the scene's background; a marker that changes colour has it painted again,
 * so the drawn segments follow their markers. The views differ in where they put their markers and
 * in what they draw.
 */
#include "kivpelindeviceselectview.h"

#include "kivdevicesegmentitems.h"

#include <QGraphicsScene>
#include <QPainter>

#include <cmath>

namespace TavrimelApp {

namespace {
const QColor OutlineColor(82, 89, 112);
const QColor ConnectorColor(118, 128, 158);
const QColor StandInnerColor(48, 51, 64);
constexpr double OutlineWidth = 1.5;
constexpr double DotSize = 8.5;
// Sectors start 60 degrees apart, so 59 leaves a gap of one degree between neighbours.
constexpr int StandSectorDegrees = 59;

QPen outlinePen()
{
    return QPen(OutlineColor, OutlineWidth);
}

QPen connectorPen()
{
    QPen pen(ConnectorColor, 1);
    pen.setStyle(Qt::DotLine);
    return pen;
}

// The main lamp's segments are numbered first and the other lamp's follow. The view at offset 5
// starts at 5 for the main lamp and at 5 + LampSegments for the other.
int firstIndexOf(int viewOffset, bool isMainLamp)
{
    return viewOffset + (isMainLamp ? 0 : KivPelinDeviceSelectViewBase::LampSegments);
}
} // namespace

KivPelinDeviceSelectViewBase::KivPelinDeviceSelectViewBase(const QString &deviceId, bool isMainLamp, int firstIndex,
                                                           QWidget *parent)
    : KivDeviceSegmentSelectView(deviceId, SegmentsPerView, parent)
    , firstIndex(firstIndex)
    , isMainLamp(isMainLamp)
{
}

// Does its work once: when markers exist, a further call returns at once and adds no duplicates.
void KivPelinDeviceSelectViewBase::initSegments()
{
    if (!items.isEmpty())
        return;
    initialised = true;
    initGeometry();
    createMarkItems();
    finishLayout(SceneHeight);
    updateBackground();
}

void KivPelinDeviceSelectViewBase::initGeometry()
{
    // Leaves 40 pixels between the base and the lower edge of the scene. The base and the pole
    // share the centre x = 178.5, and the pole ends 6 pixels below the middle of the base.
    const double a = SceneHeight - 30 - 64 - 10;
    lampBase = QRectF(121.5, a, 114, 64);
    pole = QRectF(167.5, 30, 22, a + 64 - 26 - 30);
    const double d = 2 * poleCornerRadius;
    // The outline runs counterclockwise from the top left: a rounded corner, down the left side, a
    // half circle of radius 11 (half the pole's width of 22) as the bottom, up the right side and
    // round the last corner.
    poleOutline = QPainterPath();
    poleOutline.moveTo(pole.left() + poleCornerRadius, pole.top());
    poleOutline.arcTo(QRectF(pole.left(), pole.top(), d, d), 90, 90);
    poleOutline.lineTo(pole.left(), pole.bottom() - 11);
    poleOutline.arcTo(QRectF(pole.left(), pole.bottom() - 22, 22, 22), 180, 180);
    poleOutline.lineTo(pole.right(), pole.top() + poleCornerRadius);
    poleOutline.arcTo(QRectF(pole.right() - d, pole.top(), d, d), 0, 90);
    poleOutline.closeSubpath();
    // The rows share the pole's height less 8 pixels at the top; createMarkItems() in the main and
    // back light views starts 8 below the top to match.
    rowPitch = (pole.height() - 8) / SegmentsPerView;
}

void KivPelinDeviceSelectViewBase::addMarker(int index, QPointF pos)
{
    auto *marker = new KivDeviceMarkItem(index, MarkSize);
    addSegmentItem(marker, pos);
    connect(marker, &KivDeviceSegmentShapeItem::shapeColorChanged, this, &KivPelinDeviceSelectViewBase::updateBackground);
}

QColor KivPelinDeviceSelectViewBase::segmentColor(int index) const
{
    // value() gives a null pointer for an index without a marker, and the segment is then drawn in
    // the outline colour.
    const KivDeviceSegmentShapeItem *item = items.value(index);
    return item ? item->getFillColor() : OutlineColor;
}

QPointF KivPelinDeviceSelectViewBase::markerCentre(int index) const
{
    const KivDeviceSegmentShapeItem *item = items.value(index);
    return item ? item->sceneRectOfItem().center() : QPointF();
}

void KivPelinDeviceSelectViewBase::updateBackground()
{
    QPixmap picture(ViewWidth, SceneHeight);
    // A new pixmap has undefined contents, so it is cleared before anything is painted.
    picture.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the pixmap before the
        // brush takes it.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        drawBackGround(painter, QRectF(0, 0, ViewWidth, SceneHeight));
    }
    ++drawCount;
    scene->setBackgroundBrush(QBrush(picture));
}

// Draws the rim of the base first, clipped so that only its part below the middle appears, and
// then the filled base over it.
void KivPelinDeviceSelectViewBase::drawLampFoot(QPainter &painter)
{
    painter.save();
    painter.setPen(outlinePen());
    painter.setBrush(Qt::NoBrush);
    const double bandTop = lampBase.y() + 2 + lampBase.height() / 2;
    painter.setClipRect(QRectF(0, bandTop, ViewWidth, SceneHeight - bandTop));
    painter.drawEllipse(QRectF(lampBase.x() - 1, lampBase.y() + 7, lampBase.width() + 2, lampBase.height() + 6));
    painter.setClipping(false);
    painter.setBrush(QColor(30, 33, 44));
    painter.drawEllipse(lampBase);
    painter.restore();
}

void KivPelinDeviceSelectViewBase::drawBackGround(QPainter &painter, QRectF)
{
    drawLampFoot(painter);
    painter.save();
    painter.setPen(outlinePen());
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(poleOutline);
    painter.restore();
}

KivPelinMainLightSelectView::KivPelinMainLightSelectView(const QString &deviceId, bool isMainLamp, QWidget *parent)
    : KivPelinDeviceSelectViewBase(deviceId, isMainLamp, firstIndexOf(0, isMainLamp), parent)
{
}

QString KivPelinMainLightSelectView::viewName()
{
    return tr("主光源");
}

// Numbers the rows from the bottom up: the top row gets firstIndex + SegmentsPerView - 1 and the
// last row firstIndex. Each marker is centred in its row; with a pitch of 60 and a marker of 30,
// the first starts at 30 + 8 + 15 = 53.
void KivPelinMainLightSelectView::createMarkItems()
{
    for (int e = 0; e < SegmentsPerView; ++e) {
        const double y = pole.top() + 8 + (rowPitch - MarkSize) / 2 + e * rowPitch;
        addMarker(firstIndex + SegmentsPerView - 1 - e, QPointF(lampBase.right() + MarkSize, y));
    }
}

void KivPelinMainLightSelectView::drawBackGround(QPainter &painter, QRectF area)
{
    KivPelinDeviceSelectViewBase::drawBackGround(painter, area);
    painter.save();
    if (isMainLamp) {
        painter.setPen(outlinePen());
        painter.drawEllipse(QRectF(lampBase.left() + (lampBase.width() - 8.5) / 2, lampBase.bottom() - 16.85, 8, 4));
    }
    for (int i = 0; i < SegmentsPerView; ++i) {
        const int index = firstIndex + i;
        if (!items.contains(index))
            continue;
        const QPointF centre = markerCentre(index);
        const double left = items.value(index)->sceneRectOfItem().left();
        painter.setPen(connectorPen());
        painter.drawLine(QPointF(pole.right() + 1, centre.y()), QPointF(left - 1, centre.y()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(segmentColor(index));
        // The bar is centred on its marker and 3 pixels shorter than the row, which leaves a gap
        // of 3 between bars.
        painter.drawRoundedRect(QRectF(pole.left() + 4.5, centre.y() - (rowPitch - 3) / 2, pole.width() - 10, rowPitch - 3),
                                2.5, 2.5);
    }
    painter.restore();
}

KivPelinBackLightSelectView::KivPelinBackLightSelectView(const QString &deviceId, bool isMainLamp, QWidget *parent)
    : KivPelinDeviceSelectViewBase(deviceId, isMainLamp, firstIndexOf(5, isMainLamp), parent)
{
}

QString KivPelinBackLightSelectView::viewName()
{
    return tr("背光源");
}

// Numbers the rows from the top down, the reverse of the main light view.
void KivPelinBackLightSelectView::createMarkItems()
{
    for (int e = 0; e < SegmentsPerView; ++e) {
        const double y = pole.top() + 8 + (rowPitch - MarkSize) / 2 + e * rowPitch;
        addMarker(firstIndex + e, QPointF(lampBase.right() + MarkSize, y));
    }
}

void KivPelinBackLightSelectView::drawBackGround(QPainter &painter, QRectF area)
{
    KivPelinDeviceSelectViewBase::drawBackGround(painter, area);
    painter.save();
    QPainterPath band;
    band.moveTo(pole.left() + 3, pole.top());
    band.lineTo(pole.left(), pole.top() + 4);
    band.lineTo(pole.right(), pole.top() + 4);
    band.lineTo(pole.right() - 1.5, pole.top());
    band.closeSubpath();
    painter.fillPath(band, OutlineColor);
    // Four dots and their gaps fill one row. With a pitch of 60 the gap is 15 - 8.5 = 6.5 and the
    // bracket is 45 high, the distance from the centre of the first dot to that of the fourth.
    const double gap = rowPitch / 4 - DotSize;
    const double bracketHeight = rowPitch - gap - DotSize;
    for (int i = 0; i < SegmentsPerView; ++i) {
        const int index = firstIndex + i;
        if (!items.contains(index))
            continue;
        const QPointF centre = markerCentre(index);
        const double top = centre.y() - bracketHeight / 2;
        const double bracketLeft = pole.right() + 2;
        const double bracketRight = pole.right() + 20;
        QPainterPath bracket;
        bracket.moveTo(bracketLeft, top);
        bracket.lineTo(bracketRight - 8, top);
        // A negative sweep turns clockwise, rounding the bracket's upper right corner with radius
        // 8; the arc further down does the same for the lower one.
        bracket.arcTo(QRectF(bracketRight - 16, top, 16, 16), 90, -90);
        bracket.lineTo(bracketRight, top + bracketHeight - 8);
        bracket.arcTo(QRectF(bracketRight - 16, top + bracketHeight - 16, 16, 16), 0, -90);
        bracket.lineTo(bracketLeft, top + bracketHeight);
        painter.setPen(connectorPen());
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(bracket);
        painter.drawLine(QPointF(bracketRight, centre.y()),
                         QPointF(items.value(index)->sceneRectOfItem().left() - 1, centre.y()));
        painter.setPen(Qt::NoPen);
        painter.setBrush(segmentColor(index));
        for (int dot = 0; dot < 4; ++dot) {
            // The offset of 4.25 is half of DotSize, so the first dot is centred on the bracket's
            // top edge and the fourth on its bottom edge.
            painter.drawEllipse(QRectF(pole.center().x() - 4.75, top - 4.25 + dot * (gap + DotSize), DotSize, DotSize));
        }
    }
    painter.restore();
}

KivPelinStandLightSelectView::KivPelinStandLightSelectView(const QString &deviceId, bool isMainLamp, QWidget *parent)
    : KivPelinDeviceSelectViewBase(deviceId, isMainLamp, firstIndexOf(10, isMainLamp), parent)
{
}

QString KivPelinStandLightSelectView::viewName()
{
    return tr("底光源");
}

void KivPelinStandLightSelectView::initGeometry()
{
    KivPelinDeviceSelectViewBase::initGeometry();
    // Both rings have their centre at x = 221, 12 pixels above the middle of the scene.
    ring = QRectF(99.5, (SceneHeight - 267) / 2.0, 243, 243);
    innerRing = QRectF(130, (SceneHeight - 206) / 2.0, 182, 182);
}

// The markers go counterclockwise from the top left: left top, left bottom, centre bottom, right
// bottom, right top. This must match the order of the sectors in drawBackGround().
void KivPelinStandLightSelectView::createMarkItems()
{
    addMarker(firstIndex, QPointF(ring.left(), ring.top() - 42));
    addMarker(firstIndex + 1, QPointF(ring.left(), ring.bottom() + 30));
    addMarker(firstIndex + 2, QPointF(ring.center().x() - MarkSize / 2, ring.bottom() + 30));
    addMarker(firstIndex + 3, QPointF(ring.right() - MarkSize, ring.bottom() + 30));
    addMarker(firstIndex + 4, QPointF(ring.right() - MarkSize, ring.top() - 42));
}

// Leaves out the base version, so neither foot nor pole appears in this view.
void KivPelinStandLightSelectView::drawBackGround(QPainter &painter, QRectF)
{
    painter.save();
    painter.setPen(outlinePen());
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring);
    painter.drawEllipse(innerRing);

    // 182 / 6.5 = 28, which makes the capsule 28 wide and 42 high with fully rounded ends.
    const double d = innerRing.width() / 6.5;
    const QRectF capsule(innerRing.center().x() - d / 2, innerRing.center().y() - 0.75 * d, d, 1.5 * d);
    painter.setPen(QPen(StandInnerColor, OutlineWidth));
    painter.drawRoundedRect(capsule, d / 2, d / 2);
    if (isMainLamp) {
        const double keyY = (capsule.bottom() + innerRing.bottom()) / 2 - 8;
        painter.drawEllipse(QPointF(innerRing.center().x(), keyY), d / 2, d / 2);
    }

    painter.setPen(connectorPen());
    // Drawn before the sectors, which then cover the lines where they cross.
    for (double x : {ring.left() + 18, ring.right() - 18})
        painter.drawLine(QPointF(x, ring.bottom() + 28), QPointF(x, ring.top() - 4));
    painter.drawLine(QPointF(ring.center().x(), ring.bottom() + 28), QPointF(ring.center().x(), ring.bottom()));

    const QPointF centre = ring.center();
    const QRectF outer(centre.x() - 109, centre.y() - 109, 218, 218);
    const QRectF inner(centre.x() - 99, centre.y() - 99, 198, 198);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < SegmentsPerView; ++i) {
        // Index 0 spans 120.5 to 179.5 degrees, the upper left. Index 4 would start at 360.5,
        // which fmod turns into 0.5, the upper right. The stretch around 90 degrees, at the top,
        // stays open.
        const double start = std::fmod(120.5 + 60 * i, 360.0);
        QPainterPath sector;
        sector.arcMoveTo(outer, start);
        sector.arcTo(outer, start, StandSectorDegrees);
        // Runs back along the inner circle, so closing the path gives a band 10 pixels wide, from
        // radius 99 to 109, and not a wedge.
        sector.arcTo(inner, start + StandSectorDegrees, -StandSectorDegrees);
        sector.closeSubpath();
        painter.fillPath(sector, segmentColor(firstIndex + i));
    }
    painter.restore();
}

} // namespace TavrimelApp
