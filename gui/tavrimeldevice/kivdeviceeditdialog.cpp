/*
 * Builds and drives the panel of one light. Each handler looks the light up again by id, so a
 * light that has gone yields null instead of a stale pointer. updateTavrimelStatus is the one
 * place that copies the light's state into the widgets: it runs once while the content is built,
 * then again whenever the light signals a change. It uses the widgets of all three init methods,
 * so initDialogButtons and initTopContent must run before initDialogContent. Edits go the other
 * way, to the light's model or through KivLightCommandBuilder to the bridge.
 */
#include "kivdeviceeditdialog.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivappnamelineedit.h"
#include "kivappcommon/kivappsmallcontrols.h"
#include "kivappcommon/kivmessagebox.h"
#include "kivappcommon/tavrimeldevicelogoctrl.h"
#include "kivappdaemonconnectrunmgr.h"
#include "kivdevicelookup.h"
#include "kivdevicemanualdiscoverdialog.h"
#include "kivdevicepowerswitchctrl.h"
#include "kivlightcommandbuilder.h"
#include "kivqtlogger.h"
#include "tavrimeldeviceappinfo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace TavrimelApp {

namespace {

constexpr int DialogWidth = 800;
constexpr int SideMargin = 40;
constexpr int LogoSize = 92;
// The kind of box passed to showAppMessageBox when a rename fails.
constexpr int ErrorBox = 2;

} // namespace

KivDeviceEditDialog::KivDeviceEditDialog(const QString &lightId)
    : KivAppFunctionDialog(false)
    , id(lightId)
{
    // The width is fixed because initTopContent computes the name field's room from DialogWidth;
    // only the height follows the window.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setFixedWidth(DialogWidth);
}

KivDeviceEditDialog::~KivDeviceEditDialog()
{
    // With the bridge not ready or the light gone there is nothing to disconnect here; Qt drops
    // the connections itself when either end is destroyed.
    if (TavrimelDeviceAppInfo *light = findReadyDeviceAppInfo(id))
        disconnect(light, nullptr, this, nullptr);
}

QString KivDeviceEditDialog::title()
{
    // Left empty because the light's name stands in the editable field of the top area.
    return QString();
}

void KivDeviceEditDialog::initDialogButtons()
{
    KivAppFunctionDialog::initDialogButtons();
    m_closeLayout->setSpacing(20);
    btnMore = new QToolButton(kivTopFrame);
    btnMore->setFixedSize(40, 40);
    btnMore->setCursor(Qt::PointingHandCursor);
    // A press opens the menu at once; the button has no action of its own.
    btnMore->setPopupMode(QToolButton::InstantPopup);
    // The menu-indicator rule hides the small arrow Qt would otherwise draw on a button that has a
    // menu.
    btnMore->setStyleSheet(QStringLiteral("QToolButton{background-image:url(:/images/images/btn_more.png); background-repeat:no-repeat; "
                                          "background-position:center; background-color:transparent; border:none; "
                                          "border-radius:20px;}QToolButton::menu-indicator{image:none;}"));
    menu = new KivAppMenu(btnMore, false);
    actionInfo = menu->addAction(QIcon(QStringLiteral(":/images/images/btn_info.png")), tr("更多信息"));
    infoMenu = new KivAppMenu(menu, true);
    infoLabel = new QLabel(infoMenu);
    infoLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;}"));
    infoLabel->setContentsMargins(12, 6, 12, 6);
    // updateTavrimelStatus fills this label with HTML and escapes the values it inserts.
    infoLabel->setTextFormat(Qt::RichText);
    // A plain menu entry cannot hold formatted text, so the label is wrapped in a widget action,
    // which takes ownership of it.
    auto *infoEntry = new QWidgetAction(infoMenu);
    infoEntry->setDefaultWidget(infoLabel);
    infoMenu->addAction(infoEntry);
    actionInfo->setMenu(infoMenu);
    actionDelete = menu->addAction(QIcon(QStringLiteral(":/images/images/btn_delete.png")), tr("删除设备"));
    // Queued, so the menu finishes handling the click before the handler opens a modal question
    // and perhaps closes this dialog.
    connect(actionDelete, &QAction::triggered, this, &KivDeviceEditDialog::onDeleteButtonClicked, Qt::QueuedConnection);
    actionRepair = menu->addAction(QIcon(QStringLiteral(":/images/images/device_power_invalid.png")), tr("Repair Device"));
    connect(actionRepair, &QAction::triggered, this, &KivDeviceEditDialog::onRepairButtonClicked, Qt::QueuedConnection);
    // Offered from the start and hidden only once updateTavrimelStatus sees the light connected.
    // If no light is found at all, that method returns early and the entry stays.
    actionRepair->setVisible(true);
    // The button sits at the editor's right edge: its menus open inside the editor.
    menu->keepInside(this);
    infoMenu->keepInside(this);
    btnMore->setMenu(menu);
    // Index 0 puts the button ahead of whatever the layout already holds.
    m_closeLayout->insertWidget(0, btnMore);
}

void KivDeviceEditDialog::initTopContent()
{
    // May be null; the logo and the name are then created empty so that later code still finds its
    // widgets.
    TavrimelDeviceAppInfo *light = findReadyDeviceAppInfo(id);
    auto *column = new QVBoxLayout(m_topAreaFrame);
    column->setContentsMargins(SideMargin, 0, SideMargin, 0);
    column->setSpacing(0);
    auto *grid = new QGridLayout();
    grid->setHorizontalSpacing(20);
    grid->setVerticalSpacing(6);
    logo = light ? new TavrimelDeviceLogoCtrl(light->getLogoOnline(), light->getLogoOffline(), m_topAreaFrame)
                 : new TavrimelDeviceLogoCtrl(QString(), QString(), m_topAreaFrame);
    logo->setFixedSize(LogoSize, LogoSize);
    // The logo spans both grid rows: the name is beside it in row 0, the state in row 1.
    grid->addWidget(logo, 0, 0, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
    // The width left beside the logo: 800 - 2 * 40 - 92 - 20 = 608. The last 20 is the grid's
    // horizontal spacing, so the two must change together.
    nameEdit = new KivAppNameLineEdit(DialogWidth - 2 * SideMargin - LogoSize - 20, m_topAreaFrame);
    nameEdit->setName(light ? light->getDisplayName() : QString());
    // Queued because the handler can open a message box, which should not happen while the field
    // is still inside its own event.
    connect(nameEdit, &KivAppNameLineEdit::editingFinished, this, &KivDeviceEditDialog::onNameTextEditFinished,
            Qt::QueuedConnection);
    grid->addWidget(nameEdit, 0, 1, Qt::AlignLeft | Qt::AlignBottom);
    auto *stateRow = new QHBoxLayout();
    stateRow->setSpacing(2);
    stateRow->setContentsMargins(0, 0, 0, 0);
    offline = new QLabel(m_topAreaFrame);
    offline->setFixedSize(14, 14);
    offline->setStyleSheet(QStringLiteral("border-image: url(:/images/images/device_icon_offline.png); background:transparent;"));
    stateRow->addWidget(offline);
    state = new QLabel(m_topAreaFrame);
    // Plain text keeps any markup characters in the status from being interpreted.
    state->setTextFormat(Qt::PlainText);
    state->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    stateRow->addWidget(state);
    stateRow->addStretch();
    grid->addLayout(stateRow, 1, 1, Qt::AlignTop);
    column->addLayout(grid);
    column->addSpacing(20);
    power = new KivDevicePowerSwitchCtrl(id, true);
    column->addLayout(power);
    power->initUI();
}

void KivDeviceEditDialog::initDialogContent()
{
    TavrimelDeviceAppInfo *light = findReadyDeviceAppInfo(id);
    page = new KivDeviceActionInfoEditPage(light, true, kivContentFrame);
    auto *layout = new QVBoxLayout(kivContentFrame);
    layout->setContentsMargins(SideMargin, 2, SideMargin, 36);
    layout->setSpacing(0);
    // A page with several tabs gets 36 px more on top; with one tab only the 2 px margin remains.
    if (page->tabCount() > 1)
        layout->addSpacing(36);
    layout->addWidget(page);
    // Called after `page` is set, since the method returns early without it, and directly, so the
    // panel is filled before it first shows.
    updateTavrimelStatus();
    if (light) {
        // Queued: the refresh runs from the event loop after the light's own update is over, and
        // looks the light up again because it may have gone meanwhile.
        connect(light, &TavrimelDeviceAppInfo::actionInfoChanged, this, &KivDeviceEditDialog::updateTavrimelStatus,
                Qt::QueuedConnection);
        connect(light, &TavrimelDeviceAppInfo::connectedStatusChanged, this, &KivDeviceEditDialog::updateTavrimelStatus,
                Qt::QueuedConnection);
    }
    connect(page, &KivDeviceActionInfoEditPage::needSwitchStatus, this, &KivDeviceEditDialog::onNeedSwitchActionInfoStatus);
}

void KivDeviceEditDialog::updateTavrimelStatus()
{
    TavrimelDeviceAppInfo *light = findReadyDeviceAppInfo(id);
    // Without a light the widgets keep what they last showed.
    if (!light || !page)
        return;
    const bool online = light->isConnected();
    const Tavrimel::TavrimelInfo info = light->getTavrimelInfo();
    if (online) {
        actionRepair->setVisible(false);
        // A type is passed on only if the light has it and its action is known. A light with the
        // main type alone leads to one setActionInfo call, and the background type is skipped.
        for (const int type : {int(Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN), int(Tavrimel::ETAVRIMEL_LIGHTTYPE_BG)}) {
            const std::optional<Tavrimel::TavrimelActionInfo> action = light->getActionInfo(type);
            if (info.hasLightType(type) && action)
                page->setActionInfo(type, *action);
        }
    } else {
        page->disableAll();
        actionRepair->setVisible(true);
    }

    // %1 takes the font family, %2 the colour: translucent white while online, red while offline.
    state->setStyleSheet(QStringLiteral("QLabel{font:13px %1; background:transparent; font-weight:400; color:%2;}")
                             .arg(getAppFontFamilyQuoted(),
                                  online ? QStringLiteral("rgba(255,255,255,153)") : QStringLiteral("rgb(228,63,105)")));
    state->setText(light->getStatusText());
    // Offline the icon leads the row and the text follows it directly; online the icon is hidden
    // and the text gets a 5 px inset.
    state->setContentsMargins(online ? 5 : 0, 0, 0, 0);
    offline->setVisible(!online);

    const QString address = online ? QString::fromStdString(info.getIp()) : QStringLiteral("---");
    // All four values go into one arg() call, so a "%1" inside a model name is not taken for a
    // placeholder. They are escaped because the label renders rich text.
    information = QStringLiteral("<html><head/><body><p><span style=\" font-weight:600; color:#ffffff;\">%1<span style=\" "
                                 "font-weight:400; color:#e7e7e7;\">%2</span></p><p><span style=\" font-weight:600; "
                                 "color:#ffffff;\">%3<span style=\" font-weight:400; color:#e7e7e7;\">%4</span></p></body></html>")
                      .arg(tr("Light Model: ").toHtmlEscaped(), light->getModel().toHtmlEscaped(),
                           tr("IP Address : ").toHtmlEscaped(), address.toHtmlEscaped());
    infoLabel->setText(information);

    logo->setConnected(online);
    logo->setPowered(light->isPowerOn());
    power->updateButtons();
    window()->activateWindow();
}

void KivDeviceEditDialog::onNameTextEditFinished()
{
    TavrimelDeviceAppInfo *light = findReadyDeviceAppInfo(id);
    if (!light)
        return;
    // Outer blanks are dropped before the light gets the name, and on success the field is
    // rewritten to match: " Desk " becomes "Desk".
    const QString name = nameEdit->name().trimmed();
    QString message;
    if (light->setLightName(name, message)) {
        nameEdit->setName(name);
        return;
    }
    // A refused name is replaced by the light's current one before the box opens, so the field
    // does not go on showing a name the light does not have.
    nameEdit->setName(light->getDisplayName());
    KIV_LOG_ERROR(QStringLiteral("KivDeviceEditDialog modify light name failed : %1").arg(message));
    showAppMessageBox(ErrorBox, message, nameEdit);
}

void KivDeviceEditDialog::onDeleteButtonClicked()
{
    if (!showAppQuestionBox(tr("Are you sure to delete the device?"), tr("delete"), this))
        return;
    // Set before reject(), so that whoever regains control when the dialog closes can already read
    // the flag. The dialog itself deletes nothing.
    deleteRequested = true;
    reject();
}

void KivDeviceEditDialog::onRepairButtonClicked()
{
    QString address;
    // Cancelling and entering an unacceptable address both end here, and no command goes out.
    if (!askLightAddress(tr("Please input the IP address of the device:"), tr("Reapir"), &address))
        return;
    // Needs only the id and the typed address, not the light's model, so a light that cannot be
    // looked up can still be repaired.
    if (KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr())
        KivLightCommandBuilder(*bridge).repairAddress(id, address);
}

void KivDeviceEditDialog::onNeedSwitchActionInfoStatus(TAVRIMELSWITCHSTATUS status, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType)
{
    KivAppDaemonConnectRunMgr *bridge = GetTavrimelConnectRunMgr();
    TavrimelDeviceAppInfo *light = findReadyDeviceAppInfo(id);
    // Both are checked because the builder takes them by reference; a switch made while either is
    // absent is dropped.
    if (bridge && light)
        KivLightCommandBuilder(*bridge).applySwitchStatus(*light, status, lightType);
}

void KivDeviceEditDialog::mousePressEvent(QMouseEvent *event)
{
    KivAppFunctionDialog::mousePressEvent(event);
    // A click on the panel itself takes the focus off the name and action fields, so an edit can
    // be ended without a key. The null checks cover clicks before the init methods have run.
    if (nameEdit && nameEdit->hasFocus())
        nameEdit->clearFocus();
    if (page) {
        page->clearFocus();
        page->clearEditCtrlFocus();
    }
}

} // namespace TavrimelApp
