#pragma once

#include "kivdeviceeditclock.h"

#include <QFrame>
#include <QRadioButton>
#include <QString>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace TavrimelApp {

class TavrimelSlider;

// A radio button that is covered by the program's dim colour while disabled.
class TavrimelRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    explicit TavrimelRadioButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// One value row of the action editor: title, value field, a radio that says whether the row's
// value is the one to send, and a slider. A value the user chose is held for HoldMs against the
// light's own reports.
class TavrimelActionInfoEditSlider : public QFrame
{
    Q_OBJECT

public:
    static constexpr int HoldMs = 2000;
    static constexpr int TitleHeight = 32;

    TavrimelActionInfoEditSlider(const QString &title, int minimum, int maximum, const QString &unit, bool sceneRow,
                                 QWidget *parent = nullptr);
    ~TavrimelActionInfoEditSlider() override;

    virtual void initUI(bool large);
    virtual void setSliderHeight(int height);
    virtual QString grooveStyleSheet(QString background);
    virtual QString sliderStyleSheet();
    virtual QString grooveBackground() = 0;
    virtual QString indicatorImage(bool checked);
    virtual void updateValueText();
    virtual void updateSliderStyle();

    void setupSlider();
    // The light's value: shown unless the user chose another one less than HoldMs ago.
    void setSliderValue(int value);
    void setValueText(const QString &text);
    // A new range; the slider is set up again when it differs.
    void setRange(int minimum, int maximum);
    void setClock(const KivDeviceEditClock *clock);

    int minimum() const { return minimumValue; }
    int maximum() const { return maximumValue; }
    int currentValue() const { return value; }
    int userValue() const { return userLastValue; }
    // The user's value when there is one, else the current value, within the range.
    int effectiveValue() const;
    qint64 msSinceUserChange() const { return changeWatch.elapsed(); }
    bool isChecked() const;
    void setChecked(bool checked);
    TavrimelRadioButton *radioButton() const { return radio; }
    QLineEdit *valueField() const { return valueEdit; }
    TavrimelSlider *slider() const { return valueSlider; }
    QLabel *stateLabel() const { return stateText; }
    void setStateLabelAllowed(bool allowed);
    void clearSliderFocus();

signals:
    void radioButtonClicked();
    void changeToCheckedState();
    void sliderValueChanged();

public slots:
    virtual void onSliderValueChanged(int value);
    virtual void onRadioToogled(bool checked);
    void onRadioClicked();
    void onSliderClicked();
    virtual void onValueEditingFinished();

protected:
    void changeEvent(QEvent *event) override;
    // Marks a user change: restarts the hold and tells the editor when the row counts.
    void noteUserChange();
    void applyRowStyle();
    // The value field's text without the unit the user may have typed.
    virtual QString stripUnit(const QString &text) const;
    QVBoxLayout *sliderLayout() const { return sliderColumn; }

    const bool sceneRow;
    int rowSliderHeight = 60;
    bool large = false;
    const QString title;
    int minimumValue;
    int maximumValue;
    const QString unit;
    int value = 0;
    int userLastValue = -1;
    KivDeviceStopwatch changeWatch;

private:
    void connectSlider();
    void disconnectSlider();

    QLabel *titleLabel = nullptr;
    QLineEdit *valueEdit = nullptr;
    QLabel *unitLabel = nullptr;
    QLabel *stateText = nullptr;
    TavrimelRadioButton *radio = nullptr;
    QVBoxLayout *sliderColumn = nullptr;
    TavrimelSlider *valueSlider = nullptr;
    bool stateLabelAllowed = true;
};

class TavrimelBrightInfoEditSlider : public TavrimelActionInfoEditSlider
{
    Q_OBJECT

public:
    explicit TavrimelBrightInfoEditSlider(bool sceneRow, QWidget *parent = nullptr);

    QString grooveBackground() override;
    QString sliderStyleSheet() override;
    void updateValueText() override;

protected:
    QString stripUnit(const QString &text) const override;

private:
    // The bar is full: no empty part is drawn beside the handle.
    bool fullShown = false;
};

class TavrimelColorTempratureInfoEditSlider : public TavrimelActionInfoEditSlider
{
    Q_OBJECT

public:
    static constexpr int ScaleMinimum = 1700;
    static constexpr int ScaleMaximum = 6500;

    explicit TavrimelColorTempratureInfoEditSlider(bool sceneRow, QWidget *parent = nullptr);

    QString grooveBackground() override;
    QString indicatorImage(bool checked) override;

protected:
    QString stripUnit(const QString &text) const override;
};

// The colour row: hue on the main slider, saturation (SaturationMinimum..255) on a second one.
class TavrimelColorRgbInfoEditSlider : public TavrimelActionInfoEditSlider
{
    Q_OBJECT

public:
    static constexpr int SaturationMinimum = 75;
    enum DisplayMode { ShowColor = 0, ShowFlowing = 1, ShowEffectMode = 2 };

    explicit TavrimelColorRgbInfoEditSlider(bool sceneRow, QWidget *parent = nullptr);

    void initUI(bool large) override;
    void setSliderHeight(int height) override;
    QString grooveBackground() override;
    QString indicatorImage(bool checked) override;
    void updateValueText() override;

    int userColor() const { return userRgb; }
    int modelColor() const { return modelRgb; }
    // The model's colour becomes `rgb` and the user's is dropped; the row shows `rgb` when it
    // differs from what the user had chosen.
    void takeModelColor(int rgb);
    int displayMode() const { return mode; }
    void setDisplayMode(int displayMode);
    int saturation() const { return sat; }
    TavrimelSlider *saturationSlider() const { return satSlider; }

public slots:
    void onSliderValueChanged(int value) override;
    void onSatSliderValueChanged(int value);

private:
    void recomputeColor();
    void updateSaturationGroove();

    TavrimelSlider *satSlider = nullptr;
    int userRgb = 0;
    int modelRgb = 0;
    int lastGrooveHue = -1;
    int brightnessV = 255;
    int sat = 255;
    int mode = ShowEffectMode;
};

} // namespace TavrimelApp
