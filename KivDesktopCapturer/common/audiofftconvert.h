#pragma once

#include <QVector>

#include <complex>

namespace KivDesktopCapturer {

// Turns one block of samples into power values per frequency bin with a radix-2 FFT of our own.
// The block is windowed and rectified, then packed in pairs as complex values and transformed as
// it stands (no real-input split step): the analysis' thresholds are stated for this form.
class AudioFftConvert
{
public:
    // N samples give N/2 values; value k belongs to k * 44100 / N Hz. False, with `values` left
    // empty, when N/2 is not a power of two of at least 2.
    bool spectrum(const QVector<short> &samples, QVector<double> &values) const;

    // Forward transform of the first n values of `in` into the first n of `out`, unnormalised.
    // `out` must already hold at least n elements; n must be a power of two of at least 2.
    static bool fft(const QVector<std::complex<double>> &in, int n, QVector<std::complex<double>> &out);
};

} // namespace KivDesktopCapturer
