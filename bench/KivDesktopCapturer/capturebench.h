#pragma once

// What the capture program's benchmarks share: a scope guard, percentile lines, a process's CPU
// time from /proc and the time a simulated light recorded a message.

#include <QDateTime>
#include <QFile>
#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <functional>
#include <unistd.h>
#include <vector>

namespace KivBench {

// Runs its step when the scope ends, also on an early return.
class AtExit
{
public:
    explicit AtExit(std::function<void()> step) : step(std::move(step)) {}
    ~AtExit() { step(); }

private:
    std::function<void()> step;
};

// "p50 .., p95 .., spread .. .. unit, n samples".
inline QString percentiles(std::vector<double> values, const char *unit, int decimals = 0)
{
    if (values.empty())
        return QStringLiteral("no samples");
    std::sort(values.begin(), values.end());
    const auto at = [&values](double q) { return values[std::min(values.size() - 1, size_t(q * double(values.size())))]; };
    return QStringLiteral("p50 %1 %5, p95 %2 %5, spread %3 .. %4 %5, %6 samples")
        .arg(at(0.5), 0, 'f', decimals)
        .arg(at(0.95), 0, 'f', decimals)
        .arg(values.front(), 0, 'f', decimals)
        .arg(values.back(), 0, 'f', decimals)
        .arg(QLatin1String(unit))
        .arg(values.size());
}

// user + system time of a process, in seconds; -1 when it cannot be read.
inline double cpuSeconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold blanks.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// When a simulated light received a message, in ms since the epoch.
inline qint64 recordTimeMs(const QJsonObject &record)
{
    return QDateTime::fromString(record.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs).toMSecsSinceEpoch();
}

} // namespace KivBench
