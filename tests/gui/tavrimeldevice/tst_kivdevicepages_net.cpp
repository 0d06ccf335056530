// The device editor and the My Lights panel against the daemon host and two simulated lights
// (a strip with LED updates, a bulb without): which commands an edit sends, the editor of a light
// gone off-line, renaming, and deleting a light.

#include "../kivappcommon/kivappkittestsupport.h"
#include "devicetestrig.h"
#include "kivappcommon/kivappnamelineedit.h"
#include "kivappcommon/kivmessagebox.h"
#include "tavrimeldevice/kivappdevicerunmgrpage.h"
#include "tavrimeldevice/kivdeviceactioninfoeditctrl.h"
#include "tavrimeldevice/kivdeviceeditdialog.h"
#include "tavrimeldevice/kivdeviceshortcutctrl.h"
#include "tavrimeldevice/tavrimelactioninfoeditslider.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

using namespace TavrimelApp;
using KivTest::DeviceTestRig;

namespace {

// Bounds the waits that depend on the daemon host and the simulated lights. The QTRY macros go on
// as soon as their condition holds, so the full minute is spent only when a check fails.
constexpr int kLongWaitMs = 60000;
// The values index rig.dids and are cast as they stand to DeviceTestRig::Light, so their order
// must match the rig's.
enum Light { Strip = 0, Bulb = 1 };

// The wrapper lines of light commands logged from `from` on.
QStringList commandLines(const LogCapture &logs, int from)
{
    // The caller takes `from` as the number of lines logged so far, so mid(from) leaves out
    // commands of earlier edits in the shared log.
    QStringList found;
    for (const QString &line : logs.lines().mid(from)) {
        if (line.startsWith(QLatin1String("set")) && line.contains(QLatin1String("[light:")))
            found << line;
    }
    return found;
}

// The text of the message box the next modal run shows; the box is confirmed.
QString confirmNextMessageBox()
{
    // The handler can still run after the wait below has given up, so the text lives in a shared
    // pointer the handler copies, not in a local of this function.
    auto text = std::make_shared<QString>();
    whenModalShown<KivMessageBox>([text](KivMessageBox *box, AppDialog *) {
        // If several labels have text, the last one found wins.
        for (const QLabel *label : box->findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                *text = label->text();
        }
        // Accepting ends the box's modal run; the text is read first, while the labels certainly
        // exist.
        box->accept();
    });
    // Empty when no box came.
    return QTest::qWaitFor([text]() { return !text->isEmpty(); }, 10000) ? *text : QString();
}

} // namespace

class TestKivDevicePagesNet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    // Qt Test runs these in the order declared, and they share one rig. The deletion comes last
    // because it unregisters the strip, which the edit rows need.
    void editsSendByTheLightsRules_data();
    void editsSendByTheLightsRules();
    void renameErrorsRestoreTheName();
    void offLineLightInTheEditor();
    void deletedLightLeavesThePanel();

private:
    TavrimelDeviceAppInfo *model(Light light) const { return rig.model(DeviceTestRig::Light(light)); }
    QString did(Light light) const { return rig.dids.at(light); }

    DeviceTestRig rig;
    // A member because the application keeps only a pointer to an installed translator, so it has
    // to live as long as the tests do.
    QTranslator english;
};

void TestKivDevicePagesNet::initTestCase()
{
    KIV_REQUIRE_TESTLAN();
    // Later checks compare texts the user sees, such as "off-line", with their English form.
    QVERIFY(english.load(QStringLiteral(":/i18n/TavrimelApp_en.qm")));
    QCoreApplication::installTranslator(&english);
    QString error;
    QVERIFY2(rig.start(KivTest::deviceTestFile(QStringLiteral("devicepages_lights.json")), error), qPrintable(error));
    // The host handed over here is the rig's own, which is how the deletion test can read the
    // store calls and the toast from it.
    InitTavrimelConnectRunMgr(&rig.deviceHost);
    QTRY_VERIFY_WITH_TIMEOUT(IsTavrimelConnectRunMgrReady(), kLongWaitMs);
    QVERIFY(GetTavrimelConnectRunMgr()->beginDiscover(120));
    // Both lights must be listed before model() is used on them in the loop below.
    QTRY_COMPARE_WITH_TIMEOUT(DeviceTestRig::listedIds(false).size(), 2, kLongWaitMs);
    for (const Light light : {Strip, Bulb})
        model(light)->setRegistered(true);
    // The setters' effect is waited for here, not assumed, so every test function starts with two
    // connected, registered lights.
    QTRY_VERIFY_WITH_TIMEOUT(model(Strip)->isConnected() && model(Bulb)->isConnected() && model(Strip)->isRegistered()
                                 && model(Bulb)->isRegistered(),
                             kLongWaitMs);
    // The expected commands rest on this difference: with a new brightness and a new colour the
    // strip gets two commands, the bulb a single scene command.
    QVERIFY(model(Strip)->isSupportLedsUpdate());
    QVERIFY(!model(Bulb)->isSupportLedsUpdate());
}

void TestKivDevicePagesNet::cleanupTestCase()
{
    QVERIFY(rig.stop());
}

void TestKivDevicePagesNet::editsSendByTheLightsRules_data()
{
    // Per value: "n" a value the light does not have, "=" the light's own, "-" not to send.
    // Commands: bright, rgb, ct, sceneCt (temperature with brightness), sceneRgb (colour with brightness).
    QTest::addColumn<int>("light");
    // Three places parted by blanks, in the order brightness, temperature, colour: "n - n" is a
    // new brightness, no temperature and a new colour.
    QTest::addColumn<QString>("values");
    // Names in the order they must be logged; an empty text means that the edit sends nothing at
    // all.
    QTest::addColumn<QString>("commands");
    QTest::newRow("bulb: brightness") << int(Bulb) << "n - -" << "bright";
    QTest::newRow("bulb: brightness and temperature") << int(Bulb) << "n n -" << "sceneCt";
    QTest::newRow("bulb: brightness and colour") << int(Bulb) << "n - n" << "sceneRgb";
    QTest::newRow("bulb: brightness, the rest unchanged") << int(Bulb) << "n = =" << "bright";
    // The brightness is given but equals the light's own, so it drops out and a plain temperature
    // command is left instead of a scene.
    QTest::newRow("bulb: temperature") << int(Bulb) << "= n -" << "ct";
    QTest::newRow("bulb: colour") << int(Bulb) << "- - n" << "rgb";
    QTest::newRow("bulb: all the light's own") << int(Bulb) << "= = =" << "";
    QTest::newRow("bulb: nothing to send") << int(Bulb) << "- - -" << "";
    QTest::newRow("strip: brightness and colour apart") << int(Strip) << "n - n" << "bright rgb";
    QTest::newRow("strip: brightness, colour unchanged") << int(Strip) << "n - =" << "bright";
    QTest::newRow("strip: colour") << int(Strip) << "- - n" << "rgb";
}

void TestKivDevicePagesNet::editsSendByTheLightsRules()
{
    QFETCH(int, light);
    QFETCH(QString, values);
    QFETCH(QString, commands);
    const Light which = Light(light);
    // The lights take the commands but keep their state, so every row starts from the same record.
    QVERIFY(rig.lights.setFault(QJsonValue(QJsonValue::Undefined), QStringLiteral("stale")));
    const Tavrimel::TavrimelActionInfo a = *model(which)->getActionInfo(0);
    // Each new value must differ from the light's, or the edit would count as unchanged and send
    // nothing. A light at 60 gets 70, one at any other brightness gets 60.
    const int b = a.getBright() == 60 ? 70 : 60;
    const int t = a.getCt() == 3000 ? 3500 : 3000;
    const int c = a.getRgb() == 0xff0000 ? 0x00ff00 : 0xff0000;
    const QStringList spec = values.split(QLatin1Char(' '));
    // Turns one place of the row into a number, -1 standing for a value not to send. For "n - ="
    // the status becomes the new brightness, -1 and the light's own colour.
    const auto pick = [&spec](int index, int fresh, int own) {
        return spec.at(index) == QLatin1String("n") ? fresh : spec.at(index) == QLatin1String("=") ? own : -1;
    };
    const TAVRIMELSWITCHSTATUS status{pick(0, b, a.getBright()), pick(1, t, int(a.getCt())), pick(2, c, int(a.getRgb()))};

    // The light id is joined on and %1 stays open, so each branch below can fill in its own
    // wrapper name.
    const QString head = QStringLiteral("%1 [light:") + did(which) + QStringLiteral("]");
    const QString tail = QStringLiteral(" [effect:2] [duration:100] [isBgCmd:0]");
    QStringList expected;
    // Skipping empty parts keeps the list empty for a row without commands, and the comparison
    // then demands that no command line was logged.
    for (const QString &command : commands.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (command == QLatin1String("bright"))
            expected << head.arg(QStringLiteral("setBright")) + QStringLiteral(" [bright:%1]").arg(b) + tail;
        else if (command == QLatin1String("rgb"))
            expected << head.arg(QStringLiteral("setColorRgb")) + QStringLiteral(" [rgb:%1]").arg(c) + tail;
        else if (command == QLatin1String("ct"))
            expected << head.arg(QStringLiteral("setColorTemprature")) + QStringLiteral(" [ct:%1]").arg(t) + tail;
        else if (command == QLatin1String("sceneCt"))
            expected << head.arg(QStringLiteral("setScene_ColorTemprature"))
                            + QStringLiteral(" [ct:%1] [bright:%2]").arg(t).arg(b) + tail;
        else
            expected << head.arg(QStringLiteral("setScene_ColorRgb")) + QStringLiteral(" [rgb:%1] [bright:%2]").arg(c).arg(b)
                            + tail;
    }

    KivDeviceEditDialog editor(did(which));
    // Both marks are taken after the editor is built and just before the edit, so only what the
    // edit causes is looked at. Earlier rows send the same methods to the same light.
    const int from = rig.logs.lines().size();
    const int recordsFrom = rig.lights.recordCount(did(which));
    // The slot is called directly, without showing the dialog. The wrapper lines are compared
    // right after it returns, so they have to be logged during the call.
    editor.onNeedSwitchActionInfoStatus(status, Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN);
    QCOMPARE(commandLines(rig.logs, from), expected);
    // Only the single-value commands are listed. A scene command finds no entry, gets an empty
    // method and skips the check at the light.
    static const QMap<QString, QString> lightMethods{{QStringLiteral("bright"), QStringLiteral("\"set_bright\"")},
                                                     {QStringLiteral("rgb"), QStringLiteral("\"set_rgb\"")},
                                                     {QStringLiteral("ct"), QStringLiteral("\"set_ct_abx\"")}};
    // Just the first command is followed to the light: for "bright rgb" that is set_bright.
    const QString method = lightMethods.value(commands.section(QLatin1Char(' '), 0, 0));
    if (!method.isEmpty()) {
        // What reaches the light is smooth and takes 100 ms.
        const QJsonObject seen = rig.lights.waitForRecord(
            did(which), [&method](const QJsonObject &record) { return record.value("message").toString().contains(method); },
            recordsFrom);
        QVERIFY2(seen.value("message").toString().contains(QStringLiteral("\"smooth\",100")),
                 qPrintable(seen.value("message").toString()));
    }
    // Lifts the stale fault, so the functions that follow see lights that change state again.
    QVERIFY(rig.lights.clearFaults());
}

void TestKivDevicePagesNet::renameErrorsRestoreTheName()
{
    KitDoubles doubles;
    TestMainWindow window;
    const QString before = model(Bulb)->getDisplayName();
    KivDeviceEditDialog editor(did(Bulb));
    // The dialog is never shown here, so the step that fills its fields is called by hand.
    editor.onDialogShowing();
    QCOMPARE(editor.nameField()->name(), before);

    // Setting the text does not end an edit; the signal is emitted by hand to stand for the user
    // leaving the field.
    const auto renameTo = [&editor](const QString &name) {
        editor.nameField()->setName(name);
        emit editor.nameField()->editingFinished();
    };
    // Blanks alone count as an empty name. The handler for the box is installed only by the next
    // line, so the signal must return without waiting for the box.
    renameTo(QStringLiteral("   "));
    QCOMPARE(confirmNextMessageBox(), QStringLiteral("The light name cannot be empty"));
    QCOMPARE(editor.nameField()->name(), before);

    // The limit is exclusive: 100 characters are refused, while the 99 further down pass.
    renameTo(QString(100, QLatin1Char('x')));
    QCOMPARE(confirmNextMessageBox(), QStringLiteral("The length of light name must be less than 100"));
    QCOMPARE(editor.nameField()->name(), before);
    QCOMPARE(model(Bulb)->getDisplayName(), before);

    const QString longest(99, QLatin1Char('y'));
    // With a blank on each side this is 101 characters, yet it is accepted, so the blanks are cut
    // off before the length is judged.
    renameTo(QStringLiteral(" %1 ").arg(longest));
    QTRY_COMPARE(model(Bulb)->getDisplayName(), longest);
    // The daemon takes the name and reports it back.
    QTRY_COMPARE_WITH_TIMEOUT(rig.node(DeviceTestRig::Light(Bulb)).value("name").toString(), longest, kLongWaitMs);
}

void TestKivDevicePagesNet::offLineLightInTheEditor()
{
    KivDeviceEditDialog editor(did(Bulb));
    editor.onDialogShowing();
    KivDeviceActionInfoEditCtrl *edit = editor.actionPage()->editor(0);
    QVERIFY(edit);
    // State before the fault, so that the changes checked below are known to come from the light
    // going off-line.
    QVERIFY(!editor.repairAction()->isVisible());
    QVERIFY(edit->brightRow()->isEnabled());
    QVERIFY(editor.informationText().contains(QStringLiteral("10.77.0.12")));

    QVERIFY(rig.lights.setFault(did(Bulb), QStringLiteral("silent")));
    // The model has to notice the silence first; the editor follows it, hence the second wait on
    // the label.
    QTRY_VERIFY_WITH_TIMEOUT(!model(Bulb)->isConnected(), kLongWaitMs);
    QTRY_COMPARE(editor.stateLabel()->text(), QStringLiteral("off-line"));
    QVERIFY(editor.stateLabel()->styleSheet().contains(QStringLiteral("rgb(228,63,105)")));
    // isHidden tells whether the icon itself was hidden. isVisible would be false for any child
    // widget here, as the dialog is not on screen; the repair entry is an action and has no such
    // limit.
    QVERIFY(!editor.offlineIcon()->isHidden());
    QVERIFY(editor.repairAction()->isVisible());
    QVERIFY(editor.informationText().contains(QStringLiteral("IP address: <")));
    QVERIFY(editor.informationText().contains(QStringLiteral("---")));
    // The rows are cast to their common base because a braced list in a range loop needs one
    // element type.
    for (TavrimelActionInfoEditSlider *row : {static_cast<TavrimelActionInfoEditSlider *>(edit->brightRow()),
                                              static_cast<TavrimelActionInfoEditSlider *>(edit->ctRow()),
                                              static_cast<TavrimelActionInfoEditSlider *>(edit->colorRow())}) {
        QVERIFY(!row->isEnabled());
        // The value field must be blank, not left at the last known value of a light that no
        // longer answers.
        QCOMPARE(row->valueField()->text(), QString());
    }

    // With false the same call takes the silence away again, and the editor must recover without
    // being reopened.
    QVERIFY(rig.lights.setFault(did(Bulb), QStringLiteral("silent"), false));
    QTRY_VERIFY_WITH_TIMEOUT(model(Bulb)->isConnected(), kLongWaitMs);
    QTRY_VERIFY(!editor.repairAction()->isVisible());
    QTRY_VERIFY(edit->brightRow()->isEnabled());
    QVERIFY(editor.offlineIcon()->isHidden());
}

void TestKivDevicePagesNet::deletedLightLeavesThePanel()
{
    KitDoubles doubles;
    TestMainWindow window;
    KivAppDeviceRunMgrPage panel(&window.window);
    panel.initUI();
    QTRY_COMPARE_WITH_TIMEOUT(panel.tiles().size(), 2, kLongWaitMs);
    // Set up after both tiles are there, so the count changes of the first filling are not
    // counted.
    QSignalSpy counted(&panel, &KivAppDeviceRunMgrPage::deviceCountChanged);
    rig.deviceHost.clear();

    // Handlers go in before the dialog they serve: the outer one before onEditDevice opens the
    // editor, the inner one before the delete button brings up the question box.
    whenModalShown<KivDeviceEditDialog>([](KivDeviceEditDialog *editor, AppDialog *) {
        whenModalShown<KivMessageBox>([](KivMessageBox *box, AppDialog *) { box->accept(); });
        editor->onDeleteButtonClicked();
    });
    panel.onEditDevice(did(Strip));
    // The removal's toast follows a moment after the stores were told.
    QTRY_COMPARE(rig.deviceHost.calls(),
             (QStringList{QStringLiteral("scenes:") + did(Strip), QStringLiteral("desktop:") + did(Strip),
                          QStringLiteral("audio:") + did(Strip), QStringLiteral("chroma:") + did(Strip),
                          QStringLiteral("toast:remove light succeed:3")}));
    QTRY_COMPARE(panel.tiles().size(), 1);
    QCOMPARE(panel.tiles().at(0)->lightId(), did(Bulb));
    QCOMPARE(counted.count(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!rig.node(DeviceTestRig::Light(Strip)).value("registered").toBool(), kLongWaitMs);
    // Still none after further refreshes.
    QTest::qWait(3 * KivAppDeviceRunMgrPage::RefreshMs);
    // A light that came back, or was removed twice, during those refreshes would have raised the
    // signal again.
    QCOMPARE(counted.count(), 1);
    QCOMPARE(panel.countText(), QStringLiteral("1/1"));
}

int main(int argc, char **argv)
{
    // The dialogs and the panel are widgets, so a full QApplication is needed.
    return KivTest::execInPrivateTempFolder<TestKivDevicePagesNet, QApplication>(argc, argv);
}
#include "tst_kivdevicepages_net.moc"
