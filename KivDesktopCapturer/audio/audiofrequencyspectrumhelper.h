#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace KivDesktopCapturer {

// Reduces one block's weighted spectrum to a fixed number of logarithmic bands between 100 Hz and
// 20 kHz, scaled to bytes against the recent peaks. The smoothed variant (the live spectrum) also
// averages over the last three blocks and over neighbouring bands.
//
//   helper.reset();
//   for (each bin) helper.add(frequency, value);   // rising frequencies
//   helper.finish();
//   helper.bytes();                                // 0..255 per band
class AudioFrequencySpectrumHelper
{
public:
    AudioFrequencySpectrumHelper(int bandCount, bool smoothed);
    virtual ~AudioFrequencySpectrumHelper() = default;

    // Upper frequency of each band, in Hz.
    static QList<int> bandEdges(int bandCount);

    void reset();
    // Values arrive in rising frequency. A value goes into the band of the last one added until
    // the list of band values has caught up with its own band (appended, not placed).
    void add(double frequency, double value);
    void finish();

    const QList<int> &edges() const { return m_bandEdges; }
    const QList<double> &bandValues() const { return m_bandValues; }
    const QList<uchar> &bytes() const { return m_bytes; }
    double peak() const { return m_peak; }

    // The serialised spectrum message: one element per byte. Empty (logged) when it cannot be
    // serialised.
    QByteArray spectrumMessage() const;
    // The message that tells the spectrum's readers there is no sound output to capture.
    static QByteArray noSoundSourceMessage();

private:
    void smoothOverTime();
    void smoothOverBands();

    const QList<int> m_bandEdges;
    const bool m_smoothed;
    QList<double> m_bandValues;
    double m_peak = 0;
    QList<double> m_peakHistory;
    QList<uchar> m_bytes;
    QList<QList<uchar>> m_frameHistory;
    int m_bandIndex = 0;
};

} // namespace KivDesktopCapturer
