#pragma once

#include "basetabpage.h"
#include "guinavigator.h"

#include <QList>

#include <functional>

class QStackedLayout;

namespace TavrimelApp {

class IKivAppStartupOptions;

// A navigator button of the About page; the checked one carries a highlight image.
class KivAppAboutNavigatorButton : public GuiNavigatorButton
{
    Q_OBJECT

public:
    using GuiNavigatorButton::GuiNavigatorButton;

    void paintBackground(QPainter *painter) override;
};

// The column of tab buttons on the left of the About page.
class KivAppAboutNavigator : public GuiNavigator
{
    Q_OBJECT

public:
    // Without `withUpdate` the Update button is left out, for a page that has no Update tab.
    explicit KivAppAboutNavigator(QWidget *parent = nullptr, bool withUpdate = true);

    void initButtons() override;
    GuiNavigatorButton *createButton(const QString &name) override;

private:
    bool m_withUpdate;
};

// The main window's page of help, options, updates and the maker's information.
class KivAppAboutPage : public BaseMainWindowTabPage
{
    Q_OBJECT

public:
    // Makes the Update tab, which belongs to the program shell with the update check it shows.
    using UpdateTabFactory = std::function<BaseTabPage *(const QString &name, const QString &title, QWidget *parent)>;

    // Without `createUpdateTab` the page takes the maker the program shell installed at start
    // (`setAppUpdateTabFactory`): the tab shows the shell's update check. With no maker at all
    // the page has neither the tab nor its button. `startupOptions` (null: the process-wide
    // ones) is handed to the Options tab and outlives the page.
    explicit KivAppAboutPage(QWidget *parent = nullptr, UpdateTabFactory createUpdateTab = UpdateTabFactory(),
                             IKivAppStartupOptions *startupOptions = nullptr);
    ~KivAppAboutPage() override;

    void onPageShow() override;

    KivAppAboutNavigator *navigator() const;
    QList<BaseTabPage *> tabPages() const;
    BaseTabPage *currentTab() const;

public slots:
    void onNavigatorSelectedChanged(const QString &name);

private:
    UpdateTabFactory m_createUpdateTab;
    IKivAppStartupOptions *m_startupOptions;
    KivAppAboutNavigator *m_navigator = nullptr;
    QStackedLayout *m_tabStack = nullptr;
    QList<BaseTabPage *> *m_tabPages = nullptr;
    bool m_built = false;
};

// The Update tab maker of pages made without one; the program shell installs it at start.
void setAppUpdateTabFactory(const KivAppAboutPage::UpdateTabFactory &factory);
KivAppAboutPage::UpdateTabFactory appUpdateTabFactory();

} // namespace TavrimelApp
