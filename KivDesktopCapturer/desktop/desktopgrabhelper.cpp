/*
 * Runs one grab pass per turn of the worker thread. grabScreens() builds a fresh list of pictures
 * through grabScreenPixmaps(), swaps it in, and its duration then sets the following sleep. Two
 * locks divide the shared state: rectsLock covers the capture rectangles that updateRect()
 * replaces, imagesMutex covers the published pictures. The pictures are dropped when a run begins
 * and ends.
 */
#include "desktop/desktopgrabhelper.h"

#include "kivqtlogger.h"

#include <QElapsedTimer>
#include <QMutexLocker>

namespace KivDesktopCapturer {

bool ScreenImgInfo::containsRect(const QRect &rect) const
{
    // QRect's right() and bottom() name the last pixel inside, so a rectangle that ends on the
    // screen's last column still counts as contained.
    return rect.left() >= screenGeometry.left() && rect.right() <= screenGeometry.right()
           && rect.top() >= screenGeometry.top() && rect.bottom() <= screenGeometry.bottom();
}

DesktopGrabHelper::DesktopGrabHelper(const QList<QRect> &rects, QObject *parent, std::unique_ptr<ScreenGrabber> grabber)
    : QtThreadRunMgr(parent), grabber(grabber ? std::move(grabber) : ScreenGrabber::create()), grabRects(rects)
{
}

// Joined here because the running hooks use members and overrides that are gone once this
// destructor returns.
DesktopGrabHelper::~DesktopGrabHelper() { stopAndJoin(); }

void DesktopGrabHelper::updateRect(const QList<QRect> &rects)
{
    QMutexLocker locker(&rectsLock);
    grabRects = rects;
    KIV_LOG_DEBUG(QStringLiteral("DesktopGrabHelper::updateRect count:%1").arg(rects.size()));
}

// Takes no lock itself: the caller already holds imagesLock(), and a QMutex is not recursive.
QList<ScreenImgInfo *> DesktopGrabHelper::screenImages() const
{
    QList<ScreenImgInfo *> list;
    for (const std::unique_ptr<ScreenImgInfo> &image : images)
        list.append(image.get());
    return list;
}

// With an interval of 80, a 30 ms pass sleeps 50 ms and a 75 ms pass sleeps MinSleepMs, 10,
// instead of 5.
int DesktopGrabHelper::sleepAfterGrab(int intervalMs, qint64 grabMs)
{
    return int(qMax<qint64>(MinSleepMs, qint64(intervalMs) - grabMs));
}

void DesktopGrabHelper::onRunningBegin()
{
    QMutexLocker locker(&imagesMutex);
    images.clear();
}

void DesktopGrabHelper::onRunningElapsed(int *sleepMs)
{
    *sleepMs = sleepAfterGrab(interval.load(), grabScreens());
    // Emitted with no lock held, so a directly connected slot can take imagesLock().
    emit grabFinished();
}

void DesktopGrabHelper::onRunningEnd()
{
    QMutexLocker locker(&imagesMutex);
    images.clear();
}

qint64 DesktopGrabHelper::grabScreens()
{
    QElapsedTimer timer;
    timer.start();
    std::vector<std::unique_ptr<ScreenImgInfo>> grabbed;
    const bool grabbedAny = grabScreenPixmaps(grabbed);
    const int count = int(grabbed.size());
    if (!grabbedAny) {
        KIV_LOG_ERROR(QStringLiteral("grab screens faild"));
    } else {
        QMutexLocker locker(&imagesMutex);
        // The old pictures move into the local list and are freed after the lock is released. A
        // failed pass skips the swap and leaves the previous pictures in place.
        images.swap(grabbed);
        ready.store(true);
    }
    const qint64 elapsed = timer.elapsed();
    KIV_LOG_DEBUG(QStringLiteral("grabScreen time length:%1ms screenCount:%2").arg(elapsed).arg(count));
    return elapsed;
}

bool DesktopGrabHelper::grabScreenPixmaps(std::vector<std::unique_ptr<ScreenImgInfo>> &grabbed)
{
    QMutexLocker locker(&rectsLock);
    const QList<NamedScreen> screens = grabber->screens();
    for (const NamedScreen &screen : screens) {
        for (const QRect &rect : qAsConst(grabRects)) {
            // A rectangle that spans two screens counts for the one that holds its centre.
            if (!screen.geometry.contains(rect.center()))
                continue;
            QElapsedTimer timer;
            timer.start();
            QImage image;
            if (grabber->grabScreen(screen.geometry, image)) {
                grabbed.push_back(std::make_unique<ScreenImgInfo>(screen.geometry, image));
                KIV_LOG_DEBUG(QStringLiteral("grabScreen:%1 elapsed:%2ms").arg(screen.name).arg(timer.elapsed()));
            }
            // One matching rectangle is enough: the screen is tried once per pass, even if that
            // grab failed.
            break;
        }
    }
    return !grabbed.empty();
}

} // namespace KivDesktopCapturer
