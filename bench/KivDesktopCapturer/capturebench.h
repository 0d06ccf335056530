#pragma once

// What the capture program's benchmarks share: a scope guard, percentile lines, a process's CPU
// time from /proc and the time a simulated light recorded a message.

#include "benchfigures.h"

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

// "median .., p95 .., spread .. .. unit over n samples".
inline QString percentiles(std::vector<double> values, const char *unit, int decimals = 0)
{
    return quantiles(std::move(values), QLatin1String(unit), decimals, 0.95);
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
