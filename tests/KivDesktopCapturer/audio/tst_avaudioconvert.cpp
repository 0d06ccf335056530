/*
 * Feeds generated 16-bit sines to the resampler, and device packets to the converter that cuts
 * them into chunks of 1024 frames, both giving 44.1 kHz mono. sine() makes the input, and
 * convert() lends a range of it to an AVFrame and returns the samples, or nothing on failure. A
 * resampler keeps filter state between calls, so cases that convert in pieces use one object and
 * pass the pieces in order. The rest covers output limits, failed set-up and the way raw bytes
 * become samples.
 */
#include "audio/avaudioconvert.h"
#include "audio/pcmchunkconverter.h"
#include "logcapture.h"

#include <QtTest>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

#include <cmath>
#include <cstring>

using namespace KivDesktopCapturer;

namespace {

// Interleaved 16-bit frames of a sine on every channel.
QVector<short> sine(int rate, int channels, int frames, double frequency = 1000.0, int offset = 0)
{
    QVector<short> samples(frames * channels);
    for (int i = 0; i < frames; ++i) {
        // Time is counted in frames, not samples, so the channels of a frame are equal. At 48000
        // Hz and 1000 Hz a period is 48 frames, and frame 12 holds the peak of 12000.
        const short value = short(std::lround(12000.0 * std::sin(2.0 * M_PI * frequency * (offset + i) / rate)));
        for (int c = 0; c < channels; ++c)
            samples[i * channels + c] = value;
    }
    return samples;
}

// One conversion of `frames` frames starting at `first`; the output samples.
QVector<short> convert(AVAudioConvert &resampler, const QVector<short> &input, int rate, int channels, int first,
                       int frames)
{
    AVFrame *frame = av_frame_alloc();
    frame->nb_samples = frames;
    frame->format = AV_SAMPLE_FMT_S16;
    frame->sample_rate = rate;
    // `first` counts frames, so it is multiplied by the channels: stereo frame 1024 starts at
    // short 2048. The frame only borrows the samples; the cast is needed because AVFrame has no
    // const data pointers.
    frame->data[0] = reinterpret_cast<uint8_t *>(const_cast<short *>(input.constData() + first * channels));
    QVector<short> out(65536);
    int bytes = 0;
    int samples = 0;
    // The capacity is passed in bytes, two for each short. 65536 samples are far more than the
    // longest input here needs, about 9408.
    const int result = resampler.convert(frame, reinterpret_cast<uint8_t *>(out.data()), &bytes, &samples,
                                         out.size() * 2);
    // The samples belong to the caller's vector, so the borrowed pointer is taken out before the
    // frame is freed.
    frame->data[0] = nullptr;
    av_frame_free(&frame);
    if (result != 0)
        return {};
    // `bytes` is what was really written, and at two bytes a sample it gives the length to keep.
    out.resize(bytes / 2);
    return out;
}

} // namespace

class TestAVAudioConvert : public QObject
{
    Q_OBJECT

private:
    LogCapture logs;

private slots:
    void initTestCase() { QVERIFY(logs.start()); }

    void oneChunkGivesTheRatesShare_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("expected");
        // The share is 1024 * 44100 / rate, rounded: 940.8 gives 941 here, and 470.4 gives 470 at
        // 96 kHz.
        QTest::newRow("48 kHz stereo") << 48000 << 2 << 941;
        QTest::newRow("44.1 kHz stereo") << 44100 << 2 << 1024;
        QTest::newRow("96 kHz 5.1") << 96000 << 6 << 470;
    }

    void oneChunkGivesTheRatesShare()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, expected);
        AVAudioConvert resampler(rate, channels, AV_SAMPLE_FMT_S16, 44100, 1, AV_SAMPLE_FMT_S16);
        QVERIFY(resampler.isValid());
        const QVector<short> input = sine(rate, channels, 2048);
        const QVector<short> first = convert(resampler, input, rate, channels, 0, 1024);
        // The filter holds back a few samples at first.
        QVERIFY2(first.size() <= expected && first.size() >= expected - 64, qPrintable(QString::number(first.size())));
        const QVector<short> second = convert(resampler, input, rate, channels, 1024, 1024);
        // The delay is held back once and not again for each chunk, so the sum of both stays
        // within the same 64 samples, such as 1882 at 48 kHz.
        QVERIFY2(std::abs(first.size() + second.size() - 2 * expected) <= 64, qPrintable(QString::number(second.size())));
    }

    void withoutACapacityTheCapturesBufferIsFilled()
    {
        // 1024 frames at 11025 Hz give about 4096 samples of 44.1 kHz: twice what 4096 bytes hold.
        AVAudioConvert resampler(11025, 1, AV_SAMPLE_FMT_S16, 44100, 1, AV_SAMPLE_FMT_S16);
        const QVector<short> input = sine(11025, 1, 1024, 440.0);
        AVFrame *frame = av_frame_alloc();
        frame->nb_samples = 1024;
        frame->format = AV_SAMPLE_FMT_S16;
        frame->sample_rate = 11025;
        frame->data[0] = reinterpret_cast<uint8_t *>(const_cast<short *>(input.constData()));
        // Twice the default capacity, filled with a marker byte, so that a write past the limit
        // would show in the second half.
        QByteArray out(2 * AVAudioConvert::DefaultOutCapacity, '\x7f');
        int bytes = 0;
        int samples = 0;
        const int result = resampler.convert(frame, reinterpret_cast<uint8_t *>(out.data()), &bytes, &samples);
        frame->data[0] = nullptr;
        av_frame_free(&frame);
        QCOMPARE(result, 0);
        // The sample count reports what was resampled, while the byte count below stops at the
        // capacity. Cutting the output short still returns 0.
        QVERIFY2(samples > 2048, qPrintable(QString::number(samples)));
        QCOMPARE(bytes, AVAudioConvert::DefaultOutCapacity);
        QCOMPARE(out.mid(AVAudioConvert::DefaultOutCapacity), QByteArray(AVAudioConvert::DefaultOutCapacity, '\x7f'));
    }

    void aFailedSetUpFailsEveryConversion()
    {
        // A rate of 0 makes the set-up fail, although the input converted below is a valid 48 kHz
        // sine.
        AVAudioConvert resampler(0, 2, AV_SAMPLE_FMT_S16, 44100, 1, AV_SAMPLE_FMT_S16);
        QVERIFY(!resampler.isValid());
        const QVector<short> input = sine(48000, 2, 1024);
        // Repeated, because a later call must not succeed after the first one has failed.
        for (int i = 0; i < 3; ++i)
            QVERIFY(convert(resampler, input, 48000, 2, 0, 1024).isEmpty());
        QVERIFY(logs.count(QStringLiteral("AVAudioConvert init failed"), QtLog::LevelError) >= 1);
    }

    void chunksFormOneContinuousStream()
    {
        const QVector<short> input = sine(48000, 2, 1024 * 10, 440.0);
        AVAudioConvert whole(48000, 2, AV_SAMPLE_FMT_S16, 44100, 1, AV_SAMPLE_FMT_S16);
        const QVector<short> once = convert(whole, input, 48000, 2, 0, 1024 * 10);
        AVAudioConvert chunked(48000, 2, AV_SAMPLE_FMT_S16, 44100, 1, AV_SAMPLE_FMT_S16);
        QVector<short> pieces;
        for (int chunk = 0; chunk < 10; ++chunk)
            pieces += convert(chunked, input, 48000, 2, chunk * 1024, 1024);
        // Two empty results would agree with each other, so a real length is required first; 10240
        // frames give about 9408 samples.
        QVERIFY(pieces.size() > 9000);
        const int common = qMin(once.size(), pieces.size());
        QVERIFY(std::abs(once.size() - pieces.size()) <= 32);
        // If the filter started afresh with each chunk, the samples around the seams would differ.
        // A difference of 1 is left for rounding.
        for (int i = 0; i < common; ++i)
            QVERIFY2(std::abs(once.at(i) - pieces.at(i)) <= 1, qPrintable(QString::number(i)));
    }

    void samplesAreReadWithTheirBytesSwapped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<short>("expected");
        // The expected values have the first byte as the high byte, with the second one
        // sign-extended and or-ed in. For 12 80 that is 0x1200 | 0xFF80 = 0xFF80, or -128, and the
        // first byte is lost. For ff 7f it is 0xFF00 | 0x007F = 0xFF7F, or -129.
        QTest::newRow("0x0102 little-endian") << QByteArray::fromHex("0201") << short(0x0201);
        QTest::newRow("low byte 0x80 sets the high byte") << QByteArray::fromHex("1280") << short(-128);
        QTest::newRow("-1") << QByteArray::fromHex("ffff") << short(-1);
        QTest::newRow("-32768") << QByteArray::fromHex("0080") << short(-128);
        QTest::newRow("32767") << QByteArray::fromHex("ff7f") << short(-129);
        QTest::newRow("256") << QByteArray::fromHex("0001") << short(1);
    }

    void samplesAreReadWithTheirBytesSwapped()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(short, expected);
        const QVector<short> samples = PcmChunkConverter::formSamples(reinterpret_cast<const uint8_t *>(bytes.constData()), 1);
        QCOMPARE(samples, QVector<short>{expected});
    }

    void chunksOfTheDeviceFormat()
    {
        PcmChunkConverter chunks;
        QVERIFY(chunks.init(48000, 2));
        // 1024 frames of two channels at two bytes each.
        QCOMPARE(chunks.chunkBytes(), 4096);
        const QVector<short> input = sine(48000, 2, 4096);
        const char *bytes = reinterpret_cast<const char *>(input.constData());
        QVector<short> samples;
        // 1920 bytes are 480 stereo frames, less than one chunk, so nothing can be taken yet.
        chunks.appendPacket(bytes, 1920);
        QVERIFY(!chunks.takeChunk(samples));
        chunks.appendPacket(bytes + 1920, 1920 * 2);
        QVERIFY(chunks.takeChunk(samples));
        QVERIFY(samples.size() > 900 && samples.size() <= 941);
        // 1920 + 3840 = 5760 bytes went in and one chunk of 4096 came out; the remainder waits for
        // the next packet.
        QCOMPARE(chunks.heldBytes(), 1664);
        // The ring holds two chunks: the rest overwrites the oldest bytes.
        chunks.appendPacket(bytes + 5760, 16384 - 5760);
        // 1664 held and 10624 new bytes make 12288, of which the newest 8192 stay: exactly two
        // chunks, so the third take fails.
        QCOMPARE(chunks.heldBytes(), 8192);
        QVERIFY(chunks.takeChunk(samples));
        QVERIFY(chunks.takeChunk(samples));
        QVERIFY(!chunks.takeChunk(samples));
    }

    void aChunkNeverGivesMoreThan2048Samples()
    {
        // 1024 frames at 8 kHz resample to about 5600 samples.
        PcmChunkConverter chunks;
        QVERIFY(chunks.init(8000, 1));
        const QVector<short> input = sine(8000, 1, 1024, 300.0);
        // 2048 bytes are 1024 mono frames, exactly one chunk. It would resample to 1024 * 44100 /
        // 8000, about 5645 samples, and is cut to the limit.
        chunks.appendPacket(reinterpret_cast<const char *>(input.constData()), 2048);
        QVector<short> samples;
        QVERIFY(chunks.takeChunk(samples));
        QCOMPARE(samples.size(), PcmChunkConverter::MaxSamples);
    }

    void unusableFormats_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::newRow("no channels") << 48000 << 0;
        QTest::newRow("no rate") << 0 << 2;
        QTest::newRow("absurd channels") << 48000 << 1000;
    }

    void unusableFormats()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        PcmChunkConverter chunks;
        QVERIFY(!chunks.init(rate, channels));
        QVector<short> samples;
        // Appending after a failed init() is allowed and has no visible result: no chunk comes
        // out.
        chunks.appendPacket("abcd", 4);
        QVERIFY(!chunks.takeChunk(samples));
    }
};

QTEST_GUILESS_MAIN(TestAVAudioConvert)
#include "tst_avaudioconvert.moc"
