/*
 * Keeps one screen's rectangles by template and name, and moves their light assignments to and
 * from the stored message. addTemplate lays down the names and geometry first; parseFromProto then
 * fills devices only into rectangles that already exist, so the templates must be added before
 * anything is read. Both sides meet through rectName, which derives a name from the screen index
 * and the position in the template. The rectangles are held by raw pointer, so copying duplicates
 * each one and the destructor frees them.
 */
#include "kivappdesktopcapturerscreendata.h"

#include "kivapprunoptioncache.pb.h"
#include "kivdesktopcapturerconfig.h"
#include "kivprotobytes.h"
#include "kivqtlogger.h"

#include <utility>

using Tavrimel::KivDesktopCapturerRectData;
using Tavrimel::KivProtoBytes;

namespace TavrimelApp {

KivAppDesktopCapturerScreenData::KivAppDesktopCapturerScreenData(int screenIndex) : m_screenIndex(screenIndex)
{
}

// A deep copy, so that either object can be changed or destroyed without touching the other's
// rectangles. The QObject base starts fresh: parent and connections are not carried over.
KivAppDesktopCapturerScreenData::KivAppDesktopCapturerScreenData(const KivAppDesktopCapturerScreenData &other)
    : QObject(),
      m_screenIndex(other.m_screenIndex),
      m_selectedTemplate(other.m_selectedTemplate),
      m_defaultTemplate(other.m_defaultTemplate)
{
    for (auto it = other.m_templates.cbegin(); it != other.m_templates.cend(); ++it) {
        // Indexing creates the template even when it has no rectangles, so the copy has the same
        // template count and isSame can hold.
        RectMap &rects = m_templates[it.key()];
        for (const KivDesktopCapturerRectData *rect : it.value())
            rects.insert(rect->getName(), new KivDesktopCapturerRectData(*rect));
    }
}

KivAppDesktopCapturerScreenData::~KivAppDesktopCapturerScreenData()
{
    for (const RectMap &rects : qAsConst(m_templates))
        qDeleteAll(rects);
}

bool KivAppDesktopCapturerScreenData::rectName(int screenIndex, int position, QString &name)
{
    if (screenIndex < 0 || position < 0 || position >= RectsPerScreen)
        return false;
    // Tested before the product, which overflows for a large index.
    if (screenIndex > (0xFF - 'A') / RectsPerScreen)
        return false;
    // Screen 1, position 2 gives 65 + 6 + 2 = 73, the letter "I".
    const int code = 'A' + RectsPerScreen * screenIndex + position;
    // Still needed after the index test, which lets screen 31 through: its position 4 gives 255
    // and fits, its position 5 gives 256 and does not.
    if (code > 0xFF)
        return false;
    name = QString(QChar(code));
    return true;
}

void KivAppDesktopCapturerScreenData::addTemplate(const KivQtCommonLib::KivDesktopRectTemplate &rectTemplate)
{
    RectMap &rects = m_templates[rectTemplate.name];
    // The first template marked as default keeps that role; later ones so marked do not replace
    // it.
    if (m_defaultTemplate.isEmpty() && rectTemplate.isDefault)
        m_defaultTemplate = rectTemplate.name;
    for (int position = 0; position < rectTemplate.rects.size(); ++position) {
        QString name;
        if (!rectName(m_screenIndex, position, name)) {
            KIV_LOG_WARN(QStringLiteral("KivAppDesktopCapturerScreenData[%1] template[%2] rect[%3] left out: no name")
                             .arg(m_screenIndex)
                             .arg(rectTemplate.name)
                             .arg(position));
            continue;
        }
        // A reference into the map: a new name starts as null and gets its rectangle below, while
        // a name already there has its object reused instead of leaked.
        KivDesktopCapturerRectData *&rect = rects[name];
        if (!rect)
            rect = new KivDesktopCapturerRectData();
        const QRect &percent = rectTemplate.rects.at(position);
        rect->setName(name);
        rect->setRect(percent.x(), percent.y(), percent.width(), percent.height());
    }
    // Each added template puts the selection back to the default, so a choice made earlier is
    // lost. Until a default template has come, the selection is empty.
    m_selectedTemplate = m_defaultTemplate;
}

bool KivAppDesktopCapturerScreenData::parseFromProto(const proto_tavrimel::protoDesktopCapturerScreenData &message)
{
    // Refused before anything is changed, so a message for another screen leaves this one as it
    // was.
    if (message.screen_index() != m_screenIndex)
        return false;
    m_selectedTemplate = KivProtoBytes::toText(message.screen_selectedtemplate());
    // A stored choice that is no longer configured falls back to the default template.
    if (!m_templates.contains(m_selectedTemplate))
        m_selectedTemplate = m_defaultTemplate;
    for (const auto &storedTemplate : message.screen_desktopcapturetemplates()) {
        const auto rects = m_templates.find(KivProtoBytes::toText(storedTemplate.template_name()));
        if (rects == m_templates.end())
            continue;
        for (const auto &storedRect : storedTemplate.template_desktopcapturerects()) {
            KivDesktopCapturerRectData *rect = rects->value(KivProtoBytes::toText(storedRect.rect_name()), nullptr);
            if (!rect)
                continue;
            // The stored devices replace those present instead of adding to them. Rectangles the
            // message does not mention keep theirs.
            rect->clearDevices();
            for (const auto &device : storedRect.rect_devices())
                rect->appendDeviceFromProto(device);
        }
    }
    return true;
}

bool KivAppDesktopCapturerScreenData::serilizeToProtoData(proto_tavrimel::protoDesktopCapturerScreenData *message) const
{
    message->set_screen_index(m_screenIndex);
    message->set_screen_selectedtemplate(KivProtoBytes::fromText(m_selectedTemplate));
    for (auto it = m_templates.cbegin(); it != m_templates.cend(); ++it) {
        auto *storedTemplate = message->add_screen_desktopcapturetemplates();
        storedTemplate->set_template_name(KivProtoBytes::fromText(it.key()));
        for (const KivDesktopCapturerRectData *rect : it.value())
            rect->serilizeToProtoData(storedTemplate->add_template_desktopcapturerects());
    }
    return true;
}

const KivAppDesktopCapturerScreenData::RectMap *KivAppDesktopCapturerScreenData::selectedTemplateRects() const
{
    if (m_selectedTemplate.isEmpty())
        return nullptr;
    const auto it = m_templates.constFind(m_selectedTemplate);
    return it == m_templates.cend() ? nullptr : &it.value();
}

KivAppDesktopCapturerScreenData::RectMap *KivAppDesktopCapturerScreenData::selectedTemplateRects()
{
    // Looked up first: the index operator would insert an empty template for a miss.
    return std::as_const(*this).selectedTemplateRects() ? &m_templates[m_selectedTemplate] : nullptr;
}

bool KivAppDesktopCapturerScreenData::isEmpty() const
{
    // With no templates or no rectangles the loops find nothing, and the screen counts as empty.
    for (const RectMap &rects : m_templates) {
        for (const KivDesktopCapturerRectData *rect : rects) {
            if (!rect->hasNoStrips())
                return false;
        }
    }
    return true;
}

bool KivAppDesktopCapturerScreenData::isSame(const KivAppDesktopCapturerScreenData &other) const
{
    if (m_screenIndex != other.m_screenIndex || m_selectedTemplate != other.m_selectedTemplate
        || m_templates.size() != other.m_templates.size())
        return false;
    for (auto it = m_templates.cbegin(); it != m_templates.cend(); ++it) {
        const auto theirs = other.m_templates.constFind(it.key());
        // With equal sizes, finding each of our names on the other side proves the two sets equal,
        // so one direction of comparison is enough.
        if (theirs == other.m_templates.cend() || theirs->size() != it->size())
            return false;
        for (const KivDesktopCapturerRectData *rect : it.value()) {
            const KivDesktopCapturerRectData *theirRect = theirs->value(rect->getName(), nullptr);
            if (!theirRect || !rect->isSameDevices(*theirRect))
                return false;
        }
    }
    return true;
}

void KivAppDesktopCapturerScreenData::removeDevice(const QString &deviceId, const QList<int> &stripNums)
{
    // Const access keeps the maps from detaching; the rectangles behind the pointers can still be
    // changed.
    for (const RectMap &rects : qAsConst(m_templates)) {
        for (KivDesktopCapturerRectData *rect : rects)
            rect->removeDevice(deviceId, stripNums);
    }
}

} // namespace TavrimelApp
