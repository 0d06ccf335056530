/*
 * Answers the screen watcher's questions about monitors and the virtual desktop, from the X server
 * if it can list monitors and from Qt's screen snapshot otherwise. create() makes that choice
 * once, by testing the connection and the RandR version. The X variant inherits from the Qt one,
 * so qtScreens() comes from Qt in both cases. Its other answers are fresh round trips to the
 * server, with nothing cached between calls.
 */
#include "desktop/platform/displaysystem.h"

#include "desktop/platform/xcbconnection.h"

#include <xcb/randr.h>

#include <cstdlib>

namespace KivDesktopCapturer {

namespace {

constexpr double MillimetresPerInch = 25.4;

// Frees an xcb reply or error at the end of its scope.
template<typename T>
struct XcbReply
{
    // One holder per reply: a copy of this struct would free the same memory again.
    T *data = nullptr;
    ~XcbReply() { std::free(data); }
    T *operator->() const { return data; }
    explicit operator bool() const { return data != nullptr; }
};

// Qt's screens only: what a session without X offers. No devices, so the watcher falls back to
// Qt's screens unless there are none.
class QtDisplaySystem : public DisplaySystem
{
public:
    QtScreenList qtScreens() override { return QtScreenSnapshot::current(); }

    int monitorCount() override { return QtScreenSnapshot::current().screens.size(); }

    // Bounding box of all screens. 1920x1080 at 0,0 and 1280x1024 at 1920,0 give 3200x1080;
    // without screens the rectangle stays null.
    QRect virtualDesktop() override
    {
        QRect united;
        const QList<NamedScreen> screens = QtScreenSnapshot::current().screens;
        for (const NamedScreen &screen : screens)
            united = united.united(screen.geometry);
        return united;
    }

    QList<DisplayDevice> displayDevices(int &lastError) override
    {
        lastError = 0;
        return {};
    }
};

// The X display: XRandR monitors, and the root window as the virtual desktop.
class XRandrDisplaySystem : public QtDisplaySystem
{
public:
    // Expects a connection that create() has found connected and able to list monitors.
    explicit XRandrDisplaySystem(std::unique_ptr<XcbConnection> x) : x(std::move(x)) {}

    // Runs the full monitor query, names included; a failed query counts as 0.
    int monitorCount() override
    {
        int error = 0;
        return monitors(error).size();
    }

    // Returns a null rectangle when the server does not answer the geometry request.
    QRect virtualDesktop() override
    {
        xcb_generic_error_t *error = nullptr;
        XcbReply<xcb_get_geometry_reply_t> geometry{
            xcb_get_geometry_reply(x->handle(), xcb_get_geometry(x->handle(), x->root()), &error)};
        std::free(error);
        return geometry ? QRect(geometry->x, geometry->y, geometry->width, geometry->height) : QRect();
    }

    QList<DisplayDevice> displayDevices(int &lastError) override { return monitors(lastError); }

private:
    // Asks for active monitors only (the final argument 1), then makes one more round trip per
    // monitor for its name. A failed query gives an empty list with the error code in lastError.
    QList<DisplayDevice> monitors(int &lastError)
    {
        QList<DisplayDevice> devices;
        xcb_generic_error_t *error = nullptr;
        XcbReply<xcb_randr_get_monitors_reply_t> reply{
            xcb_randr_get_monitors_reply(x->handle(), xcb_randr_get_monitors(x->handle(), x->root(), 1), &error)};
        lastError = error ? error->error_code : 0;
        std::free(error);
        if (!reply)
            return devices;
        // Entries vary in length, so they must be walked with the iterator, and they point into
        // the reply, which has to live until the loop ends.
        for (xcb_randr_monitor_info_iterator_t it = xcb_randr_get_monitors_monitors_iterator(reply.data); it.rem;
             xcb_randr_monitor_info_next(&it)) {
            const xcb_randr_monitor_info_t *monitor = it.data;
            DisplayDevice device;
            device.name = atomName(monitor->name, lastError);
            device.geometry = QRect(monitor->x, monitor->y, monitor->width, monitor->height);
            // 1920 pixels over 527 mm give 1920 * 25.4 / 527, about 92.5. A monitor that reports
            // no width keeps dpi 0, which also avoids dividing by zero.
            if (monitor->width_in_millimeters > 0)
                device.dpi = monitor->width * MillimetresPerInch / monitor->width_in_millimeters;
            devices.append(device);
        }
        return devices;
    }

    QString atomName(xcb_atom_t atom, int &lastError)
    {
        xcb_generic_error_t *error = nullptr;
        XcbReply<xcb_get_atom_name_reply_t> reply{
            xcb_get_atom_name_reply(x->handle(), xcb_get_atom_name(x->handle(), atom), &error)};
        // Written on failure only, so an error survives the names that are read successfully after
        // it. The monitor is still listed, with an empty name.
        if (error)
            lastError = error->error_code;
        std::free(error);
        if (!reply)
            return QString();
        // The name in the reply has no terminating zero, hence the explicit length.
        return QString::fromUtf8(xcb_get_atom_name_name(reply.data), xcb_get_atom_name_name_length(reply.data));
    }

    std::unique_ptr<XcbConnection> x;
};

bool hasMonitorQueries(const XcbConnection &x)
{
    // Owned by the connection's cache, so unlike the replies it must not be freed.
    const xcb_query_extension_reply_t *extension = xcb_get_extension_data(x.handle(), &xcb_randr_id);
    if (!extension || !extension->present)
        return false;
    xcb_generic_error_t *error = nullptr;
    XcbReply<xcb_randr_query_version_reply_t> version{xcb_randr_query_version_reply(
        x.handle(), xcb_randr_query_version(x.handle(), XCB_RANDR_MAJOR_VERSION, XCB_RANDR_MINOR_VERSION), &error)};
    std::free(error);
    // Monitors came with RandR 1.5.
    return version && (version->major_version > 1 || (version->major_version == 1 && version->minor_version >= 5));
}

} // namespace

std::unique_ptr<DisplaySystem> DisplaySystem::create()
{
    // Qt's first look at the screens happens here, on the GUI thread.
    QtScreenSnapshot::current();
    auto x = std::make_unique<XcbConnection>();
    if (x->isConnected() && hasMonitorQueries(*x))
        return std::make_unique<XRandrDisplaySystem>(std::move(x));
    // The unused connection is closed when x goes out of scope.
    return std::make_unique<QtDisplaySystem>();
}

} // namespace KivDesktopCapturer
