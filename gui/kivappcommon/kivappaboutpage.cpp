/*
 * Builds the About page: a column of navigator buttons beside a stack of tabs, tied together by
 * tab name. When the navigator reports a new selection, onNavigatorSelectedChanged brings the tab
 * of that name to the front. The update tab comes from a factory, passed to the constructor or
 * installed earlier through setAppUpdateTabFactory; if there is none, or it returns null, both the
 * tab and its button are left out. The widgets are made on the first onPageShow, and the
 * destructor takes them down.
 */
#include "kivappaboutpage.h"

#include "kivabouttabpage.h"
#include "kivappfunctions.h"
#include "kivfaqtabpage.h"
#include "kivoptiontabpage.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedLayout>

#include <utility>

namespace TavrimelApp {

namespace {

constexpr int NavigatorWidth = 236;
// Buttons and tabs are matched by comparing these keys exactly; the text users see comes from
// tabText.
const QString FaqName = QStringLiteral("FAQ");
const QString OptionName = QStringLiteral("Configration");
const QString UpdateName = QStringLiteral("UPDATE");
const QString AboutName = QStringLiteral("ABOUT");
const QString NavigatorStyle =
    QStringLiteral("QFrame{border:0px; border-right: 1px solid rgba(69,76,102,120); border-radius:0px;} ");

QString tabText(const QString &name)
{
    if (name == FaqName)
        return QObject::tr("FAQ");
    if (name == OptionName)
        return QObject::tr("Configration");
    if (name == UpdateName)
        return QObject::tr("Sofeware Update");
    return QObject::tr("About Tavrimel");
}

// Pages are made on the GUI thread only.
KivAppAboutPage::UpdateTabFactory &installedUpdateTabFactory()
{
    // Constructed on first use, so a factory can be installed even during static initialisation.
    static KivAppAboutPage::UpdateTabFactory factory;
    return factory;
}

} // namespace

// Reaches only pages constructed afterwards, since each page copies the factory in its
// constructor.
void setAppUpdateTabFactory(const KivAppAboutPage::UpdateTabFactory &factory)
{
    installedUpdateTabFactory() = factory;
}

KivAppAboutPage::UpdateTabFactory appUpdateTabFactory()
{
    return installedUpdateTabFactory();
}

void KivAppAboutNavigatorButton::paintBackground(QPainter *painter)
{
    // Drawn before the base background, which therefore paints over the picture.
    if (isChecked())
        painter->drawPixmap(rect(), QPixmap(QStringLiteral(":/images/images/about_navigator_checked.png")));
    GuiNavigatorButton::paintBackground(painter);
}

KivAppAboutNavigator::KivAppAboutNavigator(QWidget *parent, bool withUpdate)
    : GuiNavigator(QSize(NavigatorWidth, 796), parent), m_withUpdate(withUpdate)
{
}

void KivAppAboutNavigator::initButtons()
{
    if (!m_buttonLayout) {
        m_buttonLayout = new QVBoxLayout(this);
        m_buttonLayout->setContentsMargins(0, 36, 0, 0);
        m_buttonLayout->setSpacing(0);
        m_buttonLayout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    for (const QString &name : {FaqName, OptionName, UpdateName, AboutName}) {
        // Without an update tab its button would select nothing.
        if (name != UpdateName || m_withUpdate)
            addButton(name);
    }
    m_buttonLayout->addStretch();
    select(FaqName);
}

GuiNavigatorButton *KivAppAboutNavigator::createButton(const QString &name)
{
    auto *button = new KivAppAboutNavigatorButton({name, getAppDirectedText(tabText(name)), QString(), QString()}, this);
    button->setFixedSize(navigatorSize().width(), 72);
    button->setContentsMargins(36, 0, 0, 0);
    // Mode 1 shows text only, which is why the button info leaves both icons empty.
    button->setDisplayMode(1);
    button->setAlignment(0);
    button->setMaxFontPixelSize(18);
    return button;
}

KivAppAboutPage::KivAppAboutPage(QWidget *parent, UpdateTabFactory createUpdateTab,
                                 IKivAppStartupOptions *startupOptions)
    : BaseMainWindowTabPage(QStringLiteral("PAGENAME_ABOUT"), QObject::tr("About"), parent)
    , m_createUpdateTab(createUpdateTab ? std::move(createUpdateTab) : appUpdateTabFactory())
    , m_startupOptions(startupOptions)
{
}

KivAppAboutPage::~KivAppAboutPage()
{
    // Cut first, so that no selection change reaches this page while its tabs are being deleted.
    if (m_navigator)
        disconnect(m_navigator, nullptr, this, nullptr);
    if (m_tabPages) {
        while (!m_tabPages->isEmpty())
            delete m_tabPages->takeLast();
        delete m_tabPages;
    }
    delete m_navigator;
    delete m_tabStack;
}

void KivAppAboutPage::onPageShow()
{
    if (m_built)
        return;
    m_built = true;
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // Has no text: it fills the 236 by 36 corner above the navigator. NavigatorStyle is appended
    // last so that its right border wins over the label's own zero border and continues the
    // navigator's line upwards.
    auto *corner = new QLabel(this);
    corner->setFixedSize(NavigatorWidth, 36);
    corner->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    corner->setContentsMargins(36, 0, 0, 0);
    corner->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    corner->setStyleSheet(QStringLiteral("QLabel{background:transparent; border: 0px;font: 24px %1; font-weight:600; "
                                         "color:rgb(255,255,255);}")
                              .arg(getAppFontFamilyQuoted())
                          + NavigatorStyle);
    layout->addWidget(corner, 0, Qt::AlignLeft);

    auto *row = new QHBoxLayout();
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 36, 0);
    layout->addLayout(row, 1);

    // Made before the navigator, which must know whether to offer the update button.
    BaseTabPage *update = m_createUpdateTab ? m_createUpdateTab(UpdateName, tabText(UpdateName), this) : nullptr;
    m_navigator = new KivAppAboutNavigator(this, update != nullptr);
    m_navigator->setFixedWidth(NavigatorWidth);
    m_navigator->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_navigator->setStyleSheet(NavigatorStyle);
    m_navigator->initButtons();
    // Connected after initButtons, so the selection made in there does not reach the page before
    // its tabs exist.
    connect(m_navigator, &GuiNavigator::selectedChanged, this, &KivAppAboutPage::onNavigatorSelectedChanged);
    row->addWidget(m_navigator);

    m_tabStack = new QStackedLayout();
    m_tabStack->setContentsMargins(0, 0, 0, 0);
    row->addLayout(m_tabStack, 1);
    m_tabPages = new QList<BaseTabPage *>();
    QList<BaseTabPage *> tabs{new KivFaqTabPage(FaqName, tabText(FaqName), this),
                              new KivOptionTabPage(OptionName, tabText(OptionName), this, m_startupOptions)};
    if (update)
        tabs << update;
    tabs << new KivAboutTabPage(AboutName, tabText(AboutName), this);
    for (BaseTabPage *tab : qAsConst(tabs)) {
        // The About tab sets a whole style sheet of its own in onPageShow, which would replace one
        // given here.
        if (tab->pageName() != AboutName)
            tab->setStyleSheet(QStringLiteral("QFrame{border-top:0px;}"));
        if (tab->pageName() != OptionName)
            tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_tabPages->append(tab);
        m_tabStack->addWidget(tab);
        // Every tab is built right away, not when it is first selected.
        tab->onPageShow();
    }
    // The stack already shows the FAQ tab, as the first widget added to a stacked layout becomes
    // current.
    m_navigator->select(FaqName);
}

void KivAppAboutPage::onNavigatorSelectedChanged(const QString &name)
{
    if (!m_tabPages)
        return;
    // A name without a tab leaves the current one showing.
    for (BaseTabPage *tab : qAsConst(*m_tabPages)) {
        if (tab->pageName() == name) {
            m_tabStack->setCurrentWidget(tab);
            return;
        }
    }
}

KivAppAboutNavigator *KivAppAboutPage::navigator() const
{
    return m_navigator;
}

QList<BaseTabPage *> KivAppAboutPage::tabPages() const
{
    // A copy of the list, empty until the page has first been shown; the page still owns the tabs.
    return m_tabPages ? *m_tabPages : QList<BaseTabPage *>();
}

BaseTabPage *KivAppAboutPage::currentTab() const
{
    return m_tabStack ? qobject_cast<BaseTabPage *>(m_tabStack->currentWidget()) : nullptr;
}

} // namespace TavrimelApp
