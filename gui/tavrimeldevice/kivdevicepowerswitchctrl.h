#pragma once

#include <QHBoxLayout>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>

class QLabel;
class QPropertyAnimation;

namespace TavrimelApp {

class TavrimelDeviceAppInfo;

// One power toggle of a light type. States: 0 off-line or not found, 1 on, 2 off. A press
// asks to switch the power the other way; the face pulses.
class KivDeviceToogleButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth)

public:
    enum State { Invalid = 0, PoweredOn = 1, PoweredOff = 2 };

    // Sizes by form and interface language.
    struct Metrics
    {
        int height;
        int titlePixelSize;
        int lineHeightPercent;
        int imagePadding;
        bool wordWrap;
    };
    static Metrics metricsFor(bool large, int langId);

    KivDeviceToogleButton(bool large, int lightType, const QString &title, QWidget *parent = nullptr);

    int borderWidth() const { return border; }
    void setBorderWidth(int width);
    void setStatus(int state, const QString &text);

    int lightType() const { return type; }
    int state() const { return qMax(currentState, int(Invalid)); }
    QString stateText() const { return currentText; }
    QString shownTitle() const;
    QLabel *titleLabel() const { return titleText; }
    QLabel *stateLabel() const { return stateTextLabel; }
    const Metrics &metrics() const { return sizes; }

signals:
    void needSwitchPowerStatus(bool on);

public slots:
    void updateDisplay();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void showTitle(const QString &text);

    const bool large;
    const int type;
    const QString title;
    const Metrics sizes;
    // -1 until the first status: shown as state 0.
    int currentState = -1;
    QString currentText;
    QString titleShown;
    int border = 0;
    QLabel *titleText = nullptr;
    QLabel *stateTextLabel = nullptr;
    QPropertyAnimation *pulse = nullptr;
};

// The power toggles of one light, one per light type it has; small on a tile, large in the
// device editor. Keeps only the light's id.
class KivDevicePowerSwitchCtrl : public QHBoxLayout
{
    Q_OBJECT

public:
    KivDevicePowerSwitchCtrl(const QString &lightId, bool large);
    ~KivDevicePowerSwitchCtrl() override;

    // Builds the toggles; the owner calls it once the layout is placed.
    void initUI();
    void updateButtons();
    // The same with the light already looked up (null: nothing changes).
    void updateButtons(TavrimelDeviceAppInfo *light);

    QList<KivDeviceToogleButton *> toggles() const;

public slots:
    void onNeedSwitchPowerStatus(bool on);

private:
    const QString lightId;
    const bool large;
    QList<QPointer<KivDeviceToogleButton>> buttons;
};

} // namespace TavrimelApp
