// The journey program: TavrimelHub's own entry, with a journey that drives its main window step
// by step from inside its event loop, as a user would, next to simulated lights in the test LAN.
// tst_journey_e2e runs it from a copy of the program folder under the program's name.

#include "screenshots.h"
#include "kivappkittestsupport.h"
#include "lightsimulator.h"

#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "tavrimelappentry.h"
#include "tavrimelappmainwindow.h"
#include "tavrimelappsplashscreen.h"
#include "tavrimeldevice/kivappdevicerunmgrpage.h"
#include "tavrimeldevice/kivdeviceactioninfoeditctrl.h"
#include "tavrimeldevice/kivdevicediscoverdialog.h"
#include "tavrimeldevice/kivdeviceeditdialog.h"
#include "tavrimeldevice/kivdevicepowerswitchctrl.h"
#include "tavrimeldevice/kivdeviceshortcutctrl.h"
#include "tavrimeldevice/tavrimelactioninfoeditslider.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivappcommon/kivappnamelineedit.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTime>
#include <QTimer>
#include <QtTest>

#include <csignal>

using namespace TavrimelApp;

namespace {

constexpr int LongWaitMs = 90000;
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

QJsonObject mainState(KivTest::LightSimulator &lights, const QString &did)
{
    return lights.state(did).value(QStringLiteral("main")).toObject();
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
    void init() { qInfo("step begins at %s", qPrintable(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")))); }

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
        QTest::mouseClick(panel->emptyViewAddButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(shown, LongWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(panel->tiles().size(), 3, LongWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(panel->countText(), QStringLiteral("3/3"), LongWaitMs);
        QVERIFY(shoot(QStringLiteral("02-my-lights")));
    }

    // 3: the bulb's tile switches it off; the device editor renames it and sets its brightness.
    void bulbSwitchedRenamedDimmed()
    {
        KivDeviceShortcutCtrl *tile = tileOf(dids.at(0));
        QVERIFY(tile);
        KivDeviceToogleButton *toggle = tile->powerSwitch()->toggles().value(0);
        QVERIFY(toggle);
        QTRY_COMPARE_WITH_TIMEOUT(toggle->state(), int(KivDeviceToogleButton::PoweredOn), LongWaitMs);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(mainState(lights, dids.at(0)).value(QStringLiteral("power")).toBool(), false, 10000);

        bool edited = false;
        whenModalShown<KivDeviceEditDialog>([&](KivDeviceEditDialog *editor, AppDialog *host) {
            const auto closer = qScopeGuard([host] { host->reject(); });
            KivAppNameLineEdit *name = editor->nameField();
            host->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(host));
            QTest::mouseClick(name->viewport(), Qt::LeftButton);
            QTRY_VERIFY(name->isEditing());
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(name, QStringLiteral("Reading lamp"));
            QTest::keyClick(name, Qt::Key_Return);
            QTRY_COMPARE_WITH_TIMEOUT(lights.state(dids.at(0)).value(QStringLiteral("name")).toString(),
                                      QStringLiteral("Reading lamp"), LongWaitMs);
            QLineEdit *bright = editor->actionPage()->editor(0)->brightRow()->valueField();
            QTRY_VERIFY(bright->isEnabled());
            bright->selectAll();
            QTest::keyClicks(bright, QStringLiteral("35"));
            QTest::keyClick(bright, Qt::Key_Return);
            QTRY_COMPARE_WITH_TIMEOUT(mainState(lights, dids.at(0)).value(QStringLiteral("bright")).toInt(), 35, LongWaitMs);
            edited = shoot(QStringLiteral("03-device-editor"));
        });
        QTest::mouseClick(tile, Qt::LeftButton, Qt::NoModifier, QPoint(320, 40));
        QTRY_VERIFY_WITH_TIMEOUT(edited, LongWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeModalWidget() == nullptr, 10000);
    }

    // 10: supervision brings back a killed capture program, and a killed daemon host without the
    // lights leaving My Lights.
    void killedChildrenComeBack()
    {
        for (const QString &name : {CapturerName, DaemonName}) {
            const qint64 before = childPid(name);
            QVERIFY2(before > 0, qPrintable(name));
            QCOMPARE(::kill(pid_t(before), SIGKILL), 0);
            QTRY_VERIFY2_WITH_TIMEOUT(childPid(name) > 0 && childPid(name) != before, qPrintable(name), 15000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(panel->countText(), QStringLiteral("3/3"), LongWaitMs);
        QCOMPARE(panel->tiles().size(), 3);
    }

private:
    KivDeviceShortcutCtrl *tileOf(const QString &did) const
    {
        for (KivDeviceShortcutCtrl *tile : panel->tiles()) {
            if (tile->lightId() == did)
                return tile;
        }
        return nullptr;
    }

    TavrimelAppMainWindow *window;
    const bool splashShown;
    QSignalSpy *readied;
    KivAppDeviceRunMgrPage *panel = nullptr;
    KivTest::LightSimulator lights;
    QStringList dids;
};

int main(int argc, char **argv)
{
    int failures = 0;
    const int code = runTavrimelApp(argc, argv, [&failures](TavrimelAppMainWindow *window, int pass) {
        if (pass != 0)
            return;
        bool splashShown = false;
        for (QWidget *widget : QApplication::topLevelWidgets())
            splashShown = splashShown || (qobject_cast<TavrimelAppSplashScreen *>(widget) && widget->isVisible());
        auto *readied = new QSignalSpy(getTavrimelAppRunMgr(), &TavrimelAppRunMgr::onAppReadyed);
        // The journey runs inside the program's event loop; at its end the user leaves from the tray.
        QTimer::singleShot(0, window, [window, splashShown, readied, &failures] {
            Journey journey(window, splashShown, readied);
            // The report goes to a file too: the test prints it even when this run is cut short.
            const QString report = KivTest::screenshotPath(QStringLiteral("journey-report.txt"));
            failures = QTest::qExec(&journey, {QCoreApplication::applicationFilePath(), QStringLiteral("-o"),
                                               report + QStringLiteral(",txt"), QStringLiteral("-o"), QStringLiteral("-,txt")});
            delete readied;
            window->trayAction_exitClick();
        });
    });
    return failures > 0 ? 1 : code;
}

#include "kiv_journey_hub.moc"
