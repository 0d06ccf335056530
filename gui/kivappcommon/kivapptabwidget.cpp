/*
 * Builds a tab bar whose buttons switch the pages of a stacked layout. addTab creates a button and
 * files its page under the button's label; a click looks the page up by that label, shows it and
 * then emits tabBarClicked. An exclusive button group keeps one tab checked. The font sizes depend
 * on the language and feed both the style sheet and the button widths.
 */
#include "kivapptabwidget.h"

#include "kivappfunctions.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace TavrimelApp {

namespace {
constexpr int English = 1033;
constexpr int Russian = 1049;
} // namespace

KivAppTabWidget::KivAppTabWidget(QWidget *parent)
    : QFrame(parent)
{
    // Languages other than these two keep the larger defaults from the header.
    if (getAppLang() == English) {
        m_uncheckedFontSize = 14;
        m_checkedFontSize = 16;
    } else if (getAppLang() == Russian) {
        m_uncheckedFontSize = 13;
        m_checkedFontSize = 15;
    }
    m_buttonGroup = new QButtonGroup(this);
    m_buttonGroup->setExclusive(true);

    m_tabBar = new QFrame(this);
    m_tabBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_tabBar->setFixedHeight(40);
    m_tabBar->setStyleSheet(QStringLiteral("QFrame{border-bottom: 2px solid rgba(255,255,255,20);}"));
    m_tabBarLayout = new QHBoxLayout(m_tabBar);
    m_tabBarLayout->setContentsMargins(0, 0, 0, 0);
    m_tabBarLayout->setSpacing(18);
    m_tabBarLayout->setAlignment(Qt::AlignLeft | Qt::AlignHCenter | Qt::AlignVCenter);

    m_stackedLayout = new QStackedLayout();
    m_stackedLayout->setContentsMargins(0, 0, 0, 0);
    m_stackedLayout->setSpacing(0);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(6);
    m_layout->addWidget(m_tabBar);
    m_layout->addLayout(m_stackedLayout);
    applyStyle();
}

void KivAppTabWidget::applyStyle()
{
    // Set on the whole widget, so it reaches the tab buttons, including those added later. It must
    // be applied again whenever a font size changes.
    setStyleSheet(QStringLiteral("QFrame{background:transparent; border-radius:0px; border-image:url();}QPushButton{font: %1px %2; "
                                 "font-weight:500; color: rgba(255,255,255,153); border: 0px; padding-bottom: 10px;"
                                 "border-radius:0px; border-image:url(); text-align:left;}QPushButton:checked{font-size:%3px; "
                                 "font-weight: 600; color:rgb(255,255,255); background:transparent;border-bottom: 3px solid "
                                 "rgb(255,255,255);}QPushButton:hover{background:transparent;}")
                      .arg(m_uncheckedFontSize)
                      .arg(getAppFontFamilyQuoted())
                      .arg(m_checkedFontSize));
}

void KivAppTabWidget::addTab(QWidget *page, const QString &text, bool breakWords)
{
    QString tabText = text;
    if (breakWords && getAppLang() == Russian) {
        // Puts each word on its own line, so a label of two words needs two lines; the taller bar
        // and smaller fonts make room for them. The new sizes apply to the whole bar, not just
        // this tab.
        tabText.replace(QLatin1Char(' '), QLatin1Char('\n'));
        m_tabBar->setFixedHeight(48);
        m_uncheckedFontSize = 12;
        m_checkedFontSize = 14;
        applyStyle();
    }
    auto *button = new QPushButton(tabText, m_tabBar);
    button->setCheckable(true);
    m_buttonGroup->addButton(button);
    m_tabBarLayout->addWidget(button);
    button->setChecked(true);
    double widest = 0;
    const QStringList lines = tabText.split(QLatin1Char('\n'));
    // Measured at the checked size, the larger one, so a tab has room for its text when selected.
    // The extra 2 px cover the fraction the cast drops: 57.6 gives 59.
    for (const QString &line : lines)
        widest = qMax(widest, getTextWidth(line, m_checkedFontSize, true));
    button->setFixedWidth(2 + static_cast<int>(widest));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, &KivAppTabWidget::onTabBarClicked, Qt::QueuedConnection);
    m_tabButtons.append(button);

    // A tab without a page still gets a button, but clicking it neither switches pages nor emits a
    // signal.
    if (page) {
        page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_stackedLayout->addWidget(page);
        // The key is the label after line breaking, exactly what button->text() returns. Labels
        // must therefore be unique and stay unchanged.
        m_pages.insert(tabText, page);
    }
    // Checking by code emits no clicked signal, so no page switch follows. The stacked layout
    // makes the first page it receives current by itself.
    m_tabButtons.first()->setChecked(true);
}

void KivAppTabWidget::onTabBarClicked()
{
    const auto *button = qobject_cast<QPushButton *>(sender());
    QWidget *page = button ? m_pages.value(button->text()) : nullptr;
    if (!page)
        return;
    m_stackedLayout->setCurrentWidget(page);
    // Emitted after the switch, so receivers find the new page in currentPage(). Clicking the tab
    // already shown emits it too.
    emit tabBarClicked();
}

void KivAppTabWidget::setTabBarVisible(bool visible)
{
    m_tabBar->setVisible(visible);
    m_layout->setContentsMargins(0, visible ? 2 : 16, 0, 0);
}

QList<QPushButton *> KivAppTabWidget::tabButtons() const
{
    return m_tabButtons;
}

// Null until a page has been added.
QWidget *KivAppTabWidget::currentPage() const
{
    return m_stackedLayout->currentWidget();
}

} // namespace TavrimelApp
