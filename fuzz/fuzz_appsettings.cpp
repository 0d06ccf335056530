// The suite's settings file "appsettings.kiv", loaded as the programs load it.

#include "kivfuzz.h"
#include "tavrimelconfig.h"
#include "testfiles.h"

#include <QDir>

#include <cstdlib>

using KivQtCommonLib::TavrimelConfig;

namespace {

QString configDir() { return KivFuzz::workDir() + QStringLiteral("/appsettings"); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    KivFuzz::init(argc, argv);
    QDir().mkpath(configDir());
    TavrimelConfig::setConfigDirPath(configDir());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!KivTest::writeFile(configDir() + QStringLiteral("/appsettings.kiv"), KivFuzz::bytes(data, size)))
        std::abort();
    TavrimelConfig config;
    config.load();
    return 0;
}
