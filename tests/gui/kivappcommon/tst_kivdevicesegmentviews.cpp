/*
 * Checks the views that show a device as selectable segments: where the items of each kind of view
 * lie, how marks, checks and hovering colour them, and how mouse input becomes a selection, a menu
 * request or a drag picture. Layout tests call initSegments and compare scene coordinates with
 * fixed numbers; mouse tests show the view first and send events to its viewport at mapped scene
 * points. Where a test checks items directly, it calls onCheckItemStateChanged itself to make the
 * view report the result. Choices in a popup are scheduled before it opens, because the popup
 * blocks.
 */
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivdevicesegmentitems.h"
#include "kivappcommon/kivdevicesegmentselectview.h"
#include "kivappcommon/kivpelindeviceselectview.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace TavrimelApp;

namespace {

// Mouse events go to the viewport in whole pixels, so scene positions have to be mapped and
// rounded first.
QPoint scenePoint(QGraphicsView *view, const QPointF &scenePos)
{
    return view->mapFromScene(scenePos);
}

QPoint itemCentre(KivDeviceSegmentSelectView *view, int index)
{
    return scenePoint(view, view->segmentItem(index)->sceneRectOfItem().center());
}

// Clicks the menu entry with `text` once the popup is up; an empty text closes it with Escape.
void chooseInPopup(const QString &text)
{
    // Has to be called before the menu opens: popupAt does not return until the menu is closed,
    // and the timer fires inside its event loop. If no popup is up after 50 ms, nothing is
    // pressed.
    QTimer::singleShot(50, [text]() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (!text.isEmpty() && action->text() == text) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        // Reached for an empty text and also for a text that no entry has, so a wrong name ends
        // the popup as a cancel instead of leaving the test blocked.
        QTest::keyClick(menu, Qt::Key_Escape);
    });
}

} // namespace

class TestKivDeviceSegmentViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { initAppFont(); }

    void stripLayout_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("perRow");
        QTest::addColumn<int>("height");
        // Each height is the bottom of the lowest item plus 48. One row of items from y 24 to 60
        // gives 108; with nine segments the last item starts at y 80 and ends at 116, which gives
        // 164; thirteen in rows of six need one more row distance of 74, so 238.
        QTest::newRow("one segment") << 1 << 8 << 108;
        QTest::newRow("one row") << 8 << 8 << 108;
        QTest::newRow("nine") << 9 << 8 << 164;
        QTest::newRow("vormex rows") << 13 << 6 << 238;
    }
    void stripLayout()
    {
        QFETCH(int, count);
        QFETCH(int, perRow);
        QFETCH(int, height);
        KivStripDeviceSelectView view(QStringLiteral("0x1"), count, perRow);
        view.initSegments();
        QCOMPARE(view.segmentItems().size(), count);
        QCOMPARE(view.sceneRect().height(), double(height));
        QCOMPARE(view.size(), QSize(430, height + 1));
        // With eight per row this is 430 / 10 - 2 = 41 and the first segment is 2 * 41 - 16 = 66
        // wide. With six, the integer division gives 53, so the widths are 51 and 86.
        const int segmentWidth = 430 / (perRow + 2) - 2;
        const int cap = 2 * segmentWidth - 16;
        QVERIFY(qobject_cast<KivDeviceStripStartPointItem *>(view.segmentItem(0)));
        QCOMPARE(view.segmentItem(0)->pos(), QPointF(16, 24));
        QCOMPARE(view.segmentItem(0)->getRect().width(), double(cap));
        if (count > 2)
            QCOMPARE(view.segmentItem(1)->getRect().width(), double(segmentWidth));
        auto *last = qobject_cast<KivDeviceTerminalSegmentItem *>(view.segmentItem(count - 1));
        // A single segment is first and last at once and stays a start item, so the cast to a
        // terminal item is not required there.
        QVERIFY(count == 1 || last);
    }

    void stripRowTurns()
    {
        KivStripDeviceSelectView eight(QStringLiteral("0x1"), 8, 8);
        eight.initSegments();
        QCOMPARE(eight.segmentItem(1)->getRect().width(), 41.0);
        QCOMPARE(eight.segmentItem(0)->getRect().width(), 66.0);
        auto *end = qobject_cast<KivDeviceTerminalSegmentItem *>(eight.segmentItem(7));
        QVERIFY(end && end->isRoundRight());
        for (const KivDeviceSegmentShapeItem *item : eight.segmentItems())
            QCOMPARE(item->pos().y(), 24.0);

        KivStripDeviceSelectView nine(QStringLiteral("0x1"), 9, 8);
        // One segment more than a row holds turns item 7 from a rounded end into an arc. Its x
        // follows from the row: the first item ends at 82, then come a gap of 2 and six steps of
        // 43, so 84 + 258 = 342. Item 8 lies 56 px lower and runs back to the left, hence no
        // rounding on the right.
        nine.initSegments();
        auto *arc = qobject_cast<KivDeviceArcSegmentItem *>(nine.segmentItem(7));
        QVERIFY(arc);
        QCOMPARE(arc->getDirection(), 1);
        QCOMPARE(arc->pos(), QPointF(342, 24));
        auto *terminal = qobject_cast<KivDeviceTerminalSegmentItem *>(nine.segmentItem(8));
        QVERIFY(terminal && !terminal->isRoundRight());
        QCOMPARE(terminal->pos(), QPointF(274, 80));

        // Rows 74 px apart; the arcs of one turn stack at one x.
        KivStripDeviceSelectView long_(QStringLiteral("0x1"), 20, 8);
        // Twenty segments make two turns: items 7 and 8 form the one on the right, items 15 and 16
        // the one after the second row, which bends the other way and so has other directions.
        long_.initSegments();
        QCOMPARE(long_.segmentItem(8)->pos().x(), long_.segmentItem(7)->pos().x());
        QCOMPARE(long_.segmentItem(9)->pos().y() - long_.segmentItem(1)->pos().y(), 74.0);
        QCOMPARE(qobject_cast<KivDeviceArcSegmentItem *>(long_.segmentItem(15))->getDirection(), 0);
        QCOMPARE(qobject_cast<KivDeviceArcSegmentItem *>(long_.segmentItem(16))->getDirection(), 3);
    }

    void boundedCount()
    {
        // A count from outside must not decide how many items are made: 5000 is cut to MaxSegments
        // and a negative count gives an empty view.
        KivStripDeviceSelectView view(QStringLiteral("0x1"), 5000, 8);
        view.initSegments();
        QCOMPARE(view.segmentItems().size(), KivDeviceSegmentSelectView::MaxSegments);
        KivStripDeviceSelectView none(QStringLiteral("0x1"), -3, 8);
        none.initSegments();
        QVERIFY(none.segmentItems().isEmpty());
    }

    void lampSingleLayouts()
    {
        KivLampDeviceSelectView lamp(QStringLiteral("0x1"), 2);
        lamp.initSegments();
        QCOMPARE(lamp.segmentItems().size(), 2);
        QCOMPARE(lamp.segmentItem(0)->pos(), QPointF(16, 24));
        // The second half starts 3 px after the first one ends: 16 + 193 + 3 = 212.
        QCOMPARE(lamp.segmentItem(1)->pos(), QPointF(212, 24));
        for (int i = 0; i < 2; ++i)
            QCOMPARE(lamp.segmentItem(i)->getRect().size(), QSizeF(193, 48));
        QCOMPARE(lamp.height(), 97);

        // The names differ in upper and lower case and carry extra letters, so the picture has to
        // be found by a part of the name, whatever its case. Loading the pixmap proves that the
        // path exists in the resources.
        const QList<QPair<QString, QString>> models{{QStringLiteral("Falor8"), QStringLiteral("device_falor")},
                                                    {QStringLiteral("kivQUENLO"), QStringLiteral("device_quenlo")},
                                                    {QStringLiteral("kivbulb"), QStringLiteral("device_bulb")}};
        for (const auto &model : models) {
            KivSingleDeviceSelectView single(QStringLiteral("0x1"), model.first);
            single.initSegments();
            QVERIFY(single.getImagePath().contains(model.second));
            QVERIFY(!QPixmap(single.getImagePath()).isNull());
            QCOMPARE(single.segmentItem(0)->pos(), QPointF(16, 8));
            QCOMPARE(single.height(), 163);
        }
    }

    void tesselLayout_data()
    {
        QTest::addColumn<int>("rotation");
        QTest::addColumn<int>("usedRotation");
        QTest::newRow("row") << 0 << 0;
        QTest::newRow("column") << 1 << 1;
        QTest::newRow("reversed row") << 2 << 2;
        QTest::newRow("seven as three") << 7 << 3;
        // A negative rotation becomes 0 and is not wrapped round, which would give 2 here.
        QTest::newRow("negative as zero") << -2 << 0;
    }
    void tesselLayout()
    {
        QFETCH(int, rotation);
        QFETCH(int, usedRotation);
        KivTesselDeviceSelectView view(QStringLiteral("0x1"), 3, rotation);
        view.initSegments();
        QCOMPARE(view.getRotation(), usedRotation);
        // Odd rotations stack the cells in a column, and 2 and 3 start from the far end. Rotation
        // 3 is therefore a column whose first cell is at the bottom.
        const bool column = usedRotation % 2 == 1;
        const bool reversed = usedRotation >= 2;
        auto *first = qobject_cast<KivDeviceTesselItem *>(view.segmentItem(0));
        auto *last = qobject_cast<KivDeviceTesselItem *>(view.segmentItem(2));
        QVERIFY(first && first->startHelper());
        QVERIFY(!last->startHelper());
        if (column) {
            QCOMPARE(first->pos().x(), 190.625);
            QCOMPARE(first->getRect().size(), QSizeF(48, 65));
            // Three cells of 65 with two gaps of 2 make 199, and 48 px of margin bring the scene
            // to 247.
            QCOMPARE(view.sceneRect().height(), 2 * 2 + 3 * 65 + 48.0);
        } else {
            QCOMPARE(first->getRect().size(), QSizeF(65, 48));
            QCOMPARE(view.sceneRect().height(), 96.0);
        }
        const double firstPlace = column ? first->pos().y() : first->pos().x();
        const double lastPlace = column ? last->pos().y() : last->pos().x();
        QCOMPARE(firstPlace > lastPlace, reversed);
        // The first and the last cell are two steps of 65 + 2 apart, in either direction.
        QCOMPARE(qAbs(firstPlace - lastPlace), 134.0);
        if (usedRotation == 3) {
            // Column from the bottom: the first cell is rounded at the bottom.
            QCOMPARE(first->roundedCorners(), QVector<bool>({false, true, true, false}));
            QCOMPARE(first->markRect().height(), 65.0 - 16);
        }
    }

    void tesselSingleCell()
    {
        KivTesselDeviceSelectView view(QStringLiteral("0x1"), 1, 0);
        view.initSegments();
        auto *cell = qobject_cast<KivDeviceTesselItem *>(view.segmentItem(0));
        // A lone cell has just the first two corner flags set, although it is also the last cell.
        // Its mark leaves out the first 16 of 65 px, so 49 remain, and the cell is centred at (430
        // - 65) / 2 = 182.5.
        QCOMPARE(cell->roundedCorners(), QVector<bool>({true, true, false, false}));
        QVERIFY(cell->startHelper());
        QCOMPARE(cell->markRect(), QRectF(16, 0, 49, 48));
        QCOMPARE(cell->pos().x(), (430 - 65) / 2.0);
    }

    void pelinMarkers()
    {
        KivPelinBackLightSelectView back(QStringLiteral("0x1"), true);
        back.initSegments();
        QCOMPARE(back.size(), QSize(430, 446));
        double previousY = -1;
        for (int index = 5; index < 10; ++index) {
            QCOMPARE(back.segmentItem(index)->pos().x(), 271.5);
            QVERIFY(back.segmentItem(index)->pos().y() > previousY);
            previousY = back.segmentItem(index)->pos().y();
        }
        KivPelinMainLightSelectView auxiliaryMain(QStringLiteral("0x1"), false);
        auxiliaryMain.initSegments();
        QList<int> topDown;
        // The map sorts by y, so its values list the indices from top to bottom. On this lamp they
        // run upwards, with 15 lowest, while items 5 to 9 above run downwards.
        QMultiMap<double, int> byY;
        for (const KivDeviceSegmentShapeItem *item : auxiliaryMain.segmentItems())
            byY.insert(item->pos().y(), item->getIndex());
        topDown = byY.values();
        QCOMPARE(topDown, QList<int>({19, 18, 17, 16, 15}));

        KivPelinStandLightSelectView stand(QStringLiteral("0x1"), true);
        stand.initSegments();
        // The markers stand around a square with its corner at (99.5, 89) and a side of 243: 42 px
        // above its top or 30 px below its bottom. Taking off 18 centres a marker 36 px wide, and
        // taking off 36 aligns it with the right edge, so item 12 is at (203, 362).
        QCOMPARE(stand.segmentItem(10)->pos(), QPointF(99.5, 89 - 42));
        QCOMPARE(stand.segmentItem(11)->pos(), QPointF(99.5, 89 + 243 + 30));
        QCOMPARE(stand.segmentItem(12)->pos(), QPointF(99.5 + 121.5 - 18, 89 + 243 + 30));
        QCOMPARE(stand.segmentItem(13)->pos(), QPointF(99.5 + 243 - 36, 89 + 243 + 30));
        QCOMPARE(stand.segmentItem(14)->pos(), QPointF(99.5 + 243 - 36, 89 - 42));
        QCOMPARE(KivPelinStandLightSelectView(QStringLiteral("0x1"), false).getFirstIndex(), 25);

        // The lamp picture follows the markers' colours.
        const int draws = back.backgroundDrawCount();
        back.segmentItem(6)->setChecked(true);
        QCOMPARE(back.backgroundDrawCount(), draws + 1);
        // Checking an item that is already checked changes no colour and must not cost another
        // drawing of the background.
        back.segmentItem(6)->setChecked(true);
        QCOMPARE(back.backgroundDrawCount(), draws + 1);
    }

    void colourRule_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("plain") << false << false << QString() << QColor(82, 89, 112);
        QTest::newRow("marked") << false << false << QStringLiteral("A") << QColor(81, 52, 171);
        // Being checked wins over the mark: the colour is the same, but with alpha 204 instead of
        // opaque.
        QTest::newRow("checked and marked") << true << false << QStringLiteral("A") << QColor(81, 52, 171, 204);
        QTest::newRow("hovered") << false << true << QString() << QColor(81, 52, 171, 204);
        QTest::newRow("checked") << true << false << QString() << QColor(81, 52, 171, 204);
    }
    void colourRule()
    {
        QFETCH(bool, checked);
        QFETCH(bool, hovered);
        QFETCH(QString, mark);
        QFETCH(QColor, colour);
        KivDeviceSegmentShapeItem item(0, 40, 36);
        QSignalSpy changed(&item, &KivDeviceSegmentShapeItem::shapeColorChanged);
        QSignalSpy hover(&item, &KivDeviceSegmentShapeItem::hoverStateChanged);
        item.setMark(mark);
        item.setChecked(checked);
        item.setIsHoverd(hovered);
        // The second call repeats the state and must stay silent, so hoverStateChanged is counted
        // once at most.
        item.setIsHoverd(hovered);
        QCOMPARE(item.getFillColor(), colour);
        // One signal for each real change of colour. A checked item with a mark gives two, since
        // setMark first makes it opaque and setChecked then translucent; with the calls the other
        // way round the mark would change nothing and the count would be one. The plain row gives
        // none.
        QCOMPARE(changed.count(), colour == QColor(82, 89, 112) ? 0 : 1 + (checked && !mark.isEmpty() ? 1 : 0));
        QCOMPARE(hover.count(), hovered ? 1 : 0);
    }

    void markFontFit()
    {
        KivDeviceSegmentShapeItem big(0, 60, 40);
        // The expected size is searched here because font heights depend on the system. It is the
        // largest from 36 down to 10 whose line height fits into six tenths of the item: 24 of 40,
        // and 21 of 36 once 21.6 is cut. If none fits, 10 remains.
        int expected = 10;
        for (int size = 36; size >= 10; --size) {
            if (QFontMetrics(getAppFont(size, QFont::Bold)).height() <= 24) {
                expected = size;
                break;
            }
        }
        QCOMPARE(big.getMarkFont().pixelSize(), expected);
        KivDeviceSegmentShapeItem square(0, 36, 36);
        for (int size = 36; size >= 10; --size) {
            if (QFontMetrics(getAppFont(size, QFont::Bold)).height() <= 21) {
                expected = size;
                break;
            }
        }
        QCOMPARE(square.getMarkFont().pixelSize(), expected);
        QVERIFY(QFontMetrics(square.getMarkFont()).height() <= 21);
        KivDeviceSegmentShapeItem tiny(0, 8, 8);
        QCOMPARE(tiny.getMarkFont().pixelSize(), 10);
    }

    void marks()
    {
        KivStripDeviceSelectView view(QStringLiteral("0x1"), 5, 8);
        view.initSegments();
        QVERIFY(view.hasNoSegmentMarks());
        // Segment 1 appears under both marks and ends with B, the later key in the map's order.
        // The indices 99 and -4 lie outside the five segments and must be skipped without adding
        // items.
        const QMap<QString, QList<int>> marks{{QStringLiteral("A"), {0, 1, 99}}, {QStringLiteral("B"), {1, 2, -4}}};
        view.setSegmentMarks(&marks);
        QCOMPARE(view.segmentItem(0)->getMark(), QStringLiteral("A"));
        QCOMPARE(view.segmentItem(1)->getMark(), QStringLiteral("B"));
        QCOMPARE(view.segmentItem(2)->getMark(), QStringLiteral("B"));
        QVERIFY(view.segmentItem(3)->getMark().isEmpty());
        QCOMPARE(view.segmentItems().size(), 5);
        QVERIFY(!view.hasNoSegmentMarks());
        view.clearSegmentMarks();
        QVERIFY(view.hasNoSegmentMarks());
        QCOMPARE(view.segmentItem(1)->getFillColor(), QColor(82, 89, 112));
    }

    void checkSignals()
    {
        KivStripDeviceSelectView view(QStringLiteral("0x1"), 3, 8);
        view.initSegments();
        const QMap<QString, QList<int>> marks{{QStringLiteral("A"), {0, 1}}, {QStringLiteral("B"), {2}}};
        view.setSegmentMarks(&marks);
        QSignalSpy rect(&view, &KivDeviceSegmentSelectView::checkedRect_changed);
        QSignalSpy all(&view, &KivDeviceSegmentSelectView::isSelectedAll_changed);
        QSignalSpy count(&view, &KivDeviceSegmentSelectView::selectedCount_changed);
        view.segmentItem(0)->setChecked(true);
        view.segmentItem(1)->setChecked(true);
        // Runs the view's walk over its items by hand. Segments 0 and 1 share the mark A, so A is
        // reported. With segment 2, marked B, the marks differ and the text is empty, but now
        // everything is selected. The count signal comes once per walk, not per checked item.
        view.onCheckItemStateChanged(true);
        QCOMPARE(rect.takeLast().at(0).toString(), QStringLiteral("A"));
        QCOMPARE(all.count(), 0);
        view.segmentItem(2)->setChecked(true);
        view.onCheckItemStateChanged(true);
        QCOMPARE(rect.takeLast().at(0).toString(), QString());
        QCOMPARE(all.takeLast().at(0).toBool(), true);
        QCOMPARE(count.count(), 2);
        view.clearSelection();
        view.onCheckItemStateChanged(true);
        QCOMPARE(rect.takeLast().at(0).toString(), QString());
        QCOMPARE(all.takeLast().at(0).toBool(), false);
    }

    void bandSelection_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QList<int>>("selected");
        // Items: 0 at x 16..82, 1 at 84..125, 2 at 127..168, y 24..60.
        QTest::newRow("over two") << QPointF(80, 10) << QPointF(130, 70) << QList<int>({0, 1, 2});
        // Touching is enough: the band starts exactly on the lower right corner of item 1, at x
        // 125 and y 60, and item 2 begins at 127, beyond its end at 126.
        QTest::newRow("edge inside") << QPointF(125, 60) << QPointF(126, 80) << QList<int>({1});
        QTest::newRow("backwards") << QPointF(126, 80) << QPointF(125, 60) << QList<int>({1});
        QTest::newRow("empty space") << QPointF(0, 62) << QPointF(400, 100) << QList<int>();
        // The line runs along the upper edge of the items, yet a band without height selects
        // nothing.
        QTest::newRow("zero height") << QPointF(0, 24) << QPointF(400, 24) << QList<int>();
    }
    void bandSelection()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QList<int>, selected);
        KivStripDeviceSelectView view(QStringLiteral("0x1"), 6, 8);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Segment 4 is in none of the expected lists, so each row also proves that a new band
        // drops the earlier selection. The items are there after show() without a call to
        // initSegments.
        view.segmentItem(4)->setChecked(true);
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, scenePoint(&view, from));
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, scenePoint(&view, to));
        QCOMPARE(view.getSelectedSegments(), selected);
    }

    void clickLeavesNothingChecked()
    {
        KivStripDeviceSelectView view(QStringLiteral("0x1"), 4, 8);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy rect(&view, &KivDeviceSegmentSelectView::checkedRect_changed);
        QSignalSpy click(view.segmentItem(1), &KivDeviceSegmentShapeItem::click);
        QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, itemCentre(&view, 1));
        QVERIFY(view.segmentItem(1)->isChecked());
        QCOMPARE(click.count(), 1);
        // The view's walk ran before the toggle.
        QCOMPARE(rect.count(), 1);
        // Press and release at one point make a band without area. The press checks the segment
        // for a moment, and the release clears the selection again.
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, itemCentre(&view, 1));
        QVERIFY(view.getSelectedSegments().isEmpty());
    }

    void rightClickAsksMenu()
    {
        KivStripDeviceSelectView view(QStringLiteral("0x1"), 4, 8);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy menu(&view, &KivDeviceSegmentSelectView::showSelectMenu);
        QTest::mousePress(view.viewport(), Qt::RightButton, Qt::NoModifier, itemCentre(&view, 2));
        QTest::mouseRelease(view.viewport(), Qt::RightButton, Qt::NoModifier, itemCentre(&view, 2));
        // Unlike after a left click, the segment stays selected after the release, so the menu has
        // something to act on.
        QCOMPARE(view.getSelectedSegments(), QList<int>({2}));
        QCOMPARE(menu.count(), 1);
        const QPointF centre = view.segmentItem(2)->sceneRectOfItem().center();
        QCOMPARE(menu.at(0).at(0).toPoint(), view.viewport()->mapToGlobal(view.mapFromScene(centre)));
    }

    void rectMenu()
    {
        KivDeviceSegmentRectSelectMenu menu;
        QCOMPARE(menu.actions(), QList<QAction *>({menu.getClearAction()}));
        menu.setRects({{QVariant(7), QStringLiteral("Rect 7")}, {QVariant(8), QStringLiteral("Rect 8")}});
        // The second call replaces the entries of the first: two rects and the clear action make
        // three, where adding up would give five. The clear action stays last.
        menu.setRects({{QVariant(1), QStringLiteral("Rect 1")}, {QVariant(2), QStringLiteral("Rect 2")}});
        QCOMPARE(menu.actions().size(), 3);
        QCOMPARE(menu.actions().last(), menu.getClearAction());
        QCOMPARE(menu.actions().first()->text(), QStringLiteral("Rect 1"));

        QVariant out(QStringLiteral("before"));
        chooseInPopup(QStringLiteral("Rect 2"));
        QVERIFY(menu.popupAt(QPoint(300, 200), out));
        QCOMPARE(out, QVariant(2));
        QCOMPARE(menu.pos(), QPoint(300, 200));

        chooseInPopup(menu.getClearAction()->text());
        // Clearing is a choice too: popupAt returns true and leaves an invalid variant in out.
        // Escape returns false, so a caller must look at the result before it uses out.
        QVERIFY(menu.popupAt(QPoint(300, 200), out));
        QVERIFY(!out.isValid());
        QVERIFY(out.toString().isEmpty());

        chooseInPopup(QString());
        QVERIFY(!menu.popupAt(QPoint(300, 200), out));
    }

    void dragPixmap()
    {
        KivStripDeviceSelectView view(QStringLiteral("0x1"), 12, 8);
        view.initSegments();
        view.segmentItem(2)->setChecked(true);
        view.segmentItem(9)->setChecked(true);
        // The two checked segments lie in different rows, so the picture has to span both: 74 px
        // between rows and 36 px of item height make 110, and the 26 px kept free for the cursor
        // bring it to 136.
        const QRectF area = view.segmentItem(2)->sceneRectOfItem().united(view.segmentItem(9)->sceneRectOfItem());
        QPixmap image;
        view.createDragPixmap(image);
        QCOMPARE(image.size(), QSize(int(area.width()) + 26, int(area.height()) + 26));
        // The cursor sits at the top-left; the segments hang below it.
        QVERIFY(qAlpha(image.toImage().pixel(12, 12)) > 0);
        // Moves the centre of segment 2 from the scene into the picture, where the selection's top
        // left corner lies at (26, 26).
        const QPointF inSegment = view.segmentItem(2)->sceneRectOfItem().center() - area.topLeft() + QPointF(26, 26);
        const QColor shown = image.toImage().convertToFormat(QImage::Format_ARGB32).pixelColor(inSegment.toPoint());
        QCOMPARE(shown.alpha(), 204);
        // The colour is that of a checked segment. Blending with alpha 204 can shift a channel by
        // a step or so, hence the tolerance of 2.
        QVERIFY(qAbs(shown.red() - 81) <= 2 && qAbs(shown.green() - 52) <= 2 && qAbs(shown.blue() - 171) <= 2);
    }

    void startMarker()
    {
        KivStripDeviceSelectView view(QStringLiteral("0x1"), 3, 8);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *start = qobject_cast<KivDeviceStripStartPointItem *>(view.segmentItem(0));
        KivDeviceStartSegmentHelper *helper = start->startHelper();
        QVERIFY(helper->tipWindow()->isHidden());
        QCOMPARE(helper->hatchPixmap()->size(), QSize(18, 36));
        // The hatched start marker is 18 px wide, so x 40 is beside it and no tip appears. At x 6
        // the tip opens, at x 9 it stays where it opened instead of following the mouse, and at x
        // 60 it is hidden again.
        helper->showTipAt(QPointF(40, 18));
        QVERIFY(helper->tipWindow()->isHidden());
        helper->showTipAt(QPointF(6, 18));
        QVERIFY(!helper->tipWindow()->isHidden());
        const QPoint shownAt = helper->tipWindow()->pos();
        helper->showTipAt(QPointF(9, 20));
        QCOMPARE(helper->tipWindow()->pos(), shownAt);
        helper->showTipAt(QPointF(60, 18));
        QVERIFY(helper->tipWindow()->isHidden());
    }
};

QTEST_MAIN(TestKivDeviceSegmentViews)
#include "tst_kivdevicesegmentviews.moc"
