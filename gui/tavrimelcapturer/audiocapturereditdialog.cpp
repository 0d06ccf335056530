/*
 * Builds the dialog in which the user sets how each light follows music: a list of lights, mode
 * and colour-model choosers, a sensitivity menu and a bottom band. The edit cache is the state
 * they share: choosers write to it, and the rows read it back to paint their mode and colours.
 * Selecting a row asks the cache for that light's record, clears the other rows, then has the
 * dialog load the choosers. A chooser change is stored for the selected row's light, so exactly
 * that row must be marked before the choosers change. Selection for editing is separate from a
 * row's tick, which sets the light's audio flag.
 */
#include "audiocapturereditdialog.h"

#include "audiocapturereditplayingbottomwidget.h"
#include "kivappcommon/kivappcheckbuttons.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivappplaintext.h"
#include "kivapprunmgr/kivappaudiocapturereditcache.h"
#include "kivqtlogger.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace TavrimelApp {

namespace {

constexpr int ArabicLangId = 1025;
constexpr int RussianLangId = 1049;
// Upper limit of what badgeTextWidth() returns. The painted badge is 20 wider, so at most 128.
constexpr int BadgeMaxWidth = 108;

// Gives null both for an unknown id and while there is no connection manager, so callers have to
// test the result.
TavrimelDeviceAppInfo *findLight(const QString &id)
{
    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    return bridge ? bridge->findDeviceAppInfo(id) : nullptr;
}

} // namespace

AudioKivDeviceInfoFrame::AudioKivDeviceInfoFrame(const QString &name, QWidget *parent)
    : QFrame(parent)
    , nameText(name)
{
    setStyleSheet(QStringLiteral("QFrame{background:transparent;}"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Returns the width to reserve for the badge text and sets pixelSize to the font size to draw it
// with. Text that fits at 12 px gets 10 of slack, up to the limit: 60 gives 70, 100 gives 108.
// Wider text gets a smaller font and the full 108.
int AudioKivDeviceInfoFrame::badgeTextWidth(const QString &text, double &pixelSize)
{
    pixelSize = 12;
    const double w = getTextWidth(text, 12);
    if (w < BadgeMaxWidth + 1)
        return std::min(int(w) + 10, BadgeMaxWidth);
    pixelSize = getFitFontPixelSize(text, 12, BadgeMaxWidth);
    return BadgeMaxWidth;
}

void AudioKivDeviceInfoFrame::paintEvent(QPaintEvent *)
{
    KIV_LOG_DEBUG(QStringLiteral("AudioKivDeviceInfoFrame::paintEvent[%1]").arg(nameText));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 148 keeps the name off the badge: the widest badge starts at width() - 134, while the
    // name ends at width() - 146. At least 1 is kept so that a very narrow row still gives the
    // font fitting a positive width.
    const int textWidth = std::max(width() - 148, 1);
    const int dotsHeight = colorList.isEmpty() ? 0 : 14;
    // Name and dots are placed as one block with 40% of the spare height above it. In a frame 72
    // high with dots, 72 - 14 - 24 leaves 34, so the name starts at y 13.
    const QRect nameRect(2, int(0.4 * (height() - dotsHeight - 24)), textWidth, 24);
    painter.setPen(Qt::white);
    painter.setFont(getAppFont(getFitFontPixelSize(nameText, 16, textWidth, true), QFont::Bold));
    painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter, nameText);
    // Without colours, as before a record has been read, the row shows its name alone, with
    // neither dots nor badge.
    if (colorList.isEmpty())
        return;
    // QRect::bottom() is the last row inside the rectangle, hence the + 1 before the gap of 4.
    paintColors(&painter, QRect(nameRect.x(), nameRect.bottom() + 1 + 4, textWidth, dotsHeight), false);
    const QString badge = AudioCapturerModeSelectCtrl::modeBadgeText(modeValue);
    double pixelSize = 12;
    const int badgeWidth = badgeTextWidth(badge, pixelSize);
    const QRect badgeRect(width() - badgeWidth - 26, (height() - 32) / 2, badgeWidth + 20, 32);
    painter.setFont(getAppFont(pixelSize, QFont::Normal));
    painter.drawText(badgeRect, Qt::AlignCenter, badge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 76));
    painter.drawRoundedRect(badgeRect, 16, 16);
}

AudioKivDeviceSelectCtrl::AudioKivDeviceSelectCtrl(TavrimelDeviceAppInfo *light, KivAppAudioCapturerEditCache *cache)
    : KivDeviceSelectCtrl(light)
    , cache(cache)
{
    switchLook = false;
}

QString AudioKivDeviceSelectCtrl::updateStyle()
{
    return QStringLiteral("QWidget{border-radius:12px;background:transparent;font: 12px %1;color:rgb(255,255,255);}"
                          "QFrame{background:transparent;} QFrame:hover{background:rgba(49,53,68,50);}"
                          "QLabel{background:transparent;font-size:16px;font-weight:600;}")
        .arg(getAppFontFamilyQuoted());
}

// The base builds the row first, because this rearranges its widgets. Its name label is hidden
// since the info frame paints the name itself, and the settings are read last because they go into
// that frame.
void AudioKivDeviceSelectCtrl::initUI()
{
    KivDeviceSelectCtrl::initUI();
    nameLabel->hide();
    rowLayout->setSpacing(10);
    info = new AudioKivDeviceInfoFrame(displayName, this);
    rowLayout->addWidget(info);
    // Taking the box out of the layout does not delete it, so the same widget can go back in at
    // the front.
    rowLayout->removeWidget(checkBox);
    rowLayout->insertWidget(0, checkBox);
    updateAudioCapturerSettings();
}

// Only a change to selected is announced. The early return also ends the loop through the page,
// which answers the signal by calling this again on the row that sent it.
void AudioKivDeviceSelectCtrl::setSelectedForEditing(bool on)
{
    if (on == selectedForEditing)
        return;
    selectedForEditing = on;
    update();
    if (!on)
        return;
    // Comes before the signal, because the dialog answers it by looking this light's record up in
    // the cache.
    if (cache)
        cache->ensureDeviceCapturerData(deviceId);
    emit changedToSelected();
}

// Copies the light's record into the info frame, asking the cache for one first if it has none. If
// there is still no record, the frame keeps the mode and colours it had.
void AudioKivDeviceSelectCtrl::updateAudioCapturerSettings()
{
    if (!info || !cache)
        return;
    if (!cache->hasDeviceCapturerData(deviceId))
        cache->ensureDeviceCapturerData(deviceId);
    if (const Tavrimel::KivAudioCapturerData *record = cache->findData(deviceId)) {
        info->setMode(record->captureMode());
        info->setRgbList(record->rgbList());
    }
    info->update();
}

// The base handler goes first, and the checked state is read after it to set or clear the light's
// audio capture flag.
void AudioKivDeviceSelectCtrl::onBtnCheckStateChanged(int state)
{
    KivDeviceSelectCtrl::onBtnCheckStateChanged(state);
    if (TavrimelDeviceAppInfo *light = findLight(deviceId))
        light->setAllowCtrlFlag(CtrlFlagAudioCapture, checked);
}

// Not the row's toggle: a press on a checked row would clear the light's flag and set it again,
// stopping and restarting music mode.
void AudioKivDeviceSelectCtrl::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    // Selecting comes before ticking, so the cache has been asked for the light's record by the
    // time the tick can reach the light.
    setSelectedForEditing(true);
    if (checkBox)
        checkBox->setChecked(true);
}

// The selection tint goes over the base row's own painting but under the child widgets, which Qt
// paints after their parent.
void AudioKivDeviceSelectCtrl::paintEvent(QPaintEvent *event)
{
    KivDeviceSelectCtrl::paintEvent(event);
    if (!selectedForEditing)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(182, 198, 255, 52));
    painter.drawRoundedRect(rect(), 12, 12);
}

AudioKivDevicesSelectPage::AudioKivDevicesSelectPage(QWidget *parent, KivAppAudioCapturerEditCache *cache)
    : KivDevicesSelectPage(parent)
    , cache(cache)
{
    switchLook = false;
}

KivDeviceSelectCtrl *AudioKivDevicesSelectPage::createSelectCtrl(TavrimelDeviceAppInfo *light)
{
    auto *row = new AudioKivDeviceSelectCtrl(light, cache);
    connect(row, &AudioKivDeviceSelectCtrl::changedToSelected, this, &AudioKivDevicesSelectPage::onSelectCtrlChangedToSelected);
    return row;
}

// The null signal and slot act as wildcards: whatever connections run from this row to this page
// are cut, including the one made in createSelectCtrl().
void AudioKivDevicesSelectPage::disconnectSelectCtrl(KivDeviceSelectCtrl *row)
{
    KivDevicesSelectPage::disconnectSelectCtrl(row);
    disconnect(row, nullptr, this, nullptr);
}

// Selects the first row after a reload, which through the row's signal also loads the dialog's
// choosers. With no rows nothing is selected and no signal goes out.
void AudioKivDevicesSelectPage::reloadDevices()
{
    KivDevicesSelectPage::reloadDevices();
    if (rows.isEmpty())
        return;
    if (auto *first = qobject_cast<AudioKivDeviceSelectCtrl *>(rows.first()))
        first->setSelectedForEditing(true);
}

// Returns the first row marked for editing, or an empty string if there is none; the dialog's
// chooser handlers then store nothing.
QString AudioKivDevicesSelectPage::selectedDeviceId() const
{
    for (KivDeviceSelectCtrl *row : rows) {
        auto *audioRow = qobject_cast<AudioKivDeviceSelectCtrl *>(row);
        if (audioRow && audioRow->isSelectedForEditing())
            return audioRow->getDeviceId();
    }
    return QString();
}

// Must be reached through a row's signal, since it finds the row with sender(); a direct call does
// nothing.
void AudioKivDevicesSelectPage::onSelectCtrlChangedToSelected()
{
    auto *selected = qobject_cast<AudioKivDeviceSelectCtrl *>(sender());
    if (!selected)
        return;
    const QString id = selected->getDeviceId();
    // The old row is cleared before selectDevice goes out. Otherwise selectedDeviceId() could
    // still return the old light while the choosers are loaded for the new one.
    for (KivDeviceSelectCtrl *row : qAsConst(rows)) {
        if (auto *audioRow = qobject_cast<AudioKivDeviceSelectCtrl *>(row))
            audioRow->setSelectedForEditing(audioRow->getDeviceId() == id);
    }
    emit selectDevice(id);
}

// Rereads the cache for every row if `all` is set, otherwise just for the one being edited.
void AudioKivDevicesSelectPage::updateSelectedDeviceDisplay(bool all)
{
    for (KivDeviceSelectCtrl *row : qAsConst(rows)) {
        auto *audioRow = qobject_cast<AudioKivDeviceSelectCtrl *>(row);
        if (audioRow && (all || audioRow->isSelectedForEditing()))
            audioRow->updateAudioCapturerSettings();
    }
}

void AudioKivDevicesSelectPage::updateSelectedDeviceDisplay()
{
    updateSelectedDeviceDisplay(false);
}

void AudioKivDevicesSelectPage::onShown()
{
    updateSelectedDeviceDisplay(true);
}

CapturerEditDialogDeviceLogoCtrl::CapturerEditDialogDeviceLogoCtrl(QWidget *parent)
    : TavrimelDeviceLogoCtrl(QString(), parent)
{
}

void CapturerEditDialogDeviceLogoCtrl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // The clip limits the disc to its upper half, the part that stands above the edit panel. It is
    // undone before the logo is drawn, which needs the full height.
    painter.save();
    painter.setClipRect(QRect(0, 0, width(), height() / 2));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(182, 198, 255, 80));
    painter.drawEllipse(rect());
    painter.restore();
    // Leaves a margin of 4 around the logo and never goes below zero, however small the widget.
    const int side = std::max(0, std::min(width() - 8, height() - 8));
    paintLogo(&painter, QRect((width() - side) / 2, (height() - side) / 2, side, side));
}

AudioCapturerEditDialog::AudioCapturerEditDialog(IKivAppPlayingModes *playingModes, KivAppAudioCapturerEditCache *cache,
                                                 IKivAppModeHolder *appMode)
    : CapturerEditPlayingCover(tr("AudioCapturer Title"), CtrlFlagAudioCapture, playingModes, appMode)
    , cache(cache)
{
    setObjectName(QStringLiteral("audioCapturerEditDialog"));
}

AudioCapturerEditDialog::~AudioCapturerEditDialog() = default;

// The cast is unchecked: it relies on `bottom` being the widget that createBottomWidget() made. A
// null `bottom` stays null.
AudioCapturerEditPlayingBottomWidget *AudioCapturerEditDialog::strip() const
{
    return static_cast<AudioCapturerEditPlayingBottomWidget *>(bottom);
}

QString AudioCapturerEditDialog::sensitivityText(const QString &itemText)
{
    const int lang = getAppLang();
    // Russian and Arabic show the bare sensitivity name without the caption.
    const QString prefix = lang == RussianLangId || lang == ArabicLangId ? QString() : tr("灵敏度：");
    // The two-argument arg() fills both places in one pass, so a percent sign in the prefix is not
    // taken for a placeholder.
    return QStringLiteral("%1%2").arg(prefix, itemText);
}

void AudioCapturerEditDialog::initTopFrame()
{
    CapturerEditPlayingCover::initTopFrame();
    const QMap<int, QString> texts{{Tavrimel::CaptureSpeedSlow, tr("舒缓")},
                                   {Tavrimel::CaptureSpeedModerate, tr("标准")},
                                   {Tavrimel::CaptureSpeedFast, tr("激烈")}};
    const int fontSize = getAppLang() == RussianLangId ? 14 : 16;
    // Measures all three labels so that the fixed width fits whichever is chosen. A widest label
    // of 150 gives 178, while one of 120 gives the minimum of 168.
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, int(getTextWidth(sensitivityText(text), fontSize, true)));
    btnSpeed = new QToolButton(this);
    btnSpeed->setObjectName(QStringLiteral("sensitivityButton"));
    btnSpeed->setFixedSize(std::max(168, widest + 28), 40);
    btnSpeed->setStyleSheet(QStringLiteral("QToolButton{font:%1px %2; color:rgb(255,255,255); border-radius:20px; "
                                           "background:rgba(182,198,255,55);padding-right:20px;}"
                                           "QToolButton::menu-indicator{image: none;}")
                                .arg(fontSize)
                                .arg(getAppFontFamilyQuoted()));
    auto *arrowRow = new QHBoxLayout(btnSpeed);
    arrowRow->setContentsMargins(0, 0, 8, 0);
    arrowRow->addStretch();
    auto *arrow = new QFrame(btnSpeed);
    arrow->setFixedSize(20, 20);
    arrow->setStyleSheet(
        QStringLiteral("QFrame{background:transparent; border-image: url(:/images/images/btn_narrow_down_gray.png);}"));
    arrowRow->addWidget(arrow);
    btnSpeed->setCursor(Qt::PointingHandCursor);
    btnSpeed->setPopupMode(QToolButton::InstantPopup);
    topLayout->addWidget(btnSpeed);

    speedMenu = new AudioCapturerSpeedMenu(btnSpeed);
    connect(speedMenu, &AudioCapturerSpeedMenu::selectSpeedTypeChanged, this, &AudioCapturerEditDialog::onSelectSpeedTypeChanged);
    // The button's fixed size is already set, so its width can serve as the menu's minimum before
    // the first layout.
    speedMenu->initItems(texts, btnSpeed->width());
    speedMenu->setSelectedSpeedType(cache ? cache->captureSpeed() : 2);
    btnSpeed->setMenu(speedMenu);
    // Called directly so that the button gets its text even if setting the speed above raised no
    // signal, for instance because it was the menu's initial 2.
    onSelectSpeedTypeChanged();
}

void AudioCapturerEditDialog::initContentFrame()
{
    CapturerEditPlayingCover::initContentFrame();
    auto *layout = new QVBoxLayout(edit);
    layout->setContentsMargins(30, 30, 30, 60);
    layout->setSpacing(30);
    nameLabel = new QLabel(edit);
    // Keeps a light's name from being read as rich text if it contains markup.
    nameLabel->setTextFormat(Qt::PlainText);
    nameLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    nameLabel->setAlignment(Qt::AlignCenter);
    nameLabel->setFixedHeight(36);
    nameLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent; font: 20px %1; color:rgb(255,255,255); font-weight:600;}")
                                 .arg(getAppFontFamilyQuoted()));
    layout->addWidget(nameLabel);
    modeSelectPage = new AudioCapturerModeSelectPage(edit);
    modeSelectPage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(modeSelectPage, &AudioCapturerModeSelectPage::selectedModeChanged, this, &AudioCapturerEditDialog::onSelectedModeChanged);
    layout->addWidget(modeSelectPage);
    rgbSelectPage = new AudioCapturerRgbSelectPage(edit, cache);
    rgbSelectPage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(rgbSelectPage, &AudioCapturerRgbSelectPage::rgbSelectedChanged, this, &AudioCapturerEditDialog::onSelectedRgbChanged);
    layout->addWidget(rgbSelectPage);
    applySizeRules();
    // A child of the dialog, not of the edit panel: it straddles the panel's top edge, and a child
    // widget is clipped to its parent.
    logoCtrl = new CapturerEditDialogDeviceLogoCtrl(this);
    logoCtrl->setFixedSize(LogoSize, LogoSize);
}

// Runs after the base has placed the edit panel, whose geometry positions the logo: centred on the
// panel, half above its top edge. Before initContentFrame() has made the logo it stops after the
// base's layout.
void AudioCapturerEditDialog::updateLayout()
{
    CapturerEditPlayingCover::updateLayout();
    if (!logoCtrl || !edit)
        return;
    logoCtrl->move(edit->x() + (edit->width() - LogoSize) / 2, edit->y() - LogoSize / 2);
    logoCtrl->show();
    logoCtrl->raise();
    applySizeRules();
}

// Sizes the mode cards and model cards alike. An edit panel of 800 by 400 gives a mode page of
// min(100, 120) = 100 high and cards of 64, the other 36 being left above them. A colour page 740
// wide gives cards of (740 - 46) / 4 = 173. The limits at zero cover panels that have no real size
// yet.
void AudioCapturerEditDialog::applySizeRules()
{
    if (!edit || !modeSelectPage || !rgbSelectPage)
        return;
    const int a = std::max(0, int(std::min(0.25 * edit->height(), 0.15 * edit->width())));
    modeSelectPage->setFixedHeight(a);
    const int c = std::max(0, (rgbSelectPage->width() - 46) / 4);
    const int cardHeight = std::max(0, a - 36);
    for (AudioCapturerModeSelectCtrl *card : modeSelectPage->cards())
        card->setFixedSize(c, cardHeight);
    rgbSelectPage->setCtrlSize(c, cardHeight);
}

KivDevicesSelectPage *AudioCapturerEditDialog::createDevicesSelectPage()
{
    audioPage = new AudioKivDevicesSelectPage(this, cache);
    // Queued, so the rows are reread once control is back in the event loop, not in the middle of
    // the page's show handling.
    connect(audioPage, &KivDevicesSelectPage::sig_show, audioPage, &AudioKivDevicesSelectPage::onShown, Qt::QueuedConnection);
    connect(audioPage, &AudioKivDevicesSelectPage::selectDevice, this, &AudioCapturerEditDialog::onSelectDevice);
    return audioPage;
}

CapturerEditPlayingBottomWidget *AudioCapturerEditDialog::createBottomWidget()
{
    return new AudioCapturerEditPlayingBottomWidget(this);
}

// Loads the name, logo and choosers for the light now being edited. It does nothing for a light
// that is not found or before the choosers exist.
void AudioCapturerEditDialog::onSelectDevice(const QString &id)
{
    TavrimelDeviceAppInfo *light = findLight(id);
    if (!light || !modeSelectPage)
        return;
    setPlainLabelText(nameLabel, light->getDisplayName());
    logoCtrl->setLogo(light->getLogo());
    // Lights without music data support get no mode cards, though their mode is still loaded
    // below.
    modeSelectPage->setVisible(light->isSupportMusicData());
    const Tavrimel::KivAudioCapturerData *record = cache ? cache->findData(id) : nullptr;
    if (record) {
        modeSelectPage->setSelectedMode(record->captureMode());
        rgbSelectPage->setCurrentGroupAndModel(record->rgbModelGroup(), record->rgbModel());
    } else {
        // Without a record the mode falls back to 2, and the colour chooser stays as it was.
        modeSelectPage->setSelectedMode(2);
    }
}

void AudioCapturerEditDialog::onSelectedModeChanged()
{
    const QString id = audioPage ? audioPage->selectedDeviceId() : QString();
    if (id.isEmpty() || !cache)
        return;
    const int mode = modeSelectPage->selectedMode();
    // The page reports 0 when no card is checked; 2 is stored instead, the same fallback as in
    // onSelectDevice().
    cache->setDeviceCapturerMode(id, mode == 0 ? 2 : mode);
    audioPage->updateSelectedDeviceDisplay(false);
}

// Stores the model for the light first, then recolours the dialog. If the cache cannot find the
// model, the choice is still stored, but the mode cards and band keep their former colours.
void AudioCapturerEditDialog::onSelectedRgbChanged()
{
    const QString id = audioPage ? audioPage->selectedDeviceId() : QString();
    if (id.isEmpty() || !cache)
        return;
    const QString group = rgbSelectPage->currentGroup();
    const QString model = rgbSelectPage->currentModel();
    cache->setDeviceRgbModel(id, group, model);
    audioPage->updateSelectedDeviceDisplay(false);
    const KivAppAudioCapturerModel *found = cache->findModel(group, model);
    if (!found)
        return;
    colours = found->colors;
    for (AudioCapturerModeSelectCtrl *card : modeSelectPage->cards())
        card->setColors(colours);
    AudioCapturerEditPlayingBottomWidget *band = strip();
    band->setColors(colours);
    // Scrolling restarts at 0, so a position reached with a longer colour list is not carried into
    // the new period.
    band->setScrollPosition(0);
    // Each colour adds 32 to the period, so four give 128. With one colour or none the period is
    // 1, which keeps it above zero.
    band->setScrollPeriod(colours.size() <= 1 ? 1 : 32 * colours.size());
    // The dialog paints the band's image as its own background, so the image is rebuilt before the
    // repaint is requested.
    band->updateBackImg();
    update();
}

// Shows the menu's choice on the button and stores it in the cache. The speed is stored without a
// light's id, unlike mode and colours.
void AudioCapturerEditDialog::onSelectSpeedTypeChanged()
{
    if (!speedMenu || !btnSpeed)
        return;
    btnSpeed->setText(sensitivityText(speedMenu->selectedText()));
    if (cache)
        cache->setCaptureSpeed(speedMenu->selectedSpeedType());
}

// Switches play only when the count leaves or reaches zero. Going 0, 2, 3, 0 starts play at 2,
// does nothing at 3 and stops at the last 0.
void AudioCapturerEditDialog::onDeviceSelectCountChanged(int count)
{
    if (count == lastSelectCount)
        return;
    if (lastSelectCount == 0)
        bottom->setPlayState(true);
    lastSelectCount = count;
    if (count == 0)
        bottom->setPlayState(false);
}

void AudioCapturerEditDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(rect(), 20, 20);
    painter.setClipPath(clip);
    painter.fillRect(rect(), Qt::black);
    // Until the bottom widget exists the dialog is plain black with rounded corners.
    if (!bottom)
        return;
    const QPixmap back = strip()->backImage();
    if (!back.isNull())
        painter.drawPixmap(rect(), back);
    // Black at 204 of 255 covers the picture by 80%, so the white text stays readable over bright
    // colours.
    painter.fillRect(rect(), QColor(0, 0, 0, 204));
}

} // namespace TavrimelApp
