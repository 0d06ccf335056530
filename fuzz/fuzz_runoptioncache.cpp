// The desktop program's run-option cache files as it loads them at start: the run options with
// the older versions' capture settings, and the desktop, Chroma and audio settings files. The
// first byte picks the file that holds the rest of the input; the others are missing, as after a
// first start. The capture program then reports two screens, so that the desktop settings are
// named on them and placed as the capture program's rectangles. What was read is saved and must
// read back the same.

#include "database/damagedcopyname.h"
#include "kivapprunmgr/kivappaudiocapturereditcache.h"
#include "kivapprunmgr/kivappchromagroupruncache.h"
#include "kivapprunmgr/kivappdesktopcapturerecteditcache.h"
#include "kivapprunmgr/kivappdesktopcapturerrectruncahce.h"
#include "kivapprunmgr/kivapprunoptioncache.h"
#include "kivapprunoptioncache.pb.h"
#include "kivfuzzconfigs.h"
#include "kivprotobytes.h"
#include "qtcommonlib.h"
#include "testfiles.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

using TavrimelApp::KivAppRunOptionCache;

namespace {

const QStringList FileNames{QStringLiteral("runoption.kivlocal"), QStringLiteral("localcache/kivdesktop.kivlocal"),
                            QStringLiteral("localcache/kivchroma.kivlocal"), QStringLiteral("localcache/kivaudio.kivlocal")};

QString appDataFile(const QString &name) { return KivQtCommonLib::pathCombine(KivQtCommonLib::getAppDataPath(), name); }

// Whether the cache kept the file at `path` aside as one it could not read.
bool keptAside(const QString &path)
{
    const QFileInfo file(path);
    const QStringList names = file.dir().entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(names.cbegin(), names.cend(), [&file](const QString &name) {
        return KivQtCommonLib::DamagedCopyName::read(name, file.fileName()).has_value();
    });
}

// A light listed in a zone without segments assigns nothing, and a Chroma file whose zones assign
// nothing gives way to the older versions' zones at the next start: the zones compare by the
// segments they assign.
QByteArray chromaAssignments(const TavrimelApp::KivAppChromaGroupRunCache &cache)
{
    QByteArray text;
    for (const Tavrimel::KivChromaGroupData *zone : cache.groups()) {
        for (auto it = zone->devices().cbegin(); it != zone->devices().cend(); ++it) {
            if (it.value().isEmpty())
                continue;
            text += QByteArray::number(zone->groupId()) + ' ' + it.key().toUtf8().toHex() + ':';
            for (const int segment : it.value())
                text += ' ' + QByteArray::number(segment);
            text += '\n';
        }
    }
    return text;
}

// Two screens side by side, as the capture program lists them.
QByteArray twoScreens()
{
    proto_tavrimel::protoScreenInfosList list;
    for (const QRect &screen : {QRect(0, 0, 1920, 1080), QRect(1920, 0, 2560, 1440)}) {
        proto_tavrimel::protoScreenRect *rect = list.add_info_screenrects();
        rect->set_rect_location_x(screen.x());
        rect->set_rect_location_y(screen.y());
        rect->set_rect_width(screen.width());
        rect->set_rect_height(screen.height());
    }
    bool ok = false;
    const QByteArray bytes = Tavrimel::KivProtoBytes::serialize(list, ok);
    if (!ok)
        std::abort();
    return bytes.toHex() + "\r\n";
}

// The run options and the playing settings as the cache saves them.
QList<QByteArray> savedSettings(KivAppRunOptionCache &cache)
{
    const QRect geometry = cache.getWindowGeometry();
    const QString options = QStringLiteral("%1 %2 %3 %4,%5,%6,%7 %8")
                                .arg(cache.getAppModeStartup())
                                .arg(cache.getMainWindowShowTypeStartup())
                                .arg(int(cache.isWindowMaxmum()))
                                .arg(geometry.x())
                                .arg(geometry.y())
                                .arg(geometry.width())
                                .arg(geometry.height())
                                .arg(cache.getSceneIdStartup());
    return {options.toUtf8(), cache.getDesktopCapturerRectRunCache()->saveEditCache(),
            chromaAssignments(*cache.getChromaGroupRunCache()), cache.getAudioCapturerEditCache()->saveToLocal()};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    KivFuzz::init(argc, argv);
    KivFuzz::useShippedConfigs();
    // Each cache built reads the audio colour models, which the reading of these files never looks
    // up: one model keeps that read and costs a fraction of the shipped list.
    const QByteArray oneModel = "<KivAudioCaptureModels><KivAudioCaptureModelGroup name=\"classic\">"
                                "<KivAudioCaptureModel name=\"rainbow\"><KivAudioCaptureRgb rgb=\"#FF0000\"/>"
                                "</KivAudioCaptureModel></KivAudioCaptureModelGroup></KivAudioCaptureModels>\n";
    if (!KivTest::writeFile(KivFuzz::workDir() + QStringLiteral("/Configs/audiocapturermodels.kiv"), oneModel))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size - 1 > size_t(KivAppRunOptionCache::MaxCacheFileBytes))
        return 0;
    QDir(KivQtCommonLib::getAppDataPath()).removeRecursively();
    const QString path = appDataFile(FileNames.at(data[0] % FileNames.size()));
    if (!KivTest::writeFile(path, KivFuzz::bytes(data + 1, size - 1)))
        std::abort();
    QList<QByteArray> saved;
    {
        KivAppRunOptionCache cache;
        cache.loadFromLocal();
        static const QByteArray screens = twoScreens();
        cache.getDesktopCapturerRectRunCache()->getEditCache()->onReciveScreenInfoSocketData(screens);
        cache.getDesktopCapturerRectRunCache()->resetMapCapturer();
        cache.getDesktopCapturerRectRunCache()->getEditCache()->selectedRectDataList();
        // A file that does not read is kept aside and the defaults are saved in its place: nothing
        // of the input is left to read back, and the defaults read back with every input that reads.
        if (keptAside(path))
            return 0;
        saved = savedSettings(cache);
        cache.saveToLocal();
        cache.saveDesktopToLocal();
        cache.saveChromaToLocal();
        cache.saveAudioToLocal();
    }
    KivAppRunOptionCache again;
    again.loadFromLocal();
    const QList<QByteArray> reread = savedSettings(again);
    for (int i = 0; i < saved.size(); ++i) {
        if (reread.value(i) != saved.at(i)) {
            // Which setting came back different, for whoever reads the finding.
            fprintf(stderr, "setting %d differs:\nsaved  %s\nreread %s\n", i, saved.at(i).toHex().constData(),
                    reread.value(i).toHex().constData());
            std::abort();
        }
    }
    return 0;
}
