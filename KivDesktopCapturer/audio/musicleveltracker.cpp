/*
 * Judges each block's level against the loudest level so far and a short history to set the
 * brightness. Silent blocks return early, so the history and the loudest index describe audible
 * blocks. m_maxVolume never falls, which means that one very loud block raises the silence
 * threshold for the tracker's lifetime.
 */
#include "audio/musicleveltracker.h"

#include "kivqtlogger.h"

#include <algorithm>
#include <cmath>

namespace KivDesktopCapturer {

namespace {

constexpr double MinThreshold = 100.0;
constexpr double ThresholdShare = 100.0;
constexpr double PeakShare = 10000.0;
constexpr int MinBright = 2;
constexpr int MaxBright = 100;

} // namespace

bool MusicLevelTracker::takeLevel(double level, double maxValue)
{
    // A loudest level of 50000 gives a threshold of 500; up to 10000 it stays at 100.
    const double threshold = std::max(m_maxVolume / ThresholdShare, MinThreshold);
    m_maxVolume = std::max(m_maxVolume, level);
    if (level < maxValue / PeakShare || level < threshold) {
        takeSilence();
        return false;
    }

    m_volumeHistory.append(level);
    while (m_volumeHistory.size() > HistoryLength)
        m_volumeHistory.removeFirst();
    double lowest = m_volumeHistory.first();
    double highest = lowest;
    m_maxVolumeIndex = 0;
    for (int i = 0; i < m_volumeHistory.size(); ++i) {
        const double value = m_volumeHistory.at(i);
        lowest = std::min(lowest, value);
        // A later equal value wins.
        if (value >= highest) {
            highest = value;
            m_maxVolumeIndex = i;
        }
    }

    // The floor of 1 avoids dividing zero by zero: a steady level gives 1 / 1 and full brightness.
    const double num = std::max(level - lowest, 1.0);
    const double den = std::max(highest - lowest, num);
    const double ratio = num / den;
    // Level 300 between 100 and 500 gives the ratio 0.5, and 0.25 * 255 truncates to 63. Ratios
    // from about 0.63 up reach the limit of 100.
    const int bright = int(std::trunc(ratio * ratio * 255.0));
    KIV_LOG_DEBUG(QStringLiteral("volum[%1] maxVolumn[%2] bright[%3] currentBright[%4]")
                      .arg(num)
                      .arg(den)
                      .arg(bright)
                      .arg(m_currentBright));
    m_currentBright = std::clamp(bright, MinBright, MaxBright);
    return true;
}

} // namespace KivDesktopCapturer
