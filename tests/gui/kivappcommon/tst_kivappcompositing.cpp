#include "compositingmanager.h"
#include "kivappkittestsupport.h"
#include "kivappcommon/kivappcompositing.h"
#include "kivappcommon/kivapptoastwidget.h"
#include "kivappcommon/kivmessagebox.h"

#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTranslator>

using namespace TavrimelApp;

namespace {

// What the X server shows at a point of the screen, after any compositing.
QRgb screenPixel(const QPoint &global)
{
    return QGuiApplication::primaryScreen()->grabWindow(0, global.x(), global.y(), 1, 1).toImage().pixel(0, 0);
}

QString describe(QRgb pixel)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

bool isNear(QRgb pixel, const QColor &expected)
{
    constexpr int Tolerance = 8;
    return qAbs(qRed(pixel) - expected.red()) <= Tolerance && qAbs(qGreen(pixel) - expected.green()) <= Tolerance
        && qAbs(qBlue(pixel) - expected.blue()) <= Tolerance;
}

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
