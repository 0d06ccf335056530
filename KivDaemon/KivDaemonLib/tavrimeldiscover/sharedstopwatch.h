#pragma once

#include <QElapsedTimer>

#include <atomic>

namespace KivDaemonLib {

// A stopwatch that one thread may restart while others read it.
class SharedStopwatch
{
public:
    SharedStopwatch() { clock.start(); }
    void restart() { mark = clock.elapsed(); }
    qint64 elapsed() const { return clock.elapsed() - mark; }

private:
    QElapsedTimer clock;
    std::atomic<qint64> mark{0};
};

} // namespace KivDaemonLib
