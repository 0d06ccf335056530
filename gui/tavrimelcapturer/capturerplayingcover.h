#pragma once

#include "capturerprocessdefaults.h"

#include "kivappcommon/imainwindowstackedcontent.h"

#include <QPixmap>
#include <QPointer>
#include <QString>

class QHBoxLayout;
class QLabel;
class QTimer;
class QVBoxLayout;

namespace KivQtCommonLib {
class QtThreadTimer;
}

namespace TavrimelApp {

class KivAppPushButton;
class KivDevicesSelectPage;
class TavrimelDeviceAppInfo;

// The mode's logo in two translucent rings that shrink towards it every 1.4 s.
class CapturerLogoCtrl : public QFrame
{
    Q_OBJECT

public:
    static constexpr int RipplePeriod = 28;
    static constexpr int TickMs = 50;

    CapturerLogoCtrl(const QString &logoPath, int size, QWidget *parent = nullptr);
    ~CapturerLogoCtrl() override;

    int rippleCounter() const { return counter; }
    int controlSize() const { return sizeS; }
    int logoSize() const { return sizeL; }
    // Repaints asked for by ticks since construction.
    int tickRepaints() const { return repaints; }

    // Ring i (1 or 2) for a control of side s around a logo of side l.
    static double ringDiameter(int i, int s, int l, int counter, int period = RipplePeriod);
    static int ringAlpha(int i, int counter, int period = RipplePeriod);

public slots:
    void update_tick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPixmap logo;
    int sizeS;
    int sizeL;
    int counter = RipplePeriod;
    int repaints = 0;
    KivQtCommonLib::QtThreadTimer *timer = nullptr;
};

// The page over the main window while a mode plays: its title, its rippling logo and a stop
// button, which sets the playing mode in `appMode` to idle (without one the mode is left). The
// run manager deletes it after closed().
class CapturerPlayingCover : public IMainWindowStackedContent
{
    Q_OBJECT

public:
    static constexpr int StopStepMs = 35;
    static constexpr int StopSteps = 10;
    static constexpr int StopWithoutButtonMs = 100;

    CapturerPlayingCover(const QString &title, const QString &logoPath, int ctrlFlag,
                         IKivAppModeHolder *appMode = processAppModeHolder());
    ~CapturerPlayingCover() override;

    QString contentName() override;
    virtual void initUI();

    int ctrlFlag() const { return flag; }
    bool isInitialised() const { return initialised; }
    bool isStopping() const { return stopTimer != nullptr; }
    KivAppPushButton *stopButton() const { return btnStop; }
    CapturerLogoCtrl *logoCtrl() const { return logoControl; }
    // Music's line for a capture program without a sound source; null for other modes.
    QLabel *noSoundSourceLabel() const { return noSourceLabel; }

public slots:
    void onBtnStopClicked();

protected:
    void showEvent(QShowEvent *event) override;
    // The row of the minimise, maximise and close buttons, right-aligned.
    QHBoxLayout *createWindowButtonsRow(const QMargins &margins);

    QVBoxLayout *pageLayout = nullptr;
    CapturerLogoCtrl *logoControl = nullptr;
    KivAppPushButton *btnStop = nullptr;
    QString title;
    QString logoPath;
    int flag;
    bool initialised = false;

private slots:
    void onStopStep();

private:
    void addNoSoundSourceLine();

    IKivAppModeHolder *const appMode;
    QTimer *stopTimer = nullptr;
    int stopStep = 0;
    QLabel *noSourceLabel = nullptr;
};

// The strip at the bottom of an editing cover, with its play state (on at first).
class CapturerEditPlayingBottomWidget : public QFrame
{
    Q_OBJECT

public:
    explicit CapturerEditPlayingBottomWidget(QWidget *parent = nullptr);

    virtual void paintBackImage(QPainter *painter, const QRect &rect) = 0;
    virtual QPixmap backImage() = 0;

    bool playState() const { return playing; }

signals:
    void playStateChanged();
    void updateTick();

public slots:
    void setPlayState(bool on);
    virtual void onPlayingStateChanged() = 0;

private:
    bool playing = true;
};

// A playing cover that is also the mode's editor: back button and title, the lights on the
// left, an edit frame on the right and the strip with the play button below.
class CapturerEditPlayingCover : public CapturerPlayingCover
{
    Q_OBJECT

public:
    static constexpr int StripHeight = 198;
    static constexpr int StripOverlap = 20;

    // Without playing modes the editor never plays.
    CapturerEditPlayingCover(const QString &title, int ctrlFlag,
                             IKivAppPlayingModes *playingModes = processPlayingModes(),
                             IKivAppModeHolder *appMode = processAppModeHolder());

    void initUI() override;
    virtual void updateLayout();
    virtual void initTopFrame();
    virtual void initContentFrame();
    virtual int pageWidth();
    virtual void getCtrlFlagDeviceIds(QStringList &ids);
    virtual bool hasCtrlFlag(TavrimelDeviceAppInfo *light);
    virtual void initDevicesSelectPage();
    virtual KivDevicesSelectPage *createDevicesSelectPage();
    virtual CapturerEditPlayingBottomWidget *createBottomWidget() = 0;

    KivDevicesSelectPage *devicesSelectPage() const { return devicePage; }
    CapturerEditPlayingBottomWidget *bottomWidget() const { return bottom; }
    QFrame *editFrame() const { return edit; }
    QPushButton *backButton() const { return btnBack; }

signals:
    void sig_show();

public slots:
    virtual void onDeviceSelectCountChanged(int count);
    virtual void slot_show();
    virtual void onPlayStateChanged();
    void updateSelectDevices();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

    QVBoxLayout *innerLayout = nullptr;
    QHBoxLayout *topLayout = nullptr;
    QPushButton *btnBack = nullptr;
    KivDevicesSelectPage *devicePage = nullptr;
    QFrame *edit = nullptr;
    CapturerEditPlayingBottomWidget *bottom = nullptr;
    IKivAppPlayingModes *const playingModes;
};

} // namespace TavrimelApp
