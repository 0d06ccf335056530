#pragma once

#include <QByteArray>
#include <QVector>

#include <cstdint>
#include <memory>

struct AVFrame;

namespace KivDesktopCapturer {

class AVAudioConvert;
class LoopBuffer;

// The capture side of the analysis: collects a device's signed 16-bit interleaved packets in a
// ring of two chunks and turns one chunk of 1024 frames at a time into mono 44.1 kHz samples.
class PcmChunkConverter
{
public:
    static constexpr int ChunkFrames = 1024;
    static constexpr int OutputSampleRate = 44100;
    // The most samples one chunk hands to the analysis.
    static constexpr int MaxSamples = 2048;

    PcmChunkConverter();
    ~PcmChunkConverter();

    // Sets up for a device format: an empty ring and a new resampler. False when the format is
    // unusable.
    bool init(int sampleRate, int channels);
    // Drops the ring; the resampler stays until the next init.
    void release();

    int chunkBytes() const { return m_chunkBytes; }
    qint64 heldBytes() const;

    // Packets that do not fit overwrite the oldest bytes held.
    void appendPacket(const char *data, qint64 len);
    // Converts the oldest whole chunk, when one is held, into `samples`. False when no chunk
    // was held or the chunk was dropped.
    bool takeChunk(QVector<short> &samples);

    // The analysis reads each resampled sample with its two bytes swapped: byte 2i is the high
    // byte and byte 2i+1, sign-extended, the low byte.
    static QVector<short> formSamples(const uint8_t *bytes, int count);

private:
    struct FrameDeleter
    {
        void operator()(AVFrame *frame) const;
    };

    int m_sampleRate = 0;
    int m_channels = 0;
    int m_chunkBytes = 0;
    std::unique_ptr<LoopBuffer> m_ringBuffer;
    std::unique_ptr<AVAudioConvert> m_resampler;
    std::unique_ptr<AVFrame, FrameDeleter> m_frame;
    QByteArray m_chunk;
    QByteArray m_output;
};

} // namespace KivDesktopCapturer
