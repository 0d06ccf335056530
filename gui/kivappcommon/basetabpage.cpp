/*
 * Gives pages a hook and a signal that fire on each showing, before the base class handles the
 * event, and gives main window pages a background built from their name.
 */
#include "basetabpage.h"

namespace TavrimelApp {

BaseTabPage::BaseTabPage(const QString &pageName, const QString &title, QWidget *parent)
    : QFrame(parent)
    , m_pageName(pageName)
    , m_title(title)
{
}

QString BaseTabPage::pageName() const
{
    return m_pageName;
}

QString BaseTabPage::title() const
{
    return m_title;
}

void BaseTabPage::showEvent(QShowEvent *event)
{
    onPageShow();
    emit sig_pageShow();
    QFrame::showEvent(event);
}

BaseMainWindowTabPage::BaseMainWindowTabPage(const QString &pageName, const QString &title, QWidget *parent)
    : BaseTabPage(pageName, title, parent)
{
    // The name must be set before the style sheet is built, because pageStyleSheet puts
    // objectName() into the selector that carries the background image.
    setObjectName(pageName);
    setStyleSheet(pageStyleSheet());
}

QString BaseMainWindowTabPage::pageStyleSheet() const
{
    return QStringLiteral("QFrame{background:transparent; border-radius:0px; border-image:url(); }QFrame#%2{border-image:url("
                          ":/images/images/home_back.png); border-radius:0px;border-bottom-right-radius:%1; "
                          "border-bottom-left-radius:%1;}")
        .arg(QStringLiteral("20px"), objectName());
}

} // namespace TavrimelApp
