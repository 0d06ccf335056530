/*
 * Backs the editor's clock with a monotonic timer and Qt's single-shot timers, through one
 * instance shared by the whole process.
 */
#include "kivdeviceeditclock.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

namespace TavrimelApp {

namespace {

class SystemClock : public KivDeviceEditClock
{
public:
    SystemClock() { monotonic.start(); }

    qint64 nowMs() const override { return monotonic.elapsed(); }

    void callLater(int ms, QObject *context, std::function<void()> action) override
    {
        QTimer::singleShot(ms, context, std::move(action));
    }

private:
    QElapsedTimer monotonic;
};

} // namespace

KivDeviceEditClock *KivDeviceEditClock::system()
{
    // Built at the first call and counting from then, so only differences between readings carry
    // meaning.
    static SystemClock clock;
    return &clock;
}

} // namespace TavrimelApp
