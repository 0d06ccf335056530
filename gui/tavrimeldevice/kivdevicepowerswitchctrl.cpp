/*
 * Draws the power toggles of one light and turns a press on them into a power command. The layout
 * makes the buttons in initUI(); after that updateButtons() reads the light's connection and
 * action info and hands each button a state and a text through setStatus(). A left press emits the
 * opposite of the shown state, and the layout's slot looks the light up again, sends the command
 * through the bridge and tells the light object the same power. A press leaves the button's own
 * state alone: its face follows at the next setStatus().
 */
#include "kivdevicepowerswitchctrl.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapptooltip.h"
#include "kivappdaemonconnectrunmgr.h"
#include "kivdevicelookup.h"
#include "kivlightcommandbuilder.h"
#include "tavrimeldeviceappinfo.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace TavrimelApp {

namespace {

constexpr int English = 1033;
constexpr int Spanish = 1034;
constexpr int French = 1036;
constexpr int Russian = 1049;
constexpr int ChineseSimplified = 2052;
constexpr int ChineseTraditional = 1028;
constexpr int PulseMs = 400;
constexpr int PulseWidth = 6;
constexpr int TipBelow = 4;

} // namespace

// The values stand in the field order of Metrics. A large French toggle is thus 90 px high with an
// 18 px title at 80 % line height, and it wraps; a small French one has no case of its own and
// takes the default, 42 px high with a 12 px title.
KivDeviceToogleButton::Metrics KivDeviceToogleButton::metricsFor(bool large, int langId)
{
    if (large) {
        switch (langId) {
        case English:
            return {82, 18, 105, 20, false};
        case Spanish:
            return {82, 16, 105, 20, false};
        case French:
        case Russian:
            return {90, 18, 80, 20, true};
        default:
            return {82, 18, 100, 20, false};
        }
    }
    switch (langId) {
    case ChineseSimplified:
    case ChineseTraditional:
        return {42, 14, 100, 20, false};
    case Russian:
        return {50, 12, 105, 10, true};
    default:
        return {42, 12, 105, 10, true};
    }
}

// The language is read once here and the metrics are const, so a toggle keeps its sizes after a
// language change until it is built anew.
KivDeviceToogleButton::KivDeviceToogleButton(bool large, int lightType, const QString &title, QWidget *parent)
    : QPushButton(parent)
    , large(large)
    , type(lightType)
    , title(title)
    , sizes(metricsFor(large, getAppLang()))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(sizes.height);
    // In Arabic the editor's title and state stand together on the right, the power sign on the
    // left; a tile's narrow toggle keeps its title beside the sign, which it would run into.
    if (large)
        setLayoutDirection(getAppLayoutDirection());
    auto *column = new QVBoxLayout(this);
    column->setSpacing(2);
    // With the power image on the right, the wider margin there keeps the title from running under
    // it.
    column->setContentsMargins(20, 2, large ? 56 : 36, 2);
    column->addStretch();
    titleText = new QLabel(this);
    titleText->setWordWrap(sizes.wordWrap);
    // The label covers much of the button; letting the mouse through makes a press on the text a
    // press on the button.
    titleText->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(titleText);
    // A small toggle has no state label: stateTextLabel stays null, so it may be touched only
    // behind a check of `large`.
    if (large) {
        stateTextLabel = new QLabel(this);
        stateTextLabel->setTextFormat(Qt::PlainText);
        stateTextLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        stateTextLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent; font:12px %1; font-weight:500; "
                                                     "color:rgba(255,255,255,150);}")
                                          .arg(getAppFontFamilyQuoted()));
        column->addWidget(stateTextLabel, 0, Qt::AlignLeft);
    }
    column->addStretch();
    showTitle(title);

    // The animation finds its target by name, so "borderWidth" must match the Q_PROPERTY. The
    // border grows from 0 to 6 px in the first 200 ms and shrinks back in the next 200.
    pulse = new QPropertyAnimation(this, "borderWidth", this);
    pulse->setDuration(PulseMs);
    pulse->setStartValue(0);
    pulse->setKeyValueAt(0.5, PulseWidth);
    pulse->setEndValue(0);
    // Shows state 0 without text; the first status the switch gives it applies in full, help tip
    // included (its tip is costly to lay out and most toggles never need it).
    updateDisplay();
}

// The title goes into rich text for the sake of its line height, so it is escaped: a "<" in it
// stays a character. All three values go into one arg() call, which keeps a "%1" inside the title
// from being taken for a placeholder. titleShown holds the text without the markup.
void KivDeviceToogleButton::showTitle(const QString &text)
{
    titleShown = text;
    titleText->setText(QStringLiteral("<html><head/><body><p dir='%3' style='line-height:%1%'><span>%2</span></p></body></html>")
                           .arg(QString::number(sizes.lineHeightPercent), text.toHtmlEscaped(), getAppHtmlDir()));
}

QString KivDeviceToogleButton::shownTitle() const
{
    return titleShown;
}

// The animation calls this on its steps; steps that give the same whole width return early and
// spare a new style sheet.
void KivDeviceToogleButton::setBorderWidth(int width)
{
    if (border == width)
        return;
    border = width;
    updateDisplay();
}

void KivDeviceToogleButton::setStatus(int state, const QString &text)
{
    // currentState starts at -1, which no State value equals, so even a first status of Invalid
    // with no text passes this check and gets its help tip.
    if (state == currentState && text == currentText)
        return;
    currentState = state;
    currentText = text;
    if (state == Invalid)
        KivAppToolTip::showRichTip(this, getDeviceDiscoverHelpText(), TipBelow);
    else
        KivAppToolTip::removeTip(this);
    if (large) {
        stateTextLabel->setText(text);
        // The text is measured at 12 px, the size in the label's style sheet; the two must change
        // together or the text is cut off.
        stateTextLabel->setFixedWidth(static_cast<int>(getTextWidth(text, 12, true)) + 2);
    } else {
        // A small toggle has one line only, so the state text takes the title's place and an empty
        // text brings the title back.
        showTitle(text.isEmpty() ? title : text);
    }
    updateDisplay();
}

// Builds both style sheets afresh from currentState, border and sizes, so it has to run after a
// change to any of them. Off and invalid share the pale background and differ in the image; -1
// falls through to the invalid look.
void KivDeviceToogleButton::updateDisplay()
{
    const QString suffix = large ? QStringLiteral("_2x") : QString();
    QString background = QStringLiteral("rgba(220,227,255,26)");
    QString image = QStringLiteral(":/images/images/device_power_invalid%1.png");
    if (currentState == PoweredOn) {
        background = QStringLiteral("qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, stop:0 rgb(165, 72, 250), "
                                    "stop:1 rgb(238, 73, 103))");
        image = QStringLiteral(":/images/images/device_power_on%1.png");
    } else if (currentState == PoweredOff) {
        image = QStringLiteral(":/images/images/device_power_off%1.png");
    }
    // A style sheet's background position is not mirrored with the layout.
    const QString imageSide = isRightToLeft() ? QStringLiteral("left") : QStringLiteral("right");
    // Each later arg() fills the lowest number still open: the padding goes to both %3, the border
    // to %4, the side to %5. The image is placed in the content box, inside border and padding, so
    // a 20 px padding puts it 26 px from the edge at the peak of the pulse.
    setStyleSheet(QStringLiteral("QPushButton{background-color:%1; background-image:url(%2); background-repeat:no-repeat; "
                                 "background-position:%5 center; background-origin:content; border-radius:10px; "
                                 "padding-left:%3px; padding-right:%3px; padding-top:2px; padding-bottom:2px; "
                                 "border:%4px solid transparent;}")
                      .arg(background, image.arg(suffix))
                      .arg(sizes.imagePadding)
                      .arg(border)
                      .arg(imageSide));
    const bool on = currentState == PoweredOn;
    // A large title is always semi-bold, a small one only while the light is on; the full white
    // marks "on" in both sizes.
    titleText->setStyleSheet(QStringLiteral("QLabel{background:transparent; font:%1px %2; font-weight:%3; "
                                            "color:rgba(255,255,255,%4); padding:0px;}")
                                 .arg(sizes.titlePixelSize)
                                 .arg(getAppFontFamilyQuoted())
                                 .arg(large || on ? 600 : 500)
                                 .arg(on ? 255 : 153));
}

void KivDeviceToogleButton::mousePressEvent(QMouseEvent *event)
{
    // Other buttons end here with the event still accepted, so it does not travel on to the parent
    // widget.
    if (event->button() != Qt::LeftButton)
        return;
    QPushButton::mousePressEvent(event);
    // start() does nothing on a running animation; stopping first lets a quick second press pulse
    // from the beginning.
    pulse->stop();
    pulse->start();
    // The signal carries the power wanted, not the one shown. With an invalid state, or before the
    // first status, the press only pulses.
    if (currentState == PoweredOn)
        emit needSwitchPowerStatus(false);
    else if (currentState == PoweredOff)
        emit needSwitchPowerStatus(true);
}

KivDevicePowerSwitchCtrl::KivDevicePowerSwitchCtrl(const QString &lightId, bool large)
    : lightId(lightId)
    , large(large)
{
}

// A layout does not delete the widgets it arranges, so the toggles are deleted here. Those their
// parent widget has already destroyed read as null, and deleting null does nothing.
KivDevicePowerSwitchCtrl::~KivDevicePowerSwitchCtrl()
{
    for (const QPointer<KivDeviceToogleButton> &button : qAsConst(buttons))
        delete button.data();
}

QList<KivDeviceToogleButton *> KivDevicePowerSwitchCtrl::toggles() const
{
    QList<KivDeviceToogleButton *> list;
    for (const QPointer<KivDeviceToogleButton> &button : buttons) {
        if (button)
            list << button.data();
    }
    return list;
}

// Call it once: a second call would add a second set of toggles. If the light is not found none
// are made, and updateButtons() does not make them later.
void KivDevicePowerSwitchCtrl::initUI()
{
    setSpacing(10);
    const int margin = getAppLang() == Russian ? 6 : 12;
    setContentsMargins(0, margin, 0, margin);
    TavrimelDeviceAppInfo *light = findReadyDeviceAppInfo(lightId);
    if (!light)
        return;
    // The main light is always listed and the background light joins it if the record has one. A
    // single toggle gets the general title; two get the names of their light types to tell them
    // apart.
    QList<int> types{Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN};
    if (light->getTavrimelInfo().hasLightType(Tavrimel::ETAVRIMEL_LIGHTTYPE_BG))
        types << Tavrimel::ETAVRIMEL_LIGHTTYPE_BG;
    for (const int type : qAsConst(types)) {
        const QString title = types.size() == 1 ? tr("开关") : TavrimelDeviceAppInfo::getLightTypeName(type);
        auto *button = new KivDeviceToogleButton(large, type, title);
        buttons << button;
        addWidget(button);
        connect(button, &KivDeviceToogleButton::needSwitchPowerStatus, this, &KivDevicePowerSwitchCtrl::onNeedSwitchPowerStatus);
    }
    updateButtons();
}

void KivDevicePowerSwitchCtrl::updateButtons()
{
    updateButtons(findReadyDeviceAppInfo(lightId));
}

void KivDevicePowerSwitchCtrl::updateButtons(TavrimelDeviceAppInfo *light)
{
    if (!light)
        return;
    const bool connected = light->isConnected();
    const QList<KivDeviceToogleButton *> list = toggles();
    for (KivDeviceToogleButton *button : list) {
        const std::optional<Tavrimel::TavrimelActionInfo> action = light->getActionInfo(button->lightType());
        // Stays Invalid when the light is off-line or has no action info for this type, so the
        // action is read only when there is one.
        int state = KivDeviceToogleButton::Invalid;
        if (connected && action)
            state = action->getPower() ? KivDeviceToogleButton::PoweredOn : KivDeviceToogleButton::PoweredOff;
        // Side by side the toggles keep their light types' names; the tile's state line tells the rest.
        const bool showsText = list.size() == 1 || large;
        const QString text = showsText ? light->getActionText(action, large) : QString();
        button->setStatus(state, text);
    }
}

// The button is found through sender(), so this works only as the slot of a toggle's signal; a
// direct call returns without effect.
void KivDevicePowerSwitchCtrl::onNeedSwitchPowerStatus(bool on)
{
    auto *button = qobject_cast<KivDeviceToogleButton *>(sender());
    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    TavrimelDeviceAppInfo *light = findReadyDeviceAppInfo(lightId);
    if (!button || !bridge || !light || !toggles().contains(button))
        return;
    const int type = button->lightType();
    // switchPower() of the builder makes the same check, but returning here also keeps the light
    // object from being told of a power that was not sent.
    if (!light->getTavrimelInfo().hasLightType(type))
        return;
    // The builder takes type then power, the light power then type. In the builder's call a swap
    // would still compile, as int and bool convert to each other.
    KivLightCommandBuilder(*bridge).switchPower(*light, type, on);
    light->switchPower(on, type);
    // The toggle accepts the press, so the tile's own mousePressEvent() does not see it and the
    // "New" mark has to be cleared here too.
    light->setNewAdded(false);
}

} // namespace TavrimelApp
