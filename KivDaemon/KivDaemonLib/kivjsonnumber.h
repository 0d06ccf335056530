#pragma once

#include <QJsonValue>

#include <cmath>
#include <limits>

namespace KivDaemonLib {

// A JSON number as an integer in [low, high]; anything that is not a finite number reads as 0.
inline qint64 jsonNumber(const QJsonValue &value, qint64 low, qint64 high)
{
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return 0;
    if (number <= double(low))
        return low;
    if (number >= double(high))
        return high;
    return qint64(number);
}

inline int jsonInt(const QJsonValue &value)
{
    return int(jsonNumber(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

inline quint32 jsonUInt(const QJsonValue &value)
{
    return quint32(jsonNumber(value, 0, std::numeric_limits<quint32>::max()));
}

} // namespace KivDaemonLib
