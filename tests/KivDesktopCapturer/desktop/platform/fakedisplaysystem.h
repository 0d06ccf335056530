#pragma once

// A display system whose screens a test sets, and changes while the watcher runs.

#include "desktop/platform/displaysystem.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <memory>

namespace KivTest {

struct FakeDisplay
{
    KivDesktopCapturer::QtScreenList qt;
    int monitors = 0;
    QRect desktop;
    QList<KivDesktopCapturer::DisplayDevice> devices;

    // Every screen both as a Qt screen and as a display device, the first one primary.
    static FakeDisplay withScreens(const QList<QRect> &screens)
    {
        FakeDisplay display;
        display.monitors = screens.size();
        for (int i = 0; i < screens.size(); ++i) {
            const QString name = QStringLiteral("screen-%1").arg(i);
            display.qt.screens.append({name, screens.at(i)});
            display.devices.append({name, true, 0, screens.at(i), 96.0});
            display.desktop = display.desktop.united(screens.at(i));
        }
        display.qt.primaryIndex = screens.isEmpty() ? -1 : 0;
        return display;
    }
};

// The watcher owns the system; the test keeps this handle to change what it reports.
class FakeDisplayControl
{
public:
    void set(const FakeDisplay &display)
    {
        QMutexLocker locker(&mutex);
        current = display;
    }

    FakeDisplay get() const
    {
        QMutexLocker locker(&mutex);
        return current;
    }

    // How many checks have read the system so far.
    std::atomic<int> checks{0};

private:
    mutable QMutex mutex;
    FakeDisplay current;
};

class FakeDisplaySystem : public KivDesktopCapturer::DisplaySystem
{
public:
    explicit FakeDisplaySystem(std::shared_ptr<FakeDisplayControl> control) : control(std::move(control)) {}

    KivDesktopCapturer::QtScreenList qtScreens() override
    {
        ++control->checks;
        return control->get().qt;
    }
    int monitorCount() override { return control->get().monitors; }
    QRect virtualDesktop() override { return control->get().desktop; }
    QList<KivDesktopCapturer::DisplayDevice> displayDevices(int &lastError) override
    {
        lastError = 0;
        return control->get().devices;
    }

private:
    std::shared_ptr<FakeDisplayControl> control;
};

} // namespace KivTest
