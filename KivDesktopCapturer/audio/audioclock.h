#pragma once

#include "utility/monotonicclock.h"

#include <QtGlobal>

#include <functional>

namespace KivDesktopCapturer {

// Milliseconds of a steady clock. The music path reads its periods (settings reads, effect
// refreshes, send intervals) through one, so tests can move time by hand.
using AudioClock = std::function<qint64()>;

inline AudioClock steadyAudioClock() { return &KivQtCommonLib::monotonicNowMs; }

// Time since the last restart, on an AudioClock; started at construction.
class AudioElapsedTimer
{
public:
    explicit AudioElapsedTimer(AudioClock clock) : m_clock(std::move(clock)), m_start(m_clock()) {}

    void restart() { m_start = m_clock(); }
    qint64 elapsed() const { return m_clock() - m_start; }

private:
    AudioClock m_clock;
    qint64 m_start;
};

} // namespace KivDesktopCapturer
