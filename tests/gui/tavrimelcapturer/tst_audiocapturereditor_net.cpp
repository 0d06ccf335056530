// The audio capture editor as the program runs it: the run manager with its real caches, the
// daemon host and three simulated lights in the test LAN (two take music data, the bulb does not),
// and a spectrum server standing in for the capture program's.

#include "tavrimelappenums.h"
#include "../kivappcommon/kivappkittestsupport.h"
#include "../processdaemon/supervisedchild.h"
#include "../tavrimeldevice/devicetestrig.h"
#include "capturetestsupport.h"
#include "kivappcommon/kivappcheckbuttons.h"
#include "kivapprunmgr/kivappaudiocapturereditcache.h"
#include "kivapprunmgr/kivappdesktopcapturerecteditcache.h"
#include "kivapprunmgr/kivappdesktopcapturerrectruncahce.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "appshell/kivapprunmgrshell.h"
#include "kivapprunoptioncache.pb.h"
#include "kivprotobytes.h"
#include "socket/localsocket.h"
#include "tavrimelcapturer/audiocapturereditdialog.h"
#include "tavrimelcapturer/audiocapturereditplayingbottomwidget.h"
#include "testlan.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <memory>

using namespace TavrimelApp;
using KivTest::DeviceTestRig;

namespace {

// An upper limit for steps that go through the daemon or the network, not a delay: the QTRY macros
// return as soon as their condition holds.
constexpr int LongWaitMs = 60000;
// One value with two uses: a bit in a light's control flags, and the app mode the run manager
// reports while audio capture plays.
constexpr int AudioFlag = TavrimelApp::CtrlFlagAudioCapture;

// The first model (three colours) is what a light gets by default.
const QByteArray ModelsFile =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><KivAudioCaptureModels>"
    "<KivAudioCaptureModelGroup name=\"basic\" en=\"Basic\">"
    "<KivAudioCaptureModel name=\"sunset\" en=\"Sunset\"><KivAudioCaptureRgb rgb=\"#FF4D6D\"/>"
    "<KivAudioCaptureRgb rgb=\"#FFB347\"/><KivAudioCaptureRgb rgb=\"#7B5CFF\"/></KivAudioCaptureModel>"
    "<KivAudioCaptureModel name=\"sea\" en=\"Sea\"><KivAudioCaptureRgb rgb=\"#00C2FF\"/>"
    "<KivAudioCaptureRgb rgb=\"#0050FF\"/></KivAudioCaptureModel>"
    "</KivAudioCaptureModelGroup>"
    "<KivAudioCaptureModelGroup name=\"warm\" en=\"Warm\">"
    "<KivAudioCaptureModel name=\"ember\" en=\"Ember\"><KivAudioCaptureRgb rgb=\"#FF3300\"/></KivAudioCaptureModel>"
    "</KivAudioCaptureModelGroup></KivAudioCaptureModels>";

// The product of the two sines lies between -1 and 1, so the 80 values stay within 7 to 247,
// inside the range of a byte. A growing phase shifts the wave, so that consecutive messages
// differ.
QByteArray spectrumMessage(int phase)
{
    proto_tavrimel::protoAudioSpectrum message;
    for (int i = 0; i < 80; ++i)
        message.add_spectrum_datas(int(127 + 120 * std::sin((i + phase) / 6.0) * std::sin(i / 23.0 + 0.4)));
    bool ok = false;
    return Tavrimel::KivProtoBytes::serialize(message, ok);
}

// Pressing the row itself makes it the edited one and also enables its light. To disable a light
// the tests click the row's check box instead.
void pressRow(KivDeviceSelectCtrl *row)
{
    QTest::mousePress(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() / 2, row->height() / 2));
    QTest::mouseRelease(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() / 2, row->height() / 2));
}

} // namespace

// Qt Test runs the slots in the order of their declaration, and they build on each other.
// rowsEditAndEnableLights() starts and ends with every light off; choicesGoIntoTheCache() leaves
// the Vormex and the strip enabled with the strip as the edited row; playingScreenshot() needs
// that state for its three colours and the running play state.
class TstAudioCapturerEditorNet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void rowsEditAndEnableLights();
    void choicesGoIntoTheCache();
    void sensitivityButtonTexts_data();
    void sensitivityButtonTexts();
    void playingScreenshot();

private:
    // Gives nullptr when no row has the light's id.
    AudioKivDeviceSelectCtrl *row(DeviceTestRig::Light light) const;
    bool flagInTopology(DeviceTestRig::Light light) const
    {
        // The mask leaves other control flags of the light out of account. This reads the
        // topology, while model() gives the state on this side, so the two can differ for a while
        // after a change.
        return rig.node(light).value("allowctrl").toInt() & AudioFlag;
    }
    // The record belongs to the cache. The tests fetch it anew for each check rather than keeping
    // the pointer across changes.
    const Tavrimel::KivAudioCapturerData *record(DeviceTestRig::Light light) const
    {
        return runMgr->runOptionCache()->getAudioCapturerEditCache()->findData(rig.dids.at(light));
    }
    // The audio settings as saved in the local cache file.
    bool savedRecord(DeviceTestRig::Light light, proto_tavrimel::protoAudioCapturerData &out) const;

    // Declared first and so destroyed last: the objects below work with the daemon host and the
    // lights it runs. cleanupTestCase() takes them down in the same order, step by step.
    DeviceTestRig rig;
    std::unique_ptr<SupervisionTest::SettingsFile> settings;
    std::unique_ptr<KitDoubles> doubles;
    std::unique_ptr<TestMainWindow> window;
    std::unique_ptr<TavrimelAppRunMgr> runMgr;
    // Not owned through this pointer: it is the run manager's playing cover, placed inside the
    // test window by initTestCase().
    AudioCapturerEditDialog *editor = nullptr;
    // A member because installTranslator() does not take ownership, and the translator has to live
    // as long as texts are looked up.
    QTranslator english;
};

void TstAudioCapturerEditorNet::initTestCase()
{
    KIV_REQUIRE_TESTLAN();
    initAppFont();
    QVERIFY(english.load(QStringLiteral(":/i18n/TavrimelApp_en.qm")));
    // Installed before any widget is made, since a text fetched with tr() in a constructor does
    // not change by itself when a translator comes later.
    QCoreApplication::installTranslator(&english);
    QString error;
    QVERIFY2(rig.start(KivTest::deviceTestFile(QStringLiteral("bridge_lights.json")), error), qPrintable(error));
    if (qEnvironmentVariableIsSet("KIV_ECHO"))
        rig.logs.setEchoLevel(1);
    settings = std::make_unique<SupervisionTest::SettingsFile>();
    QVERIFY(settings->write({}));
    // The model file has to be in the settings directory before the run manager is made, so that
    // its audio cache finds the groups when it loads them.
    QFile models(settings->dir.filePath(QStringLiteral("audiocapturermodels.kiv")));
    QVERIFY(models.open(QIODevice::WriteOnly) && models.write(ModelsFile) > 0);
    models.close();
    doubles = std::make_unique<KitDoubles>();
    window = std::make_unique<TestMainWindow>(QRect(0, 0, 1280, 860));

    runMgr = std::make_unique<TavrimelAppRunMgr>(0, appRunMgrShell());
    // Queued, so the handler runs from the event loop and not inside the call that emits the
    // signal.
    connect(runMgr.get(), &TavrimelAppRunMgr::onAppStatusCheck, runMgr.get(), &TavrimelAppRunMgr::reciveAppStatusMsg,
            Qt::QueuedConnection);
    runMgr->start();
    // The screen list is handed over directly as a message, so the desktop capture cache knows one
    // screen without a capture program running.
    runMgr->runOptionCache()->getDesktopCaptureEditCache()->onReciveScreenInfoSocketData(
        CaptureTest::screenListMessage({QRect(0, 0, 1920, 1080)}));
    // The run manager's watchdog tracks the window state of its own; the kit's double stays.
    setAppRunMgrWindowState(&doubles->state);
    // Discovery goes through the connection's run manager, so that has to be ready first. The
    // steps after it depend on each other too: the lights must be listed before they can be
    // registered, and registered before they connect.
    QTRY_VERIFY_WITH_TIMEOUT(IsTavrimelConnectRunMgrReady(), LongWaitMs);
    QVERIFY(GetTavrimelConnectRunMgr()->beginDiscover(120));
    QTRY_COMPARE_WITH_TIMEOUT(DeviceTestRig::listedIds(false).size(), 3, LongWaitMs);
    for (int i = 0; i < rig.dids.size(); ++i)
        rig.model(DeviceTestRig::Light(i))->setRegistered(true);
    QTRY_VERIFY_WITH_TIMEOUT(rig.allRegisteredAndConnected(), LongWaitMs);
    // Every light starts without the audio flag, so that a flag seen later can only come from the
    // test's own presses.
    for (int i = 0; i < rig.dids.size(); ++i)
        QTRY_VERIFY_WITH_TIMEOUT(!flagInTopology(DeviceTestRig::Light(i)), LongWaitMs);
    QVERIFY(rig.model(DeviceTestRig::Strip)->isSupportMusicData());
    QVERIFY(!rig.model(DeviceTestRig::Bulb)->isSupportMusicData());

    // Without lights for music the editor opens all the same, as the cover of the mode.
    QVERIFY(!runMgr->hasPlayingDevices(AudioFlag));
    QVERIFY(runMgr->startPlaying(AudioFlag, false));
    // The cast gives null for a cover of another type, and the check below then stops the test
    // before the pointer is used.
    editor = qobject_cast<AudioCapturerEditDialog *>(runMgr->getPlayingCover());
    QVERIFY(editor);
    // setParent() hides a widget, so show() has to follow it.
    editor->setParent(&window->window);
    editor->setGeometry(window->window.rect());
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(&window->window));
    QTRY_COMPARE(editor->audioDevicesPage()->getRows().size(), 3);
}

void TstAudioCapturerEditorNet::cleanupTestCase()
{
    // This slot runs even when initTestCase() stopped early, and then there may be no run manager
    // yet.
    if (runMgr) {
        runMgr->stopPlaying(AudioFlag, true);
        runMgr->stop();
        runMgr.reset();
    }
    // The window goes only after the run manager, whose cover sits inside it, and the rig goes
    // last because the others are its clients.
    window.reset();
    doubles.reset();
    settings.reset();
    QVERIFY(rig.stop());
}

AudioKivDeviceSelectCtrl *TstAudioCapturerEditorNet::row(DeviceTestRig::Light light) const
{
    for (KivDeviceSelectCtrl *candidate : editor->audioDevicesPage()->getRows()) {
        if (candidate->getDeviceId() == rig.dids.at(light))
            return qobject_cast<AudioKivDeviceSelectCtrl *>(candidate);
    }
    return nullptr;
}

bool TstAudioCapturerEditorNet::savedRecord(DeviceTestRig::Light light, proto_tavrimel::protoAudioCapturerData &out) const
{
    // The file holds the serialised cache as hex text, so it is decoded before it is parsed. A
    // file that does not exist yet, does not parse or lacks the light gives false, which lets
    // callers wait for a save with QTRY_VERIFY. The output is written only when the result is
    // true.
    QFile file(KivQtCommonLib::pathCombine(getLocalCachePath(), QStringLiteral("kivaudio.kivlocal")));
    proto_tavrimel::protoAudioCapturerDataCache cache;
    if (!file.open(QIODevice::ReadOnly) || !Tavrimel::KivProtoBytes::parse(cache, QByteArray::fromHex(file.readAll())))
        return false;
    for (const auto &data : cache.cache_audiocapturerdatas()) {
        if (QString::fromStdString(data.device_id()) == rig.dids.at(light)) {
            out = data;
            return true;
        }
    }
    return false;
}

// The first row is edited after loading; a press edits and checks a row, and the light carries
// the music flag at once, in the daemon's topology too. The first checked light starts music
// mode, the last unchecked stops it; an unchecked row stays the edited one.
void TstAudioCapturerEditorNet::rowsEditAndEnableLights()
{
    AudioKivDevicesSelectPage *page = editor->audioDevicesPage();
    AudioCapturerEditPlayingBottomWidget *strip = editor->strip();
    QTRY_VERIFY(!strip->playState());
    // 1 is the app mode while no light is enabled; the end of this test comes back to it.
    QCOMPARE(runMgr->runOptionCache()->getAppMode(), 1);
    const QString first = page->getRows().first()->getDeviceId();
    QCOMPARE(page->selectedDeviceId(), first);
    QVERIFY(runMgr->runOptionCache()->getAudioCapturerEditCache()->hasDeviceCapturerData(first));
    QTRY_VERIFY(!editor->deviceNameLabel()->text().isEmpty());

    // Rows build their check boxes at their first show.
    QTRY_VERIFY(row(DeviceTestRig::Strip)->isInitialised() && row(DeviceTestRig::Bulb)->isInitialised());
    pressRow(row(DeviceTestRig::Strip));
    QCOMPARE(page->selectedDeviceId(), rig.dids.at(DeviceTestRig::Strip));
    // The flag is expected in the light's model first. The topology needs the round trip through
    // the daemon and so gets the longer limit.
    QTRY_VERIFY(rig.model(DeviceTestRig::Strip)->hasAllowCtrlFlag(AudioFlag));
    QTRY_VERIFY_WITH_TIMEOUT(flagInTopology(DeviceTestRig::Strip), LongWaitMs);
    QTRY_COMPARE(runMgr->runOptionCache()->getAppMode(), AudioFlag);
    QVERIFY(strip->playState());
    QCOMPARE(editor->deviceNameLabel()->text(), rig.model(DeviceTestRig::Strip)->getDisplayName());
    QVERIFY(editor->modePage()->isVisible());
    proto_tavrimel::protoAudioCapturerData saved;
    QTRY_VERIFY(savedRecord(DeviceTestRig::Strip, saved));
    // Nothing has been chosen for this light yet, so these are the defaults: mode 2 and the first
    // model of the file with its three colours.
    QCOMPARE(saved.captuere_mode(), 2);
    QCOMPARE(QString::fromStdString(saved.rgb_model()), QStringLiteral("sunset"));
    QCOMPARE(saved.list_rgbs_size(), 3);

    // The bulb takes no music data: no mode chooser while it is edited, its mode stays.
    runMgr->runOptionCache()->getAudioCapturerEditCache()->setDeviceCapturerMode(rig.dids.at(DeviceTestRig::Bulb), 3);
    pressRow(row(DeviceTestRig::Bulb));
    QCOMPARE(page->selectedDeviceId(), rig.dids.at(DeviceTestRig::Bulb));
    QTRY_VERIFY(!editor->modePage()->isVisible());
    QTRY_VERIFY(rig.model(DeviceTestRig::Bulb)->hasAllowCtrlFlag(AudioFlag));
    // The values checked next should stay as they are, so the loop first runs long enough for an
    // unwanted change to happen.
    QTest::qWait(50);
    QCOMPARE(record(DeviceTestRig::Bulb)->captureMode(), 3);
    QCOMPARE(runMgr->runOptionCache()->getAppMode(), AudioFlag);

    // Strip and bulb are both enabled here. Unchecking the bulb leaves the strip, so the app mode
    // must not fall back to 1.
    row(DeviceTestRig::Bulb)->getCheckBox()->click();
    QTRY_VERIFY(!rig.model(DeviceTestRig::Bulb)->hasAllowCtrlFlag(AudioFlag));
    QTRY_VERIFY_WITH_TIMEOUT(!flagInTopology(DeviceTestRig::Bulb), LongWaitMs);
    QCOMPARE(page->selectedDeviceId(), rig.dids.at(DeviceTestRig::Bulb));
    QTest::qWait(50);
    QCOMPARE(runMgr->runOptionCache()->getAppMode(), AudioFlag);

    // This is the last enabled light, so music mode ends with it.
    row(DeviceTestRig::Strip)->getCheckBox()->click();
    QTRY_VERIFY(!rig.model(DeviceTestRig::Strip)->hasAllowCtrlFlag(AudioFlag));
    QTRY_COMPARE(runMgr->runOptionCache()->getAppMode(), 1);
    QVERIFY(!strip->playState());
    QTRY_VERIFY_WITH_TIMEOUT(!flagInTopology(DeviceTestRig::Strip), LongWaitMs);
}

// Mode and model choices are stored for the edited light at once and recolour its row, the
// checked mode card, the band and the tint; the sensitivity goes into the cache.
void TstAudioCapturerEditorNet::choicesGoIntoTheCache()
{
    // No light is enabled at this point, so the press also starts music mode, and the new light
    // gets the default model that is checked below.
    pressRow(row(DeviceTestRig::Vormex));
    QTRY_COMPARE(runMgr->runOptionCache()->getAppMode(), AudioFlag);
    QTRY_VERIFY(editor->modePage()->isVisible());
    AudioCapturerModeSelectCtrl *bloom = editor->modePage()->cards().at(2);
    QCOMPARE(bloom->mode(), 3);
    // The mode is checked directly after the click, without waiting: the choice has to reach the
    // cache and the row within the click itself.
    QTest::mouseClick(bloom, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(record(DeviceTestRig::Vormex)->captureMode(), 3);
    QCOMPARE(row(DeviceTestRig::Vormex)->infoFrame()->mode(), 3);

    AudioCapturerRgbSelectPage *colours = editor->colourPage();
    QCOMPARE(colours->currentModel(), QStringLiteral("sunset"));
    QCOMPARE(colours->tabButtons().size(), 2);
    AudioCapturerRgbSelectCtrl *sea = colours->tabWidget(QStringLiteral("basic"))->cards().at(1);
    QTest::mouseClick(sea, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QTRY_COMPARE(record(DeviceTestRig::Vormex)->rgbModel(), QStringLiteral("sea"));
    // The two colours of the model sea in ModelsFile; a change there has to be made here too.
    const QList<QColor> seaColours{QColor(0x00, 0xC2, 0xFF), QColor(0x00, 0x50, 0xFF)};
    QCOMPARE(editor->currentColors(), seaColours);
    QCOMPARE(bloom->colors(), seaColours);
    QCOMPARE(editor->strip()->colors(), seaColours);
    // The period is 32 ticks a colour, so two colours give 64.
    QCOMPARE(editor->strip()->getScrollPeriod(), 64);
    QCOMPARE(row(DeviceTestRig::Vormex)->infoFrame()->rgbColors(), seaColours);
    proto_tavrimel::protoAudioCapturerData saved;
    // The file may still hold an earlier save of this light with the model sunset. The wait
    // therefore covers the model too and not just the presence of a record.
    QTRY_VERIFY(savedRecord(DeviceTestRig::Vormex, saved) && saved.rgb_model() == "sea");
    QCOMPARE(saved.captuere_mode(), 3);

    AudioCapturerSpeedMenu *menu = editor->sensitivityMenu();
    QCOMPARE(menu->selectedSpeedType(), runMgr->runOptionCache()->getAudioCapturerEditCache()->captureSpeed());
    menu->itemsFrame()->show();
    QTest::mouseClick(menu->items().at(2), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    QCOMPARE(runMgr->runOptionCache()->getAudioCapturerEditCache()->captureSpeed(), 3);
    // The button shows the item's text after sensitivityText(), which puts a prefix before it in
    // some languages; sensitivityButtonTexts() covers the cases.
    QCOMPARE(editor->sensitivityButton()->text(), AudioCapturerEditDialog::sensitivityText(menu->items().at(2)->text()));

    // Back to the strip for the screenshot; the Vormex stays enabled.
    pressRow(row(DeviceTestRig::Strip));
    QTRY_VERIFY(rig.model(DeviceTestRig::Strip)->hasAllowCtrlFlag(AudioFlag));
}

void TstAudioCapturerEditorNet::sensitivityButtonTexts_data()
{
    QTest::addColumn<int>("lang");
    QTest::addColumn<bool>("prefixed");
    QTest::newRow("English") << 1033 << true;
    QTest::newRow("Chinese") << 2052 << true;
    QTest::newRow("Russian") << 1049 << false;
    QTest::newRow("Arabic") << 1025 << false;
}

void TstAudioCapturerEditorNet::sensitivityButtonTexts()
{
    QFETCH(int, lang);
    QFETCH(bool, prefixed);
    initAppLang(lang);
    const QString text = AudioCapturerEditDialog::sensitivityText(QStringLiteral("x"));
    // The language is global, so English is restored before the comparison: a failing QCOMPARE
    // returns at once and would leave the other language to the next slot.
    initAppLang(1033);
    // The prefix is looked up by its source text in the dialog's translation context, so a change
    // of that text in the dialog has to be repeated here.
    QCOMPARE(text, prefixed ? AudioCapturerEditDialog::tr("灵敏度：") + QStringLiteral("x") : QStringLiteral("x"));
}

// 80 live bars from a spectrum server, the arm down, a three-colour band.
void TstAudioCapturerEditorNet::playingScreenshot()
{
    KivQtCommonLib::LocalSocketServer server(QStringLiteral("KIV_AUDIOSPECTRUM"));
    server.checkListen();
    int phase = 0;
    QTimer feed;
    // The lambda holds references to the server and the phase. The timer is declared after both
    // and so destroyed before them, which means it cannot fire into objects that are gone.
    connect(&feed, &QTimer::timeout, [&] { server.sendSocket(spectrumMessage(phase += 2)); });
    feed.start(25);
    AudioCapturerEditPlayingBottomWidget *strip = editor->strip();
    // Three colours show that the strip light is still the edited one, with its default model.
    QTRY_COMPARE(strip->colors().size(), 3);
    QTRY_VERIFY(strip->playState());
    QTRY_COMPARE_WITH_TIMEOUT(strip->spectrumValues().size(), 80, 10000);
    // 8 is the arm's lowest position, reached one step a tick.
    QTRY_COMPARE_WITH_TIMEOUT(int(strip->armPosition()), 8, 10000);
    // At one message every 25 ms this lets about 24 more spectra through, so the picture shows the
    // bars and the band in motion.
    QTest::qWait(600);
    window->window.grab().save(screenshotPath(QStringLiteral("audio-editor-playing.png")));
    feed.stop();
}

int main(int argc, char **argv)
{
    // The test has its own main because the data and config paths must point into a temporary home
    // before the application starts. If that cannot be set up it ends with 1 and leaves the user's
    // real directories alone. The folder lives until main returns, after the whole run.
    QTemporaryDir home;
    if (!home.isValid() || !qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit())
        || !qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit()))
        return 1;
    return KivTest::execInPrivateTempFolder<TstAudioCapturerEditorNet, QApplication>(argc, argv);
}

#include "tst_audiocapturereditor_net.moc"
