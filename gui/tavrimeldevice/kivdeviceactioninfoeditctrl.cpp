/*
 * Edits brightness, colour temperature and colour of a light, with one editor per light type on a
 * tabbed page. A slider change goes into `pending`, and checkEmission limits how often
 * needSwitchStatus is emitted; the receiver then fetches the values with getSwitchStatus. Reports
 * from the light come in through setActionInfo, which drops the pending and sent values they
 * confirm and redraws the rows. Until then a recent user value is shown in place of the reported
 * one, so a slider does not jump back while the light catches up. The scene variant skips the
 * pending values and returns what its rows show.
 */
#include "kivdeviceactioninfoeditctrl.h"

#include "kivappcommon/kivappsmallcontrols.h"
#include "kivlightcapabilities.h"
#include "tavrimelactioninfoeditslider.h"
#include "tavrimeldeviceappinfo.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace TavrimelApp {

using Tavrimel::TavrimelActionInfo;

namespace {

// -1 when the pending value now equals the light's.
void dropConfirmed(int &pendingValue, long long reported)
{
    // With 40 pending, a report of 40 clears it, while a report of 35 leaves it waiting.
    if (pendingValue == reported)
        pendingValue = -1;
}

} // namespace

void registerActionInfoMetaTypes()
{
    // The static's initialiser runs once, however many editors are made. Queued connections look
    // an argument type up by the name written in the signal, so the types are registered under
    // their short names too.
    static const bool registered = [] {
        qRegisterMetaType<TAVRIMELSWITCHSTATUS>();
        qRegisterMetaType<TAVRIMELSWITCHSTATUS>("TAVRIMELSWITCHSTATUS");
        qRegisterMetaType<Tavrimel::ETAVRIMEL_LIGHTTYPE>();
        qRegisterMetaType<Tavrimel::ETAVRIMEL_LIGHTTYPE>("ETAVRIMEL_LIGHTTYPE");
        return true;
    }();
    Q_UNUSED(registered)
}

KivDeviceActionInfoEditCtrl::KivDeviceActionInfoEditCtrl(int deviceType, int lightType, bool large, bool scene,
                                                         QWidget *parent)
    : QFrame(parent)
    , scene(scene)
    , type(lightType)
    , large(large)
    , rows(rowSetFor(deviceType, lightType))
    , clock(KivDeviceEditClock::system())
    , changeWatch(clock)
    , sendWatch(clock)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    registerActionInfoMetaTypes();
    // Needs `rows` and `large`, which decide the rows to build and their sizes.
    initUI();
}

// A light without colour temperature has no temperature row; a main light whose colour is its
// background light's has no colour row.
int KivDeviceActionInfoEditCtrl::rowSetFor(int deviceType, int lightType)
{
    // Tested first, so a device that meets both conditions keeps its colour row.
    if (lacksColourTemperature(deviceType))
        return ColorRows;
    if (colourOnlyOnBackground(deviceType, lightType))
        return WhiteRows;
    return AllRows;
}

void KivDeviceActionInfoEditCtrl::initUI()
{
    if (built)
        return;
    rowLayout = new QVBoxLayout(this);
    rowLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rowLayout->setSpacing(0);
    radioGroup = new QButtonGroup(this);
    radioGroup->setExclusive(true);

    brightSlider = new TavrimelBrightInfoEditSlider(scene, this);
    brightSlider->initUI(large);
    brightSlider->setChecked(true);
    brightSlider->radioButton()->hide();
    // Its radio is never shown, so neither is the word that describes it.
    brightSlider->setStateLabelAllowed(false);
    connect(brightSlider, &TavrimelActionInfoEditSlider::sliderValueChanged, this,
            &KivDeviceActionInfoEditCtrl::onBrightnessChanged, Qt::QueuedConnection);
    rowLayout->addWidget(brightSlider);

    // Radio buttons make sense only when there are two rows to choose between.
    const bool choosing = rows == AllRows;
    if (rows != ColorRows) {
        ctSlider = new TavrimelColorTempratureInfoEditSlider(scene, this);
        ctSlider->initUI(large);
        radioGroup->addButton(ctSlider->radioButton());
        connect(ctSlider, &TavrimelActionInfoEditSlider::sliderValueChanged, this,
                &KivDeviceActionInfoEditCtrl::onColorTempratureChanged, Qt::QueuedConnection);
        rowLayout->addWidget(ctSlider);
    }
    if (rows != WhiteRows) {
        colorSlider = new TavrimelColorRgbInfoEditSlider(scene, this);
        colorSlider->initUI(large);
        radioGroup->addButton(colorSlider->radioButton());
        connect(colorSlider, &TavrimelActionInfoEditSlider::sliderValueChanged, this,
                &KivDeviceActionInfoEditCtrl::onColorRgbChanged, Qt::QueuedConnection);
        rowLayout->addWidget(colorSlider);
    }
    for (TavrimelActionInfoEditSlider *row : {static_cast<TavrimelActionInfoEditSlider *>(ctSlider),
                                              static_cast<TavrimelActionInfoEditSlider *>(colorSlider)}) {
        if (!row)
            continue;
        row->radioButton()->setVisible(choosing);
        row->setStateLabelAllowed(choosing && !scene);
    }
    rowLayout->addStretch();
    // Set only now, because updateLayoutSpacing uses the rows and must do nothing until they
    // exist.
    built = true;
    updateLayoutSpacing();
}

// Lists the rows from top to bottom and leaves out those this light does not have, so callers need
// no null checks.
QList<TavrimelActionInfoEditSlider *> KivDeviceActionInfoEditCtrl::allRows() const
{
    QList<TavrimelActionInfoEditSlider *> list{brightSlider};
    if (ctSlider)
        list << ctSlider;
    if (colorSlider)
        list << colorSlider;
    return list;
}

// Switches the control, both watches and the rows together, so that all of them measure time by
// the same clock.
void KivDeviceActionInfoEditCtrl::setClock(KivDeviceEditClock *value)
{
    clock = value;
    changeWatch.setClock(value);
    sendWatch.setClock(value);
    for (TavrimelActionInfoEditSlider *row : allRows())
        row->setClock(value);
}

void KivDeviceActionInfoEditCtrl::updateLayoutSpacing()
{
    if (!built)
        return;
    // In the large form a height of 420 gives sliders of 60, and from 448 upwards they stay at 64.
    const int h = large ? qMin(height() / 7, 64) : 48;
    int sum = 0;
    for (TavrimelActionInfoEditSlider *row : allRows()) {
        // The slider height has to be set before row->height() is read, or the sum would be that
        // of the old layout.
        row->setSliderHeight(h);
        sum += row->height();
    }
    // With a height of 420 and rows adding up to 300, 120 / 3 = 40 is cut to 30, and the margins
    // become 15. Rows taller than the control give 0 rather than a negative spacing.
    const int spacing = large ? qBound(0, (height() - sum) / 3, 30) : 16;
    rowLayout->setSpacing(spacing);
    rowLayout->setContentsMargins(0, spacing / 2, 0, spacing / 2);
}

void KivDeviceActionInfoEditCtrl::onBrightnessChanged()
{
    const int b = brightSlider->effectiveValue();
    // Moving back to the value the light already has leaves nothing to send.
    if (alreadyOnLight(b, record.getBright(), sent.bright)) {
        pending.bright = -1;
        dropReportedValues();
        return;
    }
    pending.bright = b;
    userChanged();
}

void KivDeviceActionInfoEditCtrl::onColorTempratureChanged()
{
    const int t = ctSlider->effectiveValue();
    // Temperature and colour exclude each other, so choosing one withdraws a pending value of the
    // other.
    pending.rgb = -1;
    // An equal number is not enough: the light must also be in temperature mode, or choosing its
    // stored temperature while it shows a colour would be ignored.
    if (record.getColorMode() == Tavrimel::COLOR_MODE_CT && alreadyOnLight(t, record.getCt(), sent.ct)) {
        pending.ct = -1;
        dropReportedValues();
        return;
    }
    pending.ct = t;
    // The brightness goes along with the new mode, taken from what the slider shows now.
    pending.bright = brightSlider->effectiveValue();
    userChanged();
}

void KivDeviceActionInfoEditCtrl::onColorRgbChanged()
{
    // A userColor of 0 counts as no colour picked by the user, and the colour last taken from the
    // light is used.
    const int c = colorSlider->userColor() != 0 ? colorSlider->userColor() : colorSlider->modelColor();
    pending.ct = -1;
    if (record.getColorMode() == Tavrimel::COLOR_MODE_RGB && alreadyOnLight(c, record.getRgb(), sent.rgb)) {
        pending.rgb = -1;
        dropReportedValues();
        return;
    }
    pending.rgb = c;
    pending.bright = brightSlider->effectiveValue();
    userChanged();
}

// Clears what the last report confirms. Values that differ stay, so that they are still shown and
// can be sent again.
void KivDeviceActionInfoEditCtrl::dropReportedValues()
{
    dropConfirmed(pending.bright, record.getBright());
    dropConfirmed(pending.ct, record.getCt());
    dropConfirmed(pending.rgb, record.getRgb());
    dropConfirmed(sent.bright, record.getBright());
    dropConfirmed(sent.ct, record.getCt());
    dropConfirmed(sent.rgb, record.getRgb());
}

bool KivDeviceActionInfoEditCtrl::alreadyOnLight(int value, long long reported, int sentValue)
{
    // While a sent value is unconfirmed the report is out of date. If the light reports 50, the
    // user sends 80 and then returns to 50, the 50 equals the report but must still be sent, or
    // the light would end at 80.
    return value == reported && sentValue == -1;
}

void KivDeviceActionInfoEditCtrl::userChanged()
{
    // Restarted before the check, because checkEmission sends nothing outside the change window.
    changeWatch.restart();
    checkEmission();
}

void KivDeviceActionInfoEditCtrl::onNeedSwitchStatus()
{
    checkEmission();
}

// Sends at once if the last emission is long enough ago, otherwise schedules a single later check.
// `pending` is not cleared by sending, so a report that does not confirm it leads to another
// emission while the change window lasts.
void KivDeviceActionInfoEditCtrl::checkEmission()
{
    if (pending.isEmpty() || !withinChangeWindow())
        return;
    const qint64 sinceSend = sendWatch.elapsed();
    if (sinceSend > SendIntervalMs) {
        sendWatch.restart();
        // Noted before the signal, so that a report arriving in response finds them and can clear
        // them. Fields at -1 are not part of the change and keep their earlier sent value.
        for (auto field : {&TAVRIMELSWITCHSTATUS::bright, &TAVRIMELSWITCHSTATUS::ct, &TAVRIMELSWITCHSTATUS::rgb}) {
            if (pending.*field != -1)
                sent.*field = pending.*field;
        }
        emit needSwitchStatus();
        return;
    }
    // One waiting check is enough: it sends whatever is pending when it runs, so further slider
    // moves in between are covered.
    if (flushScheduled)
        return;
    flushScheduled = true;
    // The extra 1 is needed because the test above is strictly greater. If the interval were 200
    // and 50 had passed, the wait is 151 and the check finds 201.
    clock->callLater(static_cast<int>(SendIntervalMs + 1 - sinceSend), this, [this]() {
        // Cleared first, so that the check can schedule another one if it is still too early.
        flushScheduled = false;
        checkEmission();
    });
}

TAVRIMELSWITCHSTATUS KivDeviceActionInfoEditCtrl::getSwitchStatus()
{
    return withinChangeWindow() ? pending : TAVRIMELSWITCHSTATUS();
}

void KivDeviceActionInfoEditCtrl::setActionInfo(const TavrimelActionInfo &info)
{
    // A light that is switched off gets disabled rows. This also replaces whatever setEditEnabled
    // set before.
    editEnabled = info.getPower();
    record = info;
    // Must come before the check and the redraw, or a value the light has just confirmed would be
    // sent again.
    dropReportedValues();
    if (!pending.isEmpty())
        checkEmission();
    updateActionInfo();
}

void KivDeviceActionInfoEditCtrl::setEditEnabled(bool enabled)
{
    editEnabled = enabled;
    updateActionInfo();
}

void KivDeviceActionInfoEditCtrl::updateActionInfo()
{
    const bool recent = withinChangeWindow();
    for (TavrimelActionInfoEditSlider *row : allRows())
        row->setEnabled(editEnabled);
    brightSlider->setSliderValue(pending.bright > 0 && recent ? pending.bright : record.getBright());
    if (ctSlider) {
        const int minimum = qMax(static_cast<int>(record.getMinCt()), TavrimelColorTempratureInfoEditSlider::ScaleMinimum);
        // The outer qMax keeps the range from being reversed: a reported maximum below the minimum
        // gives a range of that single value.
        const int maximum = qMax(minimum, qMin(static_cast<int>(record.getMaxCt()),
                                               TavrimelColorTempratureInfoEditSlider::ScaleMaximum));
        // Set before the value, so that the value is placed within the light's own range.
        ctSlider->setRange(minimum, maximum);
        ctSlider->setSliderValue(pending.ct > 0 && recent ? pending.ct : static_cast<int>(record.getCt()));
    }
    if (colorSlider) {
        if (record.isFlowing()) {
            colorSlider->setDisplayMode(TavrimelColorRgbInfoEditSlider::ShowFlowing);
        } else {
            // Tests for >= 0, unlike the other two rows, because 0 is a colour in its own right. A
            // flowing light skips this step, so its passing colours do not reach the slider.
            colorSlider->takeModelColor(pending.rgb >= 0 && recent ? pending.rgb : static_cast<int>(record.getRgb()));
            const int mode = record.getColorMode();
            colorSlider->setDisplayMode(mode == Tavrimel::COLOR_MODE_FLOW     ? TavrimelColorRgbInfoEditSlider::ShowFlowing
                                        : mode == Tavrimel::COLOR_MODE_EFFECT ? TavrimelColorRgbInfoEditSlider::ShowEffectMode
                                                                  : TavrimelColorRgbInfoEditSlider::ShowColor);
        }
    }
    applyRadios();
}

void KivDeviceActionInfoEditCtrl::applyRadios()
{
    const bool flowing = record.isFlowing();
    const int mode = record.getColorMode();
    // Both may be off (a flowing light), which an exclusive group does not allow.
    radioGroup->setExclusive(false);
    if (ctSlider)
        ctSlider->setChecked(!colorSlider || (!flowing && mode == Tavrimel::COLOR_MODE_CT));
    if (colorSlider)
        colorSlider->setChecked(!ctSlider || (!flowing && (mode == Tavrimel::COLOR_MODE_RGB || mode == Tavrimel::COLOR_MODE_HSV)));
    radioGroup->setExclusive(true);
}

void KivDeviceActionInfoEditCtrl::clearRowFocus(TavrimelActionInfoEditSlider *row)
{
    if (!row)
        return;
    row->clearFocus();
    // The value field holds focus of its own, which clearing the row's does not take away.
    row->valueField()->clearFocus();
}

void KivDeviceActionInfoEditCtrl::clearSlidersFocus()
{
    for (TavrimelActionInfoEditSlider *row : allRows())
        row->clearSliderFocus();
}

bool KivDeviceActionInfoEditCtrl::isColorChecked() const
{
    return colorSlider && colorSlider->isChecked();
}

void KivDeviceActionInfoEditCtrl::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    clearRowFocus(ctSlider);
}

void KivDeviceActionInfoEditCtrl::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    updateLayoutSpacing();
}

KivSceneDeviceActionInfoEditCtrl::KivSceneDeviceActionInfoEditCtrl(int deviceType, int lightType, QWidget *parent)
    : KivDeviceActionInfoEditCtrl(deviceType, lightType, false, true, parent)
{
    // With a single row there is nothing to switch to, so its radio button is left unconnected.
    if (ctRow() && colorRow()) {
        connect(ctRow(), &TavrimelActionInfoEditSlider::radioButtonClicked, this,
                &KivSceneDeviceActionInfoEditCtrl::onSliderCheckeStateChanged, Qt::QueuedConnection);
        connect(colorRow(), &TavrimelActionInfoEditSlider::radioButtonClicked, this,
                &KivSceneDeviceActionInfoEditCtrl::onSliderCheckeStateChanged, Qt::QueuedConnection);
    }
}

// The checked row hides the other, so a click on the visible row's button means a switch to the
// hidden one. Checking that row unchecks the first through the exclusive group. The direction
// comes from sender(), so a plain call does nothing.
void KivSceneDeviceActionInfoEditCtrl::onSliderCheckeStateChanged()
{
    if (sender() == colorRow())
        ctRow()->setChecked(true);
    else if (sender() == ctRow())
        colorRow()->setChecked(true);
    else
        return;
    updateVisibility();
    emit modeSwitched();
}

void KivSceneDeviceActionInfoEditCtrl::updateVisibility()
{
    if (!ctRow() || !colorRow())
        return;
    // Each row hides when the other is checked. For a flowing light neither is, and both are
    // visible.
    ctRow()->setVisible(!colorRow()->isChecked());
    colorRow()->setVisible(!ctRow()->isChecked());
}

void KivSceneDeviceActionInfoEditCtrl::updateActionInfo()
{
    KivDeviceActionInfoEditCtrl::updateActionInfo();
    // Has to follow the base call, which sets the radio buttons this reads.
    updateVisibility();
}

// Returns the complete state the rows show, whether or not the user changed anything recently. It
// carries either a colour or a temperature, not both.
TAVRIMELSWITCHSTATUS KivSceneDeviceActionInfoEditCtrl::getSwitchStatus()
{
    TAVRIMELSWITCHSTATUS status;
    status.bright = brightRow()->effectiveValue();
    if (isColorChecked())
        status.rgb = colorRow()->userColor() != 0 ? colorRow()->userColor() : colorRow()->modelColor();
    else if (ctRow())
        status.ct = ctRow()->effectiveValue();
    return status;
}

void KivSceneDeviceActionInfoEditCtrl::mousePressEvent(QMouseEvent *event)
{
    // Goes straight to QFrame, as the temperature row that the base class would handle is dealt
    // with here.
    QFrame::mousePressEvent(event);
    clearRowFocus(ctRow());
    clearRowFocus(brightRow());
}

KivDeviceActionInfoEditPage::KivDeviceActionInfoEditPage(TavrimelDeviceAppInfo *light, bool large, QWidget *parent)
    : KivAppTabWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    const Tavrimel::TavrimelInfo info = light ? light->getTavrimelInfo() : Tavrimel::TavrimelInfo();
    // Without a light the type bits are 0, so the loop adds no editor and the page stays empty.
    const int deviceType = light ? info.getDeviceType() : 0;
    const int lightTypeBits = light ? info.getLightType() : 0;
    for (const int type : {int(Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN), int(Tavrimel::ETAVRIMEL_LIGHTTYPE_BG)}) {
        if ((lightTypeBits & type) != type)
            continue;
        auto *editor = new KivDeviceActionInfoEditCtrl(deviceType, type, large, false, this);
        connect(editor, &KivDeviceActionInfoEditCtrl::needSwitchStatus, this,
                &KivDeviceActionInfoEditPage::onNeedSwitchActionInfoStatus);
        editors.insert(type, editor);
        addTab(editor, TavrimelDeviceAppInfo::getLightTypeName(type));
    }
    // A single light type needs no tabs to choose from.
    if (editors.size() < 2) {
        setTabBarVisible(false);
    } else {
        setTabBarVisible(true);
        connect(this, &KivAppTabWidget::tabBarClicked, this, &KivDeviceActionInfoEditPage::clearEditCtrlFocus);
    }
}

void KivDeviceActionInfoEditPage::setClock(KivDeviceEditClock *clock)
{
    for (KivDeviceActionInfoEditCtrl *editor : qAsConst(editors))
        editor->setClock(clock);
}

void KivDeviceActionInfoEditPage::onNeedSwitchActionInfoStatus()
{
    // Tells the editors apart by sender(), so this works only as a slot of their signal. The
    // connection is direct, so the values are fetched during the emission.
    auto *editor = qobject_cast<KivDeviceActionInfoEditCtrl *>(sender());
    if (!editor)
        return;
    emit needSwitchStatus(editor->getSwitchStatus(), static_cast<Tavrimel::ETAVRIMEL_LIGHTTYPE>(editor->lightType()));
}

void KivDeviceActionInfoEditPage::setActionInfo(int lightType, const TavrimelActionInfo &info)
{
    // A light type without an editor gives null, and the report is ignored.
    if (KivDeviceActionInfoEditCtrl *editor = editors.value(lightType))
        editor->setActionInfo(info);
}

// Lasts until the next setActionInfo, which takes the enabled state from the light's power again.
void KivDeviceActionInfoEditPage::disableAll()
{
    for (KivDeviceActionInfoEditCtrl *editor : qAsConst(editors))
        editor->setEditEnabled(false);
}

void KivDeviceActionInfoEditPage::clearEditCtrlFocus()
{
    for (KivDeviceActionInfoEditCtrl *editor : qAsConst(editors)) {
        editor->clearFocus();
        editor->clearSlidersFocus();
    }
}

void KivDeviceActionInfoEditPage::mousePressEvent(QMouseEvent *event)
{
    KivAppTabWidget::mousePressEvent(event);
    clearEditCtrlFocus();
}

} // namespace TavrimelApp
