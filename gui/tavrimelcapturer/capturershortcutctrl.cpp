/*
 * Draws the capture modes' cards and turns a click on one into starting or editing its mode. A
 * single frame index from 1 to 25 drives the picture: hovering animates it, its setter asks for a
 * repaint, and painting derives the logo, the fades and the text positions from it. Button,
 * animation and geometry are built at the first show, when the subclass's virtual functions can be
 * called. Clicks ask the playing modes afresh whether lights are enabled, while painting uses a
 * cached answer that updateBtnPlay() renews.
 */
#include "capturershortcutctrl.h"

#include "desktopcapturereditdialog.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivapprunmgr/ikivappplayingmodes.h"

#include <QEvent>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace TavrimelApp {

namespace {

// The card's images, decoded once: the 25 frames of both cards do not fit Qt's pixmap cache.
const QPixmap &capturerImage(const QString &name)
{
    // Keyed by the bare image name and never emptied. There is no lock, so this belongs to the GUI
    // thread, like QPixmap itself. Use the returned reference at once, since a later insert may
    // rehash.
    static QHash<QString, QPixmap> images;
    auto it = images.find(name);
    if (it == images.end())
        it = images.insert(name, QPixmap(QStringLiteral(":/capturer/images/capturer/%1.png").arg(name)));
    return it.value();
}

// QColor accepts channels from 0 to 255 only. With 25 frames the alphas passed in already run from
// 15 to 255, so the clamp matters once FrameCount or the formulas change.
int clampAlpha(int alpha)
{
    return std::clamp(alpha, 0, 255);
}

} // namespace

CapturerShortcutCtrl::CapturerShortcutCtrl(QWidget *parent, IKivAppPlayingModes *playingModes)
    : KivAppHoverFrame(parent), m_playingModes(playingModes)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(386, 580);
    setCursor(Qt::ArrowCursor);
}

// The animation and the button are children, deleted only in the QWidget destructor when this
// class's part is gone. Stopping the one and unhooking the other first keeps them from calling
// back into it. Both are null if the card was never shown.
CapturerShortcutCtrl::~CapturerShortcutCtrl()
{
    if (m_logoAnimation)
        m_logoAnimation->stop();
    if (m_editButton)
        m_editButton->removeEventFilter(this);
}

void CapturerShortcutCtrl::setLogoIndex(int index)
{
    const int clamped = std::clamp(index, 1, FrameCount);
    if (clamped == m_logoIndex)
        return;
    m_logoIndex = clamped;
    update();
}

void CapturerShortcutCtrl::initUI()
{
    // Must run once only, as a widget takes just one layout; showEvent() sees to that.
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_editButton = new QPushButton(this);
    m_editButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_editButton->setCursor(Qt::PointingHandCursor);
    m_editButton->setStyleSheet(
        QStringLiteral("QPushButton{background:transparent; border-image:url(:/capturer/images/capturer/card_edit_%1.png);}"
                       "QPushButton:hover{border-image:url(:/capturer/images/capturer/card_edit_%1_hover.png);}")
            .arg(cardName()));
    // Queued, so the button finishes handling its click before the slot runs, which for the
    // desktop card stays in a modal dialog.
    connect(m_editButton, &QPushButton::clicked, this, &CapturerShortcutCtrl::needEditCapturer, Qt::QueuedConnection);
    m_editButton->installEventFilter(this);
    layout->addWidget(m_editButton);
    // The property is looked up by name at run time, so the string has to match the Q_PROPERTY
    // declaration.
    m_logoAnimation = new QPropertyAnimation(this, "logoIndex", this);
    m_logoAnimation->setDuration(500);
    // Comes last because it sets the margins of the layout made above.
    updateGeometryParts();
}

// Derives the hit areas and the pill from the widget's size. At 386 x 580 the body is 510 high
// from y = 69, below a strip that only the logo reaches, and the edit square is 64 wide at x =
// 322.
void CapturerShortcutCtrl::updateGeometryParts()
{
    const int w = width();
    const int h = height();
    const double bodyHeight = 0.88 * h;
    m_bodyRect = QRect(0, int(h - bodyHeight), w, int(bodyHeight));
    const int s = w / 6;
    m_editSquare = QRect(m_bodyRect.x() + m_bodyRect.width() - s, m_bodyRect.top(), s, s);
    // The margins leave just the edit square free, so the expanding button fills it: 322 on the
    // left, 69 above and 447 below for the fixed size.
    if (QLayout *layout = this->layout())
        layout->setContentsMargins(m_editSquare.left(), m_editSquare.top(), 0, h - (m_editSquare.top() + s));

    // The pill's height is capped: a 510.4 high body would give about 109, so 76 is used. The
    // inset, about 23, is the gap at the sides and also below the pill.
    const double p = std::min(bodyHeight * 3 / 14, 76.0);
    const double m = 0.88 * m_bodyRect.width();
    const double inset = (m_bodyRect.width() - m) / 2;
    const QRectF pill(m_bodyRect.left() + inset, m_bodyRect.top() + m_bodyRect.height() - inset - p, m, p);
    m_pillPath = QPainterPath();
    // Runs from the top left counter-clockwise round the left end, along the bottom and up round
    // the right end; closing the path draws the top edge.
    m_pillPath.moveTo(pill.left() + p / 2, pill.top());
    m_pillPath.arcTo(QRectF(pill.left(), pill.top(), p, p), 90, 180);
    m_pillPath.lineTo(pill.right() - p / 2, pill.bottom());
    m_pillPath.arcTo(QRectF(pill.right() - p, pill.top(), p, p), 270, 180);
    m_pillPath.closeSubpath();
}

void CapturerShortcutCtrl::onHoverChanged(bool hovered)
{
    setCursor(hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!m_logoAnimation)
        return;
    // Stopped before the index is read, so a reversal starts from the frame now shown. Time is 16
    // ms per frame left: 384 ms for the full way, but 144 ms when the pointer leaves at frame 10.
    m_logoAnimation->stop();
    const int start = m_logoIndex;
    const int end = hovered ? FrameCount : 1;
    if (start == end)
        return;
    m_logoAnimation->setStartValue(start);
    m_logoAnimation->setEndValue(end);
    m_logoAnimation->setDuration(FrameMs * std::abs(end - start));
    m_logoAnimation->start();
}

// The edit square belongs to its button and the strip above the body to nobody, so neither counts
// as the card.
bool CapturerShortcutCtrl::containsGlobalPos(QPoint global)
{
    const QPoint local = mapFromGlobal(global);
    return m_bodyRect.contains(local) && !m_editSquare.contains(local);
}

bool CapturerShortcutCtrl::eventFilter(QObject *watched, QEvent *event)
{
    // Entering the edit button ends the card's hover, in line with containsGlobalPos(). The event
    // still goes on to the base class.
    if (watched == m_editButton && (event->type() == QEvent::HoverEnter || event->type() == QEvent::Enter))
        setHovered(false);
    return KivAppHoverFrame::eventFilter(watched, event);
}

void CapturerShortcutCtrl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !containsGlobalPos(event->globalPos()))
        return;
    // Without playing modes a click leads to the editor too. needStartCapturer() makes the same
    // choice without the position test.
    if (m_playingModes && m_playingModes->hasPlayingDevices(ctrlFlag()))
        m_playingModes->startPlaying(ctrlFlag(), true);
    else
        needEditCapturer();
}

void CapturerShortcutCtrl::needStartCapturer()
{
    if (!m_playingModes || !m_playingModes->hasPlayingDevices(ctrlFlag()))
        needEditCapturer();
    else
        m_playingModes->startPlaying(ctrlFlag(), true);
}

void CapturerShortcutCtrl::updateBtnPlay()
{
    if (!m_playingModes)
        return;
    // Runs before the query, so the answer is read after the startup check.
    m_playingModes->checkAppModeStartup();
    const bool has = m_playingModes->hasPlayingDevices(ctrlFlag());
    if (has == m_hasDevices)
        return;
    m_hasDevices = has;
    update();
}

QPixmap CapturerShortcutCtrl::renderCard()
{
    QPixmap pixmap(size());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    painter.drawPixmap(m_bodyRect, capturerImage(QStringLiteral("card_bg_%1").arg(cardName())));
    // The frame number is padded to two digits, so frame 7 of the music card is
    // card_logo_music_07. The logo covers the whole card, not just the body.
    painter.drawPixmap(rect(), capturerImage(QStringLiteral("card_logo_%1_%2")
                                                 .arg(cardName())
                                                 .arg(m_logoIndex, 2, 10, QLatin1Char('0'))));
    paintPill(painter);
    return pixmap;
}

// Blends the resting pill, with its title and icon, into a white one with the action text as the
// frame index n rises. All of it is clipped to the pill's outline.
void CapturerShortcutCtrl::paintPill(QPainter &painter)
{
    const int n = m_logoIndex;
    painter.save();
    painter.setClipPath(m_pillPath);
    const QRectF r = m_pillPath.boundingRect();
    if (n < FrameCount)
        painter.fillRect(r, QColor(0, 0, 0, 178));
    // Opacity a grows evenly from 15 to 255, while e, the share of the way the texts have moved,
    // grows with the cube: at frame 13 it is (12/24)³ = 0.125, so they start slowly and finish
    // fast.
    const int a = 10 * n + 5;
    const double e = std::pow(n - 1, 3) / std::pow(FrameCount - 1, 3);

    // For a pill 76 high, k is 66, the gap g is 5 and the icon's side d is 66. The title area
    // starts 30 in and ends 8 before the icon.
    const int k = int(std::min(r.height() - 6, 66.0));
    const int g = int((r.height() - k) / 2);
    const int d = int(r.height() - 2 * g);
    const QRect circle(int(r.right() - g - d), int(r.top() + g), d, d);
    const QRectF titleArea(r.x() + 30, r.y(), r.width() - 30 - g - d - 8, r.height());
    const double titleSize = getFitFontPixelSize(title(), 22, titleArea.width() - 2, true);

    // True up to frame 24, where a is 245. The white laid over the icon thickens with a, and at
    // frame 25 the icon is left out altogether.
    if (a <= 254) {
        QPainterPath disc;
        disc.addEllipse(QRectF(circle.x() + 1, circle.y() + 1, circle.width() - 2, circle.height() - 2));
        painter.save();
        // Intersecting keeps the pill's clip in force; the default operation would replace it.
        painter.setClipPath(disc, Qt::IntersectClip);
        painter.drawPixmap(circle, capturerImage(QStringLiteral("card_%1_%2")
                                                     .arg(cardName(), m_hasDevices ? QStringLiteral("play")
                                                                                   : QStringLiteral("add"))));
        painter.restore();
        painter.fillPath(disc, QColor(255, 255, 255, a));
    }
    if (n > 1) {
        // Radius of the white circle spreading from the middle of the right edge: half the pill's
        // width at frame 13. At the last frame it equals the full width and a rectangle is filled
        // instead.
        const double s = (n - 1) * r.width() / (FrameCount - 1);
        QPainterPath grow;
        if (n == FrameCount)
            grow.addRect(QRectF(r.right() - s, r.top(), r.width(), r.height()));
        else
            grow.addEllipse(QPointF(r.right(), r.center().y()), s, s);
        painter.fillPath(grow, QColor(255, 255, 255, clampAlpha(a)));

        const QString action = m_hasDevices ? tr("Start") : tr("Add device first");
        const double actionSize = getFitFontPixelSize(action, 22, r.width() - 70, true);
        const double t = getTextWidth(action, actionSize, true) + 2;
        QColor color = cardColor();
        color.setAlpha(clampAlpha(a));
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
        painter.setPen(color);
        painter.setFont(getAppFont(actionSize, QFont::Bold));
        // The box is as wide as the text, so moving the box moves the text: from the title's left
        // edge at e = 0 to the pill's centre at e = 1. The title below moves by the same formula.
        painter.drawText(QRectF(titleArea.x() + (r.center().x() - t / 2 - titleArea.x()) * e, r.top(), t, r.height()),
                         Qt::AlignCenter | Qt::TextSingleLine, action);
        painter.restore();
    }
    // Counterpart of a: the title fades from 255 at rest to 15 at the last frame, while the action
    // text fades in.
    const int titleAlpha = 265 - 10 * n;
    if (titleAlpha > 0) {
        const double titleWidth = getTextWidth(title(), titleSize, true) + 2;
        painter.setPen(QColor(255, 255, 255, clampAlpha(titleAlpha)));
        painter.setFont(getAppFont(titleSize, QFont::Bold));
        painter.drawText(QRectF(titleArea.x() + (r.center().x() - titleWidth / 2 - titleArea.x()) * e, titleArea.top(),
                                titleWidth, titleArea.height()),
                         Qt::AlignCenter | Qt::TextSingleLine, title());
    }
    painter.restore();
}

void CapturerShortcutCtrl::paintEvent(QPaintEvent *event)
{
    {
        // The scope ends this painter before the base class paints, since a widget can have only
        // one active painter at a time.
        QPainter painter(this);
        painter.drawPixmap(0, 0, renderCard());
    }
    KivAppHoverFrame::paintEvent(event);
}

void CapturerShortcutCtrl::resizeEvent(QResizeEvent *event)
{
    KivAppHoverFrame::resizeEvent(event);
    // Earlier resizes need no handling, as initUI() works out the geometry from the size at first
    // show.
    if (m_initialised)
        updateGeometryParts();
}

void CapturerShortcutCtrl::showEvent(QShowEvent *event)
{
    KivAppHoverFrame::showEvent(event);
    if (!m_initialised) {
        initUI();
        m_initialised = true;
    }
    // Repeated at every show, so that changes made while the card was hidden are picked up.
    updateBtnPlay();
}

AudioCapturerShortcutCtrl::AudioCapturerShortcutCtrl(QWidget *parent, IKivAppPlayingModes *playingModes)
    : CapturerShortcutCtrl(parent, playingModes)
{
}

void AudioCapturerShortcutCtrl::initUI()
{
    CapturerShortcutCtrl::initUI();
    // The button exists only after the base class's initUI(), hence the order.
    editButton()->hide();
}

QString AudioCapturerShortcutCtrl::cardName()
{
    // Goes into the image names, as in card_bg_music, so it has to match the resources.
    return QStringLiteral("music");
}

int AudioCapturerShortcutCtrl::ctrlFlag()
{
    return 4;
}

QString AudioCapturerShortcutCtrl::title()
{
    return tr("AudioCapturer Title");
}

QColor AudioCapturerShortcutCtrl::cardColor()
{
    return QColor(132, 69, 181);
}

void AudioCapturerShortcutCtrl::needEditCapturer()
{
    if (m_playingModes)
        m_playingModes->startPlaying(ctrlFlag(), false);
    updateBtnPlay();
}

DesktopCapturerShortcutCtrl::DesktopCapturerShortcutCtrl(QWidget *parent, IKivAppPlayingModes *playingModes,
                                                         IKivAppDesktopCaptureSettings *captureSettings,
                                                         IKivAppModeHolder *appMode)
    : CapturerShortcutCtrl(parent, playingModes)
    , captureSettings(captureSettings)
    , appMode(appMode)
{
}

QString DesktopCapturerShortcutCtrl::cardName()
{
    return QStringLiteral("desktop");
}

int DesktopCapturerShortcutCtrl::ctrlFlag()
{
    return CtrlFlagDesktopCapture;
}

QString DesktopCapturerShortcutCtrl::title()
{
    return tr("DesktopCapturer Title");
}

QColor DesktopCapturerShortcutCtrl::cardColor()
{
    // Colour of the action text; paintPill() replaces its alpha with that of the frame.
    return QColor(83, 69, 174);
}

void DesktopCapturerShortcutCtrl::needEditCapturer()
{
    DesktopCapturerEditDialog dialog(captureSettings, appMode);
    // Returns when the dialog closes, so the refresh after it sees the lights as the editor left
    // them.
    dialog.exec(nullptr);
    updateBtnPlay();
}

} // namespace TavrimelApp
