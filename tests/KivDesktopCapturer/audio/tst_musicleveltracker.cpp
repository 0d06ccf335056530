/*
 * Checks how MusicLevelTracker tells sound from silence and turns a run of block levels into a
 * brightness. takeLevel() returns whether a block counts as sound; only such blocks enter the
 * history, from which the brightness and the index of the loudest block follow. Results depend on
 * the order of the calls, so each test builds its own tracker.
 */
#include "audio/musicleveltracker.h"

#include <QtTest>

using KivDesktopCapturer::MusicLevelTracker;

class TestMusicLevelTracker : public QObject
{
    Q_OBJECT

private slots:
    void silenceAndThreshold_data()
    {
        QTest::addColumn<QList<double>>("levelsBefore");
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<bool>("sound");
        QTest::newRow("zero") << QList<double>{} << 0.0 << 0.0 << false;
        QTest::newRow("below the threshold of 100") << QList<double>{} << 99.0 << 0.0 << false;
        QTest::newRow("at the threshold") << QList<double>{} << 100.0 << 0.0 << true;
        // 5000001 / 10000 is 500.0001, just above the level of 500, so the block is silent
        // although it passes the threshold of 100.
        QTest::newRow("below a ten-thousandth of the loudest bin") << QList<double>{} << 500.0 << 5000001.0 << false;
        // Once the loudest block passed 10000, a hundredth of it is the threshold.
        QTest::newRow("below a hundredth of the maximum") << QList<double>{20000.0} << 199.0 << 0.0 << false;
        // 20000 / 100 gives a threshold of 200, and a level equal to it counts as sound.
        QTest::newRow("at a hundredth of the maximum") << QList<double>{20000.0} << 200.0 << 0.0 << true;
    }

    void silenceAndThreshold()
    {
        QFETCH(QList<double>, levelsBefore);
        QFETCH(double, level);
        QFETCH(double, maxValue);
        QFETCH(bool, sound);
        MusicLevelTracker tracker;
        for (const double before : levelsBefore)
            QVERIFY(tracker.takeLevel(before, 0));
        const QList<double> history = tracker.volumeHistory();
        QCOMPARE(tracker.takeLevel(level, maxValue), sound);
        // A silent block sets the brightness to 1 and leaves the history as it was.
        if (!sound) {
            QCOMPARE(tracker.currentBright(), 1);
            QCOMPARE(tracker.volumeHistory(), history);
        }
    }

    void brightnessAgainstTheRecentBlocks()
    {
        MusicLevelTracker tracker;
        // The brightness before the first block.
        QCOMPARE(tracker.currentBright(), 5);
        // A constant level: num 1, den 1.
        QVERIFY(tracker.takeLevel(1000, 0));
        QCOMPARE(tracker.currentBright(), 100);

        MusicLevelTracker rising;
        QVERIFY(rising.takeLevel(1000, 0));
        QVERIFY(rising.takeLevel(2000, 0));
        QVERIFY(rising.takeLevel(1500, 0));
        QCOMPARE(rising.currentBright(), 63);
        // The index is the position in the history, counted from 0: 2000 came second.
        QCOMPARE(rising.maxVolumeIndex(), 1);

        // The quietest block of the window: trunc(0 / x) gives the floor of 2.
        QVERIFY(rising.takeLevel(1000, 0));
        QCOMPARE(rising.currentBright(), 2);
    }

    void theHistoryKeeps64Blocks()
    {
        MusicLevelTracker tracker;
        QVERIFY(tracker.takeLevel(5000, 0));
        // Fills positions 1 to 63 with 1001 to 1063, so the window is full and 5000 is still at
        // position 0.
        for (int i = 1; i < 64; ++i)
            QVERIFY(tracker.takeLevel(1000 + i, 0));
        QCOMPARE(tracker.volumeHistory().size(), 64);
        QCOMPARE(tracker.maxVolumeIndex(), 0);
        QVERIFY(tracker.takeLevel(1000, 0));
        QCOMPARE(tracker.volumeHistory().size(), 64);
        // The 5000 block left the window; the loudest is now the last of the rising ones.
        QCOMPARE(tracker.maxVolumeIndex(), 62);
        // This pushes out 1001. The older 1063 moves to position 61, and the new one stands at 63.
        QVERIFY(tracker.takeLevel(1063, 0));
        // A later equal value wins.
        QCOMPARE(tracker.maxVolumeIndex(), 63);
    }
};

QTEST_GUILESS_MAIN(TestMusicLevelTracker)
#include "tst_musicleveltracker.moc"
