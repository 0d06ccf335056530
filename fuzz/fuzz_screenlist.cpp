// The screen list that the capture program sends the desktop program (hex text of the list, each
// list ended by "\r\n"), in reads cut anywhere, then what the capture settings do with the
// screens it reported: their rectangles placed on them and drawn in the editor, and a save read
// back the same.

#include "kivapprunmgr/kivappdesktopcapturerecteditcache.h"
#include "kivapprunmgr/kivappdesktopcapturerrectruncahce.h"
#include "kivfuzzconfigs.h"
#include "tavrimelcapturer/desktoprectdiagram.h"

#include <cstdlib>

using TavrimelApp::KivAppDesktopCaptureRectEditCache;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    KivFuzz::init(argc, argv);
    KivFuzz::useShippedConfigs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    KivAppDesktopCaptureRectEditCache cache;
    for (const QByteArray &read : KivFuzz::reads(data, size))
        cache.onReciveScreenInfoSocketData(read);
    if (cache.getScreenRects().size() > KivAppDesktopCaptureRectEditCache::MaxScreenCount)
        std::abort();
    const QList<QRect> screens = cache.getScreenRects();
    for (int index = 0; index < screens.size(); ++index) {
        for (const Tavrimel::KivDesktopCapturerRectData *rect : cache.selectedRectDataOfScreen(index))
            TavrimelApp::KivAppDesktopCapturerRectRunCahce::absoluteRect(screens.at(index), rect->rect());
        TavrimelApp::DesktopRectDiagramView::viewSizeFor(QSize(1200, 800), screens.at(index).size(), 120, 40,
                                                         QSize(600, 400));
    }
    cache.selectedRectDataList();
    const QByteArray saved = cache.saveToLocal();
    KivAppDesktopCaptureRectEditCache again;
    if (!again.parseFromProtoData(saved) || again.saveToLocal() != saved)
        std::abort();
    return 0;
}
