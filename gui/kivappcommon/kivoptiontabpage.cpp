/*
 * Builds the settings page on its first onPageShow() and from then on keeps its controls, the
 * stored options and the section heights in step. onNeedUpdate() runs when the page is shown and
 * copies the stored values into the controls; a change by the user travels the other way, through
 * queued signals into slots that write the option. The start-up mode and the scene id are written
 * as a pair. Language and logging changes ask first and end in a restart, or are undone in the
 * control. Heights are fixed by hand, so the width must be set and the function buttons placed
 * before onNeedResize() adds them up.
 */
#include "kivoptiontabpage.h"

#include "kivappfunctions.h"
#include "kivappscrollarea.h"
#include "kivappstartupoptions.h"
#include "kivmessagebox.h"
#include "kivoptioncontrols.h"

#include "tavrimelconfig/tavrimelconfig.h"

#include <QGridLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace TavrimelApp {

namespace {

constexpr int LangRussian = 1049;
constexpr int GridHorizontalSpacing = 3;
constexpr int GridVerticalSpacing = 6;
constexpr int GridVerticalMargin = 10;
// Width counted per function button. With the spacing of 3 a column takes 253 pixels, so an area
// of 1012 gets four columns.
constexpr int ColumnWidth = 250;
constexpr int MinColumns = 3;
// Serves as the right margin of the inner layout and again in the width sums; both must use the
// same value for the rows to fit.
constexpr int InnerRightMargin = 8;
constexpr int InnerSpacing = 30;

} // namespace

KivOptionTabPage::KivOptionTabPage(const QString &name, const QString &title, QWidget *parent,
                                   IKivAppStartupOptions *options)
    : BaseTabPage(name, title, parent)
    , m_options(options)
{
}

KivOptionTabPage::~KivOptionTabPage()
{
    // The controls are deleted later, by the base destructor, when this object is no longer a
    // KivOptionTabPage. Cutting the connections here keeps a late signal from reaching its slots.
    // On a page that was never built these pointers are null and the button list is empty.
    for (QObject *control : std::initializer_list<QObject *>{m_autoStartup, m_autoRun, m_runBack, m_enableLog, m_langMenu}) {
        if (control)
            disconnect(control, nullptr, this, nullptr);
    }
    for (KivOptionRadioButton *button : qAsConst(m_functionButtons))
        disconnect(button, nullptr, this, nullptr);
}

// Appends an empty card to the inner layout, so the order of calls is the order on screen. m_inner
// and m_innerLayout must exist already.
QFrame *KivOptionTabPage::makeSection()
{
    auto *section = new QFrame(m_inner);
    section->setStyleSheet(QStringLiteral("QFrame{background:rgba(49,53,68,100); border-radius:12px;                   "
                                          "              color:rgb(255,255,255); font: 20px %1; font-weight:600;}       "
                                          "                          QLabel{background: transparent; border:0px;}")
                               .arg(getAppFontFamilyQuoted()));
    section->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A starting height. onNeedResize() replaces it for the start-up and log sections, while the
    // language section keeps it.
    section->setFixedHeight(m_sectionHeight);
    m_innerLayout->addWidget(section);
    return section;
}

void KivOptionTabPage::onPageShow()
{
    if (m_built)
        return;
    m_built = true;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(48, 20, 12, 30);
    m_scrollArea = createAppScrollArea(this);
    layout->addWidget(m_scrollArea);
    m_inner = new QFrame();
    m_inner->setStyleSheet(QStringLiteral("QFrame{background:transparent;}"));
    m_innerLayout = new QVBoxLayout(m_inner);
    m_innerLayout->setContentsMargins(0, 0, InnerRightMargin, 0);
    m_innerLayout->setSpacing(InnerSpacing);
    buildStartupSection(makeSection());
    buildLangSection(makeSection());
    buildLogSection(makeSection());
    m_innerLayout->addStretch();
    // m_inner was created without a parent; the scroll area takes ownership of it here.
    m_scrollArea->setWidget(m_inner);
}

void KivOptionTabPage::buildStartupSection(QFrame *section)
{
    m_startupSection = section;
    auto *layout = new QVBoxLayout(section);
    layout->setSpacing(0);
    layout->setContentsMargins(m_sectionMargins);
    m_autoStartup = new KivOptionCheckButton(tr("开机自动运行"),
                                             tr("启用此功能后，将在计算机启动时自动开启Tavrimel Hub应用程序"), section);
    m_autoStartup->setStyleSheet(QStringLiteral("QFrame{border-radius:0px; background:transparent; border-bottom: 2px solid "
                                                "rgba(255,255,255,12);}"));
    m_autoRun = new KivOptionCheckButton(tr("软件启动后自动开启以下功能"), QString(), section);
    m_autoRun->setStyleSheet(QStringLiteral("QFrame{background:transparent;}"));
    m_functionArea = new QFrame(section);
    m_functionArea->setStyleSheet(QStringLiteral("QFrame{background:transparent;}"));
    // Provisional, until placeFunctionButtons() sets the height from the number of rows. The
    // buttons enter the grid there too, not here.
    m_functionArea->setFixedHeight(100);
    m_functionGrid = new QGridLayout(m_functionArea);
    m_functionGrid->setHorizontalSpacing(GridHorizontalSpacing);
    m_functionGrid->setVerticalSpacing(GridVerticalSpacing);
    m_functionGrid->setContentsMargins(0, GridVerticalMargin, 0, GridVerticalMargin);
    // The order counts: onBtnAutoRunToggled() picks the first configured button of this list, and
    // the scene button, appended last, is its fallback.
    for (const int flag : {CtrlFlagAudioCapture, CtrlFlagDesktopCapture, CtrlFlagChroma, CtrlFlagOverwolf})
        m_functionButtons.append(new KivOptionRadioButton(flag, m_functionArea, m_options));
    m_sceneButton = new KivOptionSceneRadioButton(m_functionArea, m_options);
    m_functionButtons.append(m_sceneButton);
    // Queued, so the slot runs from the event loop after the button has finished its own event
    // handling; the slot calls setChecked() back on the same button.
    for (KivOptionRadioButton *button : qAsConst(m_functionButtons))
        connect(button, &KivOptionRadioButton::clicked, this, &KivOptionTabPage::onRadioButtonToggled, Qt::QueuedConnection);
    m_runBack = new KivOptionCheckButton(tr("后台免打扰运行"), tr("开启此选型后，软件将在后台静默启动，不会弹出完整窗口"), section);
    m_runBack->setStyleSheet(QStringLiteral("QFrame{border-radius:0px; background:transparent; border-top: 2px solid "
                                            "rgba(255,255,255,12);}"));
    layout->addWidget(m_autoStartup);
    layout->addWidget(m_autoRun);
    layout->addWidget(m_functionArea);
    layout->addWidget(m_runBack);
    connect(m_autoStartup, &KivOptionCheckButton::toggled, this, &KivOptionTabPage::onBtnAutoStartupToggled,
            Qt::QueuedConnection);
    connect(m_autoRun, &KivOptionCheckButton::toggled, this, &KivOptionTabPage::onBtnAutoRunToggled, Qt::QueuedConnection);
    connect(m_runBack, &KivOptionCheckButton::toggled, this, &KivOptionTabPage::onBtnRunBackToggled, Qt::QueuedConnection);
}

void KivOptionTabPage::buildLangSection(QFrame *section)
{
    auto *layout = new QHBoxLayout(section);
    layout->setContentsMargins(m_sectionMargins);
    auto *label = new QLabel(tr("选择语言"), section);
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // AlignAbsolute stops Qt from mirroring left and right in a right-to-left layout, so the side
    // chosen here for Arabic is the side that is used.
    label->setAlignment((isAppLangArabic() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute);
    // The section's style sheet gives its text weight 600; the Russian label is set in the lighter
    // 500.
    if (getAppLang() == LangRussian)
        label->setStyleSheet(QStringLiteral("QLabel{font-weight:500;}"));
    layout->addWidget(label);
    const QString font = getAppFontFamilyQuoted();
    m_langButton = new QToolButton(section);
    m_langButton->setFixedSize(328, 64);
    m_langButton->setContentsMargins(20, 0, 0, 0);
    m_langButton->setCursor(Qt::PointingHandCursor);
    m_langButton->setPopupMode(QToolButton::InstantPopup);
    m_langButton->setStyleSheet(QStringLiteral("QToolButton{background:rgb(49,53,68); font: 18px %1; font-weight:500; "
                                               "color:rgba(255,255,255,120); border:0px; border-radius:10px; "
                                               "padding-right:20px;}QToolButton::menu-indicator{image: none;}")
                                    .arg(font));
    auto *buttonLayout = new QHBoxLayout(m_langButton);
    buttonLayout->setContentsMargins(20, 0, 10, 0);
    m_langLabel = new QLabel(getAppLangName(getAppLang()), m_langButton);
    m_langLabel->setStyleSheet(QStringLiteral("QLabel{background:rgb(49,53,68); font: 18px %1; font-weight:500; "
                                              "color:rgba(255,255,255,120);}")
                                   .arg(font));
    // The label and the arrow lie on top of the tool button. Unless the mouse passes through them,
    // a click there would not reach the button and open its menu.
    m_langLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *arrow = new QLabel(m_langButton);
    arrow->setFixedSize(20, 20);
    arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrow->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/images/images/btn_narrow_down_gray.png); "
                                        "background:transparent;}"));
    buttonLayout->addWidget(m_langLabel, 1);
    buttonLayout->addWidget(arrow);
    m_langMenu = new KivOptionLangSelectMenu(m_langButton);
    m_langButton->setMenu(m_langMenu);
    layout->addWidget(m_langButton);
    connectLangMenu();
}

// Separate from the building code because the connection is dropped and made again around each
// select() done by the page. Calling it without a disconnect before it would run the slot twice
// per signal.
void KivOptionTabPage::connectLangMenu()
{
    connect(m_langMenu, &KivOptionLangSelectMenu::selectChanged, this, &KivOptionTabPage::onCmdLangSelectSelectedChanged,
            Qt::QueuedConnection);
}

void KivOptionTabPage::buildLogSection(QFrame *section)
{
    m_logSection = section;
    auto *layout = new QVBoxLayout(section);
    layout->setSpacing(0);
    layout->setContentsMargins(m_sectionMargins);
    m_enableLog = new KivOptionCheckButton(tr("启用日志"), tr("启用此功能后，软件将输出打印日志文件。"), section);
    m_enableLog->setStyleSheet(QStringLiteral("QFrame{background:transparent;}"));
    layout->addWidget(m_enableLog);
    connect(m_enableLog, &KivOptionCheckButton::toggled, this, &KivOptionTabPage::onBtnEnableLogToggled,
            Qt::QueuedConnection);
}

void KivOptionTabPage::showEvent(QShowEvent *event)
{
    BaseTabPage::showEvent(event);
    onNeedUpdate();
}

// The three steps depend on each other: the inner width decides the columns, the columns decide
// the height of the function area, and onNeedResize() adds that height into the section.
void KivOptionTabPage::resizeEvent(QResizeEvent *event)
{
    BaseTabPage::resizeEvent(event);
    if (!m_built)
        return;
    m_inner->setFixedWidth(m_scrollArea->width() - InnerRightMargin - 10);
    placeFunctionButtons();
    onNeedResize();
}

// Works out the columns from the inner width less 8 + 48 + 48. An inner width of 900 leaves 796,
// and 796 / 253 gives 3 columns; 1116 leaves 1012 and gives 4. Narrower pages still get
// MinColumns.
void KivOptionTabPage::placeFunctionButtons()
{
    const int areaWidth = m_inner->width() - InnerRightMargin - m_sectionMargins.left() - m_sectionMargins.right();
    m_columns = std::max(MinColumns, areaWidth / (GridHorizontalSpacing + ColumnWidth));
    // Removing a button from the grid leaves it alive as a child of the function area; it only
    // frees its cell before the buttons are laid out anew.
    for (KivOptionRadioButton *button : qAsConst(m_functionButtons))
        m_functionGrid->removeWidget(button);
    for (int i = 0; i < m_functionButtons.size(); ++i)
        m_functionGrid->addWidget(m_functionButtons.at(i), i / m_columns, i % m_columns);
    // Division rounded up: five buttons in three columns need (5 + 3 - 1) / 3 = 2 rows, which
    // makes the area 88 * 2 + 20 = 196 pixels high.
    const int rows = (m_functionButtons.size() + m_columns - 1) / m_columns;
    m_functionArea->setFixedHeight((82 + GridVerticalSpacing) * rows + 2 * GridVerticalMargin);
}

// Recomputes the fixed heights from the current texts and the state of the auto-run switch. It
// must run after anything that changes the width or that switch.
void KivOptionTabPage::onNeedResize()
{
    if (!m_built)
        return;
    const bool showArea = m_autoRun->isChecked();
    m_functionArea->setVisible(showArea);
    // The cards end under their last texts: a description takes the lines it needs, no more.
    const int rowWidth = m_inner->width() - InnerRightMargin - m_sectionMargins.left() - m_sectionMargins.right();
    // Done before the sums below, which read the resulting heights. The auto-run row is left out
    // because it has no description to wrap.
    for (KivOptionCheckButton *row : {m_autoStartup, m_runBack, m_enableLog})
        row->fitToWidth(rowWidth);
    const int margins = m_sectionMargins.top() + m_sectionMargins.bottom();
    // Hiding the function area does not change its height(), so it is added only when shown. For
    // example, rows of 80, 60 and 80 with an area of 196 give 40 + 220 + 196 = 456, or 260 with
    // the area hidden.
    const int startupHeight = margins + m_autoStartup->height() + m_autoRun->height() + m_runBack->height()
                              + (showArea ? m_functionArea->height() : 0);
    m_startupSection->setFixedHeight(startupHeight);
    m_logSection->setFixedHeight(margins + m_enableLog->height());
    // The sum covers three cards and the two gaps between them. With cards of 456, 144 and 120 it
    // is 720 + 60 + 0 + 0 + 10 = 790.
    const QMargins inner = m_innerLayout->contentsMargins();
    m_inner->setFixedHeight(startupHeight + m_sectionHeight + m_logSection->height() + 2 * InnerSpacing + inner.top()
                            + inner.bottom() + 10);
}

// Loads the stored settings into the controls. It also writes: the start-up mode goes back through
// onRadioButtonToggled(), which stores what it is given.
void KivOptionTabPage::onNeedUpdate()
{
    if (!m_built)
        return;
    m_autoStartup->setChecked(getAppAutoStartup());
    KivOptionSceneSelectDialog *dialog = m_sceneButton->sceneDialog();
    // The list is refilled before the stored id is selected in it, and the label and the mode
    // check below then read that selection.
    dialog->reloadScenes();
    dialog->select(options().getSceneIdStartup());
    m_sceneButton->refreshLabel();
    int mode = options().getAppModeStartup();
    if (isPlayingModeFlag(mode)) {
        m_autoRun->setChecked(true);
    } else if (mode == CtrlFlagScene && !dialog->selectedSceneId().isEmpty()) {
        // Scene mode counts only while the dialog has a scene selected; otherwise it falls through
        // to mode 0.
        m_autoRun->setChecked(true);
    } else {
        m_autoRun->setChecked(false);
        mode = 0;
    }
    // Ticks the matching button and stores the mode. A stored mode rejected above is thereby
    // replaced with 0 and its scene id cleared.
    onRadioButtonToggled(mode, true);
    m_runBack->setChecked(options().getMainWindowShowTypeStartup() == ShowTypeHidden);
    // Disconnected while the page itself selects, so that this does not count as a choice by the
    // user. As the connection is queued, a flag set around select() would already be reset when
    // the slot ran.
    disconnect(m_langMenu, &KivOptionLangSelectMenu::selectChanged, this, &KivOptionTabPage::onCmdLangSelectSelectedChanged);
    m_langMenu->select(getAppLang());
    connectLangMenu();
    m_enableLog->setChecked(KivQtCommonLib::TavrimelConfig::isLogEnabled());
    onNeedResize();
}

void KivOptionTabPage::onBtnAutoStartupToggled(bool on)
{
    setAppAutoStartup(on);
}

// Switching on chooses a mode for the user: the first configured button other than the scene
// button, or else a scene. Switching off clears the stored mode and scene id but leaves the ticks,
// which are hidden with the area.
void KivOptionTabPage::onBtnAutoRunToggled(bool on)
{
    if (on) {
        bool chosen = false;
        for (KivOptionRadioButton *button : qAsConst(m_functionButtons)) {
            if (button != m_sceneButton && button->isConfigured()) {
                onRadioButtonToggled(button->flag(), true);
                chosen = true;
                break;
            }
        }
        if (!chosen) {
            KivOptionSceneSelectDialog *dialog = m_sceneButton->sceneDialog();
            dialog->reloadScenes();
            for (const KivAppStartupScene &scene : options().startupScenes()) {
                // A scene without actions is not offered as the start-up scene.
                if (scene.actionCount < 1)
                    continue;
                // Selected first, because onRadioButtonToggled() takes the scene id to store from
                // the dialog's selection.
                dialog->select(scene.id);
                onRadioButtonToggled(CtrlFlagScene, true);
            }
        }
    } else {
        options().setAppModeStartup(0);
        options().setSceneIdStartup(QString());
    }
    onNeedResize();
}

void KivOptionTabPage::onBtnRunBackToggled(bool on)
{
    options().setMainWindowShowTypeStartup(on ? ShowTypeHidden : ShowTypeNone);
}

// Makes the buttons exclusive and stores the choice. Unticking clears mode and scene id and
// returns without touching the other buttons; ticking sets each button by comparing its flag, so
// the previous choice loses its tick.
void KivOptionTabPage::onRadioButtonToggled(int flag, bool checked)
{
    if (!checked) {
        options().setAppModeStartup(0);
        options().setSceneIdStartup(QString());
        return;
    }
    for (KivOptionRadioButton *button : qAsConst(m_functionButtons))
        button->setChecked(button->flag() == flag);
    options().setAppModeStartup(flag);
    // A scene id is kept only together with scene mode, so choosing another mode, say
    // CtrlFlagChroma, empties it.
    options().setSceneIdStartup(flag == CtrlFlagScene ? m_sceneButton->sceneDialog()->selectedSceneId() : QString());
    m_sceneButton->refreshLabel();
}

// Runs after the menu's selection has changed. Choosing the current language does nothing;
// otherwise the language is stored only once the user confirms, just before the restart.
void KivOptionTabPage::onCmdLangSelectSelectedChanged()
{
    const int langId = m_langMenu->selectedLangId();
    if (langId == getAppLang())
        return;
    // The three-argument arg() fills the places in one pass, so a percent sign in an inserted text
    // is not taken for a place marker.
    const QString question = QStringLiteral("%1 %2 %3").arg(tr("将语言切换至"), getAppLangName(langId), tr("需要重启软件。"));
    if (showAppQuestionBox(question, tr("重启"), window())) {
        setAppLang(langId);
        restartApp(QStringLiteral("reset language"));
        return;
    }
    // Refused: the menu goes back to the language in use, disconnected so that the question is not
    // asked again.
    disconnect(m_langMenu, &KivOptionLangSelectMenu::selectChanged, this, &KivOptionTabPage::onCmdLangSelectSelectedChanged);
    m_langMenu->select(getAppLang());
    connectLangMenu();
}

// Asks before it stores the new state and restarts. When the switch already agrees with the stored
// state there is nothing to confirm.
void KivOptionTabPage::onBtnEnableLogToggled(bool on)
{
    if (on == KivQtCommonLib::TavrimelConfig::isLogEnabled())
        return;
    const QString question =
        QStringLiteral("%1%2%3").arg(on ? tr("启用") : tr("关闭"), tr("日志功能"), tr("需要重启软件。"));
    if (showAppQuestionBox(question, tr("重启"), window())) {
        KivQtCommonLib::TavrimelConfig::setLogEnabled(on);
        restartApp(QStringLiteral("reset log enable"));
        return;
    }
    // Refused: the switch returns to its former state. setChecked() sends no signal, so this slot
    // is not entered again.
    m_enableLog->setChecked(!on);
}

KivOptionCheckButton *KivOptionTabPage::autoStartupSwitch() const
{
    return m_autoStartup;
}

KivOptionCheckButton *KivOptionTabPage::autoRunSwitch() const
{
    return m_autoRun;
}

KivOptionCheckButton *KivOptionTabPage::runBackSwitch() const
{
    return m_runBack;
}

KivOptionCheckButton *KivOptionTabPage::enableLogSwitch() const
{
    return m_enableLog;
}

// Returns a list of the page's own buttons, which stay owned by the page. The scene button is the
// last entry.
QList<KivOptionRadioButton *> KivOptionTabPage::functionButtons() const
{
    return m_functionButtons;
}

KivOptionSceneRadioButton *KivOptionTabPage::sceneButton() const
{
    return m_sceneButton;
}

KivOptionLangSelectMenu *KivOptionTabPage::langMenu() const
{
    return m_langMenu;
}

QFrame *KivOptionTabPage::functionArea() const
{
    return m_functionArea;
}

// The count from the latest placeFunctionButtons(), or the initial 3 before the first one.
int KivOptionTabPage::functionColumns() const
{
    return m_columns;
}

} // namespace TavrimelApp
