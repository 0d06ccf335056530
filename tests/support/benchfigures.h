#pragma once

// How the benchmarks print a series of timings: median, p10-p90 spread, extremes and the target.

#include <QString>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace KivBench {

inline double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[size_t(share * double(values.size() - 1) + 0.5)];
}

inline void report(QTextStream &out, const QString &what, const std::vector<double> &values, const QString &target)
{
    out << QStringLiteral("  %1: median %2 ms, spread p10-p90 %3-%4 ms (min %5, max %6) over %7 runs; target %8")
               .arg(what)
               .arg(percentile(values, 0.5), 0, 'f', 3)
               .arg(percentile(values, 0.1), 0, 'f', 3)
               .arg(percentile(values, 0.9), 0, 'f', 3)
               .arg(percentile(values, 0.0), 0, 'f', 3)
               .arg(percentile(values, 1.0), 0, 'f', 3)
               .arg(values.size())
               .arg(target)
        << Qt::endl;
}

} // namespace KivBench
