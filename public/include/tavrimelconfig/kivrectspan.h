#pragma once

#include <QtGlobal>

#include <limits>

namespace Tavrimel {

// Qt keeps a rectangle as its start and its far edge, start + size - 1 worked out in that
// order, and gives the size back as their difference: for a rectangle read from a file each step
// must stay within the integer range, else it can be on no screen and Qt's arithmetic on it
// overflows.
inline bool rectSpanFits(int start, int size)
{
    const qint64 end = qint64(start) + size;
    return size > std::numeric_limits<int>::min() && end > std::numeric_limits<int>::min()
           && end <= std::numeric_limits<int>::max();
}

} // namespace Tavrimel
