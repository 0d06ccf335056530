/*
 * Paints a plug-in as a card with picture, icon and connection badge, and offers Play and Option
 * buttons while it is hovered. Hovering also animates a scale factor, whose setter asks for a
 * repaint, and paintEvent derives the card's size from that factor. A timer polls the plug-in's
 * heartbeat and repaints when the connected state flips. The clicks use the services handed over
 * in needs, by default the run manager's; where these are missing, Play only logs and the sleep
 * and start-up checks are skipped.
 */
#include "kivthirdpartyshortcut.h"

#include "kiv3rdpartyinterfacessetting.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapppicture.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivapprunmgr/ikivappplayingmodes.h"
#include "kivapprunmgr/kivapprunoptioncache.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "kivqtlogger.h"
#include "kivthirdpartyoptiondialogs.h"
#include "sharedmemory/qtsharedmemoryheartbeat.h"
#include "utility/qtthreadtimer.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include <cmath>

namespace TavrimelApp {

namespace {

constexpr int MinScalePercent = 60;
constexpr int MaxScalePercent = 100;
constexpr int RestingScalePercent = 95;
// Time grows with distance, so a full and an interrupted change run at the same speed: 95 to 100
// takes 5 * 15 = 75 ms.
constexpr int AnimationMsPerPercent = 15;
constexpr double CornerDiameter = 32;
constexpr double BadgeHeight = 45;
constexpr int BadgeFontPixels = 16;
constexpr int BadgeFontWeight = 75;
const QSize CardSize(360, 500);
const QSizeF IconBox(240, 72);
constexpr double IconBottomGap = 60;

QString pluginName(const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *info)
{
    return info ? info->name : QString();
}

// Traces the badge counter-clockwise from the top edge: rounded top left corner, square bottom
// left, then a right edge that leans outwards toward the top. The lower right arc ends at 270 + 55
// = 325 degrees, which is the -35 at which the small top right arc begins, and arcTo joins the two
// with a straight line. Closing the path draws the top edge.
QPainterPath badgePath(const QRectF &badge)
{
    const double left = badge.left();
    const double top = badge.top();
    const double right = badge.right();
    const double bottom = badge.bottom();
    QPainterPath path;
    path.moveTo(left + CornerDiameter, top);
    path.arcTo(QRectF(left, top, CornerDiameter, CornerDiameter), 90, 90);
    path.lineTo(left, bottom);
    path.lineTo(right - CornerDiameter, bottom);
    path.arcTo(QRectF(right - 48, bottom - 32, 32, 32), 270, 55);
    path.arcTo(QRectF(right - 16, top, 8, 8), -35, 125);
    path.closeSubpath();
    return path;
}

} // namespace

// All or nothing: without a run manager or its option cache the needs stay empty, so the card
// tests the pointers it calls through.
KivThirdPartyCardNeeds KivThirdPartyCardNeeds::ofRunMgr()
{
    TavrimelAppRunMgr *runMgr = getTavrimelAppRunMgr();
    KivAppRunOptionCache *options = runMgr ? runMgr->runOptionCache() : nullptr;
    if (!options)
        return {};
    return {runMgr, options, options->getChromaGroupRunCache(), runMgr->appModeHolder()};
}

KivThirdPartyShortcut::KivThirdPartyShortcut(const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *interfaceInfo,
                                             QWidget *parent)
    : KivThirdPartyShortcut(interfaceInfo, parent, KivThirdPartyCardNeeds::ofRunMgr())
{
}

KivThirdPartyShortcut::KivThirdPartyShortcut(const KivQtCommonLib::Kiv3rdPartyInterfaceInfo *interfaceInfo,
                                             QWidget *parent, const KivThirdPartyCardNeeds &needs)
    : KivAppHoverFrame(parent),
      interfaceInfo(interfaceInfo),
      heartbeatName(QStringLiteral("KIV_PLUGIN_HEARTBEAT_") + pluginName(interfaceInfo)),
      needs(needs)
{
    setFixedSize(CardSize);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (interfaceInfo) {
        shortcutImage = KivAppPicture::load(interfaceInfo->shortcut);
        iconImage = KivAppPicture::load(interfaceInfo->icon);
    }

    buttonLayout = new QVBoxLayout(this);
    buttonLayout->setContentsMargins(30, 30, 30, 30);
    buttonLayout->addSpacing(30);
    buttonLayout->setSpacing(20);
    buttonLayout->addStretch();
    m_playButton = new KivAppPushButton(1, tr("Play"), this);
    m_optionButton = new KivAppPushButton(0, tr("Option"), this);
    for (KivAppPushButton *button : {m_playButton, m_optionButton}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setFixedHeight(48);
        buttonLayout->addWidget(button);
    }
    connect(m_playButton, &KivAppPushButton::clicked, this, &KivThirdPartyShortcut::onBtnPlayClicked);
    connect(m_optionButton, &KivAppPushButton::clicked, this, &KivThirdPartyShortcut::onBtnOptionClicked);
    setStyleSheet(QStringLiteral("QFrame{background:transparent; border-radius:0px;font: 16px %1; font-weight:500; "
                                 "color:rgba(255,255,255,200);} ")
                      .arg(getAppFontFamilyQuoted()));

    m_scaleAnimation = new QPropertyAnimation(this, "scalePercent");
    // Sets the starting look: the buttons' visibility and the scale to move to. It uses both
    // buttons and the animation, so it has to come after their creation.
    onHoverChanged(isHovered());

    connectTimer = new KivQtCommonLib::QtThreadTimer();
    // Ticks come from the timer's thread; the check, its log line and the repaint run here.
    connect(connectTimer, &KivQtCommonLib::QtThreadTimer::timeout, this, &KivThirdPartyShortcut::checkConnectStatus,
            Qt::QueuedConnection);
    connectTimer->start(CheckIntervalMs);
}

KivThirdPartyShortcut::~KivThirdPartyShortcut()
{
    // Goes first, so that no animation step can change the scale of a card that is being taken
    // down.
    delete m_scaleAnimation;
    connectTimer->stop();
    delete connectTimer;
    for (KivAppPushButton *button : {m_playButton, m_optionButton}) {
        // Cuts the connections before the delete, so nothing a button emits while it dies reaches
        // this card. Deleting a child also takes it off the parent's list, so the base destructor
        // does not delete it again.
        disconnect(button, nullptr, this, nullptr);
        delete button;
    }
}

int KivThirdPartyShortcut::scalePercent() const
{
    return static_cast<int>(scale * 100);
}

void KivThirdPartyShortcut::setScalePercent(int percent)
{
    percent = qBound(MinScalePercent, percent, MaxScalePercent);
    if (percent == scalePercent())
        return;
    scale = percent / 100.0;
    update();
}

unsigned int KivThirdPartyShortcut::ctrlFlag() const
{
    return interfaceInfo ? interfaceInfo->ctrlflag : 0;
}

bool KivThirdPartyShortcut::isConnected() const
{
    return connected;
}

void KivThirdPartyShortcut::onBtnPlayClicked()
{
    if (!needs.playingModes) {
        KIV_LOG_WARN(QStringLiteral("[%1] not started: the program is not running").arg(pluginName(interfaceInfo)));
        return;
    }
    needs.playingModes->startPlaying(static_cast<int>(ctrlFlag()), true);
}

// The order matters: the start-up check has to see the lights as the dialog left them. It also
// runs when no dialog was opened.
void KivThirdPartyShortcut::onBtnOptionClicked()
{
    // This card's own entry: another entry may carry the same flag with its own title and address.
    execThirdPartyOptionDialog(interfaceInfo, nullptr, needs.chromaCache, needs.appMode);
    // A start-up mode whose lights were all deselected in the dialog is dropped.
    if (needs.playingModes)
        needs.playingModes->checkAppModeStartup();
}

void KivThirdPartyShortcut::checkConnectStatus()
{
    // During sleep no beat is checked and the badge keeps the last known state.
    if (needs.systemSleep && needs.systemSleep->isSystemSleep())
        return;
    // A plug-in counts as connected only once its own beat was seen: the grace that supervision
    // gives a new or reset checker would show a plug-in that never ran as connected.
    const bool alive = KivQtCommonLib::QtSharedMemoryHeartBeatChecker::CheckHeartBeatWithoutGrace(heartbeatName, 1);
    if (alive == connected)
        return;
    KIV_LOG_INFO(QStringLiteral("[%1] connect state changed to [%2]")
                     .arg(pluginName(interfaceInfo), alive ? QStringLiteral("connected") : QStringLiteral("unconnected")));
    connected = alive;
    update();
}

void KivThirdPartyShortcut::onHoverChanged(bool hovered)
{
    m_playButton->setVisible(hovered);
    m_optionButton->setVisible(hovered);
    update();
    // A running animation is halted first, so the new one starts from the scale reached so far.
    // Leaving at 98 percent runs 98 to 95 in 3 * 15 = 45 ms.
    if (m_scaleAnimation->state() == QAbstractAnimation::Running)
        m_scaleAnimation->stop();
    const int from = scalePercent();
    const int to = hovered ? MaxScalePercent : RestingScalePercent;
    if (from == to)
        return;
    m_scaleAnimation->setStartValue(from);
    m_scaleAnimation->setEndValue(to);
    m_scaleAnimation->setDuration(std::abs(from - to) * AnimationMsPerPercent);
    m_scaleAnimation->start();
}

void KivThirdPartyShortcut::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    // At the resting 95 percent the 360 by 500 card is drawn 340 by 473, at 100 percent 358 by
    // 498; the 2 pixels leave some room for the border inside the widget.
    const QSizeF size(width() * scale - 2, height() * scale - 2);
    QRectF card(QPointF(), size);
    card.moveCenter(QRectF(rect()).center());

    QPainterPath outline;
    outline.addRoundedRect(card, CornerDiameter / 2, CornerDiameter / 2);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawPath(outline);
    // From here on picture, icon and badge are cut at the rounded corners. The border was drawn
    // before, so its outer half is not cut, and the picture goes over its inner half.
    painter.setClipPath(outline);

    if (!shortcutImage.isNull())
        painter.drawPixmap(card, shortcutImage, QRectF(shortcutImage.rect()));
    if (!isHovered() && !iconImage.isNull()) {
        // Fits the icon into 240 by 72 without distortion: 480 by 96 becomes 240 by 48.
        const QSizeF iconSize = QSizeF(iconImage.size()).scaled(IconBox, Qt::KeepAspectRatio);
        QRectF icon(QPointF(), iconSize);
        icon.moveLeft(card.center().x() - iconSize.width() / 2);
        icon.moveBottom(card.bottom() - IconBottomGap);
        painter.drawPixmap(icon, iconImage, QRectF(iconImage.rect()));
    }
    paintStateBadge(painter, card);
}

void KivThirdPartyShortcut::paintStateBadge(QPainter &painter, const QRectF &card)
{
    const QString text = connected ? tr("已连接") : tr("未连接");
    const QFont font = getAppFont(BadgeFontPixels, BadgeFontWeight, QFont::StyleNormal);
    const double textWidth = QFontMetricsF(font).horizontalAdvance(text);
    // The extra 64 are 16 before the text, 16 after it and 32 for the leaning right edge, which
    // begins at right - 32 in badgePath.
    const QRectF badge(card.left(), card.top(), textWidth + 64, BadgeHeight);
    painter.setPen(Qt::NoPen);
    if (connected) {
        QLinearGradient gradient(0, 0, badge.width(), badge.height());
        gradient.setColorAt(0, QColor(163, 194, 255));
        gradient.setColorAt(1, QColor(124, 214, 253));
        painter.setBrush(gradient);
    } else {
        painter.setBrush(QColor(141, 141, 153));
    }
    painter.drawPath(badgePath(badge));
    painter.setFont(font);
    painter.setPen(connected ? QColor(32, 26, 34) : QColor(Qt::white));
    painter.drawText(QRectF(badge.left() + 16, badge.top(), textWidth + 16, badge.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text);
}

} // namespace TavrimelApp
