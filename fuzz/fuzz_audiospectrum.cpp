// The spectrum stream that the capture program serves the audio editor's strip (one packed record
// per spectrum), in reads cut anywhere. Whatever arrives, the reader keeps no more than one
// unfinished record, drops everything on an error, and hands out at most 80 values in 0-255.

#include "kivfuzz.h"
#include "tavrimelcapturer/audiocapturereditplayingbottomwidget.h"

#include <cstdlib>

using TavrimelApp::AudioSpectrumStreamReader;

KIV_FUZZ_SETUP()

namespace {

// A record's tag and the longest length it may carry.
constexpr int MaxHeaderBytes = 1 + 5;

bool validValues(const QList<int> &values)
{
    if (values.size() > AudioSpectrumStreamReader::BarCount)
        return false;
    for (const int value : values) {
        if (value < 0 || value > 255)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    AudioSpectrumStreamReader reader;
    for (const QByteArray &read : KivFuzz::reads(data, size)) {
        QString error;
        const bool ok = reader.append(read, error);
        if (ok ? reader.pendingBytes() >= MaxHeaderBytes + AudioSpectrumStreamReader::MaxRecordBytes
               : reader.pendingBytes() != 0 || error.isEmpty())
            std::abort();
        QList<int> values;
        if (reader.takeLatest(values) && !validValues(values))
            std::abort();
    }
    return 0;
}
