/*
 * Builds the editor page for one scene: logo, name, a row per light, and the actions to save,
 * preview, delete and restore template values. Edits go to a working copy, while a second copy
 * holds the state last stored and is the baseline for detecting changes. Name and logo reach the
 * working copy as soon as they are accepted, but the lights' actions stay in their rows until
 * gathered, so saving, previewing and checking for changes each gather them first. The scene
 * manager is fetched at each use and tested for null.
 */
#include "tavrimelsceneeditdialog.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapplogoctrl.h"
#include "kivappcommon/kivappnamelineedit.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivappcommon/kivappscrollarea.h"
#include "kivappcommon/kivapptoastwidget.h"
#include "kivappcommon/kivapptooltip.h"
#include "kivappcommon/kivmessagebox.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimelsceneactioninfoeditctrl.h"
#include "tavrimelsceneinfo.h"
#include "tavrimelscenelogoeditdialog.h"
#include "tavrimelscenemodelinfo.h"
#include "tavrimelscenerunmgr.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace TavrimelApp {

namespace {

constexpr int LogoSize = 90;
constexpr int HeaderHeight = 108;
constexpr int HeaderSpacing = 20;
constexpr int NameAreaWidth = 950;
constexpr int TipAbove = 2;
constexpr int TipBelow = 4;
constexpr int FallbackWindowWidth = 1200;
constexpr int ScrollBarRoom = 12;

// One arg() call takes both strings and fills %2 and %3 in a single pass, so a percent sign in the
// family name is not read as a placeholder.
QString labelStyle(int pixelSize, const QString &colour)
{
    return QStringLiteral("QLabel{font: %1px %2; font-weight:500; color:%3; background:transparent;}")
        .arg(pixelSize)
        .arg(getAppFontFamilyQuoted(), colour);
}

} // namespace

// A null scene opens the editor on a new blank one. Otherwise the scene is copied, and the
// caller's object is neither kept nor changed.
TavrimelSceneEditDialog::TavrimelSceneEditDialog(const TavrimelSceneInfo *scene)
    : KivAppEditDialog(true, true)
    , editMode(scene ? Existing : NewBlank)
    , storedScene(scene ? new TavrimelSceneInfo(*scene) : TavrimelSceneInfo::createTavrimelSceneInfo())
{
    init();
}

TavrimelSceneEditDialog::TavrimelSceneEditDialog(const TavrimelSceneModelInfo &model)
    : TavrimelSceneEditDialog(&model, TemplateLookup{})
{
}

// A null model falls back to NewBlank. NewFromTemplate therefore implies that templateInfo is set,
// which init() and initDeviceList() rely on when they use it without a test.
TavrimelSceneEditDialog::TavrimelSceneEditDialog(const TavrimelSceneModelInfo *model, TemplateLookup)
    : KivAppEditDialog(true, true)
    , editMode(model ? NewFromTemplate : NewBlank)
    , storedScene(TavrimelSceneInfo::createTavrimelSceneInfo())
    , templateInfo(model ? new TavrimelSceneModelInfo(*model) : nullptr)
{
    init();
}

// The rows are disconnected before they are deleted because their check signal leads to
// updateStatistics(), which walks actionCtrls and could then reach a row already destroyed.
TavrimelSceneEditDialog::~TavrimelSceneEditDialog()
{
    for (TavrimelSceneActionInfoEditCtrl *row : qAsConst(actionCtrls))
        disconnect(row, nullptr, this, nullptr);
    qDeleteAll(actionCtrls);
    actionCtrls.clear();
}

// Needs editMode, storedScene and templateInfo from the constructors. The template's logo and
// reference go only into editScene, so storedScene does not have them until a save succeeds.
void TavrimelSceneEditDialog::init()
{
    editScene = std::make_unique<TavrimelSceneInfo>(*storedScene);
    TavrimelSceneRunMgr *runMgr = getTavrimelSceneRunMgr();
    if (editMode == NewFromTemplate) {
        editScene->setLogo(templateInfo->getLogo());
        editScene->setRefModel(templateInfo->getModelName());
    } else if (editScene->hasRefModel() && runMgr) {
        // The template is copied, so the dialog does not depend on the manager's object. If the
        // manager does not know the name, templateInfo stays null although the scene still refers
        // to a template.
        if (const TavrimelSceneModelInfo *model = runMgr->findTavrimelSceneModelInfo(editScene->getRefModel()))
            templateInfo = std::make_unique<TavrimelSceneModelInfo>(*model);
    }
    // This comes last because the template's display name is the base of the new name; a blank
    // scene passes an empty string. Without a manager the name copied from storedScene remains.
    if (editMode != Existing && runMgr)
        editScene->setName(runMgr->createUniqueSceneName(templateInfo ? templateInfo->getModelDisplayName() : QString()));
}

QString TavrimelSceneEditDialog::title()
{
    return tr("情景编辑");
}

// An action made from the template carries its name, so the stored scene follows the template.
void TavrimelSceneEditDialog::applyTemplate(TavrimelSceneActionInfo *action) const
{
    // templateInfo is used unchecked: the calls are made in NewFromTemplate mode, where it is set,
    // or after a test for null.
    action->applyModelParams(*templateInfo);
    action->setModelInfo(templateInfo->getModelName(), templateInfo->getModelDisplayName());
}

// The mode is tested as well because a new scene has its reference in editScene, not in
// storedScene. A scene whose template can no longer be found still counts, so it keeps the label
// and the restore button.
bool TavrimelSceneEditDialog::usesTemplate() const
{
    return editMode == NewFromTemplate || storedScene->hasRefModel();
}

void TavrimelSceneEditDialog::initTopFrame()
{
    KivAppEditDialog::initTopFrame();
    // The tip belongs to the unclickable state that updateStatistics() sets while no light is
    // checked.
    for (KivAppPushButton *button : {m_btnSave, m_btnPreview}) {
        if (button)
            button->setUnclickableTip(tr("请先选择设备"), TipAbove);
    }
}

// Builds the page from top to bottom. The order matters near the end: deviceArea needs its width
// before initDeviceList() reads it, and updateStatistics() needs both the label and the finished
// rows.
void TavrimelSceneEditDialog::initContentFrame()
{
    KivAppEditDialog::initContentFrame();
    const QString family = getAppFontFamilyQuoted();
    auto *layout = new QVBoxLayout(kivContentFrame);
    layout->setContentsMargins(Margin, Margin, Margin, Margin);
    layout->setSpacing(0);

    headerFrame = new QFrame(kivContentFrame);
    headerFrame->setFixedHeight(HeaderHeight);
    auto *header = new QHBoxLayout(headerFrame);
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(HeaderSpacing);
    logoCtrl = new KivAppLogoCtrl(editScene->getLogo(), LogoSize, KivAppLogoCtrl::Editable);
    logoCtrl->setParent(headerFrame);
    connect(logoCtrl, &KivAppLogoCtrl::clicked, this, &TavrimelSceneEditDialog::editSceneLogo);
    header->addWidget(logoCtrl);

    auto *column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addStretch();
    // The header's right margin was set to 0 above, so the field is 950 - 0 - 90 - 20 = 840 px
    // wide.
    nameEdit = new KivAppNameLineEdit(NameAreaWidth - header->contentsMargins().right() - LogoSize - HeaderSpacing,
                                      headerFrame);
    nameEdit->setName(editScene->getName());
    connectNameEdit();
    column->addWidget(nameEdit);
    if (usesTemplate()) {
        const QString text = tr("模板");
        templateLabel = new QLabel(text, headerFrame);
        templateLabel->setAlignment(Qt::AlignCenter);
        // The 24 px added to the text width leave 12 px on each side of the centred text: a text
        // 28 px wide gives a label of 52 by 24.
        templateLabel->setFixedSize(static_cast<int>(getTextWidth(text, 14, true)) + 24, 24);
        templateLabel->setStyleSheet(QStringLiteral("QLabel{background:rgba(255,188,109,40); color:rgb(255,188,109); font: 14px %1; "
                                                    "font-weight:500; border-radius:8px;}")
                                         .arg(family));
        column->addWidget(templateLabel);
    }
    column->addStretch();
    header->addLayout(column);
    header->addStretch();
    if (editMode == Existing) {
        deleteButton = new QPushButton(headerFrame);
        deleteButton->setFixedSize(40, 40);
        deleteButton->setStyleSheet(QStringLiteral("QPushButton{border-image:url(:/images/images/btn_delete.png); border:0px;}"));
        deleteButton->setCursor(Qt::PointingHandCursor);
        KivAppToolTip::showTip(deleteButton, tr("删除情景"), TipBelow);
        connect(deleteButton, &QPushButton::clicked, this, &TavrimelSceneEditDialog::onDeleteButtonClicked);
        header->addWidget(deleteButton, 0, Qt::AlignTop);
    }
    layout->addWidget(headerFrame);

    layout->addSpacing(28);
    auto *statisticsRow = new QHBoxLayout();
    statisticsRow->setContentsMargins(0, 0, 0, 0);
    statisticsLabel = new QLabel(kivContentFrame);
    statisticsLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    statisticsLabel->setStyleSheet(labelStyle(14, QStringLiteral("rgba(255,255,255,180)")));
    // AlignAbsolute is needed because Qt otherwise mirrors AlignRight in a right-to-left layout,
    // which would put the text on the left.
    if (isAppLangArabic())
        statisticsLabel->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    statisticsRow->addWidget(statisticsLabel);
    if (usesTemplate()) {
        restoreButton = new QPushButton(tr("恢复初始值"), kivContentFrame);
        restoreButton->setIcon(QIcon(QStringLiteral(":/images/images/scene_recovery.png")));
        restoreButton->setIconSize(QSize(18, 18));
        restoreButton->setStyleSheet(QStringLiteral("QPushButton{font: 14px %1; color:rgb(114,161,253); background:transparent; "
                                                    "border:0px;}")
                                         .arg(family));
        restoreButton->setCursor(Qt::PointingHandCursor);
        connect(restoreButton, &QPushButton::clicked, this, &TavrimelSceneEditDialog::onRecoverButtonClicked);
        // In Arabic the count, on the right, reads first; the button stands apart at the far end.
        statisticsRow->insertWidget(isAppLangArabic() ? 0 : statisticsRow->count(), restoreButton);
    }
    layout->addLayout(statisticsRow);

    layout->addSpacing(6);
    deviceArea = createAppScrollArea(kivContentFrame);
    const QWidget *mainWindow = getMainWindow();
    deviceArea->setFixedWidth((mainWindow ? mainWindow->width() : FallbackWindowWidth) - 2 * Margin);
    initDeviceList();
    layout->addWidget(deviceArea);

    TavrimelSceneRunMgr *runMgr = getTavrimelSceneRunMgr();
    // The switch is offered only for a new scene, and only while the manager accepts another home
    // page scene. In other cases the button is not made, so saveChanges() tests it for null.
    if (editMode != Existing && runMgr && runMgr->canAddHomePageScene()) {
        auto *homeRow = new QHBoxLayout();
        homeRow->setSpacing(10);
        addToHomeButton = new QPushButton(kivContentFrame);
        addToHomeButton->setFixedSize(60, 30);
        addToHomeButton->setCheckable(true);
        addToHomeButton->setChecked(true);
        addToHomeButton->setCursor(Qt::PointingHandCursor);
        addToHomeButton->setStyleSheet(QStringLiteral("QPushButton{border:0px; background:transparent; border-image:url("
                                                      ":/images/images/scene_edit_off.png);}QPushButton:checked{border-image:url("
                                                      ":/images/images/scene_edit_on.png);}"));
        homeRow->addWidget(addToHomeButton);
        addToHomeLabel = new QLabel(tr("添加至“首页”常用情景中"), kivContentFrame);
        addToHomeLabel->setStyleSheet(QStringLiteral("QLabel{font: 14px %1; color:rgb(255,255,255); background:transparent;}")
                                          .arg(family));
        addToHomeLabel->setFixedHeight(addToHomeButton->height());
        if (isAppLangArabic())
            addToHomeLabel->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        homeRow->addWidget(addToHomeLabel);
        // The label keeps to its switch, whichever side its text is aligned to.
        homeRow->addStretch();
        layout->addLayout(homeRow);
    } else {
        layout->addSpacing(30);
    }
    updateStatistics();
}

// The queued connection runs the handler from the event loop, not inside the field's own signal,
// since the handler may open a message box and rewrites the field's text.
void TavrimelSceneEditDialog::connectNameEdit()
{
    connect(nameEdit, &KivAppNameLineEdit::editingFinished, this, &TavrimelSceneEditDialog::onNameTextEditFinished,
            Qt::QueuedConnection);
}

// Makes one row per light and picks its starting action. Say a scene has a known template and
// lights A and B are listed, but only A is stored: A gets its stored action and is checked, while
// B gets the template's values, ready in case the user checks it. In a new scene from a template
// each row starts with the template's values. Rows that fit none of these cases start with all
// power on.
void TavrimelSceneEditDialog::initDeviceList()
{
    QList<TavrimelDeviceAppInfo *> devices;
    GetTavrimelDeviceAppInfoList(devices, true);
    auto *frame = new QFrame();
    auto *list = new QVBoxLayout(frame);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(RowSpacing);
    list->setAlignment(Qt::AlignTop);
    const int width = deviceArea->width() - ScrollBarRoom;
    // Each row is counted with one spacing, so three lights take 3 * (RowSpacing + RowHeight),
    // which leaves one spacing free below the last row. With no lights the height is 0.
    frame->setFixedSize(width, devices.size() * (RowSpacing + RowHeight));
    for (TavrimelDeviceAppInfo *device : qAsConst(devices)) {
        auto *row = new TavrimelSceneActionInfoEditCtrl(device);
        row->setFixedSize(width, RowHeight);
        TavrimelSceneActionInfo *action = row->getActionInfo();
        const TavrimelSceneActionInfo *stored = editScene->findActionInfo(action->getDeviceId());
        if (editMode == NewFromTemplate) {
            applyTemplate(action);
        } else if (editMode == Existing && stored) {
            action->copyFrom(*stored);
            row->setChecked(true);
        } else if (editMode == Existing && editScene->hasRefModel() && templateInfo) {
            applyTemplate(action);
        } else {
            row->setAllPowerOn();
        }
        // Connected after the stored check marks are set, so these do not trigger a count over a
        // half-filled list; initContentFrame() counts once at the end.
        connect(row, &KivDeviceSelectCtrl::checkStateChanged, this, &TavrimelSceneEditDialog::updateStatistics);
        list->addWidget(row);
        actionCtrls.append(row);
    }
    deviceArea->setWidget(frame);
}

// Rebuilds the action list from the checked rows, in row order. The actions are copied, so a later
// change in a row reaches editScene only at the next call.
void TavrimelSceneEditDialog::updateSceneActionInfo()
{
    editScene->clearActionInfos();
    for (const TavrimelSceneActionInfoEditCtrl *row : qAsConst(actionCtrls)) {
        if (row->isChecked())
            editScene->appendActionInfo(new TavrimelSceneActionInfo(*row->getActionInfo()));
    }
}

// With two rows checked the label shows its text followed by "(2)", and both buttons become
// clickable. With none it shows the prompt to select devices, and both are blocked.
void TavrimelSceneEditDialog::updateStatistics()
{
    int count = 0;
    for (const TavrimelSceneActionInfoEditCtrl *row : qAsConst(actionCtrls))
        count += row->isChecked() ? 1 : 0;
    if (statisticsLabel)
        statisticsLabel->setText(count == 0 ? tr("选择执行设备") : QStringLiteral("%1 (%2)").arg(tr("已选择设备数")).arg(count));
    for (KivAppPushButton *button : {m_btnSave, m_btnPreview}) {
        if (button)
            button->setClickable(count > 0);
    }
}

void TavrimelSceneEditDialog::onNameTextEditFinished()
{
    // Disconnected while the name is checked: a message box takes the focus from the field, which
    // could report the end of editing again and start a second check inside this one.
    disconnect(nameEdit, &KivAppNameLineEdit::editingFinished, this, &TavrimelSceneEditDialog::onNameTextEditFinished);
    const QString text = nameEdit->name().trimmed();
    TavrimelSceneRunMgr *runMgr = getTavrimelSceneRunMgr();
    if (text.isEmpty()) {
        if (!isParentClosed())
            showAppMessageBox(1, tr("The scene name cannot be empty"), nameEdit);
        // A rejected name is replaced by the last accepted one, which editScene still holds.
        nameEdit->setName(editScene->getName());
    } else if (text != editScene->getName() && runMgr && runMgr->isSceneNameExist(text)) {
        if (!isParentClosed())
            showAppMessageBox(1, tr("The scene name is duplicate"), nameEdit);
        nameEdit->setName(editScene->getName());
    } else {
        // The trimmed text is also written back to the field, so " Evening " is both stored and
        // shown as "Evening".
        editScene->setName(text);
        nameEdit->setName(text);
    }
    connectNameEdit();
    nameEdit->clearFocus();
}

// Answers from a fresh gathering of the rows, so calling it also rewrites editScene's action list.
bool TavrimelSceneEditDialog::isChanged()
{
    if (deleted)
        return false;
    updateSceneActionInfo();
    // saveChanges() refuses a scene without lights, so with none checked there is nothing to save,
    // even if the name or logo differs.
    if (editScene->getActionInfoCount() == 0)
        return false;
    if (editMode != Existing)
        return true;
    if (storedScene->getName() != editScene->getName() || storedScene->getLogo() != editScene->getLogo()
        || storedScene->getActionInfoCount() != editScene->getActionInfoCount())
        return true;
    // Checking in one direction is enough because the counts are already equal. With A and B
    // stored and A and C edited, both counts are 2, but C has no stored partner and the scene
    // counts as changed.
    for (const TavrimelSceneActionInfo *action : editScene->getActionInfoList()) {
        const TavrimelSceneActionInfo *stored = storedScene->findActionInfo(action->getDeviceId());
        if (!stored || !stored->isEqual(*action))
            return true;
    }
    return false;
}

// Gathers the rows, refuses a scene without lights, then updates or appends it through the
// manager. A missing manager is treated like a failed save, and storedScene keeps its old state.
bool TavrimelSceneEditDialog::saveChanges()
{
    updateSceneActionInfo();
    if (editScene->getActionInfoCount() == 0) {
        if (!isParentClosed())
            showAppMessageBox(0, tr("     请至少选择一个设备，并设置情景效果。"), m_btnSave);
        return false;
    }
    TavrimelSceneRunMgr *runMgr = getTavrimelSceneRunMgr();
    const bool stored = runMgr
                        && (editMode == Existing ? runMgr->updateTavrimelSceneInfo(*editScene)
                                                 : runMgr->appendTavrimelSceneInfo(*editScene));
    if (!stored) {
        showAppMessageBox(1, tr("情景保存失败,请重试。"), m_btnSave);
        return false;
    }
    // From here on the saved state is the baseline that isChanged() compares with.
    saved = true;
    *storedScene = *editScene;
    QString toast = tr("情景保存成功");
    if (editMode != Existing) {
        toast = tr("情景创建成功");
        // runMgr cannot be null here, since a null one has already led to the failure return. If
        // adding to the home page fails, the scene remains stored and the toast reports only its
        // creation.
        if (addToHomeButton && addToHomeButton->isChecked() && runMgr->addHomePageScene(editScene->getId()))
            toast = tr("情景创建成功，并已添加至首页");
    }
    showAppToast(toast, AppToastWarning);
    return true;
}

// Edits touch only editScene and the rows, and storedScene changes only after a successful save,
// so the stored state needs no rollback.
bool TavrimelSceneEditDialog::recoverChanges()
{
    return true;
}

// Executes the working copy, so the lights show the edits without a save and storedScene stays as
// it was. Returns false with no light checked, without a manager, or when the execution reports
// failure.
bool TavrimelSceneEditDialog::onBtnPreviewClicked()
{
    updateSceneActionInfo();
    if (editScene->getActionInfoCount() == 0) {
        if (!isParentClosed())
            showAppMessageBox(0, tr("     请至少选择一个设备，并设置情景效果。"), m_btnPreview);
        return false;
    }
    TavrimelSceneRunMgr *runMgr = getTavrimelSceneRunMgr();
    return runMgr && runMgr->executeTavrimelScene(*editScene);
}

void TavrimelSceneEditDialog::onDeleteButtonClicked()
{
    if (!showAppQuestionBox(tr("Are you sure to delete the scene?"), tr("delete"), deleteButton))
        return;
    TavrimelSceneRunMgr *runMgr = getTavrimelSceneRunMgr();
    // The id comes from the stored scene. If removal fails, the dialog stays open and deleted
    // stays unset, so the edits can still be saved.
    if (!runMgr || !runMgr->removeTavrimelSceneInfo(storedScene->getId())) {
        showAppMessageBox(1, tr("情景删除失败"), deleteButton);
        return;
    }
    showAppToast(tr("情景删除成功"), AppToastWarning);
    // Set before reject(), so that an isChanged() call made while closing finds nothing left to
    // save.
    deleted = true;
    reject();
}

void TavrimelSceneEditDialog::onRecoverButtonClicked()
{
    // A template no longer known leaves nothing to restore from.
    if (!templateInfo)
        return;
    // Each row is reset, checked or not, and the check marks stay as they are. applyTemplate()
    // changes only the action's data, so the row's display has to be refreshed afterwards.
    for (TavrimelSceneActionInfoEditCtrl *row : qAsConst(actionCtrls)) {
        applyTemplate(row->getActionInfo());
        row->updateActionInfoDisplay();
    }
}

void TavrimelSceneEditDialog::editSceneLogo()
{
    const QWidget *reference = getMainWindow() ? getMainWindow() : window();
    TavrimelSceneLogoEditDialog dialog;
    dialog.setSelectedLogo(editScene->getLogo());
    // The picker is sized from the main window, or from this dialog's own window if there is none:
    // 1200 by 800 gives 1020 by 720.
    dialog.setFixedSize(static_cast<int>(reference->width() * 0.85), static_cast<int>(reference->height() * 0.9));
    // A result other than 1 leaves the logo as it was. An accepted one goes to editScene first,
    // and the control is then set from there, so the two agree.
    if (dialog.exec(this) != 1)
        return;
    editScene->setLogo(dialog.getSelectedLogo());
    logoCtrl->setLogo(editScene->getLogo());
}

void TavrimelSceneEditDialog::mousePressEvent(QMouseEvent *event)
{
    // A click on a plain widget does not move the focus in Qt by default, so the name field has to
    // be made to give it up here.
    if (nameEdit && nameEdit->hasFocus())
        nameEdit->clearFocus();
    KivAppEditDialog::mousePressEvent(event);
}

} // namespace TavrimelApp
