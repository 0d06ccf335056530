#pragma once

#include "kivappcommon/kivappsmallcontrols.h"
#include "kivappcommon/kivdevicesselectpage.h"

#include <QActionGroup>
#include <QLabel>
#include <QMap>

class QHBoxLayout;
class QPushButton;
class QToolButton;

namespace TavrimelApp {

class KivSceneDeviceActionInfoEditCtrl;
class TavrimelDeviceAppInfo;
class TavrimelSceneActionInfo;
class TavrimelSceneParamInfo;

// A scene chip: a light type's name and its figures ("100% 4000k"). The two are laid out apart,
// so that the figures are drawn in one font whatever script the name is in (after a Japanese name
// the digits would take the Japanese font and the "k" the Latin one).
class TavrimelSceneParamChip : public QLabel
{
    Q_OBJECT

public:
    explicit TavrimelSceneParamChip(QWidget *parent = nullptr);

    // `name` may be empty; the label's text is the whole chip.
    void setParts(const QString &name, const QString &figures);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    QString m_figures;
};

// The pop-up in which brightness and a colour or colour temperature of one light type are set.
class TavrimelSceneActionParamEditDialog : public KivAppMenu
{
    Q_OBJECT

public:
    static constexpr int DialogWidth = 300;
    static constexpr int ColourHeight = 348;
    static constexpr int WhiteHeight = 290;
    static constexpr int ScreenMargin = 10;
    enum Result { Open = 0, Confirmed = 1, Cancelled = 2 };

    // The editor's rows follow the device type (0: every row).
    TavrimelSceneActionParamEditDialog(QWidget *editButton, int lightTypeBits, int lightType, int deviceType = 0);

    // Keeps the dialog's bottom 10 px above the primary screen's available bottom.
    void updatePosition() override;

    int getEditResult() const { return editResult; }
    void setEditResult(int result) { editResult = result; }
    KivSceneDeviceActionInfoEditCtrl *getEditCtrl() const { return editCtrl; }
    QPushButton *getConfirmButton() const { return confirmButton; }
    QPushButton *getCancelButton() const { return cancelButton; }

signals:
    void finishEdit();

public slots:
    void resizeDialog();
    void accept();
    void reject();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void finish(int result);

    KivSceneDeviceActionInfoEditCtrl *editCtrl = nullptr;
    QFrame *contentFrame = nullptr;
    QPushButton *confirmButton = nullptr;
    QPushButton *cancelButton = nullptr;
    int editResult = Open;
};

// The three choices of one light type in the row's menu: on, off, on with a colour or temperature.
class TavrimelSceneActionParamInfoActionGroup : public QActionGroup
{
    Q_OBJECT

public:
    static constexpr int MinWidth = 250;

    TavrimelSceneActionParamInfoActionGroup(TavrimelSceneActionInfo *actionInfo, int lightType, int lightTypeBits,
                                            QWidget *editButton, QMenu *menu, int deviceType = 0);

    // Sets texts, check marks and the sub-menu from the parameter; returns the width it needs.
    int updateActionTexts();

    QAction *getActionOn() const { return actionOn; }
    QAction *getActionOff() const { return actionOff; }
    QAction *getActionParam() const { return actionParam; }
    TavrimelSceneActionParamEditDialog *getParamDialog() const { return paramDialog; }

public slots:
    void onAcitonTriggered(bool checked);
    void onActionHoverd();
    void onParamMenuShow();
    void updateParamMenuShow();
    void onParamMenuHide();

private:
    void initActions();
    QAction *addChoice();
    // False only for the main light of a light with a background light.
    bool flowAllowed() const;

    TavrimelSceneActionInfo *actionInfo;
    int lightType;
    int lightTypeBits;
    QWidget *editButton;
    QMenu *menu;
    QAction *actionOn = nullptr;
    QAction *actionOff = nullptr;
    QAction *actionParam = nullptr;
    TavrimelSceneActionParamEditDialog *paramDialog = nullptr;
};

// The row's drop-down menu: a group of choices per light type of the action.
class TavrimelSceneActionInfoEditMenu : public KivAppMenu
{
    Q_OBJECT

public:
    static constexpr int GroupHeight = 132;
    static constexpr int ExtraHeight = 26;

    TavrimelSceneActionInfoEditMenu(TavrimelSceneActionInfo *actionInfo, int lightTypeBits, QWidget *editButton,
                                    int deviceType = 0);

    TavrimelSceneActionParamInfoActionGroup *group(int lightType) const { return groups.value(lightType); }
    int groupCount() const { return groups.size(); }

public slots:
    void updateDisplay();

private:
    QWidget *editButton;
    int lightTypeBits;
    QMap<int, TavrimelSceneActionParamInfoActionGroup *> groups;
    TavrimelSceneActionInfo *actionInfo;
};

// One light in the scene editor: selects it and shows what the scene does with each light type.
class TavrimelSceneActionInfoEditCtrl : public KivDeviceSelectCtrl
{
    Q_OBJECT

public:
    static constexpr int ChipFontSize = 12;

    explicit TavrimelSceneActionInfoEditCtrl(TavrimelDeviceAppInfo *device);
    ~TavrimelSceneActionInfoEditCtrl() override;

    void initUI() override;
    QString updateStyle() override;
    int nameWidth() override;

    TavrimelSceneActionInfo *getActionInfo() const { return actionInfo; }
    void setAllPowerOn();
    QLabel *chip(int lightType) const { return chipLabels.value(lightType); }
    QToolButton *getEditButton() const { return editButton; }
    TavrimelSceneActionInfoEditMenu *getEditMenu() const { return editMenu; }

public slots:
    void onBtnCheckStateChanged(int state) override;
    void onBtnEditClicked();
    void updateActionInfoDisplay();

private:
    void setParamChip(TavrimelSceneParamChip *chip, const TavrimelSceneParamInfo &param, const QString &prefix);

    int lightTypeBits = 0;
    int deviceType = 0;
    TavrimelSceneActionInfo *actionInfo = nullptr;
    QHBoxLayout *chipLayout = nullptr;
    QMap<int, TavrimelSceneParamChip *> chipLabels;
    QToolButton *editButton = nullptr;
    int editButtonWidth;
    TavrimelSceneActionInfoEditMenu *editMenu = nullptr;
};

} // namespace TavrimelApp
