/*
 * Chooses how screens are grabbed: X shared memory is tried first, and Qt's slower general path
 * takes over when it cannot be used.
 */
#include "desktop/platform/screengrabber.h"

#include "kivqtlogger.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace KivDesktopCapturer {

std::unique_ptr<ScreenGrabber> ScreenGrabber::create()
{
    return std::make_unique<FallbackScreenGrabber>(std::make_unique<XShmScreenGrabber>());
}

// Leaves the image untouched if there is no screen, the area is empty or Qt returns no picture.
bool QtScreenGrabber::grabScreen(const QRect &area, QImage &image)
{
    // Window 0 is the whole display; the area is in its coordinates.
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || area.isEmpty())
        return false;
    const QPixmap pixmap = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    if (pixmap.isNull())
        return false;
    image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    return !image.isNull();
}

FallbackScreenGrabber::FallbackScreenGrabber(std::unique_ptr<XShmScreenGrabber> preferred)
    : preferred(std::move(preferred))
{
}

// A failed first attempt does not cost the frame, since the same call goes on to Qt. Resetting the
// pointer frees the shared-memory resources and sends later calls straight to Qt.
bool FallbackScreenGrabber::grabScreen(const QRect &area, QImage &image)
{
    if (preferred) {
        if (preferred->isUsable() && preferred->grabScreen(area, image))
            return true;
        const QString reason = preferred->isUsable() ? QStringLiteral("a grab failed") : preferred->unusableReason();
        KIV_LOG_WARN(QStringLiteral("X shared-memory grab not used (%1), grabbing with Qt").arg(reason));
        preferred.reset();
    }
    return fallback.grabScreen(area, image);
}

} // namespace KivDesktopCapturer
