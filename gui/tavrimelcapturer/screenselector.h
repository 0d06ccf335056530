#pragma once

#include "kivappcommon/kivapphoverframe.h"
#include "kivappcommon/kivappsmallcontrols.h"

#include <QFont>
#include <QList>
#include <QRect>
#include <QString>

class QPainter;

namespace TavrimelApp {

// A clickable tile with a checked state: a checked tile ignores clicks, so only a change of
// choice is announced.
class BaseScreenCheckFrame : public KivAppHoverFrame
{
    Q_OBJECT

public:
    explicit BaseScreenCheckFrame(QWidget *parent = nullptr);

    bool isChecked() const { return checked; }
    // Used by the owner; announces nothing.
    void setChecked(bool on);

    virtual void paintContent(QPainter *painter, const QRect &rect) = 0;

signals:
    void changeToChecked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool checked = false;
};

// One screen of the menu, drawn as a small monitor with its number.
class ScreenSelectFrame : public BaseScreenCheckFrame
{
    Q_OBJECT

public:
    ScreenSelectFrame(int screenIndex, const QRect &screenRect, QWidget *parent = nullptr);

    int getScreenIndex() const { return screenIndex; }
    QRect getScreenRect() const { return screenRect; }
    void paintContent(QPainter *painter, const QRect &rect) override;

private:
    const int screenIndex;
    const QRect screenRect;
};

// The popup that shows every screen at its place in the virtual desktop; opens above its button.
class ScreenSelectMenu : public KivAppMenu
{
    Q_OBJECT

public:
    ScreenSelectMenu(QWidget *button, const QString &title);
    ~ScreenSelectMenu() override;

    void setScreens(const QList<QRect> &screens);
    void selectScreen(int index);
    int getCurrentIndex() const { return currentIndex; }
    int screenCount() const { return screenFrames.size(); }
    const QList<ScreenSelectFrame *> &getScreenFrames() const { return screenFrames; }
    QFrame *getScreensContainer() const { return screensContainer; }
    QFrame *getMenuFrame() const { return menuFrame; }
    void updatePosition() override;

signals:
    void screenIndexChaned();

public slots:
    void onScreenChecked();

private:
    void initUI();
    void clearScreens();

    QFrame *menuFrame = nullptr;
    QFrame *screensContainer = nullptr;
    QList<ScreenSelectFrame *> screenFrames;
    int currentIndex = -1;
    QString title;
};

// The round button below the diagram: shows the chosen screen's number and widens with its
// title while hovered or while its menu is open. With fewer than two screens it is inert.
class ScreenSelectButton : public KivAppHoverFrame
{
    Q_OBJECT

public:
    static constexpr int ButtonSize = 60;

    explicit ScreenSelectButton(QWidget *parent = nullptr);
    ~ScreenSelectButton() override;

    ScreenSelectMenu *getMenu() const { return menu; }
    bool isExpanded() const { return expanded; }
    int getTextWidth() const { return textWidth; }
    void onHoverChanged(bool hovered) override;

signals:
    void screenIndexChaned(int index);

public slots:
    void onMenuHidden();
    void onScreenIndexChaned();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateExpanded();

    ScreenSelectMenu *menu = nullptr;
    bool menuShown = false;
    bool expanded = false;
    QFont font;
    int textWidth = 0;
    QString title;
};

} // namespace TavrimelApp
