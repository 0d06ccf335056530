/*
 * Lets the user resize a window by dragging thin transparent frames laid along its edges and
 * corners. A frame turns mouse events into screen points and passes them to its container, which
 * works out the new rectangle and hands it to the subclass through applyWindowGeometry.
 * createBorders makes the frames as children of the window, and updateBorders has to run again
 * after the window's size or its resize lock changes, since the frames do not follow by
 * themselves. The container keeps one drag flag for the frames and for other code that moves the
 * window.
 */
#include "kivappwindowborder.h"

#include "kivappfunctions.h"
#include "kivapprunmgrwindowstate.h"

#include "kivqtlogger.h"

#include <QMouseEvent>

namespace TavrimelApp {

namespace {

// createBorders loops from Left to BottomRight, so the values must stay consecutive.
constexpr int Left = 1, Right = 2, Top = 3, Bottom = 4, TopLeft = 5, TopRight = 6, BottomLeft = 7, BottomRight = 8;
constexpr int MoveStep = 2;

// A corner answers true to one horizontal and one vertical test: type 5 moves both left and top.
bool movesLeft(int type) { return type == Left || type == TopLeft || type == BottomLeft; }
bool movesRight(int type) { return type == Right || type == TopRight || type == BottomRight; }
bool movesTop(int type) { return type == Top || type == TopLeft || type == TopRight; }
bool movesBottom(int type) { return type == Bottom || type == BottomLeft || type == BottomRight; }

Qt::CursorShape borderCursor(int type)
{
    switch (type) {
    case Left:
    case Right: return Qt::SizeHorCursor;
    case Top:
    case Bottom: return Qt::SizeVerCursor;
    case TopLeft:
    case BottomRight: return Qt::SizeFDiagCursor;
    default: return Qt::SizeBDiagCursor;
    }
}

} // namespace

KivAppWindowBorderContainer::KivAppWindowBorder::KivAppWindowBorder(KivAppWindowBorderContainer *container, int type,
                                                                     QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_type(type)
{
    setStyleSheet(QStringLiteral("QFrame{background: transparent;}"));
}

int KivAppWindowBorderContainer::KivAppWindowBorder::type() const
{
    return m_type;
}

int KivAppWindowBorderContainer::KivAppWindowBorder::thickness() const
{
    return m_thickness;
}

// A null point, which is (0, 0), stands for no drag under way.
void KivAppWindowBorderContainer::KivAppWindowBorder::clearPoints()
{
    m_pressPoint = QPoint();
    m_lastPoint = QPoint();
}

void KivAppWindowBorderContainer::KivAppWindowBorder::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && !m_container->isResizeLocked()) {
        // Screen coordinates, because the frame itself moves with the window during the drag and
        // local ones would shift under the mouse.
        m_pressPoint = event->globalPos();
        m_container->onDragStateChanged(true);
        return;
    }
    clearPoints();
    m_container->onDragStateChanged(false);
}

void KivAppWindowBorderContainer::KivAppWindowBorder::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressPoint.isNull())
        return;
    m_container->onDragStateChanged(true);
    m_lastPoint = event->globalPos();
    const QPoint step = m_lastPoint - m_pressPoint;
    // Steps of up to 2 pixels are held back: after a press at x 100, 102 does nothing, while 103
    // resizes and becomes the new reference.
    if (qAbs(step.x()) > MoveStep || qAbs(step.y()) > MoveStep) {
        m_container->onBorderMoved(m_type, m_lastPoint);
        m_pressPoint = m_lastPoint;
    }
}

void KivAppWindowBorderContainer::KivAppWindowBorder::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressPoint.isNull()) {
        // Applies a last small step that mouseMoveEvent held back; after an applied step the two
        // points are equal.
        if (!m_lastPoint.isNull() && m_pressPoint != m_lastPoint)
            m_container->onBorderMoved(m_type, m_lastPoint);
        IKivAppRunMgrWindowState *state = getAppRunMgrWindowState();
        if (state && getMainWindow())
            state->setWindowGeometry(getMainWindow()->geometry());
    }
    clearPoints();
    m_container->onDragStateChanged(false);
    QFrame::mouseReleaseEvent(event);
}

KivAppWindowBorderContainer::~KivAppWindowBorderContainer()
{
    deleteBorders();
}

QRect KivAppWindowBorderContainer::borderRect(int type, const QSize &size, int t)
{
    const int w = size.width();
    const int h = size.height();
    switch (type) {
    // Edges stop short of the corners so that handles do not overlap: with t 5 in a 100 by 80
    // window, the left edge is 5 by 70 starting at (0, 5).
    case Left: return QRect(0, t, t, h - 2 * t);
    case Right: return QRect(w - t, t, t, h - 2 * t);
    case Top: return QRect(t, 0, w - 2 * t, t);
    case Bottom: return QRect(t, h - t, w - 2 * t, t);
    case TopLeft: return QRect(0, 0, t, t);
    case TopRight: return QRect(w - t, 0, t, t);
    case BottomLeft: return QRect(0, h - t, t, t);
    default: return QRect(w - t, h - t, t, t);
    }
}

void KivAppWindowBorderContainer::createBorders()
{
    // A second call replaces the frames instead of stacking a new set over the old.
    deleteBorders();
    for (int type = Left; type <= BottomRight; ++type)
        m_borders.insert(type, new KivAppWindowBorder(this, type, windowWidget()));
    updateBorders();
}

void KivAppWindowBorderContainer::updateBorders()
{
    const QSize size = windowGeometry().size();
    const bool locked = isResizeLocked();
    for (auto it = m_borders.cbegin(); it != m_borders.cend(); ++it) {
        KivAppWindowBorder *frame = it.value();
        if (!frame)
            continue;
        frame->setGeometry(borderRect(it.key(), size, frame->thickness()));
        // Keeps the handle above the window's other children, which would otherwise take its mouse
        // events.
        frame->raise();
        frame->setCursor(locked ? Qt::ArrowCursor : borderCursor(it.key()));
    }
}

void KivAppWindowBorderContainer::deleteBorders()
{
    // The window may already have deleted its child frames; their QPointers are then null and the
    // delete does nothing.
    for (const auto &frame : qAsConst(m_borders))
        delete frame.data();
    m_borders.clear();
}

void KivAppWindowBorderContainer::onDragStateChanged(bool dragging)
{
    // Frames report on every move, so only a real change is logged and passed to the subclass.
    if (dragging == m_dragging)
        return;
    m_dragging = dragging;
    KIV_LOG_DEBUG(QStringLiteral("KivAppWindowBorderContainer onDragStateChanged[%1]").arg(dragging ? 1 : 0));
    dragStateChanged(dragging);
}

bool KivAppWindowBorderContainer::isDragging() const
{
    return m_dragging;
}

KivAppWindowBorderContainer::KivAppWindowBorder *KivAppWindowBorderContainer::border(int type) const
{
    return m_borders.value(type);
}

void KivAppWindowBorderContainer::onBorderMoved(int type, const QPoint &global)
{
    if (isResizeLocked())
        return;
    QRect g = windowGeometry();
    const QSize minimum = minimumWindowSize();
    // The edge opposite the one dragged stays put; the window never gets smaller than the minimum.
    if (movesLeft(type)) {
        g.setLeft(global.x());
        // QRect's right edge is left + width - 1. With left 100, width 400 and minimum 300, the
        // right edge is 499; a drag to 300 would leave 200, so left becomes 499 - 300 + 1 = 200.
        if (g.width() < minimum.width())
            g.setLeft(g.right() - minimum.width() + 1);
    }
    if (movesRight(type)) {
        g.setRight(global.x());
        if (g.width() < minimum.width())
            g.setRight(g.left() + minimum.width() - 1);
    }
    if (movesTop(type)) {
        g.setTop(global.y());
        if (g.height() < minimum.height())
            g.setTop(g.bottom() - minimum.height() + 1);
    }
    if (movesBottom(type)) {
        g.setBottom(global.y());
        if (g.height() < minimum.height())
            g.setBottom(g.top() + minimum.height() - 1);
    }
    // Dragging on past the minimum yields the same rectangle and ends here.
    if (g != windowGeometry())
        applyWindowGeometry(g);
}

} // namespace TavrimelApp
