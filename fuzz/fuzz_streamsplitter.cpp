// The stream splitter that the light sessions, the host's endpoint and the client's framer
// share, on reads cut anywhere. Besides not failing, what it hands out and what it keeps must
// add up to the stream, and no message may hold a terminator.

#include "kivfuzz.h"
#include "qtcommonlib.h"

#include <cstdlib>

KIV_FUZZ_SETUP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray stream;
    QByteArray taken;
    QByteArray buffer;
    for (const QByteArray &read : KivFuzz::reads(data, size)) {
        stream += read;
        buffer += read;
        for (const QByteArray &message : KivQtCommonLib::takeStreamMessages(buffer)) {
            if (message.contains("\r\n"))
                std::abort();
            taken += message + "\r\n";
        }
        if (taken + buffer != stream || buffer.contains("\r\n"))
            std::abort();
    }
    return 0;
}
