/*
 * Sorts weighted FFT bins into logarithmic bands and scales them to bytes against current and
 * recent peaks. For each block the caller runs reset, add in rising frequency and then finish,
 * which produces the bytes. reset clears only the block's own values; the peak and frame histories
 * live on, since scaling and smoothing over time depend on them. The message functions wrap the
 * bytes, or the lack of a sound source, in a protobuf message.
 */
#include "audio/audiofrequencyspectrumhelper.h"

#include "kivapprunoptioncache.pb.h"
#include "kivprotobytes.h"
#include "kivqtlogger.h"

#include <algorithm>
#include <cmath>

namespace KivDesktopCapturer {

namespace {

constexpr int LowestEdge = 100;
constexpr double HighestToLowest = 200.0;
// Lower bound of the scale, so faint sound stays dim: a band value of 100 alone gives 100 / 1000 *
// 255, cut to 25, instead of 255.
constexpr double PeakFloor = 1000.0;
constexpr int PeakHistoryLength = 64;
constexpr double PeakHistoryWeight = 0.8;
constexpr int FrameHistoryLength = 3;
constexpr int BandKernel[] = {1, 2, 3, 5, 3, 2, 1};
constexpr int BandKernelRadius = 3;

} // namespace

QList<int> AudioFrequencySpectrumHelper::bandEdges(int bandCount)
{
    QList<int> edges;
    if (bandCount <= 0)
        return edges;
    // Single precision on purpose: the edges (and so the bands the lights expect) come from it.
    const float exponent = float(std::log2(HighestToLowest) / bandCount);
    const float step = float(std::pow(2.0f, exponent));
    int edge = LowestEdge;
    for (int i = 0; i < bandCount; ++i) {
        // Each edge grows from the one already cut to an integer. With 16 bands the step is about
        // 1.3926, giving 139, 193, 268 and so on; the cuts leave the last edge below 20 kHz.
        edge = int(float(edge) * step);
        edges.append(edge);
    }
    return edges;
}

AudioFrequencySpectrumHelper::AudioFrequencySpectrumHelper(int bandCount, bool smoothed)
    : m_bandEdges(bandEdges(bandCount)), m_smoothed(smoothed), m_peak(PeakFloor)
{
}

void AudioFrequencySpectrumHelper::reset()
{
    m_bandValues.clear();
    m_bandIndex = 0;
    m_peak = PeakFloor;
}

void AudioFrequencySpectrumHelper::add(double frequency, double value)
{
    // The band index only moves forward, which is why frequencies must rise. With 80 bands the
    // edges start 106, 113, 120, 128, 136, so a first bin at 129 Hz moves the index to 4, yet its
    // value is appended at position 0.
    while (m_bandIndex < m_bandEdges.size()) {
        m_peak = std::max(m_peak, value);
        if (frequency <= m_bandEdges.at(m_bandIndex))
            break;
        ++m_bandIndex;
    }
    // Bins above the last edge belong to no band.
    if (m_bandIndex >= m_bandEdges.size())
        return;
    if (m_bandValues.size() <= m_bandIndex)
        m_bandValues.append(value);
    else
        m_bandValues[m_bandIndex] = std::max(m_bandValues.at(m_bandIndex), value);
}

void AudioFrequencySpectrumHelper::finish()
{
    // Appended before the average is taken, so the division below never meets an empty history.
    m_peakHistory.append(m_peak);
    while (m_peakHistory.size() > PeakHistoryLength)
        m_peakHistory.removeFirst();
    double sum = 0;
    for (const double peak : qAsConst(m_peakHistory))
        sum += peak;
    // Keeps a quiet block after loud ones dim: 63 peaks of 5000 and one of 1000 average 4937.5,
    // and 0.8 of that is 3950, so a value of 1000 becomes 64.
    const double reference = std::max(m_peak, PeakHistoryWeight * sum / m_peakHistory.size());

    m_bytes.clear();
    m_bytes.reserve(m_bandValues.size());
    for (const double value : qAsConst(m_bandValues))
        m_bytes.append(uchar(std::clamp(std::trunc(value / reference * 255.0), 0.0, 255.0)));

    if (m_smoothed) {
        smoothOverTime();
        smoothOverBands();
    }
}

void AudioFrequencySpectrumHelper::smoothOverTime()
{
    // The history takes the bytes before smoothing; otherwise old blocks would be averaged in
    // again and again.
    m_frameHistory.append(m_bytes);
    while (m_frameHistory.size() > FrameHistoryLength)
        m_frameHistory.removeFirst();
    QVector<qint64> sums(m_bytes.size(), 0);
    qint64 totalWeight = 0;
    for (int frame = 0; frame < m_frameHistory.size(); ++frame) {
        // The newest block weighs most: 30, 60, 90 from old to new give (30 + 120 + 270) / 6 = 70.
        const int weight = frame + 1;
        totalWeight += weight;
        const QList<uchar> &bytes = m_frameHistory.at(frame);
        // Blocks can differ in their number of bands; a missing band counts as 0 at full weight.
        const int count = std::min(bytes.size(), m_bytes.size());
        for (int j = 0; j < count; ++j)
            sums[j] += qint64(weight) * bytes.at(j);
    }
    for (int j = 0; j < m_bytes.size(); ++j)
        m_bytes[j] = uchar(sums.at(j) / totalWeight);
}

void AudioFrequencySpectrumHelper::smoothOverBands()
{
    // In place: the taps below a band read values this pass has already smoothed.
    const int count = m_bytes.size();
    for (int band = 0; band < count; ++band) {
        int sum = 0;
        int weights = 0;
        for (int tap = 0; tap < int(std::size(BandKernel)); ++tap) {
            const int at = band - BandKernelRadius + tap;
            // Taps outside the list are left out of the weights too, so the end bands don't
            // darken. Band 0 of 110, 0, 0, 0, 0 becomes 550 / 11 = 50, and band 1 then reads that
            // 50: 150 / 14 = 10.
            if (at < 0 || at >= count)
                continue;
            sum += BandKernel[tap] * m_bytes.at(at);
            weights += BandKernel[tap];
        }
        m_bytes[band] = uchar(sum / weights);
    }
}

namespace {

QByteArray serializeSpectrum(const proto_tavrimel::protoAudioSpectrum &message)
{
    bool ok = false;
    const QByteArray bytes = Tavrimel::KivProtoBytes::serialize(message, ok);
    if (!ok) {
        KIV_LOG_ERROR(QStringLiteral("AudioFrequencySpectrumHelper SerializeToArray failed"));
        return QByteArray();
    }
    return bytes;
}

} // namespace

QByteArray AudioFrequencySpectrumHelper::spectrumMessage() const
{
    proto_tavrimel::protoAudioSpectrum message;
    for (const uchar byte : m_bytes)
        message.add_spectrum_datas(byte);
    return serializeSpectrum(message);
}

QByteArray AudioFrequencySpectrumHelper::noSoundSourceMessage()
{
    proto_tavrimel::protoAudioSpectrum message;
    message.set_no_sound_source(true);
    return serializeSpectrum(message);
}

} // namespace KivDesktopCapturer
