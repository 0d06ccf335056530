#pragma once

#include <QList>

namespace KivDesktopCapturer {

// Follows the level of the analysed blocks: whether the music is silent, the brightness the
// lights follow (the level against the last 64 blocks) and which of those blocks was loudest.
class MusicLevelTracker
{
public:
    static constexpr int HistoryLength = 64;
    static constexpr int SilentBright = 1;

    // Takes one block's level and the largest weighted value of its spectrum. False when the
    // block counts as silent (the brightness drops to 1 and the history stays as it was).
    bool takeLevel(double level, double maxValue);
    // A block that could not be analysed counts as silent.
    void takeSilence() { m_currentBright = SilentBright; }

    int currentBright() const { return m_currentBright; }
    int maxVolumeIndex() const { return m_maxVolumeIndex; }
    double maxVolume() const { return m_maxVolume; }
    const QList<double> &volumeHistory() const { return m_volumeHistory; }

private:
    QList<double> m_volumeHistory;
    double m_maxVolume = 0;
    int m_maxVolumeIndex = 0;
    int m_currentBright = 5;
};

} // namespace KivDesktopCapturer
