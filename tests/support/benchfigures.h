#pragma once

// How the benchmarks sum up a series of figures: percentiles, a one-line summary and the report
// line with a target.

#include <QString>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace KivBench {

// Nearest-rank percentile, share in [0, 1]; 0 for no values.
inline double percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(share * double(values.size() - 1) + 0.5))];
}

// "median .. unit, p99 .. unit, spread .. .. unit over n samples"; upper picks the high percentile.
inline QString quantiles(std::vector<double> values, const QString &unit, int decimals = 0, double upper = 0.99)
{
    if (values.empty())
        return QStringLiteral("no samples");
    std::sort(values.begin(), values.end());
    return QStringLiteral("median %1 %5, p%7 %2 %5, spread %3 .. %4 %5 over %6 samples")
        .arg(percentile(values, 0.5), 0, 'f', decimals)
        .arg(percentile(values, upper), 0, 'f', decimals)
        .arg(values.front(), 0, 'f', decimals)
        .arg(values.back(), 0, 'f', decimals)
        .arg(unit)
        .arg(values.size())
        .arg(qRound(upper * 100));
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
