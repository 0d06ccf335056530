/*
 * Builds a fixed-size popup menu from three widget rows: playing-mode shortcuts, an autostart
 * switch and an exit button. Each row is a widget action cut off from the menu's own handling of
 * its trigger, so using it leaves the menu open. The autostart row has to be built first, because
 * the exit button reuses its font size and the shortcut row is inserted before it. State is read
 * again at each showing, and the playing modes and mode holder are looked up at each use and may
 * be null. Mouse releases that reach the menu count as clicks only after a press seen by the press
 * watch.
 */
#include "tavrimelapptraymenu.h"


#include "kivappcommon/kivappcheckbuttons.h"
#include "kivappcommon/kivappcompositing.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "kivqtlogger.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QWidgetAction>

#include <algorithm>
#include <utility>

namespace TavrimelApp {

namespace {

// One shortcut's table entry. The flag is both the value passed to start and stop a mode and the
// key that tells the buttons apart, so it has to be unique in the table.
struct ShortcutArt
{
    int ctrlFlag;
    const char *title;
    const char *onImage;
    const char *offImage;
};

// The table order is the order of the buttons in the row. The titles are only marked for
// translation here, under the button class's context, and are translated when a button is built.
const ShortcutArt ShortcutArts[] = {
    {4, QT_TRANSLATE_NOOP("TavrimelApp::KivShortcutMenuButton", "AudioCapturer Title"),
     ":/shortcutlogo/logos/shortcut/music_on.png", ":/shortcutlogo/logos/shortcut/music_off.png"},
    {2, QT_TRANSLATE_NOOP("TavrimelApp::KivShortcutMenuButton", "DesktopCapturer Title"),
     ":/shortcutlogo/logos/shortcut/desktop_on .png", ":/shortcutlogo/logos/shortcut/desktop_off.png"},
    {8, QT_TRANSLATE_NOOP("TavrimelApp::KivShortcutMenuButton", "Chroma Title"),
     ":/shortcutlogo/logos/shortcut/chroma_on.png", ":/shortcutlogo/logos/shortcut/chroma_off.png"},
    {32, QT_TRANSLATE_NOOP("TavrimelApp::KivShortcutMenuButton", "Overwolf"),
     ":/shortcutlogo/logos/shortcut/overwolf_on.png", ":/shortcutlogo/logos/shortcut/overwolf_off.png"},
};

constexpr int ImageSideMax = 50;
constexpr int TitlePixelSize = 12;
constexpr int RowMargin = 16;
constexpr int SwitchWidth = 56;
constexpr int SwitchHeight = 28;
constexpr int RowSpacing = 12;
constexpr int ShortcutRowGap = 8;
constexpr double MinTitlePixelSize = 9;

// The title's font: 12 px, smaller only where one of its words is wider than the button.
QFont titleFont(const QString &title, int width)
{
    // The narrowest fit among the words sets the size for the whole title. If one word fits only
    // at 10.5 px, all of it is drawn at 10.5; a fit of 7 is raised to the minimum of 9. A title
    // without words keeps 12.
    double size = TitlePixelSize;
    for (const QString &word : title.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        size = std::min(size, getFitFontPixelSize(word, TitlePixelSize, width));
    return getAppFont(std::max(size, MinTitlePixelSize), QFont::Normal);
}

// A menu closes itself when one of its widget rows fires; this one stays open under the
// pointer, so that a mode or the switch can be tried again at once.
void keepOpenOnTrigger(QMenu *menu, QAction *row)
{
    QObject::disconnect(row, &QAction::triggered, menu, nullptr);
}

} // namespace

// A tray that opens the menu on the press hands the menu the release of that press, over
// whatever row now lies under the pointer: no click on the menu. Only a press that went down on
// the menu (on it or on one of its rows, which take some presses themselves) makes the next
// release a click. Presses are watched on the whole application while the menu shows, since its
// rows get them before the menu.
class TrayMenuPressWatch : public QObject
{
public:
    explicit TrayMenuPressWatch(QWidget *menu)
        : QObject(menu), m_menu(menu)
    {
        // This filter stays for the menu's whole life and sees it show and hide; the one on the
        // application exists only in between. A press on the menu itself may pass through both,
        // which only sets the flag twice.
        menu->installEventFilter(this);
    }

    // Whether the button now released went down on the menu; asks once per press.
    bool takePress() { return std::exchange(m_pressed, false); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (watched == m_menu) {
                // A press left over from an earlier showing must not turn the release that follows
                // this opening into a click.
                m_pressed = false;
                qApp->installEventFilter(this);
            }
            break;
        case QEvent::Hide:
            if (watched == m_menu) {
                m_pressed = false;
                qApp->removeEventFilter(this);
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The rows are child widgets, so their window is the menu; presses in the program's
            // other windows do not match.
            if (watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == m_menu)
                m_pressed = true;
            break;
        default:
            break;
        }
        // The watch only observes: each event goes on to its receiver.
        return false;
    }

private:
    QWidget *const m_menu;
    bool m_pressed = false;
};

// A flag that is not in the table leaves the title empty and both images null, which painting
// allows for.
KivShortcutMenuButton::KivShortcutMenuButton(int ctrlFlag, QWidget *parent)
    : KivAppHoverFrame(parent)
    , m_ctrlFlag(ctrlFlag)
{
    for (const ShortcutArt &art : ShortcutArts) {
        if (art.ctrlFlag != ctrlFlag)
            continue;
        m_title = tr(art.title);
        m_onImage = new QPixmap(QString::fromUtf8(art.onImage));
        m_offImage = new QPixmap(QString::fromUtf8(art.offImage));
    }
}

KivShortcutMenuButton::~KivShortcutMenuButton()
{
    delete m_onImage;
    delete m_offImage;
}

// Emits no signal, unlike a press, so the menu can correct a button from its click handler without
// setting off another click.
void KivShortcutMenuButton::setChecked(bool checked)
{
    if (m_checked == checked)
        return;
    m_checked = checked;
    update();
}

void KivShortcutMenuButton::onHoverChanged(bool)
{
    update();
}

void KivShortcutMenuButton::mousePressEvent(QMouseEvent *)
{
    // The state flips on the press, before it is known whether the mode starts; the menu's handler
    // sets it back if the start fails.
    m_checked = !m_checked;
    update();
    emit clicked(m_checked, m_ctrlFlag);
}

QRect KivShortcutMenuButton::imageRect(const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    // The image is a square within the top 55% of the button, at most 50 px and 10 px narrower
    // than the button. In a 100 x 120 button the limits are 50, 90 and 66, so the side is 50, x is
    // 25 and y is (66 - 50) / 2 = 8. In an 81 x 90 one the height decides and the side is 49.
    const int side = std::min({ImageSideMax, w - 10, int(0.55 * h)});
    return QRect((w - side) / 2, int((0.55 * h - side) * 0.5), side, side);
}

void KivShortcutMenuButton::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const QRect image = imageRect(size());
    if (m_checked) {
        if (m_onImage)
            painter.drawPixmap(image, *m_onImage);
    } else {
        if (m_offImage)
            painter.drawPixmap(image, *m_offImage);
        // Only an unchecked button shows the hover highlight, a translucent disc over its image.
        if (isHovered()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, 50));
            painter.drawEllipse(image);
        }
    }
    // The title gets all the height below the image. QRect::bottom() is the last row inside the
    // rectangle, so in a 100 x 120 button the title starts at 8 + 50 - 1 = 57.
    const int titleTop = image.bottom();
    painter.setFont(titleFont(m_title, width()));
    painter.setPen(Qt::white);
    // A long title (Arabic, Russian) wraps inside its own button instead of running into the next.
    painter.drawText(QRect(0, titleTop, width(), height() - titleTop), Qt::AlignCenter | Qt::TextWordWrap, m_title);
    KivAppHoverFrame::paintEvent(event);
}

IKivAppPlayingModes *TavrimelAppTrayMenu::runMgrPlayingModes()
{
    return getTavrimelAppRunMgr();
}

// Gives null while there is no run manager; users of the lookup treat that as no active mode.
IKivAppModeHolder *TavrimelAppTrayMenu::runMgrModeHolder()
{
    TavrimelAppRunMgr *runMgr = getTavrimelAppRunMgr();
    return runMgr ? runMgr->appModeHolder() : nullptr;
}

TavrimelAppTrayMenu::TavrimelAppTrayMenu(QWidget *parent, PlayingModesLookup playingModes, ModeHolderLookup modeHolder)
    : QMenu(parent), m_playingModes(std::move(playingModes)), m_modeHolder(std::move(modeHolder))
    , m_pressWatch(new TrayMenuPressWatch(this))
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    keepWindowOpaqueWithoutCompositing(this, QColor(27, 31, 37));
    setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(Width, Height);
    setStyleSheet(
        QStringLiteral(
            "QMenu{background-color:rgb(27,31,37); border-radius:8px; color:rgb(255,255,255);border:none; font:14px "
            "%1; font-weight:600; padding:0px; margin:0px;}QMenu::item{background-color:transparent; font:14px %1; "
            "font-weight:600; padding:5px; margin:5px;}QMenu::item:hover{background-color:rgba(255,255,255,100);}"
            "QFrame{background:transparent;} QFrame:hover{background:rgba(255,255,255,30);}QLabel{background:none; "
            "font: 14px %1; color: rgb(255,255,255); font-weight:600;}QLabel:hover{background:none;}")
            .arg(getAppFontFamilyQuoted()));
    // Keep this order: the exit button takes the font size fitted in the autostart row, and the
    // shortcut row is inserted before the autostart action.
    buildAutoRunRow();
    buildExitButton();
    buildShortcutRow();
}

TavrimelAppTrayMenu::~TavrimelAppTrayMenu() = default;

void TavrimelAppTrayMenu::buildAutoRunRow()
{
    auto *row = new QFrame(this);
    row->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->setFixedSize(Width, RowHeight);
    row->setStyleSheet(QStringLiteral("QFrame{border-radius:0px;}"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(RowMargin, 8, RowMargin, 8);
    layout->setSpacing(RowSpacing);

    const QString text = tr("Automatic startup");
    auto *label = new QLabel(text, row);
    // AlignAbsolute keeps the text on the right even where the layout direction would mirror the
    // alignment.
    if (isAppLangArabic())
        label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    // What the label may use: 364 - 2 * 16 - 56 - 12 = 264 px.
    const double room = Width - 2 * RowMargin - SwitchWidth - RowSpacing;
    // The conversion cuts off the fraction, so rounding cannot make the text larger than the
    // fitted size.
    m_autoRunFontPixelSize = int(getFitFontPixelSize(text, 14, room, true));
    label->setStyleSheet(QStringLiteral("QLabel{font-size:%1px;}").arg(m_autoRunFontPixelSize));
    layout->addWidget(label);

    m_autoRunSwitch = new KivAppToggleButton(row);
    m_autoRunSwitch->setFixedSize(SwitchWidth, SwitchHeight);
    // A toggle is stored at once. Code that merely displays the state has to block the switch's
    // signals, as refreshAppStartRun does.
    connect(m_autoRunSwitch, &QPushButton::toggled, this, &TavrimelAppTrayMenu::trayAction_autoRunToggled);
    layout->addWidget(m_autoRunSwitch);

    m_autoRunAction = new QWidgetAction(this);
    m_autoRunAction->setDefaultWidget(row);
    addAction(m_autoRunAction);
    keepOpenOnTrigger(this, m_autoRunAction);
}

void TavrimelAppTrayMenu::buildExitButton()
{
    m_exitButton = new QPushButton(tr("Exit"), this);
    m_exitButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_exitButton->setFixedSize(Width, RowHeight);
    m_exitButton->setCursor(Qt::PointingHandCursor);
    m_exitButton->setStyleSheet(
        QStringLiteral("QPushButton{background:transparent; font: %1px %2; color: rgb(255,255,255); font-weight:600; "
                       "text-align:%3; padding:16px; border-bottom-left-radius:8px; "
                       "border-bottom-right-radius:8px;}QPushButton:hover{background:rgba(255,255,255,30);"
                       "border-bottom-left-radius:8px; border-bottom-right-radius:8px;}")
            .arg(m_autoRunFontPixelSize)
            .arg(getAppFontFamilyQuoted(), isAppLangArabic() ? QStringLiteral("right") : QStringLiteral("left")));
    connect(m_exitButton, &QPushButton::clicked, this, &TavrimelAppTrayMenu::trayAction_exitClick);
    m_exitAction = new QWidgetAction(this);
    m_exitAction->setDefaultWidget(m_exitButton);
    addAction(m_exitAction);
    // This has to come before the connection below, which has the menu as its receiver too and
    // would otherwise be dropped with the menu's own.
    keepOpenOnTrigger(this, m_exitAction);
    // A click that went down elsewhere on the menu and ends on Exit reaches the menu, not the button.
    connect(m_exitAction, &QAction::triggered, this, &TavrimelAppTrayMenu::trayAction_exitClick);
}

void TavrimelAppTrayMenu::buildShortcutRow()
{
    auto *row = new QFrame(this);
    row->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // 234 - 56 - 56 - 8 = 114 px; the 8 px gap leaves room for the separator above the autostart
    // row.
    row->setFixedSize(Width, Height - RowHeight - RowHeight - ShortcutRowGap);
    row->setStyleSheet(QStringLiteral("QFrame{border-top-left-radius:8px;border-top-right-radius:8px;}"));
    // Arabic reads the shortcuts from the right.
    row->setLayoutDirection(getAppLayoutDirection());
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(RowMargin, 24, RowMargin, 0);
    layout->setSpacing(2);
    for (const ShortcutArt &art : ShortcutArts) {
        auto *button = new KivShortcutMenuButton(art.ctrlFlag, row);
        // Queued, so the button's press handler has returned before a mode is started or stopped.
        connect(button, &KivShortcutMenuButton::clicked, this, &TavrimelAppTrayMenu::trayAction_shortcutClicked,
                Qt::QueuedConnection);
        layout->addWidget(button);
        m_shortcutButtons.append(button);
    }
    m_shortcutAction = new QWidgetAction(this);
    m_shortcutAction->setDefaultWidget(row);
    // Built last but shown first: the row and then the separator go in ahead of the autostart row.
    insertAction(m_autoRunAction, m_shortcutAction);
    keepOpenOnTrigger(this, m_shortcutAction);
    insertSeparator(m_autoRunAction);
}

void TavrimelAppTrayMenu::refreshAppStartRun()
{
    const bool on = getAppAutoStartup();
    // Showing the stored state writes nothing back.
    const QSignalBlocker blocker(m_autoRunSwitch);
    m_autoRunSwitch->setChecked(on);
    KIV_LOG_INFO(QStringLiteral("application autostartup : %1").arg(on ? QStringLiteral("true") : QStringLiteral("false")));
}

void TavrimelAppTrayMenu::refreshAppShortcut()
{
    IKivAppModeHolder *holder = m_modeHolder();
    // 0 matches none of the table's flags, so without a mode holder all shortcuts show as off. The
    // comparison is for equality, not a bit test: a mode of 6 would light neither 4 nor 2.
    const int appMode = holder ? holder->getAppMode() : 0;
    for (KivShortcutMenuButton *button : qAsConst(m_shortcutButtons))
        button->setChecked(button->ctrlFlag() == appMode);
}

// Keeps at most one shortcut lit. With 4 lit, a press on 8 unchecks 4 and starts 8, without a
// separate stop for 4. If the start fails or there are no playing modes, the pressed button goes
// dark again. A press that switches a button off stops its mode.
void TavrimelAppTrayMenu::trayAction_shortcutClicked(bool checked, int ctrlFlag)
{
    IKivAppPlayingModes *modes = m_playingModes();
    for (KivShortcutMenuButton *button : qAsConst(m_shortcutButtons)) {
        if (button->ctrlFlag() != ctrlFlag) {
            button->setChecked(false);
            continue;
        }
        if (checked) {
            if (!modes || !modes->startPlaying(ctrlFlag, true))
                button->setChecked(false);
        } else if (modes) {
            modes->stopPlaying(ctrlFlag, true);
        }
    }
}

void TavrimelAppTrayMenu::trayAction_exitClick()
{
    emit exitAppClicked();
}

void TavrimelAppTrayMenu::trayAction_autoRunToggled(bool on)
{
    setAppAutoStartup(on);
}

void TavrimelAppTrayMenu::mouseReleaseEvent(QMouseEvent *event)
{
    // Asking also clears the press, so one press allows one click. A release without its own press
    // ends here and does not reach QMenu.
    if (!m_pressWatch->takePress())
        return;
    if (QAction *action = actionAt(event->pos())) {
        // Triggers the row directly instead of passing the release to QMenu. Of the three rows
        // only Exit has a handler on its action, so a click on the bare part of another row does
        // nothing.
        action->activate(QAction::Trigger);
        return;
    }
    QMenu::mouseReleaseEvent(event);
}

void TavrimelAppTrayMenu::showEvent(QShowEvent *event)
{
    QMenu::showEvent(event);
    // Done at each showing, because the autostart setting and the mode may have changed while the
    // menu was hidden.
    refreshAppStartRun();
    refreshAppShortcut();
}

} // namespace TavrimelApp
