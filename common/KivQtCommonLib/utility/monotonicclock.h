#pragma once

#include <QtGlobal>

#include <chrono>

namespace KivQtCommonLib {

// Milliseconds on the steady clock; a plain number that threads can share atomically.
inline qint64 monotonicNowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace KivQtCommonLib
