/*
 * Shows connected but unregistered lights as round, animated items on curved rows, and registers
 * them one by one or together. The view's first show builds the scene through a queued signal;
 * from then on a timer repeats refreshDeviceDisplay, which matches the app's light list against a
 * grid of items, drops stale items and fills free cells. A click or Add All ends in an item's
 * addLight, which marks the light registered and waits in state Sent until a later refresh settles
 * it as Added or NotAdded. Counts travel back to the dialog by queued signals and drive its button
 * and label.
 */
#include "kivdevicediscoverdialog.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivappcommon/kivappscrollarea.h"
#include "kivappcommon/kivapptooltip.h"
#include "kivappdaemonconnectrunmgr.h"
#include "kivdevicelookup.h"
#include "kivdevicemanualdiscoverdialog.h"
#include "kivqtlogger.h"
#include "tavrimeldeviceappinfo.h"
#include "utility/qtthreadtimer.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace TavrimelApp {

namespace {

constexpr int TipBelow = 4;
constexpr int TipAbove = 2;
// Shared by placeItem and updateBackground: the lights sit on the drawn arcs only while both use
// the same pitch.
constexpr double RowPitch = 211.84;
constexpr double RowGrowth = 195.84;
constexpr int CaptionHeight = 50;
constexpr int WaitingTickMs = 25;

// The item's rectangle on the 137 x 137 face.
const QRectF FaceRect(0, 0, KivDeviceDiscoverItem::Size, KivDeviceDiscoverItem::Size);

// Bounds of a circle around the middle of the face, 68.5 on both axes: diameter 66 gives a square
// from 35.5 to 101.5.
QRectF centredCircle(double diameter)
{
    const double c = KivDeviceDiscoverItem::Size / 2.0;
    return QRectF(c - diameter / 2, c - diameter / 2, diameter, diameter);
}

} // namespace

// Needs a non-null light, which is read only here: later steps look it up again by id, so the item
// holds no pointer to a light that may disappear. The queued connection makes the ticks run in the
// item's own thread.
KivDeviceDiscoverItem::KivDeviceDiscoverItem(const TavrimelDeviceAppInfo *light)
    : id(light->getDeviceId())
    , model(light->getModel())
    , logo(light->getLogo())
    , addedImage(QStringLiteral(":/images/images/device_logo_added.png"))
{
    setAcceptHoverEvents(true);
    setCursor(Qt::PointingHandCursor);
    timer = new KivQtCommonLib::QtThreadTimer();
    connect(timer, &KivQtCommonLib::QtThreadTimer::timeout, this, &KivDeviceDiscoverItem::timer_tick, Qt::QueuedConnection);
    timer->start(TickMs);
}

KivDeviceDiscoverItem::~KivDeviceDiscoverItem()
{
    stopTimer();
}

// Ends the ripple animation. Called when the light is sent for registration and again by the
// destructor, so the null check and the reset to nullptr keep the timer from being deleted twice.
void KivDeviceDiscoverItem::stopTimer()
{
    if (!timer)
        return;
    disconnect(timer, nullptr, this, nullptr);
    timer->stop();
    delete timer;
    timer = nullptr;
}

// Twice as wide as the face, from -68.5 to 205.5, because the caption may be wider than the logo;
// whatever paint draws must stay inside, or traces remain on the scene.
QRectF KivDeviceDiscoverItem::boundingRect() const
{
    return QRectF(-Size / 2.0, 0, 2.0 * Size, Size + CaptionHeight);
}

// Hover and clicks are tested against this shape, so the caption and the space beside the face do
// not react.
QPainterPath KivDeviceDiscoverItem::shape() const
{
    QPainterPath path;
    path.addRect(FaceRect);
    return path;
}

// The prompt wins over the failure text: a light in state NotAdded that is hovered and not taken
// invites another click.
QString KivDeviceDiscoverItem::caption() const
{
    if (hovered && !isTaken())
        return tr("click to add the light");
    return state == NotAdded ? tr("not added") : model;
}

void KivDeviceDiscoverItem::timer_tick()
{
    counter = (counter + 1) % Frames;
    update();
}

// Draws bottom up: ripples, disc, logo, then the blue wash and the mark of an added light. The
// face is built anew for each paint from counter, hovered and state, so a change to any of them
// needs an update() to show.
QPixmap KivDeviceDiscoverItem::composeFace() const
{
    QPixmap face(Size + 1, Size + 1);
    face.fill(Qt::transparent);
    QPainter painter(&face);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    const double inner = 33;
    const double outer = 68;
    // Ripples run only on an idle item, and the first three counter values draw none, which leaves
    // a short pause in each cycle.
    if (!hovered && !isTaken() && counter > 2) {
        // The ripples fade out at the face's edge rather than at the corners of its square.
        QPainterPath face;
        face.addEllipse(centredCircle(Size));
        painter.setClipPath(face);
        // Two waves per cycle: counter 25 ends the first at f = 1, and 26 starts the second at
        // 0.04. At counter 13, f is 0.52, so the outer radius is about 85 with alpha 9 and the
        // inner about 51 with alpha 24. The outer radius passes the face's 68.5, hence the clip.
        const double f = (counter < 26 ? counter : counter - 25) / 25.0;
        const double outerRadius = (outer * 1.8 - inner * 1.35) * f + inner * 1.35;
        painter.setBrush(QColor(102, 107, 126, static_cast<int>((1 - f) * 20)));
        painter.drawEllipse(centredCircle(outerRadius * 2));
        const double innerRadius = (outer - inner) * f + inner;
        painter.setBrush(QColor(102, 107, 126, static_cast<int>((1 - f) * 50)));
        painter.drawEllipse(centredCircle(innerRadius * 2));
        painter.setClipping(false);
    }
    const bool added = isAdded();
    // Added takes precedence over hovered for the size, while the colour below depends on hovered
    // alone.
    const QRectF circle = centredCircle(added ? 69 : (hovered ? 72.6 : 66));
    painter.setBrush(hovered ? QColor(58, 93, 244, 160) : QColor(102, 107, 126, 70));
    painter.drawEllipse(circle);
    const QRectF logoRect = circle.adjusted(5, 5, -5, -5);
    painter.drawPixmap(logoRect, logo, QRectF(logo.rect()));
    if (added) {
        // The translucent wash goes over the logo to tint it; the mark follows at half the logo's
        // size, 29.5 for the 59 wide logo of an added light.
        painter.setBrush(QColor(58, 93, 244, 150));
        painter.drawEllipse(circle);
        const QSizeF half = logoRect.size() / 2;
        painter.drawPixmap(QRectF(logoRect.center() - QPointF(half.width() / 2, half.height() / 2), half), addedImage,
                           QRectF(addedImage.rect()));
    }
    return face;
}

void KivDeviceDiscoverItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    painter->drawPixmap(FaceRect, composeFace(), QRectF(0, 0, Size + 1, Size + 1));
    painter->setPen(Qt::white);
    painter->setFont(getAppFont(16, QFont::Bold));
    // Starts 10 above the face's lower edge and ends at 177, within the 187 high bounding
    // rectangle.
    painter->drawText(QRectF(-Size / 2.0, Size - 10, 2.0 * Size, CaptionHeight), Qt::AlignHCenter | Qt::AlignTop,
                      caption());
}

// Once the light is taken, entering and leaving no longer change hovered, so an item clicked under
// the pointer keeps its blue disc.
void KivDeviceDiscoverItem::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    QGraphicsObject::hoverEnterEvent(event);
    if (isTaken())
        return;
    hovered = true;
    update();
}

void KivDeviceDiscoverItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    QGraphicsObject::hoverLeaveEvent(event);
    if (isTaken())
        return;
    hovered = false;
    update();
}

// The base handler ignores the press on an item that is neither movable nor selectable, so
// accept() has to come after it. Other buttons keep the base handler's result.
void KivDeviceDiscoverItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsObject::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    addLight();
}

// Reached from a click and from addAll; a taken light is skipped, so repeating the call does not
// register it twice. Sent only means that the request was made: checkRegistration decides the
// outcome. If the lookup fails, the item becomes NotAdded and its timer keeps running.
void KivDeviceDiscoverItem::addLight()
{
    if (isTaken())
        return;
    TavrimelDeviceAppInfo *light = findReadyDeviceAppInfo(id);
    if (!light) {
        KIV_LOG_WARN(QStringLiteral("KivDeviceDiscoverItem [%1] not added: light not found").arg(id));
        state = NotAdded;
        update();
        return;
    }
    light->setRegistered(true);
    state = Sent;
    stopTimer();
    update();
}

// Settles a Sent item on the view's refresh. A light still in the topology but unconfirmed stays
// Sent, a confirmed one becomes Added, and one that is gone or has left the topology becomes
// NotAdded. Other states are left alone.
void KivDeviceDiscoverItem::checkRegistration()
{
    if (state != Sent)
        return;
    const TavrimelDeviceAppInfo *found = findReadyDeviceAppInfo(id);
    const TavrimelDeviceAppInfo *light = found && found->isInTopology() ? found : nullptr;
    if (light && !light->isRegistrationConfirmed())
        return;
    state = light ? Added : NotAdded;
    update();
}

KivDeviceDiscoverWaitingItem::KivDeviceDiscoverWaitingItem()
{
    timer = new KivQtCommonLib::QtThreadTimer();
    connect(timer, &KivQtCommonLib::QtThreadTimer::timeout, this, &KivDeviceDiscoverWaitingItem::timer_tick,
            Qt::QueuedConnection);
    // Below the thread timer's shortest interval: it keeps its 100 ms default.
    timer->start(WaitingTickMs);
}

KivDeviceDiscoverWaitingItem::~KivDeviceDiscoverWaitingItem()
{
    disconnect(timer, nullptr, this, nullptr);
    timer->stop();
    delete timer;
}

// Freezes the arc at its present angle; the timer itself runs on until the destructor, with each
// tick returning early.
void KivDeviceDiscoverWaitingItem::stop()
{
    stopped = true;
}

QRectF KivDeviceDiscoverWaitingItem::boundingRect() const
{
    return QRectF(0, 0, Size, Size);
}

// Turns quickly at the start of a round and slows towards its end. With b at 60 the extra step is
// 20 / 2 = 10 degrees, at 300 it is 4 / 2 = 2, unless minimumStep is larger; minimumStep also
// keeps the arc moving near 360. A hidden ring does not advance.
void KivDeviceDiscoverWaitingItem::timer_tick()
{
    if (stopped || !isVisible())
        return;
    const int b = rotation + minimumStep;
    rotation = b + qMax((360 - b) / 15, minimumStep) / 2;
    if (rotation >= 360)
        rotation = 0;
    update();
}

void KivDeviceDiscoverWaitingItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const double pen = Size / 10.0;
    // Inset by half the pen width, since the stroke is centred on the path and would otherwise
    // leave the bounding rectangle.
    const QRectF ring = boundingRect().adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    painter->setPen(QPen(QColor(88, 93, 114, 255), pen));
    painter->drawEllipse(ring);
    painter->setPen(QPen(Qt::white, pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counterclockwise; the minus sign makes a
    // growing rotation turn clockwise.
    painter->drawArc(ring, -rotation * 16, arcSpan * 16);
}

KivDeviceDiscoverView::KivDeviceDiscoverView(QWidget *parent)
    : QGraphicsView(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Item positions are computed from the view's left and top edges, so a scene smaller than the
    // view must not be centred, which is Qt's default.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    setStyleSheet(QStringLiteral("QGraphicsView{background:transparent; border:none;}") + deviceScrollBarStyleSheet());
    viewport()->setAutoFillBackground(false);
}

KivDeviceDiscoverView::~KivDeviceDiscoverView()
{
    if (timer) {
        disconnect(timer, nullptr, this, nullptr);
        timer->stop();
        delete timer;
    }
    // Items go before the scene: a scene deletes the items it still holds, so the other order
    // would delete them twice. Free cells are null, which deleting tolerates.
    for (const QVector<KivDeviceDiscoverItem *> &row : qAsConst(grid))
        qDeleteAll(row);
    delete waiting;
    delete noneText;
    delete discoverScene;
}

void KivDeviceDiscoverView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    emit sig_show();
}

// Runs after each show but builds only once. The size is read here and columnWidth is fixed from
// it, so the view must already have been laid out.
void KivDeviceDiscoverView::initView()
{
    if (discoverScene)
        return;
    const int w = width();
    const int h = height();
    columns = Columns;
    columnWidth = (w - 32) / columns;
    discoverScene = new QGraphicsScene(this);
    setScene(discoverScene);

    auto *label = new QLabel(getDeviceDiscoverHelpText());
    label->setWordWrap(true);
    label->setContentsMargins(15, 0, 15, 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setStyleSheet(QStringLiteral("background:transparent;color:rgba(255,255,255,153);font: 16px %1").arg(getAppFontFamilyQuoted()));
    // The proxy owns the label from here on; deleting noneText deletes both.
    noneText = discoverScene->addWidget(label);
    noneText->setGeometry(QRectF(20, 90, w - 40, h - 90));
    noneText->setVisible(false);

    waiting = new KivDeviceDiscoverWaitingItem();
    discoverScene->addItem(waiting);
    waiting->setPos((w - KivDeviceDiscoverWaitingItem::Size) / 2, (h - KivDeviceDiscoverWaitingItem::Size) / 2);

    // The first refresh does not wait for a tick. It needs the scene, noneText and waiting in
    // place, since displayNoneDevice returns early without the last two.
    refreshDeviceDisplay();
    timer = new KivQtCommonLib::QtThreadTimer();
    connect(timer, &KivQtCommonLib::QtThreadTimer::timeout, this, &KivDeviceDiscoverView::refreshDeviceDisplay,
            Qt::QueuedConnection);
    timer->start(RefreshMs);
}

// Brings the grid in line with the current lights: collects candidates, keeps or drops existing
// items, adds new ones, then reports the counts. Without a ready run manager nothing changes, and
// the next tick tries again.
void KivDeviceDiscoverView::refreshDeviceDisplay()
{
    if (!discoverScene || !IsTavrimelConnectRunMgrReady())
        return;
    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    if (!bridge)
        return;
    bridge->beginDiscover(DiscoverSeconds);

    QList<TavrimelDeviceAppInfo *> lights;
    GetTavrimelDeviceAppInfoList(lights, false);
    // Keyed by id, so a light listed twice counts once and new lights are placed in id order.
    QMap<QString, TavrimelDeviceAppInfo *> found;
    for (TavrimelDeviceAppInfo *light : qAsConst(lights)) {
        if (!light->isRegistered() && light->isConnected())
            found.insert(light->getDeviceId(), light);
    }

    int remaining = 0;
    for (QVector<KivDeviceDiscoverItem *> &row : grid) {
        for (KivDeviceDiscoverItem *&cell : row) {
            if (!cell)
                continue;
            // Must precede the test below, which relies on the settled state: a light that has
            // just become NotAdded stays only if it is still among the candidates.
            cell->checkRegistration();
            // The removal stands first so that it runs for each item, even one being added; behind
            // a true isAdding() it would be skipped and the light would get a second item. What is
            // left in found has no item yet.
            if (found.remove(cell->lightId()) > 0 || cell->isAdded() || cell->isAdding()) {
                ++remaining;
                continue;
            }
            discoverScene->removeItem(cell);
            delete cell;
            // The cell stays in the grid as a free place that placeItem fills later, so the other
            // lights do not move.
            cell = nullptr;
        }
    }
    int added = 0;
    // Kept items count against the limit and are not displaced by new ones. With 3 kept, 5 new and
    // a limit of 6, 3 are added and 2 are reported as beyond it.
    for (auto light = found.cbegin(); light != found.cend() && remaining + added < MaxShownLights; ++light, ++added) {
        auto *item = new KivDeviceDiscoverItem(light.value());
        discoverScene->addItem(item);
        placeItem(item);
    }
    const int count = remaining + added;
    // Comes after the placing, as a new row raises the scene's height.
    updateBackground();
    const int beyond = found.size() - added;
    // Both comparisons need the previous values, so shownCount and notShown are updated only after
    // this test.
    if (count != shownCount || beyond != notShown)
        emit notShownCountChanged(count, beyond);
    notShown = beyond;
    if (count != shownCount) {
        shownCount = count;
        emit deviceCountChanged(count);
    }
    // Each refresh with lights restarts the delay, so the help text appears only after a long
    // enough stretch without one.
    if (count > 0)
        sinceFound.restart();
    displayNoneDevice(count == 0);
}

// Takes the first free cell, row by row, or starts a new row. The item must already be in the
// scene; the grid then holds the pointer through which it is later deleted.
void KivDeviceDiscoverView::placeItem(KivDeviceDiscoverItem *item)
{
    int rowIndex = -1;
    int column = -1;
    for (int r = 0; r < grid.size() && rowIndex < 0; ++r) {
        const int free = grid.at(r).indexOf(nullptr);
        if (free >= 0) {
            rowIndex = r;
            column = free;
        }
    }
    if (rowIndex < 0) {
        grid.append(QVector<KivDeviceDiscoverItem *>(columns, nullptr));
        rowIndex = grid.size() - 1;
        column = 0;
    }
    grid[rowIndex][column] = item;
    const int w = width();
    const int r = static_cast<int>(QRandomGenerator::global()->bounded(1000));
    // A random shift keeps the rows from looking like a table. With a columnWidth of 256, column 0
    // gives x from 32 to 135; the face then ends at 272 at most, 16 before the earliest start of
    // the next column. A columnWidth under 152 would make the shift negative.
    const int x = column * columnWidth + 32 + r * (columnWidth - 152) / 1000;
    const double d = std::abs(w / 2.0 - (x + KivDeviceDiscoverItem::Size / 2));
    // Lowers the item along a circle whose radius is the view's width. At width 800, a light in
    // the middle of the first row gets y = 0.64; one 224 to the side lies 800 - 768 = 32 lower, at
    // 32.64.
    const double y = (rowIndex + 1) * RowPitch + 20 - 163.2 + (w - std::sqrt(double(w) * w - d * d)) - 68;
    item->setPos(x, y);
}

// Sets the scene's height from the number of rows, but at least nearly the view's height: two rows
// ask for 423.68. Emptied rows stay in the grid and still count.
void KivDeviceDiscoverView::updateBackground()
{
    const int w = width();
    const double sceneHeight = qMax(grid.size() * RowGrowth + 32, double(height() - 10));
    // The arcs only change with the scene's height.
    if (sceneHeight == backgroundHeight)
        return;
    backgroundHeight = sceneHeight;
    discoverScene->setSceneRect(0, 0, w, sceneHeight);
    // As large as the scene, because a background brush repeats its pixmap and a smaller one would
    // show the arcs again.
    QPixmap background(w + 1, static_cast<int>(sceneHeight) + 1);
    background.fill(Qt::transparent);
    QPainter painter(&background);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(88, 93, 114, 153), 1.8));
    // Each arc covers the 60 degrees around the top of a circle with the view's width as radius,
    // so it ends exactly at the left and right edges. There it is at y, and its top is 0.134 of
    // the width higher: at width 800 the first arc runs from 174.72 up to 67.52, close to the face
    // centres of the first row.
    for (double y = 174.72; y < sceneHeight; y += RowPitch)
        painter.drawArc(QRectF(w / 2.0 - w, y - w * 0.134, 2.0 * w, 2.0 * w), 60 * 16, 60 * 16);
    painter.end();
    discoverScene->setBackgroundBrush(background);
}

// Shows the ring, the help text or, with lights present, neither. The help text is set first
// because the ring's visibility is derived from it; until sinceFound has been started, the ring is
// shown.
void KivDeviceDiscoverView::displayNoneDevice(bool none)
{
    if (!noneText || !waiting)
        return;
    noneText->setVisible(none && sinceFound.isValid() && sinceFound.elapsed() > helpDelayMs);
    waiting->setVisible(none && !noneText->isVisible());
}

bool KivDeviceDiscoverView::isWaitingShown() const
{
    return waiting && waiting->isVisible();
}

bool KivDeviceDiscoverView::isHelpShown() const
{
    return noneText && noneText->isVisible();
}

// Only the light items in grid order, without the ring and the help text that the scene also
// holds.
QList<KivDeviceDiscoverItem *> KivDeviceDiscoverView::items() const
{
    QList<KivDeviceDiscoverItem *> list;
    for (const QVector<KivDeviceDiscoverItem *> &row : grid) {
        for (KivDeviceDiscoverItem *cell : row) {
            if (cell)
                list << cell;
        }
    }
    return list;
}

// Covers the lights that have an item; those beyond MaxShownLights are not registered.
void KivDeviceDiscoverView::addAll()
{
    for (KivDeviceDiscoverItem *item : items())
        item->addLight();
}

KivDeviceDiscoverDialog::KivDeviceDiscoverDialog()
{
    setFixedWidth(800);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 36);
    column->setSpacing(0);

    titleFrame = new QFrame(this);
    // The style sheet selects by this name. QLabel is a QFrame too, so a plain QFrame rule would
    // also put the image behind the title.
    titleFrame->setObjectName(QStringLiteral("titleFrame"));
    titleFrame->setFixedHeight(136);
    titleFrame->setStyleSheet(QStringLiteral("QFrame#titleFrame{border-image:url(:/images/images/device_titleBack.png); "
                                             "border-bottom-left-radius:0px; border-bottom-right-radius:0px;}"));
    auto *grid = new QGridLayout(titleFrame);
    grid->setContentsMargins(10, 20, 20, 10);
    grid->setVerticalSpacing(8);
    // Arabic sets the title and its help link on the right, as every other Arabic title.
    const bool rightToLeft = isAppLangArabic();
    auto *title = new QLabel(tr("扫描附近设备..."), titleFrame);
    title->setFixedHeight(30);
    title->setContentsMargins(rightToLeft ? 0 : 30, 0, rightToLeft ? 30 : 0, 0);
    // AlignAbsolute stops Qt from mirroring left and right in a right-to-left layout, as the side
    // has already been chosen here.
    title->setAlignment((rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute);
    title->setStyleSheet(QStringLiteral("QLabel{font:24px %1; font-weight:600; color:rgb(255,255,255); background:transparent;}")
                             .arg(getAppFontFamilyQuoted()));
    grid->addWidget(title, 0, 0);
    btnManual = new QPushButton(tr("没有找到我的设备？"), titleFrame);
    btnManual->setFlat(true);
    btnManual->setCursor(Qt::PointingHandCursor);
    btnManual->setStyleSheet(QStringLiteral("QPushButton{font:16px %1; color:rgb(90,126,255); background:transparent; border:none; "
                                            "padding-%2:30px; text-align:%2;}")
                                 .arg(getAppFontFamilyQuoted(), rightToLeft ? QStringLiteral("right") : QStringLiteral("left")));
    KivAppToolTip::showRichTip(btnManual, getDeviceDiscoverHelpText(), TipBelow);
    connect(btnManual, &QPushButton::clicked, this, &KivDeviceDiscoverDialog::onNeedDiscoverManual);
    grid->addWidget(btnManual, 1, 0, (rightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
    btnClose = new QPushButton(titleFrame);
    btnClose->setFixedSize(40, 40);
    btnClose->setCursor(Qt::PointingHandCursor);
    btnClose->setStyleSheet(QStringLiteral("QPushButton{background-image:url(:/images/images/btn_close.png); background-repeat:no-repeat; "
                                           "background-position:center; background-color:rgba(75, 80, 101, 200); border-radius:20px;}"
                                           "QPushButton:hover{background-color:rgba(75, 80, 101, 100);}"));
    connect(btnClose, &QPushButton::clicked, this, &KivDeviceDiscoverDialog::reject);
    grid->addWidget(btnClose, 0, 1, Qt::AlignRight | Qt::AlignTop);
    column->addWidget(titleFrame);

    discoverView = new KivDeviceDiscoverView(this);
    // Queued so that initView runs from the event loop after the show event, not inside it, when
    // width() and height() are read.
    connect(discoverView, &KivDeviceDiscoverView::sig_show, discoverView, &KivDeviceDiscoverView::initView,
            Qt::QueuedConnection);
    // Queued, as the view emits this in the middle of a refresh, which then finishes before the
    // dialog reacts.
    connect(discoverView, &KivDeviceDiscoverView::deviceCountChanged, this, &KivDeviceDiscoverDialog::on_deviceCountChanged,
            Qt::QueuedConnection);
    connect(discoverView, &KivDeviceDiscoverView::notShownCountChanged, this,
            &KivDeviceDiscoverDialog::onNotShownCountChanged, Qt::QueuedConnection);
    discoverView->startElapsed();
    column->addWidget(discoverView);

    notShownLabel = new QLabel(this);
    notShownLabel->setTextFormat(Qt::PlainText);
    notShownLabel->setAlignment(Qt::AlignCenter);
    notShownLabel->setContentsMargins(0, 0, 0, 16);
    notShownLabel->setStyleSheet(QStringLiteral("QLabel{font:16px %1; color:rgba(255,255,255,153); background:transparent;}")
                                     .arg(getAppFontFamilyQuoted()));
    notShownLabel->setVisible(false);
    column->addWidget(notShownLabel);

    auto *buttons = new QHBoxLayout();
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(20);
    buttons->addStretch();
    btnAddAll = new KivAppPushButton(0, tr("Add All"), this);
    btnAddAll->setFixedSize(144, 49);
    // The view reports its count only when it changes, so the state for no lights has to be set
    // here.
    btnAddAll->setClickable(false);
    btnAddAll->setUnclickableTip(tr("暂未发现可用设备"), TipAbove);
    connect(btnAddAll, &KivAppPushButton::clicked, this, &KivDeviceDiscoverDialog::on_addAllButtonClicked);
    buttons->addWidget(btnAddAll);
    btnFinish = new KivAppPushButton(1, tr("Finish"), this);
    btnFinish->setFixedSize(144, 49);
    connect(btnFinish, &KivAppPushButton::clicked, this, &KivDeviceDiscoverDialog::accept);
    buttons->addWidget(btnFinish);
    buttons->addStretch();
    column->addLayout(buttons);
}

KivDeviceDiscoverDialog::~KivDeviceDiscoverDialog()
{
    disposeDiscover();
}

QString KivDeviceDiscoverDialog::title()
{
    return QString();
}

int KivDeviceDiscoverDialog::displayMode()
{
    return SidePanel;
}

// titleFrame brings its own title and close button, so the standard bar stays off and title() is
// empty.
bool KivDeviceDiscoverDialog::showTitleBar()
{
    return false;
}

// A cancelled prompt does nothing. The view is not touched here: a light found by address appears
// once a refresh sees it in the list, connected and unregistered.
void KivDeviceDiscoverDialog::onNeedDiscoverManual()
{
    QString address;
    if (!askLightAddress(tr("Please input the IP address of the device:"), tr("Discover"), &address))
        return;
    if (KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr())
        bridge->discoverDeviceByIP(address);
}

void KivDeviceDiscoverDialog::on_addAllButtonClicked()
{
    if (!addAllEnabled)
        return;
    discoverView->addAll();
    // The added looks stay a moment before the dialog goes; the event loop keeps running.
    addAllEnabled = false;
    btnAddAll->setClickable(false);
    // With the dialog as context object, the delayed accept is dropped if the dialog is destroyed
    // first.
    QTimer::singleShot(AddAllCloseDelayMs, this, &KivDeviceDiscoverDialog::accept);
}

// The count includes shown lights that are already added or being added; addLight skips those.
void KivDeviceDiscoverDialog::on_deviceCountChanged(int count)
{
    addAllEnabled = count >= 1;
    btnAddAll->setClickable(addAllEnabled);
}

// The second number is the total: 20 shown and 4 beyond the limit read as 20 of 24.
void KivDeviceDiscoverDialog::onNotShownCountChanged(int shown, int notShown)
{
    notShownLabel->setText(tr("More lights than shown: %1 of %2 found lights are listed").arg(shown).arg(shown + notShown));
    notShownLabel->setVisible(notShown > 0);
}

// Deletes the view at once, which also ends its refresh timer and those of its items. The null
// check allows a call before the destructor's own.
void KivDeviceDiscoverDialog::disposeDiscover()
{
    if (!discoverView)
        return;
    disconnect(discoverView, nullptr, this, nullptr);
    delete discoverView;
    discoverView = nullptr;
}

} // namespace TavrimelApp
