// The audio editor's strip against a real spectrum server: how it reads the stream, how its
// record player and band move with the ticks, and the geometry of the band and the bars.

#include "kivapprunoptioncache.pb.h"
#include "kivprotobytes.h"
#include "logcapture.h"
#include "socket/localsocket.h"
#include "tavrimelcapturer/audiocapturereditplayingbottomwidget.h"
#include "utility/qtthreadtimer.h"

#include <QApplication>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace TavrimelApp;

namespace {

// Must be the name under which the strip looks for its server; with another one connectStrip()
// would time out.
const QString ServerName = QStringLiteral("KIV_AUDIOSPECTRUM");
// The beginning of the strip's log line, whose details follow after it. The tests count lines by
// this text, so it has to follow a change of the wording there.
const QString ParseFailure = QStringLiteral("AudioCapturerEditPlayingBottomWidget parseSpecDataFromProtoData failed");

// The values go in as they are, without a range check, so that a test can also send ones the strip
// has to clamp.
QByteArray spectrumMessage(const QList<int> &values)
{
    proto_tavrimel::protoAudioSpectrum message;
    for (const int value : values)
        message.add_spectrum_datas(value);
    bool ok = false;
    return Tavrimel::KivProtoBytes::serialize(message, ok);
}

// A different offset gives each message its own content: ramp(80, 3) runs from 3 to 82, so a test
// can tell which message the strip holds. Values wrap at 256 and stay within a byte.
QList<int> ramp(int count, int offset)
{
    QList<int> values;
    for (int i = 0; i < count; ++i)
        values << (i + offset) % 256;
    return values;
}

// A strip whose ticks the test gives by hand.
std::unique_ptr<AudioCapturerEditPlayingBottomWidget> makeStrip()
{
    auto strip = std::make_unique<AudioCapturerEditPlayingBottomWidget>();
    // With its own timer stopped, the strip moves only when a test calls onUpdateTimerTick(),
    // which makes the tick counts below exact.
    strip->tickTimer()->stop();
    strip->resize(1400, 198);
    return strip;
}

// The strip's first tick connects it; the server has its client once the connection is taken.
bool connectStrip(AudioCapturerEditPlayingBottomWidget &strip, KivQtCommonLib::LocalSocketServer &server)
{
    // The spy is made before the tick. If the connection is already taken during the tick, count()
    // sees it; wait() alone would miss a signal that has passed and run into its time limit. The
    // tick also moves the strip's arm by a step.
    QSignalSpy clients(&server, &KivQtCommonLib::LocalSocketServer::createdNewSocket);
    strip.onUpdateTimerTick();
    return clients.count() > 0 || clients.wait(5000);
}

} // namespace

// Each slot makes its own strip and server, so positions start at zero. The log capture is shared
// by all slots, and its counts add up over the whole run.
class TstAudioCapturerStrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(logs.start()); logs.setEchoLevel(qEnvironmentVariableIsSet("KIV_ECHO") ? 1 : 6); }

    void spectrumFromServer_data();
    void spectrumFromServer();
    void junkThenValid();
    void serverComesAndGoes();

    void armAndRecordFollowTheTicks();
    void pauseWithArmDown();
    void liftedArmPaintsNothing();
    void everyThirdTickRepaintsTheEditor();

    void bandGeometry_data();
    void bandGeometry();
    void bandScrollsOncePerPeriod();
    void barGeometry_data();
    void barGeometry();

private:
    LogCapture logs;
};

// Writes as the server makes them, and the values the strip then holds.
void TstAudioCapturerStrip::spectrumFromServer_data()
{
    QTest::addColumn<QList<QByteArray>>("writes");
    QTest::addColumn<QList<int>>("expected");

    const QList<int> values = ramp(80, 0);
    QTest::newRow("one message of 80") << QList<QByteArray>{spectrumMessage(values)} << values;
    // The messages are joined without a separator. Parsed in one go, protobuf would merge them
    // into a single list of 240 values starting with the oldest; the strip has to find the borders
    // and keep the last message alone.
    const QByteArray three = spectrumMessage(ramp(80, 1)) + spectrumMessage(ramp(80, 2)) + spectrumMessage(ramp(80, 3));
    QTest::newRow("three in one write: the newest") << QList<QByteArray>{three} << ramp(80, 3);
    const QByteArray whole = spectrumMessage(ramp(80, 4));
    // The first write is a single byte and the second ends in the middle of the values, so the
    // strip has to keep the pieces until the message is complete.
    QTest::newRow("one split over two writes")
        << QList<QByteArray>{whole.left(1), whole.mid(1, 40), whole.mid(41)} << ramp(80, 4);
    QList<int> wide = ramp(100, 0);
    wide[0] = 300;
    wide[1] = -5;
    // Of the 100 values the strip keeps the first 80; 300 becomes 255 and -5 becomes 0.
    QList<int> clamped = wide.mid(0, 80);
    clamped[0] = 255;
    clamped[1] = 0;
    QTest::newRow("100 values, out of range ones clamped") << QList<QByteArray>{spectrumMessage(wide)} << clamped;
    QTest::newRow("fewer than 80") << QList<QByteArray>{spectrumMessage({9, 8, 7})} << QList<int>{9, 8, 7};
}

void TstAudioCapturerStrip::spectrumFromServer()
{
    QFETCH(QList<QByteArray>, writes);
    QFETCH(QList<int>, expected);
    KivQtCommonLib::LocalSocketServer server(ServerName);
    server.checkListen();
    auto strip = makeStrip();
    QVERIFY(connectStrip(*strip, server));
    // The log may hold lines from other slots, so the count is taken before the writes and
    // compared after them.
    const int failures = logs.count(ParseFailure, QtLog::LevelError);
    for (const QByteArray &bytes : writes) {
        server.sendSocket(bytes);
        // Each write reaches the strip on its own.
        QTest::qWait(30);
    }
    QTRY_COMPARE(strip->spectrumValues(), expected);
    QCOMPARE(logs.count(ParseFailure, QtLog::LevelError), failures);
}

void TstAudioCapturerStrip::junkThenValid()
{
    KivQtCommonLib::LocalSocketServer server(ServerName);
    server.checkListen();
    auto strip = makeStrip();
    QVERIFY(connectStrip(*strip, server));
    server.sendSocket(spectrumMessage(ramp(80, 7)));
    QTRY_COMPARE(strip->spectrumValues(), ramp(80, 7));

    // Junk is dropped with the error line and the bars stay; the next message is read.
    server.sendSocket(QByteArrayLiteral("not a spectrum"));
    // The line gives the length and the text of what was dropped: "not a spectrum" has 14 bytes.
    QTRY_COMPARE(logs.count(ParseFailure + QStringLiteral(": protoSize[14][not a spectrum]"), QtLog::LevelError), 1);
    QCOMPARE(strip->spectrumValues(), ramp(80, 7));
    // A record longer than any spectrum is junk too.
    server.sendSocket(QByteArray::fromHex("0a8080"));
    QTest::qWait(30);
    server.sendSocket(QByteArray::fromHex("04"));
    // This is a total over the whole run: the text line above and this record. It holds because
    // spectrumFromServer() adds no failure of its own.
    QTRY_COMPARE(logs.count(ParseFailure, QtLog::LevelError), 2);
    server.sendSocket(spectrumMessage(ramp(80, 9)));
    QTRY_COMPARE(strip->spectrumValues(), ramp(80, 9));
}

// No server: the ticks keep trying and the bars keep their minimum; a started and then a
// restarted server are both reached by the next tick.
void TstAudioCapturerStrip::serverComesAndGoes()
{
    auto strip = makeStrip();
    for (int i = 0; i < 3; ++i)
        strip->onUpdateTimerTick();
    QVERIFY(strip->spectrumValues().isEmpty());
    // A value below zero still gives the bar its minimum height of 8.
    QCOMPARE(AudioCapturerEditPlayingBottomWidget::barHeight(-1, 105, true), 8.0);

    auto server = std::make_unique<KivQtCommonLib::LocalSocketServer>(ServerName);
    server->checkListen();
    QVERIFY(connectStrip(*strip, *server));
    server->sendSocket(spectrumMessage(ramp(80, 1)));
    QTRY_COMPARE(strip->spectrumValues(), ramp(80, 1));

    server.reset();
    // The strip's socket learns of the closed server through the event loop. The tick after this
    // wait then finds no server, and the one in connectStrip() has to reach the new one.
    QTest::qWait(50);
    strip->onUpdateTimerTick();
    server = std::make_unique<KivQtCommonLib::LocalSocketServer>(ServerName);
    server->checkListen();
    QVERIFY(connectStrip(*strip, *server));
    server->sendSocket(spectrumMessage(ramp(80, 2)));
    QTRY_COMPARE(strip->spectrumValues(), ramp(80, 2));
}

void TstAudioCapturerStrip::armAndRecordFollowTheTicks()
{
    auto strip = makeStrip();
    QVERIFY(strip->playState());
    // The arm needs eight ticks to come down, and the record stands still until it is there. Tick
    // 9 turns the record to 1, tick 55 to 47, and tick 56 brings it back to 0, so a turn has 48
    // steps.
    for (int tick = 1; tick <= 8; ++tick) {
        strip->onUpdateTimerTick();
        QCOMPARE(int(strip->armPosition()), tick);
        QCOMPARE(int(strip->recordPosition()), 0);
    }
    for (int tick = 1; tick < 48; ++tick) {
        strip->onUpdateTimerTick();
        QCOMPARE(int(strip->recordPosition()), tick);
    }
    strip->onUpdateTimerTick();
    QCOMPARE(int(strip->recordPosition()), 0);
    QCOMPARE(int(strip->armPosition()), 8);
}

void TstAudioCapturerStrip::pauseWithArmDown()
{
    auto strip = makeStrip();
    QSignalSpy played(strip.get(), &CapturerEditPlayingBottomWidget::playStateChanged);
    for (int tick = 0; tick < 12; ++tick)
        strip->onUpdateTimerTick();
    // Twelve ticks are eight for the arm and four for the record.
    QCOMPARE(int(strip->recordPosition()), 4);
    strip->setScrollPeriod(96);
    // Any position other than 0 will do here; it makes the reset after the pause visible.
    strip->setScrollPosition(40);

    strip->setPlayState(false);
    QCOMPARE(played.count(), 1);
    QVERIFY(!strip->playButton()->isChecked());
    // The first tick after the pause puts the record and the band back to 0 at once, while the arm
    // rises a step a tick: 7 now, and 0 after the seven ticks that follow.
    strip->onUpdateTimerTick();
    QCOMPARE(int(strip->recordPosition()), 0);
    QCOMPARE(strip->getScrollPosition(), 0);
    QCOMPARE(int(strip->armPosition()), 7);
    for (int tick = 0; tick < 7; ++tick)
        strip->onUpdateTimerTick();
    QCOMPARE(int(strip->armPosition()), 0);
    // Setting the same state again is no change.
    strip->setPlayState(false);
    QCOMPARE(played.count(), 1);
}

void TstAudioCapturerStrip::liftedArmPaintsNothing()
{
    auto strip = makeStrip();
    // The strip has had no tick, so its arm is still up; pausing it now leaves nothing to move.
    strip->setPlayState(false);
    strip->show();
    QVERIFY(QTest::qWaitForWindowExposed(strip.get()));
    QTRY_VERIFY(strip->paintCount() > 0);
    QSignalSpy ticks(strip.get(), &CapturerEditPlayingBottomWidget::updateTick);
    // Paints left over from showing the window are let through before the count is taken, or they
    // would be mistaken for paints caused by the ticks.
    QTest::qWait(50);
    const int paints = strip->paintCount();
    // While playing, six ticks would emit updateTick twice.
    for (int tick = 0; tick < 6; ++tick)
        strip->onUpdateTimerTick();
    QTest::qWait(50);
    QCOMPARE(strip->paintCount(), paints);
    QCOMPARE(ticks.count(), 0);
}

void TstAudioCapturerStrip::everyThirdTickRepaintsTheEditor()
{
    auto strip = makeStrip();
    QSignalSpy ticks(strip.get(), &CapturerEditPlayingBottomWidget::updateTick);
    for (int tick = 1; tick <= 9; ++tick) {
        strip->onUpdateTimerTick();
        // Integer division gives the expected count: 0 after ticks 1 and 2, 1 after ticks 3 to 5,
        // 3 after tick 9.
        QCOMPARE(ticks.count(), tick / 3);
    }
    // The tick also renders the band for the editor and the play button.
    QCOMPARE(strip->backImage().size(), strip->size());
}

void TstAudioCapturerStrip::bandGeometry_data()
{
    QTest::addColumn<int>("colours");
    QTest::addColumn<int>("bandWidth");
    QTest::addColumn<int>("startAtQuarter");
    // A 1000 px strip: the band is at least the strip, else 750 px a colour.
    QTest::newRow("none") << 0 << 1000 << 250;
    // One colour would need only 750 px, so the strip's 1000 px decide. From two colours on, 750
    // px each is the larger value.
    QTest::newRow("one") << 1 << 1000 << 250;
    QTest::newRow("two") << 2 << 1500 << 375;
    // A quarter of 3750 is 937.5; the start is cut to whole pixels.
    QTest::newRow("five") << 5 << 3750 << 937;
}

void TstAudioCapturerStrip::bandGeometry()
{
    QFETCH(int, colours);
    QFETCH(int, bandWidth);
    QFETCH(int, startAtQuarter);
    QCOMPARE(AudioCapturerEditPlayingBottomWidget::bandWidth(1000, colours), bandWidth);
    // The period is 32 ticks a colour. Without a band to scroll, 4 is enough to make the quarter a
    // whole tick. For two colours the quarter is tick 16 of 64, which starts the window at 1500 /
    // 4 = 375.
    const int period = colours <= 1 ? 4 : 32 * colours;
    QCOMPARE(AudioCapturerEditPlayingBottomWidget::windowStart(bandWidth, period / 4, period), startAtQuarter);
    QCOMPARE(AudioCapturerEditPlayingBottomWidget::windowStart(bandWidth, 0, period), 0);
}

// Over one period the band passes once through its colours: a pixel repeats after the period.
void TstAudioCapturerStrip::bandScrollsOncePerPeriod()
{
    auto strip = makeStrip();
    strip->setColors({Qt::red, Qt::green, Qt::blue});
    strip->setScrollPeriod(96);
    QList<QRgb> seen;
    for (int tick = 0; tick <= 96; ++tick) {
        strip->setScrollPosition(tick % 96);
        strip->updateBackImg();
        seen << strip->backImage().toImage().pixel(10, 100);
    }
    QCOMPARE(seen.first(), seen.last());
    // 96 ticks for three colours are 32 a colour, so position 32 lies a whole colour further along
    // and must look different.
    QVERIFY(seen.at(0) != seen.at(32));
    // One colour or none: uniform.
    strip->setColors({});
    strip->updateBackImg();
    const QImage none = strip->backImage().toImage();
    QCOMPARE(QColor(none.pixel(0, 0)), QColor(255, 125, 125));
    // The two opposite corners of the 1400 by 198 strip set up in makeStrip(); another size there
    // needs another second point here.
    QCOMPARE(none.pixel(0, 0), none.pixel(1399, 197));
}

void TstAudioCapturerStrip::barGeometry_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("step");
    QTest::addColumn<double>("barWidth");
    QTest::addColumn<double>("offset");
    // The rows fit these sums for 80 bars: the step is width / 80 in whole pixels and at most 8,
    // and the offset is 0.45 of the width the steps leave over. For 1400 px that is 0.45 * (1400 -
    // 640) = 342, for 170 px 0.45 * (170 - 160) = 4.5. The bar takes 0.4 of the step, but 3 px at
    // a step of 8.
    QTest::newRow("wide: 8 px at most") << 1400 << 8 << 3.0 << 342.0;
    QTest::newRow("5 px steps") << 400 << 5 << 2.0 << 0.0;
    QTest::newRow("narrow") << 170 << 2 << 0.8 << 4.5;
    QTest::newRow("too narrow for a step") << 60 << 0 << 0.0 << 27.0;
}

void TstAudioCapturerStrip::barGeometry()
{
    QFETCH(int, width);
    QFETCH(int, step);
    QFETCH(double, barWidth);
    QFETCH(double, offset);
    QCOMPARE(AudioCapturerEditPlayingBottomWidget::barStep(width), step);
    QCOMPARE(AudioCapturerEditPlayingBottomWidget::barWidth(width), barWidth);
    QCOMPARE(AudioCapturerEditPlayingBottomWidget::firstBarOffset(width), offset);
    // Heights: full scale, half, above full, the minimum, and nothing while paused.
    QCOMPARE(AudioCapturerEditPlayingBottomWidget::barHeight(255, 105, true), 104.0);
    // A height of 105 gives a full bar of 104, and 51 is a fifth of 255: 104 / 5 = 20.8.
    QCOMPARE(AudioCapturerEditPlayingBottomWidget::barHeight(51, 105, true), 20.8);
    QCOMPARE(AudioCapturerEditPlayingBottomWidget::barHeight(300, 105, true), 104.0);
    // By scale this would be 104 * 10 / 255, about 4.1, so the minimum of 8 takes over.
    QCOMPARE(AudioCapturerEditPlayingBottomWidget::barHeight(10, 105, true), 8.0);
    QCOMPARE(AudioCapturerEditPlayingBottomWidget::barHeight(255, 105, false), 8.0);
}

// The strip is a widget, so the application object made by this macro has to exist before a slot
// runs.
QTEST_MAIN(TstAudioCapturerStrip)
#include "tst_audiocapturerstrip.moc"
