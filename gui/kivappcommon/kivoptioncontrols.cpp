/*
 * Draws and runs option rows: a titled switch, a tickable frame tied to a feature flag, a variant
 * of it that also picks a scene from a popup list, and a menu of languages. A tick is reported
 * only when the feature is configured, which the rows ask of IKivAppStartupOptions; otherwise a
 * question box offers to set it up. Each tickable row keeps m_checked and its tick box in step,
 * and the scene row also its label, whose name comes from the dialog's current row. The language
 * menu scrolls by whole rows, so its row height, insets and style sheet depend on each other.
 */
#include "kivoptioncontrols.h"

#include "kivappcheckbuttons.h"
#include "kivappcompositing.h"
#include "kivappfunctions.h"
#include "kivappplaintext.h"
#include "kivappscrollarea.h"
#include "kivappstartupoptions.h"
#include "kivmessagebox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QStandardItemModel>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>

namespace TavrimelApp {

namespace {

constexpr int LangRussian = 1049;
constexpr int SceneIdRole = Qt::UserRole + 1;
constexpr int LangItemHeight = 56;
constexpr int LangListHeight = 360;
// The list frame's border and padding above its first row, and below its last.
constexpr int LangListInset = 8;
// The list's scroll bar, as wide as the program's other vertical bars.
constexpr int LangListBarWidth = 6;

// The language list shows whole rows only: what its height leaves over a whole number of rows
// is split above and below them, and it scrolls a row at a time.
class LangListScrollArea : public QScrollArea
{
public:
    explicit LangListScrollArea(QWidget *parent)
        : QScrollArea(parent)
    {
        // 360 holds six rows of 56 with 24 left over, so 12 go above and 12 below, and the view
        // between them is 336 high.
        const int spare = LangListHeight % LangItemHeight;
        setViewportMargins(0, spare / 2, 0, spare - spare / 2);
        verticalScrollBar()->setSingleStep(LangItemHeight);
        // The setValue in snapToRow comes back here; the second call finds the value aligned and
        // stops.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &LangListScrollArea::snapToRow);
    }

    // The first row shown starts at the top of the view.
    void snapToRow()
    {
        QScrollBar *bar = verticalScrollBar();
        // Adding half a row rounds to the nearest one: 100 gives (100 - 8 + 28) / 56 = 2, so the
        // bar goes to 8 + 2 * 56 = 120, while 90 gives 1 and goes to 64. Even 0 moves to 8, past
        // the frame's inset. A list that fits has a maximum of 0, and the clamp keeps it there.
        const int rows = (bar->value() - LangListInset + LangItemHeight / 2) / LangItemHeight;
        const int value = std::clamp(LangListInset + std::max(0, rows) * LangItemHeight, 0, bar->maximum());
        if (value != bar->value())
            bar->setValue(value);
    }
};
constexpr int SceneRowHeight = 36;
constexpr int MaxSceneDialogHeight = 400;

Qt::Alignment textAlignment(Qt::Alignment vertical)
{
    return (isAppLangArabic() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | vertical;
}

} // namespace

KivOptionCheckButton::KivOptionCheckButton(const QString &title, const QString &description, QWidget *parent)
    : QFrame(parent)
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 20, 0, 20);
    layout->setVerticalSpacing(8);
    const QString font = getAppFontFamilyQuoted();
    const int titleWeight = getAppLang() == LangRussian ? 500 : 600;
    auto *titleLabel = new QLabel(title, this);
    titleLabel->setFixedHeight(42);
    titleLabel->setWordWrap(true);
    titleLabel->setAlignment(textAlignment(Qt::AlignVCenter));
    titleLabel->setStyleSheet(QStringLiteral("QLabel{font: 20px %1; font-weight:%2; color:rgb(255,255,255); border:0px; "
                                             "background:transparent;}")
                                  .arg(font)
                                  .arg(titleWeight));
    m_switch = new KivAppToggleButton(this);
    m_switch->setFixedSize(68, 36);
    // The row's toggled signal is tied to clicks on the switch; setChecked below passes the state
    // on without emitting it itself.
    connect(m_switch, &KivAppToggleButton::clicked, this, &KivOptionCheckButton::onClicked);
    layout->addWidget(titleLabel, 0, 0);
    layout->addWidget(m_switch, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
    // The texts take the width the switch leaves: a right-aligned (Arabic) title ends beside it.
    layout->setColumnStretch(0, 1);
    if (!description.trimmed().isEmpty()) {
        auto *descriptionLabel = new QLabel(description, this);
        descriptionLabel->setWordWrap(true);
        descriptionLabel->setAlignment(textAlignment(Qt::AlignTop));
        descriptionLabel->setStyleSheet(QStringLiteral("QLabel{font: 16px %1; font-weight:400; color:rgba(255,255,255,120); "
                                                       "border:0px; background:transparent;}")
                                            .arg(font));
        layout->addWidget(descriptionLabel, 1, 0);
        // Set before fitToWidth, which does nothing without it. The width used is the one the
        // widget has before it is laid out, so this height is provisional until fitToWidth is
        // called with the real one.
        m_described = true;
        fitToWidth(width());
    } else {
        setFixedHeight(86);
    }
}

// Wrapped text takes more lines in a narrower row, so the layout is asked for its height at the
// given width, margins included. Without a description the row keeps its fixed 86.
void KivOptionCheckButton::fitToWidth(int width)
{
    if (m_described)
        setFixedHeight(layout()->totalHeightForWidth(width));
}

bool KivOptionCheckButton::isChecked() const
{
    return m_switch->isChecked();
}

void KivOptionCheckButton::setChecked(bool checked)
{
    m_switch->setChecked(checked);
}

KivAppToggleButton *KivOptionCheckButton::switchButton() const
{
    return m_switch;
}

void KivOptionCheckButton::onClicked(bool checked)
{
    emit toggled(checked);
}

KivOptionRadioButton::KivOptionRadioButton(int flag, QWidget *parent, IKivAppStartupOptions *options)
    : KivAppHoverFrame(parent)
    , m_options(options)
    , m_flag(flag)
    , m_title(functionTitle(flag))
{
    setFixedHeight(82);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    initUI();
}

// Looked up in the QObject context, so translations of these titles belong there and not under
// this class. An unlisted flag gives an empty title.
QString KivOptionRadioButton::functionTitle(int flag)
{
    switch (flag) {
    case CtrlFlagScene:
        return QObject::tr("Scene Title");
    case CtrlFlagDesktopCapture:
        return QObject::tr("DesktopCapturer Title");
    case CtrlFlagAudioCapture:
        return QObject::tr("AudioCapturer Title");
    case CtrlFlagChroma:
        return QObject::tr("Chroma Title");
    case CtrlFlagOverwolf:
        return QObject::tr("Overwolf");
    default:
        return QString();
    }
}

int KivOptionRadioButton::flag() const
{
    return m_flag;
}

QString KivOptionRadioButton::title() const
{
    return m_title;
}

bool KivOptionRadioButton::isChecked() const
{
    return m_checked;
}

QString KivOptionRadioButton::labelText() const
{
    return m_titleLabel ? m_titleLabel->text() : QString();
}

// Called by the constructor and again at each show; m_built keeps the later calls from adding a
// second tick box and title.
void KivOptionRadioButton::initUI()
{
    if (m_built)
        return;
    m_built = true;
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(8);
    layout->setContentsMargins(20, 0, 20, 0);
    m_tickBox = new KivAppCheckBox(false, 24, this);
    // Queued, so that the tick box has finished with its click before onToggled opens a modal
    // question.
    connect(m_tickBox, &KivAppCheckBox::clicked, this, &KivOptionRadioButton::onToggled, Qt::QueuedConnection);
    m_titleLabel = new QLabel(m_title, this);
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel{font: 16px %1; font-weight:400; color:rgb(255,255,255); "
                                               "background:transparent; border:0px;}")
                                    .arg(getAppFontFamilyQuoted()));
    layout->addWidget(m_tickBox);
    layout->addWidget(m_titleLabel);
}

void KivOptionRadioButton::showEvent(QShowEvent *event)
{
    KivAppHoverFrame::showEvent(event);
    initUI();
}

bool KivOptionRadioButton::isConfigured()
{
    return options().hasPlayingDevices(m_flag);
}

// Gives no result: its callers drop the tick whether or not the user goes to set the feature up,
// so ticking takes another click afterwards.
void KivOptionRadioButton::askToConfigure()
{
    if (showAppQuestionBox(QStringLiteral("[%1] %2").arg(m_title, tr("功能未配置，请先完成功能配置。")), tr("去配置")))
        options().openPlayingCtrl(m_flag);
}

// The tick box has already changed when this runs. For a feature that is not configured, the box
// and m_checked are put back and no clicked signal goes out; otherwise clicked reports ticking and
// unticking alike.
void KivOptionRadioButton::onToggled(bool checked)
{
    m_checked = checked;
    if (checked && !isConfigured()) {
        askToConfigure();
        m_checked = false;
        m_tickBox->setChecked(false);
        update();
        return;
    }
    update();
    emit clicked(m_flag, checked);
}

void KivOptionRadioButton::setChecked(bool checked)
{
    // An equal state returns before the tick box is touched, which is why the scene row clears
    // m_checked first when it needs the full path.
    if (m_checked == checked)
        return;
    m_checked = checked;
    m_tickBox->setChecked(checked);
    update();
}

void KivOptionRadioButton::mousePressEvent(QMouseEvent *event)
{
    KivAppHoverFrame::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // A press beside the tick box causes no click on it, so the box is flipped here and onToggled
    // is called directly with the new state.
    m_tickBox->setChecked(!m_tickBox->isChecked());
    onToggled(m_tickBox->isChecked());
}

void KivOptionRadioButton::onHoverChanged(bool hovered)
{
    KivAppHoverFrame::onHoverChanged(hovered);
    update();
}

void KivOptionRadioButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen 3 pixels wide reaches 1.5 pixels outside its line, so the inset of 2 keeps the border
    // within the widget.
    const QRectF area = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.setBrush(QColor(143, 167, 255, isHovered() ? 78 : 26));
    painter.setPen(m_checked ? QPen(QColor(80, 113, 255), 3) : QPen(QColor(65, 75, 96, 102), 2));
    painter.drawRoundedRect(area, 8, 8);
}

KivOptionSceneSelectDialog::KivOptionSceneSelectDialog(QWidget *parent, IKivAppStartupOptions *options)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint)
    , m_options(options)
    , m_model(new QStandardItemModel(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The same colour as the list's background in the style sheet below; the two belong together.
    keepWindowOpaqueWithoutCompositing(this, QColor(40, 50, 51));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_listView = new QListView(this);
    m_listView->setContentsMargins(8, 16, 8, 16);
    m_listView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listView->setCursor(Qt::PointingHandCursor);
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QString font = getAppFontFamilyQuoted();
    m_listView->setStyleSheet(
        appVerticalScrollBarStyle()
        + QStringLiteral("QListView{background:rgb(40,50,51); border-radius:8px; border: 1.5px solid rgb(128,128,128);"
                         "color:rgb(255,255,255); font: 14px %1; font-weight:500; font-size:14px; padding:10px; "
                         "padding-top:20px;}QListView::item {height:38px; font: 14px %1; font-weight:500; "
                         "font-size:14px;border-radius:8px; color:rgb(255,255,255);}QListView::item:selected "
                         "{background:rgba(68,111,255,153); color:rgb(255,255,255);}")
              .arg(font));
    m_listView->setModel(m_model);
    // Queued, so that the view has finished its mouse handling before accept closes the dialog.
    connect(m_listView, &QListView::clicked, this, &KivOptionSceneSelectDialog::onItemClicked, Qt::QueuedConnection);
    layout->addWidget(m_listView);
}

// Row n of the model and entry n of m_scenes are the same scene, which select relies on. Clearing
// the model drops the current row, so select has to come after this.
void KivOptionSceneSelectDialog::reloadScenes()
{
    m_scenes.clear();
    m_model->clear();
    for (const KivAppStartupScene &scene : startupOptionsOr(m_options).startupScenes()) {
        m_scenes.append(qMakePair(scene.id, scene.name));
        auto *item = new QStandardItem(scene.name);
        item->setData(scene.id, SceneIdRole);
        m_model->appendRow(item);
    }
    // One row's height is added to that of the scenes: 3 scenes give 144 and 10 give 396, while
    // from 11 on the limit of 400 holds and the list scrolls.
    setFixedHeight(std::min(m_scenes.size() * SceneRowHeight + SceneRowHeight, MaxSceneDialogHeight));
}

// An empty id, or one whose scene is not listed, leaves no row current and the stored id empty.
void KivOptionSceneSelectDialog::select(const QString &sceneId)
{
    m_selectedSceneId.clear();
    for (int row = 0; row < m_scenes.size(); ++row) {
        if (!sceneId.isEmpty() && m_scenes.at(row).first == sceneId) {
            m_selectedSceneId = sceneId;
            m_listView->setCurrentIndex(m_model->index(row, 0));
            return;
        }
    }
    m_listView->setCurrentIndex(QModelIndex());
}

QString KivOptionSceneSelectDialog::selectedName() const
{
    const QModelIndex current = m_listView->currentIndex();
    return current.isValid() ? current.data(Qt::DisplayRole).toString() : QString();
}

QString KivOptionSceneSelectDialog::selectedSceneId() const
{
    return m_selectedSceneId;
}

int KivOptionSceneSelectDialog::sceneCount() const
{
    return m_scenes.size();
}

QListView *KivOptionSceneSelectDialog::listView() const
{
    return m_listView;
}

void KivOptionSceneSelectDialog::onItemClicked(const QModelIndex &)
{
    // The click has already made its row current, so the argument is not needed.
    const QModelIndex current = m_listView->currentIndex();
    m_selectedSceneId = current.isValid() ? current.data(SceneIdRole).toString() : QString();
    accept();
}

KivOptionSceneRadioButton::KivOptionSceneRadioButton(QWidget *parent, IKivAppStartupOptions *options)
    : KivOptionRadioButton(CtrlFlagScene, parent, options)
    , m_dialog(new KivOptionSceneSelectDialog(this, options))
{
    // The base constructor ran its own initUI before this class existed.
    auto *arrow = new QLabel(this);
    arrow->setFixedSize(28, 28);
    arrow->setStyleSheet(
        QStringLiteral("QLabel{border-image:url(:/images/images/btn_narrow_down_gray.png); background:transparent;}"));
    // Relies on the layout set by the base constructor; the arrow follows the tick box and the
    // title.
    layout()->addWidget(arrow);
}

KivOptionSceneSelectDialog *KivOptionSceneRadioButton::sceneDialog() const
{
    return m_dialog;
}

void KivOptionSceneRadioButton::initUI()
{
    KivOptionRadioButton::initUI();
}

// A scene row needs at least one scene to choose from, where the base class asks for playing
// devices.
bool KivOptionSceneRadioButton::isConfigured()
{
    return !options().startupScenes().isEmpty();
}

// Shows the scene's name in place of the title while the row is ticked. With a blank name, or no
// current row in the dialog, as before its list is first filled, the title stays.
void KivOptionSceneRadioButton::refreshLabel()
{
    const QString name = m_dialog->selectedName().trimmed();
    setPlainLabelText(m_titleLabel, m_checked && !name.isEmpty() ? name : m_title);
}

void KivOptionSceneRadioButton::setChecked(bool checked)
{
    KivOptionRadioButton::setChecked(checked);
    refreshLabel();
}

// True when a scene was picked, false when the popup was dismissed or there was nothing to pick.
// The list is read anew at each call, so it shows the scenes as they are now, and starts at the
// current startup scene. exec blocks until the popup closes, so callers can act on the result at
// once.
bool KivOptionSceneRadioButton::chooseScene()
{
    if (!isConfigured()) {
        askToConfigure();
        return false;
    }
    m_dialog->reloadScenes();
    m_dialog->select(options().getSceneIdStartup());
    m_dialog->setFixedWidth(width());
    m_dialog->move(mapToGlobal(rect().bottomLeft()));
    return m_dialog->exec() == QDialog::Accepted && !m_dialog->selectedName().isEmpty();
}

// Skips the handler of KivOptionRadioButton, which would flip the tick. A press on a ticked row
// opens the list again for another scene; unticking goes through the tick box.
void KivOptionSceneRadioButton::mousePressEvent(QMouseEvent *event)
{
    KivAppHoverFrame::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    if (!chooseScene())
        return;
    // The base setChecked returns early on an equal state, so clearing m_checked makes it set the
    // tick box and repaint even if the row was ticked.
    m_checked = false;
    setChecked(true);
    refreshLabel();
    emit clicked(m_flag, true);
}

void KivOptionSceneRadioButton::onToggled(bool checked)
{
    if (!checked) {
        KivOptionRadioButton::onToggled(false);
        refreshLabel();
        return;
    }
    if (!chooseScene()) {
        // m_checked still holds the state from before the click, so an abandoned choice returns
        // the tick box to it.
        m_tickBox->setChecked(m_checked);
        return;
    }
    m_checked = false;
    setChecked(true);
    emit clicked(m_flag, true);
}

KivOptionLangSelectMenuItem::KivOptionLangSelectMenuItem(int langId, const QString &text, QWidget *parent)
    : QPushButton(text, parent)
    , m_langId(langId)
{
    setCheckable(true);
    // snapToRow counts in this height, so the rows must all have it.
    setFixedHeight(LangItemHeight);
    setCursor(Qt::PointingHandCursor);
}

int KivOptionLangSelectMenuItem::langId() const
{
    return m_langId;
}

KivOptionLangSelectMenu::KivOptionLangSelectMenu(QToolButton *button)
    : KivAppMenu(button, false)
{
    const QList<int> langs = getAppLangIdList();
    auto *scroll = m_scroll = new LangListScrollArea(this);
    scroll->setAttribute(Qt::WA_TranslucentBackground);
    scroll->setStyleSheet(QStringLiteral("QScrollArea{background:transparent; border:0px;}"));
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setFixedSize(button->width(), LangListHeight);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // More languages than rows: a bar beside the rows, its handle light on the menu's dark colour,
    // tells that the list goes on.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->verticalScrollBar()->setStyleSheet(appVerticalScrollBarStyle()
                                               + QStringLiteral("QScrollBar::handle:vertical{background:rgba(255,255,255,110);}"));
    auto *inner = new QFrame();
    // Ten languages give 10 * 56 + 2 * 8 = 576. Each 8 is the 2 pixel border plus the 6 pixel
    // padding of the style sheet below, so LangListInset has to change with them.
    inner->setFixedSize(button->width() - LangListBarWidth, langs.size() * LangItemHeight + 2 * LangListInset);
    const QString font = getAppFontFamilyQuoted();
    // Borderless rows (a button's own frame would draw behind them) in one weight that every
    // script's font has (the Chinese and Japanese fallback has no bold), the current language
    // told by its colour.
    inner->setStyleSheet(
        QStringLiteral("QFrame{background:transparent; border-radius:8px; color:rgb(255,255,255);border: 2px solid "
                       "rgb(75,80,101); font:14px %1; font-weight:400;padding-top:6px; padding-bottom:6px;}QPushButton{"
                       "background:transparent; border:0px; color:rgb(255,255,255); text-align:left; font: 18px %1; "
                       "font-weight:400; padding-left:26px; padding-right:26px;}QPushButton:checked{color:rgb(112,139,"
                       "255);}QPushButton:hover{background-color:rgb(49,53,68); border-radius:0px;}")
            .arg(font));
    auto *layout = new QVBoxLayout(inner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int id : langs) {
        auto *item = new KivOptionLangSelectMenuItem(id, getAppLangName(id), inner);
        connect(item, &QPushButton::clicked, this, &KivOptionLangSelectMenu::onActionTriggered);
        layout->addWidget(item);
        m_items.append(item);
    }
    // The scroll area takes ownership of the frame, which was made without a parent, and the
    // widget action below takes that of the scroll area.
    scroll->setWidget(inner);
    auto *action = new QWidgetAction(this);
    action->setDefaultWidget(scroll);
    addAction(action);
    // No caller can have connected yet, so the selectChanged sent from here reaches none of them;
    // they read selectedLangId instead.
    select(getAppLang());
}

// The id is stored before the signal, so a slot that reads selectedLangId gets the new one; the
// signal also goes out when the same language is picked again. Rows are checkable, so a click on
// the current one unchecks it and the loop checks it again. An id that is not listed leaves all
// rows unchecked.
void KivOptionLangSelectMenu::select(int langId)
{
    m_selectedLangId = langId;
    for (KivOptionLangSelectMenuItem *item : qAsConst(m_items))
        item->setChecked(item->langId() == langId);
    emit selectChanged();
    hide();
}

int KivOptionLangSelectMenu::selectedLangId() const
{
    return m_selectedLangId;
}

QList<KivOptionLangSelectMenuItem *> KivOptionLangSelectMenu::items() const
{
    return m_items;
}

void KivOptionLangSelectMenu::updatePosition()
{
    if (!m_anchor)
        return;
    // Centred above the anchor: with an anchor 100 wide and a menu 160 wide, x is 50 - 80 = -30,
    // and the menu's bottom edge meets the anchor's top.
    move(m_anchor->mapToGlobal(QPoint(m_anchor->width() / 2 - width() / 2, -height())));
}

void KivOptionLangSelectMenu::showEvent(QShowEvent *event)
{
    KivAppMenu::showEvent(event);
    // The list is taller than its window: it opens where the current language is.
    m_scroll->widget()->layout()->activate();
    for (KivOptionLangSelectMenuItem *item : qAsConst(m_items)) {
        if (item->isChecked())
            m_scroll->ensureWidgetVisible(item, 0, 0);
    }
    // Needed when the current row was in view already: the bar then stays at 0, sends no
    // valueChanged and would leave the frame's inset above the first row. The cast holds because
    // the constructor puts a LangListScrollArea in m_scroll.
    static_cast<LangListScrollArea *>(m_scroll)->snapToRow();
}

// Learns the clicked row from sender(), so it has to run as a slot of that row; called in another
// way it does nothing.
void KivOptionLangSelectMenu::onActionTriggered()
{
    if (auto *item = qobject_cast<KivOptionLangSelectMenuItem *>(sender()))
        select(item->langId());
}

} // namespace TavrimelApp
