#pragma once

#include "kivappcommon/kivappeditdialog.h"

#include <QStringList>

namespace TavrimelApp {

class IKivAppModeHolder;
class KivDevicesSelectPage;
class TavrimelDeviceAppInfo;

// Edits which registered lights a live function may drive: the lights checked on the device page
// carry the function's bit in their allow-control flags. Saving sets and clears the bit to match
// the page; discarding puts back the bits found when the dialog was shown. Subclasses give the bit
// and, in page mode, a side widget beside the device list. Closing puts back the playing mode
// found at opening in `appMode` (null: the process-wide holder), which outlives the dialog.
// Made with a parent widget, the dialog is its child (again after each `exec`) and has no
// preview: a pointer never reaches the preview flag.
class KivCtrlFlagEditDialog : public KivAppEditDialog
{
    Q_OBJECT

public:
    static constexpr int DefaultPageWidth = 460;

    explicit KivCtrlFlagEditDialog(bool pageMode, QWidget *parent = nullptr, IKivAppModeHolder *appMode = nullptr);
    KivCtrlFlagEditDialog(bool pageMode, bool hasPreview, IKivAppModeHolder *appMode = nullptr);
    ~KivCtrlFlagEditDialog() override;

    void initDialogContent() override;
    bool isChanged() override;
    bool saveChanges() override;
    bool recoverChanges() override;

    virtual void initEditFrame();
    virtual int pageWidth();
    virtual QWidget *createSideWidget();
    virtual void getCtrlFlagDeviceIds(QStringList &ids);
    virtual bool hasCtrlFlag(TavrimelDeviceAppInfo *light);
    virtual void initDevicesSelectPage();
    virtual KivDevicesSelectPage *createDevicesSelectPage();
    virtual int ctrlFlag() = 0;

    KivDevicesSelectPage *devicesSelectPage() const { return devicePage; }
    QStringList flaggedIdsAtOpening() const { return openingIds; }
    int appModeAtOpening() const { return openingAppMode; }
    QWidget *sideWidget() const { return side; }

signals:
    void sig_show();

public slots:
    void on_parentClosed() override;
    virtual void onDeviceSelectCountChanged(int count);
    void onParentDialogShown() override;
    void updateSelectDevices();
    void setMainWindowVisible();

private:
    // Sets or clears the bit on every registered light whose bit differs from `ids`; false
    // when no ready bridge can take the flags.
    bool applyDeviceIds(const QStringList &ids);

    IKivAppModeHolder *const appMode;
    KivDevicesSelectPage *devicePage = nullptr;
    QStringList openingIds;
    int openingAppMode = 0;
    bool pageCreated = false;
    QWidget *side = nullptr;
};

} // namespace TavrimelApp
