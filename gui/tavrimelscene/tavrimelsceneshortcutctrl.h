#pragma once

#include "kivappcommon/kivapphoverframe.h"

#include <QColor>
#include <QString>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace KivQtCommonLib {
class QtThreadTimer;
}

namespace TavrimelApp {

class KivAppLogoCtrl;
class TavrimelSceneInfo;

// The clickable card of one stored scene: a left press applies the scene and plays a short
// animation; a corner button pins it to or removes it from the home page.
class TavrimelSceneShortcutCtrl : public KivAppHoverFrame
{
    Q_OBJECT

public:
    static constexpr int TickMs = 125;
    // Ticks that show the loading frames; the check mark follows until the name returns.
    static constexpr int LoadingTicks = 8;
    static constexpr int LastTick = 13;
    static constexpr int HomeLogoSize = 52;
    static constexpr int ManageLogoSize = 72;

    explicit TavrimelSceneShortcutCtrl(const TavrimelSceneInfo *scene, int logoSize = HomeLogoSize);
    ~TavrimelSceneShortcutCtrl() override;

    void onHoverChanged(bool hovered) override;
    virtual void updateOptionButton();
    virtual QString optionIconPath() = 0;

    void setDisplayText(const QString &text);
    // Takes id, name and logo from the record again and shows them.
    void updateFromScene(const TavrimelSceneInfo &scene);

    QString getSceneId() const { return sceneId; }
    QString getSceneName() const { return sceneName; }
    QString getSceneLogo() const { return sceneLogo; }
    bool isOptionEnabled() const { return optionEnabled; }
    void setOptionEnabled(bool on) { optionEnabled = on; }
    bool isApplying() const { return applyState == 1; }
    int getTickCount() const { return tickCount; }
    QLabel *getNameLabel() const { return nameLabel; }
    QFrame *getStatusIcon() const { return statusIcon; }
    QFrame *getOptionBar() const { return optionBar; }
    QPushButton *getOptionButton() const { return optionButton; }
    KivAppLogoCtrl *getLogoCtrl() const { return logoCtrl; }

public slots:
    virtual void waiting_tick();
    virtual void onbtnOptionClicked() = 0;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

    void createOptionButton(const QString &tip, QBoxLayout *into = nullptr);
    // What the status icon's visibility hides besides the option button.
    virtual void updateApplyingControls();

    QString sceneId;
    QString sceneName;
    QString sceneLogo;
    KivAppLogoCtrl *logoCtrl = nullptr;
    QLabel *nameLabel = nullptr;
    QFrame *statusIcon = nullptr;
    QFrame *optionBar = nullptr;
    QHBoxLayout *optionBarLayout = nullptr;
    QPushButton *optionButton = nullptr;
    QColor optionColor;

private:
    void setStatusImage(const QString &path);

    KivQtCommonLib::QtThreadTimer *applyTimer = nullptr;
    int applyState = 0;
    bool optionEnabled = false;
    int tickCount = 0;
};

// The home page's tile: its option button removes the scene from the home page.
class TavrimelSceneShortcutCtrl_HomePage : public TavrimelSceneShortcutCtrl
{
    Q_OBJECT

public:
    explicit TavrimelSceneShortcutCtrl_HomePage(const TavrimelSceneInfo *scene);

    QString optionIconPath() override;

public slots:
    void onbtnOptionClicked() override;
};

// The management grid's tile: a "Common" badge while pinned, an add-to-home button and an edit
// button.
class TavrimelSceneShortcutCtrl_ManageArea : public TavrimelSceneShortcutCtrl
{
    Q_OBJECT

public:
    explicit TavrimelSceneShortcutCtrl_ManageArea(const TavrimelSceneInfo *scene);

    QString optionIconPath() override;
    void updateOptionButton() override;
    void onHoverChanged(bool hovered) override;

    QLabel *getBadgeLabel() const { return badgeLabel; }
    QPushButton *getEditButton() const { return editButton; }

signals:
    void editclicked(const QString &sceneId);

public slots:
    void onbtnOptionClicked() override;
    void onEditClicked();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void updateApplyingControls() override;

private:
    void updateEditButton();
    void adjustBarHeight();

    QHBoxLayout *editBarLayout = nullptr;
    QLabel *badgeLabel = nullptr;
    QPushButton *editButton = nullptr;
};

} // namespace TavrimelApp
