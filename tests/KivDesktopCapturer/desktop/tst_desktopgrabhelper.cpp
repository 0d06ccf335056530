#include "desktop/desktopgrabhelper.h"
#include "logcapture.h"
#include "platform/fakescreengrabber.h"

#include <QSignalSpy>
#include <QTest>

using namespace KivDesktopCapturer;
using KivTest::FakeGrabs;
using KivTest::FakeScreenGrabber;

namespace {

const QRect Left(0, 0, 1920, 1080);
const QRect Right(1920, 0, 1920, 1080);

} // namespace

class TestDesktopGrabHelper : public QObject
{
    Q_OBJECT

private:
    std::shared_ptr<FakeGrabs> grabs;
    std::unique_ptr<DesktopGrabHelper> grabber;
    LogCapture logs;

    DesktopGrabHelper *startGrabber(const QList<QRect> &rects)
    {
        grabs = std::make_shared<FakeGrabs>();
        const QList<NamedScreen> screens{{QStringLiteral("left"), Left}, {QStringLiteral("right"), Right}};
        grabber = std::make_unique<DesktopGrabHelper>(rects, std::make_unique<FakeScreenGrabber>(screens, grabs));
        grabber->setGrabInterval(50);
        grabber->start();
        return grabber.get();
    }

    // The areas grabbed by the next whole pass.
    QList<QRect> nextPassAreas()
    {
        QSignalSpy finished(grabber.get(), &DesktopGrabHelper::grabFinished);
        if (!finished.wait(10000))
            return {QRect()};
        grabs->takeAreas();
        if (!finished.wait(10000))
            return {QRect()};
        return grabs->takeAreas();
    }

private slots:
    void initTestCase() { QVERIFY(logs.start()); }

    void cleanup() { grabber.reset(); }

    void grabsOnlyScreensHoldingARectangleCentre_data()
    {
        QTest::addColumn<QList<QRect>>("rects");
        QTest::addColumn<QList<QRect>>("grabbed");

        QTest::newRow("before settings: the screen list") << QList<QRect>{Left, Right} << QList<QRect>{Left, Right};
        QTest::newRow("one rectangle on the right") << QList<QRect>{QRect(2500, 100, 200, 200)} << QList<QRect>{Right};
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
        QCOMPARE(nextPassAreas(), grabbed);
        const QList<ScreenImgInfo> images = g->screenImages();
        QCOMPARE(images.size(), grabbed.size());
        for (int i = 0; i < images.size(); ++i) {
            QCOMPARE(images.at(i).geometry(), grabbed.at(i));
            QCOMPARE(images.at(i).image().size(), grabbed.at(i).size());
            QCOMPARE(images.at(i).image().pixel(0, 0), FakeScreenGrabber::colorOf(grabbed.at(i)).rgb());
        }
    }

    void updateRectChangesTheNextPass()
    {
        DesktopGrabHelper *g = startGrabber({Left, Right});
        QCOMPARE(nextPassAreas(), (QList<QRect>{Left, Right}));
        g->updateRect({QRect(3000, 10, 50, 50)});
        QCOMPARE(nextPassAreas(), QList<QRect>{Right});
        QVERIFY(logs.count(QStringLiteral("DesktopGrabHelper::updateRect count:1"), QtLog::LevelDebug) >= 1);
    }

    void aFailedPassKeepsTheOldImagesAndStillFinishes()
    {
        DesktopGrabHelper *g = startGrabber({Left});
        QCOMPARE(nextPassAreas(), QList<QRect>{Left});
        QVERIFY(g->imagesReady());
        grabs->failing = true;
        QCOMPARE(nextPassAreas(), QList<QRect>{Left});
        QCOMPARE(g->screenImages().size(), 1);
        QCOMPARE(g->screenImages().first().geometry(), Left);
        QVERIFY(logs.count(QStringLiteral("grab screens faild"), QtLog::LevelError) >= 1);
    }

    void stopDropsTheImages()
    {
        DesktopGrabHelper *g = startGrabber({Left});
        QCOMPARE(nextPassAreas(), QList<QRect>{Left});
        g->stop();
        QVERIFY(g->screenImages().isEmpty());
    }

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
