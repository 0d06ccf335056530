/*
 * Lets the user choose which lights carry one allow-control bit, given by the subclass through
 * ctrlFlag(). Each showing reads the lights that have the bit into openingIds and checks them on
 * the device page. isChanged compares the page with that list, saveChanges writes the page's
 * choice to the lights, and recoverChanges writes the opening list back. Both writes go through
 * applyDeviceIds, which needs a ready bridge. The content must be built before the dialog is
 * shown, or there is no device page to fill.
 */
#include "kivctrlflageditdialog.h"

#include "ikivappmodeholder.h"
#include "kivappcommon/kivapptoastwidget.h"
#include "kivappcommon/kivdevicesselectpage.h"
#include "kivappdaemonconnectrunmgr.h"
#include "kivqtlogger.h"
#include "tavrimeldeviceappinfo.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace TavrimelApp {

namespace {

QList<TavrimelDeviceAppInfo *> registeredLights()
{
    QList<TavrimelDeviceAppInfo *> lights;
    GetTavrimelDeviceAppInfoList(lights, true);
    return lights;
}
} // namespace

KivCtrlFlagEditDialog::KivCtrlFlagEditDialog(bool pageMode, bool hasPreview, IKivAppModeHolder *appMode)
    : KivAppEditDialog(pageMode, hasPreview)
    , appMode(appMode ? appMode : getAppModeHolder())
{
    setObjectName(QStringLiteral("KivCtrlFlagEditDialog"));
    // `this->` is needed because the parameter hides the member and may be null where the member
    // has the fallback. The mode is read at construction, not at each showing.
    if (this->appMode)
        openingAppMode = this->appMode->getAppMode();
    // Queued, so the side widget is made visible after the handling of the show has finished.
    connect(this, &KivCtrlFlagEditDialog::sig_show, this, &KivCtrlFlagEditDialog::setMainWindowVisible,
            Qt::QueuedConnection);
}

KivCtrlFlagEditDialog::KivCtrlFlagEditDialog(bool pageMode, QWidget *parent, IKivAppModeHolder *appMode)
    : KivCtrlFlagEditDialog(pageMode, false, appMode)
{
    if (parent)
        setParent(parent);
}

KivCtrlFlagEditDialog::~KivCtrlFlagEditDialog() = default;

void KivCtrlFlagEditDialog::initDialogContent()
{
    // Page mode builds its own two-column content and does not run the base class's version.
    if (pageMode) {
        initEditFrame();
        return;
    }
    KivAppEditDialog::initDialogContent();
    initDevicesSelectPage();
    auto *layout = new QVBoxLayout(kivContentFrame);
    layout->setContentsMargins(30, 0, 30, 0);
    layout->addWidget(devicePage);
    if (m_buttonLayout)
        m_buttonLayout->setContentsMargins(30, 8, 30, 8);
}

void KivCtrlFlagEditDialog::initEditFrame()
{
    auto *layout = new QHBoxLayout(kivContentFrame);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *sideFrame = new QFrame(kivContentFrame);
    sideFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *sideLayout = new QVBoxLayout(sideFrame);
    sideLayout->setContentsMargins(10, 0, 10, 10);
    sideLayout->setSpacing(0);
    layout->addWidget(sideFrame);

    auto *editFrame = new QFrame(kivContentFrame);
    editFrame->setObjectName(QStringLiteral("desktopEditFrame"));
    editFrame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // The layout's side margins take 30 each, so the default page width of 460 gives a frame of
    // 520 and leaves the page its full 460.
    editFrame->setFixedWidth(pageWidth() + 60);
    // The frame's object name must be set before this, as the first rule selects by it. The first
    // arg call fills %1 and %2, the second puts the radius into %3.
    editFrame->setStyleSheet(QStringLiteral("QFrame#%1{%2 border-bottom-right-radius:%3px;}"
                                            "QFrame{background:transparent; border-radius:0px;}")
                                 .arg(editFrame->objectName(),
                                      QStringLiteral("border-left: 1.5px solid rgba(255,255,255,38);"))
                                 .arg(20));
    auto *editLayout = new QVBoxLayout(editFrame);
    editLayout->setSpacing(20);
    editLayout->setContentsMargins(30, 20, 30, 20);
    initDevicesSelectPage();
    editLayout->addWidget(devicePage);
    layout->addWidget(editFrame);

    // Comes without a parent from createSideWidget; adding it to the layout makes it a child of
    // the side frame.
    side = createSideWidget();
    side->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    sideLayout->addWidget(side);
}

int KivCtrlFlagEditDialog::pageWidth()
{
    return DefaultPageWidth;
}

QWidget *KivCtrlFlagEditDialog::createSideWidget()
{
    return new QWidget();
}

// Appends to `ids` without clearing it, so the caller passes an empty list.
void KivCtrlFlagEditDialog::getCtrlFlagDeviceIds(QStringList &ids)
{
    for (TavrimelDeviceAppInfo *light : registeredLights()) {
        if (hasCtrlFlag(light))
            ids << light->getDeviceId();
    }
}

bool KivCtrlFlagEditDialog::hasCtrlFlag(TavrimelDeviceAppInfo *light)
{
    return light && light->hasAllowCtrlFlag(ctrlFlag());
}

void KivCtrlFlagEditDialog::initDevicesSelectPage()
{
    devicePage = createDevicesSelectPage();
    devicePage->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Queued, so onDeviceSelectCountChanged runs after the page has finished its own change.
    connect(devicePage, &KivDevicesSelectPage::selectCountChanged, this,
            &KivCtrlFlagEditDialog::onDeviceSelectCountChanged, Qt::QueuedConnection);
    devicePage->setMargin(0);
    pageCreated = true;
}

KivDevicesSelectPage *KivCtrlFlagEditDialog::createDevicesSelectPage()
{
    return new KivDevicesSelectPage();
}

void KivCtrlFlagEditDialog::onDeviceSelectCountChanged(int)
{
}

void KivCtrlFlagEditDialog::onParentDialogShown()
{
    KivAppEditDialog::onParentDialogShown();
    updateSelectDevices();
    emit sig_show();
}

// Takes a new starting point: unsaved checks on the page are replaced by the lights' present
// flags, and isChanged compares with these from then on.
void KivCtrlFlagEditDialog::updateSelectDevices()
{
    if (!devicePage)
        return;
    openingIds.clear();
    getCtrlFlagDeviceIds(openingIds);
    devicePage->setSelectedDevices(openingIds);
    // Called directly as well, so that a subclass has the count before this returns instead of
    // waiting for the queued signal.
    onDeviceSelectCountChanged(devicePage->getSelectedCount());
}

void KivCtrlFlagEditDialog::setMainWindowVisible()
{
    if (side)
        side->setVisible(true);
}

bool KivCtrlFlagEditDialog::isChanged()
{
    if (!devicePage)
        return false;
    QStringList selected;
    devicePage->getSelectedDeviceIds(selected);
    // Equal sizes plus every selected id found means the same set, in whatever order. Opening a, b
    // against selected b, a is no change; against a, c it is. This relies on neither list
    // repeating an id.
    if (selected.size() != openingIds.size())
        return true;
    for (const QString &id : qAsConst(selected)) {
        if (!openingIds.contains(id))
            return true;
    }
    return false;
}

bool KivCtrlFlagEditDialog::applyDeviceIds(const QStringList &ids)
{
    if (!IsTavrimelConnectRunMgrReady()) {
        if (GetLoggerInstance())
            KIV_LOG_WARN(QStringLiteral("KivCtrlFlagEditDialog: no ready bridge, flag [%1] not applied").arg(ctrlFlag()));
        return false;
    }
    const int flag = ctrlFlag();
    for (TavrimelDeviceAppInfo *light : registeredLights()) {
        // Lights missing from `ids` lose the bit, and ids without a registered light are ignored.
        // Writing only where the bit differs spares the other lights a needless change.
        const bool wanted = ids.contains(light->getDeviceId());
        if (light->hasAllowCtrlFlag(flag) != wanted)
            light->setAllowCtrlFlag(flag, wanted);
    }
    return true;
}

bool KivCtrlFlagEditDialog::saveChanges()
{
    if (!devicePage)
        return true;
    QStringList selected;
    devicePage->getSelectedDeviceIds(selected);
    // The dialog closes after a save; one that could not reach the daemon says so.
    if (!applyDeviceIds(selected))
        showAppToast(tr("The lights cannot be reached now, the change is not saved"), AppToastWarning);
    return true;
}

bool KivCtrlFlagEditDialog::recoverChanges()
{
    // With no page nothing can have been edited, so that counts as success. A light that gained
    // the bit after the showing loses it here, as it is not in openingIds.
    return !devicePage || applyDeviceIds(openingIds);
}

void KivCtrlFlagEditDialog::on_parentClosed()
{
    KivAppEditDialog::on_parentClosed();
    // Runs whether the changes were saved or discarded.
    if (appMode)
        appMode->setAppMode(openingAppMode);
}

} // namespace TavrimelApp
