// What the capture-settings caches cost on the GUI thread: handing a write request to the worker
// (the audio and Chroma caches serialised), publishing the app mode, rebuilding the absolute
// rectangles after a commit, saving the desktop settings file, and taking a screen list.
// --small runs a size CI finishes in seconds.

#include "kivapprunoptioncache.pb.h"
#include "kivapprunmgr/kivappaudiocapturereditcache.h"
#include "kivapprunmgr/kivappchromagroupruncache.h"
#include "kivapprunmgr/kivappdesktopcapturerecteditcache.h"
#include "kivapprunmgr/kivappdesktopcapturerrectruncahce.h"
#include "kivapprunmgr/kivapprunoptioncache.h"
#include "kivprotobytes.h"
#include "tavrimelconfig.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

using namespace TavrimelApp;

namespace {

using Clock = std::chrono::steady_clock;

// One measured load. The count of runs must be at least 1, because report() reads the first,
// middle and last sample without checking for an empty list.
struct Size
{
    int lights;
    int screens;
    int runs;
};

// Median, lowest and highest time of `runs` calls, in microseconds.
void report(const char *what, const Size &size, const std::function<void(int)> &step)
{
    // Each sample covers the whole step call, including the arguments the step builds. After
    // sorting, the middle index picks the median. An even count takes the upper of the two middle
    // samples, so 20 runs report samples[10], the eleventh lowest.
    std::vector<double> samples;
    for (int run = 0; run < size.runs; ++run) {
        const auto start = Clock::now();
        step(run);
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    std::sort(samples.begin(), samples.end());
    std::printf("%-44s lights %4d screens %2d runs %4d: median %9.1f us  low %9.1f  high %9.1f\n", what, size.lights,
                size.screens, size.runs, samples[samples.size() / 2], samples.front(), samples.back());
}

// Writes one default template of six rectangles, each 16 wide, at x = 0, 16, 32, 48, 64 and 80.
// The folder must already exist; false means the file could not be opened.
bool writeSettings(const QString &folder)
{
    QString templates = QStringLiteral("<DesktopRectTemplate name=\"Surround\" default=\"TRUE\">");
    for (int i = 0; i < 6; ++i)
        templates += QStringLiteral("<DesktopRect x=\"%1\" y=\"0\" width=\"16\" height=\"100\"/>").arg(i * 16);
    templates += QStringLiteral("</DesktopRectTemplate>");
    QFile file(folder + QStringLiteral("/appsettings.kiv"));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("<TavrimelHub><KivDesktopCapturer><DesktopRectTemplates>%1</DesktopRectTemplates>"
                              "</KivDesktopCapturer></TavrimelHub>")
                   .arg(templates)
                   .toUtf8());
    return true;
}

// Builds a screen list in the form the edit cache receives from its socket: the serialised message
// as hex text, ended by CR LF. The screens stand side by side, so with a width of 1920 the second
// begins at x = 1920. Another width therefore changes both the sizes and the positions.
QByteArray screenList(int screens, int width)
{
    proto_tavrimel::protoScreenInfosList list;
    for (int i = 0; i < screens; ++i) {
        proto_tavrimel::protoScreenRect *rect = list.add_info_screenrects();
        rect->set_rect_location_x(i * width);
        rect->set_rect_width(width);
        rect->set_rect_height(1080);
    }
    bool ok = false;
    return Tavrimel::KivProtoBytes::serialize(list, ok).toHex() + "\r\n";
}

// Gives every light an audio mode, a Chroma zone with 30 segments and a desktop rectangle. The
// screen list goes in first, so that the screens are known before lights are put on them. With 4
// screens, light 5 gets mode 2, zone 1 and rectangle 5 of screen 1.
void fillCaches(KivAppRunOptionCache &cache, const Size &size)
{
    KivAppAudioCapturerEditCache *audio = cache.getAudioCapturerEditCache();
    KivAppChromaGroupRunCache *chroma = cache.getChromaGroupRunCache();
    KivAppDesktopCaptureRectEditCache *desktop = cache.getDesktopCapturerRectRunCache()->getEditCache();
    desktop->onReciveScreenInfoSocketData(screenList(size.screens, 1920));
    for (int i = 0; i < size.lights; ++i) {
        const QString light = QStringLiteral("0x%1").arg(0x10000000 + i, 0, 16);
        audio->setDeviceCapturerMode(light, 1 + i % 4);
        QList<int> segments;
        for (int s = 0; s < 30; ++s)
            segments << s;
        chroma->setDeviceRefChromaGroup(light, segments, chroma->zoneNames().at(i % 4));
        // setDeviceRefRectValue() is given no screen index, so the current screen is first set to
        // the one the rectangle name is made for.
        desktop->setCurrentScreenIndex(i % size.screens);
        QString rectName;
        KivAppDesktopCapturerScreenData::rectName(i % size.screens, i % 6, rectName);
        desktop->setDeviceRefRectValue(light, segments, rectName);
        desktop->setDeviceEnabled(light, true);
    }
}

} // namespace

int main(int argc, char **argv)
{
    const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
    QTemporaryDir dataHome;
    // Set before the application object and the caches exist, so that Qt's data location already
    // points to the temporary folder when they look it up.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    QCoreApplication app(argc, argv);
    QTemporaryDir configs;
    if (!writeSettings(configs.path()))
        return 1;
    // The settings file is already written at this point, and the path must be set before the
    // first cache loads.
    KivQtCommonLib::TavrimelConfig::setConfigDirPath(configs.path());
    std::printf("hardware threads %d%s\n", QThread::idealThreadCount(), small ? " (small size)" : "");

    const std::vector<Size> sizes = small ? std::vector<Size>{{20, 2, 20}}
                                          : std::vector<Size>{{10, 1, 200}, {50, 4, 200}, {250, 16, 100}};
    for (const Size &size : sizes) {
        // A new cache for each size, so that lights added for a smaller size are not held in the
        // next one's object.
        KivAppRunOptionCache cache;
        cache.loadFromLocal();
        fillCaches(cache, size);
        KivAppDesktopCapturerRectRunCahce *runCache = cache.getDesktopCapturerRectRunCache();
        KivAppDesktopCaptureRectEditCache *editCache = runCache->getEditCache();

        report("write request (caches serialised)", size, [&](int) { cache.writeSharedMemory(true); });
        // Run 0 asks for mode 4, run 1 for mode 2, and so on, so no call repeats the mode of the
        // call before it.
        report("app mode published", size, [&](int run) { cache.setAppMode(run % 2 ? 2 : 4); });
        report("absolute rectangles rebuilt", size, [&](int) { runCache->resetMapCapturer(); });
        report("desktop settings file saved", size, [&](int) { cache.saveDesktopToLocal(); });
        // This is the list fillCaches() sent, so the screens stay as they are. Building the list
        // is part of the time, here and in the next figure.
        report("same screen list again", size,
               [&](int) { editCache->onReciveScreenInfoSocketData(screenList(size.screens, 1920)); });
        // Run 0 sends 2560 against the 1920 already held, and the widths then alternate, so each
        // run brings a real change.
        report("changed screen list", size, [&](int run) {
            editCache->onReciveScreenInfoSocketData(screenList(size.screens, run % 2 ? 1920 : 2560));
        });
        // Events queued by the steps are delivered here, outside the timed calls and while the
        // cache still exists.
        QCoreApplication::processEvents();
    }
    return 0;
}
