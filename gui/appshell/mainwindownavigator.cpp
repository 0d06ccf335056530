/*
 * Builds the main window's title bar from a table of pages and a fixed group of buttons at the
 * right. initButtons lays out the row and adds page buttons by name, and createButton turns such a
 * name into a button sized to its translated text. The minimise, maximise and close buttons do
 * nothing to the window themselves: their clicks are passed on as signals. The image of the
 * maximise button follows the window state just when updateButtonDisplay runs, so that has to be
 * called after each change of the state.
 */
#include "mainwindownavigator.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapprunmgrwindowstate.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace TavrimelApp {

namespace {

const QString PageHome = QStringLiteral("PAGENAME_HOME");
const QString PageScene = QStringLiteral("PAGENAME_SCENE");
const QString PageThirdParty = QStringLiteral("PAGENAME_THIRDPARTY");
const QString PageAbout = QStringLiteral("PAGENAME_ABOUT");
constexpr int ButtonMaxFontPixelSize = 20;

struct PageEntry
{
    QString name;
    // The source text, marked for translation but not translated yet. createButton passes it to
    // tr(), so the context named in the table has to remain the full class name or the lookup
    // fails.
    const char *text;
    QString icon;
    QString checkedIcon;
};

const QList<PageEntry> &pageEntries()
{
    // Filled on the first call. initButtons walks this list, so its order is the order of the
    // buttons from left to right. About is absent because createButton builds it in its own
    // branch.
    static const QList<PageEntry> entries = {
        {PageHome, QT_TRANSLATE_NOOP("TavrimelApp::MainWindowNavigator", "Home"),
         QStringLiteral(":/images/images/navigator_home.png"), QStringLiteral(":/images/images/navigator_home_hover.png")},
        {PageScene, QT_TRANSLATE_NOOP("TavrimelApp::MainWindowNavigator", "Scene"),
         QStringLiteral(":/images/images/navigator_scene.png"), QStringLiteral(":/images/images/navigator_scene_hover.png")},
        {PageThirdParty, QT_TRANSLATE_NOOP("TavrimelApp::MainWindowNavigator", "Third Party"),
         QStringLiteral(":/images/images/navigator_3rdparty.png"),
         QStringLiteral(":/images/images/navigator_3rdparty_hover.png")},
    };
    return entries;
}

} // namespace

void MainNavigatorButton::paintBackground(QPainter *painter)
{
    if (isChecked()) {
        painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        const QPixmap back(QStringLiteral(":/images/images/navigator_back_hover.png"));
        // The image is stretched to the whole button and drawn before the base class paints, so
        // what the base draws lies on top of the highlight.
        painter->drawPixmap(0, 0, back.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    GuiNavigatorButton::paintBackground(painter);
}

MainWindowNavigator::MainWindowNavigator(QWidget *parent)
    : GuiNavigator(QSize(1600, Height), parent)
{
    setStyleSheet(QStringLiteral("QFrame{background:%1; border-top-left-radius:%2; border-top-right-radius:%2;}")
                      .arg(QStringLiteral("rgba(0, 0, 0, 102)"), QStringLiteral("20px")));
}

MainWindowNavigator::~MainWindowNavigator()
{
    // The pointers are null if initButtons never ran. Deleting a button here also takes it off the
    // child list, so the QWidget destructor does not delete it a second time.
    for (QPushButton *button : {m_btnClose, m_btnMinmum, m_btnMaxmum}) {
        if (!button)
            continue;
        disconnect(button, &QPushButton::clicked, nullptr, nullptr);
        delete button;
    }
}

int MainWindowNavigator::pageButtonWidth(const QString &text)
{
    // The 2s and 8s here are the contents margins that createButton sets. The text needs its width
    // plus 72; the floor is (68 - 16) * 0.9 * 3 = 140.4. A text of 60 gives 132, so the floor wins
    // and the result is 141; a text of 100 gives 173; a text of 300 would give 373 and is cut to
    // 320.
    const double textWidth = getTextWidth(text, ButtonMaxFontPixelSize, true, true) + 2 + 2 + Height;
    const double iconRoom = (Height - 8 - 8) * 0.9 * 3;
    return qMin(MaxButtonWidth, int(std::floor(qMax(textWidth, iconRoom))) + 1);
}

GuiNavigatorButton *MainWindowNavigator::createButton(const QString &name)
{
    // About has no text or icon in its data: the style sheet draws its image and swaps it on
    // hover.
    if (name == PageAbout) {
        auto *about = new GuiNavigatorButton({name, tr("About"), QString(), QString()}, this);
        about->setDisplayMode(0);
        about->setFixedSize(ButtonSide, ButtonSide);
        about->setStyleSheet(QStringLiteral(
            "QFrame{color: rgb(255, 255, 255);background-color: transparent; border-image: "
            "url(:/images/images/navigator_about.png); border:0px;} QFrame:hover{border-image: "
            "url(:/images/images/navigator_about_hover.png);}"));
        return about;
    }
    for (const PageEntry &entry : pageEntries()) {
        if (entry.name != name)
            continue;
        const QString text = tr(entry.text);
        auto *button = new MainNavigatorButton({name, text, entry.icon, entry.checkedIcon}, this);
        button->setContentsMargins(2, 8, 2, 8);
        button->setMaxFontPixelSize(ButtonMaxFontPixelSize);
        button->setFixedHeight(Height);
        button->setFixedWidth(pageButtonWidth(text));
        return button;
    }
    // A name that is neither About nor in the table gives null.
    return nullptr;
}

QPushButton *MainWindowNavigator::titleBarButton(const QString &imageName)
{
    auto *button = new QPushButton(this);
    button->setFixedSize(ButtonSide, ButtonSide);
    button->setCursor(Qt::PointingHandCursor);
    // An empty name leaves the button without an image. The maximise button is made this way,
    // since its image depends on the window state.
    if (!imageName.isEmpty())
        button->setStyleSheet(QStringLiteral("QPushButton{border-image: url(:/images/images/%1.png);background-color:transparent;}"
                                             "QPushButton:hover{border-image: url(:/images/images/%1_hover.png);}")
                                  .arg(imageName));
    return button;
}

void MainWindowNavigator::initButtons()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 0, 20, 0);
    layout->setSpacing(8);
    // m_buttonLayout selects the row that addButton fills, so it is set before the first page
    // button is added.
    m_buttonLayout = layout;
    for (const PageEntry &entry : pageEntries())
        addButton(entry.name);
    layout->addStretch();

    auto *right = new QHBoxLayout();
    right->setSpacing(8);
    right->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(right);
    // The About button is a page button of the right-hand group.
    m_buttonLayout = right;
    addButton(PageAbout);
    // Back to the main row, so that a page added later does not land in the right-hand group.
    m_buttonLayout = layout;
    right->addSpacing(6);
    auto *separator = new QFrame(this);
    separator->setFixedSize(1, 14);
    separator->setStyleSheet(QStringLiteral("background-color:rgba(255,255,255,102)"));
    right->addWidget(separator, 0, Qt::AlignVCenter);
    right->addSpacing(6);

    m_btnMinmum = titleBarButton(QStringLiteral("btn_min"));
    m_btnMaxmum = titleBarButton(QString());
    m_btnClose = titleBarButton(QStringLiteral("btn_close"));
    for (QPushButton *button : {m_btnMinmum, m_btnMaxmum, m_btnClose})
        right->addWidget(button, 0, Qt::AlignVCenter);
    connect(m_btnMinmum, &QPushButton::clicked, this, &MainWindowNavigator::onBtnMinmumClicked);
    connect(m_btnMaxmum, &QPushButton::clicked, this, &MainWindowNavigator::onBtnMaxmumClicked);
    connect(m_btnClose, &QPushButton::clicked, this, &MainWindowNavigator::onBtnCloseClicked);
    // Gives the maximise button its first image.
    updateButtonDisplay();
}

void MainWindowNavigator::updateButtonDisplay()
{
    // Can be called before initButtons has made the button.
    if (!m_btnMaxmum)
        return;
    IKivAppRunMgrWindowState *state = getAppRunMgrWindowState();
    // The condition is the whole of "state exists and is maximised", so a missing state counts as
    // not maximised. Both places in the style sheet take the same name: "recover" gives
    // btn_recover.png and btn_recover_hover.png.
    const QString image = state && state->isWindowMaxmum() ? QStringLiteral("recover") : QStringLiteral("max");
    m_btnMaxmum->setStyleSheet(QStringLiteral("QPushButton{border-image: url(:/images/images/btn_%1.png);background-color:"
                                              "transparent;}QPushButton:hover{border-image: "
                                              "url(:/images/images/btn_%1_hover.png);}")
                                   .arg(image));
}

void MainWindowNavigator::onBtnCloseClicked()
{
    emit btnCloseClicked();
}

void MainWindowNavigator::onBtnMinmumClicked()
{
    emit btnMinmumClicked();
}

void MainWindowNavigator::onBtnMaxmumClicked()
{
    emit btnMaxmumClicked();
}

} // namespace TavrimelApp
