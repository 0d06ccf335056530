#pragma once

// Fixtures of the capture-settings tests: a settings folder with chosen rectangle templates,
// screen-list messages as the capture program sends them, and light records for the bridge.

#include "kivapprunoptioncache.pb.h"
#include "protofixtures.h"
#include "qtcommonlib.h"
#include "tavrimelconfig.h"
#include "tavrimellight/tavrimellightinfo.h"
#include "testfiles.h"

#include <QList>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

namespace CaptureTest {

// One "DesktopRectTemplate" element.
inline QString rectTemplate(const QString &name, bool isDefault, const QList<QRect> &rects)
{
    QString xml = QStringLiteral("<DesktopRectTemplate name=\"%1\"%2>").arg(name, isDefault ? " default=\"TRUE\"" : "");
    for (const QRect &rect : rects) {
        xml += QStringLiteral("<DesktopRect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\"/>")
                   .arg(rect.x())
                   .arg(rect.y())
                   .arg(rect.width())
                   .arg(rect.height());
    }
    return xml + QStringLiteral("</DesktopRectTemplate>");
}

// Template "1" (default): thirds of the screen; template "2": halves.
inline QString standardTemplates()
{
    return rectTemplate(QStringLiteral("1"), true, {{0, 0, 33, 100}, {33, 0, 34, 100}, {67, 0, 33, 100}})
        + rectTemplate(QStringLiteral("2"), false, {{0, 0, 50, 100}, {50, 10, 50, 80}});
}

// The suite's settings, read from a folder of this run.
class ConfigFolder
{
public:
    bool useTemplates(const QString &templatesXml)
    {
        const QString settings = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                                                "<TavrimelHub><KivDesktopCapturer><DesktopRectTemplates>%1"
                                                "</DesktopRectTemplates></KivDesktopCapturer></TavrimelHub>")
                                     .arg(templatesXml);
        if (!dir.isValid() || !writeFile(QStringLiteral("appsettings.kiv"), settings.toUtf8()))
            return false;
        KivQtCommonLib::TavrimelConfig::releaseInstance();
        KivQtCommonLib::TavrimelConfig::setConfigDirPath(dir.path());
        return KivQtCommonLib::TavrimelConfig::loadInstance();
    }

    bool writeFile(const QString &name, const QByteArray &content)
    {
        return KivTest::writeFile(KivQtCommonLib::pathCombine(dir.path(), name), content);
    }

    QString path() const { return dir.path(); }

private:
    QTemporaryDir dir;
};

// A screen list as the capture program sends it: the hex text of the list ended by "\r\n".
inline QByteArray screenListMessage(const QList<QRect> &screens, int mainScreen = 0)
{
    proto_tavrimel::protoScreenInfosList list;
    list.set_info_mainscreenid(mainScreen);
    for (const QRect &screen : screens) {
        proto_tavrimel::protoScreenRect *rect = list.add_info_screenrects();
        rect->set_rect_location_x(screen.x());
        rect->set_rect_location_y(screen.y());
        rect->set_rect_width(screen.width());
        rect->set_rect_height(screen.height());
        rect->set_rect_dpi(96.0f);
    }
    return serialized(list).toHex() + "\r\n";
}

// A registered, connected light; a strip length makes it one captured by segments.
inline Tavrimel::TavrimelInfo lightRecord(const std::string &did, int stripLength = 0)
{
    Tavrimel::TavrimelInfo info;
    info.setDid(did);
    info.setModel("strip");
    info.setLightType(0);
    info.setRegistered(true);
    info.setConnected(true);
    if (stripLength > 0) {
        info.setDeviceType(Tavrimel::DEVICE_TYPE_SEGMENT_RGB);
        info.setStripLength(stripLength);
    }
    return info;
}

} // namespace CaptureTest
