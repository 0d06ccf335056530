/*
 * A dialog for one light, built in steps: the three init overrides create its buttons, top area
 * and content, and updateTavrimelStatus keeps them in line with the light. Widget accessors return
 * null until the init method that creates their widget has run. After the dialog closes,
 * isDeleteRequested tells a confirmed deletion from a plain close.
 */
#pragma once

#include "kivappcommon/kivappfunctiondialog.h"
#include "kivdeviceactioninfoeditctrl.h"

class QAction;
class QLabel;
class QToolButton;

namespace TavrimelApp {

class KivAppMenu;
class KivAppNameLineEdit;
class KivDeviceActionInfoEditPage;
class KivDevicePowerSwitchCtrl;
class TavrimelDeviceLogoCtrl;

// One light in a side panel: logo, editable name, state, large power toggles, the action editor,
// and a menu with the light's model and address, deletion and repair by address. Keeps only the
// light's id.
class KivDeviceEditDialog : public KivAppFunctionDialog
{
    Q_OBJECT

public:
    explicit KivDeviceEditDialog(const QString &lightId);
    ~KivDeviceEditDialog() override;

    QString title() override;
    // Becomes true only when the user confirms the deletion question, and is never reset.
    bool isDeleteRequested() const { return deleteRequested; }

    QString lightId() const { return id; }
    // The HTML built by the last refresh that found the light; empty before the first one.
    QString informationText() const { return information; }
    QToolButton *moreButton() const { return btnMore; }
    QAction *repairAction() const { return actionRepair; }
    QAction *deleteAction() const { return actionDelete; }
    KivAppNameLineEdit *nameField() const { return nameEdit; }
    QLabel *stateLabel() const { return state; }
    QLabel *offlineIcon() const { return offline; }
    TavrimelDeviceLogoCtrl *logoCtrl() const { return logo; }
    KivDevicePowerSwitchCtrl *powerSwitch() const { return power; }
    KivDeviceActionInfoEditPage *actionPage() const { return page; }

public slots:
    void initDialogButtons() override;
    void initTopContent() override;
    void initDialogContent() override;
    void onDeleteButtonClicked();
    void onRepairButtonClicked();
    void onNameTextEditFinished();
    void onNeedSwitchActionInfoStatus(TavrimelApp::TAVRIMELSWITCHSTATUS status, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType);
    void updateTavrimelStatus();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    // Fixed for the dialog's life; every slot that needs the light's model resolves it from this
    // id.
    const QString id;
    bool deleteRequested = false;
    QString information;
    // The pointers from here on do not own their objects: Qt's parent relation destroys them along
    // with the dialog.
    QToolButton *btnMore = nullptr;
    KivAppMenu *menu = nullptr;
    KivAppMenu *infoMenu = nullptr;
    QLabel *infoLabel = nullptr;
    QAction *actionInfo = nullptr;
    QAction *actionDelete = nullptr;
    QAction *actionRepair = nullptr;
    TavrimelDeviceLogoCtrl *logo = nullptr;
    KivAppNameLineEdit *nameEdit = nullptr;
    QLabel *offline = nullptr;
    QLabel *state = nullptr;
    KivDevicePowerSwitchCtrl *power = nullptr;
    KivDeviceActionInfoEditPage *page = nullptr;
};

} // namespace TavrimelApp
