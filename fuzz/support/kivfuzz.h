#pragma once

// What every fuzz target shares: the process set up once, and the input cut the way a reader
// of a stream meets it.

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace KivFuzz {

// A core application, Qt's own messages silenced, and a process logger that builds every line
// down to debug level and drops it, so the texts of the log lines run too. The user's data,
// settings and runtime folders point into a folder of this process: a target that saves or
// listens touches nothing of the machine's user, and targets run side by side.
void init(int *argc, char ***argv);
// The same with a widget application on the offscreen platform, for readers that measure text.
void initWithWidgets(int *argc, char ***argv);

// A folder of this process for files a target hands to a reader.
QString workDir();

QByteArray bytes(const uint8_t *data, size_t size);

// The reads of a stream that cut messages anywhere: each read is a length byte and that many
// bytes; a length of 0 makes the rest of the input one read.
QList<QByteArray> reads(const uint8_t *data, size_t size);

} // namespace KivFuzz

// Each target's one-time set-up: KIV_FUZZ_SETUP() at file level.
#define KIV_FUZZ_SETUP()                                                                                               \
    extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)                                                       \
    {                                                                                                                  \
        KivFuzz::init(argc, argv);                                                                                     \
        return 0;                                                                                                      \
    }
