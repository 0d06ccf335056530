#pragma once

#include <cstdint>

struct AVFrame;
struct SwrContext;

namespace KivDesktopCapturer {

// Resamples interleaved PCM chunks from the device's rate and channels to the analysis' format.
// The resampler's delay line carries over from one chunk to the next, so the chunks form one
// continuous stream.
class AVAudioConvert
{
public:
    // Formats are FFmpeg sample formats (AV_SAMPLE_FMT_*). When the resampler cannot be set up,
    // every conversion fails.
    AVAudioConvert(int inSampleRate, int inChannels, int inSampleFormat, int outSampleRate, int outChannels,
                   int outSampleFormat);
    virtual ~AVAudioConvert();

    AVAudioConvert(const AVAudioConvert &) = delete;
    AVAudioConvert &operator=(const AVAudioConvert &) = delete;

    bool isValid() const { return m_swrContext != nullptr; }

    // The capture's output buffer: 2048 samples of 16 bits.
    static constexpr int DefaultOutCapacity = 4096;

    // Converts the frame's nb_samples samples (its sample_rate is the input rate) and copies at
    // most `outCapacity` bytes of the result to `out`. 0 on success, -1 on failure.
    int convert(const AVFrame *frame, uint8_t *out, int *outBytes, int *outSamples,
                int outCapacity = DefaultOutCapacity);

private:
    SwrContext *m_swrContext = nullptr;
    const int m_outSampleRate;
    const int m_outChannels;
    const int m_outSampleFormat;
};

} // namespace KivDesktopCapturer
