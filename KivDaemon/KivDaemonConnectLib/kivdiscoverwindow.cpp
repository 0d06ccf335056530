/*
 * Measures a window on a clock in milliseconds; no timer runs, so an elapsed window stays marked
 * open until takeState looks at it.
 */
#include "kivdiscoverwindow.h"

#include <QElapsedTimer>

#include <memory>

namespace KivDaemonConnectLib {

KivDiscoverWindow::KivDiscoverWindow(Clock clock_) : clock(std::move(clock_))
{
    if (!clock) {
        auto timer = std::make_shared<QElapsedTimer>();
        timer->start();
        clock = [timer]() { return timer->elapsed(); };
    }
}

bool KivDiscoverWindow::open(int seconds)
{
    if (seconds < 1)
        return false;
    openedAt = clock();
    discoverTimeLength = qint64(seconds) * 1000;
    return true;
}

int KivDiscoverWindow::takeState()
{
    // After open(2), 2000 ms still counts as open and 2001 closes it.
    if (discoverTimeLength > 0 && clock() - openedAt > discoverTimeLength)
        discoverTimeLength = 0;
    return discoverTimeLength > 0 ? 1 : 0;
}

} // namespace KivDaemonConnectLib
