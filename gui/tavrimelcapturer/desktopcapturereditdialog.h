#pragma once

#include "capturerprocessdefaults.h"

#include "kivappcommon/kivappsmallcontrols.h"
#include "kivappcommon/kivdevicesegmentselectpage.h"
#include "kivapprunmgr/kivappdesktopcapturerscreendata.h"
#include "tavrimeldevice/kivctrlflageditdialog.h"
#include "tavrimelappenums.h"

class QLabel;
class QToolButton;

namespace TavrimelApp {

class DesktopRectDiagramFrame;
class KivAppDesktopCaptureRectEditCache;

// The vertical speed slider: 1 slow at the bottom to 3 fast at the top, always on a tick.
class DesktopCapturerSlider : public TavrimelSlider
{
    Q_OBJECT

public:
    explicit DesktopCapturerSlider(QWidget *parent = nullptr);

    int valueFromPosition(int pos) override;

signals:
    void speedTypeChanged();

public slots:
    void on_sliderValueChanged(int value);

private:
    int grooveMargin = 8;
    int handleOffset = 0;
    int handleLength = 18;
};

// The popup of the speed button: the speed's name, the slider and its caption.
class DesktopCapturerSliderMenu : public KivAppMenu
{
    Q_OBJECT

public:
    explicit DesktopCapturerSliderMenu(QWidget *button);

    void initUI();
    DesktopCapturerSlider *getSlider() const { return slider; }
    QLabel *getSpeedLabel() const { return speedLabel; }

public slots:
    void updateSpeedDiaplay();

private:
    QLabel *speedLabel = nullptr;
    DesktopCapturerSlider *slider = nullptr;
};

// A light's row in the desktop editor: its segments go to the capture areas of the screen shown.
class DesktopKivDeviceSelectCtrl : public KivDeviceSegmentSelectCtrl
{
    Q_OBJECT

public:
    DesktopKivDeviceSelectCtrl(TavrimelDeviceAppInfo *info, const QString &tipText,
                               KivAppDesktopCaptureRectEditCache *editCache = processDesktopCaptureEditCache());

    int nameWidth() override;
    void refreshMarks() override;
    // The area chosen in the row's menu takes the row's selected segments.
    void applySelectedSegments(const QVariant &rect) override;

public slots:
    void onBtnCheckStateChanged(int state) override;

private:
    KivAppDesktopCaptureRectEditCache *editCache = nullptr;
};

class DesktopKivDevicesSelectPage : public KivDeviceSegmentSelectPage
{
    Q_OBJECT

public:
    explicit DesktopKivDevicesSelectPage(
        QWidget *parent = nullptr, KivAppDesktopCaptureRectEditCache *editCache = processDesktopCaptureEditCache());

    KivDeviceSelectCtrl *createSelectCtrl(TavrimelDeviceAppInfo *light) override;

public slots:
    // The areas of the screen shown, offered in every row's area menu.
    void updateScreenRectData(const KivAppDesktopCapturerScreenData::RectMap &rects);

private:
    KivAppDesktopCaptureRectEditCache *const editCache;
};

// The desktop capture editor: the rect diagram beside the lights with their segments, and the
// capture speed. Saving commits the edit cache; closing without saving rolls it back.
class DesktopCapturerEditDialog : public KivCtrlFlagEditDialog
{
    Q_OBJECT

public:
    // Without settings the editor shows the lights with no areas and keeps nothing; without a
    // mode holder it puts back the playing mode in the process-wide one (none without a run
    // manager).
    explicit DesktopCapturerEditDialog(IKivAppDesktopCaptureSettings *settings = processDesktopCaptureSettings(),
                                       IKivAppModeHolder *appMode = processAppModeHolder());
    ~DesktopCapturerEditDialog() override;

    QString title() override;
    QString dialogStyleSheet() override;
    void onParentDialogShown() override;
    void accept() override;
    void reject() override;
    void initContentFrame() override;
    bool isChanged() override;
    bool saveChanges() override;
    bool recoverChanges() override;
    QWidget *createSideWidget() override;
    void getCtrlFlagDeviceIds(QStringList &ids) override;
    bool hasCtrlFlag(TavrimelDeviceAppInfo *light) override;
    KivDevicesSelectPage *createDevicesSelectPage() override;
    int ctrlFlag() override;
    // The host may close without asking the editor (Escape, every dialog closed at once): areas
    // that were not saved go back as at a cancel.
    void on_parentClosed() override;

    DesktopRectDiagramFrame *getSideFrame() const { return sideFrame; }
    QToolButton *getSpeedButton() const { return speedButton; }
    DesktopCapturerSliderMenu *getSpeedMenu() const { return speedMenu; }
    int getOpeningCaptureSpeed() const { return openingCaptureSpeed; }
    // The speed's name for the button: "Rate:" and Slow, Moderate or Fast; others read as 1.
    static QString speedDisplayText(int speed);
    static QString speedName(int speed);

public slots:
    void updateSpeedDisplay();
    QString getSpeedDisplay(int speed);
    void updateScreenRectData();

private:
    void initSpeedButton();
    int sliderSpeed() const;

    DesktopRectDiagramFrame *sideFrame = nullptr;
    DesktopKivDevicesSelectPage *desktopDevicesPage = nullptr;
    QToolButton *speedButton = nullptr;
    DesktopCapturerSliderMenu *speedMenu = nullptr;
    int openingCaptureSpeed = Tavrimel::CaptureSpeedModerate;
    IKivAppDesktopCaptureSettings *const settings;
    KivAppDesktopCaptureRectEditCache *const editCache;
};

} // namespace TavrimelApp
