// The playing covers on their own: the stop button's closing dots, the rippling logo, and the
// editing cover's play button when no light plays the mode.

#include "../kivappcommon/kivappkittestsupport.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivappcommon/kivmessagebox.h"
#include "tavrimelcapturer/audiocapturereditdialog.h"
#include "tavrimelcapturer/audiocapturereditplayingbottomwidget.h"
#include "tavrimelcapturer/capturerplayingcover.h"
#include "tavrimeldevice/ikivappmodeholder.h"

#include <QApplication>
#include <QLabel>
#include <QTranslator>
#include <QSignalSpy>
#include <QtTest>

using namespace TavrimelApp;

namespace {

class RecordingAppMode : public IKivAppModeHolder
{
public:
    int getAppMode() const override { return mode; }
    void setAppMode(int value) override { mode = value; }
    int mode = 2;
};

// Shows a cover over the whole window, as the main window does.
void showOver(CapturerPlayingCover &cover, TestMainWindow &window)
{
    cover.setParent(&window.window);
    cover.setGeometry(window.window.rect());
    cover.show();
}

} // namespace

class TstCapturerPlayingCovers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initAppFont();
        QVERIFY(english.load(QStringLiteral(":/i18n/TavrimelApp_en.qm")));
        QCoreApplication::installTranslator(&english);
    }
    void stopShowsDotsAndClosesOnce();
    void backButtonClosesWithoutDots();
    void rings_data();
    void rings();
    void rippleRepaintsOnlyWhileShown();
    void playWithoutLightsWarnsAndStaysOff();

private:
    RecordingAppMode appMode;
    QTranslator english;
};

// The dots come while the window keeps answering; a second click is ignored and closed() comes
// once, 350 ms after the click.
void TstCapturerPlayingCovers::stopShowsDotsAndClosesOnce()
{
    KitDoubles doubles;
    TestMainWindow window;
    CapturerPlayingCover cover(QStringLiteral("Screen Sync"), QStringLiteral(":/shortcutlogo/logos/shortcut/music_on.png"), 2,
                               &appMode);
    showOver(cover, window);
    QVERIFY(QTest::qWaitForWindowExposed(&window.window));
    QVERIFY(cover.isInitialised());
    KivAppPushButton *stop = cover.stopButton();
    QVERIFY(stop->text().endsWith(QStringLiteral("Screen Sync")));
    QCOMPARE(cover.logoCtrl()->controlSize(), int(0.6 * 800));
    QCOMPARE(cover.logoCtrl()->logoSize(), 120);

    QSignalSpy closed(&cover, &IMainWindowStackedContent::closed);
    const QString before = stop->text();
    int otherEvents = 0;
    QTimer other;
    connect(&other, &QTimer::timeout, [&otherEvents] { ++otherEvents; });
    other.start(10);
    cover.onBtnStopClicked();
    QCOMPARE(appMode.mode, 1);
    cover.onBtnStopClicked();
    // The schedule is read in the cover's own timer steps, which a busy machine can only delay:
    // the close comes on the tenth step of its interval.
    QTimer *stepper = nullptr;
    for (QTimer *timer : cover.findChildren<QTimer *>()) {
        if (timer->isActive() && timer->interval() == CapturerPlayingCover::StopStepMs)
            stepper = timer;
    }
    QVERIFY2(stepper, "the stop's step timer");
    QSignalSpy steps(stepper, &QTimer::timeout);
    // The first dot comes a tick after the click; the close only after the fourth.
    QTRY_VERIFY(stop->text().startsWith(before + QStringLiteral(" .")));
    QVERIFY(closed.isEmpty());
    QTRY_VERIFY(!closed.isEmpty());
    window.window.grab().save(screenshotPath(QStringLiteral("playing-cover-stopping.png")));
    QCOMPARE(steps.count(), CapturerPlayingCover::StopSteps);
    QVERIFY(otherEvents >= 5);
    QCOMPARE(stop->text(), before + QStringLiteral(" . . . ."));
    cover.onBtnStopClicked();
    QTest::qWait(400);
    QCOMPARE(closed.count(), 1);
}

void TstCapturerPlayingCovers::backButtonClosesWithoutDots()
{
    KitDoubles doubles;
    TestMainWindow window;
    AudioCapturerEditDialog editor(nullptr, nullptr, &appMode);
    showOver(editor, window);
    QVERIFY(editor.isInitialised());
    QVERIFY(!editor.stopButton());
    QSignalSpy closed(&editor, &IMainWindowStackedContent::closed);
    editor.backButton()->click();
    editor.backButton()->click();
    QTRY_VERIFY(!closed.isEmpty());
    QTest::qWait(150);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(appMode.mode, 1);
}

void TstCapturerPlayingCovers::rings_data()
{
    QTest::addColumn<int>("counter");
    QTest::addColumn<double>("inner");
    QTest::addColumn<double>("outer");
    QTest::addColumn<int>("innerAlpha");
    QTest::addColumn<int>("outerAlpha");
    // S = 480, L = 120: (S - L) / 2 = 180.
    QTest::newRow("full period") << 28 << 305.0 << 480.0 << 5 << 5;
    QTest::newRow("a quarter") << 7 << 155.0 << 250.0 << 15 << 25;
    QTest::newRow("zero") << 0 << 5.0 << 10.0 << 25 << 45;
}

void TstCapturerPlayingCovers::rings()
{
    QFETCH(int, counter);
    QFETCH(double, inner);
    QFETCH(double, outer);
    QFETCH(int, innerAlpha);
    QFETCH(int, outerAlpha);
    QCOMPARE(CapturerLogoCtrl::ringDiameter(1, 480, 120, counter), inner);
    QCOMPARE(CapturerLogoCtrl::ringDiameter(2, 480, 120, counter), outer);
    QCOMPARE(CapturerLogoCtrl::ringAlpha(1, counter), innerAlpha);
    QCOMPARE(CapturerLogoCtrl::ringAlpha(2, counter), outerAlpha);
}

// The counter runs from 28 down and wraps; a hidden or minimised window gets no repaint.
void TstCapturerPlayingCovers::rippleRepaintsOnlyWhileShown()
{
    KitDoubles doubles;
    CapturerLogoCtrl logo(QString(), 200);
    QCOMPARE(logo.rippleCounter(), 28);
    for (int tick = 0; tick < 28; ++tick)
        logo.update_tick();
    QCOMPARE(logo.rippleCounter(), 0);
    QCOMPARE(logo.tickRepaints(), 28);
    logo.update_tick();
    QCOMPARE(logo.rippleCounter(), 28);
    for (int showType : {2, 3}) {
        doubles.state.showType = showType;
        const int repaints = logo.tickRepaints();
        logo.update_tick();
        QCOMPARE(logo.tickRepaints(), repaints);
        QCOMPARE(logo.rippleCounter(), 27 - (showType - 2));
    }
    // Its own timer starts at the first show and ticks every 50 ms.
    doubles.state.showType = 1;
    logo.show();
    QTRY_VERIFY(logo.tickRepaints() > 31);
}

// No run manager, so no light plays the mode: the first show turns play off, and pressing play
// warns and leaves it off.
void TstCapturerPlayingCovers::playWithoutLightsWarnsAndStaysOff()
{
    KitDoubles doubles;
    TestMainWindow window;
    AudioCapturerEditDialog editor(nullptr, nullptr, &appMode);
    showOver(editor, window);
    AudioCapturerEditPlayingBottomWidget *strip = editor.strip();
    QTRY_VERIFY(!strip->playState());

    QString warning;
    whenModalShown<KivMessageBox>([&warning](KivMessageBox *box, AppDialog *host) {
        warning = box->findChild<QLabel *>() ? QStringLiteral("shown") : QString();
        host->close();
    });
    strip->playButton()->setChecked(true);
    strip->onBtnPlayClicked();
    QVERIFY(strip->playState());
    QTRY_VERIFY(!warning.isEmpty());
    QTRY_VERIFY(!strip->playState());
    QVERIFY(!strip->playButton()->isChecked());
}

QTEST_MAIN(TstCapturerPlayingCovers)
#include "tst_capturerplayingcovers.moc"
