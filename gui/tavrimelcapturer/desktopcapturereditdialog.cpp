/*
 * Builds the editor in which the user assigns light segments to screen areas and picks a capture
 * speed. The dialog hands one edit cache to the diagram at the side and to the device page, so a
 * drop on the diagram and a choice in a row's menu both end in setDeviceRefRectValue on the same
 * object. The speed stays in the slider until a save. When the diagram reports another screen or
 * template, a queued call refreshes the selected rows and their area menus. Saving writes the
 * speed to the settings and emits saveCache; recovering or closing rolls the cache back.
 */
#include "desktopcapturereditdialog.h"

#include "desktoprectdiagram.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivdevicesegmentselectview.h"
#include "kivapprunmgr/kivappdesktopcapturerecteditcache.h"
#include "kivapprunmgr/ikivappdesktopcapturesettings.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"

#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>

namespace TavrimelApp {

namespace {

constexpr int RussianLangId = 1049;
constexpr int MenuWidth = 116;
constexpr int MenuHeight = 520;

// Snaps a slider value to its nearest tick.
int snapToTick(int value, int interval)
{
    // Without an interval there are no ticks to snap to, and the modulo below would divide by
    // zero.
    if (interval <= 0)
        return value;
    const int r = value % interval;
    // A remainder of 0 is already on a tick. A negative value leaves a negative remainder in C++
    // and is returned unchanged.
    if (r <= 0)
        return value;
    // Dividing by 2.0 keeps the half exact for odd intervals: with interval 5, 12 leaves 2, which
    // is below 2.5, and becomes 10, while 13 leaves 3 and becomes 15. An exact half goes up.
    return r < interval / 2.0 ? value - r : value - r + interval;
}

} // namespace

DesktopCapturerSlider::DesktopCapturerSlider(QWidget *parent)
    : TavrimelSlider(parent)
{
    setOrientation(Qt::Vertical);
    // The speed constants are the slider positions themselves, so value() is stored as a speed
    // without conversion.
    setRange(Tavrimel::CaptureSpeedSlow, Tavrimel::CaptureSpeedFast);
    setTickInterval(1);
    setPageStep(1);
    setCursor(Qt::PointingHandCursor);
    setFixedWidth(28);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setStyleSheet(QStringLiteral(
        "QSlider{background:rgba(49,53,68,100); border-radius:12px;}"
        "QSlider::groove:vertical{width:28px; border-radius:14px; border-image:url(:/images/images/capturer_slider_groove.png);}"
        "QSlider::handle:vertical{height:18px; margin:6px 5px 6px 5px; border-image:url(:/images/images/capturer_slider_handle.png);}"
        "QSlider::add-page:vertical{border-radius:14px; background:qlineargradient(x1:0, y1:0, x2:0, y2:1, "
        "stop:0 rgba(243, 38, 134, 255), stop:1 rgba(63, 100, 233, 255));}"
        "QSlider::sub-page:vertical{background:transparent;}"));
    // Queued, so the slot runs from the event loop after setValue has returned, and
    // speedTypeChanged arrives later than the new value.
    connect(this, &QSlider::valueChanged, this, &DesktopCapturerSlider::on_sliderValueChanged, Qt::QueuedConnection);
}

// Turns a y pixel into a speed. The handle's centre stays d = 8 + 9 + 0 = 17 pixels from both
// ends, and the last argument turns the scale upside down so the top is the fastest. At height 300
// the span is 266; pos 150 gives 133, the middle, and so speed 2.
int DesktopCapturerSlider::valueFromPosition(int pos)
{
    const int d = grooveMargin + handleLength / 2 + handleOffset;
    const int span = std::max(0, height() - 2 * d);
    // The inner max keeps the upper bound from falling below d when the slider is shorter than
    // both margins; std::clamp is undefined for reversed bounds.
    const int y = std::clamp(pos, d, std::max(d, height() - d));
    const int value = QStyle::sliderValueFromPosition(minimum(), maximum(), y - d, span, true);
    return snapToTick(value, tickInterval());
}

void DesktopCapturerSlider::on_sliderValueChanged(int value)
{
    const int snapped = snapToTick(value, tickInterval());
    // With the constructor's interval of 1 each integer is a tick, so this takes effect only with
    // a wider interval. setValue then queues this slot once more with the snapped value, and
    // listeners get speedTypeChanged twice.
    if (snapped != value)
        setValue(snapped);
    emit speedTypeChanged();
}

DesktopCapturerSliderMenu::DesktopCapturerSliderMenu(QWidget *button)
    : KivAppMenu(button, false)
{
}

// Has to run once before getSlider or updateSpeedDiaplay is used, because the constructor leaves
// the slider and the label null. A second run would add another frame to the menu.
void DesktopCapturerSliderMenu::initUI()
{
    setStyleSheet(QStringLiteral("QMenu{background:transparent;border:0px;}"));
    setFixedSize(MenuWidth, MenuHeight);
    setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frameMenuSpeed"));
    frame->setFixedSize(MenuWidth, MenuHeight);
    frame->setStyleSheet(QStringLiteral("QFrame#frameMenuSpeed{border: 1px solid rgba(40,40,51,153); border-radius: 16px; "
                                        "background-color:rgb(58, 61, 75)}"));
    // A QMenu lays out actions, not child widgets, so the frame goes in through a QWidgetAction,
    // which takes ownership of it.
    auto *action = new QWidgetAction(this);
    action->setDefaultWidget(frame);
    addAction(action);

    const QString family = getAppFontFamilyQuoted();
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);
    speedLabel = new QLabel(frame);
    speedLabel->setFixedHeight(26);
    speedLabel->setAlignment(Qt::AlignCenter);
    speedLabel->setStyleSheet(QStringLiteral("QLabel{font: 16px %1; font-weight:500; color:rgb(255,255,255); "
                                             "background:transparent;}")
                                  .arg(family));
    layout->addWidget(speedLabel);
    layout->addSpacing(20);
    slider = new DesktopCapturerSlider(frame);
    // The one stretch factor gives the slider what the fixed parts leave: 520 less 40 for margins
    // and 166 for labels, gaps and logo is about 314 pixels.
    layout->addWidget(slider, 1, Qt::AlignHCenter);
    layout->addSpacing(20);
    auto *logo = new QFrame(frame);
    logo->setFixedSize(64, 64);
    logo->setStyleSheet(QStringLiteral("QFrame{border-image:url(:/images/images/capturer_slider_logo.png);border-radius:32px; "
                                       "background-color:rgba(200,228,255,25);}"));
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addSpacing(10);
    auto *caption = new QLabel(tr("速率"), frame);
    caption->setFixedHeight(26);
    caption->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    caption->setStyleSheet(QStringLiteral("QLabel{font: 14px %1; font-weight:500; color:rgb(149, 149, 161);"
                                          "background:transparent;}")
                               .arg(family));
    layout->addWidget(caption);
    connect(slider, &DesktopCapturerSlider::speedTypeChanged, this, &DesktopCapturerSliderMenu::updateSpeedDiaplay);
}

// Takes its wording from the dialog's static speedName, so the popup and the button name a speed
// alike.
void DesktopCapturerSliderMenu::updateSpeedDiaplay()
{
    speedLabel->setText(DesktopCapturerEditDialog::speedName(slider->value()));
}

DesktopKivDeviceSelectCtrl::DesktopKivDeviceSelectCtrl(TavrimelDeviceAppInfo *info, const QString &tipText,
                                                       KivAppDesktopCaptureRectEditCache *editCache)
    : KivDeviceSegmentSelectCtrl(info, tipText)
    , editCache(editCache)
{
    setObjectName(QStringLiteral("DesktopKivDeviceSelectCtrl"));
}

// Takes 36 pixels and one row spacing off the base class's width; while there is no row layout the
// spacing counts as 0.
int DesktopKivDeviceSelectCtrl::nameWidth()
{
    return KivDeviceSegmentSelectCtrl::nameWidth() - (rowLayout ? rowLayout->spacing() : 0) - 36;
}

void DesktopKivDeviceSelectCtrl::onBtnCheckStateChanged(int state)
{
    // A state the row already has ends here, so a repeated signal neither reaches the base class
    // nor writes to the cache. Partially checked counts as unchecked.
    if ((state == Qt::Checked) == isChecked())
        return;
    // Goes first because isChecked() is read afterwards: the cache is given the state the row
    // ended up in, not the one that was asked for.
    KivDeviceSegmentSelectCtrl::onBtnCheckStateChanged(state);
    if (!editCache)
        return;
    if (isChecked()) {
        editCache->setDeviceEnabled(getDeviceId(), true);
        return;
    }
    updateRectSelectDisplay();
    editCache->setDeviceEnabled(getDeviceId(), isChecked());
}

void DesktopKivDeviceSelectCtrl::refreshMarks()
{
    if (getViews().isEmpty() || !editCache)
        return;
    // One map, keyed by area name, feeds both the marks in the views and the text of the label.
    KivAppDesktopCaptureRectEditCache::StripMap rects;
    editCache->getDeviceRefRects(getDeviceId(), rects);
    for (const QList<KivDeviceSegmentSelectView *> &views : getViews()) {
        for (KivDeviceSegmentSelectView *view : views) {
            // Old marks go first, or an area the light has left would stay drawn.
            view->clearSegmentMarks();
            view->setSegmentMarks(&rects);
        }
    }
    // Areas 1 and 2 give "1,2" between the prefix and the suffix. With no area the text stays
    // empty and is still passed on, which clears the earlier label.
    QString text = QStringList(rects.keys()).join(tr(","));
    if (!text.isEmpty())
        text = QStringLiteral("%1%2%3").arg(tr("已经设备添加至"), text, tr("区域"));
    updateConfigLabel(text);
}

void DesktopKivDeviceSelectCtrl::applySelectedSegments(const QVariant &rect)
{
    if (getViews().isEmpty() || !editCache)
        return;
    QList<int> segments;
    getSelectedSegments(segments);
    // The cache is written before the row is told of the change, so whatever the row reads from it
    // then is current. An empty selection is not held back here; the cache receives the empty
    // list.
    editCache->setDeviceRefRectValue(getDeviceId(), segments, rect.toString());
    onSegmentSelectChanged();
}

DesktopKivDevicesSelectPage::DesktopKivDevicesSelectPage(QWidget *parent, KivAppDesktopCaptureRectEditCache *editCache)
    : KivDeviceSegmentSelectPage(parent)
    , editCache(editCache)
{
}

KivDeviceSelectCtrl *DesktopKivDevicesSelectPage::createSelectCtrl(TavrimelDeviceAppInfo *light)
{
    return new DesktopKivDeviceSelectCtrl(light, tr("框选后拖拽分段至左侧屏幕分区"), editCache);
}

void DesktopKivDevicesSelectPage::updateScreenRectData(const KivAppDesktopCapturerScreenData::RectMap &rects)
{
    QVector<QPair<QVariant, QString>> areas;
    // The bare key travels as the value because the cache knows areas by that name; the prefix is
    // for display alone.
    for (auto it = rects.cbegin(); it != rects.cend(); ++it)
        areas.append({QVariant(it.key()), QStringLiteral("%1%2").arg(tr("拾色区域"), it.key())});
    for (KivDeviceSelectCtrl *row : getRows()) {
        // The cast holds because createSelectCtrl builds this page's rows as
        // DesktopKivDeviceSelectCtrl; a factory returning another type would break it.
        auto *segmentRow = static_cast<KivDeviceSegmentSelectCtrl *>(row);
        segmentRow->updateRects(areas);
        segmentRow->updateRectSelectDisplay();
    }
}

DesktopCapturerEditDialog::DesktopCapturerEditDialog(IKivAppDesktopCaptureSettings *settings, IKivAppModeHolder *appMode)
    : KivCtrlFlagEditDialog(true, false, appMode)
    , settings(settings)
    , editCache(settings ? settings->getDesktopCaptureEditCache() : nullptr)
{
    // This speed is the baseline: isChanged compares the slider with it and recoverChanges writes
    // it back. Without settings it keeps the member's default, moderate.
    if (settings)
        openingCaptureSpeed = settings->getDesktopCaptureSpeed();
}

DesktopCapturerEditDialog::~DesktopCapturerEditDialog()
{
    // Child widgets are destroyed by the base class destructor, when this class's part is already
    // gone; a menu hiding at that point must not call updateSpeedDisplay.
    if (speedMenu)
        disconnect(speedMenu, nullptr, this, nullptr);
    if (sideFrame)
        disconnect(sideFrame, nullptr, this, nullptr);
}

QString DesktopCapturerEditDialog::title()
{
    return QObject::tr("DesktopCapturer Title");
}

// "transpreant" names no colour, so Qt fills black; the opaque background image covers that fill.
QString DesktopCapturerEditDialog::dialogStyleSheet()
{
    // Selecting by object name keeps the background on this one frame instead of its child frames,
    // so the name has to be set before the sheet is built.
    return QStringLiteral("QFrame#%1{border-image: url(:/images/images/capturer_edit_bg.png); background: transpreant; "
                          "border-radius:%2; }")
        .arg(objectName(), QStringLiteral("20px"));
}

int DesktopCapturerEditDialog::ctrlFlag()
{
    return CtrlFlagDesktopCapture;
}

QWidget *DesktopCapturerEditDialog::createSideWidget()
{
    sideFrame = new DesktopRectDiagramFrame(nullptr, editCache);
    // Queued, so the rows are refreshed after the diagram has finished switching, not in the
    // middle of it.
    connect(sideFrame, &DesktopRectDiagramFrame::screenDataChanged, this, &DesktopCapturerEditDialog::updateScreenRectData,
            Qt::QueuedConnection);
    return sideFrame;
}

KivDevicesSelectPage *DesktopCapturerEditDialog::createDevicesSelectPage()
{
    desktopDevicesPage = new DesktopKivDevicesSelectPage(nullptr, editCache);
    return desktopDevicesPage;
}

void DesktopCapturerEditDialog::initContentFrame()
{
    // The base call comes first: desktopDevicesPage is used below without a check, and
    // createDevicesSelectPage is the one place that sets it.
    KivCtrlFlagEditDialog::initContentFrame();
    initSpeedButton();
    desktopDevicesPage->insertTopWidget(speedButton);
}

QString DesktopCapturerEditDialog::speedName(int speed)
{
    switch (speed) {
    case Tavrimel::CaptureSpeedModerate:
        return tr("适中");
    case Tavrimel::CaptureSpeedFast:
        return tr("较快");
    default:
        return tr("较慢");
    }
}

QString DesktopCapturerEditDialog::speedDisplayText(int speed)
{
    return QStringLiteral("%1%2").arg(tr("速率："), speedName(speed));
}

QString DesktopCapturerEditDialog::getSpeedDisplay(int speed)
{
    return speedDisplayText(speed);
}

void DesktopCapturerEditDialog::initSpeedButton()
{
    // The same size goes into the style sheet and into the width measurement below; if the two
    // differed, the text would not match the button's fixed width.
    const int pixelSize = getAppLang() == RussianLangId ? 14 : 16;
    speedButton = new QToolButton();
    speedButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    speedButton->setCursor(Qt::PointingHandCursor);
    speedButton->setPopupMode(QToolButton::InstantPopup);
    speedButton->setStyleSheet(QStringLiteral("QToolButton{font: %1px %2; color:rgba(255,255,255,200); "
                                              "background:rgba(49,53,68,153); border-radius:20px;}"
                                              "QToolButton::menu-indicator{image: none;}")
                                   .arg(pixelSize)
                                   .arg(getAppFontFamilyQuoted()));
    speedMenu = new DesktopCapturerSliderMenu(speedButton);
    speedMenu->initUI();
    speedMenu->getSlider()->setValue(openingCaptureSpeed);
    // The slider's own signal is queued and arrives later, so the label is filled directly.
    speedMenu->updateSpeedDiaplay();
    // During a drag only the popup's label follows the slider; the button's text catches up when
    // the popup closes.
    connect(speedMenu, &QMenu::aboutToHide, this, &DesktopCapturerEditDialog::updateSpeedDisplay);
    speedButton->setMenu(speedMenu);
    // The button is sized for the longest speed text so that it does not change width with the
    // speed. A widest text of 80.2 pixels becomes 81, plus 36 for padding: 117.
    double widest = 0;
    for (int speed : {Tavrimel::CaptureSpeedModerate, Tavrimel::CaptureSpeedFast, Tavrimel::CaptureSpeedSlow})
        widest = std::max(widest, getTextWidth(getSpeedDisplay(speed), pixelSize));
    speedButton->setFixedSize(int(std::ceil(widest)) + 36, 42);
    updateSpeedDisplay();
}

// Before the popup exists this falls back to the opening speed, so isChanged sees no speed change.
int DesktopCapturerEditDialog::sliderSpeed() const
{
    return speedMenu ? speedMenu->getSlider()->value() : openingCaptureSpeed;
}

void DesktopCapturerEditDialog::updateSpeedDisplay()
{
    if (speedButton)
        speedButton->setText(getSpeedDisplay(sliderSpeed()));
}

void DesktopCapturerEditDialog::onParentDialogShown()
{
    KivCtrlFlagEditDialog::onParentDialogShown();
    // The frame hides itself in its constructor, and Qt does not show an explicitly hidden child
    // together with its parent, hence the call.
    if (sideFrame)
        sideFrame->show();
}

// Closes only when the save succeeds.
void DesktopCapturerEditDialog::accept()
{
    KivCtrlFlagEditDialog::accept();
}

// Asks to save a change; otherwise recoverChanges rolls the edit cache back before closing.
void DesktopCapturerEditDialog::reject()
{
    KivCtrlFlagEditDialog::reject();
}

// After a save the edit copy is the committed one, so this puts back only what was not saved;
// left in the edit copy, it would be committed by the next save of the cache (a light's removal).
void DesktopCapturerEditDialog::on_parentClosed()
{
    KivCtrlFlagEditDialog::on_parentClosed();
    // The speed needs no such step, as it does not leave the slider before saveChanges.
    if (editCache)
        editCache->rollBackCache();
}

void DesktopCapturerEditDialog::getCtrlFlagDeviceIds(QStringList &ids)
{
    ids.clear();
    if (!editCache)
        return;
    for (const QString &id : editCache->enabledDeviceIds()) {
        // Being enabled is not enough: a light that isDeviceRefRect does not find in an area is
        // left out.
        if (editCache->isDeviceRefRect(id))
            ids << id;
    }
}

bool DesktopCapturerEditDialog::hasCtrlFlag(TavrimelDeviceAppInfo *light)
{
    return KivCtrlFlagEditDialog::hasCtrlFlag(light) && editCache && editCache->isDeviceRefRect(light->getDeviceId());
}

bool DesktopCapturerEditDialog::isChanged()
{
    // The speed is compared by value, so moving the slider away and back counts as no change.
    return KivCtrlFlagEditDialog::isChanged() || sliderSpeed() != openingCaptureSpeed
           || (editCache && editCache->isChanged());
}

bool DesktopCapturerEditDialog::saveChanges()
{
    // The base class may refuse the save; returning here leaves the stored speed and the cache as
    // they were.
    if (!KivCtrlFlagEditDialog::saveChanges())
        return false;
    if (settings)
        settings->setDesktopCaptureSpeed(sliderSpeed());
    if (editCache)
        emit editCache->saveCache();
    return true;
}

bool DesktopCapturerEditDialog::recoverChanges()
{
    if (editCache)
        editCache->rollBackCache();
    if (settings)
        settings->setDesktopCaptureSpeed(openingCaptureSpeed);
    return KivCtrlFlagEditDialog::recoverChanges();
}

// The rows follow the edit copy; the snapshot taken at opening stays what Cancel puts back.
void DesktopCapturerEditDialog::updateScreenRectData()
{
    if (!desktopDevicesPage)
        return;
    QStringList ids;
    getCtrlFlagDeviceIds(ids);
    // The selection is set even without screen data; the early return below skips just the area
    // menus.
    desktopDevicesPage->setSelectedDevices(ids);
    KivAppDesktopCapturerScreenData *data = editCache ? editCache->currentScreenData() : nullptr;
    if (!data)
        return;
    const KivAppDesktopCapturerScreenData::RectMap *rects = data->selectedTemplateRects();
    // With no rects for the template the rows receive an empty map, which removes the areas of the
    // screen shown before.
    desktopDevicesPage->updateScreenRectData(rects ? *rects : KivAppDesktopCapturerScreenData::RectMap());
}

} // namespace TavrimelApp
