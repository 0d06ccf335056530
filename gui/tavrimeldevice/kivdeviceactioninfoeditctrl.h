#pragma once

#include "kivappcommon/kivapptabwidget.h"
#include "kivdeviceeditclock.h"
#include "tavrimellight/tavrimellightinfo.h"
#include "tavrimelswitchstatus.h"

#include <QFrame>
#include <QMap>
#include <QMetaType>

class QButtonGroup;
class QVBoxLayout;

namespace TavrimelApp {

class TavrimelActionInfoEditSlider;
class TavrimelBrightInfoEditSlider;
class TavrimelColorTempratureInfoEditSlider;
class TavrimelColorRgbInfoEditSlider;
class TavrimelDeviceAppInfo;

// Registers TAVRIMELSWITCHSTATUS and ETAVRIMEL_LIGHTTYPE under those names for queued signals.
void registerActionInfoMetaTypes();

// Brightness, colour temperature and colour of one light type of one light. The user's edits
// become pending values, emitted (needSwitchStatus) at most once per SendIntervalMs and only
// while the user's last change is less than ChangeWindowMs old; a value the light reports back
// stops being pending.
class KivDeviceActionInfoEditCtrl : public QFrame
{
    Q_OBJECT

public:
    static constexpr int ChangeWindowMs = 2000;
    static constexpr int SendIntervalMs = 100;
    // Rows: 0 brightness, colour temperature and colour; 1 without colour; 2 without temperature.
    enum RowSet { AllRows = 0, WhiteRows = 1, ColorRows = 2 };

    KivDeviceActionInfoEditCtrl(int deviceType, int lightType, bool large, bool scene, QWidget *parent = nullptr);

    static int rowSetFor(int deviceType, int lightType);

    virtual TAVRIMELSWITCHSTATUS getSwitchStatus();
    virtual void updateActionInfo();
    void setActionInfo(const Tavrimel::TavrimelActionInfo &info);
    void clearSlidersFocus();
    // True while the colour row is the chosen one: the editor then needs its taller form.
    bool isBackgroundSelected() const { return isColorChecked(); }
    bool isColorChecked() const;
    void updateLayoutSpacing();

    // Holds, throttle and the rows' holds run on `clock` from now on.
    void setClock(KivDeviceEditClock *clock);
    void setEditEnabled(bool enabled);
    bool isEditEnabled() const { return editEnabled; }
    int lightType() const { return type; }
    int rowSet() const { return rows; }
    TAVRIMELSWITCHSTATUS pendingStatus() const { return pending; }
    TavrimelBrightInfoEditSlider *brightRow() const { return brightSlider; }
    TavrimelColorTempratureInfoEditSlider *ctRow() const { return ctSlider; }
    TavrimelColorRgbInfoEditSlider *colorRow() const { return colorSlider; }

signals:
    void needSwitchStatus();

public slots:
    void onBrightnessChanged();
    void onColorTempratureChanged();
    void onColorRgbChanged();
    void onNeedSwitchStatus();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    bool withinChangeWindow() const { return changeWatch.elapsed() < ChangeWindowMs; }
    static void clearRowFocus(TavrimelActionInfoEditSlider *row);

    const bool scene;

private:
    void initUI();
    QList<TavrimelActionInfoEditSlider *> allRows() const;
    void userChanged();
    // A value equal to the light's reported one is not pending, nor one sent and reported since.
    void dropReportedValues();
    // Whether a value equal to the light's report needs no sending: nothing else went out since.
    static bool alreadyOnLight(int value, long long reported, int sentValue);
    // Emits when a value is pending, the last change is recent and the last emission is old
    // enough; a value held back by the interval goes out when it is over.
    void checkEmission();
    void applyRadios();

    const int type;
    const bool large;
    const int rows;
    bool built = false;
    bool editEnabled = true;
    Tavrimel::TavrimelActionInfo record;
    TAVRIMELSWITCHSTATUS pending;
    // What went out and the light has not reported yet: going back to its last report sends again.
    TAVRIMELSWITCHSTATUS sent;
    KivDeviceEditClock *clock;
    KivDeviceStopwatch changeWatch;
    KivDeviceStopwatch sendWatch;
    bool flushScheduled = false;
    QVBoxLayout *rowLayout = nullptr;
    QButtonGroup *radioGroup = nullptr;
    TavrimelBrightInfoEditSlider *brightSlider = nullptr;
    TavrimelColorTempratureInfoEditSlider *ctSlider = nullptr;
    TavrimelColorRgbInfoEditSlider *colorSlider = nullptr;
};

// The scene editor's variant: sends nothing; the switch image of a row swaps between
// colour-temperature and colour mode, and getSwitchStatus reports the chosen values.
class KivSceneDeviceActionInfoEditCtrl : public KivDeviceActionInfoEditCtrl
{
    Q_OBJECT

public:
    KivSceneDeviceActionInfoEditCtrl(int deviceType, int lightType, QWidget *parent = nullptr);

    TAVRIMELSWITCHSTATUS getSwitchStatus() override;
    void updateActionInfo() override;

signals:
    void modeSwitched();

public slots:
    void onSliderCheckeStateChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void updateVisibility();
};

// The action editor of one light: a tab per light type it has.
class KivDeviceActionInfoEditPage : public KivAppTabWidget
{
    Q_OBJECT

public:
    KivDeviceActionInfoEditPage(TavrimelDeviceAppInfo *light, bool large, QWidget *parent = nullptr);

    void setActionInfo(int lightType, const Tavrimel::TavrimelActionInfo &info);
    void disableAll();
    int tabCount() const { return editors.size(); }
    KivDeviceActionInfoEditCtrl *editor(int lightType) const { return editors.value(lightType); }
    void setClock(KivDeviceEditClock *clock);

signals:
    void needSwitchStatus(TavrimelApp::TAVRIMELSWITCHSTATUS status, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType);

public slots:
    void onNeedSwitchActionInfoStatus();
    void clearEditCtrlFocus();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QMap<int, KivDeviceActionInfoEditCtrl *> editors;
};

} // namespace TavrimelApp

Q_DECLARE_METATYPE(Tavrimel::ETAVRIMEL_LIGHTTYPE)
