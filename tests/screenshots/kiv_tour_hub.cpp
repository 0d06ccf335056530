// The page tour: TavrimelHub's own entry with a tour that opens every page and dialog a user
// sees and saves a screenshot of each, in English, Arabic, Japanese and Korean, on a bare window
// manager and under a compositing manager. The program restarts itself into the next language,
// as the Options page does. tst_pagetour_e2e runs it from a copy of the program folder inside
// the test LAN; the pictures land in screenshots/<language>-<none|xcompmgr>/<page>.png.

#include "compositingmanager.h"
#include "kivappkittestsupport.h"
#include "lightsimulator.h"
#include "livewidgets.h"
#include "testlan.h"

#include "appshell/kivapphomepage.h"
#include "appshell/mainwindownavigator.h"
#include "appshell/tavrimelappbootstrap.h"
#include "appshell/tavrimelappentry.h"
#include "appshell/tavrimelappmainwindow.h"
#include "appshell/tavrimelapptraymenu.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "kivappcommon/appdialog.h"
#include "kivappcommon/kivappaboutpage.h"
#include "kivappcommon/kivappcheckbuttons.h"
#include "kivappcommon/kivappcompositing.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivdevicesselectpage.h"
#include "kivappcommon/kivoptioncontrols.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivappcommon/kivapptoastwidget.h"
#include "kiv3rdparty/kivappthirdpartypage.h"
#include "tavrimelcapturer/audiocapturereditdialog.h"
#include "tavrimelcapturer/audiocapturereditplayingbottomwidget.h"
#include "tavrimelcapturer/capturershortcutctrl.h"
#include "tavrimelcapturer/desktopcapturereditdialog.h"
#include "tavrimeldevice/kivappdevicerunmgrpage.h"
#include "tavrimeldevice/kivdevicediscoverdialog.h"
#include "tavrimeldevice/kivdeviceeditdialog.h"
#include "tavrimeldevice/kivdeviceshortcutctrl.h"
#include "tavrimelscene/tavrimelsceneactioninfoeditctrl.h"
#include "tavrimelscene/tavrimelsceneeditdialog.h"
#include "tavrimelscene/tavrimelscenepage.h"
#include "tavrimelscene/tavrimelscenesdisplayarea.h"
#include "tavrimelscene/tavrimelsceneshortcutctrl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <cstdio>

using namespace TavrimelApp;

namespace {

constexpr int LongWaitMs = 90000;
constexpr int Lights = 3;
const QString SceneTemplate = QStringLiteral("Reading");
// The bulb's name in the simulated lights' configuration.
const QString BulbName = QStringLiteral("Desk bulb");

struct TourLang
{
    int id;
    const char *code;
};

// In the order of the passes; the program starts in English.
const TourLang TourLangs[] = {{1033, "en"}, {1025, "ar"}, {1041, "ja"}, {1042, "ko"}};
constexpr int Passes = int(sizeof(TourLangs) / sizeof(TourLangs[0]));

} // namespace

// One pass of the tour: the lights found (the first pass adds them and a scene pinned to Home),
// then every page and dialog without and with a compositing manager.
class PageTour : public QObject
{
    Q_OBJECT

public:
    PageTour(TavrimelAppBootstrap *app, QSignalSpy *readied, int pass)
        : app(app), window(app->mainWindow()), readied(readied), pass(pass)
    {
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(KivTest::insideTestLan(), "the tour runs only inside the test LAN");
        QCOMPARE(getAppLang(), TourLangs[pass].id);
        // Without its own fonts and their fallback order the pictures would not show the program.
        QVERIFY2(!QFont::substitutes(getAppFontFamily()).isEmpty(), "the program folder's fonts were not found");
        QVERIFY2(lights.start({QStringLiteral("--config"), qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/tests/journey/journey_lights.json")}),
                 qPrintable(lights.lastError()));
        QTRY_VERIFY_WITH_TIMEOUT(readied->count() > 0 && window->isVisible(), LongWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT((panel = window->findChild<KivAppDeviceRunMgrPage *>()) != nullptr, LongWaitMs);
    }

    void cleanupTestCase() { QVERIFY2(lights.stop(), qPrintable(lights.lastError())); }

    void lightsAndScene()
    {
        if (pass == 0) {
            addAllLights();
            if (QTest::currentTestFailed())
                return;
        }
        KIV_TRY_ON_WITH_TIMEOUT(panel, panel->tiles().size() == Lights, LongWaitMs);
        KIV_TRY_ON_WITH_TIMEOUT(panel, panel->countText() == QStringLiteral("%1/%1").arg(Lights), LongWaitMs);
        if (pass == 0)
            pinSceneToHome();
    }

    void pagesOnABareWindowManager()
    {
        QVERIFY2(!KivAppCompositing::instance()->isActive(), "the display already has a compositing manager");
        walk(QStringLiteral("none"));
    }

    void pagesUnderACompositingManager()
    {
        KivTest::CompositingManager manager;
        QString error;
        QVERIFY2(manager.start(error), qPrintable(error));
        QTRY_VERIFY2_WITH_TIMEOUT(KivAppCompositing::instance()->isActive(), "the program did not notice the compositing manager", 20000);
        walk(QStringLiteral("xcompmgr"));
        manager.stop();
        QTRY_VERIFY2_WITH_TIMEOUT(!KivAppCompositing::instance()->isActive(), "the program did not notice the compositing manager leave", 20000);
    }

private:
    // Every page and dialog, each saved as <folder>/<page>.png; stops at the first failure.
    void walk(const QString &compositor)
    {
        folder = QStringLiteral("%1-%2").arg(QLatin1String(TourLangs[pass].code), compositor);
        const std::function<void()> steps[] = {
            [this] { homeWithAppliedScene(); },
            [this] { deviceEditor(); },
            [this] { discoveryDialog(); },
            [this] { scenePages(); },
            [this] { captureEditors(); },
            [this] { thirdPartyPage(); },
            [this] { settingsPages(); },
            [this] { trayMenu(); },
        };
        for (const auto &step : steps) {
            step();
            if (QTest::currentTestFailed())
                return;
            QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 10000);
        }
        QVERIFY(clickNavigatorButton(window->navigatorBar(), QStringLiteral("PAGENAME_HOME")));
    }

    // The main window's frame (or another window's) as the screen shows it, after the pending paints.
    bool shoot(const QString &page, int settleMs = 300, QWidget *shown = nullptr)
    {
        QTest::qWait(settleMs);
        const QString dir = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../screenshots/") + folder);
        QDir().mkpath(dir);
        const QRect frame = (shown ? shown : window.data())->frameGeometry();
        return QGuiApplication::primaryScreen()
            ->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
            .save(QDir(dir).filePath(page + QStringLiteral(".png")));
    }

    // Opens a dialog of type T with `open`, saves its screenshot and closes it again.
    template <typename T>
    void shootDialog(const QString &page, const std::function<void()> &open)
    {
        bool shown = false;
        whenModalShown<T>([&](T *, AppDialog *host) {
            const QPointer<QPropertyAnimation> slideIn = host->slideInAnimation();
            QTRY_VERIFY2_WITH_TIMEOUT(!slideIn || slideIn->state() == QAbstractAnimation::Stopped, qPrintable(page), 10000);
            shown = shoot(page);
            AppDialog::closeAllDialogs();
        });
        open();
        QTRY_VERIFY2_WITH_TIMEOUT(shown, qPrintable(page), LongWaitMs);
    }

    void showPage(const QString &name)
    {
        QVERIFY(clickNavigatorButton(window->navigatorBar(), name));
        // The pointer leaves the navigator, so that no button is shown hovered.
        QTest::mouseMove(window, QPoint(window->width() / 2, window->height() - 4));
    }

    void addAllLights()
    {
        bool added = false;
        QElapsedTimer sinceClick;
        whenModalShown<KivDeviceDiscoverDialog>([&](KivDeviceDiscoverDialog *dialog, AppDialog *host) {
            const auto closer = qScopeGuard([host] { host->reject(); });
            QTRY_COMPARE_WITH_TIMEOUT(dialog->view()->itemCount(), Lights, LongWaitMs);
            QTRY_VERIFY(dialog->addAllButton()->isClickable());
            folder = QStringLiteral("en-none");
            QVERIFY(shoot(QStringLiteral("discovery-found")));
            QTest::mouseClick(dialog->addAllButton(), Qt::LeftButton);
            sinceClick.start();
            QTest::mouseClick(dialog->finishButton(), Qt::LeftButton);
            added = true;
        });
        KIV_ALIVE(panel);
        QTest::mouseClick(panel->emptyViewAddButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(added, LongWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 10000);
        // My Lights while the added lights open their sessions: frames up to 1.5 s after the click.
        const std::pair<const char *, qint64> frames[] = {{"my-lights-after-add-all-1", 0},
                                                          {"my-lights-after-add-all-2", 1000},
                                                          {"my-lights-after-add-all-3", 1500}};
        for (const auto &frame : frames) {
            QVERIFY(shoot(QLatin1String(frame.first), int(qMax<qint64>(0, frame.second - sinceClick.elapsed()))));
            qInfo("%s: %lld ms after Add All, the card reads %s", frame.first, sinceClick.elapsed(),
                  qPrintable(panel ? panel->countText() : QString()));
        }
    }

    // A scene from a template with every light, pinned to Home as the editor offers by default.
    void pinSceneToHome()
    {
        showPage(QStringLiteral("PAGENAME_SCENE"));
        QPointer<KivAppScenePage> scenes = window->findChild<KivAppScenePage *>();
        QVERIFY(scenes);
        KIV_TRY_ON_WITH_TIMEOUT(scenes, scenes->isVisible() && scenes->isInitialised(), 10000);
        QPointer<TavrimelSceneModelShortcutCtrl> card = templateCard(scenes);
        QVERIFY2(card, "no card of the scene template");
        bool saved = false;
        whenModalShown<TavrimelSceneEditDialog>([&](TavrimelSceneEditDialog *editor, AppDialog *) {
            const auto closer = qScopeGuard([&saved] {
                if (!saved)
                    AppDialog::closeAllDialogs();
            });
            QCOMPARE(editor->getActionCtrls().size(), Lights);
            for (TavrimelSceneActionInfoEditCtrl *row : editor->getActionCtrls()) {
                QTRY_VERIFY(row->isVisible() && row->isInitialised());
                QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(row->width() / 3, row->height() / 2));
            }
            for (TavrimelSceneActionInfoEditCtrl *row : editor->getActionCtrls())
                QTRY_VERIFY(row->isChecked());
            QTRY_VERIFY(editor->getSaveButton()->isClickable());
            QTest::mouseClick(editor->getSaveButton(), Qt::LeftButton);
            QTRY_VERIFY(editor->isSaved());
            saved = true;
        });
        QTest::mouseClick(card, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(saved, LongWaitMs);
    }

    static TavrimelSceneModelShortcutCtrl *templateCard(KivAppScenePage *scenes)
    {
        for (TavrimelSceneModelShortcutCtrl *candidate : scenes->getModelListPage()->cards()) {
            if (candidate->getTemplateName() == SceneTemplate)
                return candidate;
        }
        return nullptr;
    }

    // Home with My Lights, the scene strip and the capture cards; the pinned scene's tile while it
    // applies, while it shows "applied", then at rest.
    void homeWithAppliedScene()
    {
        showPage(QStringLiteral("PAGENAME_HOME"));
        // The toast that told of the new scene would cover the strip.
        if (KivAppToastWidget *toast = getAppToast())
            toast->hide();
        QPointer<TavrimelScenesHomePageDisplayArea> strip =
            qobject_cast<TavrimelScenesHomePageDisplayArea *>(window->homePageWidget()->sceneStrip());
        QVERIFY(strip);
        KIV_TRY_ON_WITH_TIMEOUT(strip, strip->isVisible() && strip->getItems().size() == 1, 10000);
        QPointer<TavrimelSceneShortcutCtrl> tile = strip->getItems().first();
        KIV_TRY_ON(tile, tile->isVisible());
        QTest::mouseClick(tile, Qt::LeftButton);
        // The loading frames and the check mark show for a few ticks each: the pictures are taken
        // as soon as they are painted (on a loaded machine a later tick may be what they show).
        KIV_TRY_ON(tile, tile->getTickCount() > 0);
        QVERIFY(shoot(QStringLiteral("home-scene-applying"), 20));
        KIV_TRY_ON(tile, tile->getTickCount() > TavrimelSceneShortcutCtrl::LoadingTicks);
        QVERIFY(shoot(QStringLiteral("home-scene-applied"), 20));
        KIV_TRY_ON_WITH_TIMEOUT(tile, !tile->isApplying(), 10000);
        QTest::mouseMove(window, QPoint(window->width() / 2, window->height() - 4));
        QVERIFY(shoot(QStringLiteral("home")));
    }

    void deviceEditor()
    {
        KIV_ALIVE(panel);
        QPointer<KivDeviceShortcutCtrl> tile;
        for (KivDeviceShortcutCtrl *candidate : panel->tiles())
            tile = candidate->nameLabel()->text() == BulbName ? candidate : tile.data();
        QVERIFY2(tile, qPrintable(BulbName));
        shootDialog<KivDeviceEditDialog>(QStringLiteral("device-editor"),
                                         [tile] { QTest::mouseClick(tile->nameLabel(), Qt::LeftButton); });
    }

    void discoveryDialog()
    {
        KIV_ALIVE(panel);
        shootDialog<KivDeviceDiscoverDialog>(QStringLiteral("discovery"),
                                             [this] { QTest::mouseClick(panel->addButton(), Qt::LeftButton); });
    }

    void scenePages()
    {
        showPage(QStringLiteral("PAGENAME_SCENE"));
        QPointer<KivAppScenePage> scenes = window->findChild<KivAppScenePage *>();
        QVERIFY(scenes);
        KIV_TRY_ON_WITH_TIMEOUT(scenes, scenes->isVisible() && scenes->isInitialised(), 10000);
        QVERIFY(shoot(QStringLiteral("scenes")));
        QPointer<TavrimelSceneModelShortcutCtrl> card = templateCard(scenes);
        QVERIFY(card);
        shootDialog<TavrimelSceneEditDialog>(QStringLiteral("scene-editor"), [card] { QTest::mouseClick(card, Qt::LeftButton); });
    }

    // The live modes: the desktop card opens its editor (no light is set up for it), the music
    // card its editor, which is shown as the playing cover.
    void captureEditors()
    {
        showPage(QStringLiteral("PAGENAME_HOME"));
        QPointer<CapturerShortcutCtrl> desktop = qobject_cast<CapturerShortcutCtrl *>(window->homePageWidget()->desktopCard());
        QVERIFY(desktop);
        KIV_TRY_ON_WITH_TIMEOUT(desktop, desktop->isVisible(), 10000);
        shootDialog<DesktopCapturerEditDialog>(QStringLiteral("desktop-capture-editor"), [desktop] {
            QTest::mouseClick(desktop, Qt::LeftButton, Qt::NoModifier, desktop->bodyRect().center());
        });
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 10000);

        QPointer<CapturerShortcutCtrl> music = qobject_cast<CapturerShortcutCtrl *>(window->homePageWidget()->audioCard());
        QVERIFY(music);
        TavrimelAppRunMgr *runMgr = window->runManager();
        QTest::mouseClick(music, Qt::LeftButton, Qt::NoModifier, music->pillRect().center().toPoint());
        QPointer<AudioCapturerEditDialog> editor;
        QTRY_VERIFY_WITH_TIMEOUT((editor = qobject_cast<AudioCapturerEditDialog *>(runMgr->getPlayingCover())) && editor->isVisible(), 10000);
        // The editor lists its lights once it has been laid out.
        KIV_TRY_ON_WITH_TIMEOUT(editor, musicRowsShown(editor), 10000);
        QVERIFY(shoot(QStringLiteral("music-editor")));
        musicWithoutSoundOutput(editor);
        if (QTest::currentTestFailed())
            return;
        QTest::mouseClick(editor->backButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(runMgr->getPlayingCover() == nullptr, 10000);
    }

    // No sound server runs beside the tour: music played with a light says that there is no sound
    // output. The light is played, stopped and left out again, as the tour found it.
    void musicWithoutSoundOutput(const QPointer<AudioCapturerEditDialog> &editor)
    {
        QPointer<KivDeviceSelectCtrl> row = editor->audioDevicesPage()->getRows().first();
        QVERIFY2(!row->isChecked(), "the music editor starts with a light already chosen");
        QTest::mouseClick(row, Qt::LeftButton);
        KIV_TRY_ON(row, row->isChecked());
        KIV_ALIVE(editor);
        // The editor plays by itself once its first light is chosen; a press on play as well would
        // stop it again (the button toggles as its press animation ends).
        QPointer<AudioCapturerPlayButton> play = editor->strip()->playButton();
        KIV_TRY_ON(play, play->isChecked());
        KIV_TRY_ON_WITH_TIMEOUT(editor, editor->strip()->hasNoSoundSource(), LongWaitMs);
        QVERIFY(shoot(QStringLiteral("music-no-sound-output")));
        KIV_ALIVE(play);
        QTest::mouseClick(play, Qt::LeftButton);
        KIV_TRY_ON(play, !play->isChecked());
        KIV_ALIVE(row);
        // A press on the row only chooses its light; its check box leaves it out again.
        QTest::mouseClick(row->getCheckBox(), Qt::LeftButton);
        KIV_TRY_ON(row, !row->isChecked());
    }

    static bool musicRowsShown(AudioCapturerEditDialog *editor)
    {
        const QList<KivDeviceSelectCtrl *> rows = editor->audioDevicesPage()->getRows();
        return rows.size() == Lights
               && std::all_of(rows.cbegin(), rows.cend(), [](KivDeviceSelectCtrl *row) { return row->isVisible() && row->isInitialised(); });
    }

    void thirdPartyPage()
    {
        showPage(QStringLiteral("PAGENAME_THIRDPARTY"));
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<KivAppThirdPartyPage *>() && window->findChild<KivAppThirdPartyPage *>()->isVisible(), 10000);
        QVERIFY(shoot(QStringLiteral("third-party")));
    }

    // The About page's tabs: FAQ, Options, Update and About.
    void settingsPages()
    {
        showPage(QStringLiteral("PAGENAME_ABOUT"));
        QPointer<KivAppAboutPage> about = window->findChild<KivAppAboutPage *>();
        QVERIFY(about);
        KIV_TRY_ON_WITH_TIMEOUT(about, about->isVisible(), 10000);
        const QPair<QString, QString> tabs[] = {{QStringLiteral("FAQ"), QStringLiteral("settings-faq")},
                                                {QStringLiteral("Configration"), QStringLiteral("settings-options")},
                                                {QStringLiteral("UPDATE"), QStringLiteral("settings-update")},
                                                {QStringLiteral("ABOUT"), QStringLiteral("settings-about")}};
        for (const auto &tab : tabs) {
            KIV_ALIVE(about);
            QVERIFY2(clickNavigatorButton(about->navigator(), tab.first), qPrintable(tab.first));
            QTest::mouseMove(window, QPoint(window->width() / 2, window->height() - 4));
            QVERIFY(shoot(tab.second));
            if (tab.second == QStringLiteral("settings-options"))
                languageList(about);
        }
    }

    // The Options tab's language list, open over the tab.
    void languageList(KivAppAboutPage *about)
    {
        QPointer<KivOptionLangSelectMenu> menu = about->findChild<KivOptionLangSelectMenu *>();
        QVERIFY2(menu, "no language list");
        auto *button = qobject_cast<QToolButton *>(menu->parentWidget());
        QVERIFY2(button, "the language list has no button");
        // The button opens it in a nested event loop; the list places itself above the button.
        menu->popup(button->mapToGlobal(QPoint(0, 0)));
        KIV_TRY_ON_WITH_TIMEOUT(menu, menu->isVisible(), 10000);
        const bool shot = shoot(QStringLiteral("settings-language-list"));
        KIV_ALIVE(menu);
        menu->hide();
        QVERIFY(shot);
    }

    // The tray icon's menu, opened beside the window as the tray would open it (a test display
    // has no tray).
    void trayMenu()
    {
        QPointer<TavrimelAppTrayMenu> menu = app->systemTrayMenu();
        QVERIFY2(menu, "no tray menu");
        menu->popup(window->geometry().center());
        KIV_TRY_ON_WITH_TIMEOUT(menu, menu->isVisible(), 10000);
        const bool shot = shoot(QStringLiteral("tray-menu"), 300, menu);
        KIV_ALIVE(menu);
        menu->hide();
        QVERIFY(shot);
    }

    const QPointer<TavrimelAppBootstrap> app;
    const QPointer<TavrimelAppMainWindow> window;
    QSignalSpy *readied;
    const int pass;
    QPointer<KivAppDeviceRunMgrPage> panel;
    KivTest::LightSimulator lights;
    QString folder;
};

int main(int argc, char **argv)
{
    // The program and its children send discovery: never onto this machine's own network.
    if (!KivTest::insideTestLan()) {
        std::fprintf(stderr, "kiv_tour_hub: runs only inside the test LAN (scripts/testlan.sh)\n");
        return 2;
    }
    int failures = 0;
    const int code = runTavrimelApp(argc, argv, [&failures](TavrimelAppBootstrap *app, int pass) {
        auto *readied = new QSignalSpy(getTavrimelAppRunMgr(), &TavrimelAppRunMgr::onAppReadyed);
        QTimer::singleShot(0, app, [app, readied, pass, &failures] {
            const auto leave = qScopeGuard([readied] { delete readied; });
            PageTour tour(app, readied, pass);
            const QString report = QDir(QCoreApplication::applicationDirPath())
                                       .absoluteFilePath(QStringLiteral("../screenshots/tour-report-%1.txt").arg(pass));
            QDir().mkpath(QFileInfo(report).path());
            const int failed = QTest::qExec(&tour, {QCoreApplication::applicationFilePath(), QStringLiteral("-o"), report + QStringLiteral(",txt"),
                                                    QStringLiteral("-o"), QStringLiteral("-,txt")});
            failures += failed;
            if (failed == 0 && pass + 1 < Passes) {
                setAppLang(TourLangs[pass + 1].id);
                restartApp(QStringLiteral("page tour"));
                return;
            }
            app->trayAction_exitClick();
        });
    });
    return failures > 0 ? 1 : code;
}

#include "kiv_tour_hub.moc"
