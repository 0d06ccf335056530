/*
 * Checks the cache that keeps one record of audio settings for each light, and the records
 * themselves. publish() writes the shared block, updateDataCache() reads it when the interval has
 * passed or when forced, and findData() gives the record, from which palettes and effect
 * parameters are taken. The clock is moved by hand and not set back between cases, so they rely
 * only on time differences. cleanup() drops the block and the log lines after each case.
 */
#include "audio/kivaudiocapturerrundatacache.h"
#include "audiosettingsblock.h"
#include "common/capturecommanddata.h"
#include "logcapture.h"

#include <QtTest>

using namespace KivDesktopCapturer;
using KivTest::AudioLightSettings;

namespace {

// Fewer colours than either palette holds, so both have to be filled by interpolation.
const QList<int> ThreeColours{0xFF0000, 0x00FF00, 0x0000FF};

proto_tavrimel::protoAudioCapturerData settingsMessage(int mode, const QList<int> &colours,
                                                       const QString &model = QStringLiteral("model"))
{
    // Goes through the same bytes that the block would hold and returns a copy of the single
    // light's entry, so a record can be tested without shared memory.
    proto_tavrimel::protoAudioCapturerDataCache cache;
    cache.ParseFromString(KivTest::audioSettingsBytes({{QStringLiteral("light"), mode, colours, QStringLiteral("group"), model}}, 2)
                              .toStdString());
    return cache.cache_audiocapturerdatas(0);
}

} // namespace

class TestKivAudioCapturerRunDataCache : public QObject
{
    Q_OBJECT

private:
    LogCapture logs;
    qint64 now = 1000;
    AudioClock clock = [this] { return now; };
    KivTest::AudioSettingsBlock block;

    void publish(const QList<AudioLightSettings> &lights, int speed)
    {
        QString error;
        QVERIFY2(block.write(lights, speed, error), qPrintable(error));
    }

private slots:
    void initTestCase() { QVERIFY(logs.start()); }
    // The case of the missing block depends on this: its first read has to fail to attach and to
    // log exactly one warning, which a block or log line left by an earlier case would spoil.
    void cleanup()
    {
        // The block goes with its last holder.
        block = KivTest::AudioSettingsBlock();
        logs.clear();
    }

    void theBlockIsReadAtMostEvery500Ms()
    {
        publish({{QStringLiteral("strip"), 4, ThreeColours}}, 3);
        KivAudioCapturerRunDataCache cache(clock);
        // The interval already runs from the cache's creation, so an unforced read at the same
        // moment does nothing and finds no light.
        cache.updateDataCache();
        QVERIFY(!cache.findData(QStringLiteral("strip")));
        cache.updateDataCache(true);
        QVERIFY(cache.findData(QStringLiteral("strip")));
        QCOMPARE(cache.captureSpeed(), 3);

        publish({{QStringLiteral("strip"), 4, ThreeColours}}, 1);
        // At 499 ms the old speed is still given; at exactly 500 ms the block is read again.
        now += 499;
        cache.updateDataCache();
        QCOMPARE(cache.captureSpeed(), 3);
        now += 1;
        cache.updateDataCache();
        QCOMPARE(cache.captureSpeed(), 1);
    }

    void aReadGivesEveryLightANewChangedRecord()
    {
        publish({{QStringLiteral("strip"), 4, ThreeColours}, {QStringLiteral("bulb"), 2, ThreeColours}}, 2);
        KivAudioCapturerRunDataCache cache(clock);
        cache.updateDataCache(true);
        KivAudioCapturerRunData *strip = cache.findData(QStringLiteral("strip"));
        QVERIFY(strip && strip->isChanged());
        // Clears the changed mark, so that a mark seen after the next read can only come from that
        // read.
        strip->restartRefresh();
        QVERIFY(!strip->isChanged());

        // The bulb leaves the settings and keeps its last record.
        publish({{QStringLiteral("strip"), 4, ThreeColours}}, 2);
        cache.updateDataCache(true);
        // The strip's settings are the same as before, yet the read marks it as changed. The
        // record is looked up again because a read replaces it, and the old pointer must not be
        // used after that.
        QVERIFY(cache.findData(QStringLiteral("strip"))->isChanged());
        QVERIFY(cache.findData(QStringLiteral("bulb")));
    }

    void aMissingOrEmptyBlockKeepsTheRecords()
    {
        // Nothing has been published yet, so there is no block to attach to.
        KivAudioCapturerRunDataCache cache(clock);
        cache.updateDataCache(true);
        QCOMPARE(logs.count(QStringLiteral("updateAudioCacheData error : read sharedmemory：[KIV_AUDIOCAPTUREDATA] failed：[attach failed]"),
                            QtLog::LevelWarn),
                 1);

        publish({{QStringLiteral("strip"), 1, ThreeColours}}, 2);
        cache.updateDataCache(true);
        QString error;
        QVERIFY(block.writeRaw(QByteArray(), error));
        cache.updateDataCache(true);
        QCOMPARE(logs.count(QStringLiteral("updateAudioCacheData error : memoryData is null"), QtLog::LevelWarn), 1);
        // Two bytes that are no settings message: like the empty block before, they must leave the
        // strip's record with mode 1 in place.
        QVERIFY(block.writeRaw("zz", error));
        cache.updateDataCache(true);
        QCOMPARE(cache.findData(QStringLiteral("strip"))->captureMode(), 1);
    }

    void palettesAndEffectMode()
    {
        publish({{QStringLiteral("strip"), 4, ThreeColours}}, 2);
        KivAudioCapturerRunDataCache cache(clock);
        cache.updateDataCache(true);
        const KivAudioCapturerRunData *record = cache.findData(QStringLiteral("strip"));
        QList<int> expected16;
        resampleColors(ThreeColours, 16, expected16);
        QList<int> expected64;
        // The 64 colours are made from the 16 and not from the original three, so the order of the
        // two steps is part of the expected result.
        resampleColors(expected16, 64, expected64);
        QCOMPARE(record->colours16(), expected16);
        QCOMPARE(record->colours64(), expected64);
        // Interpolated between the three colours.
        QCOMPARE(record->colours16().first(), 0xFF0000);
        QVERIFY(!ThreeColours.contains(record->colours16().at(1)));
        // The index wraps around the 64 colours in both directions: 70 - 64 = 6, and -1 gives the
        // last one, 63.
        QCOMPARE(record->colorAt(70), expected64.at(6));
        QCOMPARE(record->colorAt(-1), expected64.at(63));

        // The speed and the pixel count are passed through as given, the mode name comes from mode
        // 4, and the palette is the one of 16 colours.
        const Tavrimel::st_kivFxModeParam param = record->makeFxParam(200, 37);
        QCOMPARE(QString::fromStdString(param.mode), QStringLiteral("music_gather"));
        QCOMPARE(param.speed, 200);
        QCOMPARE(param.percent, -1);
        QCOMPARE(param.pixel_num, 37);
        QCOMPARE(int(param.palatte.size()), 16);
        QCOMPARE(int(param.palatte.at(5)), expected16.at(5));
    }

    void modeNames_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");
        QTest::newRow("1") << 1 << "music_spectrum";
        QTest::newRow("2") << 2 << "music_breathing";
        QTest::newRow("3") << 3 << "music_blossom";
        QTest::newRow("4") << 4 << "music_gather";
        // A number outside 1 to 4 falls back to the name of mode 2.
        QTest::newRow("7") << 7 << "music_breathing";
    }

    void modeNames()
    {
        QFETCH(int, mode);
        QFETCH(QString, name);
        QCOMPARE(QString::fromStdString(KivAudioCapturerRunData::modeName(mode)), name);
    }

    void aRecordTakesColoursOnlyWithAnotherModeOrModel()
    {
        KivAudioCapturerRunData record(clock);
        QVERIFY(record.parseFromProto(settingsMessage(2, ThreeColours)));
        record.restartRefresh();

        // Mode and model are the same as before, so the message is accepted but its colour is
        // ignored and the record stays unchanged.
        QVERIFY(record.parseFromProto(settingsMessage(2, {0x123456})));
        QVERIFY(!record.isChanged());
        QCOMPARE(record.rgbList(), ThreeColours);

        // Only the model differs now, and that is enough to take the new colour, rebuild the
        // palettes and mark the record as changed.
        QVERIFY(record.parseFromProto(settingsMessage(2, {0x123456}, QStringLiteral("other"))));
        QVERIFY(record.isChanged());
        QCOMPARE(record.rgbList(), QList<int>{0x123456});
        QList<int> expected16;
        resampleColors({0x123456}, 16, expected16);
        QCOMPARE(record.colours16(), expected16);
    }

    void anEmptyColourModelGivesEmptyPalettes()
    {
        KivAudioCapturerRunData record(clock);
        QVERIFY(record.parseFromProto(settingsMessage(3, {})));
        QVERIFY(record.colours16().isEmpty());
        QVERIFY(record.colours64().isEmpty());
        // An empty palette has no entry to wrap to, so the answer is -1 and not a colour.
        QCOMPARE(record.colorAt(70), -1);
        QVERIFY(record.makeFxParam(128, -1).palatte.empty());
    }

    void refreshIsDueAfterMoreThanFiveSeconds()
    {
        KivAudioCapturerRunData record(clock);
        record.restartRefresh();
        // Exactly 5000 ms is not yet due, while 5001 is. This limit is exclusive, unlike the 500
        // ms between reads.
        now += 5000;
        QVERIFY(!record.refreshDue());
        now += 1;
        QVERIFY(record.refreshDue());
    }

    void theTickWrapsAfter65532()
    {
        KivAudioCapturerRunDataCache cache(clock);
        QCOMPARE(cache.syncTick(), 1);
        cache.advanceSyncTick();
        QCOMPARE(cache.syncTick(), 2);
        // 65530 steps take the tick from 2 to 65532, its highest value. The next step leads back
        // to the starting value 1, not to 0.
        for (int i = 2; i < 65532; ++i)
            cache.advanceSyncTick();
        QCOMPARE(cache.syncTick(), 65532);
        cache.advanceSyncTick();
        QCOMPARE(cache.syncTick(), 1);
    }
};

QTEST_GUILESS_MAIN(TestKivAudioCapturerRunDataCache)
#include "tst_kivaudiocapturerrundatacache.moc"
