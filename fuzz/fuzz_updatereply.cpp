// The update server's answer to an update check, and the release notes it carries as the update
// dialog lays them out.

#include "appshell/tavrimelappotainfoframe.h"
#include "appshell/tavrimelappupdater.h"
#include "kivfuzz.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    KivFuzz::initWithWidgets(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TavrimelApp::TavrimelAppOtaInfo release;
    if (!TavrimelApp::TavrimelAppUpdater::readCheckReply(QString::fromUtf8(KivFuzz::bytes(data, size)), release))
        return 0;
    TavrimelApp::TavrimelAppOtaInfoView notes;
    notes.setDescription(release.description, 600);
    return 0;
}
