/*
 * Draws a light's segments as clickable shapes in a graphics view and lets the user check, mark
 * and drag them. Each shape item keeps its own checked, hovered and marked state, derives its fill
 * from these, and reports clicks, drags and right presses by signal. The view owns the items by
 * index, turns rubber bands into checks, and packs the checked indexes into a drag or asks for the
 * menu at a segment. The popup menu offers a list of rectangles plus a clear entry and hands back
 * the choice. A separate helper paints a hatched marker on one item and shows a tip window while
 * the pointer is over that marker.
 */
#include "kivdevicesegmentselectview.h"

#include "kivappcompositing.h"
#include "kivappfunctions.h"
#include "kivqtlogger.h"

#include <QAction>
#include <QCursor>
#include <QDrag>
#include <QFontMetrics>
#include <QFrame>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace TavrimelApp {

namespace {
// Checked or hovered segments use the marked purple at alpha 204, which is 80 percent opacity, so
// a marked segment turns lighter rather than changing hue when it is pointed at or checked.
const QColor PlainColor(82, 89, 112);
const QColor ActiveColor(81, 52, 171, 204);
const QColor MarkedColor(81, 52, 171);
const QColor MarkTextColor(225, 210, 255);
constexpr int HatchPenWidth = 4;
constexpr int TipMarginMin = 12;
constexpr int TipMarginMax = 35;

constexpr QPainter::RenderHints ItemHints = QPainter::Antialiasing | QPainter::SmoothPixmapTransform;
} // namespace

KivDeviceSegmentShapeItem::KivDeviceSegmentShapeItem(int index, int width, int height)
    : KivDeviceSegmentShapeItem(index)
{
    const QRectF bounds(QRect(0, 0, width, height));
    QPainterPath shape;
    shape.addRect(bounds);
    setShape(shape, bounds);
    fitMarkFont();
}

// The other constructor delegates here, so hover handling, cursor and first colour are set up
// once. An item built this way has no shape yet: call setShape and then fitMarkFont before it is
// shown.
KivDeviceSegmentShapeItem::KivDeviceSegmentShapeItem(int index)
    : index(index)
{
    setAcceptHoverEvents(true);
    setCursor(Qt::SizeAllCursor);
    applyColorRule();
}

KivDeviceSegmentShapeItem::~KivDeviceSegmentShapeItem() = default;

void KivDeviceSegmentShapeItem::setShape(const QPainterPath &shape, const QRectF &bounds)
{
    // Has to come before rect changes, because boundingRect is computed from rect and the scene
    // must drop the old area from its index first.
    prepareGeometryChange();
    path = shape;
    // The path keeps its exact coordinates while the bounds are rounded to whole pixels, so a
    // width of 10.6 from zero becomes 11.
    rect = QRectF(bounds.toRect());
}

// Tries sizes from the largest down and takes the first whose line height fits 60 percent of the
// shorter side. A 40 by 30 area gives a limit of 18 pixels. Depends on the current geometry, so it
// must run again after setShape changes the size.
void KivDeviceSegmentShapeItem::fitMarkFont()
{
    const QRectF area = markRect();
    const int limit = static_cast<int>(0.6 * std::min(area.height(), area.width()));
    // The smallest size is stored first, so a segment too small for every candidate still gets a
    // usable font.
    font = getAppFont(MarkFontMinPixels, QFont::Bold);
    for (int size = MarkFontMaxPixels; size >= MarkFontMinPixels; --size) {
        const QFont candidate = getAppFont(size, QFont::Bold);
        if (QFontMetrics(candidate).height() <= limit) {
            font = candidate;
            break;
        }
    }
}

// Single place where the fill is chosen: checked or hovered wins over marked, and marked wins over
// plain. Code that changes one of these states has to call it afterwards.
void KivDeviceSegmentShapeItem::applyColorRule()
{
    QColor color = PlainColor;
    if (checked || hovered)
        color = ActiveColor;
    else if (!mark.isEmpty())
        color = MarkedColor;
    if (color != fillColor) {
        fillColor = color;
        emit shapeColorChanged();
    }
    // Runs even when the fill stays the same, since the mark text may have changed: a checked
    // segment that gets a mark keeps its colour but needs new text.
    update();
}

// Does not emit click, so checks set from code, such as by the rubber band or clearSelection, do
// not run the view's onCheckItemStateChanged.
void KivDeviceSegmentShapeItem::setChecked(bool on)
{
    if (checked == on)
        return;
    checked = on;
    applyColorRule();
}

void KivDeviceSegmentShapeItem::setMark(const QString &text)
{
    if (mark == text)
        return;
    mark = text;
    applyColorRule();
}

void KivDeviceSegmentShapeItem::setIsHoverd(bool on)
{
    if (hovered == on)
        return;
    hovered = on;
    emit hoverStateChanged(on);
    applyColorRule();
}

// Combines the scene position with the size alone, which holds for items that are neither scaled
// nor rotated and whose shape starts at their own origin.
QRectF KivDeviceSegmentShapeItem::sceneRectOfItem() const
{
    return QRectF(scenePos(), rect.size());
}

// A segment counts as hit when at least one of its four corners lies in the rectangle. A band that
// crosses only the middle of a segment, touching no corner, does not hit it.
bool KivDeviceSegmentShapeItem::hasCornerIn(const QRectF &sceneRect)
{
    const QRectF own = sceneRectOfItem();
    return sceneRect.contains(own.topLeft()) || sceneRect.contains(own.topRight())
           || sceneRect.contains(own.bottomLeft()) || sceneRect.contains(own.bottomRight());
}

void KivDeviceSegmentShapeItem::paintShape(QPainter *painter)
{
    painter->fillPath(path, fillColor);
}

void KivDeviceSegmentShapeItem::paintMark(QPainter *painter)
{
    if (mark.isEmpty())
        return;
    painter->setFont(font);
    painter->setPen(MarkTextColor);
    painter->drawText(markRect(), Qt::AlignCenter, mark);
}

QRectF KivDeviceSegmentShapeItem::markRect()
{
    return rect;
}

// Reaches from the item's origin to the far corner of rect, so shapes must stay within
// non-negative item coordinates to be repainted fully.
QRectF KivDeviceSegmentShapeItem::boundingRect() const
{
    return QRectF(0, 0, rect.right(), rect.bottom());
}

// Shared by paint and by the drag image, so a dragged segment looks the same as on screen. Shape
// and mark go through a transparent pixmap sized from rect, with one extra pixel for the fraction
// cut off by the cast; drawing outside it is clipped.
void KivDeviceSegmentShapeItem::renderTo(QPainter *painter, const QPointF &at)
{
    QPixmap image(static_cast<int>(rect.width()) + 1, static_cast<int>(rect.height()) + 1);
    image.fill(Qt::transparent);
    {
        QPainter imagePainter(&image);
        imagePainter.setRenderHints(ItemHints);
        paintShape(&imagePainter);
        paintMark(&imagePainter);
    }
    // The caller's painter is restored, because createDragPixmap uses one painter for several
    // items in a row.
    painter->save();
    painter->setRenderHints(ItemHints);
    painter->drawPixmap(at, image);
    painter->restore();
}

void KivDeviceSegmentShapeItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    renderTo(painter, QPointF(0, 0));
}

void KivDeviceSegmentShapeItem::hoverEnterEvent(QGraphicsSceneHoverEvent *)
{
    setIsHoverd(true);
}

void KivDeviceSegmentShapeItem::hoverMoveEvent(QGraphicsSceneHoverEvent *)
{
}

void KivDeviceSegmentShapeItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *)
{
    setIsHoverd(false);
}

// The press is kept (not passed to the base, which would ignore it), so the item grabs the mouse
// and the view's own rubber band does not start.
void KivDeviceSegmentShapeItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        emit click(index);
        checked = !checked;
        applyColorRule();
    } else if (event->button() == Qt::RightButton) {
        // The segment is checked before the signal goes out, so whoever opens the menu finds at
        // least this segment in the selection.
        setChecked(true);
        emit rightButtonClick();
    }
}

void KivDeviceSegmentShapeItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // Moves count as a drag only while this item holds the mouse grab, that is, after a press that
    // it kept.
    if (!scene() || scene()->mouseGrabberItem() != this)
        return;
    // Checking first puts the grabbed segment into the dragged set, even if the press had just
    // unchecked it.
    setChecked(true);
    emit startDragSegment(event->widget());
}

KivDeviceSegmentSelectView::KivDeviceSegmentSelectView(const QString &deviceId, int segmentCount, QWidget *parent)
    : QGraphicsView(parent)
    , deviceId(deviceId)
    , segmentCount(boundedSegmentCount(segmentCount))
    , scene(new QGraphicsScene())
{
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setStyleSheet(QStringLiteral("QGraphicsView{background:transparent;}"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setDragMode(QGraphicsView::RubberBandDrag);
    // Scene coordinates are the view's own: no frame, no scrolling.
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setScene(scene);
}

// The scene has no parent and is deleted here. Items are disconnected first so that no signal
// reaches a half-destroyed view, and the scene is detached from the view before it goes.
KivDeviceSegmentSelectView::~KivDeviceSegmentSelectView()
{
    for (KivDeviceSegmentShapeItem *item : qAsConst(items)) {
        disconnect(item, nullptr, this, nullptr);
        scene->removeItem(item);
        delete item;
    }
    items.clear();
    setScene(nullptr);
    delete scene;
}

// Clamps a reported count to the range 0 to MaxSegments: negative counts become 0, and larger ones
// are cut with a warning if a logger exists.
int KivDeviceSegmentSelectView::boundedSegmentCount(int count)
{
    if (count > MaxSegments) {
        if (GetLoggerInstance())
            KIV_LOG_WARN(QStringLiteral("segment view: %1 segments reported, %2 shown").arg(count).arg(MaxSegments));
        return MaxSegments;
    }
    return std::max(count, 0);
}

// Fixes the view to its content once the items are placed. The height is rounded up plus one
// pixel, so a scene height of 120.4 gives a view of 122. Setting the same rectangle on scene and
// view keeps scene and view coordinates aligned.
void KivDeviceSegmentSelectView::finishLayout(double sceneHeight)
{
    initialised = true;
    setFixedSize(ViewWidth, static_cast<int>(std::ceil(sceneHeight)) + 1);
    scene->setSceneRect(0, 0, ViewWidth, sceneHeight);
    setSceneRect(0, 0, ViewWidth, sceneHeight);
}

// Items enter the view through here, so that signals, scene and index map stay in step. The index
// is the map key and must be unique within the view. The view takes over deletion.
void KivDeviceSegmentSelectView::addSegmentItem(KivDeviceSegmentShapeItem *item, QPointF pos)
{
    connect(item, &KivDeviceSegmentShapeItem::click, this, [this]() { onCheckItemStateChanged(); });
    connect(item, &KivDeviceSegmentShapeItem::startDragSegment, this, &KivDeviceSegmentSelectView::startDragSegment);
    connect(item, &KivDeviceSegmentShapeItem::rightButtonClick, this, &KivDeviceSegmentSelectView::onNeedShowSelectMenu);
    scene->addItem(item);
    item->setPos(pos);
    items.insert(item->getIndex(), item);
}

void KivDeviceSegmentSelectView::clearSegmentMarks()
{
    for (KivDeviceSegmentShapeItem *item : qAsConst(items))
        item->setMark(QString());
}

// Adds to the marks already shown; segments not listed keep theirs, so call clearSegmentMarks
// first for a full replacement. Indexes without an item are ignored. If an index is listed under
// two keys, the later key in map order wins.
void KivDeviceSegmentSelectView::setSegmentMarks(QMap<QString, QList<int>> marks)
{
    for (auto it = marks.cbegin(); it != marks.cend(); ++it) {
        for (int index : it.value()) {
            if (KivDeviceSegmentShapeItem *item = items.value(index))
                item->setMark(it.key());
        }
    }
}

void KivDeviceSegmentSelectView::setSegmentMarks(const QMap<QString, QList<int>> *marks)
{
    if (marks)
        setSegmentMarks(*marks);
}

void KivDeviceSegmentSelectView::clearSelection()
{
    for (KivDeviceSegmentShapeItem *item : qAsConst(items))
        item->setChecked(false);
}

QList<int> KivDeviceSegmentSelectView::getSelectedSegments() const
{
    QList<int> selected;
    for (const KivDeviceSegmentShapeItem *item : items) {
        if (item->isChecked())
            selected << item->getIndex();
    }
    return selected;
}

// Also true for a view without segments.
bool KivDeviceSegmentSelectView::hasNoSegmentMarks() const
{
    return std::none_of(items.cbegin(), items.cend(),
                        [](const KivDeviceSegmentShapeItem *item) { return !item->getMark().isEmpty(); });
}

QString KivDeviceSegmentSelectView::viewName()
{
    return QStringLiteral("SegmentSelectView");
}

// Renders the checked segments at their scene positions onto a view-sized pixmap, then crops to
// their common bounds. The result is larger by DragImageOffset on both axes, leaving room at the
// top left for the cursor picture. With nothing checked, only that picture remains.
void KivDeviceSegmentSelectView::createDragPixmap(QPixmap &out)
{
    QPixmap whole(size());
    whole.fill(Qt::transparent);
    QRectF area;
    {
        QPainter painter(&whole);
        painter.setRenderHints(ItemHints);
        for (KivDeviceSegmentShapeItem *item : qAsConst(items)) {
            if (!item->isChecked())
                continue;
            item->renderTo(&painter, item->scenePos());
            area = area.united(item->sceneRectOfItem());
        }
    }
    out = QPixmap(static_cast<int>(area.width()) + DragImageOffset, static_cast<int>(area.height()) + DragImageOffset);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHints(ItemHints);
    if (!area.isEmpty())
        painter.drawPixmap(QPointF(DragImageOffset, DragImageOffset), whole, area);
    painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":/images/images/capturer_add_cusor.png")));
}

// Reports the mark shared by the checked segments: marks A, A give A, while A, B give an empty
// text, as does an empty selection. The all-checked signal is sent only when that state flips.
void KivDeviceSegmentSelectView::onCheckItemStateChanged(bool)
{
    bool all = true;
    bool markDecided = false;
    bool anyChecked = false;
    QString checkedRect;
    for (const KivDeviceSegmentShapeItem *item : qAsConst(items)) {
        if (!item->isChecked()) {
            all = false;
            continue;
        }
        if (!anyChecked) {
            anyChecked = true;
            checkedRect = item->getMark();
        } else if (!markDecided && item->getMark() != checkedRect) {
            checkedRect.clear();
            // Stops further comparisons, since later marks would otherwise be compared with the
            // text just cleared.
            markDecided = true;
        }
    }
    emit checkedRect_changed(checkedRect);
    emit selectedCount_changed();
    if (all != isSelectedAll) {
        isSelectedAll = all;
        emit isSelectedAll_changed(all);
    }
}

// Reads sender() to find the segment, so it works only as a slot of an item's signal; a direct
// call returns at once. The menu position is the segment's centre in global coordinates.
void KivDeviceSegmentSelectView::onNeedShowSelectMenu()
{
    auto *item = qobject_cast<KivDeviceSegmentShapeItem *>(sender());
    if (!item)
        return;
    const QPointF centre = item->sceneRectOfItem().center();
    emit showSelectMenu(viewport()->mapToGlobal(mapFromScene(centre)));
}

// Carries the device id and the checked indexes as JSON text. The drag object takes over the mime
// data.
void KivDeviceSegmentSelectView::startDragSegment(QWidget *source)
{
    const QList<int> selected = getSelectedSegments();
    auto *mime = new QMimeData();
    mime->setText(serializeDeviceStripIndexsJson(deviceId, selected.toVector()));
    QPixmap image;
    createDragPixmap(image);
    auto *drag = new QDrag(source ? static_cast<QObject *>(source) : this);
    drag->setMimeData(mime);
    drag->setPixmap(image);
    drag->setHotSpot(QPoint(DragHotSpot, DragHotSpot));
    // Blocks until the drop or cancel. The selection is cleared only afterwards, and also after a
    // cancelled drag, before dragFinished is sent.
    drag->exec(Qt::MoveAction);
    clearSelection();
    emit dragFinished();
}

void KivDeviceSegmentSelectView::mousePressEvent(QMouseEvent *event)
{
    QGraphicsView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        pressed = true;
        pressScenePos = mapToScene(event->pos());
    }
}

void KivDeviceSegmentSelectView::mouseReleaseEvent(QMouseEvent *event)
{
    QGraphicsView::mouseReleaseEvent(event);
    if (!pressed || event->button() != Qt::LeftButton)
        return;
    // Normalising allows dragging in any direction: a press at (50, 40) released at (10, 10) gives
    // a 40 by 30 band from (10, 10). The band replaces the former selection, as segments it does
    // not hit are unchecked.
    const QRectF band = QRectF(pressScenePos, mapToScene(event->pos())).normalized();
    for (KivDeviceSegmentShapeItem *item : qAsConst(items))
        item->setChecked(item->hasCornerIn(band));
    pressed = false;
    pressScenePos = QPointF();
}

// Segments are built on the first show rather than in the constructor, where a virtual call would
// not reach a subclass. Later shows only repaint.
void KivDeviceSegmentSelectView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    if (!initialised) {
        initSegments();
        initialised = true;
    }
    scene->update();
}

KivDeviceSegmentRectSelectMenu::KivDeviceSegmentRectSelectMenu()
    : KivAppMenu(nullptr, false)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setContentsMargins(10, 8, 10, 8);
    setMinimumWidth(96);
    setStyleSheet(QStringLiteral("QMenu{background-color:rgb(75,80,101); border-radius:8px; color:rgb(255,255,255);"
                                 "border: 2px solid rgb(75,80,101); font:14px %1; font-weight:500; padding-top:6px;"
                                 " padding-bottom:6px;}QMenu::right-arrow {image: url();}QMenu::item{background-color:"
                                 "transparent; font:14px %1; font-weight:500; margin:0px;padding-left:26px; "
                                 "padding-right:26px; padding-top:10px; padding-bottom:10px;}QMenu::item:selected{"
                                 "background-color:rgba(68, 111, 255, 153); border-radius:8px;}")
                      .arg(getAppFontFamilyQuoted()));
    clearAction = addAction(tr("清空"));
    connect(clearAction, &QAction::triggered, this, &KivDeviceSegmentRectSelectMenu::onClearActionTriggerd);
}

KivDeviceSegmentRectSelectMenu::~KivDeviceSegmentRectSelectMenu()
{
    qDeleteAll(rectActions);
}

// Replaces the previous rectangle entries, deleting their actions. Each new action carries its key
// as data, and they go in before the clear entry, which therefore stays last.
void KivDeviceSegmentRectSelectMenu::setRects(const QVector<QPair<QVariant, QString>> &rects)
{
    for (QAction *action : qAsConst(rectActions)) {
        disconnect(action, nullptr, this, nullptr);
        removeAction(action);
        delete action;
    }
    rectActions.clear();
    for (const auto &rect : rects) {
        auto *action = new QAction(rect.second, this);
        action->setData(rect.first);
        connect(action, &QAction::triggered, this, &KivDeviceSegmentRectSelectMenu::onActionTriggerd);
        rectActions << action;
    }
    insertActions(clearAction, rectActions);
}

// Runs the menu modally. False means it was dismissed and out is untouched; true with an invalid
// QVariant means clear. The rectSelected or rectEraser signal fires as well, before this returns.
// The entries must not be replaced until then, because the chosen action is read after exec.
bool KivDeviceSegmentRectSelectMenu::popupAt(QPoint globalPos, QVariant &out)
{
    adjustSize();
    popupPos = globalPos;
    QAction *chosen = exec();
    if (!chosen)
        return false;
    out = chosen == clearAction ? QVariant() : chosen->data();
    return true;
}

void KivDeviceSegmentRectSelectMenu::updatePosition()
{
    // The point (0, 0) counts as not set, so the menu is not moved for it.
    if (!popupPos.isNull())
        move(popupPos);
}

void KivDeviceSegmentRectSelectMenu::onActionTriggerd()
{
    if (auto *action = qobject_cast<QAction *>(sender()))
        emit rectSelected(action->data());
}

void KivDeviceSegmentRectSelectMenu::onClearActionTriggerd()
{
    emit rectEraser();
}

// Prepares the hatch pixmap and the hidden tip window once. The item is borrowed and must outlive
// calls to showTipAt; tip and hatch belong to the helper.
KivDeviceStartSegmentHelper::KivDeviceStartSegmentHelper(KivDeviceSegmentShapeItem *item, const QPainterPath &markerPath,
                                                         const QString &tipText)
    : item(item)
    , path(markerPath)
    , tipText(tipText)
{
    const QRect bounds = markerPath.boundingRect().toRect();
    // At least one pixel each way, as an empty path would give a null pixmap that cannot be
    // painted on.
    const int width = std::max(bounds.width(), 1);
    const int height = std::max(bounds.height(), 1);
    hatch = new QPixmap(width, height);
    hatch->fill(QColor(0, 0, 0, 26));
    {
        QPainter painter(hatch);
        painter.setClipRect(hatch->rect());
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(255, 255, 255, 130), HatchPenWidth));
        const double run = 1.5 * std::min(width, height);
        // Slanted stripes start 8 pixels apart, twice the pen width, so stripe and gap are equal
        // along the top edge. For a 40 by 20 marker, each leans 30 pixels to the right.
        for (double x = -width; x < 2.0 * width; x += 2 * HatchPenWidth)
            painter.drawLine(static_cast<int>(x), 0, static_cast<int>(x + run), height);
    }

    tip = new QFrame(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    tip->setAttribute(Qt::WA_TranslucentBackground);
    keepWindowOpaqueWithoutCompositing(tip, QColor(75, 80, 101));
    tip->setStyleSheet(QStringLiteral("QFrame{border-radius:12px; background: rgb(75,80,101); font: 14px %1; "
                                      "color:rgba(255,255,255,153); border-image:url();}")
                           .arg(getAppFontFamilyQuoted()));
    auto *layout = new QVBoxLayout(tip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *label = new QLabel(tipText, tip);
    label->setWordWrap(true);
    // The label needs its size before the margin can be taken from it: half the text height, kept
    // within 12 to 35. A height of 40 gives 20, and a height of 17 gives 12. The second adjustSize
    // adds the margins to the size.
    label->adjustSize();
    const int margin = std::clamp(label->height() / 2, TipMarginMin, TipMarginMax);
    label->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(label);
    label->adjustSize();
    tip->adjustSize();
    tip->hide();
}

KivDeviceStartSegmentHelper::~KivDeviceStartSegmentHelper()
{
    delete tip;
    delete hatch;
}

void KivDeviceStartSegmentHelper::paintMarker(QPainter *painter)
{
    QBrush brush(*hatch);
    const QPointF origin = path.boundingRect().topLeft();
    // Moves the pattern's origin to the marker's corner; brush textures otherwise start at the
    // painter's origin and the stripes would be shifted.
    brush.setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
    painter->fillPath(path, brush);
}

// Takes a position in item coordinates and can be called on each pointer move. Outside the marker,
// or without a scene and view, the tip is hidden. Once visible it stays where it first appeared
// instead of following the pointer.
void KivDeviceStartSegmentHelper::showTipAt(QPointF itemPos)
{
    if (!tip)
        return;
    QGraphicsScene *scene = item->scene();
    if (!scene || scene->views().isEmpty() || !path.contains(itemPos)) {
        tip->hide();
        return;
    }
    if (!tip->isHidden())
        return;
    QGraphicsView *view = scene->views().first();
    const QPoint global = view->viewport()->mapToGlobal(view->mapFromScene(item->mapToScene(itemPos)));
    tip->move(global);
    tip->show();
}

void KivDeviceStartSegmentHelper::hideTip()
{
    if (tip)
        tip->hide();
}

} // namespace TavrimelApp
