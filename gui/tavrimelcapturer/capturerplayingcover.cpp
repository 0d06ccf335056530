/*
 * Provides the pages that cover the main window while a capture mode plays. The plain cover shows
 * a rippling logo and a stop button; the editing cover replaces these with a device page, an edit
 * frame and a strip that switches playing on and off. Both build their widgets on the first show,
 * since the building steps are virtual and subclasses replace them. Stopping sets the app mode to
 * idle, runs a short timer and then emits closed. In the editing cover the strip holds the play
 * state, and the cover passes changes on to the playing modes and resets the strip when nothing
 * can play.
 */
#include "capturerplayingcover.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivappnotice.h"
#include "kivappcommon/kivapppicture.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivappcommon/kivapprunmgrwindowstate.h"
#include "kivappcommon/kivdevicesselectpage.h"
#include "kivappcommon/kivmessagebox.h"
#include "kivapprunmgr/ikivappplayingmodes.h"
#include "kivqtlogger.h"
#include "soundsourcewatcher.h"
#include "tavrimeldevice/ikivappmodeholder.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"
#include "utility/qtthreadtimer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace TavrimelApp {

namespace {

constexpr int CoverRadius = 20;

// Without a window state object the window counts as shown, so the logo keeps moving.
bool isMainWindowShown()
{
    IKivAppRunMgrWindowState *state = getAppRunMgrWindowState();
    return !state || state->getMainWindowShowType() == ShowTypeShown;
}

} // namespace

// The logo takes a quarter of the control, at most 120: a size of 600 gives 120, one of 400 gives
// 100. sizeL is computed from sizeS, so sizeS must be declared first in the class.
CapturerLogoCtrl::CapturerLogoCtrl(const QString &logoPath, int size, QWidget *parent)
    : QFrame(parent)
    , sizeS(std::max(size, 1))
    , sizeL(std::min(sizeS / 4, 120))
{
    setFixedSize(sizeS, sizeS);
    setStyleSheet(QStringLiteral("QFrame{background-color: transparent;border-image:url();}"));
    const QPixmap source = KivAppPicture::load(logoPath);
    if (!source.isNull())
        logo = source.scaled(sizeL, sizeL, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

CapturerLogoCtrl::~CapturerLogoCtrl()
{
    // The timer has no parent, so it is freed here.
    delete timer;
}

// The diameter follows the square root of counter / period. With s = 600 and l = 120, a full
// counter gives 365 for ring 1 and 600 for ring 2, capped from 610; a quarter of the period gives
// 185 and 310. A negative counter counts as 0.
double CapturerLogoCtrl::ringDiameter(int i, int s, int l, int counter, int period)
{
    const double scale = std::min(std::sqrt(double(std::max(counter, 0))) / std::sqrt(double(period)), 1.0);
    return std::min(double(s), (i * ((s - l) / 2) + l) * scale + 5 * i);
}

// The wider the ring, the fainter: at counter 0 the alphas are 25 and 45, and at a full counter
// both are 5.
int CapturerLogoCtrl::ringAlpha(int i, int counter, int period)
{
    const double scale = std::min(std::sqrt(double(std::max(counter, 0))) / std::sqrt(double(period)), 1.0);
    return 5 + int(20 * i * (1 - scale));
}

// The counter runs downwards, so the rings shrink towards the logo while growing more opaque, then
// jump back to full size. It goes on while the main window is not shown; only the repaint is left
// out.
void CapturerLogoCtrl::update_tick()
{
    if (--counter < 0)
        counter = RipplePeriod;
    if (isMainWindowShown()) {
        ++repaints;
        update();
    }
}

void CapturerLogoCtrl::showEvent(QShowEvent *event)
{
    QFrame::showEvent(event);
    // The timer is made on the first show and kept, so later shows must not start a second one.
    if (timer)
        return;
    timer = new KivQtCommonLib::QtThreadTimer();
    connect(timer, &KivQtCommonLib::QtThreadTimer::timeout, this, &CapturerLogoCtrl::update_tick, Qt::QueuedConnection);
    timer->start(TickMs);
}

void CapturerLogoCtrl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addEllipse(QRectF(0, 0, sizeS, sizeS));
    painter.setClipPath(clip);
    const QPointF centre(width() / 2.0, height() / 2.0);
    // Both rings are translucent and share a centre, so the inner one brightens the middle of the
    // outer. The logo comes last to stay on top.
    for (int i = 1; i <= 2; ++i) {
        const double d = ringDiameter(i, sizeS, sizeL, counter);
        const QColor colour(255, 255, 255, ringAlpha(i, counter));
        painter.setPen(QPen(colour, 1));
        painter.setBrush(colour);
        painter.drawEllipse(centre, d / 2, d / 2);
    }
    painter.drawPixmap((sizeS - sizeL) / 2, (sizeS - sizeL) / 2, logo);
}

CapturerPlayingCover::CapturerPlayingCover(const QString &title, const QString &logoPath, int ctrlFlag,
                                           IKivAppModeHolder *appMode)
    : title(title)
    , logoPath(logoPath)
    , flag(ctrlFlag)
    , appMode(appMode)
{
    setAttribute(Qt::WA_MouseTracking);
}

CapturerPlayingCover::~CapturerPlayingCover() = default;

QString CapturerPlayingCover::contentName()
{
    return title;
}

// The buttons are members that must exist before this runs. The row has no parent yet, so the
// caller has to add it to a layout, which then owns it.
QHBoxLayout *CapturerPlayingCover::createWindowButtonsRow(const QMargins &margins)
{
    auto *row = new QHBoxLayout();
    row->setContentsMargins(margins);
    row->setSpacing(20);
    row->addStretch();
    for (QPushButton *button : {m_btnMinmum, m_btnMaxmum, m_btnClose})
        row->addWidget(button, 0, Qt::AlignRight);
    return row;
}

void CapturerPlayingCover::initUI()
{
    setStyleSheet(QStringLiteral("QFrame{background: transparent; border-image:url(:/images/images/capturer_cover_back.png); "
                                 "border-radius:%1px;}")
                      .arg(CoverRadius));
    pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(30, 20, 20, 60);
    pageLayout->setSpacing(15);
    pageLayout->addLayout(createWindowButtonsRow(QMargins(0, 0, 10, 0)));
    pageLayout->addStretch();

    // The size is measured once, at the first show: a main window of 1200 x 1000 gives a logo
    // control of 600. Without a main window the cover's own size is used.
    const QWidget *mainWindow = getMainWindow() ? getMainWindow() : static_cast<QWidget *>(this);
    const int size = int(0.6 * std::min(mainWindow->width(), mainWindow->height()));
    logoControl = new CapturerLogoCtrl(logoPath, size, this);
    pageLayout->addWidget(logoControl, 0, Qt::AlignHCenter);
    if (flag == CtrlFlagAudioCapture)
        addNoSoundSourceLine();
    pageLayout->addStretch();

    btnStop = new KivAppPushButton(1, QStringLiteral("%1%2").arg(tr("停止"), title), this);
    btnStop->setFontPixelSize(20);
    btnStop->setFixedSize(std::max(200, int(getTextWidth(btnStop->text(), 20, true)) + 36), 68);
    btnStop->setCursor(Qt::PointingHandCursor);
    // Queued, so the stop begins after the button has finished handling its click.
    connect(btnStop, &KivAppPushButton::clicked, this, &CapturerPlayingCover::onBtnStopClicked, Qt::QueuedConnection);
    pageLayout->addWidget(btnStop, 0, Qt::AlignHCenter);
    updateButtonDisplay();
}

void CapturerPlayingCover::addNoSoundSourceLine()
{
    noSourceLabel = new QLabel(noSoundOutputText(), this);
    noSourceLabel->setObjectName(QStringLiteral("noSoundSourceLabel"));
    noSourceLabel->setAlignment(Qt::AlignCenter);
    noSourceLabel->setStyleSheet(noticeLabelStyle(18, QStringLiteral("rgb(255,188,109)")));
    // The watcher is a child of the label and lives as long as it does. The label takes the
    // current state first, then follows the signal.
    auto *watcher = new SoundSourceWatcher(noSourceLabel);
    noSourceLabel->setVisible(watcher->hasNoSoundSource());
    connect(watcher, &SoundSourceWatcher::noSoundSourceChanged, noSourceLabel, &QLabel::setVisible);
    pageLayout->addWidget(noSourceLabel, 0, Qt::AlignHCenter);
}

void CapturerPlayingCover::showEvent(QShowEvent *event)
{
    IMainWindowStackedContent::showEvent(event);
    // Building here and not in the constructor lets the virtual call reach the subclass's initUI.
    // The flag keeps later shows from building the page again.
    if (!initialised) {
        initUI();
        initialised = true;
    }
}

// The stopping dots are drawn by timer steps, so the window keeps painting and answering.
void CapturerPlayingCover::onBtnStopClicked()
{
    // The timer also marks that a stop has begun, so further clicks change nothing.
    if (stopTimer)
        return;
    if (appMode)
        appMode->setAppMode(AppModeIdle);
    stopTimer = new QTimer(this);
    connect(stopTimer, &QTimer::timeout, this, &CapturerPlayingCover::onStopStep);
    if (btnStop) {
        stopStep = 0;
        btnStop->setText(btnStop->text() + QStringLiteral(" ."));
        stopTimer->start(StopStepMs);
    } else {
        // Without a stop button, as in the editing cover, the count starts one short of the end.
        // The first timeout then closes the cover, and onStopStep never reaches the line that uses
        // the button.
        stopStep = StopSteps - 1;
        stopTimer->start(StopWithoutButtonMs);
    }
}

void CapturerPlayingCover::onStopStep()
{
    if (++stopStep < StopSteps) {
        // Adds a dot at steps 3, 6 and so on, after the one set by the click.
        if (stopStep % 3 == 0)
            btnStop->setText(btnStop->text() + QStringLiteral(" ."));
        return;
    }
    // The timer stays, so that a later click is still ignored.
    stopTimer->stop();
    emit closed();
}

CapturerEditPlayingBottomWidget::CapturerEditPlayingBottomWidget(QWidget *parent)
    : QFrame(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Returning on an unchanged value ends the loop between strip and cover, which may set the state
// back. The value is stored before the hook runs, because the hook reads it.
void CapturerEditPlayingBottomWidget::setPlayState(bool on)
{
    if (on == playing)
        return;
    playing = on;
    onPlayingStateChanged();
}

CapturerEditPlayingCover::CapturerEditPlayingCover(const QString &title, int ctrlFlag,
                                                   IKivAppPlayingModes *playingModes, IKivAppModeHolder *appMode)
    : CapturerPlayingCover(title, QString(), ctrlFlag, appMode)
    , playingModes(playingModes)
{
    // Queued, so slot_show runs after the show event has been handled.
    connect(this, &CapturerEditPlayingCover::sig_show, this, &CapturerEditPlayingCover::slot_show, Qt::QueuedConnection);
}

// The calls follow the page from top to bottom, as each step appends to the layouts. Subclasses
// replace the single steps and rely on innerLayout being there.
void CapturerEditPlayingCover::initUI()
{
    setStyleSheet(QStringLiteral("QFrame{background:rgb(0,0,0); border-radius:%1px;}").arg(CoverRadius));
    pageLayout = new QVBoxLayout(this);
    pageLayout->setSpacing(0);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    innerLayout = new QVBoxLayout();
    innerLayout->setContentsMargins(60, 0, 60, 0);
    innerLayout->setSpacing(0);
    pageLayout->addLayout(innerLayout);
    innerLayout->addLayout(createWindowButtonsRow(QMargins(0, 18, 10, 0)));
    updateButtonDisplay();

    initTopFrame();
    innerLayout->addSpacing(20);
    initContentFrame();

    bottom = createBottomWidget();
    bottom->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bottom->setFixedHeight(StripHeight);
    // The negative spacing pulls the strip up over the lower part of the content, and as the last
    // child added it is painted on top.
    pageLayout->addSpacing(-StripOverlap);
    pageLayout->addWidget(bottom);
    // Queued, because the slot may reset the strip and open a message box, which should not happen
    // inside the strip's own change of state.
    connect(bottom, &CapturerEditPlayingBottomWidget::playStateChanged, this, &CapturerEditPlayingCover::onPlayStateChanged,
            Qt::QueuedConnection);
    connect(bottom, &CapturerEditPlayingBottomWidget::updateTick, this, QOverload<>::of(&QWidget::update));
}

void CapturerEditPlayingCover::initTopFrame()
{
    auto *frame = new QFrame(this);
    frame->setStyleSheet(QStringLiteral("QFrame{background:transparent;}"));
    frame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    frame->setFixedHeight(52);
    innerLayout->addWidget(frame);
    topLayout = new QHBoxLayout(frame);
    topLayout->setContentsMargins(0, 0, 0, 0);
    topLayout->setSpacing(6);

    btnBack = new QPushButton(frame);
    btnBack->setFixedSize(28, 46);
    btnBack->setCursor(Qt::PointingHandCursor);
    btnBack->setStyleSheet(QStringLiteral(
        "QPushButton{background:transparent; border:none; image:url(:/images/images/btn_narrow_left_large.png); padding-left:2px;}"
        "QPushButton:hover{background:rgba(255,255,255,25); border-radius:6px;}"));
    // Going back takes the same path as stopping: the app mode becomes idle and closed follows
    // after a short wait.
    connect(btnBack, &QPushButton::clicked, this, &CapturerPlayingCover::onBtnStopClicked);
    topLayout->addWidget(btnBack);

    auto *titleLabel = new QLabel(contentName(), frame);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setObjectName(QStringLiteral("coverTitle"));
    titleLabel->setStyleSheet(QStringLiteral("QLabel{font: 26px %1; font-weight:600; color:rgb(255,255,255); background:none;}")
                                  .arg(getAppFontFamilyQuoted()));
    titleLabel->setAlignment(Qt::AlignCenter);
    // Rounded up, so a fraction of a pixel does not cut the title.
    titleLabel->setFixedWidth(int(std::ceil(getTextWidth(contentName(), 26, true))));
    topLayout->addWidget(titleLabel);
    topLayout->addStretch();
}

void CapturerEditPlayingCover::initContentFrame()
{
    auto *row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    innerLayout->addLayout(row);
    initDevicesSelectPage();
    // The rule with the object name is more specific and colours only the named frame; the plain
    // QFrame rule keeps the frames inside it transparent. The name must therefore match the one
    // set on the widget.
    const QString frameStyle =
        QStringLiteral("QFrame#%1{background:rgba(182, 198, 255, 80); border-radius:20px;}QFrame{background:transparent;}");
    devicePage->setObjectName(QStringLiteral("selectPage"));
    devicePage->setStyleSheet(frameStyle.arg(devicePage->objectName()));
    devicePage->setMargin(24);
    row->addWidget(devicePage);
    edit = new QFrame(this);
    edit->setObjectName(QStringLiteral("editFrame"));
    edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    edit->setStyleSheet(frameStyle.arg(edit->objectName()));
    row->addWidget(edit);
}

int CapturerEditPlayingCover::pageWidth()
{
    return 460;
}

// Appends to the list without clearing it, so callers pass an empty one.
void CapturerEditPlayingCover::getCtrlFlagDeviceIds(QStringList &ids)
{
    QList<TavrimelDeviceAppInfo *> lights;
    GetTavrimelDeviceAppInfoList(lights, false);
    for (TavrimelDeviceAppInfo *light : qAsConst(lights)) {
        if (hasCtrlFlag(light))
            ids << light->getDeviceId();
    }
}

bool CapturerEditPlayingCover::hasCtrlFlag(TavrimelDeviceAppInfo *light)
{
    // Also filters out null entries for getCtrlFlagDeviceIds.
    return light && light->hasAllowCtrlFlag(flag);
}

void CapturerEditPlayingCover::initDevicesSelectPage()
{
    devicePage = createDevicesSelectPage();
    // A subclass may create its page without a parent, so the cover takes it over here.
    devicePage->setParent(this);
    updateLayout();
    connect(devicePage, &KivDevicesSelectPage::selectCountChanged, this,
            &CapturerEditPlayingCover::onDeviceSelectCountChanged, Qt::QueuedConnection);
}

KivDevicesSelectPage *CapturerEditPlayingCover::createDevicesSelectPage()
{
    return new KivDevicesSelectPage(this);
}

void CapturerEditPlayingCover::updateLayout()
{
    if (!devicePage)
        return;
    devicePage->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    devicePage->setFixedWidth(pageWidth());
}

// Does nothing by default; a subclass overrides it to react to the number of selected devices.
void CapturerEditPlayingCover::onDeviceSelectCountChanged(int)
{
}

// Runs after each show and brings the page in line with the devices as they are now. The check
// comes first because the page and the strip exist only after initUI.
void CapturerEditPlayingCover::slot_show()
{
    if (!initialised)
        return;
    updateLayout();
    updateSelectDevices();
    // If the strip was playing, this change also reaches onPlayStateChanged, which then stops the
    // mode.
    if (!playingModes || !playingModes->hasPlayingDevices(flag))
        bottom->setPlayState(false);
}

void CapturerEditPlayingCover::onPlayStateChanged()
{
    if (!bottom->playState()) {
        if (playingModes)
            playingModes->stopPlaying(flag, false);
        return;
    }
    // Playing starts only when the modes have a device for this flag. Without playing modes the
    // code falls through to the reset, so such an editor never plays.
    if (playingModes && playingModes->hasPlayingDevices(flag)) {
        playingModes->startPlaying(flag, false);
        return;
    }
    // Reset before the box opens, so the strip is no longer in the playing state while the message
    // is up.
    bottom->setPlayState(false);
    KIV_LOG_WARN(QStringLiteral("CapturerEditPlayingCover onPlayStateChanged[ctrlFlag:%1] faild : not contains device").arg(flag));
    showAppMessageBox(1, QStringLiteral("%1%2%3%4").arg(tr("尚未关联"), title, tr("相关设备"), tr("，请先完成功能配置。")), this);
}

void CapturerEditPlayingCover::updateSelectDevices()
{
    QStringList ids;
    getCtrlFlagDeviceIds(ids);
    devicePage->setSelectedDevices(ids);
}

void CapturerEditPlayingCover::showEvent(QShowEvent *event)
{
    // The base call comes first, as it builds the page on the first show.
    CapturerPlayingCover::showEvent(event);
    emit sig_show();
}

void CapturerEditPlayingCover::resizeEvent(QResizeEvent *event)
{
    CapturerPlayingCover::resizeEvent(event);
    // A resize can arrive before the first show, when there is no device page yet.
    if (devicePage)
        updateLayout();
}

} // namespace TavrimelApp
