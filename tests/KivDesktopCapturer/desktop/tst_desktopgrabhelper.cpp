/*
 * Drives a DesktopGrabHelper over two made-up screens and checks which of them it grabs, what it
 * keeps when a pass fails or it is stopped, and how long it sleeps between passes. startGrabber
 * builds and starts the helper, waitForPasses counts its grabFinished signals, and the image
 * functions copy its pictures for comparison. The FakeGrabs object is shared by the test and the
 * fake grabber, so a test can make grabs fail and read back the areas asked for while the helper
 * runs. The two sleep and containsRect tests need no running helper.
 */
#include "desktop/desktopgrabhelper.h"
#include "logcapture.h"
#include "platform/fakescreengrabber.h"

#include <QMutexLocker>
#include <QSignalSpy>
#include <QTest>

using namespace KivDesktopCapturer;
using KivTest::FakeGrabs;
using KivTest::FakeScreenGrabber;

namespace {

// Side by side without a gap: Left covers x 0 to 1919 and Right x 1920 to 3839.
const QRect Left(0, 0, 1920, 1080);
const QRect Right(1920, 0, 1920, 1080);

} // namespace

// Qt Test runs only the private slots, and a slot ending in _data fills the rows of its namesake.
// The helper functions stay outside the slots so that they are not run as tests.
class TestDesktopGrabHelper : public QObject
{
    Q_OBJECT

private:
    // Held here as well as by the fake, so it can still be read and changed after the fake has
    // moved into the helper.
    std::shared_ptr<FakeGrabs> grabs;
    std::unique_ptr<DesktopGrabHelper> grabber;
    LogCapture logs;

    // The helper stays owned by the grabber member; the returned pointer is good until cleanup or
    // the next call.
    DesktopGrabHelper *startGrabber(const QList<QRect> &rects)
    {
        grabs = std::make_shared<FakeGrabs>();
        const QList<NamedScreen> screens{{QStringLiteral("left"), Left}, {QStringLiteral("right"), Right}};
        grabber = std::make_unique<DesktopGrabHelper>(rects, nullptr, std::make_unique<FakeScreenGrabber>(screens, grabs));
        // A short interval lets several passes finish well within the ten seconds that
        // waitForPasses allows.
        grabber->setGrabInterval(50);
        grabber->start();
        return grabber.get();
    }

    // Waits for a finished pass; the passes before it all had the same rectangles.
    bool waitForPasses(int passes)
    {
        // The spy counts from here on, so passes that finished before the call do not help to
        // reach the number.
        QSignalSpy finished(grabber.get(), &DesktopGrabHelper::grabFinished);
        return QTest::qWaitFor([&] { return finished.count() >= passes; }, 10000);
    }

    // The last pass's pictures, copied under the grabber's lock.
    QList<ScreenImgInfo> images() const
    {
        // screenImages returns pointers to pictures the running helper may replace, so the lock is
        // held until the last one is copied.
        QMutexLocker locker(grabber->imagesLock());
        QList<ScreenImgInfo> copies;
        const QList<ScreenImgInfo *> grabbed = grabber->screenImages();
        for (const ScreenImgInfo *image : grabbed)
            copies.append(*image);
        return copies;
    }

    QList<QRect> imageGeometries() const
    {
        QList<QRect> geometries;
        const QList<ScreenImgInfo> grabbed = images();
        for (const ScreenImgInfo &image : grabbed)
            geometries.append(image.geometry());
        return geometries;
    }

private slots:
    // When this fails, Qt Test skips the test functions, so none of them runs without log capture.
    void initTestCase() { QVERIFY(logs.start()); }

    void cleanup()
    {
        // The helper goes first, so that anything it logs on its way out is cleared too and cannot
        // count in the next test.
        grabber.reset();
        logs.clear();
    }

    void grabsOnlyScreensHoldingARectangleCentre_data()
    {
        QTest::addColumn<QList<QRect>>("rects");
        QTest::addColumn<QList<QRect>>("grabbed");

        QTest::newRow("before settings: the screen list") << QList<QRect>{Left, Right} << QList<QRect>{Left, Right};
        QTest::newRow("one rectangle on the right") << QList<QRect>{QRect(2500, 100, 200, 200)} << QList<QRect>{Right};
        // QRect::center halves the sum of the edges: (1800 + 2099) / 2 = 1949 is on Right. The
        // next row, 100 pixels further left, gives 1849, which is on Left.
        QTest::newRow("straddling, centre on the right")
            << QList<QRect>{QRect(1800, 500, 300, 100)} << QList<QRect>{Right};
        QTest::newRow("straddling, centre on the left") << QList<QRect>{QRect(1700, 500, 300, 100)} << QList<QRect>{Left};
        QTest::newRow("several on one screen") << QList<QRect>{QRect(10, 10, 5, 5), QRect(100, 100, 5, 5)}
                                               << QList<QRect>{Left};
        QTest::newRow("outside every screen") << QList<QRect>{QRect(5000, 5000, 10, 10)} << QList<QRect>{};
    }

    void grabsOnlyScreensHoldingARectangleCentre()
    {
        QFETCH(QList<QRect>, rects);
        QFETCH(QList<QRect>, grabbed);

        DesktopGrabHelper *g = startGrabber(rects);
        QVERIFY(waitForPasses(2));
        // Every pass grabs the same screens in Qt's order.
        QList<QRect> areas;
        const QList<QRect> allAreas = grabs->takeAreas();
        // Several passes have recorded their areas by now; keeping the first of each leaves one
        // pass's screens in grabbing order.
        for (const QRect &area : allAreas) {
            if (!areas.contains(area))
                areas.append(area);
        }
        QCOMPARE(areas, grabbed);
        QCOMPARE(imageGeometries(), grabbed);
        const QList<ScreenImgInfo> pictures = images();
        for (const ScreenImgInfo &image : pictures) {
            QCOMPARE(image.image().size(), image.geometry().size());
            // The fake derives its colour from the area, so a matching pixel shows that picture
            // and geometry belong together.
            QCOMPARE(image.image().pixel(0, 0), FakeScreenGrabber::colorOf(image.geometry()).rgb());
        }
        QCOMPARE(g->imagesReady(), !grabbed.isEmpty());
        // Both sides are booleans: the error must appear when no screen was chosen, and must be
        // absent otherwise.
        QCOMPARE(logs.count(QStringLiteral("grab screens faild"), QtLog::LevelError) > 0, grabbed.isEmpty());
    }

    void updateRectChangesTheNextPass()
    {
        DesktopGrabHelper *g = startGrabber({Left, Right});
        QVERIFY(waitForPasses(1));
        QCOMPARE(imageGeometries(), (QList<QRect>{Left, Right}));
        g->updateRect({QRect(3000, 10, 50, 50)});
        // The centre (3024, 34) lies on Right. A pass already under way may still end with the old
        // rectangles, hence the repeated comparison.
        QTRY_COMPARE_WITH_TIMEOUT(imageGeometries(), QList<QRect>{Right}, 10000);
        QCOMPARE(logs.count(QStringLiteral("DesktopGrabHelper::updateRect count:1"), QtLog::LevelDebug), 1);
    }

    void aFailedPassKeepsTheOldImagesAndStillFinishes()
    {
        DesktopGrabHelper *g = startGrabber({Left});
        QVERIFY(waitForPasses(1));
        QVERIFY(g->imagesReady());
        grabs->failing = true;
        // Drops the areas recorded so far, so that those found below come from later grabs.
        grabs->takeAreas();
        // The first of these passes may have begun before the flag was set; the second began after
        // it. Failed passes must signal too, or this wait times out.
        QVERIFY(waitForPasses(2));
        QVERIFY(!grabs->takeAreas().isEmpty());
        QCOMPARE(imageGeometries(), QList<QRect>{Left});
        QVERIFY(logs.count(QStringLiteral("grab screens faild"), QtLog::LevelError) >= 1);
    }

    void stopDropsTheImages()
    {
        DesktopGrabHelper *g = startGrabber({Left});
        QVERIFY(waitForPasses(1));
        g->stop();
        QVERIFY(images().isEmpty());
    }

    // The expected sleep is the interval less the time the grab took, but at least 10: 80 - 30 =
    // 50, while 80 - 100 = -20 becomes 10.
    void sleepFollowsTheIntervalWithAFloor_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<qint64>("grabMs");
        QTest::addColumn<int>("sleep");

        QTest::newRow("fast grab") << 80 << qint64(30) << 50;
        QTest::newRow("grab takes the interval") << 80 << qint64(80) << 10;
        QTest::newRow("grab longer than the interval") << 80 << qint64(100) << 10;
        QTest::newRow("just above the floor") << 300 << qint64(289) << 11;
        QTest::newRow("instant grab") << 300 << qint64(0) << 300;
    }

    void sleepFollowsTheIntervalWithAFloor()
    {
        QFETCH(int, interval);
        QFETCH(qint64, grabMs);
        QFETCH(int, sleep);
        QCOMPARE(DesktopGrabHelper::sleepAfterGrab(interval, grabMs), sleep);
    }

    void containsRectNeedsTheWholeRectangle_data()
    {
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<bool>("contained");

        QTest::newRow("inside") << QRect(1920, 0, 1920, 1080) << true;
        QTest::newRow("touching the left edge") << QRect(1919, 0, 100, 100) << false;
        // The last row would be 1000 + 81 - 1 = 1080, one below the screen's last row, 1079.
        QTest::newRow("past the bottom") << QRect(2000, 1000, 100, 81) << false;
        QTest::newRow("to the bottom-right pixel") << QRect(3839, 1079, 1, 1) << true;
    }

    void containsRectNeedsTheWholeRectangle()
    {
        QFETCH(QRect, rect);
        QFETCH(bool, contained);
        QCOMPARE(ScreenImgInfo(Right, QImage()).containsRect(rect), contained);
    }
};

QTEST_GUILESS_MAIN(TestDesktopGrabHelper)
#include "tst_desktopgrabhelper.moc"
