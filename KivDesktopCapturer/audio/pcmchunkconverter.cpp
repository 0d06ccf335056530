/*
 * Cuts a device's byte stream into fixed chunks and resamples each to mono. init must succeed
 * first: without a ring, appendPacket drops its bytes and takeChunk returns false. Bytes go
 * through the LoopBuffer into m_chunk, which a reused AVFrame points at, then through the
 * resampler into m_output and on to formSamples. Appending and taking share the ring without a
 * lock, so they must not overlap.
 */
#include "audio/pcmchunkconverter.h"

#include "audio/avaudioconvert.h"
#include "audio/loopbuffer.h"
#include "kivqtlogger.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/samplefmt.h>
}

namespace KivDesktopCapturer {

namespace {

constexpr int BytesPerSample = 2;
constexpr int RingChunks = 2;
// Anything above this is not a sound device's channel count.
constexpr int MaxChannels = 64;

} // namespace

void PcmChunkConverter::FrameDeleter::operator()(AVFrame *frame) const
{
    av_frame_free(&frame);
}

PcmChunkConverter::PcmChunkConverter()
    : m_output(MaxSamples * BytesPerSample, '\0')
{
}

PcmChunkConverter::~PcmChunkConverter() = default;

bool PcmChunkConverter::init(int sampleRate, int channels)
{
    // Dropping the old ring first means that a failed init leaves the converter idle instead of
    // running on the old format.
    release();
    if (sampleRate <= 0 || channels <= 0 || channels > MaxChannels)
        return false;
    m_sampleRate = sampleRate;
    m_channels = channels;
    // Stereo gives 2 * 1024 * 2 = 4096 bytes a chunk, and so a ring of 8192.
    m_chunkBytes = channels * ChunkFrames * BytesPerSample;
    m_resampler = std::make_unique<AVAudioConvert>(sampleRate, channels, AV_SAMPLE_FMT_S16, OutputSampleRate, 1,
                                                   AV_SAMPLE_FMT_S16);
    m_frame.reset(av_frame_alloc());
    if (!m_resampler->isValid() || !m_frame)
        return false;
    m_chunk.resize(m_chunkBytes);
    m_ringBuffer = std::make_unique<LoopBuffer>(qint64(RingChunks) * m_chunkBytes, false);
    m_ringBuffer->open(QIODevice::ReadWrite);
    return true;
}

void PcmChunkConverter::release()
{
    m_ringBuffer.reset();
    m_chunkBytes = 0;
}

qint64 PcmChunkConverter::heldBytes() const
{
    return m_ringBuffer ? m_ringBuffer->dataSize() : 0;
}

void PcmChunkConverter::appendPacket(const char *data, qint64 len)
{
    if (m_ringBuffer)
        m_ringBuffer->writeData(data, len);
}

bool PcmChunkConverter::takeChunk(QVector<short> &samples)
{
    samples.clear();
    // The size is checked first because the ring answers a read beyond its content with zeros,
    // which would pass for sound.
    if (!m_ringBuffer || m_ringBuffer->dataSize() < m_chunkBytes)
        return false;
    if (m_ringBuffer->read(m_chunk.data(), m_chunkBytes) < m_chunkBytes) {
        KIV_LOG_ERROR(QStringLiteral("PulseSpeakerCapturer capture error : buffer read error"));
        return false;
    }

    AVFrame *frame = m_frame.get();
    frame->nb_samples = ChunkFrames;
    frame->format = AV_SAMPLE_FMT_S16;
    frame->sample_rate = m_sampleRate;
    av_channel_layout_uninit(&frame->ch_layout);
    av_channel_layout_default(&frame->ch_layout, m_channels);
    // The frame borrows m_chunk's memory without owning it, so the pointer is cleared again after
    // the conversion.
    frame->data[0] = reinterpret_cast<uint8_t *>(m_chunk.data());
    frame->linesize[0] = m_chunkBytes;

    int bytes = 0;
    int converted = 0;
    const int result = m_resampler->convert(frame, reinterpret_cast<uint8_t *>(m_output.data()), &bytes, &converted,
                                            m_output.size());
    frame->data[0] = nullptr;
    // The chunk has already left the ring, so a failed conversion drops it and the next call goes
    // on with newer bytes.
    if (result != 0)
        return false;
    // A chunk at 48 kHz gives about 941 samples; at rates below 22.05 kHz the limit of 2048 comes
    // into play.
    const int count = qMin(qMin(converted, MaxSamples), bytes / BytesPerSample);
    samples = formSamples(reinterpret_cast<const uint8_t *>(m_output.constData()), count);
    return true;
}

QVector<short> PcmChunkConverter::formSamples(const uint8_t *bytes, int count)
{
    QVector<short> samples(count);
    for (int i = 0; i < count; ++i) {
        const int high = bytes[2 * i] << 8;
        const int low = static_cast<int8_t>(bytes[2 * i + 1]);
        // Bytes 0x12 and 0x34 give 0x1234. With 0x12 and 0x80 the sign extension fills the high
        // byte with ones, giving 0xFF80, or -128.
        samples[i] = static_cast<short>(static_cast<uint16_t>(high | low));
    }
    return samples;
}

} // namespace KivDesktopCapturer
