/*
 * Lets the user choose what one light does in a scene: a row with value chips, a menu behind its
 * edit button and a slider dialog behind the menu's third choice. The row owns the action object;
 * the menu and its groups write into it through plain pointers. A dialog result reaches the group
 * as a queued signal; the group stores it and hides dialog and menu, and the hiding menu makes the
 * row check itself and refresh its chips. The light must be set before the menu is built, because
 * groups are made for the light types present then.
 */
#include "tavrimelsceneactioninfoeditctrl.h"

#include "kivappcommon/kivappfunctions.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimeldevice/kivdeviceactioninfoeditctrl.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"
#include "tavrimelsceneactioninfo.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

namespace TavrimelApp {

namespace {

constexpr int RussianLangId = 1049;

// Null gives false, so the result of getParam can be passed straight in. A parameter in flow mode
// whose flow is invalid does not count either.
bool isFlow(const TavrimelSceneParamInfo *param)
{
    return param && param->getParamMode() == Tavrimel::TavrimelParamInfo::ParamMode_Cf && param->isValidParam_cf();
}

} // namespace

// The editor's rows depend on the device type and light type alone.
TavrimelSceneActionParamEditDialog::TavrimelSceneActionParamEditDialog(QWidget *editButton, int /*lightTypeBits*/,
                                                                       int lightType, int deviceType)
    : KivAppMenu(editButton, true)
{
    setContentsMargins(0, 0, 0, 0);
    setStyleSheet(QStringLiteral("QMenu{background:transparent; border:0px; padding:0px; margin:0px;}"));
    contentFrame = new QFrame(this);
    contentFrame->setStyleSheet(
        QStringLiteral("QFrame{border:0px;border-radius:12px;background:rgb(52,57,72);}QPushButton{border-radius:8px; "
                       "border:1px solid rgb(69,76,102); background:transparent; color:rgb(255,255,255); font: 14px %1; "
                       "font-weight:600;}QPushButton:hover{background:rgba(69,76,102,153);}")
            .arg(getAppFontFamilyQuoted()));
    auto *layout = new QVBoxLayout(contentFrame);
    layout->setContentsMargins(28, 20, 28, 20);
    layout->setSpacing(0);
    editCtrl = new KivSceneDeviceActionInfoEditCtrl(deviceType, lightType, contentFrame);
    editCtrl->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    editCtrl->setFocusPolicy(Qt::WheelFocus);
    // Queued, so the resize runs from the event loop after the control has finished the code that
    // emitted the signal.
    connect(editCtrl, &KivSceneDeviceActionInfoEditCtrl::modeSwitched, this, &TavrimelSceneActionParamEditDialog::resizeDialog,
            Qt::QueuedConnection);
    layout->addWidget(editCtrl);
    auto *buttons = new QHBoxLayout();
    buttons->setContentsMargins(2, 6, 2, 0);
    buttons->setSpacing(10);
    buttons->addStretch();
    cancelButton = new QPushButton(tr("Cancel"), contentFrame);
    confirmButton = new QPushButton(tr("Confirm"), contentFrame);
    confirmButton->setStyleSheet(QStringLiteral("QPushButton{border:0px; background:rgba(80,113,255,153);}"
                                                "QPushButton:hover{background:rgba(80,113,255,225);}"));
    for (QPushButton *button : {cancelButton, confirmButton}) {
        button->setFixedSize(88, 32);
        button->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(button);
    }
    // Neither button closes the dialog itself: both end in finish, and the group that receives
    // finishEdit does the hiding.
    connect(cancelButton, &QPushButton::clicked, this, &TavrimelSceneActionParamEditDialog::reject);
    connect(confirmButton, &QPushButton::clicked, this, &TavrimelSceneActionParamEditDialog::accept);
    layout->addLayout(buttons);
    setFixedSize(DialogWidth, ColourHeight);
    contentFrame->setFixedSize(DialogWidth, ColourHeight);
    // A QMenu shows actions, so the frame is wrapped in a widget action, which also takes
    // ownership of the frame.
    auto *holder = new QWidgetAction(this);
    holder->setDefaultWidget(contentFrame);
    addAction(holder);
}

// Menu and frame both have fixed sizes, so both must change together. The position is corrected
// for a visible dialog alone, as a hidden one is not yet placed.
void TavrimelSceneActionParamEditDialog::resizeDialog()
{
    const int height = editCtrl->isBackgroundSelected() ? ColourHeight : WhiteHeight;
    setFixedHeight(height);
    contentFrame->setFixedHeight(height);
    if (isVisible())
        updatePosition();
}

void TavrimelSceneActionParamEditDialog::updatePosition()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    // Moves the dialog up when it would reach below the usable screen; x stays. If the area ends
    // at 1040 and the margin were 10, the limit is 1030, and a dialog 400 high at y 700 moves to
    // 630.
    const int limit = available.y() + available.height() - ScreenMargin;
    if (y() + height() > limit)
        move(x(), limit - height());
}

// The result must be stored before the signal goes out, because the receiver asks for it with
// getEditResult instead of getting it as an argument.
void TavrimelSceneActionParamEditDialog::finish(int result)
{
    editResult = result;
    editCtrl->clearSlidersFocus();
    emit finishEdit();
}

void TavrimelSceneActionParamEditDialog::accept()
{
    finish(Confirmed);
}

void TavrimelSceneActionParamEditDialog::reject()
{
    finish(Cancelled);
}

// A press that reaches the menu itself takes the focus off the sliders before the base class
// handles it.
void TavrimelSceneActionParamEditDialog::mousePressEvent(QMouseEvent *event)
{
    editCtrl->clearSlidersFocus();
    KivAppMenu::mousePressEvent(event);
}

// One group serves one light type: on, off and adjust, of which one at most is checked. The menu
// is its QObject parent and so deletes it; actionInfo is borrowed and must outlive the group's
// use.
TavrimelSceneActionParamInfoActionGroup::TavrimelSceneActionParamInfoActionGroup(TavrimelSceneActionInfo *actionInfo,
                                                                                 int lightType, int lightTypeBits,
                                                                                 QWidget *editButton, QMenu *menu,
                                                                                 int deviceType)
    : QActionGroup(menu)
    , actionInfo(actionInfo)
    , lightType(lightType)
    , lightTypeBits(lightTypeBits)
    , editButton(editButton)
    , menu(menu)
{
    setExclusive(true);
    // Has to exist before initActions, which connects to its signals.
    paramDialog = new TavrimelSceneActionParamEditDialog(editButton, lightTypeBits, lightType, deviceType);
    initActions();
}

QAction *TavrimelSceneActionParamInfoActionGroup::addChoice()
{
    // An action whose parent is an action group joins that group by itself, which makes the
    // choices exclusive. The menu lists them in the order of the addChoice calls.
    auto *action = new QAction(this);
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, &TavrimelSceneActionParamInfoActionGroup::onAcitonTriggered);
    connect(action, &QAction::hovered, this, &TavrimelSceneActionParamInfoActionGroup::onActionHoverd);
    menu->addAction(action);
    return action;
}

void TavrimelSceneActionParamInfoActionGroup::initActions()
{
    // The captions name the lamp when there are two to tell apart: background light, main light
    // beside a background light, or simply the light.
    if (lightType == Tavrimel::ETAVRIMEL_LIGHTTYPE_BG) {
        actionOn = addChoice();
        actionOn->setText(tr("开氛围灯"));
        actionOff = addChoice();
        actionOff->setText(tr("关氛围灯"));
    } else if (actionInfo->hasParam(Tavrimel::ETAVRIMEL_LIGHTTYPE_BG)) {
        actionOn = addChoice();
        actionOn->setText(tr("开主灯"));
        actionOff = addChoice();
        actionOff->setText(tr("关主灯"));
    } else {
        actionOn = addChoice();
        actionOn->setText(tr("开灯"));
        actionOff = addChoice();
        actionOff->setText(tr("关灯"));
    }
    // finishEdit is queued, so the menus are hidden after the button's click has been handled and
    // not in the middle of it.
    connect(paramDialog, &QMenu::aboutToShow, this, &TavrimelSceneActionParamInfoActionGroup::onParamMenuShow);
    connect(paramDialog, &TavrimelSceneActionParamEditDialog::finishEdit, this,
            &TavrimelSceneActionParamInfoActionGroup::onParamMenuHide, Qt::QueuedConnection);
    actionParam = addChoice();
}

// False just for the main light of a device that also has a background light. updateActionTexts
// uses it for plain colour as well as for flows.
bool TavrimelSceneActionParamInfoActionGroup::flowAllowed() const
{
    return !(lightType == Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN && (lightTypeBits & Tavrimel::LIGHT_TYPE_BG) != 0);
}

void TavrimelSceneActionParamInfoActionGroup::onAcitonTriggered(bool checked)
{
    // The adjust choice changes nothing here; its values arrive through onParamMenuHide once the
    // dialog is confirmed.
    if (!checked)
        return;
    if (sender() == actionOn)
        actionInfo->setPowerOn(lightType);
    else if (sender() == actionOff)
        actionInfo->setPowerOff(lightType);
}

void TavrimelSceneActionParamInfoActionGroup::onActionHoverd()
{
    // Pointing at another choice closes the dialog but leaves its result alone, so nothing is
    // stored.
    if (sender() != actionParam)
        paramDialog->hide();
}

void TavrimelSceneActionParamInfoActionGroup::onParamMenuShow()
{
    updateParamMenuShow();
}

// Loads the stored parameter into the dialog, both when it is about to show and after each text
// update. Without a ready bridge, a known device or a parameter the dialog keeps its previous
// state.
void TavrimelSceneActionParamInfoActionGroup::updateParamMenuShow()
{
    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    if (!bridge || !IsTavrimelConnectRunMgrReady())
        return;
    const TavrimelDeviceAppInfo *device = bridge->findDeviceAppInfo(actionInfo->getDeviceId());
    const TavrimelSceneParamInfo *param = actionInfo->getParam(lightType);
    if (!device || !param)
        return;
    Tavrimel::TavrimelActionInfo state;
    // The temperature range is taken from the main light's record, also when the background light
    // is edited. Without that record the range stays at the state's defaults.
    if (const std::optional<Tavrimel::TavrimelActionInfo> main = device->getActionInfo(Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN)) {
        state.setMaxCt(main->getMaxCt());
        state.setMinCt(main->getMinCt());
    }
    // Modes other than Rgb, such as power on or a flow, open the dialog in colour temperature
    // mode.
    state.setColorMode(param->getParamMode() == Tavrimel::TavrimelParamInfo::ParamMode_Rgb ? Tavrimel::COLOR_MODE_RGB : Tavrimel::COLOR_MODE_CT);
    state.setBright(param->getBright());
    state.setRgb(param->getRgb());
    state.setCt(param->getCt());
    state.setPower(true);
    paramDialog->getEditCtrl()->setActionInfo(state);
    paramDialog->resizeDialog();
    // Resets the result of an earlier session, so that an old confirmation cannot be taken for a
    // new one.
    paramDialog->setEditResult(TavrimelSceneActionParamEditDialog::Open);
}

void TavrimelSceneActionParamInfoActionGroup::onParamMenuHide()
{
    const int result = paramDialog->getEditResult();
    if (sender() == paramDialog && result == TavrimelSceneActionParamEditDialog::Confirmed) {
        actionParam->setChecked(true);
        const TAVRIMELSWITCHSTATUS values = paramDialog->getEditCtrl()->getSwitchStatus();
        // A field of -1 was not set, and a brightness below 1 stores nothing at all. Temperature
        // is tried first and must be above 0, while colour may be 0. Brightness 80, ct -1 and rgb
        // 16744448 thus become setParam_rgb(16744448, 80); with neither value the new parameter
        // carries the brightness alone.
        if (values.bright >= 1) {
            TavrimelSceneParamInfo param;
            const auto bright = static_cast<uint8_t>(values.bright);
            if (values.ct > 0)
                param.setParam_ct(static_cast<uint32_t>(values.ct), bright);
            else if (values.rgb >= 0)
                param.setParam_rgb(static_cast<uint32_t>(values.rgb), bright);
            else
                param.setBright(bright);
            // Clears the template name when the new value differs from the stored one, which marks
            // the action as hand-set.
            actionInfo->setParam(lightType, param);
        }
    }
    // Confirm and cancel both close the dialog first and then the menu; hiding the menu is what
    // lets the row refresh its chips.
    if (result != TavrimelSceneActionParamEditDialog::Open) {
        paramDialog->hide();
        menu->hide();
    }
    // Comes last because it reloads the dialog and sets its result back to Open; the result was
    // read into a local before that.
    updateActionTexts();
}

// Brings check marks, caption and submenu in line with the stored parameter and returns the menu
// width this group needs. A missing parameter returns 0, which cannot win the maximum in
// updateDisplay.
int TavrimelSceneActionParamInfoActionGroup::updateActionTexts()
{
    const TavrimelSceneParamInfo *param = actionInfo->getParam(lightType);
    if (!param)
        return 0;
    const bool allowed = flowAllowed();
    QAction *checkedAction = nullptr;
    switch (param->getParamMode()) {
    case Tavrimel::TavrimelParamInfo::ParamMode_Rgb:
    case Tavrimel::TavrimelParamInfo::ParamMode_Cf:
        // Where colour is not allowed on this lamp no choice is checked, since none of the three
        // describes the stored value.
        checkedAction = allowed ? actionParam : nullptr;
        break;
    case Tavrimel::TavrimelParamInfo::ParamMode_Ct:
        checkedAction = actionParam;
        break;
    case Tavrimel::TavrimelParamInfo::ParamMode_PowerOn:
        checkedAction = actionOn;
        break;
    case Tavrimel::TavrimelParamInfo::ParamMode_PowerOff:
        checkedAction = actionOff;
        break;
    default:
        break;
    }
    for (QAction *action : {actionOn, actionOff, actionParam})
        action->setChecked(action == checkedAction);

    // A flow on a lamp that does not allow it gets the ordinary adjust caption and keeps its
    // dialog.
    const bool showsFlow = allowed && isFlow(param);
    QString text;
    if (lightType == Tavrimel::ETAVRIMEL_LIGHTTYPE_BG)
        text = showsFlow ? tr("开氛围灯并流光") : tr("开氛围灯并调光");
    else if (actionInfo->hasParam(Tavrimel::ETAVRIMEL_LIGHTTYPE_BG))
        text = showsFlow ? tr("开主灯并流光") : tr("开主灯并调光");
    else
        text = showsFlow ? tr("开灯并流光") : tr("开灯并调光");
    actionParam->setText(text);
    // A template's flow cannot be edited here.
    actionParam->setMenu(showsFlow ? nullptr : paramDialog);
    // The 80 extra pixels leave room around the caption: a text 150 wide asks for 230, unless
    // MinWidth is larger.
    const int width = std::max(static_cast<int>(getTextWidth(text, 14, true)) + 80, MinWidth);
    updateParamMenuShow();
    return width;
}

TavrimelSceneActionInfoEditMenu::TavrimelSceneActionInfoEditMenu(TavrimelSceneActionInfo *actionInfo, int lightTypeBits,
                                                                 QWidget *editButton, int deviceType)
    : KivAppMenu(editButton, false)
    , editButton(editButton)
    , lightTypeBits(lightTypeBits)
    , actionInfo(actionInfo)
{
    setContentsMargins(8, 18, 8, 12);
    setStyleSheet(QStringLiteral("QMenu{background:rgb(40,40,51); border-radius:8px; color:rgb(255,255,255); font: 14px %1; "
                                 "font-weight:600;}QMenu::item{height:38px; padding-left:30px; background:transparent; "
                                 "border-radius:8px;}QMenu::item:selected{background:rgba(68, 111, 255, 153);}"
                                 "QMenu::separator{height:1px; background:rgba(255,255,255,153); margin-top:10px; "
                                 "margin-bottom:10px;}QMenu::indicator:checked{image:url(:/images/images/scene_param_select.png);}"
                                 "QMenu::right-arrow{image:url();}")
                      .arg(getAppFontFamilyQuoted()));
    setFixedWidth(TavrimelSceneActionParamInfoActionGroup::MinWidth);
    // Groups are made once, for the light types the action has now. A type added later would get
    // no choices, so the device has to be set on the action first.
    for (const int lightType : actionInfo->getLightTypes()) {
        if (!groups.isEmpty())
            addSeparator();
        groups.insert(lightType, new TavrimelSceneActionParamInfoActionGroup(actionInfo, lightType, lightTypeBits,
                                                                             editButton, this, deviceType));
    }
    // The height grows with the number of groups: two light types give 2 * GroupHeight +
    // ExtraHeight.
    setFixedHeight(groups.size() * GroupHeight + ExtraHeight);
}

// The widest caption of all groups sets the width, and MinWidth is the lower bound.
void TavrimelSceneActionInfoEditMenu::updateDisplay()
{
    int width = TavrimelSceneActionParamInfoActionGroup::MinWidth;
    for (TavrimelSceneActionParamInfoActionGroup *group : qAsConst(groups))
        width = std::max(width, group->updateActionTexts());
    setFixedWidth(width);
}

TavrimelSceneActionInfoEditCtrl::TavrimelSceneActionInfoEditCtrl(TavrimelDeviceAppInfo *device)
    : KivDeviceSelectCtrl(device)
    , editButtonWidth(getAppLang() == RussianLangId ? 92 : 64)
{
    actionInfo = new TavrimelSceneActionInfo;
    if (device) {
        // One copy of the record supplies both values, so they belong to the same state of the
        // light.
        const Tavrimel::TavrimelInfo record = device->getTavrimelInfo();
        lightTypeBits = record.getLightType();
        deviceType = record.getDeviceType();
        // For a known light this also creates a parameter for each light type it has, which the
        // menu and the chips are later built from.
        actionInfo->setDeviceId(device->getDeviceId());
    }
}

TavrimelSceneActionInfoEditCtrl::~TavrimelSceneActionInfoEditCtrl()
{
    // The menu goes first, as its groups still point at the action.
    delete editMenu;
    delete actionInfo;
}

// Touches the light types the action already has and adds none. A type that is not yet in power-on
// mode loses its colour or temperature setting, and the template name goes with it.
void TavrimelSceneActionInfoEditCtrl::setAllPowerOn()
{
    for (const int lightType : actionInfo->getLightTypes())
        actionInfo->setPowerOn(lightType);
    updateActionInfoDisplay();
}

void TavrimelSceneActionInfoEditCtrl::initUI()
{
    // Runs first, because the code below takes rowLayout and nameLabel and rearranges them.
    KivDeviceSelectCtrl::initUI();
    const QString family = getAppFontFamilyQuoted();
    auto *column = new QVBoxLayout();
    column->setContentsMargins(0, 6, 0, 6);
    column->setSpacing(2);
    column->addStretch();
    // The index is read before the label leaves the row, so the new column can take its place.
    // With the name at 2, the column goes to 2 and the edit button to 3.
    const int namePosition = rowLayout->indexOf(nameLabel);
    rowLayout->removeWidget(nameLabel);
    nameLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    nameLabel->setFixedHeight(32);
    nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    column->addWidget(nameLabel);
    chipLayout = new QHBoxLayout();
    chipLayout->setContentsMargins(0, 0, 0, 0);
    chipLayout->setSpacing(8);
    chipLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QString caption = tr("执行动作");
    auto *captionLabel = new QLabel(caption, this);
    captionLabel->setStyleSheet(
        QStringLiteral("QLabel{font: %1px %2; color:rgba(255,255,255,102);}").arg(ChipFontSize).arg(family));
    captionLabel->setFixedSize(static_cast<int>(getTextWidth(caption, ChipFontSize)) + 5, nameLabel->height());
    chipLayout->addWidget(captionLabel);
    column->addLayout(chipLayout);
    column->addStretch();
    rowLayout->insertLayout(namePosition, column);

    editButton = new QToolButton(this);
    editButton->setText(tr("编辑"));
    editButton->setFixedSize(editButtonWidth, 32);
    if (getAppLang() == RussianLangId)
        editButton->setStyleSheet(QStringLiteral("QToolButton{font-size:11px;}"));
    editButton->setCursor(Qt::PointingHandCursor);
    editButton->setPopupMode(QToolButton::InstantPopup);
    rowLayout->insertWidget(namePosition + 1, editButton, 0, Qt::AlignRight | Qt::AlignVCenter);

    editMenu = new TavrimelSceneActionInfoEditMenu(actionInfo, lightTypeBits, editButton, deviceType);
    // A tool button does not take ownership of its menu, hence the delete in the destructor.
    editButton->setMenu(editMenu);
    // Whatever the user chose in the menu selects the light.
    connect(editMenu, &QMenu::aboutToHide, this, &TavrimelSceneActionInfoEditCtrl::onBtnEditClicked, Qt::QueuedConnection);
    // Needs the finished menu: updateActionInfoDisplay ends by calling into it.
    updateActionInfoDisplay();
    updateName();
}

QString TavrimelSceneActionInfoEditCtrl::updateStyle()
{
    return KivDeviceSelectCtrl::updateStyle()
           + QStringLiteral("QToolButton{background:rgba(80,113,255,153);border-radius:8px;font-weight:500;font-size:%1px;}"
                            "QToolButton:hover{background:rgba(80,113,255,220);font-weight:600;}"
                            "QToolButton::menu-indicator{image: none;}")
                 .arg(ChipFontSize);
}

int TavrimelSceneActionInfoEditCtrl::nameWidth()
{
    // The edit button and one gap are taken from the name's room: 300 from the base, a button of
    // 64 and a spacing of 10 leave 226. Before initUI there may be no layout yet, and the spacing
    // counts as 0.
    const int spacing = rowLayout ? rowLayout->spacing() : 0;
    return KivDeviceSelectCtrl::nameWidth() - editButtonWidth - spacing;
}

void TavrimelSceneActionInfoEditCtrl::onBtnCheckStateChanged(int state)
{
    KivDeviceSelectCtrl::onBtnCheckStateChanged(state);
    updateActionInfoDisplay();
}

void TavrimelSceneActionInfoEditCtrl::onBtnEditClicked()
{
    // Runs each time the menu hides, even if nothing was chosen. The display is refreshed
    // explicitly because a row that is already checked may report no state change.
    setChecked(true);
    updateActionInfoDisplay();
}

TavrimelSceneParamChip::TavrimelSceneParamChip(QWidget *parent)
    : QLabel(parent)
{
}

void TavrimelSceneParamChip::setParts(const QString &name, const QString &figures)
{
    m_name = name;
    m_figures = figures;
    // Every chip of a row reads in the language's direction, whether or not a light type's name
    // leads it, and its figures in their own order after a name in Arabic letters.
    const QString value = isAppLangArabic() ? QChar(0x2068) + figures + QChar(0x2069) : figures;
    setText(getAppDirectedText(name + value));
    // Both parts are measured separately, as paintEvent draws them separately, plus 12 pixels of
    // room: 50 and 30 give a chip of 92.
    setFixedWidth(static_cast<int>(getTextWidth(name, TavrimelSceneActionInfoEditCtrl::ChipFontSize, true)
                                   + getTextWidth(figures, TavrimelSceneActionInfoEditCtrl::ChipFontSize, true))
                  + 12);
}

// Calls the frame's painting and bypasses that of QLabel, which would draw the label's own text
// under the two parts painted here.
void TavrimelSceneParamChip::paintEvent(QPaintEvent *event)
{
    // The label's frame and background; the name and the figures each in a layout of their own.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    const QString name = getAppDirectedText(m_name);
    const int nameWidth = m_name.isEmpty() ? 0 : metrics.horizontalAdvance(name);
    const int figuresWidth = metrics.horizontalAdvance(m_figures);
    const QRect area = contentsRect();
    // Centres the two parts as one block. In an area 100 wide starting at 0, a name of 40 and
    // figures of 30 start at 15: the name at 15 and the figures at 55, or in Arabic the figures at
    // 15 and the name at 45.
    const int left = area.left() + (area.width() - nameWidth - figuresWidth) / 2;
    const bool rightToLeft = isAppLangArabic();
    const QRect nameRect(rightToLeft ? left + figuresWidth : left, area.top(), nameWidth, area.height());
    const QRect figuresRect(rightToLeft ? left : left + nameWidth, area.top(), figuresWidth, area.height());
    if (nameWidth > 0)
        painter.drawText(nameRect, Qt::AlignCenter | Qt::TextDontClip, name);
    painter.drawText(figuresRect, Qt::AlignCenter | Qt::TextDontClip, m_figures);
}

void TavrimelSceneActionInfoEditCtrl::setParamChip(TavrimelSceneParamChip *chip, const TavrimelSceneParamInfo &param,
                                                   const QString &prefix)
{
    const QString shown = param.getDisplayText();
    // A parameter without a display text has nothing to show, so its chip disappears until a later
    // update gives it one.
    if (shown.isEmpty()) {
        chip->hide();
        return;
    }
    chip->setParts(prefix, shown);
    const bool off = param.getParamMode() == Tavrimel::TavrimelParamInfo::ParamMode_PowerOff;
    const QString colour = off ? QStringLiteral("rgb(8,8,10)") : QStringLiteral("rgb(4,4,6)");
    const QString background = off ? QStringLiteral("qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, stop:0 rgb(163,194,255), "
                                                    "stop:1 rgb(124,214,253))")
                                    : QStringLiteral("qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, stop:0 rgb(195,255,209), "
                                                     "stop:1 rgb(148,220,243))");
    // Each arg call fills the lowest markers left: the size takes %1, the three strings %2 to %4,
    // the weight %5. Changing the order of the calls would put values in the wrong places.
    chip->setStyleSheet(QStringLiteral("QLabel{font: %1px %2; color:%3; background: %4; border-radius:12px; font-weight:%5;}")
                            .arg(ChipFontSize)
                            .arg(getAppFontFamilyQuoted(), colour, background)
                            .arg(AppHeadingFontWeight));
    chip->show();
}

void TavrimelSceneActionInfoEditCtrl::updateActionInfoDisplay()
{
    // setAllPowerOn and check changes may come before initUI; the action is then already updated
    // and initUI shows it later.
    if (!chipLayout)
        return;
    const QList<int> lightTypes = actionInfo->getLightTypes();
    // Chips are made once and reused. They start hidden, and setParamChip shows those that have a
    // text.
    if (chipLabels.isEmpty()) {
        for (const int lightType : lightTypes) {
            auto *chip = new TavrimelSceneParamChip(this);
            chip->setTextFormat(Qt::PlainText);
            chip->setFixedHeight(24);
            chip->setAlignment(Qt::AlignCenter);
            chip->hide();
            chipLayout->addWidget(chip);
            chipLabels.insert(lightType, chip);
        }
        chipLayout->addStretch();
    }
    for (const int lightType : lightTypes) {
        const TavrimelSceneParamInfo *param = actionInfo->getParam(lightType);
        TavrimelSceneParamChip *chip = chipLabels.value(lightType);
        if (!param || !chip)
            continue;
        // With a single light type the name is left out, since there is nothing to tell apart.
        const QString prefix =
            lightTypes.size() < 2 ? QString() : TavrimelDeviceAppInfo::getLightTypeName(lightType) + tr("：");
        setParamChip(chip, *param, prefix);
    }
    // Same rule as flowAllowed: a main light beside a background light shows no flow. This has to
    // follow the loop, because setParamChip has just shown the chip.
    if ((lightTypeBits & Tavrimel::LIGHT_TYPE_BG) != 0 && isFlow(actionInfo->getParam(Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN))) {
        if (TavrimelSceneParamChip *mainChip = chipLabels.value(Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN))
            mainChip->hide();
    }
    // The menu reads the same action, so its marks and captions are brought up to date with the
    // chips.
    editMenu->updateDisplay();
}

} // namespace TavrimelApp
