#pragma once

// A grabber with scripted screens: each screen's picture is one colour, and every grabbed area
// is recorded.

#include "desktop/platform/screengrabber.h"

#include <QColor>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <atomic>
#include <memory>

namespace KivTest {

class FakeGrabs
{
public:
    QList<QRect> takeAreas()
    {
        QMutexLocker locker(&mutex);
        return std::exchange(areas, {});
    }

    void record(const QRect &area)
    {
        QMutexLocker locker(&mutex);
        areas.append(area);
    }

    std::atomic<bool> failing{false};
    // While set, grabs wait in the middle, as a slow grab does; `waiting` counts them.
    std::atomic<bool> holding{false};
    std::atomic<int> waiting{0};

private:
    QMutex mutex;
    QList<QRect> areas;
};

class FakeScreenGrabber : public KivDesktopCapturer::ScreenGrabber
{
public:
    FakeScreenGrabber(const QList<KivDesktopCapturer::NamedScreen> &screens, std::shared_ptr<FakeGrabs> grabs)
        : fakeScreens(screens), grabs(std::move(grabs))
    {
    }

    QList<KivDesktopCapturer::NamedScreen> screens() override { return fakeScreens; }

    bool grabScreen(const QRect &area, QImage &image) override
    {
        grabs->record(area);
        if (grabs->holding) {
            ++grabs->waiting;
            while (grabs->holding)
                QThread::msleep(1);
            --grabs->waiting;
        }
        if (grabs->failing)
            return false;
        image = QImage(area.size(), QImage::Format_RGB32);
        image.fill(colorOf(area));
        return true;
    }

    // A colour per area, so a test can tell the pictures apart.
    static QColor colorOf(const QRect &area) { return QColor::fromHsv((area.x() / 8) % 360, 255, 255); }

private:
    QList<KivDesktopCapturer::NamedScreen> fakeScreens;
    std::shared_ptr<FakeGrabs> grabs;
};

} // namespace KivTest
