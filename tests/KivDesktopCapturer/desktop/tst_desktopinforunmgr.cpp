/*
 * Runs a DesktopInfoRunMgr on a scripted display and checks when it reports changed screens, which
 * screen list and main index it learns, and how it writes them out. startWatcher sets the display
 * before starting the watcher, and waitForChecks follows its progress through a counter in the
 * shared control. A test can then swap the display while the watcher runs. The first list learnt
 * is the reference: on a difference the watcher signals once, ends its run and still returns that
 * first list.
 */
#include "desktop/desktopinforunmgr.h"
#include "logcapture.h"
#include "platform/fakedisplaysystem.h"

#include <QSignalSpy>
#include <QTest>

using namespace KivDesktopCapturer;
using KivTest::FakeDisplay;
using KivTest::FakeDisplayControl;
using KivTest::FakeDisplaySystem;

// Lets a FakeDisplay travel in a QVariant, as test table columns do. It has to stand at global
// scope and before the first addColumn that uses the type.
Q_DECLARE_METATYPE(FakeDisplay)

namespace {

const QRect Left(0, 0, 1920, 1080);
const QRect Right(1920, 0, 1920, 1080);

// A check every second pass, so a test sees several within a fraction of a second.
constexpr int FastCheckPasses = 2;

} // namespace

class TestDesktopInfoRunMgr : public QObject
{
    Q_OBJECT

private:
    // Shared with the fake system inside the watcher; tests change the display and read the check
    // counter through it.
    std::shared_ptr<FakeDisplayControl> control;
    std::unique_ptr<DesktopInfoRunMgr> watcher;
    LogCapture logs;

    DesktopInfoRunMgr *startWatcher(const FakeDisplay &display)
    {
        control = std::make_shared<FakeDisplayControl>();
        // Set before start, so that the first check already learns this display and not an empty
        // one.
        control->set(display);
        watcher = std::make_unique<DesktopInfoRunMgr>(nullptr, std::make_unique<FakeDisplaySystem>(control), FastCheckPasses);
        watcher->start();
        return watcher.get();
    }

    // Once a check has begun after `done` others, those have been committed.
    bool waitForChecks(int done) { return QTest::qWaitFor([&] { return control->checks.load() > done; }, 10000); }

private slots:
    void initTestCase() { QVERIFY(logs.start()); }

    void cleanup()
    {
        watcher.reset();
        logs.clear();
    }

    void aChangeEmitsOnceAndKeepsTheFirstList_data()
    {
        QTest::addColumn<FakeDisplay>("before");
        QTest::addColumn<FakeDisplay>("after");
        QTest::addColumn<QString>("logged");

        const FakeDisplay two = FakeDisplay::withScreens({Left, Right});

        // The virtual desktop is checked first: it stays here so that the count tells.
        FakeDisplay twoInOneArea = two;
        twoInOneArea.desktop = Left;
        QTest::newRow("second screen plugged in") << FakeDisplay::withScreens({Left}) << twoInOneArea
                                                  << QStringLiteral("check the screen count changed [from:1 to:2]");
        // Here the desktop grows from 1920 to 3840 as well. It is compared before the count, so
        // the desktop is the change that gets logged.
        QTest::newRow("second screen widens the desktop")
            << FakeDisplay::withScreens({Left}) << two
            << QStringLiteral("check the system screen geometry changed [from:x:0,y:0,width:1920,height:1080 "
                              "to:x:0,y:0,width:3840,height:1080]");

        FakeDisplay shorter = FakeDisplay::withScreens({Left, QRect(1920, 0, 1920, 1000)});
        // With the count and the desktop as before, only the screen-by-screen comparison can find
        // the 80 missing rows of screen 1.
        shorter.desktop = two.desktop;
        QTest::newRow("screen geometry") << two << shorter << QStringLiteral("check the screen geometry changed [screenIndex:1]");

        FakeDisplay moved = two;
        // moveLeft shifts the rectangle and keeps its size, so the origin alone differs.
        moved.desktop.moveLeft(-1920);
        QTest::newRow("virtual desktop origin")
            << two << moved
            << QStringLiteral("check the system screen geometry changed [from:x:0,y:0,width:3840,height:1080 "
                              "to:x:-1920,y:0,width:3840,height:1080]");

        FakeDisplay qtOnly = FakeDisplay::withScreens({Left});
        // With no devices to walk, the watcher uses Qt's screens; changing Qt's entry alone must
        // then count as a change.
        qtOnly.devices.clear();
        FakeDisplay qtResized = qtOnly;
        qtResized.qt.screens[0].geometry = QRect(0, 0, 1280, 1024);
        QTest::newRow("Qt's screens after the fallback")
            << qtOnly << qtResized << QStringLiteral("check the screen geometry changed [screenIndex:0]");
    }

    void aChangeEmitsOnceAndKeepsTheFirstList()
    {
        QFETCH(FakeDisplay, before);
        QFETCH(FakeDisplay, after);
        QFETCH(QString, logged);

        DesktopInfoRunMgr *w = startWatcher(before);
        QSignalSpy changed(w, &DesktopInfoRunMgr::screenChanged);
        // Two completed checks of an unchanged display must stay silent, and they make sure the
        // first list is learnt before the swap.
        QVERIFY(waitForChecks(2));
        QCOMPARE(changed.count(), 0);
        const QList<QRect> learnt = w->screenRects();

        control->set(after);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 10000);
        QVERIFY(!w->isRunning());
        QCOMPARE(logs.count(logged, QtLog::LevelError), 1);
        QCOMPARE(logs.count(QStringLiteral("check screenchanged restart desktopcapturer app"), QtLog::LevelError), 1);
        QCOMPARE(w->screenRects(), learnt);
        // A steady counter over 300 ms shows that checking itself has ended, which a missing
        // second signal alone would not prove.
        const int checks = control->checks.load();
        QTest::qWait(300);
        QCOMPARE(control->checks.load(), checks);
        QCOMPARE(changed.count(), 1);
    }

    void walkAndCountDisagreeFallsBackToQtWithoutChange()
    {
        FakeDisplay display;
        // Two monitors are counted but the device walk below yields one, so the walk's result is
        // dropped in favour of Qt's screens.
        display.monitors = 2;
        display.desktop = Left.united(Right);
        display.devices = {{QStringLiteral("only"), true, 0, Left, 96}};
        // Qt's screens are taken in name order.
        display.qt.screens = {{QStringLiteral(" b "), Right}, {QStringLiteral("a"), Left}};
        // Index 0 is the entry named b, on Right. In name order a comes first, so the main index
        // becomes 1. The spaces around b must not matter: by character code a leading space would
        // sort before a.
        display.qt.primaryIndex = 0;

        DesktopInfoRunMgr *w = startWatcher(display);
        QSignalSpy changed(w, &DesktopInfoRunMgr::screenChanged);
        // Several checks are let through because the fallback must neither look like a change nor
        // repeat its warning.
        QVERIFY(waitForChecks(4));
        QCOMPARE(changed.count(), 0);
        QVERIFY(w->isRunning());
        QCOMPARE(w->screenRects(), (QList<QRect>{Left, Right}));
        QCOMPARE(w->mainScreenIndex(), 1);
        QCOMPARE(logs.count(QStringLiteral("windows api check the screens info error, using the qt sdk"), QtLog::LevelWarn), 1);
    }

    void mainScreenIndex_data()
    {
        QTest::addColumn<FakeDisplay>("display");
        QTest::addColumn<QList<QRect>>("rects");
        QTest::addColumn<int>("main");

        FakeDisplay primaryRight = FakeDisplay::withScreens({Left, Right});
        primaryRight.qt.primaryIndex = 1;
        QTest::newRow("primary second") << primaryRight << QList<QRect>{Left, Right} << 1;

        FakeDisplay noMatch = FakeDisplay::withScreens({Left, Right});
        // Qt's primary screen now matches neither device, and the main index falls back to 0.
        noMatch.qt.screens[0].geometry = QRect(0, 0, 800, 600);
        QTest::newRow("no device is the primary") << noMatch << QList<QRect>{Left, Right} << 0;

        FakeDisplay unreadable = FakeDisplay::withScreens({Left, Right});
        unreadable.devices.prepend({QStringLiteral("unreadable"), false, 5, QRect(), 0});
        // The walk now meets unreadable, Left, no mode, Right. Right must get index 1, its place
        // among the usable screens, not 3.
        unreadable.devices.insert(2, {QStringLiteral("no mode"), true, 0, QRect(5, 5, 0, 0), 0});
        unreadable.qt.primaryIndex = 1;
        QTest::newRow("unreadable and empty modes skipped") << unreadable << QList<QRect>{Left, Right} << 1;

        // An empty list has no main screen, which is told by -1 and not by 0.
        QTest::newRow("no screens") << FakeDisplay() << QList<QRect>() << -1;
    }

    void mainScreenIndex()
    {
        QFETCH(FakeDisplay, display);
        QFETCH(QList<QRect>, rects);
        QFETCH(int, main);

        DesktopInfoRunMgr *w = startWatcher(display);
        QVERIFY(waitForChecks(1));
        QCOMPARE(w->screenRects(), rects);
        QCOMPARE(w->mainScreenIndex(), main);
    }

    void payloadOfTwoScreens()
    {
        DesktopInfoRunMgr *w = startWatcher(FakeDisplay::withScreens({Left, Right}));
        QVERIFY(waitForChecks(1));
        QByteArray payload;
        // The expected text is hex. Zigzag doubles 1920 to 3840, written as 801e, and 1080 to
        // 2160, written as f010. The second screen is three bytes longer (09 against 06) because
        // its x is not zero.
        QVERIFY(w->writeScreenInfosToMemory(payload));
        // info_mainScreenId 0 is absent; each rectangle leaves out its zero fields; sint32 zigzag.
        QCOMPARE(payload, QByteArray("1206"
                                     "18801e20f010"
                                     "1209"
                                     "08801e18801e20f010"));
    }
};

QTEST_GUILESS_MAIN(TestDesktopInfoRunMgr)
#include "tst_desktopinforunmgr.moc"
