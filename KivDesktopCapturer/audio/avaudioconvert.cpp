/*
 * Wraps an FFmpeg resampler that turns device PCM into the format the analysis wants. The
 * constructor builds the context once, and each convert call pushes one frame through it into a
 * temporary buffer, then copies what fits to the caller. Calls must follow the order of the
 * stream, because samples held back from one chunk come out with the next. A null context marks a
 * failed setup, and both isValid and convert test it.
 */
#include "audio/avaudioconvert.h"

#include "kivqtlogger.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <iterator>
#include <cstring>

namespace KivDesktopCapturer {

namespace {

// The output planes of one conversion, freed however the conversion ends.
class OutputPlanes
{
public:
    // FFmpeg allocates the pointer array and the sample buffer separately, with planes[0] pointing
    // at the buffer, so the buffer goes first. planes is still null if the allocation was never
    // reached.
    ~OutputPlanes()
    {
        if (planes)
            av_freep(&planes[0]);
        av_freep(&planes);
    }

    uint8_t **planes = nullptr;
};

} // namespace

AVAudioConvert::AVAudioConvert(int inSampleRate, int inChannels, int inSampleFormat, int outSampleRate,
                               int outChannels, int outSampleFormat)
    : m_outSampleRate(outSampleRate), m_outChannels(outChannels), m_outSampleFormat(outSampleFormat)
{
    AVChannelLayout inLayout;
    AVChannelLayout outLayout;
    av_channel_layout_default(&inLayout, inChannels);
    av_channel_layout_default(&outLayout, outChannels);
    const int allocated = swr_alloc_set_opts2(&m_swrContext, &outLayout, AVSampleFormat(outSampleFormat),
                                              outSampleRate, &inLayout, AVSampleFormat(inSampleFormat), inSampleRate,
                                              0, nullptr);
    // The context has its own copies of the layouts by now, so these can go before swr_init.
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    if (allocated < 0 || !m_swrContext || swr_init(m_swrContext) < 0) {
        KIV_LOG_ERROR(QStringLiteral("AVAudioConvert init failed : in[%1 Hz %2 ch fmt %3] out[%4 Hz %5 ch fmt %6]")
                          .arg(inSampleRate)
                          .arg(inChannels)
                          .arg(inSampleFormat)
                          .arg(outSampleRate)
                          .arg(outChannels)
                          .arg(outSampleFormat));
        // Also sets the pointer to null, which makes later conversions return -1.
        swr_free(&m_swrContext);
    }
}

AVAudioConvert::~AVAudioConvert()
{
    swr_free(&m_swrContext);
}

int AVAudioConvert::convert(const AVFrame *frame, uint8_t *out, int *outBytes, int *outSamples, int outCapacity)
{
    if (!m_swrContext || !frame || frame->nb_samples <= 0 || frame->sample_rate <= 0)
        return -1;
    const int inRate = frame->sample_rate;
    // Room for this chunk and whatever the delay line still holds.
    const int64_t capacity = av_rescale_rnd(swr_get_delay(m_swrContext, inRate) + frame->nb_samples,
                                            m_outSampleRate, inRate, AV_ROUND_UP);
    OutputPlanes output;
    if (capacity <= 0 || capacity > INT32_MAX
        || av_samples_alloc_array_and_samples(&output.planes, nullptr, m_outChannels, int(capacity),
                                              AVSampleFormat(m_outSampleFormat), 1)
            < 0) {
        KIV_LOG_ERROR(QStringLiteral("alloc fill error"));
        return -1;
    }
    const uint8_t *input[AV_NUM_DATA_POINTERS];
    std::copy(std::begin(frame->data), std::end(frame->data), std::begin(input));
    const int converted = swr_convert(m_swrContext, output.planes, int(capacity), input, frame->nb_samples);
    if (converted < 0) {
        KIV_LOG_ERROR(QStringLiteral("Could not convert input samples"));
        return -1;
    }
    // Alignment 1 means no padding: 441 mono 16-bit samples are exactly 882 bytes.
    const int size = av_samples_get_buffer_size(nullptr, m_outChannels, converted, AVSampleFormat(m_outSampleFormat), 1);
    if (size < 0)
        return -1;
    // What exceeds outCapacity is dropped, not kept for the next call, while outSamples still
    // reports the full count. For 3000 mono 16-bit samples and 4096 bytes of room, outSamples is
    // 3000 and outBytes 4096.
    const int copied = std::min(size, std::max(outCapacity, 0));
    if (copied > 0)
        std::memcpy(out, output.planes[0], size_t(copied));
    *outSamples = converted;
    *outBytes = copied;
    return 0;
}

} // namespace KivDesktopCapturer
