#pragma once

#include "desktop/platform/screengrabber.h"
#include "utility/qtthreadrunmgr.h"

#include <QImage>
#include <QList>
#include <QMutex>
#include <QRect>

#include <atomic>
#include <memory>
#include <vector>

namespace KivDesktopCapturer {

// One grabbed screen: its picture (32 bits per pixel) and where it lies in the virtual desktop.
// A copy shares the picture's pixels until one side writes.
class ScreenImgInfo
{
public:
    ScreenImgInfo() = default;
    ScreenImgInfo(const QRect &geometry, const QImage &image) : screenGeometry(geometry), screenImage(image) {}

    const QImage &image() const { return screenImage; }
    QRect geometry() const { return screenGeometry; }

    // The rectangle lies wholly inside the screen.
    bool containsRect(const QRect &rect) const;

private:
    QRect screenGeometry;
    QImage screenImage;
};

// The screen grabber of desktop capture: each pass grabs the screens that hold the centre of at
// least one capture rectangle, keeps their pictures and emits grabFinished(), successful or not.
// A pass and the sleep after it take about one grab interval.
class DesktopGrabHelper : public KivQtCommonLib::QtThreadRunMgr
{
    Q_OBJECT

public:
    static constexpr int DefaultGrabIntervalMs = 80;
    static constexpr int MinSleepMs = 10;

    // Until capture rectangles arrive, the screen list is the grab list. Without a grabber it
    // grabs the system's screens.
    explicit DesktopGrabHelper(const QList<QRect> &rects, QObject *parent = nullptr,
                               std::unique_ptr<ScreenGrabber> grabber = nullptr);
    ~DesktopGrabHelper() override;

    void updateRect(const QList<QRect> &rects);

    int grabInterval() const { return interval.load(); }
    void setGrabInterval(int ms) { interval.store(ms); }

    // The last pass's pictures, owned by the grabber and replaced whole by its next pass: hold
    // imagesLock() while reading the list and the pictures.
    QList<ScreenImgInfo *> screenImages() const;
    QMutex *imagesLock() const { return &imagesMutex; }
    bool imagesReady() const { return ready.load(); }

    // The pause after a pass that took grabMs.
    static int sleepAfterGrab(int intervalMs, qint64 grabMs);

signals:
    void grabFinished();

protected:
    void onRunningBegin() override;
    void onRunningElapsed(int *sleepMs) override;
    void onRunningEnd() override;

private:
    qint64 grabScreens();
    bool grabScreenPixmaps(std::vector<std::unique_ptr<ScreenImgInfo>> &grabbed);

    const std::unique_ptr<ScreenGrabber> grabber;

    QMutex rectsLock;
    QList<QRect> grabRects;

    mutable QMutex imagesMutex;
    std::vector<std::unique_ptr<ScreenImgInfo>> images;

    std::atomic<int> interval{DefaultGrabIntervalMs};
    std::atomic<bool> ready{false};
};

} // namespace KivDesktopCapturer
