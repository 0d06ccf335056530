/*
 * Computes a block's spectrum with an iterative FFT over half as many complex values as there are
 * samples. spectrum rectifies and windows the block, packs neighbouring samples as real and
 * imaginary parts, calls fft and turns each bin into a rounded-up power. fft checks its sizes,
 * puts the input into bit-reversed order and then joins ever longer transforms. No state is kept
 * between calls.
 */
#include "common/audiofftconvert.h"

#include "kivqtlogger.h"

#include <cmath>
#include <cstdlib>

namespace KivDesktopCapturer {

namespace {

// The analysis was tuned with these constants; 6.283185306 stands for 2 pi.
constexpr double TwoPi = 6.283185306;
constexpr double WindowScale = 0.8165;
constexpr double PowerDivisor = 100.0;

bool isPowerOfTwo(int n) { return n >= 2 && (n & (n - 1)) == 0; }

// Gives the number of index bits for a power of two: 8 gives 3.
int log2Of(int n)
{
    int bits = 0;
    while ((1 << bits) < n)
        ++bits;
    return bits;
}

// With 3 bits, 3 (011) becomes 6 (110), the place where input 3 must start for the passes to leave
// the bins in order.
int reverseBits(int value, int bits)
{
    int reversed = 0;
    for (int i = 0; i < bits; ++i) {
        reversed = (reversed << 1) | (value & 1);
        value >>= 1;
    }
    return reversed;
}

} // namespace

bool AudioFftConvert::fft(const QVector<std::complex<double>> &in, int n, QVector<std::complex<double>> &out)
{
    if (n <= 0 || in.isEmpty() || out.isEmpty() || in.size() < n || out.size() < n) {
        KIV_LOG_WARN(QStringLiteral("AudioFftConvert::fft failed : len[%1] inVec.isEmpty[%2] outVec.isEmpty[%3]")
                         .arg(n)
                         .arg(in.isEmpty())
                         .arg(out.isEmpty()));
        return false;
    }
    if (!isPowerOfTwo(n)) {
        KIV_LOG_WARN(QStringLiteral("AudioFftConvert::fft failed : is_power_of_two is false"));
        return false;
    }

    const int half = n / 2;
    const double theta = -TwoPi / n;
    QVector<std::complex<double>> twiddles(n);
    for (int k = 0; k < half; ++k) {
        twiddles[k] = std::complex<double>(std::cos(k * theta), std::sin(k * theta));
        twiddles[k + half] = -twiddles[k];
    }

    const int bits = log2Of(n);
    QVector<std::complex<double>> current(n);
    for (int i = 0; i < n; ++i)
        current[reverseBits(i, bits)] = in.at(i);
    QVector<std::complex<double>> next(n);

    // Decimation in time: each pass joins pairs of transforms of length `span` into one of twice
    // that length, reading one buffer and writing the other.
    for (int span = 1; span < n; span *= 2) {
        // The table is made for length n, so shorter transforms step through it: with n = 8 and
        // span 2, j = 0 and 1 use entries 0 and 2.
        const int stride = n / (2 * span);
        for (int start = 0; start < n; start += 2 * span) {
            for (int j = 0; j < span; ++j) {
                const std::complex<double> even = current.at(start + j);
                const std::complex<double> odd = twiddles.at(j * stride) * current.at(start + j + span);
                next[start + j] = even + odd;
                next[start + j + span] = even - odd;
            }
        }
        // The swap puts the newest pass in `current`, so the result is there after the last pass,
        // whether their number is odd or even.
        current.swap(next);
    }

    // `out` is not written before this point, so it may be the same vector as `in`.
    for (int i = 0; i < n; ++i)
        out[i] = current.at(i);
    return true;
}

bool AudioFftConvert::spectrum(const QVector<short> &samples, QVector<double> &values) const
{
    values.clear();
    const int count = samples.size();
    QVector<double> windowed(count);
    for (int i = 0; i < count; ++i) {
        // Widening to int first lets -32768 become 32768, which a short cannot hold.
        const double magnitude = std::abs(int(samples.at(i)));
        // The window factor rises from 0 at the block's start to 1.633 at its middle.
        windowed[i] = magnitude * ((1.0 - std::cos(i * TwoPi / count)) * WindowScale);
    }

    // 1024 samples make 512 pairs, and the last sample of an odd count is left out. An empty block
    // makes 0 pairs, which fft refuses before the division by `pairs` below.
    const int pairs = count / 2;
    QVector<std::complex<double>> packed(pairs);
    for (int k = 0; k < pairs; ++k)
        packed[k] = std::complex<double>(windowed.at(2 * k), windowed.at(2 * k + 1));

    QVector<std::complex<double>> transformed(pairs);
    if (!fft(packed, pairs, transformed))
        return false;
    // Bin 0 holds the sum of the even-numbered samples as its real part and of the odd-numbered
    // ones as its imaginary part; only the first is kept.
    transformed[0].imag(0.0);

    values.reserve(pairs);
    // This makes up for the unnormalised transform, whose bins grow with its length.
    const double scale = 1.0 / pairs;
    for (const std::complex<double> &bin : qAsConst(transformed)) {
        const double re = bin.real() * scale;
        const double im = bin.imag() * scale;
        // Parts of 30 and 40 give 2500 / 100 = 25, while 3 and 4 give 0.25, which rounds up to 1.
        values.append(std::ceil(std::abs(re * re + im * im) / PowerDivisor));
    }

    // The text has an entry for each bin, so it is built only when there is a logger to take it.
    if (GetLoggerInstance()) {
        QString text;
        for (const double value : qAsConst(values))
            text += QStringLiteral("%1 ").arg(value, 0, 'g', -1);
        KIV_LOG_DEBUG(text);
    }
    return true;
}

} // namespace KivDesktopCapturer
