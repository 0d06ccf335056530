#pragma once

#include "capturerprocessdefaults.h"

#include "kivappcommon/kivapphoverframe.h"
#include "kivappcommon/kivappsmallcontrols.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QPushButton>
#include <QRectF>
#include <QScrollArea>
#include <QString>

class QGridLayout;
class QHBoxLayout;
class QStackedLayout;

namespace TavrimelApp {

class KivAppAudioCapturerEditCache;
class KivAppAudioCapturerModelGroup;

// A card that a click checks and nothing but its owner unchecks.
class AudioCapturerCheckBox : public KivAppHoverFrame
{
    Q_OBJECT

public:
    explicit AudioCapturerCheckBox(QWidget *parent = nullptr);

    void onHoverChanged(bool hovered) override;
    virtual void paintContent(QPainter *painter, const QRect &rect) = 0;
    virtual QList<QColor> colors() = 0;

    bool isChecked() const { return checked; }
    // Repaints on a change; a card that becomes checked says so.
    void setChecked(bool on);
    // The same without the signal.
    void setCheckedSilently(bool on);

signals:
    void changeToCheckState();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool checked = false;
};

// One music mode: its icon and name, framed in the chosen model's colours while checked.
class AudioCapturerModeSelectCtrl : public AudioCapturerCheckBox
{
    Q_OBJECT

public:
    explicit AudioCapturerModeSelectCtrl(int mode, QWidget *parent = nullptr);

    int mode() const { return modeValue; }
    void setColors(const QList<QColor> &list);
    QList<QColor> colors() override { return colorList; }
    void paintContent(QPainter *painter, const QRect &rect) override;

    static QString modeName(int mode);
    static QString modeIcon(int mode);
    // The text of a light's mode badge; empty for an unknown mode.
    static QString modeBadgeText(int mode);

private:
    int modeValue;
    QList<QColor> colorList;
};

// The four mode cards under their caption.
class AudioCapturerModeSelectPage : public QFrame
{
    Q_OBJECT

public:
    explicit AudioCapturerModeSelectPage(QWidget *parent = nullptr);

    void setSelectedMode(int mode);
    // The checked card's mode; 0 when none is checked.
    int selectedMode() const;
    const QList<AudioCapturerModeSelectCtrl *> &cards() const { return modeCards; }

signals:
    void selectedModeChanged();

public slots:
    void onChangedToSelect();

private:
    QList<AudioCapturerModeSelectCtrl *> modeCards;
};

// A row of overlapping colour dots.
class AudioRgbSettingLogoCtrl
{
public:
    virtual ~AudioRgbSettingLogoCtrl() = default;

    void setRgbList(const QList<int> &rgbs);
    const QList<QColor> &rgbColors() const { return colorList; }
    void paintColors(QPainter *painter, const QRect &rect, bool centred) const;
    // Where each of `count` dots goes in `rect`.
    static QList<QRectF> dotRects(int count, const QRectF &rect, bool centred, double spacing = 0.7);

protected:
    QList<QColor> colorList;
    double spacing = 0.7;
};

// One colour model: its dots and name.
class AudioCapturerRgbSelectCtrl : public AudioCapturerCheckBox, public AudioRgbSettingLogoCtrl
{
    Q_OBJECT

public:
    AudioCapturerRgbSelectCtrl(const QString &modelName, const QString &displayName, QWidget *parent = nullptr);

    QString modelName() const { return model; }
    QString displayName() const { return name; }
    QList<QColor> colors() override { return colorList; }
    void paintContent(QPainter *painter, const QRect &rect) override;

private:
    QString model;
    QString name;
};

class AudioCapturerRgbSelectGroupTabButton : public QPushButton
{
    Q_OBJECT

public:
    AudioCapturerRgbSelectGroupTabButton(const QString &groupName, const QString &displayName, QWidget *parent = nullptr);

    QString groupName() const { return group; }

private:
    QString group;
};

// The model cards of one group, four a row.
class AudioCapturerRgbSelectGroupTabWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit AudioCapturerRgbSelectGroupTabWidget(QWidget *parent = nullptr);

    void setGroup(const KivAppAudioCapturerModelGroup &group);
    void setSelectedModel(const QString &modelName);
    void uncheckAll();
    void setCtrlSize(int w, int h);
    QString groupName() const { return group; }
    const QList<AudioCapturerRgbSelectCtrl *> &cards() const { return modelCards; }
    QFrame *innerFrame() const { return inner; }

signals:
    void rgbCtrlSelected(const QString &group, const QString &model);

public slots:
    void onSelectCtrlChangedToSelected();

private:
    QString group;
    QString groupDisplayName;
    QList<AudioCapturerRgbSelectCtrl *> modelCards;
    QFrame *inner = nullptr;
};

// The colour-model chooser: a tab per group; a tab click only shows its group.
class AudioCapturerRgbSelectPage : public QFrame
{
    Q_OBJECT

public:
    // The groups come from the process's audio edit cache unless another is given; without a
    // cache it has none.
    explicit AudioCapturerRgbSelectPage(QWidget *parent = nullptr,
                                        const KivAppAudioCapturerEditCache *cache = processAudioCapturerEditCache());

    void setCtrlSize(int w, int h);
    QString currentGroup() const { return groupName; }
    QString currentModel() const { return modelName; }
    const QList<AudioCapturerRgbSelectGroupTabButton *> &tabButtons() const { return buttons; }
    AudioCapturerRgbSelectGroupTabWidget *tabWidget(const QString &group) const { return tabs.value(group); }
    AudioCapturerRgbSelectGroupTabWidget *shownTab() const;

signals:
    void rgbSelectedChanged();

public slots:
    void setCurrentGroupAndModel(const QString &group, const QString &model);
    void onTabButtonClicked();
    void updateDisplay();

private:
    QString groupName;
    QString modelName;
    QMap<QString, AudioCapturerRgbSelectGroupTabWidget *> tabs;
    QList<AudioCapturerRgbSelectGroupTabButton *> buttons;
    QStackedLayout *stack = nullptr;
};

// One sensitivity in the menu.
class AudioCapturerSpeedMenuItem : public KivAppHoverFrame
{
    Q_OBJECT

public:
    AudioCapturerSpeedMenuItem(int speed, const QString &text, QWidget *parent = nullptr);

    int speed() const { return speedValue; }
    QString text() const { return itemText; }
    int wantedWidth() const { return widthWanted; }
    bool isChecked() const { return checked; }
    void setChecked(bool on);

    static QString speedIcon(int speed);

signals:
    void changedToCheckState();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int speedValue;
    QString itemText;
    QString iconPath;
    bool checked = false;
    int widthWanted = 168;
};

class AudioCapturerSpeedMenu : public KivAppMenu
{
    Q_OBJECT

public:
    explicit AudioCapturerSpeedMenu(QWidget *button);

    void initItems(const QMap<int, QString> &texts, int minWidth);
    void setSelectedSpeedType(int speed);
    int selectedSpeedType() const { return selected; }
    // The checked item's text; empty when none is checked.
    QString selectedText() const;
    const QList<AudioCapturerSpeedMenuItem *> &items() const { return menuItems; }
    QFrame *itemsFrame() const { return frame; }

signals:
    void selectSpeedTypeChanged();

public slots:
    void onChangeToCheckState();

private:
    QList<AudioCapturerSpeedMenuItem *> menuItems;
    QFrame *frame = nullptr;
    int selected = 2;
};

} // namespace TavrimelApp
