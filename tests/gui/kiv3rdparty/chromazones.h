#pragma once

// Finding the Chroma zones of the option dialog and of its run cache: the zones a light's
// segments are in, a light's row, a zone's drop frame and where a segment is on the screen.

#include "kiv3rdparty/kivchromaoptiondialog.h"
#include "kivappcommon/kivdevicesegmentitems.h"
#include "kivappcommon/kivdevicesegmentselectview.h"
#include "kivapprunmgr/kivappchromagroupruncache.h"

#include <QPoint>
#include <QStringList>

namespace ChromaTest {

// "A:1,2 B: C: D:" — the light's segments per zone.
inline QString zonesOf(const TavrimelApp::KivAppChromaGroupRunCache &cache, const QString &deviceId)
{
    TavrimelApp::KivAppChromaGroupRunCache::ZoneSegments zones;
    cache.getDeviceRefChromaGroups(deviceId, zones);
    QStringList parts;
    for (const QString &name : cache.zoneNames()) {
        QStringList segments;
        for (const int segment : zones.value(name))
            segments << QString::number(segment);
        parts << name + QLatin1Char(':') + segments.join(QLatin1Char(','));
    }
    return parts.join(QLatin1Char(' '));
}

inline TavrimelApp::KivChromaDeviceSelectCtrl *row(TavrimelApp::KivChromaOptionDialog *dialog, const QString &id)
{
    return dialog->getDevicesPage() ? dialog->getDevicesPage()->findRow(id) : nullptr;
}

inline TavrimelApp::KivChromaGroupDropFrame *zoneFrame(TavrimelApp::KivChromaOptionDialog *dialog, const QString &name)
{
    for (TavrimelApp::KivChromaGroupDropFrame *frame : dialog->getOptionFrame()->getDropFrames()) {
        if (frame->getZoneName() == name)
            return frame;
    }
    return nullptr;
}

// The middle of a segment of a row's view, in screen coordinates.
inline QPoint segmentOnScreen(TavrimelApp::KivDeviceSegmentSelectView *view, int index)
{
    return view->viewport()->mapToGlobal(view->mapFromScene(view->segmentItem(index)->sceneRectOfItem().center()));
}

} // namespace ChromaTest
