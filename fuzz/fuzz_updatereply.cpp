// The update server's answer to an update check, the release notes it carries as the update
// dialog lays them out, and the download it announces started as the update button starts it:
// its size decides what the start asks of the disk. The address keeps its path but points at a
// closed port of this machine, and the download is cancelled before any request leaves.

#include "appshell/tavrimelappotainfoframe.h"
#include "appshell/tavrimelappupdatedownloader.h"
#include "appshell/tavrimelappupdater.h"
#include "kivfuzz.h"

#include <QUrl>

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
    QUrl address(release.path);
    address.setScheme(QStringLiteral("https"));
    address.setUserInfo(QString());
    address.setHost(QStringLiteral("127.0.0.1"));
    address.setPort(1);
    TavrimelApp::TavrimelAppUpdateDownloader downloader;
    if (downloader.startDownload(address.toString(), release.md5, release.fileSize))
        downloader.cancelDownload();
    return 0;
}
