/*
 * Opens a private XCB connection at construction and closes it at destruction, keeping it only
 * once its default screen is found.
 */
#include "desktop/platform/xcbconnection.h"

#include <QGuiApplication>

namespace KivDesktopCapturer {

XcbConnection::XcbConnection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    int screenNumber = 0;
    xcb_connection_t *candidate = xcb_connect(nullptr, &screenNumber);
    // xcb_connect() never returns null; a failed attempt still gives an object that must be
    // disconnected to free it.
    if (xcb_connection_has_error(candidate)) {
        xcb_disconnect(candidate);
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(candidate));
    for (int i = 0; it.rem && i < screenNumber; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(candidate);
        return;
    }
    connection = candidate;
    defaultScreen = it.data;
}

XcbConnection::~XcbConnection()
{
    if (connection)
        xcb_disconnect(connection);
}

} // namespace KivDesktopCapturer
