/*
 * Draws the desktop with its capture areas and takes lights dropped on them. The frame holds the
 * template thumbnails, the diagram view and the screen button. Choosing a screen rebuilds the
 * thumbnails and then selects that screen's stored template, which fills the view with one item
 * per area. An item passes dropped text to the view, which has it checked and writes the segments
 * to the edit cache under the area's name. The cache answers with signals that update counts,
 * hover and check state, so the items hold no assignments themselves.
 */
#include "desktoprectdiagram.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivapprunmgr/kivappdesktopcapturerecteditcache.h"
#include "kivdesktopcapturerrectdata.h"
#include "kivqtlogger.h"
#include "tavrimelconfig.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsSceneDragDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace TavrimelApp {

namespace {

constexpr int RussianLangId = 1049;

// The desktop picture behind the areas and the thumbnails, decoded once.
const QPixmap &desktopImage()
{
    // A local static is built at the first call; at namespace scope it would be built before the
    // application object that QPixmap needs.
    static const QPixmap image(QStringLiteral(":/images/images/capturer_desktop.png"));
    return image;
}

} // namespace

// The results are cleared at once and filled only after the last check has passed, so a caller
// that gets false finds them empty and the reason in error.
bool DesktopRectDropPayload::parse(const QString &text, QString &deviceId, QList<int> &indexes, QString &error)
{
    deviceId.clear();
    indexes.clear();
    // The limit counts UTF-8 bytes, not characters, so a Chinese character usually weighs three.
    // Checking before the parser runs spares it oversized text.
    if (text.toUtf8().size() > MaxTextBytes) {
        error = QStringLiteral("drop text of %1 bytes is too long").arg(text.toUtf8().size());
        return false;
    }
    QVector<int> parsed;
    QString id;
    if (!parseDeviceStripIndexsJson(text, id, parsed)) {
        error = QStringLiteral("drop text is not a segment payload");
        return false;
    }
    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    // With no connect manager the light counts as unknown, and the drop is refused the same way.
    TavrimelDeviceAppInfo *light = bridge ? bridge->findDeviceAppInfo(id) : nullptr;
    if (!light) {
        // The id comes from the dropped text, so just its first 64 characters go into the message.
        error = QStringLiteral("drop names an unknown light [%1]").arg(id.left(64));
        return false;
    }
    // A light that is not captured by segments is dragged as one card, index 0, and taken whole.
    const int count = light->isSupportDesktopCapture() ? light->getSegmentCount() : 1;
    // One index out of range refuses the whole drop instead of being skipped. With a count of 1
    // just index 0 passes; with 10 segments 0 to 9 do. An empty list passes the loop.
    for (int index : qAsConst(parsed)) {
        if (index < 0 || index >= count) {
            error = QStringLiteral("drop index %1 is outside the %2 segments of [%3]").arg(index).arg(count).arg(id);
            return false;
        }
    }
    // std::unique removes only neighbouring duplicates, so the sort must come first: 3,1,3 becomes
    // 1,3,3 and then 1,3.
    std::sort(parsed.begin(), parsed.end());
    parsed.erase(std::unique(parsed.begin(), parsed.end()), parsed.end());
    deviceId = id;
    indexes = QList<int>(parsed.cbegin(), parsed.cend());
    return true;
}

DesktopRectDiagramItem::DesktopRectDiagramItem(const QString &rectName, const QRect &percentRect)
    : rectName(rectName)
    , percentRect(percentRect)
{
    setAcceptDrops(true);
}

void DesktopRectDiagramItem::setDisplayRect(const QRect &rect)
{
    // Must come before displayRect changes: boundingRect is computed from it, and the scene needs
    // to hear of the change while the old bounds still hold.
    prepareGeometryChange();
    displayRect = rect;
    // The position carries the offset, so boundingRect and paint work from 0,0.
    setPos(rect.topLeft());
}

void DesktopRectDiagramItem::setDeviceCount(int count)
{
    // An unchanged count causes no repaint, which keeps the frequent refreshDisplay calls cheap.
    if (count == deviceCount)
        return;
    deviceCount = count;
    update();
}

// Shared by the three state setters; flag refers to the member itself, and a repaint is asked for
// only when it really changes.
void DesktopRectDiagramItem::setFlagValue(bool &flag, bool on)
{
    if (flag == on)
        return;
    flag = on;
    update();
}

void DesktopRectDiagramItem::setHovered(bool on)
{
    setFlagValue(hovered, on);
}

void DesktopRectDiagramItem::setHighlighted(bool on)
{
    setFlagValue(highlighted, on);
}

void DesktopRectDiagramItem::setChecked(bool on)
{
    setFlagValue(checked, on);
}

QString DesktopRectDiagramItem::statusText() const
{
    if (deviceCount < 1)
        return tr("未配置");
    // Three devices give "已配置(3)". The opening bracket is where fitStatusBox breaks the line.
    return QStringLiteral("%1(%2)").arg(tr("已配置")).arg(deviceCount);
}

// Finds the text, font size and box size for an item's status line. It first tries a single line
// at the given size; if that is too wide, it moves the count to a second line and then shrinks the
// font pixel by pixel.
DesktopRectDiagramItem::StatusBox DesktopRectDiagramItem::fitStatusBox(const QString &text, bool counted, int pixelSize,
                                                                       int itemWidth)
{
    StatusBox box;
    box.text = text;
    box.pixelSize = std::max(1, pixelSize);
    auto widest = [&box]() {
        double width = 0;
        for (const QString &line : box.text.split(QLatin1Char('\n')))
            width = std::max(width, getTextWidth(line, box.pixelSize));
        return width;
    };
    double lineHeight = getTextHeight(box.pixelSize);
    // The added lineHeight + 12 equals the box height, and the two round ends drawn in paint take
    // half of that each, so the text keeps to the straight part. Text 60 wide and 20 high gives a
    // box of 92 by 32.
    double width = widest() + lineHeight + 12;
    double height = lineHeight + 12;
    if (width > itemWidth) {
        const int bracket = box.text.indexOf(QLatin1Char('('));
        // Puts the count below the word. Text without a count is not split and can only shrink.
        if (counted && bracket > 0)
            box.text.insert(bracket, QLatin1Char('\n'));
        const int lines = box.text.count(QLatin1Char('\n')) + 1;
        // width still holds the single-line measure on entry, so the font drops by at least one
        // pixel after a split. The loop stops at 1 pixel even if the text is still too wide.
        while (width > itemWidth && box.pixelSize > 1) {
            --box.pixelSize;
            lineHeight = getTextHeight(box.pixelSize);
            // The side padding is now capped at 8 pixels, leaving more of a narrow item to the
            // text.
            width = widest() + std::min(lineHeight, 8.0);
            height = lines * lineHeight + 12;
        }
    }
    box.size = QSize(int(std::ceil(width)), int(std::ceil(height)));
    return box;
}

QRectF DesktopRectDiagramItem::boundingRect() const
{
    return QRectF(0, 0, displayRect.width(), displayRect.height());
}

void DesktopRectDiagramItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QSize size = displayRect.size();
    // displayRectFor gives very small areas a size of 0, and there is no pixmap of that size to
    // paint on.
    if (size.width() <= 0 || size.height() <= 0)
        return;
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    {
        // The enclosing block ends this painter before the pixmap is drawn on the item; a pixmap
        // should not be read while a painter is still active on it.
        QPainter p(&pixmap);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        const QRect area(QPoint(0, 0), size);
        QPainterPath clip;
        clip.addRoundedRect(area, 8, 8);
        p.setClipPath(clip);
        // Highlight wins over hover and check: a checked area that is also highlighted gets 104,
        // not 225.
        const int alpha = highlighted ? 104 : (hovered || checked ? 225 : 52);
        p.fillPath(clip, QColor(255, 255, 255, alpha));
        if (highlighted) {
            // The pen is centred on the path that also clips, so just the inner half of its 3
            // pixels shows.
            p.setPen(QPen(QColor(255, 255, 255, 200), 3));
            p.drawPath(clip);
        }

        const QRect upper(0, 0, size.width(), size.height() / 2);
        p.setPen(Qt::white);
        p.setFont(getAppFont(23, QFont::Bold));
        p.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom, rectName);

        const int pixelSize = getAppLang() == RussianLangId ? 12 : 14;
        const StatusBox box = fitStatusBox(statusText(), deviceCount >= 1, pixelSize, size.width());
        // bottom() is the last row inside the upper half, so + 1 steps out of it and + 2 leaves a
        // gap: at height 100 it is 49 and the box starts at 52.
        const QRect boxRect((size.width() - box.size.width()) / 2, upper.bottom() + 1 + 2, box.size.width(),
                            box.size.height());
        if (deviceCount >= 1) {
            QPainterPath stadium;
            // Half the height as radius makes both ends full half circles.
            const double radius = boxRect.height() / 2.0;
            stadium.addRoundedRect(boxRect, radius, radius);
            p.fillPath(stadium, QColor(255, 255, 255, 51));
        }
        p.setFont(getAppFont(box.pixelSize, QFont::Normal));
        p.drawText(boxRect, Qt::AlignCenter, box.text);
    }
    painter->drawPixmap(0, 0, pixmap);
}

void DesktopRectDiagramItem::dragEnterEvent(QGraphicsSceneDragDropEvent *event)
{
    // Accepts whatever carries text; whether it names a known light and valid segments is settled
    // at the drop, in DesktopRectDropPayload::parse.
    event->setAccepted(event->mimeData() && event->mimeData()->hasText());
    setHighlighted(event->isAccepted());
}

void DesktopRectDiagramItem::dragLeaveEvent(QGraphicsSceneDragDropEvent *event)
{
    QGraphicsObject::dragLeaveEvent(event);
    setHighlighted(false);
}

void DesktopRectDiagramItem::dropEvent(QGraphicsSceneDragDropEvent *event)
{
    QGraphicsObject::dropEvent(event);
    event->acceptProposedAction();
    // The view's slot is connected directly and runs within this emit. Missing mime data becomes
    // an empty text and is left to the parser to judge.
    emit reciveDropData(event->mimeData() ? event->mimeData()->text() : QString());
    setHighlighted(false);
}

DesktopRectDiagramView::DesktopRectDiagramView(QWidget *parent, KivAppDesktopCaptureRectEditCache *editCache)
    : QGraphicsView(parent)
    , editCache(editCache)
{
    setStyleSheet(QStringLiteral("QGraphicsView{background:transparent; border-radius:0px;}"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(viewWidth, viewHeight);
    connect(this, &DesktopRectDiagramView::sig_show, this, &DesktopRectDiagramView::initView, Qt::QueuedConnection);
    // Hover and check arrive directly so the items follow at once. The count refresh is queued and
    // runs after the cache has finished the call in which it signalled.
    if (editCache) {
        connect(editCache, &KivAppDesktopCaptureRectEditCache::rectHoverStateChanged, this,
                &DesktopRectDiagramView::on_rectHoverStateChanged);
        connect(editCache, &KivAppDesktopCaptureRectEditCache::rectCheckStateChanged, this,
                &DesktopRectDiagramView::on_rectCheckStateChanged);
        connect(editCache, &KivAppDesktopCaptureRectEditCache::rectRefDeviceChanged, this,
                &DesktopRectDiagramView::refreshDisplay, Qt::QueuedConnection);
    }
}

DesktopRectDiagramView::~DesktopRectDiagramView()
{
    if (editCache)
        disconnect(editCache, nullptr, this, nullptr);
    // The items leave the scene first and are then deleted through the map, which owns them.
    releaseScene();
    clearViewItems();
}

// Fits the screen's shape into the room the frame leaves. With a frame of 1000 by 800, a screen of
// 1920 by 1080, a scroll area of 100 and a button of 40, the height available is 680 - 100 - 100 -
// 40 = 440 and the width 790. That width needs a height of 445, which is too much, so the height
// becomes 440 and the width 783.
QSize DesktopRectDiagramView::viewSizeFor(const QSize &frame, const QSize &screen, int scrollAreaHeight, int buttonHeight,
                                          const QSize &current)
{
    double w = screen.width();
    double h = screen.height();
    // A screen without a size has no shape to follow, so the view keeps the size it has.
    if (w <= 0 || h <= 0)
        return current;
    const int availableHeight = std::max(1, int(frame.height() * 0.85 - 100 - scrollAreaHeight - buttonHeight));
    // Keeps the shape between 0.8 and 2.0 so that extreme screens stay usable: 3440 by 1440 is
    // treated as 2880 by 1440, and 1080 by 1920 as 1080 by 1350.
    if (w / h > 2.0)
        w = 2 * h;
    else if (w / h < 0.8)
        h = int(w / 0.8);
    int width = std::max(1, int(frame.width() * 0.85 - 60));
    int height = int(std::ceil(width / w * h));
    if (height > availableHeight) {
        height = availableHeight;
        width = int(std::ceil(availableHeight / h * w));
    }
    return QSize(std::max(1, width), std::max(1, height));
}

// Turns an area in percent into pixels inside an 8-pixel border, drawn in by 2 on each side so
// that neighbours stand about 4 apart. In a view of 416 by 216 the inner part is 400 by 200, and
// an area at 50,0 of 50 by 100 percent lands at 210,10 with a size of 196 by 196.
QRect DesktopRectDiagramView::displayRectFor(const QRect &p, int viewWidth, int viewHeight)
{
    const QRect inner(8, 8, viewWidth - 16, viewHeight - 16);
    return QRect(inner.x() + p.x() * inner.width() / 100 + 2, inner.y() + p.y() * inner.height() / 100 + 2,
                 std::max(0, p.width() * inner.width() / 100 - 4), std::max(0, p.height() * inner.height() / 100 - 4));
}

void DesktopRectDiagramView::setViewSize(const QSize &size)
{
    // Both members are stored before updateItemGeometry, which reads them for the scene, the
    // background and the items.
    viewWidth = size.width();
    viewHeight = size.height();
    setFixedSize(size);
    updateItemGeometry();
}

void DesktopRectDiagramView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    initView();
}

// Deleting a QGraphicsScene deletes the items still in it. They belong to the map and are used
// again, so they are taken out first; otherwise the map would keep dangling pointers.
void DesktopRectDiagramView::releaseScene()
{
    if (!scene)
        return;
    for (DesktopRectDiagramItem *item : qAsConst(items)) {
        if (item->scene() == scene)
            scene->removeItem(item);
    }
    setScene(nullptr);
    delete scene;
    scene = nullptr;
}

// Runs at each show and can be repeated: the scene is new, but the items come from the map with
// their counts and states intact.
void DesktopRectDiagramView::initView()
{
    releaseScene();
    scene = new QGraphicsScene(this);
    setScene(scene);
    for (DesktopRectDiagramItem *item : qAsConst(items))
        scene->addItem(item);
    updateItemGeometry();
}

void DesktopRectDiagramView::updateItemGeometry()
{
    // The scene may not exist before the first show; the items still get their geometry and join
    // it in initView.
    if (scene)
        scene->setSceneRect(0, 0, viewWidth, viewHeight);
    updateBackground();
    for (DesktopRectDiagramItem *item : qAsConst(items))
        item->setDisplayRect(displayRectFor(item->getPercentRect(), viewWidth, viewHeight));
}

void DesktopRectDiagramView::updateBackground()
{
    // Expanding covers the view in both directions, so the picture may stick out on one side; the
    // clip below cuts off that part.
    const QPixmap image = desktopImage().scaled(QSize(viewWidth, viewHeight), Qt::KeepAspectRatioByExpanding,
                                                       Qt::SmoothTransformation);
    // Without a picture the earlier background brush stays.
    if (image.isNull())
        return;
    QPixmap background(image.size());
    background.fill(Qt::transparent);
    QPainter painter(&background);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath outline;
    // The inset of 1.5 is half the 3-pixel pen, so the whole border line lies within the view.
    outline.addRoundedRect(QRectF(0, 0, viewWidth, viewHeight).adjusted(1.5, 1.5, -1.5, -1.5), 16, 16);
    painter.setClipPath(outline);
    painter.drawPixmap(0, 0, image);
    // The clip is the outline itself and would cut away the outer half of the line drawn next.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(52, 52, 52), 3));
    painter.drawPath(outline);
    painter.end();
    setBackgroundBrush(background);
}

void DesktopRectDiagramView::updateRectData(const QList<Tavrimel::KivDesktopCapturerRectData *> &rects)
{
    // The old items go first, because the map is keyed by area name and another template may use
    // the same names.
    clearViewItems();
    for (const Tavrimel::KivDesktopCapturerRectData *rect : rects) {
        auto *item = new DesktopRectDiagramItem(rect->getName(), rect->rect());
        items.insert(rect->getName(), item);
        connect(item, &DesktopRectDiagramItem::reciveDropData, this, &DesktopRectDiagramView::on_rectDropped);
        // Before the first show there is no scene; initView adds the items from the map later.
        if (scene)
            scene->addItem(item);
    }
    updateItemGeometry();
    // New items know nothing of the cache yet, so their counts are read at once instead of at its
    // next signal.
    refreshDisplay();
}

void DesktopRectDiagramView::clearViewItems()
{
    for (DesktopRectDiagramItem *item : qAsConst(items)) {
        disconnect(item, nullptr, this, nullptr);
        // A graphics item removes itself from its scene when deleted, so no removeItem call is
        // needed.
        delete item;
    }
    items.clear();
    // Otherwise an area of the old template would still count as hovered when the next hover
    // signals arrive.
    hoveredRectName.clear();
}

void DesktopRectDiagramView::refreshDisplay()
{
    KIV_LOG_DEBUG(QStringLiteral("DesktopRectDiagramView refreshDisplay"));
    for (DesktopRectDiagramItem *item : qAsConst(items)) {
        // The count is read from the cache each time instead of being adjusted here, so it cannot
        // drift from the assignments. Without a cache it is 0.
        item->setDeviceCount(editCache ? editCache->rectDeviceCount(item->getRectName()) : 0);
        KIV_LOG_DEBUG(QStringLiteral("DesktopRectDiagramView refreshDisplay rectName[%1] deviceCount[%2]")
                          .arg(item->getRectName())
                          .arg(item->getDeviceCount()));
    }
}

void DesktopRectDiagramView::on_rectHoverStateChanged(const QString &rectName, bool hovered)
{
    DesktopRectDiagramItem *item = items.value(rectName);
    if (!item)
        return;
    item->setHovered(hovered);
    // Enter and leave may arrive out of order. If B is entered before A is left, hoveredRectName
    // is already B, so A's late leave returns early and B's state stays.
    if (hovered)
        hoveredRectName = rectName;
    else if (rectName != hoveredRectName)
        return;
    else
        hoveredRectName.clear();
    // While one area is hovered the others are highlighted and the hovered one is not; once none
    // is hovered, the highlight goes from each item.
    for (DesktopRectDiagramItem *other : qAsConst(items))
        other->setHighlighted(!hoveredRectName.isEmpty() && other->getRectName() != hoveredRectName);
}

void DesktopRectDiagramView::on_rectCheckStateChanged(const QString &rectName, bool checked)
{
    if (DesktopRectDiagramItem *item = items.value(rectName))
        item->setChecked(checked);
    // The counts are refreshed directly here, without waiting for the queued rectRefDeviceChanged.
    refreshDisplay();
}

void DesktopRectDiagramView::on_rectDropped(const QString &text)
{
    // The target area is the item that sent the signal, so a plain call of this slot does nothing.
    auto *item = qobject_cast<DesktopRectDiagramItem *>(sender());
    if (!item || !editCache)
        return;
    QString deviceId;
    QList<int> indexes;
    QString error;
    // Refused text is logged and the cache stays untouched.
    if (!DesktopRectDropPayload::parse(text, deviceId, indexes, error)) {
        KIV_LOG_WARN(QStringLiteral("DesktopRectDiagramView drop on [%1] ignored: %2").arg(item->getRectName(), error));
        return;
    }
    // The item is not updated here; its new count comes back through the cache's signals.
    editCache->setDeviceRefRectValue(deviceId, indexes, item->getRectName());
}

DesktopRectDiagramShortcutFrame::DesktopRectDiagramShortcutFrame(const KivQtCommonLib::KivDesktopRectTemplate &rectTemplate,
                                                                 QWidget *parent)
    : BaseScreenCheckFrame(parent)
    , templateName(rectTemplate.name)
{
    setFixedSize(ShortcutWidth, ShortcutHeight);
    setCursor(Qt::PointingHandCursor);
    // Drawn once and owned by this frame. The fixed size has to be set beforehand because size()
    // decides how large the thumbnail gets.
    templatePixmap = new QPixmap(drawThumbnail(rectTemplate.rects, size()));
}

DesktopRectDiagramShortcutFrame::~DesktopRectDiagramShortcutFrame()
{
    delete templatePixmap;
}

// Draws the areas over a small desktop picture stretched to the exact size. With a size of 108 by
// 68 the inner part is 100 by 60, and an area at 0,0 of 50 by 100 percent is drawn at 5,5 with 48
// by 58.
QPixmap DesktopRectDiagramShortcutFrame::drawThumbnail(const QList<QRect> &percentRects, const QSize &size)
{
    QPixmap thumbnail = desktopImage().scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A painter cannot work on a null pixmap, so without the picture the areas are drawn on a
    // transparent one.
    if (thumbnail.isNull()) {
        thumbnail = QPixmap(size);
        thumbnail.fill(Qt::transparent);
    }
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF inner(4, 4, size.width() - 8, size.height() - 8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 76));
    for (const QRect &p : percentRects) {
        painter.drawRoundedRect(QRectF(inner.x() + inner.width() * p.x() / 100 + 1, inner.y() + inner.height() * p.y() / 100 + 1,
                                       inner.width() * p.width() / 100 - 2, inner.height() * p.height() / 100 - 2),
                                2, 2);
    }
    return thumbnail;
}

void DesktopRectDiagramShortcutFrame::paintContent(QPainter *painter, const QRect &rect)
{
    painter->drawPixmap(rect, *templatePixmap);
}

DesktopRectDiagramFrame::DesktopRectDiagramFrame(QWidget *parent, KivAppDesktopCaptureRectEditCache *editCache)
    : QFrame(parent)
    , editCache(editCache)
{
    setVisible(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setObjectName(QStringLiteral("DesktopRectDiagramFrame"));
    if (editCache) {
        // Queued, so the screen list is read again after the cache has finished the change it
        // reports.
        connect(editCache, &KivAppDesktopCaptureRectEditCache::screenRectChanged, this,
                &DesktopRectDiagramFrame::onScreenInfoChanged, Qt::QueuedConnection);
        screenRects = editCache->getScreenRects();
    }
    // Without a configuration the template list stays empty and no thumbnails are built.
    if (KivQtCommonLib::TavrimelConfig *config = KivQtCommonLib::TavrimelConfig::getInstance()) {
        if (config->desktopCapturerConfig())
            rectTemplates = config->desktopCapturerConfig()->rectTemplates();
    }
    // Comes last because it hands screenRects to the screen menu.
    initUI();
}

DesktopRectDiagramFrame::~DesktopRectDiagramFrame()
{
    if (editCache)
        disconnect(editCache, nullptr, this, nullptr);
    // The button is a child and outlives this destructor body, so its signals are cut off before
    // the members they lead to go away.
    disconnect(screenSelectButton, nullptr, this, nullptr);
    clearShortcuts();
}

QPushButton *DesktopRectDiagramFrame::createScrollButton(const QString &direction)
{
    auto *button = new QPushButton(this);
    button->setFixedSize(44, 68);
    button->setCursor(Qt::PointingHandCursor);
    // The direction is part of the image names and fills both places: "left" gives
    // capturer_desktop_left.png and, when disabled, capturer_desktop_left_gray.png.
    button->setStyleSheet(
        QStringLiteral("QPushButton{background-image:url(:/images/images/capturer_desktop_%1.png); background-position:center;"
                       " background-repeat:no-repeat; border-radius:22px; border:2px solid rgb(36,39,48);}"
                       "QPushButton:hover{background-color:rgba(49,53,68,204); border:none;}"
                       "QPushButton:disabled{background-image:url(:/images/images/capturer_desktop_%1_gray.png);}")
            .arg(direction));
    connect(button, &QPushButton::clicked, this, &DesktopRectDiagramFrame::onBtnScrollClicked);
    return button;
}

void DesktopRectDiagramFrame::initUI()
{
    setStyleSheet(QStringLiteral("QFrame{background:transparent; border-radius:0px;}"));
    const QString family = getAppFontFamilyQuoted();
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setSpacing(0);
    layout->setContentsMargins(40, 0, 40, 0);
    layout->addStretch();

    auto *row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addStretch();
    btnScrollLeft = createScrollButton(QStringLiteral("left"));
    row->addWidget(btnScrollLeft);
    shortcutScrollArea = new QScrollArea(this);
    shortcutScrollArea->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    shortcutScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    shortcutScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    shortcutScrollArea->setFrameShape(QFrame::NoFrame);
    // Starts with room for one thumbnail; updateShortcutScroll widens it once the thumbnails and
    // the frame's width are known.
    shortcutScrollArea->setFixedSize(DesktopRectDiagramShortcutFrame::ShortcutWidth + 1,
                                     DesktopRectDiagramShortcutFrame::ShortcutHeight + 1);
    row->addWidget(shortcutScrollArea);
    btnScrollRight = createScrollButton(QStringLiteral("right"));
    row->addWidget(btnScrollRight);
    row->addStretch();
    layout->addLayout(row);
    layout->addStretch();

    diagramView = new DesktopRectDiagramView(this, editCache);
    layout->addWidget(diagramView, 0, Qt::AlignHCenter);
    layout->addSpacing(30);

    auto *caption = new QLabel(tr("屏幕拾色分区示意图"), this);
    caption->setFixedHeight(30);
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet(QStringLiteral("QLabel{font: 18px %1; color:rgb(255,255,255); font-weight:500;}").arg(family));
    layout->addWidget(caption);
    layout->addSpacing(6);
    auto *hint = new QLabel(tr("将设备添加到区域后，设备将根据您指定的屏幕位置的颜色而变化"), this);
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("QLabel{font: 14px %1; color:rgba(255,255,255,153); font-weight:400;}").arg(family));
    layout->addWidget(hint);

    screenSelectButton = new ScreenSelectButton(this);
    screenSelectButton->getMenu()->setScreens(screenRects);
    applyScreenCursor();
    connect(screenSelectButton, &ScreenSelectButton::screenIndexChaned, this,
            &DesktopRectDiagramFrame::onSelectedScreenChanged, Qt::QueuedConnection);
    layout->addWidget(screenSelectButton, 0, isAppLangArabic() ? Qt::AlignRight : Qt::AlignLeft);
    layout->addStretch();
    // The signal is connected before this first selection, so a change of index is not missed;
    // being queued, it is handled after the constructor has finished.
    screenSelectButton->getMenu()->selectScreen(0);
}

void DesktopRectDiagramFrame::applyScreenCursor()
{
    // With fewer than two screens there is nothing to choose, so the button does not look
    // clickable.
    screenSelectButton->setCursor(screenRects.size() < 2 ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void DesktopRectDiagramFrame::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // Reads the screens again at each show, as they may have changed while the frame was hidden.
    onScreenInfoChanged();
}

void DesktopRectDiagramFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Both the view and the number of visible thumbnails are derived from the frame's size, so
    // each resize works them out anew.
    updateViewSize();
    updateShortcutScroll();
}

void DesktopRectDiagramFrame::onScreenInfoChanged()
{
    screenRects = editCache ? editCache->getScreenRects() : QList<QRect>();
    ScreenSelectMenu *menu = screenSelectButton->getMenu();
    // Read before setScreens replaces the list. If the third of three screens, index 2, was chosen
    // and two remain, min(2, 1) picks index 1.
    const int chosen = std::min(menu->getCurrentIndex(), int(screenRects.size()) - 1);
    menu->setScreens(screenRects);
    applyScreenCursor();
    // The max turns an index of -1, meaning nothing chosen, into the first screen. With no screens
    // at all nothing is selected.
    if (!screenRects.isEmpty())
        menu->selectScreen(std::max(0, chosen));
}

void DesktopRectDiagramFrame::onSelectedScreenChanged(int index)
{
    if (!editCache)
        return;
    // Has to come first: updateViewSize and selectTemplate below both ask the cache for the
    // current screen.
    editCache->setCurrentScreenIndex(index);
    KivAppDesktopCapturerScreenData *data = editCache->screenData(index);
    if (!data)
        return;
    // Also empties selectedTemplateName. Otherwise selectTemplate would return early when the new
    // screen uses the same template as the old one, and the view would stay empty.
    clearShortcuts();
    diagramView->clearViewItems();
    updateViewSize();
    buildShortcuts();
    selectTemplate(data->selectedTemplate());
}

void DesktopRectDiagramFrame::updateViewSize()
{
    const int index = editCache ? editCache->getCurrentScreenIndex() : 0;
    // The cache's index and the local list can be out of step for a moment; the view then keeps
    // its size.
    if (index < 0 || index >= screenRects.size())
        return;
    diagramView->setViewSize(DesktopRectDiagramView::viewSizeFor(size(), screenRects.at(index).size(),
                                                                 shortcutScrollArea->height(), screenSelectButton->height(),
                                                                 diagramView->size()));
}

void DesktopRectDiagramFrame::selectTemplate(const QString &name)
{
    // Choosing the current template again does nothing. This also ends the round trip if
    // setChecked below makes a thumbnail signal, as its queued slot comes back with the same name.
    if (name == selectedTemplateName)
        return;
    selectedTemplateName = name;
    for (DesktopRectDiagramShortcutFrame *shortcut : qAsConst(shortcutFrames))
        shortcut->setChecked(shortcut->getTemplateName() == name);
    if (KivAppDesktopCapturerScreenData *data = editCache ? editCache->currentScreenData() : nullptr) {
        // The choice is stored in the screen's data, which is where onSelectedScreenChanged finds
        // it when the user returns to that screen.
        data->setSelectedTemplate(name);
        // An unknown name yields an empty list, which leaves the view without areas.
        diagramView->updateRectData(data->templates().value(name).values());
    }
    // Emitted last, so listeners that ask the cache for the current screen already find the new
    // template.
    emit screenDataChanged();
}

void DesktopRectDiagramFrame::onShortcutChecked()
{
    // The sender names the template, so the slot has an effect only when a thumbnail's signal
    // triggers it.
    if (auto *shortcut = qobject_cast<DesktopRectDiagramShortcutFrame *>(sender()))
        selectTemplate(shortcut->getTemplateName());
}

void DesktopRectDiagramFrame::clearShortcuts()
{
    // Both are reset even when there is no container yet, so each rebuild starts from the same
    // state.
    shortcutScrollIndex = 0;
    selectedTemplateName.clear();
    if (!shortcutContainer)
        return;
    // Each thumbnail leaves the list before it is deleted, so the list holds no dangling pointer;
    // the container, their parent, goes after them.
    while (!shortcutFrames.isEmpty()) {
        DesktopRectDiagramShortcutFrame *shortcut = shortcutFrames.takeLast();
        disconnect(shortcut, nullptr, this, nullptr);
        delete shortcut;
    }
    // takeWidget hands ownership back to the caller, which is why the container is deleted here.
    delete shortcutScrollArea->takeWidget();
    shortcutContainer = nullptr;
}

// Expects clearShortcuts to have run: it appends to shortcutFrames and replaces the container
// pointer. The thumbnails belong to the container, and the scroll area takes the container over.
void DesktopRectDiagramFrame::buildShortcuts()
{
    shortcutContainer = new QFrame();
    auto *layout = new QHBoxLayout(shortcutContainer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ShortcutSpacing);
    int width = 0;
    int height = 0;
    for (const KivQtCommonLib::KivDesktopRectTemplate &rectTemplate : qAsConst(rectTemplates)) {
        auto *shortcut = new DesktopRectDiagramShortcutFrame(rectTemplate, shortcutContainer);
        connect(shortcut, &BaseScreenCheckFrame::changeToChecked, this, &DesktopRectDiagramFrame::onShortcutChecked,
                Qt::QueuedConnection);
        layout->addWidget(shortcut);
        shortcutFrames.append(shortcut);
        width += shortcut->width();
        height = std::max(height, shortcut->height());
    }
    // There is one gap fewer than thumbnails: three need two. The check keeps an empty list from
    // subtracting a gap.
    if (!shortcutFrames.isEmpty())
        width += ShortcutSpacing * (shortcutFrames.size() - 1);
    // A scroll area does not resize its widget by default, so the container gets its full size
    // here.
    shortcutContainer->setFixedSize(width, height);
    shortcutScrollArea->setWidget(shortcutContainer);
    shortcutScrollIndex = 0;
    selectedTemplateName.clear();
    updateShortcutScroll();
}

// Works out how many thumbnails fit and scrolls back to the first. In a frame 1000 wide the limit
// is 800 - 88 for the two buttons - 20 for the gaps beside them = 692. With thumbnails of 120 and
// gaps of 10, five need 640 and fit, while six would need 770.
void DesktopRectDiagramFrame::updateShortcutScroll()
{
    if (shortcutFrames.isEmpty())
        return;
    // The first thumbnail stands for the others, which share its fixed width.
    const int w = shortcutFrames.first()->width();
    const int limit = int(width() * 0.8 - 2 * btnScrollLeft->width() - 20);
    const int count = shortcutFrames.size();
    // At least one stays visible, however narrow the frame is.
    int visible = 1;
    while (visible < count && (visible + 1) * w + visible * ShortcutSpacing < limit)
        ++visible;
    visibleShortcutCount = visible;
    shortcutScrollArea->setFixedSize(visible * w + (visible - 1) * ShortcutSpacing + 1, shortcutContainer->height() + 1);
    shortcutScrollIndex = 0;
    btnScrollLeft->setEnabled(false);
    btnScrollRight->setEnabled(visible < count);
    applyShortcutOffset();
}

int DesktopRectDiagramFrame::shortcutOffset() const
{
    return shortcutScrollArea->horizontalScrollBar()->value();
}

// Scrolls to the thumbnail at shortcutScrollIndex by adding the widths and gaps before it; index 2
// skips two of each. The scroll bar is hidden but still moves the content, and it limits the value
// to its own range.
void DesktopRectDiagramFrame::applyShortcutOffset()
{
    int offset = 0;
    for (int i = 0; i < shortcutScrollIndex && i < shortcutFrames.size(); ++i)
        offset += shortcutFrames.at(i)->width() + ShortcutSpacing;
    shortcutScrollArea->horizontalScrollBar()->setValue(offset);
}

void DesktopRectDiagramFrame::scrollShortcuts(bool toLeft)
{
    // The highest index that still fills the visible row: with 8 thumbnails and 5 visible it is 3.
    // The max keeps it at 0 when they all fit, so the clamp's bounds stay in order.
    const int last = std::max(0, int(shortcutFrames.size()) - visibleShortcutCount);
    shortcutScrollIndex = std::clamp(shortcutScrollIndex + (toLeft ? -1 : 1), 0, last);
    // Each button is disabled at its own end of the row.
    btnScrollLeft->setEnabled(shortcutScrollIndex > 0);
    btnScrollRight->setEnabled(shortcutScrollIndex < last);
    applyShortcutOffset();
}

void DesktopRectDiagramFrame::onBtnScrollClicked()
{
    // Both buttons share this slot; a sender other than the left button scrolls right.
    scrollShortcuts(sender() == btnScrollLeft);
}

} // namespace TavrimelApp
