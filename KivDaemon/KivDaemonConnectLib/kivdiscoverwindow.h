#pragma once

#include <QtGlobal>

#include <functional>

namespace KivDaemonConnectLib {

// A discovery window: open for a number of seconds from its latest opening. Not thread-safe.
class KivDiscoverWindow
{
public:
    using Clock = std::function<qint64()>;

    // Without a clock the window uses the monotonic clock in milliseconds.
    explicit KivDiscoverWindow(Clock clock = Clock());

    bool open(int seconds);
    // 1 while open, else 0; a window found elapsed is closed.
    int takeState();
    qint64 lengthMs() const { return discoverTimeLength; }

private:
    Clock clock;
    qint64 openedAt = 0;
    qint64 discoverTimeLength = 0;
};

} // namespace KivDaemonConnectLib
