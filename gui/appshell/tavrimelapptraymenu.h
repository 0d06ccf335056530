#pragma once

#include "kivappcommon/kivapphoverframe.h"
#include "kivapprunmgr/ikivappplayingmodes.h"
#include "tavrimeldevice/ikivappmodeholder.h"

#include <QList>
#include <QMenu>

#include <functional>

class QPixmap;
class QPushButton;
class QWidgetAction;

namespace TavrimelApp {

class KivAppToggleButton;
class TrayMenuPressWatch;

// One playing-mode shortcut of the tray menu: the mode's image (on or off) above its title.
// A press flips it and tells which mode it stands for.
class KivShortcutMenuButton : public KivAppHoverFrame
{
    Q_OBJECT

public:
    explicit KivShortcutMenuButton(int ctrlFlag, QWidget *parent = nullptr);
    ~KivShortcutMenuButton() override;

    int ctrlFlag() const { return m_ctrlFlag; }
    bool isChecked() const { return m_checked; }
    // Repaints when the state changes.
    void setChecked(bool checked);
    QString title() const { return m_title; }
    // Where the image goes in a button of this size.
    static QRect imageRect(const QSize &size);

signals:
    void clicked(bool checked, int ctrlFlag);

protected:
    void onHoverChanged(bool hovered) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    const int m_ctrlFlag;
    bool m_checked = false;
    QString m_title;
    QPixmap *m_onImage = nullptr;
    QPixmap *m_offImage = nullptr;
};

// The tray icon's menu: the four playing-mode shortcuts, the switch that starts the program
// with the user's session, and Exit. It shows the present mode and autostart state each time
// it opens.
class TavrimelAppTrayMenu : public QMenu
{
    Q_OBJECT

public:
    static constexpr int Width = 364;
    static constexpr int Height = 234;
    static constexpr int RowHeight = 56;

    // The menu comes before the run manager and may outlive it: it looks the modes and the
    // current mode up when used, by default on the process's run manager.
    using PlayingModesLookup = std::function<IKivAppPlayingModes *()>;
    using ModeHolderLookup = std::function<IKivAppModeHolder *()>;

    explicit TavrimelAppTrayMenu(QWidget *parent = nullptr, PlayingModesLookup playingModes = runMgrPlayingModes,
                                 ModeHolderLookup modeHolder = runMgrModeHolder);
    ~TavrimelAppTrayMenu() override;

    static IKivAppPlayingModes *runMgrPlayingModes();
    static IKivAppModeHolder *runMgrModeHolder();

    const QList<KivShortcutMenuButton *> &shortcutButtons() const { return m_shortcutButtons; }
    KivAppToggleButton *autoRunSwitch() const { return m_autoRunSwitch; }
    QPushButton *exitButton() const { return m_exitButton; }
    // The autostart label's font size, fitted to its room.
    int autoRunFontPixelSize() const { return m_autoRunFontPixelSize; }

signals:
    void exitAppClicked();

public slots:
    void refreshAppStartRun();
    void refreshAppShortcut();
    void trayAction_shortcutClicked(bool checked, int ctrlFlag);
    void trayAction_exitClick();
    void trayAction_autoRunToggled(bool on);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildAutoRunRow();
    void buildExitButton();
    void buildShortcutRow();

    QWidgetAction *m_exitAction = nullptr;
    QPushButton *m_exitButton = nullptr;
    QWidgetAction *m_shortcutAction = nullptr;
    QWidgetAction *m_autoRunAction = nullptr;
    KivAppToggleButton *m_autoRunSwitch = nullptr;
    QList<KivShortcutMenuButton *> m_shortcutButtons;
    int m_autoRunFontPixelSize = 14;
    const PlayingModesLookup m_playingModes;
    const ModeHolderLookup m_modeHolder;
    TrayMenuPressWatch *const m_pressWatch;
};

} // namespace TavrimelApp
