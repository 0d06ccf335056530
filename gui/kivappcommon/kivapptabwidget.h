/*
 * Declares a tab widget that links its buttons to their pages through the button labels.
 */
#pragma once

#include <QFrame>
#include <QList>
#include <QMap>

class QButtonGroup;
class QHBoxLayout;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace TavrimelApp {

// A row of text tabs over a stacked layout of pages.
class KivAppTabWidget : public QFrame
{
    Q_OBJECT

public:
    explicit KivAppTabWidget(QWidget *parent = nullptr);

    void addTab(QWidget *page, const QString &text, bool breakWords = false);
    void setTabBarVisible(bool visible);

    QList<QPushButton *> tabButtons() const;
    QWidget *currentPage() const;

signals:
    void tabBarClicked();

public slots:
    // Finds its tab through sender(), so it has to be reached by a tab button's signal.
    void onTabBarClicked();

private:
    void applyStyle();

    QButtonGroup *m_buttonGroup = nullptr;
    QFrame *m_tabBar = nullptr;
    QHBoxLayout *m_tabBarLayout = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QStackedLayout *m_stackedLayout = nullptr;
    QList<QPushButton *> m_tabButtons;
    // Keyed by button label; tabs without a page have no entry.
    QMap<QString, QWidget *> m_pages;
    // Pixel sizes, replaced for some languages before the first style is applied.
    int m_uncheckedFontSize = 18;
    int m_checkedFontSize = 22;
};

} // namespace TavrimelApp
