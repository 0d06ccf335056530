/*
 * Runs KivDesktopCapturerService inside the test process, with a scripted daemon and recording
 * capturers plugged in. startService() sets an hour between the service's own checks, so a test
 * calls onCheckElapsed() itself and knows how many passes have run. Input comes from the
 * KIV_APP_MODE shared memory, the scripted daemon answers, the default speaker and a manual clock.
 * Results are read from the service's state, the recorded calls, the captured log and real local
 * sockets. After each test cleanup() destroys the service and the memory block.
 */
#include "audio/audiofrequencyspectrumhelper.h"
#include "desktop/platform/qtscreensnapshot.h"
#include "kivapprunoptioncache.pb.h"
#include "kivdesktopcapturerservice.h"
#include "kivprotobytes.h"
#include "logcapture.h"
#include "qtcommonlib.h"
#include "recordingcapturers.h"
#include "sharedmemory/qtsharedmemoryhelper.h"
#include "socket/localsocket.h"
#include "utility/runclock.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace KivDesktopCapturer;
using KivTest::RecordingCapturers;
using KivTest::RecordingDesktopCapturer;
using KivTest::RecordingSpeakerCapturer;
using KivTest::ScriptedDaemon;

namespace {

// Measured on the manual clock, so it costs no waiting: advancing by ValidityMs + 1 = 401 ms puts
// a read just past its validity.
constexpr int ValidityMs = 400;
// Has to differ from 0, the code with which the service ends the loop.
const int NoExit = 42;

// Runs the application's own loop for a moment: 0 when the service asked it to exit, NoExit
// otherwise. (A loop of the test's own would not start again once an exit was asked for.)
int runLoopBriefly()
{
    // Local, so it is gone on return and a timeout left over from this call can't end a later
    // loop.
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, [] { QCoreApplication::exit(NoExit); });
    timeout.start(100);
    return QCoreApplication::exec();
}

// A screen list is one write of the service, the hex text alone.
// The newest whole screen list that has arrived, without its end mark.
QByteArray readMessage(QLocalSocket &socket)
{
    QByteArray read;
    while (!read.contains("\r\n") && socket.waitForReadyRead(5000))
        read += socket.readAll();
    // No list at all means that 5 s passed in silence or the link closed before an end mark; the
    // caller gets an empty text, which counts as zero screens.
    const QList<QByteArray> lists = KivQtCommonLib::takeStreamMessages(read);
    return lists.isEmpty() ? QByteArray() : lists.last();
}

} // namespace

class TestKivDesktopCapturerService : public QObject
{
    Q_OBJECT

private:
    LogCapture logs;
    // The application mode's age moves only when the test moves it.
    KivQtCommonLib::ManualRunClock appModeClock;
    // This pointer and capturers look into objects that the service owns. They are set by
    // startService() and must not be used after service.reset().
    ScriptedDaemon *daemon = nullptr;
    RecordingCapturers *capturers = nullptr;
    std::unique_ptr<KivDesktopCapturerService> service;
    // Made by the first writeAppMode() and kept, so later texts go into the same block. Resetting
    // it is how a test takes the block away from the service.
    std::unique_ptr<KivQtCommonLib::QtSharedMemoryHelper> appModeBlock;

    KivDesktopCapturerService *startService()
    {
        KivDesktopCapturerService::Timing timing;
        timing.appModeValidityMs = ValidityMs;
        // The clock is not set back between tests, so a test should rely on the time it adds
        // itself and not on the clock's value.
        timing.clock = &appModeClock;
        // The test runs every check itself.
        timing.checkIntervalMs = 3600 * 1000;
        timing.screenInfosPushMs = 100;
        timing.spectrumListenMs = 100;
        timing.logFlushPauseMs = 0;
        KivDesktopCapturerService::PlugIns plugIns;
        plugIns.daemon = std::make_unique<ScriptedDaemon>();
        plugIns.capturers = std::make_unique<RecordingCapturers>();
        // The plain pointers are taken before plugIns is moved into the service; afterwards its
        // members are empty.
        daemon = static_cast<ScriptedDaemon *>(plugIns.daemon.get());
        capturers = static_cast<RecordingCapturers *>(plugIns.capturers.get());
        char *argv[] = {const_cast<char *>("KivDesktopCapturer"), const_cast<char *>("-e")};
        service = std::make_unique<KivDesktopCapturerService>(2, argv, timing, std::move(plugIns));
        service->start();
        return service.get();
    }

    void writeAppMode(const QString &text)
    {
        if (!appModeBlock)
            appModeBlock = std::make_unique<KivQtCommonLib::QtSharedMemoryHelper>(QStringLiteral("KIV_APP_MODE"));
        QString error;
        QVERIFY2(appModeBlock->setSharedMemory(text, error), qPrintable(error));
    }

    // The cast holds because startService() plugs in RecordingCapturers. Null after the service
    // has stopped.
    RecordingDesktopCapturer *desktopCapturer() const
    {
        return static_cast<RecordingDesktopCapturer *>(service->currentDesktopCapturer());
    }

    // The two captures are checked differently: the desktop capturer exists as long as the service
    // runs and is merely started and stopped, while a speaker capturer exists only as long as
    // audio is captured.
    void verifyCaptures(bool desktop, bool audio)
    {
        QCOMPARE(service->isDesktopCaptureWanted(), desktop);
        QCOMPARE(service->isAudioCaptureWanted(), audio);
        QCOMPARE(desktopCapturer()->isRunning(), desktop);
        QCOMPARE(service->currentSpeakerCapturer() != nullptr, audio);
    }

    static QtScreenList screensIn(const QByteArray &message)
    {
        // Text that isn't hex or doesn't parse gives a list without screens, so a caller that
        // polls simply tries again. The screens' names stay empty; the tests compare geometry and
        // the primary index.
        proto_tavrimel::protoScreenInfosList list;
        QtScreenList screens;
        if (!Tavrimel::KivProtoBytes::isHexText(message)
            || !Tavrimel::KivProtoBytes::parse(list, QByteArray::fromHex(message)))
            return screens;
        for (const auto &rect : list.info_screenrects())
            screens.screens.append({QString(), QRect(rect.rect_location_x(), rect.rect_location_y(), rect.rect_width(),
                                                     rect.rect_height())});
        screens.primaryIndex = list.info_mainscreenid();
        return screens;
    }

    // Connects a client to KIV_SCREENINFOS.
    static bool connectScreenInfos(QLocalSocket &client)
    {
        client.connectToServer(KivQtCommonLib::LocalSocketServer::serverPath(QStringLiteral("KIV_SCREENINFOS")));
        return client.waitForConnected(5000);
    }

    // The screens of the next message that a check (or a direct push) sends to the client.
    int pushedScreenCount(QLocalSocket &client, bool byCheck)
    {
        // Outlasts the 100 ms that startService() sets as screenInfosPushMs, so the check below
        // finds a push due. It also handles events, which lets the new client be accepted.
        QTest::qWait(120);
        if (byCheck)
            service->onCheckElapsed();
        else
            service->onNeedSendScreenInfos();
        const QtScreenList screens = screensIn(readMessage(client));
        // One screen counts only if it is the real primary one with index 0; otherwise -1 is
        // returned, which a wait for 1 never accepts. Without a valid list the result is 0.
        if (screens.screens.size() == 1 && (screens.screens.first().geometry != QGuiApplication::primaryScreen()->geometry()
                                            || screens.primaryIndex != 0))
            return -1;
        return screens.screens.size();
    }

    // Music wanted and no sound output: connects the spectrum reader and runs the service's passes
    // until the reader has heard "no sound source" first.
    void startMusicWithoutOutput(QLocalSocket &spectrumClient)
    {
        // Mode 4 asks for audio alone. The speaker is emptied after startService(), which makes
        // the capturers, but before the first pass, so no pass can start a capture.
        writeAppMode(QStringLiteral("4"));
        startService();
        capturers->defaultSpeaker = QString();
        spectrumClient.connectToServer(KivQtCommonLib::LocalSocketServer::serverPath(QStringLiteral("KIV_AUDIOSPECTRUM")));
        QVERIFY(spectrumClient.waitForConnected(5000));
        QByteArray received;
        QTRY_VERIFY2_WITH_TIMEOUT(
            [&] {
                // Each try runs one more pass, because a message sent before the client was
                // accepted doesn't reach it. The bytes add up over the tries, so anything that
                // comes ahead of the expected message fails the wait.
                service->onCheckElapsed();
                if (spectrumClient.waitForReadyRead(100))
                    received += spectrumClient.readAll();
                return received.startsWith(AudioFrequencySpectrumHelper::noSoundSourceMessage());
            }(),
            "no 'no sound source' message reached the spectrum client", 5000);
    }

    // The first thing the reader hears from here on is the capturer's spectrum.
    static void expectSpectrumFirst(QLocalSocket &spectrumClient)
    {
        // Collected without dropping anything: a "no sound source" message sent earlier would
        // stand before the spectrum and fail the comparison at the end.
        QByteArray after;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                if (spectrumClient.waitForReadyRead(100))
                    after += spectrumClient.readAll();
                return after.contains("spectrum");
            }(),
            5000);
        QVERIFY2(after.startsWith("spectrum"), after.toHex().constData());
    }

private slots:
    void initTestCase() { QVERIFY(logs.start()); }

    void cleanup()
    {
        // The service goes before the block it reads. The log is cleared last, because destroying
        // a running service still writes its "stopped" line, which would otherwise count in the
        // next test.
        service.reset();
        appModeBlock.reset();
        logs.clear();
    }

    void appModeDecidesTheCaptures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<bool>("audio");
        QTest::addColumn<int>("modeLater");
        QTest::addColumn<bool>("wantedLater");
        QTest::addColumn<QString>("logged");

        // After "6" was read: the block's next text, and what holds then and once the last valid
        // read is older than the validity.
        QTest::newRow("6") << "6" << 6 << true << true << 6 << true << QString();
        QTest::newRow("2") << "2" << 2 << true << false << 2 << true << QString();
        QTest::newRow("1") << "1" << 1 << false << false << 1 << false << QString();
        // Text that is present but not accepted leaves the mode at 6 even after the validity has
        // run out; it is the captures that are no longer wanted.
        QTest::newRow("0") << "0" << 6 << true << true << 6 << false
                           << "KivDesktopCapturerService check app mode error : memoryData is invalid";
        QTest::newRow("x") << "x" << 6 << true << true << 6 << false
                           << "KivDesktopCapturerService check app mode error : memoryData is invalid";
        // With an empty or absent block the mode itself falls back to 0 once the validity has
        // passed, unlike after a text that was rejected.
        QTest::newRow("empty") << "" << 6 << true << true << 0 << false
                               << "KivDesktopCapturerService check app mode error : memoryData is null";
        // QString() is null, while the "" of the row above is merely empty. The test tells them
        // apart by isNull() and removes the block for this row.
        QTest::newRow("no block") << QString() << 6 << true << true << 0 << false
                                  << "KivDesktopCapturerService check app mode error : read sharedmemory：[KIV_APP_MODE] failed";
    }

    void appModeDecidesTheCaptures()
    {
        QFETCH(QString, text);
        QFETCH(int, mode);
        QFETCH(bool, desktop);
        QFETCH(bool, audio);
        QFETCH(int, modeLater);
        QFETCH(bool, wantedLater);
        QFETCH(QString, logged);

        // Each row starts from a valid 6 with both captures running, so the row's text shows what
        // it changes or keeps.
        writeAppMode(QStringLiteral("6"));
        startService()->onCheckElapsed();
        QCOMPARE(service->applicationMode(), 6);
        verifyCaptures(true, true);
        QCOMPARE(logs.count(QStringLiteral("start desktop capture"), QtLog::LevelWarn), 1);
        QCOMPARE(logs.count(QStringLiteral("start speaker device capture [id:sink-1 name:speaker sink-1]"), QtLog::LevelWarn), 1);

        if (text.isNull())
            appModeBlock.reset();
        else
            writeAppMode(text);
        // The clock hasn't moved since "6" was read, so that read has age 0: a text that can't be
        // used leaves mode 6 and both captures in place for this pass.
        service->onCheckElapsed();
        QCOMPARE(service->applicationMode(), mode);
        verifyCaptures(desktop, audio);

        // For "2" the next pass reads the block again, so the mode stays fresh and desktop capture
        // goes on. For "x" the last valid read is now 401 ms old, over the limit of 400, and both
        // captures stop.
        appModeClock.advance(ValidityMs + 1);
        service->onCheckElapsed();
        QCOMPARE(service->applicationMode(), modeLater);
        // The mode is used as bits, 2 for the desktop and 4 for audio: 6 gives both and 1 gives
        // neither.
        verifyCaptures(wantedLater && (modeLater & 2), wantedLater && (modeLater & 4));
        // Both passes after the text was changed have to report it.
        if (!logged.isEmpty())
            QVERIFY(logs.count(logged, QtLog::LevelWarn) >= 2);
    }

    void withoutABlockTheScreenListIsStillPushed()
    {
        startService();
        QLocalSocket client;
        QVERIFY(connectScreenInfos(client));
        // The watcher's first check may still be under way at the first push.
        QTRY_COMPARE_WITH_TIMEOUT(pushedScreenCount(client, true), 1, 10000);
        // The list went out although the mode couldn't be read: a failed read must not end the
        // pass before the push.
        verifyCaptures(false, false);
        appModeClock.advance(ValidityMs + 1);
        service->onCheckElapsed();
        QCOMPARE(service->applicationMode(), 0);
    }

    void theFourthFailedDaemonCheckExits()
    {
        writeAppMode(QStringLiteral("6"));
        startService();
        // One answer is used per pass: a failure, 100 successes, then failure, failure, success,
        // failure. The long run of successes shows that the failures are counted in total and not
        // in a row.
        daemon->script << false;
        for (int i = 0; i < 100; ++i)
            daemon->script << true;
        daemon->script << false << false << true << false;

        // A failing pass skips the switches.
        service->onCheckElapsed();
        QVERIFY(!desktopCapturer()->isRunning());
        QCOMPARE(capturers->speakersCreated, 0);
        // Runs answers 2 to 104, which leaves the last failure for the pass further down. The pass
        // before it succeeded, so the capture is running.
        for (int i = 1; i < 104; ++i)
            service->onCheckElapsed();
        QVERIFY(desktopCapturer()->isRunning());
        QCOMPARE(service->daemonCheckFailures(), 3);
        // Each failure drops the connection and makes a new one: three disposes, and four inits
        // with the one from the start.
        QCOMPARE(daemon->disposes, 3);
        QCOMPARE(daemon->inits, 4);
        // Three failures ask for no exit, so the loop runs into its own timeout.
        QCOMPARE(runLoopBriefly(), NoExit);

        // The fourth failure still reconnects, to four disposes and five inits, and in addition
        // asks the application to exit with 0.
        service->onCheckElapsed();
        QCOMPARE(runLoopBriefly(), 0);
        QCOMPARE(service->daemonCheckFailures(), 4);
        QCOMPARE(daemon->disposes, 4);
        QCOMPARE(daemon->inits, 5);
        QCOMPARE(logs.count(QStringLiteral("KivDaemonConnectLib Check_DaemonConnectState Fatal"), QtLog::LevelError), 4);
        QCOMPARE(logs.count(QStringLiteral("Check_DaemonConnectState failed, exit the service."), QtLog::LevelError), 1);
    }

    void settingsAreRequestedOnlyWhenConnected()
    {
        startService();
        service->onNeedSendDesktopSettingsRequest();
        // Nothing listens on KIV_DESKTOPCAPTURERECT yet, so the request is left out and not
        // logged.
        QCOMPARE(logs.countExact(QStringLiteral("SendDesktopSettingsRequest")), 0);

        // Plays the desktop program's side. The socket it hands out below belongs to this server
        // and goes with it.
        QLocalServer desktopProgram;
        QVERIFY(desktopProgram.listen(KivQtCommonLib::LocalSocketServer::serverPath(QStringLiteral("KIV_DESKTOPCAPTURERECT"))));
        desktopCapturer()->askForSettings();
        QVERIFY(desktopProgram.waitForNewConnection(5000));
        QLocalSocket *client = desktopProgram.nextPendingConnection();
        QByteArray request;
        // The request carries no end mark, so it is read by length: KIV_DESKTOPCAPTURE_REQUEST has
        // 26 characters.
        while (request.size() < 26 && client->waitForReadyRead(5000))
            request += client->readAll();
        QCOMPARE(request, QByteArray("KIV_DESKTOPCAPTURE_REQUEST"));
        QCOMPARE(logs.countExact(QStringLiteral("SendDesktopSettingsRequest")), 1);

        // What the desktop program sends reaches the desktop capturer.
        client->write("{\"KIV_DESKTOPCAPTURE_SPEED\":2}\r\n");
        // Pushes the bytes out at once; the wait below then runs the event loop until the service
        // has passed them on.
        client->flush();
        QTRY_COMPARE_WITH_TIMEOUT(desktopCapturer()->received.size(), 1, 5000);
    }

    void speakerFollowsTheDefaultDevice()
    {
        writeAppMode(QStringLiteral("4"));
        startService();
        capturers->defaultSpeaker = QString();
        service->onCheckElapsed();
        service->onCheckElapsed();
        // As long as no capturer exists, each pass looks up the default device anew, so an output
        // that appears later is found by the next pass.
        QCOMPARE(capturers->speakerLists, 2);
        QVERIFY(!service->currentSpeakerCapturer());
        QCOMPARE(logs.count(QStringLiteral("start speaker device capture"), QtLog::LevelWarn), 0);

        capturers->defaultSpeaker = QStringLiteral("sink-1");
        service->onCheckElapsed();
        auto *speaker = static_cast<RecordingSpeakerCapturer *>(service->currentSpeakerCapturer());
        QVERIFY(speaker && speaker->isRunning());

        QLocalSocket spectrumClient;
        spectrumClient.connectToServer(KivQtCommonLib::LocalSocketServer::serverPath(QStringLiteral("KIV_AUDIOSPECTRUM")));
        QVERIFY(spectrumClient.waitForConnected(5000));
        // Sent again on each try, because a spectrum sent before the client was accepted is lost
        // to it.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                speaker->sendSpectrum("spectrum");
                return spectrumClient.waitForReadyRead(100);
            }(),
            5000);
        QVERIFY(spectrumClient.readAll().startsWith("spectrum"));

        // Compared on every third pass: two passes keep it, the third replaces it.
        capturers->defaultSpeaker = QStringLiteral("sink-2");
        service->onCheckElapsed();
        service->onCheckElapsed();
        QCOMPARE(service->currentSpeakerCapturer(), speaker);
        // This third pass drops the old capturer and creates none, so speaker must not be used
        // from here on. The pass after it starts the one for sink-2.
        service->onCheckElapsed();
        QVERIFY(!service->currentSpeakerCapturer());
        QCOMPARE(logs.count(QStringLiteral("checkSpeakCapturer changed from [sink-1] to [sink-2]"), QtLog::LevelWarn), 1);
        service->onCheckElapsed();
        QCOMPARE(service->currentSpeakerCapturer()->deviceId(), QStringLiteral("sink-2"));
    }

    // While music is wanted and no sound output can be captured, every pass tells the spectrum's
    // readers so; once a capturer runs, only its spectrum goes out.
    void noSoundSourceIsReported()
    {
        QLocalSocket spectrumClient;
        startMusicWithoutOutput(spectrumClient);
        // A failed check inside the helper returns only from the helper, so the test has to stop
        // here by itself.
        if (QTest::currentTestFailed())
            return;
        const QByteArray noSource = AudioFrequencySpectrumHelper::noSoundSourceMessage();
        proto_tavrimel::protoAudioSpectrum message;
        // The message is a spectrum in the ordinary format, with its flag set and no data, so
        // readers parse it like any other.
        QVERIFY(message.ParseFromArray(noSource.constData(), noSource.size()));
        QVERIFY(message.no_sound_source());
        QCOMPARE(message.spectrum_datas_size(), 0);

        capturers->defaultSpeaker = QStringLiteral("sink-1");
        service->onCheckElapsed();
        auto *speaker = static_cast<RecordingSpeakerCapturer *>(service->currentSpeakerCapturer());
        QVERIFY(speaker && speaker->isRunning());
        // What the passes without a capturer sent is in the socket already (writes are waited for).
        while (spectrumClient.waitForReadyRead(0))
            spectrumClient.readAll();
        // One more pass with the capturer running. If it still reported a missing source, that
        // message would arrive ahead of the spectrum and fail the check.
        service->onCheckElapsed();
        speaker->sendSpectrum("spectrum");
        expectSpectrumFirst(spectrumClient);
    }

    // While the lookup of the default output has not answered, a pass has nothing to tell: the
    // readers hear nothing until the spectrum of the output the answer names.
    void pendingLookupIsNotNoSoundSource()
    {
        // An answer of no output reaches the reader: the link stands.
        QLocalSocket spectrumClient;
        startMusicWithoutOutput(spectrumClient);
        if (QTest::currentTestFailed())
            return;

        // The output is named already but the answer is held back, so the service has to tell "not
        // known yet" from "no output".
        capturers->lookupPending = true;
        capturers->defaultSpeaker = QStringLiteral("sink-1");
        // What the earlier passes sent is in the socket already (writes are waited for).
        spectrumClient.readAll();
        // waitForReadyRead() waits for new data, so the bytes already buffered are taken by the
        // readAll() before the loop.
        while (spectrumClient.waitForReadyRead(0))
            spectrumClient.readAll();
        // None of these passes may create a capturer or send anything; a message from them would
        // show up in the last check, as the socket isn't read in between.
        for (int pass = 0; pass < 3; ++pass)
            service->onCheckElapsed();
        QVERIFY(!service->currentSpeakerCapturer());

        capturers->lookupPending = false;
        service->onCheckElapsed();
        auto *speaker = static_cast<RecordingSpeakerCapturer *>(service->currentSpeakerCapturer());
        QVERIFY(speaker && speaker->isRunning());
        speaker->sendSpectrum("spectrum");
        expectSpectrumFirst(spectrumClient);
    }

    void losingTheParentStopsAndExits()
    {
        startService();
        // Fired from inside the loop, because QCoreApplication::exit() has no effect before exec()
        // runs.
        QTimer::singleShot(0, service.get(), &KivDesktopCapturerService::onParentHeartBeatTimeout);
        QCOMPARE(runLoopBriefly(), 0);
        QVERIFY(service->isStopped());
        QCOMPARE(daemon->disposes, 1);
    }

    void stopTwiceThenStartAgain()
    {
        startService();
        service->stop();
        QVERIFY(service->isStopped());
        QVERIFY(!service->currentDesktopCapturer());
        // Stopping also has to close the server, or clients would go on finding a service that no
        // longer pushes.
        QVERIFY(!KivQtCommonLib::LocalSocketServer::isServerAlive(QStringLiteral("KIV_SCREENINFOS")));
        // The second stop must do nothing: the log line and the dispose are still counted once
        // below.
        service->stop();
        const QString stopped = QStringLiteral("KivDesktopCapturer stopped");
        QCOMPARE(logs.count(stopped, QtLog::LevelError), 1);
        QCOMPARE(daemon->disposes, 1);

        // The same object starts again, with a new desktop capturer and a new daemon connection.
        // The counts are read before the reset further down, which destroys the plug-ins.
        service->start();
        QCOMPARE(capturers->desktopCreated, 2);
        QCOMPARE(daemon->inits, 2);
        QLocalSocket client;
        QVERIFY(connectScreenInfos(client));
        QTRY_COMPARE_WITH_TIMEOUT(pushedScreenCount(client, false), 1, 10000);
        // Destroying a running service stops it too, which gives the second "stopped" line.
        service.reset();
        QCOMPARE(logs.count(stopped, QtLog::LevelError), 2);
    }
};

int main(int argc, char **argv)
{
    // The per-user log switch stays off: the test's own logger captures the lines.
    QTemporaryDir configHome;
    // Set before the application and the service exist, so what they read from the configuration
    // folder comes from the empty one. A full QApplication is needed because the tests compare
    // with the real primary screen.
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    QApplication app(argc, argv);
    TestKivDesktopCapturerService test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_kivdesktopcapturerservice.moc"
