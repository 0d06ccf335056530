/*
 * Checks how a capture rectangle is cut into pieces for the lights on it, how the pieces turn into
 * segment colours, and how a pass merges several rectangles. The mapping tests fill a task's
 * caches through splitRect or addDevice and compare them as text from describe. One test then runs
 * a single rectangle through to its results. The last two run a whole pass on a thread pool:
 * setPassRects gives it the rectangles, startNewTask the lights and pictures, and takeFinishedPass
 * hands out the merged colours once. Screens are painted in plain colours, so each expected colour
 * follows from where the rectangle lies.
 */
#include "capturelights.h"
#include "capturesettings.h"
#include "desktop/desktoprgbcalculatetask.h"
#include "logcapture.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <memory>

using namespace KivDesktopCapturer;
using namespace Tavrimel;
using KivTest::CaptureRect;

namespace {

// The screens adjoin at x 1920, so a rectangle across that line lies on neither as a whole.
const QRect Screen(0, 0, 1920, 1080);
const QRect RightScreen(1920, 0, 1920, 1080);
const DesktopRectRgbCalculateTask::SampleSettings Settings;

// The left colour covers half the width, rounded down; an odd pixel goes to the right half. On a
// 1920 pixel screen the colours meet at x 960.
ScreenImgInfo screenOf(const QRect &geometry, const QColor &left, const QColor &right)
{
    QImage image(geometry.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, geometry.width() / 2, geometry.height(), left);
    painter.fillRect(geometry.width() / 2, 0, geometry.width() - geometry.width() / 2, geometry.height(), right);
    return ScreenImgInfo(geometry, image);
}

KivDesktopCapturerRectData rectData(const QString &name, const QRect &rect)
{
    KivDesktopCapturerRectData data;
    data.setName(name);
    data.setRect(rect.x(), rect.y(), rect.width(), rect.height());
    return data;
}

// "x,y,w,h:ids" of each cache of one light, in creation order.
QStringList describe(const DesktopRectRgbCalculateTask &task)
{
    QStringList pieces;
    for (const auto &cache : task.caches()) {
        const QRect r = cache->captureRect();
        QStringList ids;
        // Only segments of the light "d" are listed, so the mapping tests have to use that id. A
        // cache without it would show nothing after the colon.
        for (const int id : cache->segmentDevices().value(QStringLiteral("d")))
            ids << QString::number(id);
        pieces << QStringLiteral("%1,%2,%3,%4:%5").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).arg(ids.join(' '));
    }
    return pieces;
}

// Equal pieces of `step` pixels, one id each, along x (or y).
QStringList row(int count, int step, int across, bool vertical)
{
    QStringList pieces;
    for (int i = 0; i < count; ++i) {
        // The third piece of row(10, 100, 200, false) reads "200,0,100,200:2"; the vertical form
        // swaps both position and size.
        pieces << (vertical ? QStringLiteral("0,%1,%2,%3:%4").arg(i * step).arg(across).arg(step).arg(i)
                            : QStringLiteral("%1,0,%2,%3:%4").arg(i * step).arg(step).arg(across).arg(i));
    }
    return pieces;
}

// The ids run from 0 to count - 1, each with the same weight.
DesktopRectRgbCalculateTask::WeightedSegments equalWeights(int count, double weight = 1.0)
{
    DesktopRectRgbCalculateTask::WeightedSegments weights;
    for (int i = 0; i < count; ++i)
        weights.insert(i, weight);
    return weights;
}

} // namespace

// Needed for the light column of lightsAreMappedByTheirKind; like every such declaration it stands
// outside the namespaces.
Q_DECLARE_METATYPE(Tavrimel::TavrimelInfo)

class TestDesktopRgbCalculateTask : public QObject
{
    Q_OBJECT

private:
    LogCapture logs;

    // The task gets no light records, so its caches hold just what the test adds afterwards.
    static DesktopRectRgbCalculateTask task(const QRect &rect = QRect(0, 0, 1000, 200))
    {
        const ScreenImgInfo screen = screenOf(Screen, Qt::red, Qt::red);
        return DesktopRectRgbCalculateTask(screen.image(), screen.geometry(), rectData(QStringLiteral("A"), rect), {},
                                           Settings);
    }

private slots:
    void initTestCase() { QVERIFY(logs.start()); }
    // Runs before each data row too, so log counts cover one row only.
    void init() { logs.clear(); }

    void splitSpreadsWeightsAlongTheDirection_data()
    {
        QTest::addColumn<DesktopRectRgbCalculateTask::WeightedSegments>("weights");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QStringList>("pieces");

        QTest::newRow("one id takes the whole rectangle")
            << equalWeights(1) << 0 << QRect(0, 0, 1000, 200) << QStringList{"0,0,1000,200:0"};
        // Each weight's share is 1000 * 1 / 10 = 100 pixels.
        QTest::newRow("10 equal weights on 1000 px") << equalWeights(10) << 0 << QRect(0, 0, 1000, 200) << row(10, 100, 200, false);
        QStringList pairs;
        for (int i = 0; i < 10; ++i)
            pairs << QStringLiteral("%1,0,100,200:%2 %3").arg(i * 100).arg(2 * i).arg(2 * i + 1);
        // Single weights would get 1000 / 20 = 50 pixels; joined in twos they make ten pieces of
        // 100, each carrying two ids.
        QTest::newRow("20 weights in pieces of two") << equalWeights(20) << 0 << QRect(0, 0, 1000, 200) << pairs;
        // 29 is the widest rectangle that stays whole, and its one piece still carries all three
        // ids.
        QTest::newRow("narrower than 30 px: one piece")
            << equalWeights(3) << 0 << QRect(5, 0, 29, 200) << QStringList{"5,0,29,200:0 1 2"};
        QTest::newRow("direction 1: top to bottom") << equalWeights(10) << 1 << QRect(0, 0, 200, 1000) << row(10, 100, 200, true);
        // Directions 2 and 3 run backwards: id 0 gets the piece at the right or bottom end and id
        // 1 the one nearer the origin.
        QTest::newRow("direction 2: from the right edge")
            << equalWeights(2) << 2 << QRect(0, 0, 1000, 200) << QStringList{"499,0,500,200:0", "-1,0,500,200:1"};
        QTest::newRow("direction 3: from the bottom edge")
            << equalWeights(2) << 3 << QRect(0, 0, 200, 1000) << QStringList{"0,499,200,500:0", "0,-1,200,500:1"};
        // A direction outside 0 to 3 does not lose the ids: they share the undivided rectangle.
        QTest::newRow("unknown direction: one piece")
            << equalWeights(2) << 4 << QRect(0, 0, 1000, 200) << QStringList{"0,0,1000,200:0 1"};
        // The weights add up to 0, so there is no share to work out, and no piece is expected
        // instead of an empty one.
        QTest::newRow("no weight: nothing") << DesktopRectRgbCalculateTask::WeightedSegments{{0, 0.0}} << 0
                                            << QRect(0, 0, 1000, 200) << QStringList();
    }

    void splitSpreadsWeightsAlongTheDirection()
    {
        QFETCH(DesktopRectRgbCalculateTask::WeightedSegments, weights);
        QFETCH(int, direction);
        QFETCH(QRect, rect);
        QFETCH(QStringList, pieces);
        DesktopRectRgbCalculateTask split = task(rect);
        split.splitRect(QStringLiteral("d"), weights, direction, rect);
        QCOMPARE(describe(split), pieces);
    }

    void lightsAreMappedByTheirKind_data()
    {
        QTest::addColumn<TavrimelInfo>("light");
        QTest::addColumn<QList<int>>("segments");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QStringList>("pieces");

        QTest::newRow("bulb: the whole rectangle, segments unchanged")
            << KivTest::captureLight("d", 0) << QList<int>{0} << QRect(10, 20, 300, 200) << QStringList{"10,20,300,200:0"};
        QTest::newRow("norv: ten pieces left to right") << KivTest::captureLight("d", DEVICE_TYPE_NORV, 0, LIGHT_TYPE_BG)
                                                        << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << QRect(0, 0, 1000, 200)
                                                        << row(10, 100, 200, false);
        QTest::newRow("norv narrower than 30 px") << KivTest::captureLight("d", DEVICE_TYPE_NORV, 0, LIGHT_TYPE_BG)
                                                  << QList<int>{0, 1, 2} << QRect(0, 0, 20, 200)
                                                  << QStringList{"0,0,20,200:0 1 2"};
        // 37 LEDs of weight 0.5 (18.5 in all), five LEDs a piece, from the bottom edge up.
        QStringList pelin;
        // Five LEDs weigh 2.5, which gives 1000 * 2.5 / 18.5 = 135 pixels a piece. Seven such
        // pieces use LEDs 0 to 34; the two left over weigh 1 and get 54.
        for (int i = 0; i < 7; ++i) {
            pelin << QStringLiteral("0,%1,200,135:%2 %3 %4 %5 %6")
                         .arg(863 - 135 * i)
                         .arg(5 * i).arg(5 * i + 1).arg(5 * i + 2).arg(5 * i + 3).arg(5 * i + 4);
        }
        pelin << QStringLiteral("0,0,200,54:35 36");
        // The segments are listed from 4 down to 0, yet the LEDs come out ascending: the order of
        // the list does not matter.
        QTest::newRow("Pelin segments 0..4") << KivTest::captureLight("d", DEVICE_TYPE_PELIN | DEVICE_TYPE_UPDATE_LEDS, 94)
                                             << QList<int>{4, 3, 2, 1, 0} << QRect(0, 0, 200, 1000) << pelin;
        // Segment 30 does not exist and adds nothing. Segment 4 has seven LEDs weighing 3.5, so a
        // pair gets 300 / 3.5 = 85 pixels and the odd one 42, from the bottom up. Segment 5 has
        // four LEDs on another side, split from the top into two halves of 150.
        QTest::newRow("Pelin: each side in its own direction")
            << KivTest::captureLight("d", DEVICE_TYPE_PELIN | DEVICE_TYPE_UPDATE_LEDS, 94) << QList<int>{30, 5, 4}
            << QRect(0, 0, 300, 300)
            << QStringList{"0,213,300,85:30 31", "0,127,300,85:32 33", "0,41,300,85:34 35", "0,0,300,42:36",
                           "0,0,300,150:37 38", "0,150,300,150:39 40"};
        // Id 0 weighs 5 and segment 1 opens into ids 1 to 5 of weight 1. Of 10 in all, id 0 takes
        // 500 of the 1000 pixels and the others 100 each.
        QTest::newRow("Tessel: a single cell weighs five")
            << KivTest::tesselLight("d", {3, 1}) << QList<int>{0, 1} << QRect(0, 0, 1000, 100)
            << QStringList{"0,0,500,100:0", "500,0,100,100:1", "600,0,100,100:2", "700,0,100,100:3", "800,0,100,100:4",
                           "900,0,100,100:5"};
        // Only two shapes are given, so segment 7 has none and is left out; the others share the
        // height equally.
        QTest::newRow("Tessel: rotation gives the direction")
            << KivTest::tesselLight("d", {3, 3}, 1) << QList<int>{0, 1, 7} << QRect(0, 0, 100, 1000)
            << QStringList{"0,0,100,500:0", "0,500,100,500:1"};
    }

    void lightsAreMappedByTheirKind()
    {
        QFETCH(TavrimelInfo, light);
        QFETCH(QList<int>, segments);
        QFETCH(QRect, rect);
        QFETCH(QStringList, pieces);
        DesktopRectRgbCalculateTask mapping = task(rect);
        mapping.addDevice(light, QStringLiteral("d"), segments, rect);
        QCOMPARE(describe(mapping), pieces);
    }

    // The rows pin the borders: segment 4 ends at LED 36 and segment 5 starts at 37 on the next
    // side. Segment 15 has the side of segment 0 and its LEDs shifted by 84, and the last segment
    // ends at LED 167.
    void pelinSegmentsHaveTheirSidesAndLeds_data()
    {
        QTest::addColumn<int>("segment");
        QTest::addColumn<int>("sideClass");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");

        QTest::newRow("0") << 0 << 1 << 0 << 7;
        QTest::newRow("4") << 4 << 1 << 30 << 36;
        QTest::newRow("5") << 5 << 2 << 37 << 40;
        QTest::newRow("10") << 10 << 3 << 57 << 62;
        QTest::newRow("15: second half") << 15 << 1 << 84 << 91;
        QTest::newRow("29: last") << 29 << 3 << 163 << 167;
        QTest::newRow("30: outside") << 30 << 0 << -1 << -1;
        QTest::newRow("-1: outside") << -1 << 0 << -1 << -1;
    }

    void pelinSegmentsHaveTheirSidesAndLeds()
    {
        QFETCH(int, segment);
        QFETCH(int, sideClass);
        QFETCH(int, first);
        QFETCH(int, last);
        int from = -1;
        int to = -1;
        QCOMPARE(DesktopRectRgbCalculateTask::pelinLedRange(segment, from, to), sideClass);
        // Class 0 means no such segment; the range is then not compared, so the -1 values in those
        // rows are only fillers.
        if (sideClass != 0) {
            QCOMPARE(from, first);
            QCOMPARE(to, last);
        }
    }

    void nearlyEqualPiecesShareOneCache()
    {
        DesktopRectRgbCalculateTask caches = task();
        DesktopRectRgbCalculateCache *first = caches.findOrCreateCache(QRect(0, 0, 100, 100));
        // Comparing pointers shows that the very same cache is returned, not an equal one.
        QCOMPARE(caches.findOrCreateCache(QRect(0, 0, 100, 100)), first);
        // A difference of 5 in x, y, width and height still counts as the same piece.
        QCOMPARE(caches.findOrCreateCache(QRect(5, 5, 105, 95)), first);
        QCOMPARE(first->captureRect(), QRect(0, 0, 109, 99));
        // Measured against the rectangle the cache holds by now, only x differs, but by 10, which
        // is too far.
        QVERIFY(caches.findOrCreateCache(QRect(10, 0, 109, 99)) != first);
        QCOMPARE(int(caches.caches().size()), 2);
    }

    void rectangleColoursItsLights()
    {
        KivDesktopCapturerRectData rect = rectData(QStringLiteral("A"), QRect(0, 0, 400, 300));
        rect.appendDevice(QStringLiteral("bulb"), {0});
        rect.appendDevice(QStringLiteral("strip"), {2, 3});
        // There is no record for this light below, so it must be missing from the results without
        // stopping the others.
        rect.appendDevice(QStringLiteral("unknown"), {0});
        const LightRecords lights{{QStringLiteral("bulb"), KivTest::captureLight("bulb", 0)},
                                  {QStringLiteral("strip"), KivTest::captureLight("strip", DEVICE_TYPE_SEGMENT_RGB, 10)}};
        // The rectangle ends at x 399, well inside the red half, so no green is expected.
        const ScreenImgInfo screen = screenOf(Screen, Qt::red, Qt::green);
        DesktopRectRgbCalculateTask colours(screen.image(), screen.geometry(), rect, lights, Settings);
        colours.calculateDesktopRectRgb();
        QVERIFY(colours.isFinished());
        // The caches are working data: once the colours are in results, none may be left.
        QVERIFY(colours.caches().empty());
        QCOMPARE(colours.results().keys(), (QStringList{"bulb", "strip"}));
        // The colours keep the segment ids the rectangle asked for and are not renumbered from 0.
        QCOMPARE(colours.results().value("strip").segmentColors().keys(), (QList<int>{2, 3}));
        const SegmentColor bulb = colours.results().value("bulb").segmentColors().value(0);
        QCOMPARE(bulb.rgb, 0xFF0000u);
        QCOMPARE(int(bulb.bright), 100);
    }

    void passMergesRectanglesOnTheGrabbedScreens()
    {
        // Declared before the pass so that it is destroyed after it, since the pass works on this
        // pool.
        QThreadPool pool;
        DesktopRgbCalculateTask pass(0, nullptr, &pool);
        // Empty data is refused, and the caller learns it from the return value.
        QVERIFY(!pass.setPassRects(QByteArray()));
        QVERIFY(pass.setPassRects(KivTest::captureRectList(
            {{"A", QRect(0, 0, 400, 300), "strip", {0, 1}},
             {"B", QRect(1500, 0, 400, 300), "strip", {1, 2}},
             {"C", QRect(1800, 0, 400, 300), "bulb", {0}},
             {"D", QRect(100, 500, 100, 100), "", {}}})));
        // D has no light to colour and is left out. C is still active here, although it will not
        // fit on a single screen.
        QCOMPARE(pass.activeRects(), (QList<QRect>{QRect(0, 0, 400, 300), QRect(1500, 0, 400, 300), QRect(1800, 0, 400, 300)}));

        const LightRecords lights{{QStringLiteral("bulb"), KivTest::captureLight("bulb", 0)},
                                  {QStringLiteral("strip"), KivTest::captureLight("strip", DEVICE_TYPE_SEGMENT_RGB, 10)}};
        // The spy must exist before the pass starts, or an early signal would be missed.
        QSignalSpy finished(&pass, &DesktopRgbCalculateTask::taskFinished);
        // The grabber replaces its pictures while the pass runs: the pass works on its own copies.
        auto left = std::make_unique<ScreenImgInfo>(screenOf(Screen, Qt::red, Qt::blue));
        auto right = std::make_unique<ScreenImgInfo>(screenOf(RightScreen, Qt::green, Qt::green));
        pass.startNewTask(lights, {left.get(), right.get()});
        left.reset();
        right.reset();
        QVERIFY(finished.wait(10000));
        QVERIFY(pass.isIdle());

        CaptureCommands commands;
        LightRecords records;
        QVERIFY(pass.takeFinishedPass(commands, records));
        // Taking the result uses it up, so a second call has nothing to give.
        QVERIFY(!pass.takeFinishedPass(commands, records));
        // The records cover every light the pass was started with, also the bulb, which got no
        // colour.
        QCOMPARE(records.keys(), lights.keys());
        // Only the strip's rectangles lie on one screen; segment 1 is A's, the first name.
        QCOMPARE(commands.keys(), QStringList{"strip"});
        const QMap<int, SegmentColor> strip = commands.value("strip").segmentColors();
        QCOMPARE(strip.keys(), (QList<int>{0, 1, 2}));
        QCOMPARE(strip.value(0).rgb, 0xFF0000u);
        // Segment 1 belongs to A on red and to B on blue. Only one colour can be kept, and red
        // shows that A's is.
        QCOMPARE(strip.value(1).rgb, 0xFF0000u);
        QCOMPARE(strip.value(2).rgb, 0x0000FFu);
        // C covers x 1800 to 2199 and so crosses the border at 1920; it is skipped with a single
        // warning naming it.
        QCOMPARE(logs.count(QStringLiteral("calculateDesktopRgb[C][geometry:1800,0,400,300]: not already grab the desktop"),
                            QtLog::LevelWarn),
                 1);
    }

    // The only rectangle reaches past the one grabbed screen, so the pass ends without any colour.
    // It must become idle again, but neither signal nor offer a result.
    void passWithoutColoursSignalsNothing()
    {
        QThreadPool pool;
        DesktopRgbCalculateTask pass(1, nullptr, &pool);
        QVERIFY(pass.setPassRects(KivTest::captureRectList({{"A", QRect(1800, 0, 400, 300), "bulb", {0}}})));
        QSignalSpy finished(&pass, &DesktopRgbCalculateTask::taskFinished);
        ScreenImgInfo screen = screenOf(Screen, Qt::red, Qt::red);
        pass.startNewTask({{QStringLiteral("bulb"), KivTest::captureLight("bulb", 0)}}, {&screen});
        QTRY_VERIFY(pass.isIdle());
        pass.wait();
        // A signal sent from a pool thread would still be waiting in the event queue; it has to be
        // delivered before a count of 0 means anything.
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 0);
        CaptureCommands commands;
        LightRecords records;
        QVERIFY(!pass.takeFinishedPass(commands, records));
    }
};

QTEST_GUILESS_MAIN(TestDesktopRgbCalculateTask)
#include "tst_desktoprgbcalculatetask.moc"
