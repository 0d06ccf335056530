// The journey program: TavrimelHub's own entry, with a journey that drives its main window step
// by step from inside its event loop, as a user would, next to simulated lights in the test LAN.
// tst_journey_e2e runs it from a copy of the program folder under the program's name.

#include "screenshots.h"
#include "kivappkittestsupport.h"
#include "lightsimulator.h"
#include "livewidgets.h"

#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "appshell/tavrimelappbootstrap.h"
#include "appshell/tavrimelappentry.h"
#include "appshell/tavrimelappmainwindow.h"
#include "appshell/tavrimelappsplashscreen.h"
#include "appshell/kivappcrashrptnoticedialog.h"
#include "appshell/mainwindownavigator.h"
#include "tavrimelconfig/tavrimelappenums.h"
#include "tavrimeldevice/kivappdevicerunmgrpage.h"
#include "tavrimeldevice/kivdeviceactioninfoeditctrl.h"
#include "tavrimeldevice/kivdevicediscoverdialog.h"
#include "tavrimeldevice/kivdevicelookup.h"
#include "tavrimeldevice/kivdeviceeditdialog.h"
#include "tavrimeldevice/kivdevicepowerswitchctrl.h"
#include "tavrimeldevice/kivdeviceshortcutctrl.h"
#include "tavrimeldevice/tavrimelactioninfoeditslider.h"
#include "tavrimeldevice/tavrimeldeviceappinfo.h"
#include "kivappcommon/kivappaboutpage.h"
#include "kivappcommon/kivappcheckbuttons.h"
#include "kivappcommon/kivmessagebox.h"
#include "kivappcommon/kivoptioncontrols.h"
#include "kivappcommon/kivoptiontabpage.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivappcommon/kivappnamelineedit.h"

// Music and the third-party page.
#include "chromazones.h"
#include "desktopcaptureside.h"
#include "pointerdrag.h"
#include "pulseaudioserver.h"
#include "kiv3rdparty/kivappthirdpartypage.h"
#include "kiv3rdparty/kivthirdpartyshortcut.h"
#include "kivapprunmgr/kivappchromagroupruncache.h"
#include "tavrimelcapturer/audiocapturereditdialog.h"
#include "tavrimelcapturer/audiocapturereditplayingbottomwidget.h"
#include "tavrimelcapturer/capturershortcutctrl.h"
#include "qtcommonlib.h"
#include "testfiles.h"
// Steps 4 and 5: scenes and desktop capture.
#include "appshell/kivapphomepage.h"
#include "kivappcommon/kivdevicesegmentselectpage.h"
#include "kivappcommon/kivdevicesegmentselectview.h"
#include "kivapprunmgr/kivappdesktopcapturerecteditcache.h"
#include "kivapprunmgr/kivappdesktopcapturerrectruncahce.h"
#include "tavrimelcapturer/capturerplayingcover.h"
#include "tavrimelcapturer/desktopcapturereditdialog.h"
#include "tavrimelcapturer/desktoprectdiagram.h"
#include "tavrimelscene/tavrimelsceneactioninfoeditctrl.h"
#include "tavrimelscene/tavrimelsceneeditdialog.h"
#include "tavrimelscene/tavrimelsceneinfo.h"
#include "tavrimelscene/tavrimelscenepage.h"
#include "tavrimelscene/tavrimelscenerunmgr.h"
#include "tavrimelscene/tavrimelscenesdisplayarea.h"
#include "tavrimelscene/tavrimelsceneshortcutctrl.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTime>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <memory>
#include <vector>

using namespace TavrimelApp;

namespace {

constexpr int LongWaitMs = 90000;
constexpr int LangFrench = 1036;
const QString DaemonName = QStringLiteral("KivDaemonService");
const QString CapturerName = QStringLiteral("KivDesktopCapturer");

// A screenshot of the whole display, named after the step.
bool shoot(const QString &step)
{
    QTest::qWait(300);
    return QGuiApplication::primaryScreen()->grabWindow(0).save(
        KivTest::screenshotPath(QStringLiteral("journey-%1.png").arg(step)));
}

// Process id of this program's child of that name, 0 when none runs.
qint64 childPid(const QString &name)
{
    const QDir proc(QStringLiteral("/proc"));
    for (const QString &entry : proc.entryList(QDir::Dirs)) {
        QFile stat(proc.filePath(entry + QStringLiteral("/stat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const int open = text.indexOf('(');
        const int close = text.lastIndexOf(')');
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (fields.size() > 1 && fields.at(0) != "Z" && fields.at(1).toLongLong() == QCoreApplication::applicationPid()
            && QString::fromUtf8(text.mid(open + 1, close - open - 1)) == name.left(15))
            return entry.toLongLong();
    }
    return 0;
}

// The Options tab of the About page, shown through the navigators as a user opens it.
KivOptionTabPage *openOptions(TavrimelAppMainWindow *window)
{
    if (!clickNavigatorButton(window->navigatorBar(), QStringLiteral("PAGENAME_ABOUT")))
        return nullptr;
    auto *about = window->findChild<KivAppAboutPage *>();
    if (!about || !clickNavigatorButton(about->navigator(), QStringLiteral("Configration")))
        return nullptr;
    for (BaseTabPage *tab : about->tabPages()) {
        if (auto *options = qobject_cast<KivOptionTabPage *>(tab))
            return options;
    }
    return nullptr;
}

// The file entries of a zip file, as its own listing names them.
QStringList zipEntries(const QString &zip)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
    if (!unzip.waitForFinished(30000))
        return {};
    QStringList entries;
    for (const QString &line : QString::fromUtf8(unzip.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!line.endsWith(QLatin1Char('/')))
            entries << line;
    }
    entries.sort();
    return entries;
}

// The program's log files (one folder per program), as entries of an export name them.
QSet<QString> logEntries()
{
    const QDir logs(QCoreApplication::applicationDirPath() + QStringLiteral("/Resources/Logs"));
    QSet<QString> entries;
    QDirIterator it(logs.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries.insert(QStringLiteral("Logs/") + logs.relativeFilePath(it.next()));
    return entries;
}

QJsonObject mainState(KivTest::LightSimulator &lights, const QString &did)
{
    return lights.state(did).value(QStringLiteral("main")).toObject();
}

} // namespace

namespace {

// The program's app modes.
constexpr int IdleMode = TavrimelApp::AppModeIdle;
constexpr int DesktopMode = TavrimelApp::CtrlFlagDesktopCapture;
constexpr int MusicMode = TavrimelApp::CtrlFlagAudioCapture;

// Music and the third-party page.
constexpr int ChromaFlag = TavrimelApp::CtrlFlagChroma;
// The sink that tst_journey_e2e's PulseAudio server plays to the capture program.
const QString Sink = QStringLiteral("kivsink1");
// The strip's light among the simulated ones.
constexpr int StripLight = 1;

// The level of an "update_music_data"; -1 for anything else. The lowest level is silence.
int musicLevel(const QJsonObject &record)
{
    const KivTest::LightRecord light(record);
    if (light.method() != QLatin1String("update_music_data"))
        return -1;
    return light.params().at(0).toObject().value(QStringLiteral("level")).toInt(-1);
}
constexpr int SilentLevel = 2;

int loudestBand(const QList<int> &spectrum)
{
    return spectrum.isEmpty() ? -1 : *std::max_element(spectrum.cbegin(), spectrum.cend());
}

// The live spectrum is scaled to the recent peaks and smoothed over neighbouring bands: a tone's
// band stands at about half the scale, silence leaves every band near the bottom.
constexpr int ToneBand = 80;
constexpr int QuietBand = 24;

// The Chroma zones file the program writes on saving.
QString chromaZonesFile()
{
    return KivQtCommonLib::pathCombine(KivQtCommonLib::getAppDataPath(), QStringLiteral("localcache/kivchroma.kivlocal"));
}

// The button of that text among a widget's buttons.
KivAppPushButton *buttonWithText(QWidget *parent, const QString &text)
{
    for (KivAppPushButton *button : parent->findChildren<KivAppPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Steps 4 and 5: what a scene sets on the lights, and the window whose colours desktop capture takes.
const QString SceneTemplate = QStringLiteral("Reading");
// Its first two areas are bands along the top of the screen, so the main window stays in sight.
const QString CaptureTemplate = QStringLiteral("Surround");

// Waits until `mismatch` has nothing to say; what it said last (empty once it matched).
QString waitForNoMismatch(const std::function<QString()> &mismatch, int timeoutMs)
{
    QString seen;
    return QTest::qWaitFor([&] { return (seen = mismatch()).isEmpty(); }, timeoutMs) ? QString() : seen;
}

// Where the lights differ from what the scene sets, one entry per value; empty when they match.
QString sceneMismatch(KivTest::LightSimulator &lights, const TavrimelSceneInfo &scene)
{
    QStringList seen;
    for (const TavrimelSceneActionInfo *action : scene.getActionInfoList()) {
        const QJsonObject state = lights.state(action->getDeviceId());
        for (const int type : action->getLightTypes()) {
            const QString channel = type == Tavrimel::ETAVRIMEL_LIGHTTYPE_BG ? QStringLiteral("bg") : QStringLiteral("main");
            const Tavrimel::TavrimelParamInfo *param = action->getParam(type);
            QJsonObject expected{{QStringLiteral("power"), param->getParamMode() != Tavrimel::TavrimelParamInfo::ParamMode_PowerOff}};
            if (param->getParamMode() == Tavrimel::TavrimelParamInfo::ParamMode_Ct) {
                expected.insert(QStringLiteral("ct"), int(param->getCt()));
                expected.insert(QStringLiteral("bright"), param->getBright());
            } else if (param->getParamMode() == Tavrimel::TavrimelParamInfo::ParamMode_Rgb) {
                expected.insert(QStringLiteral("rgb"), qint64(param->getRgb()));
                expected.insert(QStringLiteral("bright"), param->getBright());
            }
            const QJsonObject actual = state.value(channel).toObject();
            for (auto it = expected.constBegin(); it != expected.constEnd(); ++it) {
                if (actual.value(it.key()) != it.value())
                    seen << QStringLiteral("%1 %2 %3 is %4, not %5")
                                .arg(action->getDeviceId(), channel, it.key(), actual.value(it.key()).toVariant().toString(),
                                     it.value().toVariant().toString());
            }
        }
    }
    return seen.join(QStringLiteral("; "));
}

// Where the strip's LEDs and the bulb differ from the colours of their areas; empty when they match.
QString captureMismatch(KivTest::LightSimulator &lights, const QString &strip, QRgb stripColour, const QString &bulb,
                        QRgb bulbColour)
{
    QStringList seen;
    const QJsonArray leds = lights.state(strip).value(QStringLiteral("leds")).toArray();
    int showing = 0;
    for (const QJsonValue &led : leds)
        showing += uint(led.toInt()) == (stripColour & 0xFFFFFF) ? 1 : 0;
    if (leds.isEmpty() || showing != leds.size())
        seen << QStringLiteral("%1 of the strip's %2 LEDs show %3").arg(showing).arg(leds.size()).arg(stripColour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    const uint rgb = uint(mainState(lights, bulb).value(QStringLiteral("rgb")).toInt());
    if (rgb != (bulbColour & 0xFFFFFF))
        seen << QStringLiteral("the bulb shows %1, not %2").arg(rgb, 6, 16, QLatin1Char('0')).arg(bulbColour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    return seen.join(QStringLiteral("; "));
}

// A window over the captured areas, each painted in a colour of its own.
class PaintedAreas : public QWidget
{
public:
    PaintedAreas()
    {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setAttribute(Qt::WA_ShowWithoutActivating);
    }

    // Areas in screen pixels.
    void paintAreas(const QList<QPair<QRect, QColor>> &colouredAreas)
    {
        areas = colouredAreas;
        QRect all;
        for (const auto &area : qAsConst(areas))
            all = all.united(area.first);
        setGeometry(all);
        repaint();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        for (const auto &area : qAsConst(areas))
            painter.fillRect(area.first.translated(-geometry().topLeft()), area.second);
    }

private:
    QList<QPair<QRect, QColor>> areas;
};

QPoint globalCentre(QGraphicsView *view, const QGraphicsItem *item)
{
    return view->viewport()->mapToGlobal(view->mapFromScene(item->sceneBoundingRect().center()));
}

} // namespace

// Steps 1 to 11 of a user's first day with the program, in order; a failed step says what it saw.
class Journey : public QObject
{
    Q_OBJECT

public:
    Journey(TavrimelAppMainWindow *window, bool splashShown, QSignalSpy *readied)
        : window(window), splashShown(splashShown), readied(readied)
    {
    }

private slots:
    void init()
    {
        // Each step builds on the ones before it: after a failure the rest would only fail on, or
        // wait in, what is missing.
        if (stepFailed)
            QSKIP("an earlier step failed");
        qInfo("step begins at %s", qPrintable(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"))));
    }
    void cleanup() { stepFailed = stepFailed || QTest::currentTestFailed(); }

    void initTestCase()
    {
        KIV_REQUIRE_TESTLAN();
        QVERIFY2(lights.start({QStringLiteral("--config"), qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/tests/journey/journey_lights.json")}), qPrintable(lights.lastError()));
        for (int i = 0; i < lights.lights(); ++i)
            dids << lights.describe(i).value(QStringLiteral("did")).toString();
    }

    void cleanupTestCase() { QVERIFY2(lights.stop(), qPrintable(lights.lastError())); }

    // 1: the splash first, then readiness with both children; My Lights is empty.
    void firstStartGetsReady()
    {
        QVERIFY(splashShown);
        QTRY_VERIFY_WITH_TIMEOUT(readied->count() > 0, LongWaitMs);
        for (const QString &name : {DaemonName, CapturerName})
            QTRY_VERIFY2_WITH_TIMEOUT(childPid(name) > 0, qPrintable(name), LongWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(window->isVisible(), LongWaitMs);
        // The home page and its My Lights panel are built once the program is ready.
        QTRY_VERIFY_WITH_TIMEOUT((panel = window->findChild<KivAppDeviceRunMgrPage *>()) != nullptr, LongWaitMs);
        QVERIFY(panel->isShowingEmptyView());
        QVERIFY(shoot(QStringLiteral("01-ready")));
    }

    // 2: the discovery dialog finds the three lights; "Add All" makes three tiles, 3/3 on line.
    void discoveryAddsAllLights()
    {
        bool shown = false;
        whenModalShown<KivDeviceDiscoverDialog>([&](KivDeviceDiscoverDialog *dialog, AppDialog *host) {
            // A failed check leaves the lambda; the dialog must close all the same.
            const auto closer = qScopeGuard([host] { host->reject(); });
            QTRY_COMPARE_WITH_TIMEOUT(dialog->view()->itemCount(), 3, LongWaitMs);
            QTRY_VERIFY(dialog->addAllButton()->isClickable());
            shown = shoot(QStringLiteral("02-discovery"));
            QTest::mouseClick(dialog->addAllButton(), Qt::LeftButton);
            QTest::mouseClick(dialog->finishButton(), Qt::LeftButton);
        });
        KIV_ALIVE(panel);
        QTest::mouseClick(panel->emptyViewAddButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(shown, LongWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 10000);
        KIV_TRY_ON_WITH_TIMEOUT(panel, panel->tiles().size() == 3, LongWaitMs);
        KIV_TRY_ON_WITH_TIMEOUT(panel, panel->countText() == QLatin1String("3/3"), LongWaitMs);
        QVERIFY(shoot(QStringLiteral("02-my-lights")));
    }

    // 3: the bulb's tile switches it off; the device editor renames it and sets its brightness.
    void bulbSwitchedRenamedDimmed()
    {
        QPointer<KivDeviceShortcutCtrl> tile = tileOf(dids.at(0));
        QVERIFY(tile);
        QPointer<KivDeviceToogleButton> toggle = tile->powerSwitch()->toggles().value(0);
        QVERIFY(toggle);
        KIV_TRY_ON_WITH_TIMEOUT(toggle, toggle->state() == int(KivDeviceToogleButton::PoweredOn), LongWaitMs);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(mainState(lights, dids.at(0)).value(QStringLiteral("power")).toBool(), false, 10000);

        // The name is the daemon's own record of the light: the light itself is not told.
        bool edited = false;
        whenModalShown<KivDeviceEditDialog>([&](KivDeviceEditDialog *editor, AppDialog *host) {
            const auto closer = qScopeGuard([host] { host->reject(); });
            QPointer<KivAppNameLineEdit> name = editor->nameField();
            host->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(host));
            QTest::mouseClick(name->viewport(), Qt::LeftButton);
            KIV_TRY_ON(name, name->isEditing());
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(name, QStringLiteral("Reading lamp"));
            QTest::keyClick(name, Qt::Key_Return);
            KIV_TRY_ON(name, !name->isEditing());
            QTRY_COMPARE_WITH_TIMEOUT(displayNameOf(dids.at(0)), QStringLiteral("Reading lamp"), 10000);
            KIV_TRY_ON_WITH_TIMEOUT(name, name->name() == QLatin1String("Reading lamp"), 10000);

            // Brightness is edited on a lit light: the editor's own switch turns the bulb on again.
            QPointer<KivDeviceToogleButton> editorToggle = editor->powerSwitch()->toggles().value(0);
            QVERIFY(editorToggle);
            QTest::mouseClick(editorToggle, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(mainState(lights, dids.at(0)).value(QStringLiteral("power")).toBool(), true, 10000);
            QPointer<QLineEdit> bright = editor->actionPage()->editor(0)->brightRow()->valueField();
            KIV_TRY_ON_WITH_TIMEOUT(bright, bright->isEnabled(), 10000);
            bright->setFocus();
            bright->selectAll();
            QTest::keyClicks(bright, QStringLiteral("35"));
            QTest::keyClick(bright, Qt::Key_Return);
            QTRY_COMPARE_WITH_TIMEOUT(mainState(lights, dids.at(0)).value(QStringLiteral("bright")).toInt(), 35, 10000);
            edited = shoot(QStringLiteral("03-device-editor"));
        });
        KIV_ALIVE(tile);
        QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, QPoint(320, 40));
        QTRY_VERIFY_WITH_TIMEOUT(edited, LongWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 10000);
        // The panel may have rebuilt its tiles for the new name: the tile of the moment shows it.
        QTRY_COMPARE_WITH_TIMEOUT(tileName(dids.at(0)), QStringLiteral("Reading lamp"), 10000);
        QVERIFY(shoot(QStringLiteral("03-renamed-tile")));
    }

    // 4: a scene made from a template with every light, pinned to Home and applied from its tile
    // there: every light ends in the scene's state.
    void templateSceneAppliedFromHome()
    {
        QVERIFY(clickNavigatorButton(window->navigatorBar(), QStringLiteral("PAGENAME_SCENE")));
        QPointer<KivAppScenePage> scenes = window->findChild<KivAppScenePage *>();
        QVERIFY(scenes);
        KIV_TRY_ON_WITH_TIMEOUT(scenes, scenes->isVisible() && scenes->isInitialised(), 10000);
        QPointer<TavrimelSceneModelShortcutCtrl> card;
        for (TavrimelSceneModelShortcutCtrl *candidate : scenes->getModelListPage()->cards())
            card = candidate->getTemplateName() == SceneTemplate ? candidate : card.data();
        QVERIFY2(card, "no card of the scene template");

        bool shown = false;
        bool saved = false;
        whenModalShown<TavrimelSceneEditDialog>([&](TavrimelSceneEditDialog *editor, AppDialog *) {
            shown = true;
            const auto closer = qScopeGuard([&saved] {
                if (!saved)
                    AppDialog::closeAllDialogs();
            });
            QCOMPARE(editor->getActionCtrls().size(), dids.size());
            for (TavrimelSceneActionInfoEditCtrl *row : editor->getActionCtrls()) {
                QTRY_VERIFY(row->isVisible() && row->isInitialised());
                QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() / 3, row->height() / 2));
            }
            for (TavrimelSceneActionInfoEditCtrl *row : editor->getActionCtrls())
                QTRY_VERIFY(row->isChecked());
            QTRY_VERIFY(editor->getSaveButton()->isClickable());
            QVERIFY(editor->getAddToHomeButton() && editor->getAddToHomeButton()->isChecked());
            QVERIFY(shoot(QStringLiteral("04-scene-editor")));
            QTest::mouseClick(editor->getSaveButton(), Qt::LeftButton);
            QTRY_VERIFY(editor->isSaved());
            saved = true;
        });
        QTest::mouseClick(card, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(shown, LongWaitMs);
        QVERIFY(saved);
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 10000);
        TavrimelSceneRunMgr *sceneRunMgr = getTavrimelSceneRunMgr();
        QCOMPARE(sceneRunMgr->getSceneCount(), 1);
        QPointer<TavrimelSceneInfo> scene = sceneRunMgr->getSceneInfoList().first();
        QCOMPARE(scene->getActionInfoCount(), dids.size());
        const QString sceneName = scene->getName();
        // Step 3 left the bulb dimmed, so applying the scene changes something a light can show.
        QVERIFY(!sceneMismatch(lights, *scene).isEmpty());

        QVERIFY(clickNavigatorButton(window->navigatorBar(), QStringLiteral("PAGENAME_HOME")));
        QPointer<TavrimelScenesHomePageDisplayArea> strip =
            qobject_cast<TavrimelScenesHomePageDisplayArea *>(window->homePageWidget()->sceneStrip());
        QVERIFY(strip);
        KIV_TRY_ON_WITH_TIMEOUT(strip, strip->isVisible() && strip->getItems().size() == 1, 10000);
        // Saving the scene queued rebuilds of the Home strip, which delete its tiles: they run
        // before the tile is taken, so the click lands on the tile that stays.
        QCoreApplication::sendPostedEvents(strip, QEvent::MetaCall);
        KIV_TRY_ON_WITH_TIMEOUT(strip, strip->isVisible() && strip->getItems().size() == 1, 10000);
        QPointer<TavrimelSceneShortcutCtrl> tile = strip->getItems().first();
        QCOMPARE(tile->getSceneName(), sceneName);
        KIV_TRY_ON(tile, tile->isVisible());
        QTest::mouseClick(tile, Qt::LeftButton);
        KIV_TRY_ON(tile, tile->isApplying());
        const QString seen = waitForNoMismatch([&] { return scene ? sceneMismatch(lights, *scene) : QString(); }, LongWaitMs);
        KIV_ALIVE(scene);
        QVERIFY2(seen.isEmpty(), qPrintable(seen));
        // The tile's animation has run to its end.
        KIV_TRY_ON_WITH_TIMEOUT(tile, !tile->isApplying(), 10000);
        QVERIFY(shoot(QStringLiteral("04-scene-applied")));
    }

    // 5: desktop capture: the strip's segments dragged onto one area, the bulb onto another, the
    // mode played; a window paints the two areas and the lights follow it, and follow a repaint.
    void desktopCaptureFollowsTheScreen()
    {
        QVERIFY(clickNavigatorButton(window->navigatorBar(), QStringLiteral("PAGENAME_HOME")));
        QPointer<CapturerShortcutCtrl> card = qobject_cast<CapturerShortcutCtrl *>(window->homePageWidget()->desktopCard());
        QVERIFY(card);
        KIV_TRY_ON_WITH_TIMEOUT(card, card->isVisible(), 10000);
        QVERIFY(!card->hasDevices());

        bool shown = false;
        bool saved = false;
        whenModalShown<DesktopCapturerEditDialog>([&](DesktopCapturerEditDialog *editor, AppDialog *) {
            shown = true;
            const auto closer = qScopeGuard([&saved] {
                if (saved)
                    return;
                shoot(QStringLiteral("05-failed"));
                AppDialog::closeAllDialogs();
            });
            assignCaptureAreas(editor);
            if (QTest::currentTestFailed())
                return;
            QVERIFY(shoot(QStringLiteral("05-capture-editor")));
            QTest::mouseClick(editor->getSaveButton(), Qt::LeftButton);
            saved = true;
        });
        // Without lights for it the card opens the editor.
        QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, card->bodyRect().center());
        // The editor runs modally inside the click: once it was shown, it has ended.
        QTRY_VERIFY_WITH_TIMEOUT(shown, LongWaitMs);
        QVERIFY(saved);
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 10000);
        KIV_ALIVE(card);
        TavrimelAppRunMgr *runMgr = getTavrimelAppRunMgr();
        QTRY_VERIFY_WITH_TIMEOUT(runMgr->hasPlayingDevices(DesktopMode), 10000);
        // The areas as the capture program gets them, in screen pixels.
        const auto &rects = runMgr->runOptionCache()->getDesktopCapturerRectRunCache()->rects();
        QTRY_COMPARE_WITH_TIMEOUT(rects.keys(), QStringList({QStringLiteral("A"), QStringLiteral("B")}), 10000);
        const QRect areaA = rects.value(QStringLiteral("A"))->rect();
        const QRect areaB = rects.value(QStringLiteral("B"))->rect();

        KIV_ALIVE(card);
        QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, card->bodyRect().center());
        QTRY_COMPARE_WITH_TIMEOUT(runMgr->runOptionCache()->getAppMode(), DesktopMode, 10000);
        PaintedAreas screen;
        screen.paintAreas({{areaA, Qt::red}, {areaB, Qt::green}});
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QString seen = waitForNoMismatch([&] { return captureMismatch(lights, dids.at(1), qRgb(255, 0, 0), dids.at(0), qRgb(0, 255, 0)); }, LongWaitMs);
        QVERIFY2(seen.isEmpty(), qPrintable(seen));
        QVERIFY(shoot(QStringLiteral("05-capture-red-green")));

        screen.paintAreas({{areaA, Qt::blue}, {areaB, Qt::yellow}});
        seen = waitForNoMismatch([&] { return captureMismatch(lights, dids.at(1), qRgb(0, 0, 255), dids.at(0), qRgb(255, 255, 0)); }, LongWaitMs);
        QVERIFY2(seen.isEmpty(), qPrintable(seen));
        QVERIFY(shoot(QStringLiteral("05-capture-repainted")));

        // The cover's stop button ends the mode, so the next step starts from an idle program.
        screen.hide();
        QPointer<CapturerPlayingCover> cover = window->findChild<CapturerPlayingCover *>();
        QVERIFY(cover);
        KIV_TRY_ON(cover, cover->isVisible() && cover->stopButton()->isVisible());
        QTest::mouseClick(cover->stopButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(runMgr->runOptionCache()->getAppMode(), IdleMode, 10000);
        // The cover closes itself once its stop steps have run.
        QTRY_VERIFY_WITH_TIMEOUT(!runMgr->getPlayingCover(), 10000);
    }

    // 6: music. A tone plays into the sink; the music card opens music mode's editor, and a press
    // on the strip's row plays it: the strip gets music above silence's level, and the spectrum
    // on the editor's strip follows the tone, down with silence and up again.
    void musicFollowsATone()
    {
        TavrimelAppRunMgr *runMgr = window->runManager();
        QVERIFY2(!runMgr->getPlayingCover(), "a cover of an earlier step is still shown");
        // After a failed check the next step finds the main window as a user would.
        const auto closer = qScopeGuard([runMgr] {
            if (runMgr->getPlayingCover())
                runMgr->stopPlaying(runMgr->getPlayingCoverCtrlFlag(), true);
        });
        KivTest::TonePlayer tone;
        QVERIFY2(tone.start(Sink), qPrintable(tone.lastError()));
        QVERIFY(clickNavigatorButton(window->navigatorBar(), QStringLiteral("PAGENAME_HOME")));
        QPointer<AudioCapturerShortcutCtrl> card = window->findChild<AudioCapturerShortcutCtrl *>();
        QVERIFY(card);
        KIV_TRY_ON_WITH_TIMEOUT(card, card->isVisible(), 10000);
        QTest::mouseClick(card, Qt::LeftButton, Qt::NoModifier, card->pillRect().center().toPoint());
        QPointer<AudioCapturerEditDialog> editor;
        QTRY_VERIFY_WITH_TIMEOUT((editor = qobject_cast<AudioCapturerEditDialog *>(runMgr->getPlayingCover())) && editor->isVisible(),
                                 10000);

        QPointer<AudioKivDeviceSelectCtrl> row;
        KIV_TRY_ON_WITH_TIMEOUT(editor, (row = musicRow(editor, dids.at(StripLight))) && row->isInitialised(), 10000);
        const int from = lights.recordCount(StripLight);
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
        QTRY_COMPARE_WITH_TIMEOUT(runMgr->runOptionCache()->getAppMode(), MusicMode, 10000);
        const auto loud = [](const QJsonObject &record) { return musicLevel(record) > SilentLevel; };
        QVERIFY2(KivTest::waitForLightRecord(lights, StripLight, from, loud, LongWaitMs) >= 0, "no music above silence at the strip");

        KIV_ALIVE(editor);
        QPointer<AudioCapturerEditPlayingBottomWidget> strip = editor->strip();
        QVERIFY(strip->playState());
        QTRY_VERIFY2_WITH_TIMEOUT(!strip || loudestBand(strip->spectrumValues()) >= ToneBand,
                                  qPrintable(spectrumText(spectrumOf(strip))), 20000);
        KIV_ALIVE(strip);
        QVERIFY(shoot(QStringLiteral("06-music-playing")));
        tone.setSounding(false);
        QTRY_VERIFY2_WITH_TIMEOUT(!strip || loudestBand(strip->spectrumValues()) < QuietBand,
                                  qPrintable(spectrumText(spectrumOf(strip))), 20000);
        KIV_ALIVE(strip);
        const auto silent = [](const QJsonObject &record) { return musicLevel(record) == SilentLevel; };
        QVERIFY2(KivTest::waitForLightRecord(lights, StripLight, lights.recordCount(StripLight), silent, LongWaitMs) >= 0,
                 "silence did not reach the strip");
        QVERIFY(shoot(QStringLiteral("06-music-silence")));
        tone.setSounding(true);
        QTRY_VERIFY2_WITH_TIMEOUT(!strip || loudestBand(strip->spectrumValues()) >= ToneBand,
                                  qPrintable(spectrumText(spectrumOf(strip))), 20000);
        KIV_ALIVE(strip);
        QVERIFY2(KivTest::waitForLightRecord(lights, StripLight, lights.recordCount(StripLight), loud, LongWaitMs) >= 0,
                 "the tone did not come back to the strip");

        // The strip leaves music mode by its check box, and the editor closes.
        KIV_ALIVE(row);
        QTest::mouseClick(row->getCheckBox(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(runMgr->runOptionCache()->getAppMode(), 1, 10000);
        KIV_ALIVE(editor);
        QTest::mouseClick(editor->backButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(runMgr->getPlayingCover() == nullptr, 10000);
    }

    // 7: the third-party page shows the Chroma plug-in running; its option dialog takes the
    // strip, two of its segments dragged onto zone A, and saves both.
    void chromaZoneTakesADrop()
    {
        QVERIFY(clickNavigatorButton(window->navigatorBar(), QStringLiteral("PAGENAME_THIRDPARTY")));
        QPointer<KivAppThirdPartyPage> page;
        QTRY_VERIFY_WITH_TIMEOUT((page = window->findChild<KivAppThirdPartyPage *>()) && page->isVisible(), 10000);
        KIV_TRY_ON(page, page->cards().contains(ChromaFlag));
        QPointer<KivThirdPartyShortcut> card = page->cards().value(ChromaFlag);
        KIV_TRY_ON_WITH_TIMEOUT(card, card->isConnected(), 10000);
        QVERIFY(shoot(QStringLiteral("07-third-party")));

        const QString strip = dids.at(StripLight);
        KivAppChromaGroupRunCache *zones = window->runManager()->runOptionCache()->getChromaGroupRunCache();
        QVERIFY(zones);
        QFile::remove(chromaZonesFile());
        bool shown = false;
        bool dropped = false;
        whenModalShown<KivChromaOptionDialog>([&](KivChromaOptionDialog *dialog, AppDialog *host) {
            const auto closer = qScopeGuard([host, &shown, &dropped] {
                shown = true;
                if (!dropped)
                    host->reject();
            });
            QPointer<KivChromaDeviceSelectCtrl> row;
            QTRY_VERIFY_WITH_TIMEOUT((row = ChromaTest::row(dialog, strip)) && row->isInitialised(), 10000);
            QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(120, 20));
            KIV_TRY_ON(row, row->currentView() && row->currentView()->isVisible());
            QPointer<KivDeviceSegmentSelectView> view = row->currentView();
            KIV_TRY_ON(view, view->segmentItem(4) != nullptr);
            view->segmentItem(3)->setChecked(true);
            QPointer<KivChromaGroupDropFrame> zoneA = ChromaTest::zoneFrame(dialog, QStringLiteral("A"));
            QVERIFY(zoneA);
            KivTest::PointerDrag drag(ChromaTest::segmentOnScreen(view, 4), zoneA->mapToGlobal(zoneA->rect().center()),
                                      [zoneA] { return zoneA && zoneA->isDragHovered(); });
            QTRY_VERIFY_WITH_TIMEOUT(drag.done(), 30000);
            QTRY_COMPARE_WITH_TIMEOUT(ChromaTest::zonesOf(*zones, strip), QStringLiteral("A:3,4 B: C: D:"), 15000);
            KIV_TRY_ON(view, view->segmentItem(3)->getMark() == QLatin1String("A"));
            // The finished drag checks the light: it now has segments in a zone.
            KIV_TRY_ON(row, row->isChecked());
            QVERIFY(shoot(QStringLiteral("07-chroma-zones")));
            KivAppPushButton *save = buttonWithText(dialog, KivAppEditDialog::tr("保存"));
            QVERIFY(save);
            QTRY_VERIFY(save->isClickable());
            QTest::mouseClick(save, Qt::LeftButton);
            dropped = true;
        });
        KIV_ALIVE(card);
        QTest::mouseMove(card, card->rect().center());
        KIV_TRY_ON_WITH_TIMEOUT(card, card->optionButton()->isVisible(), 10000);
        QTest::mouseClick(card->optionButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(shown, LongWaitMs);
        QVERIFY(dropped);
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 10000);

        // Saved: the zones in their file, the strip carries the flag.
        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(chromaZonesFile()), qPrintable(ChromaTest::zonesOf(*zones, strip)), 10000);
        KivAppChromaGroupRunCache reread;
        QVERIFY(reread.parseFromProtoData(KivTest::readFile(chromaZonesFile())));
        QCOMPARE(ChromaTest::zonesOf(reread, strip), QStringLiteral("A:3,4 B: C: D:"));
        QPointer<TavrimelDeviceAppInfo> light = findReadyDeviceAppInfo(strip);
        QVERIFY(light);
        KIV_TRY_ON_WITH_TIMEOUT(light, light->hasAllowCtrlFlag(ChromaFlag), 10000);
        QVERIFY(shoot(QStringLiteral("07-chroma-saved")));
    }

    // 10: supervision brings back a killed capture program, and a killed daemon host without the
    // lights leaving My Lights.
    void killedChildrenComeBack()
    {
        // The program sees each light leave with the killed daemon host and come back with the
        // new one; the tiles stay throughout.
        std::vector<std::unique_ptr<QSignalSpy>> changes;
        std::vector<QPointer<TavrimelDeviceAppInfo>> models;
        for (const QString &did : qAsConst(dids)) {
            QPointer<TavrimelDeviceAppInfo> light = findReadyDeviceAppInfo(did);
            models.push_back(light);
            QVERIFY2(light && light->isConnected(), qPrintable(did));
            changes.push_back(std::make_unique<QSignalSpy>(light, &TavrimelDeviceAppInfo::connectedStatusChanged));
        }
        for (const QString &name : {CapturerName, DaemonName}) {
            const qint64 before = childPid(name);
            QVERIFY2(before > 0, qPrintable(name));
            QCOMPARE(::kill(pid_t(before), SIGKILL), 0);
            QTRY_VERIFY2_WITH_TIMEOUT(childPid(name) > 0 && childPid(name) != before, qPrintable(name), 15000);
        }
        // The spies watch the models the tiles show: they must be the ones that come back.
        for (int i = 0; i < dids.size(); ++i) {
            const QPointer<TavrimelDeviceAppInfo> &light = models.at(i);
            KIV_TRY_ON_WITH_TIMEOUT(light, changes.at(i)->count() >= 2 && light->isConnected(), LongWaitMs);
            QCOMPARE(findReadyDeviceAppInfo(dids.at(i)), light.data());
        }
        KIV_TRY_ON_WITH_TIMEOUT(panel, panel->countText() == QLatin1String("3/3"), LongWaitMs);
        QCOMPARE(panel->tiles().size(), 3);
        QVERIFY(shoot(QStringLiteral("10-children-back")));
    }

    // 8: autostart on writes the desktop entry, off removes it.
    void autostartFollowsItsSwitch()
    {
        const QString entry = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/tavrimel-hub.desktop");
        QVERIFY(!QFile::exists(entry));
        options = openOptions(window);
        QVERIFY(options);
        KIV_TRY_ON(options, options->isVisible());
        QPointer<KivAppToggleButton> toggle = options->autoStartupSwitch()->switchButton();
        QTest::mouseClick(toggle, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(entry), 10000);
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.readAll().contains(QCoreApplication::applicationFilePath().toUtf8()), qPrintable(entry));
        QVERIFY(shoot(QStringLiteral("08-options-autostart")));
        KIV_ALIVE(toggle);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(entry), 10000);
    }

    // 8: French, confirmed, restarts the program in this process (the next pass checks its texts).
    void frenchRestartsTheProgram()
    {
        KIV_ALIVE(options);
        int asked = 0;
        whenModalShown<KivMessageBox>([&asked](KivMessageBox *box, AppDialog *) {
            ++asked;
            shoot(QStringLiteral("08-language-question"));
            box->onBtnAcceptClicked();
        });
        options->langMenu()->select(LangFrench);
        QTRY_COMPARE_WITH_TIMEOUT(asked, 1, 10000);
        KIV_TRY_ON(options, options->langMenu()->selectedLangId() == LangFrench);
    }

private:
    // Music and the third-party page.
    static AudioKivDeviceSelectCtrl *musicRow(AudioCapturerEditDialog *editor, const QString &did)
    {
        for (KivDeviceSelectCtrl *row : editor->audioDevicesPage()->getRows()) {
            if (row->getDeviceId() == did)
                return qobject_cast<AudioKivDeviceSelectCtrl *>(row);
        }
        return nullptr;
    }
    static QList<int> spectrumOf(const QPointer<AudioCapturerEditPlayingBottomWidget> &strip)
    {
        return strip ? strip->spectrumValues() : QList<int>();
    }
    static QString spectrumText(const QList<int> &spectrum)
    {
        QStringList values;
        for (const int value : spectrum)
            values << QString::number(value);
        return QStringLiteral("spectrum [%1]").arg(values.join(QLatin1Char(',')));
    }

    // In the desktop capture editor: the template whose first two areas are top bands, all of the
    // strip's segments dragged onto area A and the bulb onto area B.
    void assignCaptureAreas(DesktopCapturerEditDialog *editor)
    {
        QPointer<DesktopRectDiagramFrame> frame = editor->getSideFrame();
        QVERIFY(frame);
        KIV_TRY_ON_WITH_TIMEOUT(frame, frame->isVisible() && !frame->getShortcutFrames().isEmpty(), 10000);
        // Showing the editor rebuilds the shortcuts once it has the screens: the click is repeated
        // on the shortcut of the moment until the template is chosen.
        const auto chosen = [frame] {
            if (!frame)
                return false;
            const QList<DesktopRectDiagramShortcutFrame *> shortcuts = frame->getShortcutFrames();
            int index = 0;
            while (index < shortcuts.size() && shortcuts.at(index)->getTemplateName() != CaptureTemplate)
                ++index;
            if (frame->getSelectedTemplateName() == CaptureTemplate || index == shortcuts.size())
                return frame->getSelectedTemplateName() == CaptureTemplate;
            if (index >= frame->getShortcutScrollIndex() + frame->getVisibleShortcutCount() && frame->getBtnScrollRight()->isEnabled())
                QTest::mouseClick(frame->getBtnScrollRight(), Qt::LeftButton);
            else
                QTest::mouseClick(shortcuts.at(index), Qt::LeftButton);
            return false;
        };
        QTRY_VERIFY2(chosen(), qPrintable(frame ? frame->getSelectedTemplateName() : KivTest::goneText("frame")));
        KIV_ALIVE(frame);
        QPointer<DesktopRectDiagramView> view = frame->getDiagramView();
        KIV_TRY_ON(view, view->getItems().contains(QStringLiteral("A")) && view->getItems().contains(QStringLiteral("B")));

        dragLightOnto(editor, dids.at(1), view, QStringLiteral("A"));
        if (QTest::currentTestFailed())
            return;
        dragLightOnto(editor, dids.at(0), view, QStringLiteral("B"));
    }

    // Opens the light's row, selects all its segments with a band and drags them onto the area.
    void dragLightOnto(DesktopCapturerEditDialog *editor, const QString &did, const QPointer<DesktopRectDiagramView> &view,
                       const QString &areaName)
    {
        KIV_ALIVE(view);
        QPointer<KivDeviceSegmentSelectCtrl> row;
        for (KivDeviceSelectCtrl *candidate : editor->devicesSelectPage()->getRows()) {
            if (candidate->getDeviceId() == did)
                row = static_cast<KivDeviceSegmentSelectCtrl *>(candidate);
        }
        QVERIFY2(row, qPrintable(did));
        QPointer<QScrollArea> list;
        for (QWidget *parent = row->parentWidget(); parent && !list; parent = parent->parentWidget())
            list = qobject_cast<QScrollArea *>(parent);
        if (list)
            list->ensureWidgetVisible(row);
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(120, 20));
        KIV_TRY_ON(row, row->currentView() && row->currentView()->isVisible() && row->currentView()->isInitialised());
        QPointer<KivDeviceSegmentSelectView> segments = row->currentView();
        const QList<int> all = segments->segmentItems().keys();
        QVERIFY(!all.isEmpty());
        // The row grows as it opens; the drag starts once the first segment is in sight.
        const QPoint first = segments->mapFromScene(segments->segmentItem(all.first())->sceneRectOfItem().center());
        const auto inSight = [list, segments, first] {
            if (!segments)
                return true;
            if (list)
                list->ensureWidgetVisible(segments);
            return segments->visibleRegion().contains(first);
        };
        const auto where = [did, segments] {
            if (!segments)
                return KivTest::goneText("segments");
            const QRect shown = segments->visibleRegion().boundingRect();
            return QStringLiteral("%1: segments at %2,%3 %4x%5, visible %6,%7 %8x%9").arg(did)
                .arg(segments->mapToGlobal(QPoint()).x()).arg(segments->mapToGlobal(QPoint()).y())
                .arg(segments->width()).arg(segments->height())
                .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height());
        };
        QTRY_VERIFY2(inSight(), qPrintable(where()));
        KIV_ALIVE(segments);
        dragBy(segments->viewport(), QPoint(1, 1), QPoint(segments->width() - 3, segments->height() - 3));
        KIV_TRY_ON(segments, segments->getSelectedSegments() == all);
        KIV_ALIVE(view);
        QPointer<DesktopRectDiagramItem> area = view->getItems().value(areaName);
        QVERIFY2(area, qPrintable(areaName));
        KivTest::PointerDrag drag(globalCentre(segments, segments->segmentItem(all.first())), globalCentre(view, area),
                                  [area] { return area && area->isHighlighted(); });
        QTRY_VERIFY_WITH_TIMEOUT(drag.done(), 30000);
        KivAppDesktopCaptureRectEditCache::StripMap refs;
        KivAppDesktopCaptureRectEditCache *edits = getTavrimelAppRunMgr()->runOptionCache()->getDesktopCaptureEditCache();
        QTRY_VERIFY2_WITH_TIMEOUT(edits->getDeviceRefRects(did, refs) && refs.value(areaName) == all,
                                  qPrintable(QStringLiteral("%1 not on %2 but on %3").arg(did, areaName, refs.keys().join(QLatin1Char(',')))), 20000);
    }

    // The light's tile of the moment (the panel rebuilds its tiles); null when there is none.
    KivDeviceShortcutCtrl *tileOf(const QString &did) const
    {
        if (!panel)
            return nullptr;
        for (KivDeviceShortcutCtrl *tile : panel->tiles()) {
            if (tile->lightId() == did)
                return tile;
        }
        return nullptr;
    }

    QString tileName(const QString &did) const
    {
        const KivDeviceShortcutCtrl *tile = tileOf(did);
        return tile ? tile->nameLabel()->text() : QString();
    }

    static QString displayNameOf(const QString &did)
    {
        const TavrimelDeviceAppInfo *light = findReadyDeviceAppInfo(did);
        return light ? light->getDisplayName() : QString();
    }

    const QPointer<TavrimelAppMainWindow> window;
    const bool splashShown;
    QSignalSpy *readied;
    QPointer<KivAppDeviceRunMgrPage> panel;
    QPointer<KivOptionTabPage> options;
    KivTest::LightSimulator lights;
    QStringList dids;
    bool stepFailed = false;
};

// A pass after an in-process restart: the program's new window, and its readiness signal.
class JourneyAfterRestart : public QObject
{
    Q_OBJECT

public:
    JourneyAfterRestart(TavrimelAppMainWindow *window, QSignalSpy *readied) : window(window), readied(readied) {}

protected:
    bool waitForReadiness() const
    {
        return QTest::qWaitFor([this] { return readied->count() > 0 && window->isVisible(); }, LongWaitMs);
    }

    const QPointer<TavrimelAppMainWindow> window;
    QSignalSpy *readied;
};

// The second pass, after the language restart: French texts, then the crash notice's export.
class JourneyInFrench : public JourneyAfterRestart
{
    Q_OBJECT

public:
    using JourneyAfterRestart::JourneyAfterRestart;

private slots:
    // 8: the restarted program speaks French.
    void frenchTexts()
    {
        QVERIFY(waitForReadiness());
        QStringList texts;
        for (GuiNavigatorButton *button : window->navigatorBar()->buttons())
            texts << button->text();
        QVERIFY2(texts.contains(QStringLiteral("Accueil")) && texts.contains(QStringLiteral("Scènes")),
                 qPrintable(texts.join(QLatin1Char(','))));
        QVERIFY(shoot(QStringLiteral("08-french")));
    }

    // 9: the crash notice, raised as a lost device bridge raises it, exports the logs into a zip
    // and restarts the program.
    void crashExportHoldsTheLogs()
    {
        const QString zip = QDir::temp().filePath(QStringLiteral("journey-export.zip"));
        QSet<QString> before;
        QSet<QString> after;
        QStringList entries;
        bool shown = false;
        whenModalShown<KivAppCrashRptNoticeDialog>([&](KivAppCrashRptNoticeDialog *notice, AppDialog *) {
            const auto closer = qScopeGuard([notice] { notice->onBtnRestartClicked(); });
            shown = shoot(QStringLiteral("09-crash-notice"));
            before = logEntries();
            answerFileDialog(zip);
            notice->onBtnExportClicked();
            QTRY_COMPARE_WITH_TIMEOUT(notice->currentPage(), 2, LongWaitMs);
            after = logEntries();
            QVERIFY(shoot(QStringLiteral("09-crash-exported")));
            entries = zipEntries(zip);
        });
        emit window->runManager()->noticeCrashRpt(TavrimelAppRunMgr::CrashCodeNoBridge);
        QVERIFY(shown);
        // The programs keep logging while the export runs: the zip holds every log file that was
        // there before it began, and nothing that is not a log file.
        QVERIFY(!before.isEmpty());
        const QSet<QString> packed(entries.cbegin(), entries.cend());
        QVERIFY2(packed.contains(before), qPrintable(entries.join(QLatin1Char(','))));
        QVERIFY2(after.contains(packed), qPrintable(entries.join(QLatin1Char(','))));
    }

};

// The last pass, after the crash notice's restart: ready again, then the user leaves from the tray.
class JourneyEnd : public JourneyAfterRestart
{
    Q_OBJECT

public:
    using JourneyAfterRestart::JourneyAfterRestart;

private slots:
    void readyAfterRestart()
    {
        QVERIFY(waitForReadiness());
        QVERIFY(shoot(QStringLiteral("11-before-exit")));
    }
};

// Runs a pass's journey; its report goes to a file too, so the test prints it even when this run
// is cut short.
template <typename T>
int runJourney(T &journey, int pass)
{
    const QString report = KivTest::screenshotPath(QStringLiteral("journey-report-%1.txt").arg(pass));
    return QTest::qExec(&journey, {QCoreApplication::applicationFilePath(), QStringLiteral("-o"), report + QStringLiteral(",txt"),
                                   QStringLiteral("-o"), QStringLiteral("-,txt")});
}

int main(int argc, char **argv)
{
    int failures = 0;
    const int code = runTavrimelApp(argc, argv, [&failures](TavrimelAppBootstrap *app, int pass) {
        TavrimelAppMainWindow *window = app->mainWindow();
        bool splashShown = false;
        for (QWidget *widget : QApplication::topLevelWidgets())
            splashShown = splashShown || (qobject_cast<TavrimelAppSplashScreen *>(widget) && widget->isVisible());
        auto *readied = new QSignalSpy(getTavrimelAppRunMgr(), &TavrimelAppRunMgr::onAppReadyed);
        // The journey runs inside the program's event loop. Passes 0 and 1 end in a restart that
        // the program asks for itself; at the end, or after a failure, the user leaves from the tray.
        QTimer::singleShot(0, window, [app, window, splashShown, readied, pass, &failures] {
            const auto leave = qScopeGuard([readied] { delete readied; });
            int failed = 0;
            if (pass == 0) {
                Journey journey(window, splashShown, readied);
                failed = runJourney(journey, pass);
            } else if (pass == 1) {
                JourneyInFrench journey(window, readied);
                failed = runJourney(journey, pass);
            } else {
                JourneyEnd journey(window, readied);
                failed = runJourney(journey, pass);
            }
            failures += failed;
            if (failed > 0 || pass >= 2)
                app->trayAction_exitClick();
        });
    });
    return failures > 0 ? 1 : code;
}

#include "kiv_journey_hub.moc"
