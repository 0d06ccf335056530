// The control-flag dialog against the daemon host and three simulated lights that carry the
// capture flag: which commands closing sends, what the daemon then publishes, and the app mode
// put back on close.

#include "tavrimelappenums.h"
#include "../kivappcommon/kivappkittestsupport.h"
#include "devicetestrig.h"
#include "kivappcommon/kivapptoastwidget.h"
#include "kivappcommon/kivdevicesselectpage.h"
#include "kivappcommon/kivmessagebox.h"
#include "tavrimeldevice/ikivappmodeholder.h"
#include "tavrimeldevice/kivctrlflageditdialog.h"

#include <QApplication>
#include <QTimer>
#include <QRegularExpression>
#include <QtTest>

#include <functional>

using namespace TavrimelApp;
using KivTest::DeviceTestRig;

namespace {

// Upper bound for each polled wait on the daemon. The QTRY macros return as soon as their
// condition holds, so the full minute is spent only when a test fails.
constexpr int kLongWaitMs = 60000;
constexpr int kCaptureFlag = TavrimelApp::CtrlFlagDesktopCapture;

// Smallest concrete dialog the tests can open: it supplies the title and the flag and leaves
// selection, saving and restoring to the base class.
class CaptureFlagDialog : public KivCtrlFlagEditDialog
{
    Q_OBJECT

public:
    CaptureFlagDialog(bool pageMode, IKivAppModeHolder *appMode)
        : KivCtrlFlagEditDialog(pageMode, false, appMode)
    {
    }
    QString title() override { return QStringLiteral("Lights for screen capture"); }
    int ctrlFlag() override { return kCaptureFlag; }
};

// Keeps the app mode in a plain public field, so a test can preset it before a dialog is built and
// read what the dialog wrote back on closing.
class RecordingAppMode : public IKivAppModeHolder
{
public:
    int getAppMode() const override { return mode; }
    void setAppMode(int value) override { mode = value; }
    int mode = 0;
};

// Looks only at log lines from index `from` on. Callers take the line count just before the dialog
// runs, so with 40 lines logged earlier, mid(40) starts at the first line written afterwards and
// the commands sent by init() stay out.
QStringList flagCommands(const LogCapture &logs, int from)
{
    QStringList found;
    for (const QString &line : logs.lines().mid(from)) {
        if (line.startsWith(QLatin1String("setAllowCtrlFlag [light:")))
            found << line;
    }
    return found;
}

// The light model resends the flags a light already has when a stale update from the daemon
// crosses them; only a command that takes the flag away changes what the user sees.
QStringList flagCommandsClearing(const LogCapture &logs, int from, int flag)
{
    static const QRegularExpression value(QStringLiteral("\\[allowCtrlFlag:(\\d+)\\]"));
    QStringList found;
    for (const QString &line : flagCommands(logs, from)) {
        const QRegularExpressionMatch match = value.match(line);
        // A command without a readable value counts as clearing, so a changed log format fails the
        // untouched test instead of slipping through. For a flag of 4, a value of 6 still holds
        // the bit and is skipped, while 2 gives 2 & 4 = 0 and is collected.
        if (!match.hasMatch() || !(match.captured(1).toInt() & flag))
            found << line;
    }
    return found;
}

} // namespace

class TestKivCtrlFlagEditDialogNet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void untouchedDialogSendsNothing_data();
    void untouchedDialogSendsNothing();
    void savingClearsOneLight();
    void cancelRestoresPreviewedFlags();
    void refreshAfterShowKeepsTheSnapshot();
    void saveWithoutBridgeClosesAndTells();

private:
    // Runs the dialog modally; `action` runs once it is shown, with its device page built.
    int runDialog(CaptureFlagDialog &dialog, std::function<void(CaptureFlagDialog *)> action);
    // Reads what the daemon has published, not the light model. The two may differ for a while
    // after a command, so tests that expect a change poll this.
    bool flagInTopology(int light) const
    {
        return rig.node(DeviceTestRig::Light(light)).value("allowctrl").toInt() & kCaptureFlag;
    }

    DeviceTestRig rig;
    // Each dialog gets a pointer to this holder. As a fixture member it outlives the dialogs,
    // which are locals of the test methods.
    RecordingAppMode appMode;
    KitDoubles doubles;
    // Every question box the dialogs ask is counted and answered with cancel.
    QTimer questionWatcher;
    // Reset by init() before each test and raised only by the watcher's timeout handler.
    int questions = 0;
};

void TestKivCtrlFlagEditDialogNet::initTestCase()
{
    KIV_REQUIRE_TESTLAN();
    QString error;
    QVERIFY2(rig.start(KivTest::deviceTestFile(QStringLiteral("bridge_lights.json")), error), qPrintable(error));
    InitTavrimelConnectRunMgr(&rig.deviceHost);
    QTRY_VERIFY_WITH_TIMEOUT(IsTavrimelConnectRunMgrReady(), kLongWaitMs);
    QVERIFY(GetTavrimelConnectRunMgr()->beginDiscover(120));
    // All three lights have to be listed before the loop below looks up their models by index and
    // registers them.
    QTRY_COMPARE_WITH_TIMEOUT(DeviceTestRig::listedIds(false).size(), 3, kLongWaitMs);
    for (int i = 0; i < rig.dids.size(); ++i)
        rig.model(DeviceTestRig::Light(i))->setRegistered(true);
    QTRY_VERIFY_WITH_TIMEOUT(rig.allRegisteredAndConnected(), kLongWaitMs);
    // exec() blocks the test method, but its event loop still fires timers, so polling can answer
    // a question box that opens on top of the dialog.
    questionWatcher.setInterval(5);
    connect(&questionWatcher, &QTimer::timeout, this, [this]() {
        auto *host = qobject_cast<AppDialog *>(QApplication::activeModalWidget());
        auto *box = host ? qobject_cast<KivMessageBox *>(host->content()) : nullptr;
        // A box that is still fading in is left for a later tick, and one already closing is not
        // counted a second time.
        if (!box || host->windowOpacity() < 1.0 || host->isClosing())
            return;
        ++questions;
        box->reject();
    });
    questionWatcher.start();
}

void TestKivCtrlFlagEditDialogNet::cleanupTestCase()
{
    QVERIFY(rig.stop());
}

// Every light carries the flag, in the model and in the daemon's topology.
void TestKivCtrlFlagEditDialogNet::init()
{
    for (int i = 0; i < rig.dids.size(); ++i) {
        TavrimelDeviceAppInfo *light = rig.model(DeviceTestRig::Light(i));
        // Needed because tests change the shared lights: savingClearsOneLight() leaves the bulb
        // without its flag. A light that still has it is sent nothing here.
        if (!light->hasAllowCtrlFlag(kCaptureFlag))
            light->setAllowCtrlFlag(kCaptureFlag, true);
        QTRY_VERIFY_WITH_TIMEOUT(flagInTopology(i), kLongWaitMs);
    }
    appMode.mode = kCaptureFlag;
    questions = 0;
}

// The hook must be registered before exec(), which returns only once the dialog has closed, so
// every action has to end in accept() or reject(). Actions may capture test locals by reference,
// since those are still alive until exec() returns.
int TestKivCtrlFlagEditDialogNet::runDialog(CaptureFlagDialog &dialog, std::function<void(CaptureFlagDialog *)> action)
{
    whenModalShown<CaptureFlagDialog>([action](CaptureFlagDialog *content, AppDialog *) { action(content); });
    return dialog.exec(getMainWindow());
}

void TestKivCtrlFlagEditDialogNet::untouchedDialogSendsNothing_data()
{
    QTest::addColumn<bool>("pageMode");
    QTest::newRow("side panel") << false;
    QTest::newRow("page") << true;
}

void TestKivCtrlFlagEditDialogNet::untouchedDialogSendsNothing()
{
    QFETCH(bool, pageMode);
    TestMainWindow window;
    CaptureFlagDialog dialog(pageMode, &appMode);
    QCOMPARE(dialog.appModeAtOpening(), kCaptureFlag);
    const int from = rig.logs.lines().size();
    runDialog(dialog, [&](CaptureFlagDialog *content) {
        QCOMPARE(content->flaggedIdsAtOpening(), rig.dids);
        QCOMPARE(content->devicesSelectPage()->getSelectedCount(), 3);
        QVERIFY(!content->isChanged());
        // A preview switched the program into another mode meanwhile.
        appMode.setAppMode(4);
        content->reject();
    });
    QCOMPARE(questions, 0);
    const QStringList clearing = flagCommandsClearing(rig.logs, from, kCaptureFlag);
    QVERIFY2(clearing.isEmpty(), qPrintable(clearing.join(QLatin1Char('\n'))));
    // The action left the holder at 4, so this checks that closing wrote back the mode read when
    // the dialog was constructed.
    QCOMPARE(appMode.getAppMode(), kCaptureFlag);
    if (pageMode) {
        // The dialog lives on the stack, so its child widgets can still be inspected after it has
        // closed.
        QVERIFY(dialog.sideWidget());
        QCOMPARE(dialog.findChild<QFrame *>(QStringLiteral("desktopEditFrame"))->width(), 520);
    }
}

void TestKivCtrlFlagEditDialogNet::savingClearsOneLight()
{
    TestMainWindow window;
    CaptureFlagDialog dialog(false, &appMode);
    const int from = rig.logs.lines().size();
    const int result = runDialog(dialog, [](CaptureFlagDialog *content) {
        // The same index picks the row here and the id in rig.dids below, so the page must list
        // the lights in the rig's order.
        content->devicesSelectPage()->getRows().at(DeviceTestRig::Bulb)->setChecked(false);
        QVERIFY(content->isChanged());
        content->accept();
    });
    QCOMPARE(result, 1);
    const QStringList commands = flagCommandsClearing(rig.logs, from, kCaptureFlag);
    // The bridge may repeat the flags until the topology shows them; no other light loses its flag.
    QVERIFY(!commands.isEmpty());
    for (const QString &command : commands)
        QVERIFY2(command.contains(rig.dids.at(DeviceTestRig::Bulb)), qPrintable(command));
    QTRY_VERIFY_WITH_TIMEOUT(!flagInTopology(DeviceTestRig::Bulb), kLongWaitMs);
    // Checked once, without polling: the wait above has already seen the daemon publish the save,
    // so a flag wrongly taken from another light could show here.
    QVERIFY(flagInTopology(DeviceTestRig::Strip));
    QVERIFY(flagInTopology(DeviceTestRig::Vormex));
}

void TestKivCtrlFlagEditDialogNet::cancelRestoresPreviewedFlags()
{
    TestMainWindow window;
    CaptureFlagDialog dialog(false, &appMode);
    runDialog(dialog, [&](CaptureFlagDialog *content) {
        content->devicesSelectPage()->getRows().at(DeviceTestRig::Strip)->setChecked(false);
        // As a preview would: the light loses the flag before anything is saved.
        rig.model(DeviceTestRig::Strip)->setAllowCtrlFlag(kCaptureFlag, false);
        content->reject();
    });
    // The unchecked row makes the selection differ, so rejecting asks once. The watcher cancels
    // that box, and the dialog still closes and restores the flag.
    QCOMPARE(questions, 1);
    // The model must have the flag back as soon as exec() returns, whereas the topology follows
    // later and is polled.
    QVERIFY(rig.model(DeviceTestRig::Strip)->hasAllowCtrlFlag(kCaptureFlag));
    QTRY_VERIFY_WITH_TIMEOUT(flagInTopology(DeviceTestRig::Strip), kLongWaitMs);
}

void TestKivCtrlFlagEditDialogNet::refreshAfterShowKeepsTheSnapshot()
{
    TestMainWindow window;
    CaptureFlagDialog dialog(false, &appMode);
    runDialog(dialog, [&](CaptureFlagDialog *content) {
        // Refreshing twice must neither take the opening snapshot again nor count as a user
        // change, which would raise a question on reject().
        content->updateSelectDevices();
        content->updateSelectDevices();
        QCOMPARE(content->flaggedIdsAtOpening(), rig.dids);
        content->reject();
    });
    QCOMPARE(questions, 0);
}

// A save while the daemon cannot be reached closes the dialog and tells the user; no light changes.
void TestKivCtrlFlagEditDialogNet::saveWithoutBridgeClosesAndTells()
{
    TestMainWindow window;
    CaptureFlagDialog dialog(false, &appMode);
    const int result = runDialog(dialog, [&](CaptureFlagDialog *content) {
        content->devicesSelectPage()->getRows().at(DeviceTestRig::Vormex)->setChecked(false);
        // Dropped after the row is unchecked and before accept(), so the dialog opens with a
        // working connection and loses it only for the save.
        DisposeTavrimelConnectRunMgr();
        content->accept();
    });
    QCOMPARE(result, 1);
    QCOMPARE(questions, 0);
    QVERIFY(getAppToast());
    QCOMPARE(getAppToast()->text(), QStringLiteral("The lights cannot be reached now, the change is not saved"));
    QCOMPARE(appMode.getAppMode(), kCaptureFlag);
    // The connection is brought back before the last checks, so the light's flag is compared in
    // both model and topology with the manager running again.
    InitTavrimelConnectRunMgr(&rig.deviceHost);
    QTRY_VERIFY_WITH_TIMEOUT(IsTavrimelConnectRunMgrReady(), kLongWaitMs);
    QVERIFY(rig.model(DeviceTestRig::Vormex)->hasAllowCtrlFlag(kCaptureFlag));
    QVERIFY(flagInTopology(DeviceTestRig::Vormex));
}

// The .moc include below is required because the Q_OBJECT classes are declared in this source file
// and not in a header.
int main(int argc, char **argv)
{
    return KivTest::execInPrivateTempFolder<TestKivCtrlFlagEditDialogNet, QApplication>(argc, argv);
}
#include "tst_kivctrlflageditdialog_net.moc"
