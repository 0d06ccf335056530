/*
 * Tracks whether an X11 compositing manager is running and fills a solid colour behind translucent
 * windows while none is. The state is read when the single tracker is created and again after
 * XFixes selection events; a change goes out as activeChanged. The backdrop filters repaint their
 * window on that signal and ask isActive at each paint. Off X11 the tracker keeps its initial
 * active state and installs no event filter, so nothing is filled.
 */
#include "kivappcompositing.h"

#include "kivqtlogger.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>

namespace TavrimelApp {

namespace {

// The XFixes event that tells a selection changed owner; a compositing manager owns "_NET_WM_CM_Sn".
constexpr int XFixesSelectionNotify = 0;

// The X server assigns extension event codes at run time, so the code is the extension's first
// event plus the offset; -1 means no connection, no reply or no XFixes.
int xfixesSelectionNotifyType()
{
    xcb_connection_t *connection = QX11Info::connection();
    if (!connection)
        return -1;
    static const char name[] = "XFIXES";
    xcb_query_extension_reply_t *reply =
        xcb_query_extension_reply(connection, xcb_query_extension(connection, sizeof(name) - 1, name), nullptr);
    const int type = reply && reply->present ? reply->first_event + XFixesSelectionNotify : -1;
    // xcb hands the reply over in malloc memory; free also accepts the null of a failed query.
    std::free(reply);
    return type;
}

class OpaqueBackdrop : public QObject
{
public:
    OpaqueBackdrop(QWidget *window, const QColor &colour)
        : QObject(window)
        , m_window(window)
        , m_colour(colour)
    {
        // The window is the connection's context, so the connection ends with the window that the
        // lambda captures.
        connect(KivAppCompositing::instance(), &KivAppCompositing::activeChanged, window, [window] { window->update(); });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window's own paint comes after this and draws over the colour.
        if (watched == m_window && event->type() == QEvent::Paint && !KivAppCompositing::instance()->isActive()) {
            QPainter painter(m_window);
            painter.fillRect(m_window->rect(), m_colour);
        }
        return false;
    }

private:
    QWidget *m_window;
    QColor m_colour;
};

} // namespace

KivAppCompositing::KivAppCompositing()
    : QObject(QCoreApplication::instance())
{
    if (!QX11Info::isPlatformX11())
        return;
    m_active = QX11Info::isCompositingManagerRunning();
    m_selectionNotifyType = xfixesSelectionNotifyType();
    if (m_selectionNotifyType >= 0)
        QCoreApplication::instance()->installNativeEventFilter(this);
    KIV_LOG_WARN(QStringLiteral("compositing manager running: %1").arg(m_active ? 1 : 0));
}

KivAppCompositing *KivAppCompositing::instance()
{
    // The tracker is a child of the application object and dies with it; the QPointer then turns
    // null and the next call makes a new tracker.
    static QPointer<KivAppCompositing> s_instance;
    if (!s_instance)
        s_instance = new KivAppCompositing();
    return s_instance;
}

bool KivAppCompositing::isActive() const
{
    return m_active;
}

bool KivAppCompositing::nativeEventFilter(const QByteArray &eventType, void *message, long *)
{
    // One queued recheck reads the latest state, so it serves for further events that arrive
    // before it runs.
    if (eventType != "xcb_generic_event_t" || m_recheckQueued)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit only marks events sent by another client, so it is masked off: 0xd7 becomes
    // 0x57.
    if ((event->response_type & 0x7f) == m_selectionNotifyType) {
        // The platform reads the same event after this filter; ask it once it has.
        m_recheckQueued = true;
        QMetaObject::invokeMethod(this, &KivAppCompositing::recheck, Qt::QueuedConnection);
    }
    return false;
}

void KivAppCompositing::recheck()
{
    m_recheckQueued = false;
    const bool active = QX11Info::isCompositingManagerRunning();
    if (active == m_active)
        return;
    m_active = active;
    KIV_LOG_WARN(QStringLiteral("compositing manager running: %1").arg(m_active ? 1 : 0));
    emit activeChanged(m_active);
}

void keepWindowOpaqueWithoutCompositing(QWidget *window, const QColor &colour)
{
    // The window owns the filter, which goes when the window does.
    window->installEventFilter(new OpaqueBackdrop(window, colour));
}

} // namespace TavrimelApp
