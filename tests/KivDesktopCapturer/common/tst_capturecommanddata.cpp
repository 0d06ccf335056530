/*
 * Checks which daemon call CaptureCommandData picks for a light and how resampleColors() stretches
 * a palette. The data object collects one colour and brightness per segment, a later one replacing
 * an earlier one. sendCommandMsg() then turns the collection into a single scene, segment or LED
 * call, or into nothing, depending on the light's type, length, connection and power. The calls
 * land in a RecordingDaemonExports and are compared there, so no daemon is involved.
 */
#include "capturelights.h"
#include "common/capturecommanddata.h"
#include "common/capturelight.h"
#include "logcapture.h"
#include "recordingdaemonexports.h"

#include <QTest>

using namespace KivDesktopCapturer;
using namespace Tavrimel;
using KivTest::RecordingDaemonExports;

namespace {

constexpr uint Orange = 0xFF8000;
// With this flag a light takes one colour per group of LEDs, as long as its length is not 0.
constexpr int LedStrip = DEVICE_TYPE_UPDATE_LEDS;

} // namespace

class TestCaptureCommandData : public QObject
{
    Q_OBJECT

private:
    LogCapture logs;

private slots:
    void initTestCase() { QVERIFY(logs.start()); }
    void init() { logs.clear(); }

    void setAndMergeKeepTheLastColourOfASegment()
    {
        CaptureCommandData first(QStringLiteral("a"));
        first.setColor(0x111111, 10, {0, 1, 2});
        CaptureCommandData second(QStringLiteral("a"));
        second.setSegmentColor(0x222222, 20, 1);
        second.setSegmentColor(0x333333, 30, 5);
        // Segment 1 exists on both sides and takes the merged colour and brightness; 0 and 2 stay,
        // and 5 is added.
        first.mergeFrom(second);
        QCOMPARE(first.segmentColors().keys(), (QList<int>{0, 1, 2, 5}));
        QCOMPARE(first.segmentColors().value(0).rgb, 0x111111u);
        QCOMPARE(first.segmentColors().value(1).rgb, 0x222222u);
        QCOMPARE(int(first.segmentColors().value(1).bright), 20);
        QCOMPARE(first.segmentColors().value(5).segment, 5);
        const CaptureCommandData copy = first;
        QCOMPARE(copy.did(), QStringLiteral("a"));
        QCOMPARE(copy.segmentColors().size(), 4);
    }

    void commandSuitsTheLight_data()
    {
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<int>("lightType");
        QTest::addColumn<int>("stripLength");
        QTest::addColumn<QString>("model");
        QTest::addColumn<bool>("connected");
        // The coloured light's power; -1: the light has no record for it.
        QTest::addColumn<int>("power");
        QTest::addColumn<QList<int>>("mapped");
        // The one call expected; an empty name means that nothing may be sent.
        QTest::addColumn<QString>("method");
        // The number of colours in the call and the LEDs each of them covers. Scene calls return
        // before either is compared.
        QTest::addColumn<int>("expectedLength");
        QTest::addColumn<int>("expectedLeds");

        const QList<int> zero{0};
        const QList<int> firstFive{0, 1, 2, 3, 4};
        QTest::newRow("bulb: scene of segment 0") << 0 << 0 << 0 << "" << true << 1 << zero << "SetSceneRgbColor" << 0 << -1;
        QTest::newRow("segment light: unmapped go near-black")
            << DEVICE_TYPE_SEGMENT_RGB << 0 << 10 << "" << true << 1 << firstFive << "setSegmentRgbColor" << 10 << -1;
        // 94 LEDs at one LED per colour make 94 colours; the first five are mapped and the other
        // 89 go near-black.
        QTest::newRow("Pelin: one colour per LED") << (DEVICE_TYPE_PELIN | LedStrip) << 0 << 94 << "" << true << 1
                                                   << firstFive << "setSegmentRgbColorEX" << 94 << 1;
        // 30 LEDs in segments of 5 make 6 colours, each covering 5 LEDs. Segments 0 to 4 are
        // mapped, so only the last is near-black.
        QTest::newRow("LED strip of 5-LED segments") << LedStrip << 0 << 30 << "Vormex2" << true << 1 << firstFive
                                                     << "setSegmentRgbColorEX" << 6 << 5;
        QTest::newRow("Tessel: one colour per id") << (DEVICE_TYPE_TESSEL | LedStrip) << 0 << 0 << "" << true << 1
                                                   << zero << "setSegmentRgbColorEX" << 11 << 1;
        QTest::newRow("norv: colour on the background light")
            << DEVICE_TYPE_NORV << LIGHT_TYPE_BG << 0 << "" << true << 1 << zero << "SetSceneRgbColor" << 0 << -1;
        // Without a length there are no LEDs to address, so the light falls back to a scene call
        // with the colour of segment 0. The next row maps only segment 3, which leaves the scene
        // without a colour, and nothing is sent.
        QTest::newRow("LED strip of length 0: scene") << LedStrip << 0 << 0 << "" << true << 1 << zero << "SetSceneRgbColor" << 0 << -1;
        QTest::newRow("LED strip of length 0 without segment 0") << LedStrip << 0 << 0 << "" << true << 1 << QList<int>{3}
                                                                 << "" << 0 << -1;
        QTest::newRow("switched off") << DEVICE_TYPE_SEGMENT_RGB << 0 << 10 << "" << true << 0 << zero << "" << 0 << -1;
        QTest::newRow("offline") << 0 << 0 << 0 << "" << false << 1 << zero << "" << 0 << -1;
        // There is no record of a coloured light here, hence -1, and the light is treated like one
        // that is switched off.
        QTest::newRow("norv without a background light") << DEVICE_TYPE_NORV << 0 << 0 << "" << true << -1 << zero << "" << 0 << -1;
        QTest::newRow("nothing mapped") << 0 << 0 << 0 << "" << true << 1 << QList<int>() << "" << 0 << -1;
    }

    void commandSuitsTheLight()
    {
        QFETCH(int, deviceType);
        QFETCH(int, lightType);
        QFETCH(int, stripLength);
        QFETCH(QString, model);
        QFETCH(bool, connected);
        QFETCH(int, power);
        QFETCH(QList<int>, mapped);
        QFETCH(QString, method);
        QFETCH(int, expectedLength);
        QFETCH(int, expectedLeds);

        TavrimelInfo light = deviceType & DEVICE_TYPE_TESSEL ? KivTest::tesselLight("l", {1, 3, 2})
                                                             : KivTest::captureLight("l", deviceType, stripLength, lightType);
        light.setModel(model.toStdString());
        light.setConnected(connected);
        // Action 0 is switched off first, then the coloured light gets the power of the row. On a
        // norv these are two lights, so its row shows that the background light's power decides.
        // Elsewhere they are the same one and the second write must win, so the order matters.
        // With -1 there is no action to write to.
        if (power >= 0) {
            light.getActionInfo(0)->setPower(false);
            const_cast<TavrimelActionInfo *>(CaptureLight::colorLightAction(light))->setPower(power == 1);
        }
        CaptureCommandData data(QStringLiteral("l"));
        data.setColor(Orange, 60, mapped);
        RecordingDaemonExports exports;
        data.sendCommandMsg(light, 20, exports);

        const QList<RecordingDaemonExports::Call> calls = exports.calls();
        if (method.isEmpty()) {
            QVERIFY(calls.isEmpty());
            // A light that is off, offline or without a coloured light logs its refusal once. A
            // light that is on but has no usable colour sends nothing and does not log this
            // message.
            const bool off = !connected || power != 1;
            QCOMPARE(logs.count(QStringLiteral("is power off, do not send command"), QtLog::LevelDebug), off ? 1 : 0);
            return;
        }
        QCOMPARE(calls.size(), 1);
        const RecordingDaemonExports::Call &call = calls.first();
        QCOMPARE(call.method, method);
        QCOMPARE(call.did, std::string("l"));
        if (method == QLatin1String("SetSceneRgbColor")) {
            QCOMPARE(call.rgb, Orange);
            QCOMPARE(call.bright, 60);
            QCOMPARE(call.effect, int(ETAVRIMEL_EFFECT_SMOOTH));
            // The interval passed in is 20, but a scene fades over at least 50.
            QCOMPARE(call.duration, 50);
            QCOMPARE(call.lightType, int(light.getColorLightType()));
            return;
        }
        QCOMPARE(int(call.colors.size()), expectedLength);
        // An unmapped position gets colour 1, the darkest blue, rather than 0.
        for (int i = 0; i < expectedLength; ++i)
            QCOMPARE(call.colors.at(size_t(i)), mapped.contains(i) ? Orange : 1u);
        QCOMPARE(call.ledsPerColor, expectedLeds);
    }

    // The counterpart to the interval of 20 above: 200 exceeds the floor of 50 and is passed on
    // unchanged.
    void sceneTakesTheTransferIntervalAboveItsFloor()
    {
        CaptureCommandData data(QStringLiteral("l"));
        data.setSegmentColor(Orange, 60, 0);
        RecordingDaemonExports exports;
        data.sendCommandMsg(KivTest::captureLight("l", 0), 200, exports);
        QCOMPARE(exports.callsOf(QStringLiteral("SetSceneRgbColor")).value(0).duration, 200);
    }

    void resampleBlendsAndWrapsToTheFirstColour_data()
    {
        QTest::addColumn<QList<int>>("source");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("expected");

        // Going from 2 colours to 4, entries 0 and 2 fall on the source colours. Entry 1 lies
        // halfway from red to blue, and entry 3 halfway from blue back to red, because the last
        // colour blends into the first.
        QTest::newRow("red, blue to 4") << QList<int>{0xFF0000, 0x0000FF} << 4
                                        << QList<int>{0xFF0000, 0x7F007E, 0x0000FF, 0x7E007F};
        // Entry 0 is copied exactly. The others are blended from the same colour with itself and
        // come out one lower in each channel: 0x12, 0x34, 0x56 become 0x11, 0x33, 0x55.
        QTest::newRow("one colour") << QList<int>{0x123456} << 3 << QList<int>{0x123456, 0x113355, 0x113355};
        QTest::newRow("same count") << QList<int>{1, 2, 3} << 3 << QList<int>{1, 2, 3};
        QTest::newRow("empty source") << QList<int>() << 16 << QList<int>();
    }

    void resampleBlendsAndWrapsToTheFirstColour()
    {
        QFETCH(QList<int>, source);
        QFETCH(int, count);
        QFETCH(QList<int>, expected);
        // The 42 must still be in front afterwards: resampleColors() appends to the list and does
        // not clear it. An empty source appends nothing, whatever the count.
        QList<int> out{42};
        resampleColors(source, count, out);
        QCOMPARE(out, QList<int>{42} + expected);
    }

    void resampledPalettesHaveTheirSizes()
    {
        QList<int> sixteen;
        // Three colours are widened to 16 and those to 64. The first entry falls exactly on the
        // first source colour both times, so pure red survives the two steps.
        resampleColors({0xFF0000, 0x00FF00, 0x0000FF}, 16, sixteen);
        QList<int> sixtyFour;
        resampleColors(sixteen, 64, sixtyFour);
        QCOMPARE(sixteen.size(), 16);
        QCOMPARE(sixtyFour.size(), 64);
        QCOMPARE(sixtyFour.first(), 0xFF0000);
    }
};

QTEST_GUILESS_MAIN(TestCaptureCommandData)
#include "tst_capturecommanddata.moc"
