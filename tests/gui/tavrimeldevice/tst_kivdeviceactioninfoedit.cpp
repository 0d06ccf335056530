// The action editor on its own: which rows a light gets, typed values, the hold of the user's
// value against the light's reports, the throttle of what is sent, and the scene variant.

#include "deviceedittestclock.h"
#include "kivappcommon/kivappsmallcontrols.h"
#include "tavrimeldevice/kivdeviceactioninfoeditctrl.h"
#include "tavrimeldevice/tavrimelactioninfoeditslider.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

using namespace TavrimelApp;
using Tavrimel::TavrimelActionInfo;

namespace {

// Builds light reports, feeds them to an editor as the device would, then moves sliders, types
// text or clicks radios and compares what the editor shows and asks to send. Timed cases go
// through EditorRig, which puts the editor on a manual clock, plays a small script against it and
// logs each needSwitchStatus signal with its time, so a whole exchange compares as one string. The
// status read at the end tells what the editor still counts as pending. The scene variant has no
// rig: its tests wait for its mode signal in real time.
TavrimelActionInfo lightState(int bright, int colorMode = 2, int ct = 4000, bool power = true)
{
    TavrimelActionInfo info;
    info.setPower(power);
    // The value is narrowed to eight bits, so bright has to lie in 0..255; the tests pass
    // percentages.
    info.setBright(static_cast<uint8_t>(bright));
    info.setColorMode(colorMode);
    info.setCt(static_cast<uint32_t>(ct));
    // A fixed colour that the scene test expects back unchanged; tests of the colour row set their
    // own over it.
    info.setRgb(0x112233);
    return info;
}

// Gives brightness, temperature and colour in that order, with -1 for a channel that carries no
// value. A pending 60% at 3000 K reads "60,3000,-1", and "-1,-1,-1" means nothing is pending.
QString statusText(const TAVRIMELSWITCHSTATUS &s)
{
    return QStringLiteral("%1,%2,%3").arg(s.bright).arg(s.ct).arg(s.rgb);
}

// An editor of a light with all three rows on a clock of the test's own.
struct EditorRig
{
    explicit EditorRig(int deviceType = 0)
        : editor(deviceType, 0, false, false)
    {
        // The clock goes in before the first report, so every time the editor measures in a test
        // is the test's own.
        editor.setClock(&clock);
        // The status is read inside the signal handler, since it may be different once the script
        // has moved on. The lambda holds this, so a rig must stay where it was built and not be
        // copied.
        QObject::connect(&editor, &KivDeviceActionInfoEditCtrl::needSwitchStatus, &editor, [this]() {
            emitted << QStringLiteral("@%1:%2").arg(clock.nowMs()).arg(statusText(editor.getSwitchStatus()));
        });
    }

    // "+N" lets N ms pass; "bN" / "tN" drag brightness / colour temperature to N; "rN" is a
    // report of the light at brightness N.
    void run(const QString &script)
    {
        // Skipping empty parts lets scripts hold double blanks and guarantees that each step has a
        // first character to read.
        for (const QString &step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // A step without a valid number counts as 0, because toInt returns 0 on failure; it is
            // not reported as a bad step.
            const int value = step.mid(1).toInt();
            switch (step.at(0).toLatin1()) {
            case '+':
                clock.advance(value);
                break;
            case 'b':
                editor.brightRow()->slider()->setValue(value);
                break;
            case 't':
                editor.ctRow()->slider()->setValue(value);
                break;
            case 'r':
                // The report says 4000 K in temperature mode as well, so after "t3000" an "r5"
                // also contradicts the temperature the user chose.
                editor.setActionInfo(lightState(value));
                break;
            default:
                // QFAIL marks the test failed and returns from run alone; the calling test goes on
                // to its own comparisons.
                QFAIL(qPrintable(QStringLiteral("bad step ") + step));
            }
            // Lets work that is due at this very instant run before the next step. That is how a
            // drag made at 200 ms can be logged as "@200".
            clock.advance(0);
        }
    }

    // Declared before the editor, and so destroyed after it, because the editor keeps working with
    // the pointer it was given.
    ManualEditClock clock;
    KivDeviceActionInfoEditCtrl editor;
    QStringList emitted;
};

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// one it is named after. Each test builds its own editor, so no state passes from one to the next.
class TestKivDeviceActionInfoEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Texts such as "flowing" are compared in English, so the translation has to be in place
        // before the first editor is created.
        QVERIFY(english.load(QStringLiteral(":/i18n/TavrimelApp_en.qm")));
        QCoreApplication::installTranslator(&english);
    }

    void rowsFollowTheDeviceBits_data()
    {
        // The first two columns are the editor's constructor arguments; rowSet is the number
        // behind its row set enum.
        QTest::addColumn<int>("deviceType");
        QTest::addColumn<int>("lightType");
        QTest::addColumn<int>("rowSet");
        QTest::newRow("plain bulb") << 0 << 0 << 0;
        QTest::newRow("strip with segments") << 4 << 0 << 0;
        // With bit 2 the result depends on the light type too: light 0 gets set 1, while light 2
        // of the same device gets set 0.
        QTest::newRow("norv main light") << 2 << 0 << 1;
        QTest::newRow("norv background light") << 2 << 2 << 0;
        QTest::newRow("led updates") << 8 << 0 << 2;
        QTest::newRow("tessel") << 16 << 0 << 2;
        QTest::newRow("pelin") << 32 << 2 << 2;
        // 8 | 2 is 10, with both bits set; the expected set is the one of 8 alone, which pins the
        // order in which the bits are tested.
        QTest::newRow("led updates beat norv") << (8 | 2) << 0 << 2;
    }

    void rowsFollowTheDeviceBits()
    {
        QFETCH(int, deviceType);
        QFETCH(int, lightType);
        QFETCH(int, rowSet);
        KivDeviceActionInfoEditCtrl editor(deviceType, lightType, false, false);
        QCOMPARE(editor.rowSet(), rowSet);
        QCOMPARE(editor.ctRow() != nullptr, rowSet != KivDeviceActionInfoEditCtrl::ColorRows);
        QCOMPARE(editor.colorRow() != nullptr, rowSet != KivDeviceActionInfoEditCtrl::WhiteRows);
        // Brightness applies in either colour mode, so it is no alternative to choose: its radio
        // stays hidden and the row counts as checked.
        QVERIFY(editor.brightRow()->radioButton()->isHidden());
        QVERIFY(editor.brightRow()->isChecked());
        // The casts give both list elements one pointer type, which the braced list needs. A row
        // that was not created stays null through the cast and is skipped below.
        for (TavrimelActionInfoEditSlider *row : {static_cast<TavrimelActionInfoEditSlider *>(editor.ctRow()),
                                                  static_cast<TavrimelActionInfoEditSlider *>(editor.colorRow())}) {
            if (row)
                QCOMPARE(row->radioButton()->isHidden(), rowSet != KivDeviceActionInfoEditCtrl::AllRows);
        }
        // With a single choice its radio counts as checked.
        editor.setActionInfo(lightState(40, 1));
        // The report just set is in colour mode, yet an editor without a colour row must still
        // treat temperature as the chosen row.
        if (rowSet == KivDeviceActionInfoEditCtrl::WhiteRows)
            QVERIFY(editor.ctRow()->isChecked());
        if (rowSet == KivDeviceActionInfoEditCtrl::ColorRows)
            QVERIFY(editor.colorRow()->isChecked());
    }

    void rowRangesAndSteps()
    {
        KivDeviceActionInfoEditCtrl editor(0, 0, false, false);
        QCOMPARE(editor.brightRow()->slider()->singleStep(), 2);
        QCOMPARE(editor.ctRow()->slider()->singleStep(), 97);
        QCOMPARE(editor.colorRow()->slider()->singleStep(), 8);
        QCOMPARE(editor.colorRow()->slider()->maximum(), 359);
        QCOMPARE(editor.colorRow()->saturationSlider()->minimum(), 75);
        QCOMPARE(editor.colorRow()->saturationSlider()->maximum(), 255);

        TavrimelActionInfo narrow = lightState(40);
        // The lower limit comes from the light's report, so it is checked after setActionInfo; the
        // upper one stays at 6500.
        narrow.setMinCt(2700);
        editor.setActionInfo(narrow);
        QCOMPARE(editor.ctRow()->slider()->minimum(), 2700);
        QCOMPARE(editor.ctRow()->slider()->maximum(), 6500);
        // The groove shows the part of the 1700..6500 K scale the light has.
        QVERIFY2(editor.ctRow()->grooveBackground().contains(QStringLiteral(" 0 0 0 100 strech strech")),
                 qPrintable(editor.ctRow()->grooveBackground()));
        QCOMPARE(editor.ctRow()->valueField()->text(), QStringLiteral("4000K"));
        QCOMPARE(editor.brightRow()->valueField()->text(), QStringLiteral("40%"));
    }

    void typedValues_data()
    {
        QTest::addColumn<bool>("brightness");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("expected");
        QTest::newRow("kelvin with k") << false << "3000k" << 3000;
        QTest::newRow("kelvin with a blank and K") << false << " 3000 K " << 3000;
        QTest::newRow("bare kelvin") << false << "6500" << 6500;
        // The test's light starts at 2700 K, so 2000 is out of range. The value goes back to the
        // 4000 it had and is not clamped to 2700.
        QTest::newRow("below the light's minimum") << false << "2000K" << 4000;
        QTest::newRow("above the maximum") << false << "7000" << 4000;
        QTest::newRow("not a number") << false << "abc" << 4000;
        QTest::newRow("empty") << false << "" << 4000;
        QTest::newRow("percent") << true << "80%" << 80;
        // Zero is refused in the same way: the expected 40 is the brightness before the typing,
        // not the nearest allowed value.
        QTest::newRow("zero percent") << true << "0" << 40;
        QTest::newRow("over 100") << true << "101%" << 40;
    }

    void typedValues()
    {
        QFETCH(bool, brightness);
        QFETCH(QString, typed);
        QFETCH(int, expected);
        EditorRig rig;
        TavrimelActionInfo state = lightState(40);
        state.setMinCt(2700);
        rig.editor.setActionInfo(state);
        // One branch is cast so that both have the common base type, which lets the same checks
        // serve either row.
        TavrimelActionInfoEditSlider *row = brightness ? static_cast<TavrimelActionInfoEditSlider *>(rig.editor.brightRow())
                                                       : rig.editor.ctRow();
        row->valueField()->setText(typed);
        // Setting the text from code does not make a QLineEdit emit editingFinished, so the
        // handler is called directly.
        row->onValueEditingFinished();
        QCOMPARE(row->slider()->value(), expected);
        QCOMPARE(row->effectiveValue(), expected);
        // The field always shows the valid value again, with its unit.
        QCOMPARE(row->valueField()->text(), QString::number(expected) + (brightness ? "%" : "K"));
    }

    void throttle_data()
    {
        // Scripts are in the language of EditorRig::run. Expected lists the signals as
        // "@time:status", and finalStatus is what is still pending when the script ends.
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("finalStatus");
        // The drag moves at 200, 230, 260, 290 and 320 ms. 10 goes out at once, 40 is the newest
        // value at 301, and 50 follows at 402; 20 and 30 are never sent.
        QTest::newRow("a drag goes out once per 100 ms, the last value always")
            << "+200 b10 +30 b20 +30 b30 +30 b40 +30 b50 +3000"
            << "@200:10,-1,-1 @301:40,-1,-1 @402:50,-1,-1" << "-1,-1,-1";
        QTest::newRow("nothing goes out 2 s after the last change")
            << "+200 b10 +2500 r5 +500" << "@200:10,-1,-1" << "-1,-1,-1";
        // The report at 250 confirms 10. Moving to 20 and back to 10 by 290 ends at the confirmed
        // value before the next send is due at 301, so nothing more goes out.
        QTest::newRow("a value the light reports is no longer pending")
            << "+200 b10 +50 r10 +20 b20 +20 b10 +500" << "@200:10,-1,-1" << "-1,-1,-1";
        // At 350 the light still says 7 though 10 was sent at 200, so 10 is sent again. It stays
        // pending at the end, 650 ms after the drag.
        QTest::newRow("a report sends again what the light has not taken")
            << "+200 b10 +150 r7 +500" << "@200:10,-1,-1 @350:10,-1,-1" << "10,-1,-1";
        // The temperature goes out together with the current brightness, 5. No report confirms
        // 3000, so the brightness change at 700 carries it along.
        QTest::newRow("an unconfirmed temperature goes out again with the brightness")
            << "+200 t3000 +500 b60 +500" << "@200:5,3000,-1 @700:60,3000,-1" << "60,3000,-1";
        QTest::newRow("back at the light's temperature before it reported another, that goes out")
            << "+200 t3000 +20 t4000 +500" << "@200:5,3000,-1 @301:5,4000,-1" << "5,4000,-1";
        // The last report still says 5, but 80 has been sent meanwhile. Dropping the 5 as
        // unchanged would leave the light at 80.
        QTest::newRow("back at the light's brightness before it reported another, that goes out")
            << "+200 b80 +20 b5 +500" << "@200:80,-1,-1 @301:5,-1,-1" << "5,-1,-1";
        QTest::newRow("back at the light's brightness once it reported, nothing is pending")
            << "+200 b80 +50 r80 +20 b60 +20 b80 +500" << "@200:80,-1,-1" << "-1,-1,-1";
    }

    void throttle()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        QFETCH(QString, finalStatus);
        EditorRig rig;
        // The starting point the scripts count on: 5% and 4000 K. Steps "b5" and "t4000" therefore
        // mean a return to what the light reported.
        rig.editor.setActionInfo(lightState(5));
        rig.run(script);
        QCOMPARE(rig.emitted.join(QLatin1Char(' ')), expected);
        QCOMPARE(statusText(rig.editor.getSwitchStatus()), finalStatus);
    }

    void usersValueHeldAgainstReportsFor2s()
    {
        EditorRig rig;
        rig.editor.setActionInfo(lightState(5));
        rig.run("+200 b60 +500 r5");
        QCOMPARE(rig.editor.brightRow()->slider()->value(), 60);
        QCOMPARE(rig.editor.brightRow()->valueField()->text(), QStringLiteral("60%"));
        // Pending and recent: the light's report does not win yet.
        rig.run("+1000 r5");
        QCOMPARE(rig.editor.brightRow()->slider()->value(), 60);
        // The drag was at 200 ms and this report comes at 2300, 2100 ms later. The two before it
        // came after 500 and 1500 ms, inside the hold.
        rig.run("+600 r5");
        QCOMPARE(rig.editor.getSwitchStatus(), TAVRIMELSWITCHSTATUS());
        QCOMPARE(rig.editor.brightRow()->slider()->value(), 5);
        QCOMPARE(rig.editor.brightRow()->valueField()->text(), QStringLiteral("5%"));
    }

    void offFlowingAndColourLooks()
    {
        EditorRig rig;
        TavrimelActionInfo flowing = lightState(40, 1);
        flowing.setFlowing(true);
        rig.editor.setActionInfo(flowing);
        QCOMPARE(rig.editor.colorRow()->valueField()->text(), QStringLiteral("flowing"));
        // The light is in colour mode, but while it flows neither mode's radio may look chosen.
        QVERIFY(!rig.editor.ctRow()->isChecked());
        QVERIFY(!rig.editor.colorRow()->isChecked());

        TavrimelActionInfo red = lightState(40, 1);
        red.setRgb(0xff0000);
        rig.editor.setActionInfo(red);
        QCOMPARE(rig.editor.colorRow()->valueField()->text(), QStringLiteral("255,0,0"));
        QVERIFY(rig.editor.colorRow()->isChecked());
        QVERIFY(!rig.editor.ctRow()->isChecked());

        rig.editor.setActionInfo(lightState(40, 1, 4000, false));
        for (TavrimelActionInfoEditSlider *row : {static_cast<TavrimelActionInfoEditSlider *>(rig.editor.brightRow()),
                                                  static_cast<TavrimelActionInfoEditSlider *>(rig.editor.ctRow()),
                                                  static_cast<TavrimelActionInfoEditSlider *>(rig.editor.colorRow())}) {
            QVERIFY(!row->isEnabled());
            QCOMPARE(row->valueField()->text(), QString());
        }
        // A drag on a switched-off light sends nothing.
        rig.run("+200 b70 +500");
        QVERIFY(rig.emitted.isEmpty());
    }

    void colourRowSendsTheChosenColour()
    {
        EditorRig rig;
        TavrimelActionInfo red = lightState(40, 1);
        red.setRgb(0xff0000);
        rig.editor.setActionInfo(red);
        rig.clock.advance(200);
        rig.editor.colorRow()->slider()->setValue(120);
        rig.clock.advance(0);
        // The hue slider goes from 0 to 120 at full saturation, which turns pure red into pure
        // green. The colour is logged in decimal, so the entry ends in 65280, and the brightness
        // of 40 goes with it.
        QCOMPARE(rig.emitted, QStringList{QStringLiteral("@200:40,-1,%1").arg(0x00ff00)});
        QCOMPARE(rig.editor.colorRow()->valueField()->text(), QStringLiteral("0,255,0"));
        // Checking the temperature row of a light in colour mode sends its temperature.
        rig.clock.advance(200);
        rig.editor.ctRow()->radioButton()->click();
        rig.clock.advance(0);
        QCOMPARE(rig.emitted.last(), QStringLiteral("@400:40,4000,-1"));
    }

    void sceneVariantSwitchesModes()
    {
        KivSceneDeviceActionInfoEditCtrl editor(0, 0);
        QSignalSpy switched(&editor, &KivSceneDeviceActionInfoEditCtrl::modeSwitched);
        editor.setActionInfo(lightState(40, 2, 3000));
        QVERIFY(!editor.ctRow()->isHidden());
        QVERIFY(editor.colorRow()->isHidden());
        // Unlike the plain editor, the scene variant gives a full status without any user change,
        // since a scene stores the state itself.
        QCOMPARE(editor.getSwitchStatus(), (TAVRIMELSWITCHSTATUS{40, 3000, -1}));

        // Clicking the radio of the row on show swaps it for the other row. The switch is awaited
        // because it need not be finished when click returns.
        editor.ctRow()->radioButton()->click();
        QTRY_VERIFY(switched.count() >= 1);
        QVERIFY(editor.ctRow()->isHidden());
        QVERIFY(!editor.colorRow()->isHidden());
        QVERIFY(editor.isColorChecked());
        QCOMPARE(editor.getSwitchStatus(), (TAVRIMELSWITCHSTATUS{40, -1, 0x112233}));

        editor.colorRow()->radioButton()->click();
        QTRY_VERIFY(switched.count() >= 2);
        QVERIFY(!editor.ctRow()->isHidden());
        // The temperature from before the detour through colour mode has to come back.
        QCOMPARE(editor.getSwitchStatus().ct, 3000);
    }

private:
    QTranslator english;
};

// Widgets need a QApplication, which this main creates. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestKivDeviceActionInfoEdit)
#include "tst_kivdeviceactioninfoedit.moc"
