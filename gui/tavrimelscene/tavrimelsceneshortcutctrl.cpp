/*
 * Draws one scene as a clickable tile that applies the scene on a left press and plays a progress
 * animation in place of its name. The tile works from copies of the scene's id, name and logo, so
 * later changes reach it through updateFromScene() or a rebuild. The base class makes the parts
 * and runs the animation; the home page and management variants arrange them and decide what the
 * option button does. Which buttons show depends on hover and on whether statusIcon is showing, so
 * they are updated after hover changes and after animation ticks.
 */
#include "tavrimelsceneshortcutctrl.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapplogoctrl.h"
#include "kivappcommon/kivappplaintext.h"
#include "kivappcommon/kivapptoastwidget.h"
#include "kivappcommon/kivapptooltip.h"
#include "tavrimelsceneinfo.h"
#include "tavrimelscenerunmgr.h"
#include "utility/qtthreadtimer.h"

#include <qdrawutil.h>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace TavrimelApp {

namespace {

constexpr int OptionButtonSize = 26;
constexpr int TipBelow = 4;
constexpr int BarHeight = 36;
// The corner radius of the card's image.
constexpr int CardCorner = 20;

// arg() fills each occurrence of the lowest marker left, so the hover rule gets the same colour as
// the normal one, at alpha 200. The radius is half the size, 26 / 2 = 13, which makes the button
// round.
QString optionButtonStyle(const QString &image, const QColor &colour)
{
    return QStringLiteral("QPushButton{border-image:url(%1); background:rgb(%2,%3,%4); border:0px; border-radius:%5px;}"
                          "QPushButton:hover{background:rgba(%2,%3,%4,200)}")
        .arg(image)
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(OptionButtonSize / 2);
}

} // namespace

// A null scene leaves the id, name and logo unset. No layout is made for the tile itself: each
// subclass places logoCtrl, nameLabel and optionBar in its own.
TavrimelSceneShortcutCtrl::TavrimelSceneShortcutCtrl(const TavrimelSceneInfo *scene, int logoSize)
{
    if (scene) {
        sceneId = scene->getId();
        sceneName = scene->getName();
        sceneLogo = scene->getLogo();
    }
    // The style sheet below selects the card by this name, which keeps its rule off the child
    // frames; the two have to change together.
    setObjectName(QStringLiteral("TavrimelSceneShortcutCtrl"));
    // The card's image is painted by paintEvent, which keeps its corners at any width.
    setStyleSheet(QStringLiteral("QFrame#TavrimelSceneShortcutCtrl{border-image:url(); background:transparent; "
                                 "border-radius:20px;}QLabel{border-image:url(); background:transparent; "
                                 "color:rgba(255,255,255,225); font: 16px %1; font-weight:500;}")
                      .arg(getAppFontFamilyQuoted()));
    setCursor(Qt::PointingHandCursor);
    logoCtrl = new KivAppLogoCtrl(sceneLogo, logoSize, KivAppLogoCtrl::Plain);
    logoCtrl->setParent(this);
    nameLabel = new QLabel(this);
    nameLabel->setTextFormat(Qt::PlainText);
    nameLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    nameLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    nameLabel->setContentsMargins(10, 0, 10, 0);

    optionBar = new QFrame(this);
    optionBar->setStyleSheet(QStringLiteral("QFrame{background:transparent; border-image:url();}"));
    optionBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    optionBar->setFixedHeight(BarHeight);
    optionBarLayout = new QHBoxLayout(optionBar);
    optionBarLayout->setContentsMargins(0, 6, 6, 0);
    optionBarLayout->setSpacing(6);
    optionBarLayout->addStretch();
    statusIcon = new QFrame(optionBar);
    statusIcon->setFixedSize(28, 28);
    // Hidden explicitly, or it would appear along with its parent. updateOptionButton() takes the
    // hidden state to mean that no animation is running.
    statusIcon->hide();
    optionBarLayout->addWidget(statusIcon, 0, Qt::AlignLeft | Qt::AlignTop);

    applyTimer = new KivQtCommonLib::QtThreadTimer();
}

// The timer has no parent and is deleted by hand, after its signals are cut off and it is stopped.
// The tip is removed while optionButton still exists: child widgets are deleted only later, in the
// QWidget destructor.
TavrimelSceneShortcutCtrl::~TavrimelSceneShortcutCtrl()
{
    disconnect(applyTimer, nullptr, this, nullptr);
    applyTimer->stop();
    delete applyTimer;
    if (optionButton)
        KivAppToolTip::removeTip(optionButton);
}

// Has to be called from the subclass constructor, after optionColor is set: optionIconPath() is
// virtual and would not reach the subclass from the base constructor. A null `into` puts the
// button in optionBarLayout. The closing updateOptionButton() sets the first visibility.
void TavrimelSceneShortcutCtrl::createOptionButton(const QString &tip, QBoxLayout *into)
{
    optionButton = new QPushButton(optionBar);
    optionButton->setFixedSize(OptionButtonSize, OptionButtonSize);
    optionButton->setStyleSheet(optionButtonStyle(optionIconPath(), optionColor));
    optionButton->setCursor(Qt::PointingHandCursor);
    connect(optionButton, &QPushButton::clicked, this, &TavrimelSceneShortcutCtrl::onbtnOptionClicked);
    (into ? into : optionBarLayout)->addWidget(optionButton, 0, Qt::AlignLeft | Qt::AlignTop);
    KivAppToolTip::showTip(optionButton, tip, TipBelow);
    updateOptionButton();
}

void TavrimelSceneShortcutCtrl::onHoverChanged(bool)
{
    updateOptionButton();
    update();
}

void TavrimelSceneShortcutCtrl::paintEvent(QPaintEvent *event)
{
    // Corners as drawn, the rest stretched: the strip may make a tile far wider than the image.
    const QPixmap card(isHovered() ? QStringLiteral(":/images/images/scene_shortcut_hover.png")
                                   : QStringLiteral(":/images/images/scene_shortcut.png"));
    // The block ends the painter before the base class paints, since a widget allows one active
    // painter at a time.
    if (!card.isNull()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QMargins corners(CardCorner, CardCorner, CardCorner, CardCorner);
        qDrawBorderPixmap(&painter, rect(), corners, card, card.rect(), corners, QTileRules(Qt::StretchTile));
    }
    KivAppHoverFrame::paintEvent(event);
}

// Shows the button only with options on, the tile hovered and no animation running. isHidden()
// reports the icon's own flag, so the answer does not depend on whether the tile is on screen.
void TavrimelSceneShortcutCtrl::updateOptionButton()
{
    if (!optionButton || !statusIcon)
        return;
    optionButton->setVisible(optionEnabled && isHovered() && statusIcon->isHidden());
}

void TavrimelSceneShortcutCtrl::updateApplyingControls()
{
    updateOptionButton();
}

// Wraps to the label's inner width: a label 200 wide with margins of 10 on each side leaves 180.
// The result depends on the width, so resizeEvent() and showEvent() call it again.
void TavrimelSceneShortcutCtrl::setDisplayText(const QString &text)
{
    const QMargins margins = nameLabel->contentsMargins();
    setPlainLabelText(nameLabel, getWrappedText(text.trimmed(), 16, nameLabel->width() - margins.left() - margins.right()));
}

void TavrimelSceneShortcutCtrl::updateFromScene(const TavrimelSceneInfo &scene)
{
    sceneId = scene.getId();
    sceneName = scene.getName();
    sceneLogo = scene.getLogo();
    setDisplayText(sceneName);
    logoCtrl->setLogo(sceneLogo);
}

// A left press on the option or edit button goes to that button and does not apply the scene.
// applyState becomes 1 on the first tick, not here, so a second press before that tick starts the
// count over.
void TavrimelSceneShortcutCtrl::mousePressEvent(QMouseEvent *event)
{
    KivAppHoverFrame::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || applyState == 1)
        return;
    tickCount = 0;
    // Queued so that the tick runs in this widget's thread whichever thread emits timeout;
    // UniqueConnection keeps a repeated press from doubling the ticks.
    connect(applyTimer, &KivQtCommonLib::QtThreadTimer::timeout, this, &TavrimelSceneShortcutCtrl::waiting_tick,
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    applyTimer->start(TickMs);
    // The animation plays whatever the result.
    if (TavrimelSceneRunMgr *runMgr = getTavrimelSceneRunMgr())
        runMgr->executeTavrimelScene(sceneId);
}

void TavrimelSceneShortcutCtrl::setStatusImage(const QString &path)
{
    statusIcon->setStyleSheet(QStringLiteral("background:transparent; border-image:url(%1);").arg(path));
}

// Plays ticks 1 to LastTick and restores the tile on the call after that. Up to LoadingTicks it
// cycles through four frames: ticks 1 to 4 show frames 1 to 4, and a loading tick 5 would show
// frame 1 again. The remaining ticks show the check mark.
void TavrimelSceneShortcutCtrl::waiting_tick()
{
    // A tick already queued when the timer stops can still arrive. tickCount is reset only by a
    // press, so such a tick takes this branch again and leaves the tile at rest.
    if (tickCount > LastTick - 1) {
        statusIcon->hide();
        setDisplayText(sceneName);
        disconnect(applyTimer, &KivQtCommonLib::QtThreadTimer::timeout, this, &TavrimelSceneShortcutCtrl::waiting_tick);
        applyTimer->stop();
        applyState = 0;
    } else {
        applyState = 1;
        ++tickCount;
        if (tickCount <= LoadingTicks) {
            const int frame = tickCount % 4 == 0 ? 4 : tickCount % 4;
            setStatusImage(QStringLiteral(":/images/images/loading_%1.png").arg(frame));
            setDisplayText(tr("应用中..."));
        } else {
            setStatusImage(QStringLiteral(":/images/images/scene_check.png"));
            setDisplayText(tr("应用成功"));
        }
        statusIcon->show();
    }
    // Comes after statusIcon is shown or hidden, because the buttons are set from its state.
    updateApplyingControls();
}

void TavrimelSceneShortcutCtrl::resizeEvent(QResizeEvent *event)
{
    KivAppHoverFrame::resizeEvent(event);
    setDisplayText(sceneName);
}

void TavrimelSceneShortcutCtrl::showEvent(QShowEvent *event)
{
    KivAppHoverFrame::showEvent(event);
    setDisplayText(sceneName);
}

TavrimelSceneShortcutCtrl_HomePage::TavrimelSceneShortcutCtrl_HomePage(const TavrimelSceneInfo *scene)
    : TavrimelSceneShortcutCtrl(scene, HomeLogoSize)
{
    optionColor = QColor(193, 35, 61);
    setFixedSize(242, 132);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(26, 0, 0, 0);
    layout->setSpacing(0);
    auto *column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch();
    column->addWidget(logoCtrl, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    column->addWidget(nameLabel);
    column->addStretch();
    layout->addLayout(column);
    optionBar->setFixedWidth(32);
    layout->addWidget(optionBar, 0, Qt::AlignTop);
    createOptionButton(tr("从首页移除"));
}

QString TavrimelSceneShortcutCtrl_HomePage::optionIconPath()
{
    return QStringLiteral(":/images/images/scene_shortcut_remove.png");
}

void TavrimelSceneShortcutCtrl_HomePage::onbtnOptionClicked()
{
    if (TavrimelSceneRunMgr *runMgr = getTavrimelSceneRunMgr())
        runMgr->removeHomePageScene(sceneId);
}

TavrimelSceneShortcutCtrl_ManageArea::TavrimelSceneShortcutCtrl_ManageArea(const TavrimelSceneInfo *scene)
    : TavrimelSceneShortcutCtrl(scene, ManageLogoSize)
{
    optionColor = QColor(68, 111, 255);
    setFixedSize(242, 210);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 6, 2);
    layout->setSpacing(0);
    layout->addWidget(optionBar);

    const QString badgeText = tr("常用");
    badgeLabel = new QLabel(badgeText, optionBar);
    badgeLabel->setStyleSheet(QStringLiteral("QLabel{background:qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, stop:0 "
                                             "rgb(163,194,255), stop:1 rgb(124,214,253)); border-top-left-radius:8px; "
                                             "border-bottom-right-radius:12px; font: 12px %1; font-weight:500; "
                                             "color:rgb(32,26,34);}")
                                  .arg(getAppFontFamilyQuoted()));
    // The text keeps its padding on the side it is aligned to.
    badgeLabel->setContentsMargins(isAppLangArabic() ? QMargins(0, 0, 8, 0) : QMargins(8, 0, 0, 0));
    // The 18 extra pixels hold the 8 of padding and leave 10 on the other side: text 24 wide gives
    // a badge of 42.
    badgeLabel->setFixedSize(static_cast<int>(getTextWidth(badgeText, 12, true)) + 18, 26);
    // AlignAbsolute stops Qt from mirroring AlignRight to the left in a right-to-left layout.
    if (isAppLangArabic())
        badgeLabel->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    badgeLabel->hide();
    optionBarLayout->insertWidget(0, badgeLabel, 0, Qt::AlignLeft | Qt::AlignTop);

    editBarLayout = new QHBoxLayout();
    editBarLayout->setContentsMargins(0, 3, 0, 0);
    editBarLayout->setSpacing(optionBarLayout->spacing());
    optionBarLayout->addLayout(editBarLayout);
    editButton = new QPushButton(optionBar);
    editButton->setFixedSize(OptionButtonSize, OptionButtonSize);
    editButton->setStyleSheet(optionButtonStyle(QStringLiteral(":/images/images/scene_shortcut_edit.png"), optionColor));
    editButton->setCursor(Qt::PointingHandCursor);
    editButton->hide();
    KivAppToolTip::showTip(editButton, tr("编辑情景"), TipBelow);
    connect(editButton, &QPushButton::clicked, this, &TavrimelSceneShortcutCtrl_ManageArea::onEditClicked,
            Qt::QueuedConnection);
    editBarLayout->addWidget(editButton, 0, Qt::AlignRight | Qt::AlignTop);
    // Clears the base class's margins of 6 at the top and right: the edit bar brings its own 3
    // above, and the tile's layout already has 6 on the right.
    optionBarLayout->setContentsMargins(0, 0, 0, 0);

    layout->addWidget(logoCtrl, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(nameLabel);
    layout->addStretch();

    // The option button joins the edit bar, right of the edit button.
    createOptionButton(tr("添加至首页"), editBarLayout);
    adjustBarHeight();
}

QString TavrimelSceneShortcutCtrl_ManageArea::optionIconPath()
{
    return QStringLiteral(":/images/images/scene_shortcut_add.png");
}

// A pinned scene shows its badge and no add button; otherwise the base rules decide. Without a
// manager the scene counts as not pinned.
void TavrimelSceneShortcutCtrl_ManageArea::updateOptionButton()
{
    if (!badgeLabel)
        return;
    TavrimelSceneRunMgr *runMgr = getTavrimelSceneRunMgr();
    const bool pinned = runMgr && runMgr->isHomePageScene(sceneId);
    badgeLabel->setVisible(pinned);
    if (pinned) {
        if (optionButton)
            optionButton->hide();
        return;
    }
    TavrimelSceneShortcutCtrl::updateOptionButton();
}

void TavrimelSceneShortcutCtrl_ManageArea::onHoverChanged(bool hovered)
{
    TavrimelSceneShortcutCtrl::onHoverChanged(hovered);
    updateEditButton();
}

// Unlike the option button, the edit button does not depend on optionEnabled.
void TavrimelSceneShortcutCtrl_ManageArea::updateEditButton()
{
    if (editButton)
        editButton->setVisible(isHovered() && statusIcon->isHidden());
}

void TavrimelSceneShortcutCtrl_ManageArea::updateApplyingControls()
{
    TavrimelSceneShortcutCtrl::updateApplyingControls();
    updateEditButton();
}

void TavrimelSceneShortcutCtrl_ManageArea::onbtnOptionClicked()
{
    TavrimelSceneRunMgr *runMgr = getTavrimelSceneRunMgr();
    if (!runMgr)
        return;
    // The toast names the limit as a literal 4, so its text has to change along with
    // MaxHomePageScenes.
    if (runMgr->homePageSceneCount() < TavrimelSceneRunMgr::MaxHomePageScenes)
        runMgr->addHomePageScene(sceneId);
    else
        showAppToast(tr("首页至多允许添加4个情景"), AppToastWarning);
}

void TavrimelSceneShortcutCtrl_ManageArea::onEditClicked()
{
    emit editclicked(sceneId);
}

void TavrimelSceneShortcutCtrl_ManageArea::resizeEvent(QResizeEvent *event)
{
    TavrimelSceneShortcutCtrl::resizeEvent(event);
    adjustBarHeight();
}

// Gives the bar half of the height that logo and name leave free, plus 6, and never less than
// BarHeight. On a tile of 210 with a logo of 80, a name of 30 and no spacing, free is (210 - 80 -
// 30) / 2 = 50 and the bar gets 56. At the limit both branches agree, as 30 + 6 = 36, so the bar
// does not jump while the tile is resized.
void TavrimelSceneShortcutCtrl_ManageArea::adjustBarHeight()
{
    const QLayout *tileLayout = layout();
    const int spacing = tileLayout ? tileLayout->spacing() : 0;
    const int free = (height() - logoCtrl->height() - nameLabel->height() - spacing) / 2;
    optionBar->setFixedHeight(free <= 30 ? BarHeight : free + 6);
}

} // namespace TavrimelApp
