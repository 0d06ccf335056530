/*
 * Turns the frame's own mouse moves and hover-leave events into one hovered flag and calls a
 * virtual hook when that flag flips. The drop frame keeps a second flag for drags in the same way:
 * entering sets it, leaving or dropping clears it. A drop then hands its text to the subclass.
 */
#include "kivapphoverframe.h"

#include <QDragEnterEvent>
#include <QEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace TavrimelApp {

KivAppHoverFrame::KivAppHoverFrame(QWidget *parent)
    : QFrame(parent)
{
    setAttribute(Qt::WA_Hover);
    // The filter sets the hovered state from mouse moves alone, and without tracking those arrive
    // only while a button is held.
    setAttribute(Qt::WA_MouseTracking);
    setCursor(Qt::PointingHandCursor);
    installEventFilter(this);
}

KivAppHoverFrame::~KivAppHoverFrame()
{
    removeEventFilter(this);
}

void KivAppHoverFrame::onHoverChanged(bool)
{
}

bool KivAppHoverFrame::containsGlobalPos(QPoint global)
{
    return QRect(0, 0, width(), height()).contains(mapFromGlobal(global));
}

bool KivAppHoverFrame::isHovered() const
{
    return m_hovered;
}

void KivAppHoverFrame::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    onHoverChanged(hovered);
}

bool KivAppHoverFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        // A move can lie outside the frame, since a pressed button keeps the mouse grabbed, so the
        // position decides.
        if (event->type() == QEvent::MouseMove)
            setHovered(containsGlobalPos(static_cast<QMouseEvent *>(event)->globalPos()));
        else if (event->type() == QEvent::HoverLeave)
            setHovered(false);
    }
    return QFrame::eventFilter(watched, event);
}

KivAppAcceptDropFrame::KivAppAcceptDropFrame(QWidget *parent)
    : KivAppHoverFrame(parent)
{
    setAcceptDrops(true);
}

void KivAppAcceptDropFrame::onDragHoverChanged(bool)
{
}

bool KivAppAcceptDropFrame::isDragHovered() const
{
    return m_dragHovered;
}

void KivAppAcceptDropFrame::setDragHovered(bool dragHovered)
{
    if (dragHovered == m_dragHovered)
        return;
    m_dragHovered = dragHovered;
    onDragHoverChanged(dragHovered);
}

void KivAppAcceptDropFrame::dragEnterEvent(QDragEnterEvent *event)
{
    // Qt sends no drag moves and no drop to a widget that did not accept the enter.
    event->acceptProposedAction();
    setDragHovered(true);
}

void KivAppAcceptDropFrame::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void KivAppAcceptDropFrame::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
    setDragHovered(false);
}

void KivAppAcceptDropFrame::dropEvent(QDropEvent *event)
{
    // No leave event follows a drop, so the drag state has to end here.
    setDragHovered(false);
    onDropText(event->mimeData() ? event->mimeData()->text() : QString());
}

} // namespace TavrimelApp
