/*
 * Compares AudioFftConvert with a plain transform computed straight from the definition. fft() is
 * checked for the power-of-two lengths from 2 to 512 and for the lengths it must refuse,
 * spectrum() for whole blocks of samples. directDft() supplies the expected values for both,
 * directly or through directSpectrum(), which repeats the windowing, packing and scaling. Inputs
 * are computed or drawn from a seeded generator, so each run sees the same data.
 */
#include "common/audiofftconvert.h"
#include "logcapture.h"

#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

using KivDesktopCapturer::AudioFftConvert;
using Complex = std::complex<double>;

namespace {

// Sums all n inputs for each of the n outputs, with a negative exponent and no scaling. The
// quadratic cost is small at up to 512 points.
QVector<Complex> directDft(const QVector<Complex> &in)
{
    const int n = in.size();
    QVector<Complex> out(n);
    for (int k = 0; k < n; ++k) {
        Complex sum;
        for (int j = 0; j < n; ++j)
            sum += in.at(j) * std::polar(1.0, -2.0 * M_PI * double(j) * k / n);
        out[k] = sum;
    }
    return out;
}

// The spectrum as the analysis defines it, computed the slow way.
QVector<double> directSpectrum(const QVector<short> &samples)
{
    const int n = samples.size();
    QVector<Complex> packed(n / 2);
    for (int i = 0; i < n; ++i) {
        // The sample is widened to int before abs(), as 32768 does not fit a short. The window
        // factor is 0 at the first sample and largest, 2 * 0.8165, in the middle of the block.
        const double w = std::abs(int(samples.at(i))) * ((1.0 - std::cos(i * 2.0 * M_PI / n)) * 0.8165);
        if (i % 2 == 0)
            packed[i / 2].real(w);
        else
            packed[i / 2].imag(w);
    }
    QVector<Complex> transformed = directDft(packed);
    // Only the real part of bin 0 counts. For a constant block of 100 it is 81.65, giving 81.65
    // squared / 100 = 66.7, rounded up to 67; with the imaginary part the result would be about
    // twice that.
    transformed[0].imag(0);
    QVector<double> values;
    for (const Complex &bin : qAsConst(transformed))
        values.append(std::ceil(std::norm(bin / double(packed.size())) / 100.0));
    return values;
}

// Samples a sine at 44100 per second. The amplitude has to stay within the range of a short, since
// the rounded value is cast without a check.
QVector<short> tone(double frequency, double amplitude, int count = 1024)
{
    QVector<short> samples(count);
    for (int i = 0; i < count; ++i)
        samples[i] = short(std::lround(amplitude * std::sin(2.0 * M_PI * frequency * i / 44100.0)));
    return samples;
}

} // namespace

class TestAudioFftConvert : public QObject
{
    Q_OBJECT

private:
    LogCapture logs;

private slots:
    void initTestCase() { QVERIFY(logs.start()); }
    // Runs after each data row as well, so a row that expects one warning does not count those of
    // earlier rows.
    void cleanup() { logs.clear(); }

    void fftMatchesADirectTransform_data()
    {
        QTest::addColumn<int>("n");
        for (int n = 2; n <= 512; n *= 2)
            QTest::addRow("n=%d", n) << n;
    }

    void fftMatchesADirectTransform()
    {
        QFETCH(int, n);
        // Seeded with the length, so a failing row fails again with the same numbers.
        QRandomGenerator random{quint32(n)};
        QVector<Complex> in(n);
        for (Complex &value : in)
            value = Complex(random.bounded(65536.0) - 32768.0, random.bounded(65536.0) - 32768.0);
        QVector<Complex> out(n);
        QVERIFY(AudioFftConvert::fft(in, n, out));
        const QVector<Complex> expected = directDft(in);
        // The tolerance grows with the length and the input range: about 0.07 for n = 2 and about
        // 16.8 for n = 512.
        for (int k = 0; k < n; ++k)
            QVERIFY2(std::abs(out.at(k) - expected.at(k)) < 1e-6 * n * 32768.0, qPrintable(QString::number(k)));
    }

    void fftRefusesBadLengths_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("inSize");
        QTest::addColumn<int>("outSize");
        QTest::addColumn<QString>("message");
        const QString lengths = QStringLiteral("AudioFftConvert::fft failed : len");
        const QString power = QStringLiteral("AudioFftConvert::fft failed : is_power_of_two is false");
        // 1 is refused as well, although it is two to the power of zero. The buffers of 8 are long
        // enough here, so only the power-of-two check can fail.
        QTest::newRow("n=1") << 1 << 8 << 8 << power;
        QTest::newRow("n=6") << 6 << 8 << 8 << power;
        QTest::newRow("n=0") << 0 << 8 << 8 << lengths;
        QTest::newRow("n=-4") << -4 << 8 << 8 << lengths;
        QTest::newRow("empty input") << 4 << 0 << 8 << lengths;
        QTest::newRow("empty output") << 4 << 8 << 0 << lengths;
        // 16 is a power of two, so in this row and the next only a buffer shorter than n can be
        // the reason.
        QTest::newRow("input shorter than n") << 16 << 8 << 16 << lengths;
        QTest::newRow("output shorter than n") << 16 << 16 << 8 << lengths;
    }

    void fftRefusesBadLengths()
    {
        QFETCH(int, n);
        QFETCH(int, inSize);
        QFETCH(int, outSize);
        QFETCH(QString, message);
        QVector<Complex> out(outSize);
        QVERIFY(!AudioFftConvert::fft(QVector<Complex>(inSize, Complex(1, 0)), n, out));
        QCOMPARE(logs.count(message, QtLog::LevelWarn), 1);
    }

    void spectrumOfKnownBlocks_data()
    {
        QTest::addColumn<QVector<short>>("samples");
        QTest::newRow("440 Hz") << tone(440, 8000);
        QTest::newRow("1 kHz loud") << tone(1000, 30000);
        QTest::newRow("5 kHz quiet") << tone(5000, 300);
        // The two amplitudes add up to at most 12000, so the sum still fits a short.
        QVector<short> mixed = tone(200, 6000);
        const QVector<short> high = tone(9000, 6000);
        for (int i = 0; i < mixed.size(); ++i)
            mixed[i] = short(mixed.at(i) + high.at(i));
        QTest::newRow("200 Hz and 9 kHz") << mixed;
        QTest::newRow("full scale negative") << QVector<short>(1024, -32768);
    }

    void spectrumOfKnownBlocks()
    {
        QFETCH(QVector<short>, samples);
        QVector<double> values;
        QVERIFY(AudioFftConvert().spectrum(samples, values));
        const QVector<double> expected = directSpectrum(samples);
        // 1024 samples are packed in pairs, which leaves 512 bins.
        QCOMPARE(values.size(), 512);
        for (int k = 0; k < values.size(); ++k) {
            // Rounding differences may cross a whole number before the ceiling.
            QVERIFY2(std::abs(values.at(k) - expected.at(k)) <= 1.0,
                     qPrintable(QStringLiteral("bin %1: %2 != %3").arg(k).arg(values.at(k)).arg(expected.at(k))));
        }
    }

    void spectrumEdgeCases()
    {
        AudioFftConvert fft;
        QVector<double> values;
        QVERIFY(fft.spectrum(QVector<short>(1024, 0), values));
        QCOMPARE(values, QVector<double>(512, 0.0));

        QVERIFY(fft.spectrum(QVector<short>(1024, 100), values));
        // The values are replaced, not appended: the 512 zeros of the previous call are gone.
        QCOMPARE(values.at(0), 67.0);
        QCOMPARE(values.at(1), 34.0);

        // -32768 is windowed as 32768, not as 32767.
        QVector<double> negative;
        QVERIFY(fft.spectrum(QVector<short>(1024, -32768), negative));
        QVERIFY(fft.spectrum(QVector<short>(1024, 32767), values));
        QVERIFY(negative.at(0) > values.at(0));

        // 1000 samples pack into 500 pairs: no radix-2 transform.
        values = {1.0};
        QVERIFY(!fft.spectrum(QVector<short>(1000, 5), values));
        QVERIFY(values.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAudioFftConvert)
#include "tst_audiofftconvert.moc"
