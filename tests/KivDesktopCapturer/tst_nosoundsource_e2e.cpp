// Music without a sound server: the capture program (under supervision's arguments) finds no
// sound output, the music cover and the audio editor's strip say so, and the line goes once a
// PulseAudio server of the test's own serves a null sink.

#include "daemonhost.h"
#include "desktopcaptureside.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivapprunmgr/kivapprunoptioncache.h"
#include "logcapture.h"
#include "pulseaudioserver.h"
#include "screenshots.h"
#include "tavrimelcapturer/audiocapturereditplayingbottomwidget.h"
#include "tavrimelcapturer/capturerplayingcover.h"
#include "tavrimelcapturer/soundsourcewatcher.h"
#include "tavrimelconfig/tavrimelappenums.h"
#include "testfiles.h"
#include "testlan.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

namespace {

// Upper bound for both waits below. The QTRY macros poll and return as soon as their condition
// holds, so a high value costs time only when the test is about to fail.
constexpr int LongWaitMs = 60000;
constexpr int AudioMode = TavrimelApp::CtrlFlagAudioCapture;

} // namespace

class TestNoSoundSourceE2e : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KIV_REQUIRE_TESTLAN();
        QVERIFY(logs.start());
        logs.setEchoLevel(QtLog::LevelError);
        TavrimelApp::initAppFont();
        QVERIFY(translator.load(QStringLiteral(":/i18n/TavrimelApp_en.qm")));
        // The English catalogue goes in before any widget is built, because the test compares the
        // label with an English literal.
        QCoreApplication::installTranslator(&translator);
        QVERIFY(home.isValid());
        QVERIFY2(host.start(home.path()), qPrintable(host.lastError()));
        runOptions = std::make_unique<TavrimelApp::KivAppRunOptionCache>();
        // The audio mode is set before the options are started and written out, and the capture
        // program is launched last, so the options are in place before it runs.
        runOptions->setAppMode(AudioMode);
        runOptions->start();
        runOptions->writeSharedMemory(true);
        QVERIFY(KivTest::DesktopCaptureSide::startProgram(program));
    }

    void cleanupTestCase()
    {
        // Qt Test calls this even when initTestCase() stopped at a failed check, so the program
        // may never have been started and runOptions may still be null.
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10000);
        }
        if (runOptions)
            runOptions->stop();
        runOptions.reset();
        QVERIFY(host.stop());
        QVERIFY(sound.stop());
    }

    void noSoundLineFollowsTheSource()
    {
        TavrimelApp::CapturerPlayingCover cover(QStringLiteral("Music"),
                                                QStringLiteral(":/shortcutlogo/logos/shortcut/music_on.png"), AudioMode);
        cover.resize(1200, 800);
        cover.show();
        QVERIFY(QTest::qWaitForWindowExposed(&cover));
        // A QPointer turns null if the cover deletes its label, which is why the waits below test
        // the pointer before they ask for visibility.
        QPointer<QLabel> line = cover.noSoundSourceLabel();
        QVERIFY(line);
        TavrimelApp::AudioCapturerEditPlayingBottomWidget strip;
        strip.resize(1200, 198);
        strip.show();

        QTRY_VERIFY2_WITH_TIMEOUT(line && line->isVisible() && strip.hasNoSoundSource(),
                                  "the cover and the strip did not say there is no sound output", LongWaitMs);
        // The first comparison ties the label to the shared text function. The second pins the
        // wording, and so also shows that the translation was in effect.
        QCOMPARE(line->text(), TavrimelApp::noSoundOutputText());
        QCOMPARE(line->text(), QStringLiteral("No sound output found"));
        QVERIFY(cover.grab().save(KivTest::screenshotPath(QStringLiteral("music_no_sound_output_cover.png"))));
        QVERIFY(strip.grab().save(KivTest::screenshotPath(QStringLiteral("music_no_sound_output_strip.png"))));

        // The server starts only after both widgets have reported the missing output, so the
        // second wait sees a real change of state and not a line that had never appeared.
        QVERIFY2(sound.start(), qPrintable(sound.lastError()));
        QTRY_VERIFY2_WITH_TIMEOUT(line && !line->isVisible() && !strip.hasNoSoundSource(),
                                  "the no-sound line stayed after a sound output appeared", LongWaitMs);
    }

private:
    // Members are destroyed in reverse order, so the temporary home folder outlives the host that
    // was started on it.
    LogCapture logs;
    QTranslator translator;
    QTemporaryDir home;
    KivTest::DaemonHost host;
    KivTest::PulseAudioServer sound;
    std::unique_ptr<TavrimelApp::KivAppRunOptionCache> runOptions;
    QProcess program;
};

// The suite's data and settings folders, and Qt's System V key files, belong to this run; the
// host and the capture program inherit them.
int main(int argc, char **argv)
{
    return KivTest::execWithPrivateFolders<TestNoSoundSourceE2e, QApplication>(argc, argv);
}

#include "tst_nosoundsource_e2e.moc"
