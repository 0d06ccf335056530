#include "compositingmanager.h"
#include "kivappkittestsupport.h"
#include "kivappcommon/kivappcompositing.h"
#include "kivappcommon/kivapptoastwidget.h"
#include "kivappcommon/kivmessagebox.h"
#include "kivapprunmgr/kivappdamagedlightcachenotice.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"
#include "tavrimelscene/tavrimelscenerunmgr.h"

#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <optional>

using namespace TavrimelApp;

namespace {

// What the X server shows in an area of the screen, after any compositing.
QImage screenArea(const QRect &global)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, global.x(), global.y(), global.width(), global.height()).toImage();
}

QRgb screenPixel(const QPoint &global)
{
    return screenArea(QRect(global, QSize(1, 1))).pixel(0, 0);
}

QString describe(QRgb pixel)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

QString describe(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

bool isNear(QRgb pixel, const QColor &expected)
{
    constexpr int Tolerance = 8;
    return qAbs(qRed(pixel) - expected.red()) <= Tolerance && qAbs(qGreen(pixel) - expected.green()) <= Tolerance
        && qAbs(qBlue(pixel) - expected.blue()) <= Tolerance;
}

// Where an image has a text's colour (its glyphs, and a warning's frame), and in how many pixels.
struct Ink
{
    QRect bounds;
    int pixels = 0;
};

Ink findInk(const QImage &image, const QColor &colour)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isNear(image.pixel(x, y), colour)) {
                ink.bounds |= QRect(x, y, 1, 1);
                ++ink.pixels;
            }
        }
    }
    return ink;
}

constexpr int English = 1033;
constexpr int Arabic = 1025;

// What the program does at its start for a light cache that the daemon host kept aside; with
// `markerBlocked`, a folder lies where the program notes that it told of it.
bool tellDamagedLightCache(bool markerBlocked = false)
{
    QTemporaryDir above;
    const QDir folder(above.filePath(QStringLiteral("localcache")));
    if (!above.isValid() || !QDir().mkpath(folder.path()))
        return false;
    if (markerBlocked && !QDir().mkpath(folder.filePath(QStringLiteral("kivlocalcache.db3.told"))))
        return false;
    QFile copy(folder.filePath(QStringLiteral("kivlocalcache.db3.damaged-20261214-080000")));
    if (!copy.open(QIODevice::WriteOnly))
        return false;
    copy.close();
    return KivAppDamagedLightCacheNotice(folder.path()).tell();
}

enum class ToastPath { UnsavedLights, UnsavedLightsShownAgain, DamagedLightCache, DamagedLightCacheMarkerBlocked,
                       ScenesThenDamagedLightCache, Plain };

} // namespace

// Translucent windows on a desktop with and without a compositing manager: never black.
class TstKivAppCompositing : public QObject
{
    Q_OBJECT

    QTranslator m_translator;

private slots:
    void initTestCase()
    {
        initAppFont();
        QVERIFY(m_translator.load(QStringLiteral(":/i18n/TavrimelApp_en.qm")));
        QCoreApplication::installTranslator(&m_translator);
        QVERIFY2(!KivAppCompositing::instance()->isActive(), "the test display already has a compositing manager");
    }

    // Each case makes its own toast, on the desktop it has.
    void cleanup() { disposeAppToast(); }

    void translucentWindowsAreNeverBlack_data()
    {
        QTest::addColumn<bool>("compositing");
        QTest::newRow("no compositing manager") << false;
        QTest::newRow("xcompmgr") << true;
    }

    void translucentWindowsAreNeverBlack()
    {
        QFETCH(bool, compositing);
        const QString name = compositing ? QStringLiteral("xcompmgr") : QStringLiteral("none");
        KivTest::CompositingManager manager;
        if (compositing) {
            QString error;
            QVERIFY2(manager.start(error), qPrintable(error));
            QTRY_VERIFY2_WITH_TIMEOUT(KivAppCompositing::instance()->isActive(),
                                      "the program did not notice the compositing manager", 20000);
        }
        KitDoubles doubles;
        TestMainWindow main;
        QVERIFY(QTest::qWaitForWindowExposed(&main.window));
        const QColor windowColour(38, 42, 56);
        // The host dims the window it covers by 153 of 255.
        const QColor dimmed(windowColour.red() * 102 / 255, windowColour.green() * 102 / 255, windowColour.blue() * 102 / 255);
        const QPoint outsideFrame = main.window.geometry().topLeft() + QPoint(60, 120);
        QRgb hostPixel = 0;
        QRgb toastCorner = 0;
        // The toast's rounded corner shows either what lies under it (under a compositing manager
        // the dimmed window, itself dark) or its own colour; black is neither.
        const auto cornerShown = [&dimmed](QRgb corner) { return isNear(corner, dimmed) || qGray(corner) > 20; };
        whenModalShown<KivMessageBox>([&](KivMessageBox *box, AppDialog *host) {
            const auto closer = qScopeGuard([box] { box->reject(); });
            QTRY_COMPARE(host->geometry(), main.window.geometry());
            QTRY_VERIFY_WITH_TIMEOUT(isNear(hostPixel = screenPixel(outsideFrame), dimmed), 10000);
            showAppToastFor(QStringLiteral("Three lights added"), AppToastPlain, 30);
            KivAppToastWidget *toast = getAppToast();
            QVERIFY(QTest::qWaitForWindowExposed(toast));
            QTRY_VERIFY_WITH_TIMEOUT(cornerShown(toastCorner = screenPixel(toast->geometry().topLeft() + QPoint(1, 1))), 10000);
            QGuiApplication::primaryScreen()
                ->grabWindow(0, main.window.x(), main.window.y(), main.window.width(), main.window.height())
                .save(screenshotPath(QStringLiteral("compositing_%1_dialog_host.png").arg(name)));
            toast->hide();
        });
        showAppQuestionBox(QStringLiteral("Delete the scene \"Evening\"?"), QStringLiteral("Delete"));
        QVERIFY2(isNear(hostPixel, dimmed),
                 qPrintable(QStringLiteral("host shows %1, not the dimmed window %2").arg(describe(hostPixel), describe(dimmed.rgb()))));
        QVERIFY2(cornerShown(toastCorner), qPrintable(QStringLiteral("toast corner is %1").arg(describe(toastCorner))));
    }

    // The toasts the program shows, with the main window up or (at the start, where the damaged
    // light cache is told) registered but not shown yet, on a hidden toast or replacing a shown
    // one: the window's shape lies inside it and takes in the label, and the label's text is on
    // the screen as the toast draws it.
    void toastDrawnWholeWithoutCompositing_data()
    {
        QTest::addColumn<int>("path");
        QTest::addColumn<int>("langId");
        QTest::addColumn<bool>("windowUp");
        const auto row = [](const char *name, ToastPath path, int langId, bool windowUp) {
            QTest::newRow(name) << int(path) << langId << windowUp;
        };
        row("unsaved_lights_en", ToastPath::UnsavedLights, English, true);
        row("unsaved_lights_ar", ToastPath::UnsavedLights, Arabic, true);
        row("unsaved_lights_shown_again_en", ToastPath::UnsavedLightsShownAgain, English, true);
        row("damaged_light_cache_at_start_en", ToastPath::DamagedLightCache, English, false);
        row("damaged_light_cache_at_start_ar", ToastPath::DamagedLightCache, Arabic, false);
        row("damaged_light_cache_marker_blocked_en", ToastPath::DamagedLightCacheMarkerBlocked, English, false);
        row("damaged_light_cache_marker_blocked_ar", ToastPath::DamagedLightCacheMarkerBlocked, Arabic, false);
        row("damaged_scenes_and_light_cache_at_start_ar", ToastPath::ScenesThenDamagedLightCache, Arabic, false);
        row("plain_one_line_en", ToastPath::Plain, English, true);
    }

    void toastDrawnWholeWithoutCompositing()
    {
        QFETCH(int, path);
        QFETCH(int, langId);
        QFETCH(bool, windowUp);
        QTRY_VERIFY2_WITH_TIMEOUT(!KivAppCompositing::instance()->isActive(),
                                  "the program did not notice an earlier compositing manager leave", 20000);
        const ShownAppLanguage language(langId);
        QVERIFY(language.loaded());
        // The program's main window before it is placed and shown: its least size at the origin.
        QWidget notUpYet;
        notUpYet.setMinimumSize(1200, 800);
        std::optional<TestMainWindow> main;
        if (windowUp) {
            main.emplace();
            QVERIFY(QTest::qWaitForWindowExposed(&main->window));
        } else {
            setMainWindow(&notUpYet);
        }
        const auto unregister = qScopeGuard([&notUpYet] { clearMainWindow(&notUpYet); });
        const QString folder = QStringLiteral("/home/someone/.local/share/Tavrimel/TavrimelHub/localcache/");
        QColor ink(255, 188, 109);
        switch (ToastPath(path)) {
        case ToastPath::UnsavedLightsShownAgain:
            // The toast of an earlier message, hidden when its time ran out.
            showAppToastFor(QStringLiteral("Three lights added"), AppToastPlain, 30);
            QVERIFY(QTest::qWaitForWindowExposed(getAppToast()));
            getAppToast()->hide();
            [[fallthrough]];
        case ToastPath::UnsavedLights:
            showAppToastFor(KivAppDaemonConnectRunMgr::unsavedLightsMessage(folder + QStringLiteral("kivlocalcache.db3")),
                            AppToastWarning, KivAppDaemonConnectRunMgr::UnsavedLightsToastSeconds);
            break;
        case ToastPath::ScenesThenDamagedLightCache:
            // The scene store tells of its own damaged file first; the light cache's notice joins it.
            showAppToastBelowShown(TavrimelSceneRunMgr::tr("Your scenes could not be read. The damaged file was kept as %1.")
                                       .arg(getLeftToRightText(folder + QStringLiteral("kivapplocalcache.db3.damaged-20261214-080000"))),
                                   AppToastWarning, 10);
            QTRY_VERIFY(getAppToast()->isVisible());
            QVERIFY(tellDamagedLightCache());
            break;
        case ToastPath::DamagedLightCache:
            QVERIFY(tellDamagedLightCache());
            break;
        case ToastPath::DamagedLightCacheMarkerBlocked:
            QVERIFY(tellDamagedLightCache(true));
            break;
        case ToastPath::Plain:
            ink = Qt::white;
            showAppToastFor(QStringLiteral("Three lights added"), AppToastPlain, 30);
            break;
        }
        KivAppToastWidget *toast = getAppToast();
        QTRY_VERIFY(toast->isVisible());
        const QLabel *label = toast->findChild<QLabel *>();
        const QRegion shape = toast->mask();
        // The label less its rounded corners.
        const QRect inner = label->geometry().adjusted(10, 10, -10, -10);
        QVERIFY2(!shape.isEmpty() && toast->rect().contains(shape.boundingRect()) && shape.contains(inner.topLeft())
                     && shape.contains(inner.bottomRight()),
                 qPrintable(QStringLiteral("shape %1 in a window of %2 with its label at %3")
                                .arg(describe(shape.boundingRect()), describe(toast->rect()), describe(label->geometry()))));
        QVERIFY(QTest::qWaitForWindowExposed(toast));
        const Ink drawn = findInk(toast->grab(label->geometry()).toImage(), ink);
        QVERIFY(drawn.pixels > 0);
        // The whole screen, where nothing else has the text's colour: a window shown again may learn
        // its place from the window manager later than it is drawn there.
        QImage screen;
        Ink shown;
        const auto textShown = [&] {
            screen = screenArea(QGuiApplication::primaryScreen()->geometry());
            shown = findInk(screen, ink);
            return shown.pixels >= drawn.pixels * 9 / 10;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(textShown(),
                                  qPrintable(QStringLiteral("%1 of the label's %2 text pixels on the screen")
                                                 .arg(shown.pixels)
                                                 .arg(drawn.pixels)),
                                  10000);
        QVERIFY(screen.copy(shown.bounds.adjusted(-60, -60, 60, 60) & screen.rect())
                    .save(screenshotPath(QStringLiteral("compositing_none_toast_%1.png").arg(QString::fromLatin1(QTest::currentDataTag())))));
    }

    // The program follows the manager going away as well as coming.
    void followsTheManagerLeaving()
    {
        {
            KivTest::CompositingManager manager;
            QString error;
            QVERIFY2(manager.start(error), qPrintable(error));
            QTRY_VERIFY2_WITH_TIMEOUT(KivAppCompositing::instance()->isActive(),
                                      "the program did not notice the compositing manager", 20000);
        }
        QTRY_VERIFY2_WITH_TIMEOUT(!KivAppCompositing::instance()->isActive(),
                                  "the program did not notice the compositing manager leave", 20000);
    }
};

QTEST_MAIN(TstKivAppCompositing)
#include "tst_kivappcompositing.moc"
