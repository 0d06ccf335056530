#include "audio/audiofrequencyspectrumhelper.h"
#include "kivapprunoptioncache.pb.h"
#include "kivprotobytes.h"

#include <QtTest>

using KivDesktopCapturer::AudioFrequencySpectrumHelper;

namespace {

constexpr double BinHz = 44100.0 / 1024.0;

// Adds the bins the analysis adds for a 1024-sample block (3..464), bin k with value(k).
void addBlock(AudioFrequencySpectrumHelper &helper, const std::function<double(int)> &value)
{
    helper.reset();
    for (int k = 3; k * BinHz <= 20000.0; ++k)
        helper.add(k * BinHz, value(k));
    helper.finish();
}

QList<uchar> bytesOf(const QList<int> &values)
{
    QList<uchar> bytes;
    for (const int value : values)
        bytes.append(uchar(value));
    return bytes;
}

} // namespace

class TestAudioFrequencySpectrumHelper : public QObject
{
    Q_OBJECT

private slots:
    void bandEdges()
    {
        QCOMPARE(AudioFrequencySpectrumHelper::bandEdges(16),
                 (QList<int>{139, 193, 268, 373, 519, 722, 1005, 1399, 1948, 2712, 3776, 5258, 7322, 10196, 14198, 19771}));
        const QList<int> edges = AudioFrequencySpectrumHelper::bandEdges(80);
        QCOMPARE(edges.size(), 80);
        QCOMPARE(edges.mid(0, 5), (QList<int>{106, 113, 120, 128, 136}));
        QCOMPARE(edges.mid(77), (QList<int>{16128, 17232, 18411}));
    }

    // Each value goes to the band of the last one, or is appended while the list lags behind the
    // bands: with rising values, every entry is the last bin of its group.
    void binsGroupIntoBandsByTheAppendRule()
    {
        AudioFrequencySpectrumHelper light(16, false);
        addBlock(light, [](int k) { return double(k); });
        QCOMPARE(light.bandValues(),
                 (QList<double>{3, 4, 6, 8, 12, 16, 23, 32, 45, 62, 87, 122, 170, 236, 329, 459}));

        AudioFrequencySpectrumHelper display(80, true);
        addBlock(display, [](int k) { return double(k); });
        const QList<double> values = display.bandValues();
        QCOMPARE(values.size(), 80);
        for (int i = 0; i < 47; ++i)
            QCOMPARE(values.at(i), double(3 + i));
        // Bins from 428 (18432 Hz) on are beyond the last band.
        QCOMPARE(values.last(), 427.0);
    }

    void bytesScaleAgainstThePeak()
    {
        AudioFrequencySpectrumHelper light(16, false);
        addBlock(light, [](int k) { return k == 10 ? 4000.0 : 1000.0; });
        QCOMPARE(light.peak(), 4000.0);
        QCOMPARE(light.bytes().size(), 16);
        QCOMPARE(int(light.bytes().at(4)), 255);
        QCOMPARE(int(light.bytes().at(0)), 63);

        // Quiet blocks scale against the floor of 1000 and 0.8 of the recent peaks' mean.
        addBlock(light, [](int) { return 10.0; });
        QCOMPARE(light.peak(), 1000.0);
        QCOMPARE(int(light.bytes().at(0)), int(10.0 / (0.8 * 2500.0) * 255.0));
    }

    void theLiveSpectrumIsSmoothedOverTimeAndBands()
    {
        AudioFrequencySpectrumHelper display(80, true);
        // One loud band in an otherwise silent block.
        addBlock(display, [](int k) { return k == 20 ? 2000.0 : 0.0; });
        const int band = 17;
        QCOMPARE(display.bandValues().at(band), 2000.0);
        // Band smoothing spreads it in place: the bands below read values already smoothed.
        QVector<int> expected(80, 0);
        QVector<int> raw(80, 0);
        raw[band] = 255;
        for (int b = 0; b < 80; ++b) {
            const int kernel[] = {1, 2, 3, 5, 3, 2, 1};
            int sum = 0;
            int weights = 0;
            for (int t = 0; t < 7; ++t) {
                const int at = b - 3 + t;
                if (at < 0 || at >= 80)
                    continue;
                sum += kernel[t] * raw.at(at);
                weights += kernel[t];
            }
            raw[b] = sum / weights;
            expected[b] = raw.at(b);
        }
        QCOMPARE(display.bytes(), bytesOf(expected.toList()));

        // Over time the last three blocks weigh 1, 2, 3: a silent block after it keeps a third.
        addBlock(display, [](int) { return 0.0; });
        QVERIFY(display.bytes().at(band) > 0);
        QVERIFY(display.bytes().at(band) < expected.at(band));
    }

    void theSpectrumMessageCarriesOneElementPerBand()
    {
        AudioFrequencySpectrumHelper display(80, true);
        addBlock(display, [](int k) { return double(k * 7 % 3000); });
        proto_tavrimel::protoAudioSpectrum message;
        QVERIFY(Tavrimel::KivProtoBytes::parse(message, display.spectrumMessage()));
        QCOMPARE(message.spectrum_datas_size(), 80);
        for (int i = 0; i < 80; ++i) {
            QCOMPARE(message.spectrum_datas(i), int(display.bytes().at(i)));
            QVERIFY(message.spectrum_datas(i) >= 0 && message.spectrum_datas(i) <= 255);
        }
    }
};

QTEST_GUILESS_MAIN(TestAudioFrequencySpectrumHelper)
#include "tst_audiofrequencyspectrumhelper.moc"
