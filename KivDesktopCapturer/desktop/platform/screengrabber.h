#pragma once

#include "desktop/platform/qtscreensnapshot.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <memory>

namespace KivDesktopCapturer {

// Takes pictures of the screens for the grabber's thread.
class ScreenGrabber
{
public:
    virtual ~ScreenGrabber() = default;

    // The screens that can be grabbed, in Qt's order.
    virtual QList<NamedScreen> screens() { return QtScreenSnapshot::current().screens; }
    // A picture of the area (virtual-desktop coordinates) as a Format_RGB32 image.
    virtual bool grabScreen(const QRect &area, QImage &image) = 0;

    // X11 shared memory where the display offers it, Qt's grab otherwise.
    static std::unique_ptr<ScreenGrabber> create();
};

// Qt's own grab of the display.
class QtScreenGrabber : public ScreenGrabber
{
public:
    bool grabScreen(const QRect &area, QImage &image) override;
};

// The X server copies the area into a shared-memory segment that it hands over as a file
// descriptor (no System V segment), so a grab costs one request and one copy.
class XShmScreenGrabber : public ScreenGrabber
{
public:
    XShmScreenGrabber();
    ~XShmScreenGrabber() override;

    // False without an X display, without the extension's segment passing, or with a root
    // visual other than 24/32-bit TrueColor; the reason says which.
    bool isUsable() const;
    QString unusableReason() const;

    bool grabScreen(const QRect &area, QImage &image) override;

private:
    class Impl;
    std::unique_ptr<Impl> impl;
};

// Shared memory while it works; Qt's grab for good after the first failure, logged once.
class FallbackScreenGrabber : public ScreenGrabber
{
public:
    FallbackScreenGrabber(std::unique_ptr<XShmScreenGrabber> preferred);

    bool grabScreen(const QRect &area, QImage &image) override;

private:
    std::unique_ptr<XShmScreenGrabber> preferred;
    QtScreenGrabber fallback;
};

} // namespace KivDesktopCapturer
