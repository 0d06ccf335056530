#pragma once

#include <xcb/xcb.h>

namespace KivDesktopCapturer {

// A connection of our own to the X display that Qt shows the program on; none when Qt runs on
// another platform (offscreen, Wayland) or the display cannot be reached.
class XcbConnection
{
public:
    XcbConnection();
    ~XcbConnection();

    XcbConnection(const XcbConnection &) = delete;
    XcbConnection &operator=(const XcbConnection &) = delete;

    bool isConnected() const { return connection != nullptr; }
    xcb_connection_t *handle() const { return connection; }
    xcb_screen_t *screen() const { return defaultScreen; }
    xcb_window_t root() const { return defaultScreen ? defaultScreen->root : XCB_NONE; }

private:
    xcb_connection_t *connection = nullptr;
    xcb_screen_t *defaultScreen = nullptr;
};

} // namespace KivDesktopCapturer
