// The logger's settings file "Logger.config", loaded as a process's logger loads it.

#include "kivfuzz.h"
#include "logconfigloader.h"
#include "testfiles.h"

#include <QDir>

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

QString configDir() { return KivFuzz::workDir() + QStringLiteral("/Configs"); }

// The loader creates the log folders that the file names. Under the fuzzer those names are
// random, and no folder may appear anywhere on the machine: while an input is loaded, every
// folder creation of the process fails as a read-only file system would make it fail.
bool loading = false;

} // namespace

extern "C" int mkdir(const char *path, mode_t mode)
{
    if (loading) {
        errno = EROFS;
        return -1;
    }
    return int(syscall(SYS_mkdir, path, mode));
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    KivFuzz::init(argc, argv);
    QDir().mkpath(configDir());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!KivTest::writeFile(configDir() + QStringLiteral("/Logger.config"), KivFuzz::bytes(data, size)))
        std::abort();
    loading = true;
    QtLog::LogConfigLoader loader(configDir(), QStringLiteral("KivDaemonService"), QString());
    loader.load();
    loading = false;
    return 0;
}
