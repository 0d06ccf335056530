/*
 * Builds the lights, rows and page that segment tests work on. The light builder starts from the
 * device rig's page light and overwrites model, type flags and geometry according to the kind. A
 * page makes one recording row for each light it is asked to build, and a test reaches that row by
 * index. The test then fills the row's map and calls for a refresh, which pushes the map to the
 * views, while chosen segments flow the other way into a list the test reads.
 */
#pragma once

// What the segment pages' tests share: lights of every kind as the topology carries them, a
// segment row whose configuration is a map the test sets, and a page of such rows.

#include "../tavrimeldevice/devicepagerig.h"
#include "kivappcommon/kivdevicesegmentselectpage.h"
#include "kivappcommon/kivdevicesegmentselectview.h"

#include <QMap>
#include <QVariant>

namespace KivTest {

enum class LightKind { Bulb, Strip, Vormex, Norv, Tessel, Pelin };

inline Tavrimel::TavrimelInfo kindLight(int id, LightKind kind, const QString &name = QString())
{
    // Every kind starts as this page light, so Bulb adds nothing and the other kinds replace just
    // the fields set in their case.
    Tavrimel::TavrimelInfo info = pageLight(id, true, false, name);
    switch (kind) {
    case LightKind::Bulb:
        break;
    case LightKind::Strip:
        info.setModel("kivstrip");
        info.setDeviceType(Tavrimel::DEVICE_TYPE_SEGMENT_RGB);
        info.setStripLength(20);
        break;
    case LightKind::Vormex:
        info.setModel("Vormex2");
        info.setDeviceType(Tavrimel::DEVICE_TYPE_SEGMENT_RGB);
        info.setStripLength(60);
        break;
    case LightKind::Norv:
        info.setModel("norvbar");
        info.setDeviceType(Tavrimel::DEVICE_TYPE_SEGMENT_RGB | Tavrimel::DEVICE_TYPE_NORV);
        info.setStripLength(6);
        break;
    case LightKind::Tessel:
        info.setModel("TesselGrid");
        info.setDeviceType(Tavrimel::DEVICE_TYPE_TESSEL);
        info.setTesselTopology({3, 3, 3, 0});
        info.setRotationAngle(1);
        break;
    case LightKind::Pelin:
        info.setModel("pelinlamp");
        info.setDeviceType(Tavrimel::DEVICE_TYPE_PELIN);
        break;
    }
    return info;
}

// A row whose "configuration" is `marks`, as a capture editor's row would read it from its cache.
class TestSegmentRow : public TavrimelApp::KivDeviceSegmentSelectCtrl
{
    Q_OBJECT

public:
    TestSegmentRow(TavrimelApp::TavrimelDeviceAppInfo *info, const QString &tip)
        : KivDeviceSegmentSelectCtrl(info, tip)
    {
    }

    void refreshMarks() override
    {
        // All views of one refresh get the address of this single copy, which is valid only until
        // the function returns.
        const QMap<QString, QList<int>> current = marks;
        for (const auto &list : getViews()) {
            for (TavrimelApp::KivDeviceSegmentSelectView *view : list) {
                view->clearSegmentMarks();
                view->setSegmentMarks(&current);
            }
        }
        // QMap hands out its keys in ascending order, so marks added as "b" then "a" read "a, b";
        // an empty map gives an empty label.
        updateConfigLabel(QStringList(current.keys()).join(QStringLiteral(", ")));
        ++refreshCount;
    }
    void applySelectedSegments(const QVariant &rect) override { chosenRects << rect; }

    QMap<QString, QList<int>> marks;
    QList<QVariant> chosenRects;
    int refreshCount = 0;
};

class TestSegmentPage : public TavrimelApp::KivDeviceSegmentSelectPage
{
    Q_OBJECT

public:
    TavrimelApp::KivDeviceSelectCtrl *createSelectCtrl(TavrimelApp::TavrimelDeviceAppInfo *light) override
    {
        return new TestSegmentRow(light, QStringLiteral("Drag segments onto an area of the screen."));
    }

    // The unchecked cast holds because createSelectCtrl makes the rows as TestSegmentRow; index
    // must lie within getRows().
    TestSegmentRow *row(int index) const { return static_cast<TestSegmentRow *>(getRows().at(index)); }
};

} // namespace KivTest
