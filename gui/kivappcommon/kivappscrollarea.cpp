/*
 * Builds the scroll bar style sheets and a scroll area that uses the shared one; the caller still
 * has to set the area's content widget.
 */
#include "kivappscrollarea.h"

#include <QScrollArea>
#include <QScrollBar>

namespace TavrimelApp {

QString appVerticalScrollBarStyle()
{
    return QStringLiteral("QScrollBar:vertical{width:6px; background:rgba(73,76,103,51); padding:0px; border:0px;}"
                          "QScrollBar::handle:vertical{background:rgba(73,76,103,153); border-radius:2px;"
                          " border:1px solid rgb(73,76,103);}"
                          "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical{height:0px;}");
}

QString deviceScrollBarStyleSheet()
{
    // Appended to the shared rules, so a change there reaches this style too.
    return appVerticalScrollBarStyle()
           + QStringLiteral("QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical{background:none;}");
}

QScrollArea *createAppScrollArea(QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFrameShape(QFrame::NoFrame);
    area->setStyleSheet(QStringLiteral("QScrollArea{background:transparent; border:0px;}"));
    // The viewport is a widget of its own and would otherwise fill its background over what lies
    // behind the area.
    area->viewport()->setAutoFillBackground(false);
    area->verticalScrollBar()->setStyleSheet(appVerticalScrollBarStyle());
    return area;
}

} // namespace TavrimelApp
