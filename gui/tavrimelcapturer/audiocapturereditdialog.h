#pragma once

#include "audiocapturerchoosers.h"
#include "capturerplayingcover.h"
#include "kivappcommon/kivdevicesselectpage.h"
#include "tavrimelappenums.h"
#include "kivappcommon/tavrimeldevicelogoctrl.h"

#include <QColor>
#include <QList>
#include <QMap>

class QLabel;
class QToolButton;

namespace TavrimelApp {

class AudioCapturerEditPlayingBottomWidget;
class KivAppAudioCapturerEditCache;

// The name, colour dots and mode badge of one light in the audio editor's list.
class AudioKivDeviceInfoFrame : public QFrame, public AudioRgbSettingLogoCtrl
{
    Q_OBJECT

public:
    explicit AudioKivDeviceInfoFrame(const QString &name, QWidget *parent = nullptr);

    int mode() const { return modeValue; }
    void setMode(int mode) { modeValue = mode; }
    QString name() const { return nameText; }
    // Badge width for a text at 12 px and the size it is drawn at.
    static int badgeTextWidth(const QString &text, double &pixelSize);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int modeValue = 2;
    QString nameText;
};

// A light's row: a press makes it the edited light and checks it; the check box sets or clears
// the light's music flag at once.
class AudioKivDeviceSelectCtrl : public KivDeviceSelectCtrl
{
    Q_OBJECT

public:
    // Without a cache the row shows the light and keeps no settings.
    explicit AudioKivDeviceSelectCtrl(TavrimelDeviceAppInfo *info,
                                      KivAppAudioCapturerEditCache *cache = processAudioCapturerEditCache());

    void initUI() override;
    QString updateStyle() override;

    bool isSelectedForEditing() const { return selectedForEditing; }
    // Repaints on a change; when it becomes selected the light gets its settings and the row
    // says so.
    void setSelectedForEditing(bool on);
    AudioKivDeviceInfoFrame *infoFrame() const { return info; }

signals:
    void changedToSelected();

public slots:
    void updateAudioCapturerSettings();
    void onBtnCheckStateChanged(int state) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    AudioKivDeviceInfoFrame *info = nullptr;
    bool selectedForEditing = false;
    KivAppAudioCapturerEditCache *const cache;
};

class AudioKivDevicesSelectPage : public KivDevicesSelectPage
{
    Q_OBJECT

public:
    explicit AudioKivDevicesSelectPage(QWidget *parent = nullptr,
                                       KivAppAudioCapturerEditCache *cache = processAudioCapturerEditCache());

    void reloadDevices() override;
    KivDeviceSelectCtrl *createSelectCtrl(TavrimelDeviceAppInfo *light) override;
    void disconnectSelectCtrl(KivDeviceSelectCtrl *row) override;

    // The light of the first row being edited; empty when none is.
    QString selectedDeviceId() const;

signals:
    void selectDevice(const QString &id);

public slots:
    void updateSelectedDeviceDisplay(bool all);
    void updateSelectedDeviceDisplay();
    void onSelectCtrlChangedToSelected();
    void onShown();

private:
    KivAppAudioCapturerEditCache *const cache;
};

// The edited light's logo, floating half over the edit frame's top edge.
class CapturerEditDialogDeviceLogoCtrl : public TavrimelDeviceLogoCtrl
{
    Q_OBJECT

public:
    explicit CapturerEditDialogDeviceLogoCtrl(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Music mode's editor and its playing cover: which lights follow the sound, each light's mode
// and colour model, and the sensitivity. Every choice is stored at once.
class AudioCapturerEditDialog : public CapturerEditPlayingCover
{
    Q_OBJECT

public:
    static constexpr int LogoSize = 80;

    // Without playing modes the editor never plays; without a cache it keeps no settings.
    explicit AudioCapturerEditDialog(IKivAppPlayingModes *playingModes = processPlayingModes(),
                                     KivAppAudioCapturerEditCache *cache = processAudioCapturerEditCache(),
                                     IKivAppModeHolder *appMode = processAppModeHolder());
    ~AudioCapturerEditDialog() override;

    void updateLayout() override;
    void initTopFrame() override;
    void initContentFrame() override;
    KivDevicesSelectPage *createDevicesSelectPage() override;
    CapturerEditPlayingBottomWidget *createBottomWidget() override;

    AudioKivDevicesSelectPage *audioDevicesPage() const { return audioPage; }
    AudioCapturerModeSelectPage *modePage() const { return modeSelectPage; }
    AudioCapturerRgbSelectPage *colourPage() const { return rgbSelectPage; }
    QToolButton *sensitivityButton() const { return btnSpeed; }
    AudioCapturerSpeedMenu *sensitivityMenu() const { return speedMenu; }
    AudioCapturerEditPlayingBottomWidget *strip() const;
    QLabel *deviceNameLabel() const { return nameLabel; }
    CapturerEditDialogDeviceLogoCtrl *deviceLogo() const { return logoCtrl; }
    QList<QColor> currentColors() const { return colours; }

    // The sensitivity button's text for an item in the interface language.
    static QString sensitivityText(const QString &itemText);

public slots:
    void onSelectDevice(const QString &id);
    void onSelectedModeChanged();
    void onSelectedRgbChanged();
    void onSelectSpeedTypeChanged();
    void onDeviceSelectCountChanged(int count) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applySizeRules();

    QList<QColor> colours;
    int lastSelectCount = 0;
    QLabel *nameLabel = nullptr;
    CapturerEditDialogDeviceLogoCtrl *logoCtrl = nullptr;
    AudioCapturerModeSelectPage *modeSelectPage = nullptr;
    AudioCapturerRgbSelectPage *rgbSelectPage = nullptr;
    AudioKivDevicesSelectPage *audioPage = nullptr;
    QToolButton *btnSpeed = nullptr;
    AudioCapturerSpeedMenu *speedMenu = nullptr;
    KivAppAudioCapturerEditCache *const cache;
};

} // namespace TavrimelApp
