/*
 * Rebuilds a list of pixel rectangles from the percent rectangles held in the edit cache. The edit
 * cache's saveCache and screenRectChanged signals queue resetMapCapturer, which fills the map
 * again, stores its serialised form and emits cacheChanged. Settings bytes enter through
 * parseEditCache, while a list in the older format enters through parseFromProtoData, which hands
 * its lights to the edit cache and lets the same signal bring on the rebuild. An edit therefore
 * shows in saveToLocal only after the event loop has run the queued slot.
 */
#include "kivappdesktopcapturerrectruncahce.h"

#include "kivappdesktopcapturerecteditcache.h"
#include "kivapprunoptioncache.pb.h"
#include "kivprotobytes.h"
#include "kivqtlogger.h"

#include <limits>

using Tavrimel::KivDesktopCapturerRectData;
using Tavrimel::KivDesktopCapturerRectDataList;

namespace TavrimelApp {

namespace {

// offset + percent x size / 100, truncated toward zero; wide enough that no configured value
// overflows, and held to the 32-bit range of the list's fields.
int percentOf(int offset, int percent, int size)
{
    // Only the percent share is truncated, before the offset is added: offset -1920 with 33
    // percent of 1366 gives 450 (from 450.78), so -1470.
    const qint64 value = qint64(offset) + qint64(percent) * size / 100;
    return int(qBound<qint64>(std::numeric_limits<int>::min(), value, std::numeric_limits<int>::max()));
}

} // namespace

KivAppDesktopCapturerRectRunCahce::Form KivAppDesktopCapturerRectRunCahce::formOf(const QByteArray &bytes)
{
    using Tavrimel::KivProtoBytes;
    proto_tavrimel::protoDesktopCapturerScreenDataCache settings;
    // Parsing alone is not enough: without the validity flag the bytes go on to the older-list
    // test.
    if (KivProtoBytes::parseExactly(settings, bytes) && settings.cache_isvalid())
        return Form::Settings;
    proto_tavrimel::protoDesktopCaptureRectDataList older;
    if (KivProtoBytes::parseExactly(older, bytes) && KivProtoBytes::writesAs(older, bytes))
        return Form::OlderList;
    return Form::Neither;
}

KivAppDesktopCapturerRectRunCahce::KivAppDesktopCapturerRectRunCahce()
    : m_editCache(new KivAppDesktopCaptureRectEditCache())
{
    m_editCache->ensureScreenData(0);
    // The committed state starts as the initial one, so a roll-back never loses screen 0.
    m_editCache->onSaveCache();
    connect(m_editCache, &KivAppDesktopCaptureRectEditCache::saveCache, this,
            &KivAppDesktopCapturerRectRunCahce::resetMapCapturer, Qt::QueuedConnection);
    connect(m_editCache, &KivAppDesktopCaptureRectEditCache::screenRectChanged, this,
            &KivAppDesktopCapturerRectRunCahce::resetMapCapturer, Qt::QueuedConnection);
}

KivAppDesktopCapturerRectRunCahce::~KivAppDesktopCapturerRectRunCahce()
{
    // Cut first, so that nothing the edit cache emits while it is destroyed can reach this
    // half-destroyed object.
    disconnect(m_editCache, nullptr, this, nullptr);
    delete m_editCache;
}

bool KivAppDesktopCapturerRectRunCahce::parseEditCache(const QByteArray &bytes)
{
    const bool parsed = m_editCache->parseFromProtoData(bytes);
    if (parsed)
        m_editCache->onSaveCache();
    return parsed;
}

QByteArray KivAppDesktopCapturerRectRunCahce::saveEditCache() const
{
    return m_editCache->saveToLocal();
}

QByteArray KivAppDesktopCapturerRectRunCahce::saveToLocal()
{
    return m_lastBytes;
}

QRect KivAppDesktopCapturerRectRunCahce::absoluteRect(const QRect &screen, const QRect &percent)
{
    // Sizes take offset 0, since only the position moves with the screen. On a screen at (1920, 0)
    // of 2560 x 1440, the percent rectangle (50, 0, 50, 20) becomes (3200, 0, 1280, 288).
    return QRect(percentOf(screen.x(), percent.x(), screen.width()),
                 percentOf(screen.y(), percent.y(), screen.height()),
                 percentOf(0, percent.width(), screen.width()), percentOf(0, percent.height(), screen.height()));
}

void KivAppDesktopCapturerRectRunCahce::resetMapCapturer()
{
    clearRectMap();
    const QList<QRect> screens = m_editCache->getScreenRects();
    KIV_LOG_DEBUG(
        QStringLiteral("KivAppDesktopCapturerRectRunCahce resetMapCapturer screen count:%1").arg(screens.size()));
    for (int screenIndex = 0; screenIndex < screens.size(); ++screenIndex) {
        for (const KivDesktopCapturerRectData *rect : m_editCache->selectedRectDataOfScreen(screenIndex)) {
            if (rect->deviceCount() < 1)
                continue;
            // A copy, so that the edit cache's own rectangle stays in percent.
            auto *absolute = new KivDesktopCapturerRectData(*rect);
            const QRect pixels = absoluteRect(screens.at(screenIndex), rect->rect());
            absolute->setRect(pixels.x(), pixels.y(), pixels.width(), pixels.height());
            // For a name not yet in the map, take gives null and the delete does nothing; for a
            // repeated name the earlier copy is freed and the later one stays.
            delete m_rects.take(absolute->getName());
            m_rects.insert(absolute->getName(), absolute);
        }
    }
    // The base's version is named because the override only returns m_lastBytes and would hand
    // back the old list. The bytes are set before the signal, so a directly connected receiver
    // already reads the new ones.
    m_lastBytes = KivDesktopCapturerRectDataList::saveToLocal();
    emit cacheChanged();
}

bool KivAppDesktopCapturerRectRunCahce::parseFromProtoData(const QByteArray &bytes)
{
    if (!KivDesktopCapturerRectDataList::parseFromProtoData(bytes)) {
        m_editCache->rollBackCache();
        return false;
    }
    // The lights must be in the edit cache before saveCache is emitted, because the queued rebuild
    // replaces the parsed rectangles with ones made from the edit cache.
    m_editCache->applyRunRectDevices(m_rects);
    emit m_editCache->saveCache();
    return true;
}

void KivAppDesktopCapturerRectRunCahce::appendRectFromProto(proto_tavrimel::protoDesktopCaptureRectData entry)
{
    KivDesktopCapturerRectDataList::appendRectFromProto(entry);
}

} // namespace TavrimelApp
