/*
 * Draws a round button that widens on hover and, with two or more screens, opens a popup with a
 * scaled map of them, one checkable frame per screen. A choice travels as a chain of signals: the
 * pressed frame checks itself and emits changeToChecked, the menu stores the index, unchecks the
 * other frames and emits screenIndexChaned, and the button repaints its number and passes the
 * index on. The button reads the index back from the menu. setScreens resets it to -1, so
 * selectScreen has to follow before a real screen number shows.
 */
#include "screenselector.h"

#include "kivappcommon/kivappcompositing.h"
#include "kivappcommon/kivappfunctions.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

namespace TavrimelApp {

namespace {

constexpr int MenuWidth = 625;
constexpr int MenuHeight = 250;
constexpr int EnglishLangId = 1033;
constexpr int RussianLangId = 1049;

// Fits the image inside the size without distortion, so the result can be narrower or lower than
// asked. An image that fails to load is returned null, without scaling.
QPixmap scaledImage(const QString &path, const QSize &size)
{
    const QPixmap image(path);
    return image.isNull() ? image : image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

BaseScreenCheckFrame::BaseScreenCheckFrame(QWidget *parent)
    : KivAppHoverFrame(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

// Emits nothing, unlike a press, so selectScreen can update all frames in the middle of a press
// without starting the signal chain again.
void BaseScreenCheckFrame::setChecked(bool on)
{
    if (checked == on)
        return;
    checked = on;
    update();
}

void BaseScreenCheckFrame::mousePressEvent(QMouseEvent *event)
{
    KivAppHoverFrame::mousePressEvent(event);
    // A press on a checked frame emits nothing and does not uncheck it; the flag is cleared
    // through setChecked(false).
    if (checked)
        return;
    // Set before the signal, so the setChecked(true) that comes back from the menu finds no change
    // and returns at once.
    checked = true;
    update();
    emit changeToChecked();
}

void BaseScreenCheckFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QPen pen(checked ? QColor(68, 111, 255) : QColor(36, 39, 48), checked ? 3 : 2);
    // A stroke is centred on its path, so half the pen width comes off each side to keep the line
    // inside the widget: 1.5 px for the checked pen of 3, 1 px for the pen of 2.
    const double inset = pen.widthF() / 2;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 6, 6);
    painter.save();
    painter.setClipPath(outline);
    paintContent(&painter, rect());
    // Drops the clip before the outline is stroked; otherwise the outer half of the line would be
    // cut away.
    painter.restore();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
    if (checked)
        painter.drawPixmap(0, 0, scaledImage(QStringLiteral(":/images/images/capturer_desktop_select.png"), QSize(20, 18)));
}

ScreenSelectFrame::ScreenSelectFrame(int screenIndex, const QRect &screenRect, QWidget *parent)
    : BaseScreenCheckFrame(parent)
    , screenIndex(screenIndex)
    , screenRect(screenRect)
{
}

void ScreenSelectFrame::paintContent(QPainter *painter, const QRect &rect)
{
    QLinearGradient background(rect.left(), 0, rect.right(), 0);
    background.setColorAt(0, QColor(227, 192, 236));
    background.setColorAt(0.47, QColor(187, 206, 255));
    background.setColorAt(1, QColor(217, 248, 238));
    painter->fillRect(rect, background);

    const QPixmap stand(QStringLiteral(":/images/images/capturer_monitor.png"));
    const bool portrait = screenRect.width() < screenRect.height();
    const int standHeight = stand.height();
    // For a portrait screen only half the stand takes height from the screen area, because the
    // other half is hidden behind the screen.
    const int countedStand = portrait ? standHeight / 2 : standHeight;
    const int availableWidth = rect.width() - 20;
    const int availableHeight = rect.height() - countedStand - 20;
    // At least 1, so an empty screen rectangle cannot cause a division by zero below.
    const double screenWidth = std::max(1, screenRect.width());
    const double screenHeight = std::max(1, screenRect.height());
    int areaWidth = availableWidth;
    int areaHeight = availableHeight;
    // The smaller available side is filled and the other follows from the screen's proportions:
    // with 170 x 62 available, a 1920 x 1080 screen gets a height of 62 and a width of 110.
    if (availableWidth > availableHeight)
        areaWidth = int(availableHeight * screenWidth / screenHeight);
    else
        areaHeight = int(availableWidth * screenHeight / screenWidth);
    const QRect area(rect.left() + (rect.width() - areaWidth) / 2,
                     rect.top() + (rect.height() - standHeight - areaHeight) / 2, areaWidth, areaHeight);
    // QRect::bottom() is the last row inside the area, hence the +1. The stand is painted before
    // the screen, so the half moved up in portrait gets covered.
    const int standTop = area.bottom() + 1 - (portrait ? standHeight / 2 : 0);
    painter->drawPixmap(rect.left() + (rect.width() - stand.width()) / 2, standTop, stand);

    QLinearGradient screenFill(area.left(), 0, area.right(), 0);
    screenFill.setColorAt(0, QColor(37, 40, 48));
    screenFill.setColorAt(1, QColor(51, 54, 64));
    QPainterPath screenPath;
    screenPath.addRoundedRect(area, 6, 6);
    painter->fillPath(screenPath, screenFill);
    painter->setFont(getAppFont(28, QFont::Bold));
    painter->setPen(QColor(167, 196, 253));
    painter->drawText(area, Qt::AlignCenter, QString::number(screenIndex + 1));
}

ScreenSelectMenu::ScreenSelectMenu(QWidget *button, const QString &title)
    : KivAppMenu(button, false)
    , title(title)
{
    initUI();
}

ScreenSelectMenu::~ScreenSelectMenu()
{
    clearScreens();
}

void ScreenSelectMenu::initUI()
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(MenuWidth, MenuHeight);
    setStyleSheet(QStringLiteral("QMenu{background:transparent;}"));
    setContentsMargins(0, 0, 0, 0);

    menuFrame = new QFrame(this);
    menuFrame->setObjectName(QStringLiteral("frameMenu"));
    menuFrame->setFixedSize(MenuWidth, MenuHeight);
    menuFrame->setStyleSheet(QStringLiteral("QFrame#frameMenu{border-radius:20px; border: 1px solid rgb(41,46,56); "
                                            "background:rgb(5,5,5);}"));
    // A QMenu shows actions, so the whole panel is wrapped in one; the action takes ownership of
    // menuFrame.
    auto *action = new QWidgetAction(this);
    action->setDefaultWidget(menuFrame);
    addAction(action);

    const QString family = getAppFontFamilyQuoted();
    auto *layout = new QVBoxLayout(menuFrame);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(2);
    auto *titleLabel = new QLabel(title, menuFrame);
    titleLabel->setFixedHeight(30);
    titleLabel->setStyleSheet(
        QStringLiteral("QLabel{font: 18px %1; color:rgb(255,255,255); font-weight:600;}").arg(family));
    layout->addWidget(titleLabel);
    auto *hint = new QLabel(tr("屏幕位置及分辨率请在操作系统中设置"), menuFrame);
    hint->setWordWrap(true);
    const int lang = getAppLang();
    // The hint wraps, and these two languages get twice the height, room for a second line.
    hint->setFixedHeight(lang == EnglishLangId || lang == RussianLangId ? 48 : 24);
    hint->setStyleSheet(
        QStringLiteral("QLabel{font: 14px %1; color:rgba(255,250,250,153); font-weight:400;}").arg(family));
    layout->addWidget(hint);
    layout->addStretch();
    screensContainer = new QFrame(menuFrame);
    screensContainer->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(screensContainer);
}

// Places the menu above the button with a gap of 2 px, the same spot that the button passes to
// exec.
void ScreenSelectMenu::updatePosition()
{
    if (QWidget *button = parentWidget())
        move(button->mapToGlobal(QPoint(0, -height() - 2)));
}

void ScreenSelectMenu::clearScreens()
{
    while (!screenFrames.isEmpty()) {
        ScreenSelectFrame *frame = screenFrames.takeLast();
        disconnect(frame, nullptr, this, nullptr);
        // Deletes at once, not through deleteLater, so the screens must not be replaced while one
        // of these frames is still handling its press.
        delete frame;
    }
}

void ScreenSelectMenu::setScreens(const QList<QRect> &screens)
{
    // Without this reset, selecting the same index again would return early in selectScreen and
    // leave the new frames unchecked. No signal is emitted here.
    currentIndex = -1;
    clearScreens();
    // The bounds start at 0, so they always include the origin; screens left of or above it make
    // left or top negative, and subtracting these below shifts the map back to 0.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int largestSide = 1;
    for (int i = 0; i < screens.size(); ++i) {
        const QRect &screen = screens.at(i);
        auto *frame = new ScreenSelectFrame(i, screen, screensContainer);
        connect(frame, &BaseScreenCheckFrame::changeToChecked, this, &ScreenSelectMenu::onScreenChecked);
        screenFrames.append(frame);
        left = std::min(left, screen.left());
        top = std::min(top, screen.top());
        right = std::max(right, screen.right());
        bottom = std::max(bottom, screen.bottom());
        largestSide = std::max({largestSide, screen.width(), screen.height()});
    }
    // The longest side of any screen becomes 200 px. Two 1920 x 1080 screens side by side give a
    // container of 404 x 117 and a menu of 500 x 267, as 484 is under the minimum width. With no
    // screens the scale is 200 and the container 5 x 5.
    const double scale = 200.0 / largestSide;
    screensContainer->setFixedSize(int((right - left) * scale + 5), int((bottom - top) * scale + 5));
    menuFrame->setFixedSize(std::max(screensContainer->width() + 80, 500), screensContainer->height() + 150);
    setFixedSize(menuFrame->size());
    for (ScreenSelectFrame *frame : qAsConst(screenFrames)) {
        const QRect screen = frame->getScreenRect();
        // The 10 px taken off each size separate neighbouring screens; the lower bound of 0 keeps
        // very small screens from getting a negative size.
        frame->setGeometry(int((screen.x() - left) * scale), int((screen.y() - top) * scale),
                           std::max(0, int(screen.width() * scale - 10)), std::max(0, int(screen.height() * scale - 10)));
        frame->show();
    }
}

// An index that no frame has unchecks them all and is still stored and announced. Selecting the
// current index does nothing.
void ScreenSelectMenu::selectScreen(int index)
{
    if (index == currentIndex)
        return;
    currentIndex = index;
    for (ScreenSelectFrame *frame : qAsConst(screenFrames))
        frame->setChecked(frame->getScreenIndex() == index);
    update();
    emit screenIndexChaned();
}

void ScreenSelectMenu::onScreenChecked()
{
    if (auto *frame = qobject_cast<ScreenSelectFrame *>(sender()))
        selectScreen(frame->getScreenIndex());
    // A choice closes the menu, as a click outside does.
    hide();
}

ScreenSelectButton::ScreenSelectButton(QWidget *parent)
    : KivAppHoverFrame(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    font = getAppFont(14, QFont::Normal);
    title = tr("切换屏幕");
    textWidth = std::max(60, int(TavrimelApp::getTextWidth(title, 14)));

    menu = new ScreenSelectMenu(this, title);
    menu->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    menu->setAttribute(Qt::WA_TranslucentBackground);
    keepWindowOpaqueWithoutCompositing(menu, QColor(5, 5, 5));
    // aboutToHide comes while the menu is still closing; the queued connection lets the button
    // shrink afterwards, from the event loop.
    connect(menu, &QMenu::aboutToHide, this, &ScreenSelectButton::onMenuHidden, Qt::QueuedConnection);
    connect(menu, &ScreenSelectMenu::screenIndexChaned, this, &ScreenSelectButton::onScreenIndexChaned);
    updateExpanded();
}

ScreenSelectButton::~ScreenSelectButton()
{
    // The menu still exists here, so its signals are cut off before the button's own members go.
    disconnect(menu, nullptr, this, nullptr);
}

// Wide while hovered or while the menu is open: a textWidth of 60 gives 136 px. The expanded flag
// is kept for paintEvent, which picks the shape and the title by it.
void ScreenSelectButton::updateExpanded()
{
    const bool wide = menuShown || isHovered();
    setFixedSize(wide ? textWidth + 76 : ButtonSize, ButtonSize);
    if (wide != expanded) {
        expanded = wide;
        update();
    }
}

void ScreenSelectButton::onHoverChanged(bool)
{
    updateExpanded();
}

void ScreenSelectButton::mousePressEvent(QMouseEvent *event)
{
    KivAppHoverFrame::mousePressEvent(event);
    if (menu->screenCount() < 2)
        return;
    // Set before exec, which blocks until the menu closes, so the button stays wide when the
    // pointer moves onto the menu.
    menuShown = true;
    updateExpanded();
    menu->exec(mapToGlobal(QPoint(0, -menu->height() - 2)));
}

void ScreenSelectButton::onMenuHidden()
{
    menuShown = false;
    // The pointer may have left the button while the popup was open, so the hover state is cleared
    // before the width is worked out.
    setHovered(false);
    updateExpanded();
}

void ScreenSelectButton::onScreenIndexChaned()
{
    update();
    emit screenIndexChaned(menu->getCurrentIndex());
}

void ScreenSelectButton::paintEvent(QPaintEvent *)
{
    // With fewer than two screens there is nothing to switch, so the button stays invisible but
    // keeps its place in the layout.
    if (menu->screenCount() < 2)
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const int h = height();
    QPainterPath shape;
    if (expanded)
        shape.addRoundedRect(QRectF(rect()), h / 2.0, h / 2.0);
    else
        shape.addEllipse(QRectF(rect()));
    painter.fillPath(shape, QColor(215, 234, 255, 52));

    // The icon and number keep this left square in both states, so they do not move when the
    // button widens; the title starts right after it.
    const QRect square(0, 0, h, h);
    const QPixmap image = scaledImage(QStringLiteral(":/images/images/capturer_desktop_screen.png"), square.size());
    painter.drawPixmap(square.topLeft() + QPoint((h - image.width()) / 2, (h - image.height()) / 2), image);
    painter.setFont(getAppFont(10, QFont::Bold));
    painter.setPen(QColor(43, 43, 43));
    painter.drawText(square, Qt::AlignCenter, QString::number(menu->getCurrentIndex() + 1));
    if (expanded) {
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(QRect(square.right() + 1, 0, textWidth, h), Qt::AlignCenter, title);
    }
}

} // namespace TavrimelApp
