// The text of a drag over the segment views: any program can drop text there. What was read must
// be written and read back the same.

#include "kivappcommon/kivappfunctions.h"
#include "kivfuzz.h"

#include <cstdlib>

KIV_FUZZ_SETUP()

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString deviceId;
    QVector<int> indexes;
    if (!TavrimelApp::parseDeviceStripIndexsJson(QString::fromUtf8(KivFuzz::bytes(data, size)), deviceId, indexes))
        return 0;
    QString deviceIdAgain;
    QVector<int> indexesAgain;
    if (!TavrimelApp::parseDeviceStripIndexsJson(TavrimelApp::serializeDeviceStripIndexsJson(deviceId, indexes),
                                                 deviceIdAgain, indexesAgain)
        || deviceIdAgain != deviceId || indexesAgain != indexes)
        std::abort();
    return 0;
}
