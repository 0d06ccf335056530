// How the thread timers keep time on the machine's steady clock: the interval between two ticks as
// a directly connected slot reads it, and how late each tick comes after it was due. The tests
// check the timers' schedules on a clock they move by hand; these are the real-time figures.
#include "benchfigures.h"
#include "utility/asyntimer.h"
#include "utility/qtthreadtimer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QTextStream>
#include <QThread>

#include <vector>

using KivQtCommonLib::QtThreadTimer;

namespace {

// Tick times in microseconds on the steady clock, read in the slot on the timer's thread.
class TickTimes
{
public:
    void record()
    {
        QMutexLocker locker(&mutex);
        if (int(times.size()) < wanted)
            times.push_back(clock.nsecsElapsed() / 1000.0);
    }
    void expect(int count)
    {
        QMutexLocker locker(&mutex);
        times.clear();
        wanted = count;
        clock.start();
    }
    bool done()
    {
        QMutexLocker locker(&mutex);
        return int(times.size()) >= wanted;
    }
    std::vector<double> taken()
    {
        QMutexLocker locker(&mutex);
        return times;
    }

private:
    QMutex mutex;
    QElapsedTimer clock;
    std::vector<double> times;
    int wanted = 0;
};

bool waitUntilDone(TickTimes &ticks, int boundMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!ticks.done()) {
        if (waited.elapsed() > boundMs)
            return false;
        QThread::msleep(5);
    }
    return true;
}

struct Series
{
    std::vector<double> intervalsMs;
    std::vector<double> lateMs;
};

// Adds the ticks of one run: the gaps between them, and each tick's lateness against the
// interval counted from the tick before (the first from the start).
void add(Series &series, const std::vector<double> &ticksUs, double startUs, int intervalMs)
{
    double previous = startUs;
    for (size_t i = 0; i < ticksUs.size(); ++i) {
        if (i > 0)
            series.intervalsMs.push_back((ticksUs[i] - ticksUs[i - 1]) / 1000.0);
        series.lateMs.push_back((ticksUs[i] - previous) / 1000.0 - intervalMs);
        previous = ticksUs[i];
    }
}

template<class Timer>
bool measure(Series &series, int rounds, int ticksPerRound, int intervalMs, int firstTicksAtOnce)
{
    for (int round = 0; round < rounds; ++round) {
        Timer timer;
        TickTimes ticks;
        QObject::connect(&timer, &Timer::timeout, &timer, [&ticks] { ticks.record(); }, Qt::DirectConnection);
        // AsynTimer's first tick comes at once and does not count.
        ticks.expect(ticksPerRound + firstTicksAtOnce);
        timer.start(intervalMs);
        const bool done = waitUntilDone(ticks, 60000);
        timer.stop();
        if (!done)
            return false;
        std::vector<double> taken = ticks.taken();
        const double startUs = firstTicksAtOnce ? taken.front() : 0.0;
        taken.erase(taken.begin(), taken.begin() + firstTicksAtOnce);
        add(series, taken, startUs, intervalMs);
    }
    return true;
}

void print(QTextStream &out, const QString &name, const Series &series)
{
    out << "  " << name << " interval as the slot reads it: " << KivBench::quantiles(series.intervalsMs, QStringLiteral("ms"), 2)
        << Qt::endl;
    out << "  " << name << " lateness after due: " << KivBench::quantiles(series.lateMs, QStringLiteral("ms"), 2)
        << Qt::endl;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool small = app.arguments().contains(QStringLiteral("--small"));
    const int rounds = small ? 1 : 5;
    const int ticksPerRound = small ? 5 : 40;
    QTextStream out(stdout);
    out << "bench_timers " << (small ? "small" : "full") << " size: " << rounds << " rounds of " << ticksPerRound
        << " ticks; hardware threads " << QThread::idealThreadCount() << "; one timer thread at a time" << Qt::endl;

    Series threadTimer;
    if (!measure<QtThreadTimer>(threadTimer, rounds, ticksPerRound, QtThreadTimer::MinIntervalMs, 0)) {
        out << "bench_timers: QtThreadTimer did not tick within 60 s" << Qt::endl;
        return 1;
    }
    print(out, QStringLiteral("QtThreadTimer (%1 ms)").arg(QtThreadTimer::MinIntervalMs), threadTimer);

    Series asynTimer;
    if (!measure<AsynTimer>(asynTimer, rounds, ticksPerRound, 100, 1)) {
        out << "bench_timers: AsynTimer did not tick within 60 s" << Qt::endl;
        return 1;
    }
    print(out, QStringLiteral("AsynTimer (100 ms)"), asynTimer);
    return 0;
}
