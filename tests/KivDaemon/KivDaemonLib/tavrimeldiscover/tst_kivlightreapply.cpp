// The commanded state of a light and the corrections sent while the light reports another,
// driven the way the session's resend pass drives it, without a socket.

#include "kivdaemonlib.h"
#include "kivlightreapply.h"
#include "logcapture.h"

#include <QJsonDocument>
#include <QtTest>

using KivDaemonLib::KivLightReapply;
using Status = KivLightReapply::Status;

namespace {

// A bulb reporting: off, colour 0x0000FF, ct 2700, brightness 30, within 1700 .. 6500.
Tavrimel::TavrimelInfo bulb()
{
    // Each call builds a fresh record, so a test can change its copy without touching the one a
    // later call returns.
    Tavrimel::TavrimelInfo info;
    info.setModel("color4");
    info.setSupport("get_prop set_power set_scene chroma udp_new");
    // The support list names no background method, and the last test relies on that: a record kept
    // for light type 2 has no counterpart in this bulb.
    const auto types = KivDaemonLib::ParseTavrimelDeviceAndLightType(info.getModel(), info.getSupport());
    info.setDeviceType(types.first);
    info.setLightType(types.second);
    Tavrimel::TavrimelActionInfo *action = info.getActionInfo(0);
    action->setPower(false);
    action->setMinCt(1700);
    action->setMaxCt(6500);
    action->setRgb(0x0000FF);
    action->setCt(2700);
    action->setBright(30);
    return info;
}

// Compact text lets QCOMPARE print both arrays on a mismatch.
QString text(const QJsonArray &array) { return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)); }

} // namespace

class TestKivLightReapply : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(logs.start()); }
    void corrections_data();
    void corrections();
    void recordsOfCommands_data();
    void recordsOfCommands();
    void forgetKeepsTheCount();
    void overlayShowsTheCommandedState();
    void nothingForALightTypeTheLightLacks();

private:
    LogCapture logs;
};

void TestKivLightReapply::corrections_data()
{
    // The sentParams column is what params must hold after commanded() has worked on it in place.
    // The atChecks column lists the check() calls, counted from 1, that must yield a correction;
    // an empty list goes with an empty method and means none is expected.
    QTest::addColumn<QString>("method");
    QTest::addColumn<QJsonArray>("params");
    QTest::addColumn<QJsonArray>("sentParams");
    QTest::addColumn<QString>("correctionMethod");
    QTest::addColumn<QJsonArray>("correction");
    QTest::addColumn<QList<int>>("atChecks");

    // The bulb reports off, so "on" stays outstanding. Checks 1 and 2 yield nothing, check 3
    // yields the first correction, and after the one at check 9 the record ends without another.
    QTest::newRow("power not taken") << "set_power" << QJsonArray{"on"} << QJsonArray{"on"} << "set_power"
                                     << QJsonArray{"on", "sudden"} << QList<int>{3, 6, 9};
    QTest::newRow("power taken") << "set_power" << QJsonArray{"off"} << QJsonArray{"off"} << QString() << QJsonArray()
                                 << QList<int>{};
    // Colour and brightness both equal what bulb() reports, so there is nothing to correct.
    QTest::newRow("colour taken") << "set_scene" << QJsonArray{"color", 0x0000FF, 30}
                                  << QJsonArray{"color", 0x0000FF, 30} << QString() << QJsonArray() << QList<int>{};
    // The correction keeps the commanded colour and brightness but not the duration: 500 goes out
    // with the command, 100 with the correction.
    QTest::newRow("colour not taken") << "set_scene" << QJsonArray{"color", 0xFF0000, 50, 500, "smooth"}
                                      << QJsonArray{"color", 0xFF0000, 50, 500, "smooth"} << "set_scene"
                                      << QJsonArray{"color", 0xFF0000, 50, 100, "smooth"} << QList<int>{3, 6, 9};
    QTest::newRow("ct not taken") << "set_scene" << QJsonArray{"ct", 4000, 70} << QJsonArray{"ct", 4000, 70}
                                  << "set_scene" << QJsonArray{"ct", 4000, 70, 100, "smooth"} << QList<int>{3, 6, 9};
    // The first correction brings a brightness the record lacked, which restarts the count.
    QTest::newRow("ct clamped") << "set_ct_abx" << QJsonArray{7000} << QJsonArray{6500} << "set_scene"
                                << QJsonArray{"ct", 6500, 30, 100, "smooth"} << QList<int>{3, 6, 9, 12};
    // The value -5 is raised to the bulb's minimum of 1700 in the caller's array, and the
    // correction repeats the raised value. The command names no brightness, so the correction
    // takes the reported 30; feeding that back adds it to the record and restarts the count, hence
    // a fourth correction at check 12.
    QTest::newRow("ct below the range") << "set_ct_abx" << QJsonArray{-5} << QJsonArray{1700} << "set_scene"
                                        << QJsonArray{"ct", 1700, 30, 100, "smooth"} << QList<int>{3, 6, 9, 12};
    // A lone brightness is corrected with set_bright, whose arguments stand in another order than
    // those of a scene: value, effect, duration.
    QTest::newRow("bright not taken") << "set_bright" << QJsonArray{80} << QJsonArray{80} << "set_bright"
                                      << QJsonArray{80, "smooth", 100} << QList<int>{3, 6, 9};
    QTest::newRow("bright taken") << "set_bright" << QJsonArray{30, "smooth", 100} << QJsonArray{30, "smooth", 100}
                                  << QString() << QJsonArray() << QList<int>{};
    QTest::newRow("rgb not taken, reported brightness") << "set_rgb" << QJsonArray{0x00FF00} << QJsonArray{0x00FF00}
                                                        << "set_scene" << QJsonArray{"color", 0x00FF00, 30, 100, "smooth"}
                                                        << QList<int>{3, 6, 9, 12};
    // The flow leaves no value to compare, so its parameters pass unchanged and no correction
    // follows.
    QTest::newRow("anything else sets nothing") << "start_cf" << QJsonArray{1, 0, "1000,1,255,100"}
                                                << QJsonArray{1, 0, "1000,1,255,100"} << QString() << QJsonArray()
                                                << QList<int>{};
}

// Each correction goes through the commanded state again, as the session sends it.
void TestKivLightReapply::corrections()
{
    QFETCH(QString, method);
    QFETCH(QJsonArray, params);
    QFETCH(QJsonArray, sentParams);
    QFETCH(QString, correctionMethod);
    QFETCH(QJsonArray, correction);
    QFETCH(QList<int>, atChecks);
    // The reported state stays the same throughout, as if the light ignored each correction.
    const Tavrimel::TavrimelInfo record = bulb();
    KivLightReapply reapply;
    // The params array is passed to be changed: on the "ct clamped" row 7000 has become 6500 when
    // the call returns.
    reapply.commanded(method, params, record);
    QCOMPARE(text(params), text(sentParams));
    QList<int> seen;
    Status status;
    int check = 0;
    // The loop ends when status() no longer knows light type 0. The bound of 40 keeps a record
    // that is never dropped from hanging the test, and the last check then reports it.
    while (reapply.status(0, status) && check < 40) {
        ++check;
        KivLightReapply::Command out;
        if (!reapply.check(0, record, QStringLiteral("bulb"), out))
            continue;
        seen << check;
        QCOMPARE(out.method, correctionMethod);
        QCOMPARE(text(out.params), text(correction));
        // Feeding the correction back must not restart the count when it brings no new value, or
        // the corrections would go on without end.
        reapply.commanded(out.method, out.params, record);
    }
    QCOMPARE(seen, atChecks);
    QVERIFY2(check < 40, "the record is dropped in the end");
}

void TestKivLightReapply::recordsOfCommands_data()
{
    // The recorded column is what status() returns for light type 0, and a power of -1 means that
    // no power is commanded. An empty record still counts as recorded.
    QTest::addColumn<QStringList>("methods");
    QTest::addColumn<bool>("recorded");
    QTest::addColumn<int>("power");
    // Whether the session's pass has a value to check, and so wakes for it.
    QTest::addColumn<bool>("valuesToCheck");

    QTest::newRow("a session keep-alive makes an empty record") << QStringList{"udp_sess_keep_alive"} << true << -1 << false;
    QTest::newRow("it keeps what was commanded") << QStringList{"set_power", "udp_sess_keep_alive"} << true << 1 << true;
    QTest::newRow("the plain keep-alive clears it") << QStringList{"set_power", "udp_keep_alive"} << true << -1 << false;
    // The value is kept under light type 2, so type 0 has no record, while hasCommandedValues()
    // looks across the types and still finds it.
    QTest::newRow("a background command is its own") << QStringList{"bg_set_power"} << false << -1 << true;
}

void TestKivLightReapply::recordsOfCommands()
{
    QFETCH(QStringList, methods);
    QFETCH(bool, recorded);
    QFETCH(int, power);
    QFETCH(bool, valuesToCheck);
    KivLightReapply reapply;
    QVERIFY(!reapply.hasCommandedValues());
    for (const QString &method : methods) {
        // The array is made anew on each turn because commanded() may change it. The keep-alives
        // get the same "on", which must not be taken for a power.
        QJsonArray params{"on"};
        reapply.commanded(method, params, bulb());
    }
    Status status;
    QCOMPARE(reapply.status(0, status), recorded);
    // Power is compared on the row without a record too, so status must read -1 there as well.
    QCOMPARE(status.power, power);
    QCOMPARE(reapply.commandedPower(0), power);
    QCOMPARE(reapply.hasCommandedValues(), valuesToCheck);
}

void TestKivLightReapply::forgetKeepsTheCount()
{
    KivLightReapply reapply;
    QJsonArray params{0xFF0000};
    reapply.commanded("set_rgb", params, bulb());
    KivLightReapply::Command out;
    // One check is too early for a correction, which first comes at the third, but it is counted.
    QVERIFY(!reapply.check(0, bulb(), "bulb", out));
    reapply.forget();
    Status status;
    // After forget() the entry for light type 0 is still there with its count of 1; its values are
    // gone, as the -1 for the colour shows.
    QVERIFY(reapply.status(0, status));
    QCOMPARE(status.rgb, -1);
    QCOMPARE(status.checkCount, 1);
    QCOMPARE(reapply.lightTypes(), std::vector<int>{0});
    QVERIFY(!reapply.hasCommandedValues());
}

void TestKivLightReapply::overlayShowsTheCommandedState()
{
    KivLightReapply reapply;
    QJsonArray colour{"color", 0x112233, 55};
    reapply.commanded("set_scene", colour, bulb());
    Tavrimel::TavrimelInfo shown = bulb();
    reapply.overlay(shown);
    QCOMPARE(shown.getActionInfo(0)->getRgb(), 0x112233u);
    QCOMPARE(int(shown.getActionInfo(0)->getBright()), 55);
    // The colour scene sets mode 1 along with the colour. It carries no power, so the bulb's
    // reported off shows through the overlay.
    QCOMPARE(shown.getActionInfo(0)->getColorMode(), 1);
    QVERIFY(!shown.getActionInfo(0)->getPower());

    QJsonArray ct{4000};
    reapply.commanded("set_ct_abx", ct, bulb());
    // The record is built again so that what it shows comes from this overlay and not from the
    // previous one.
    shown = bulb();
    reapply.overlay(shown);
    QCOMPARE(shown.getActionInfo(0)->getCt(), 4000u);
    // The later ct command takes the place of the colour, so the mode changes from 1 to 2.
    QCOMPARE(shown.getActionInfo(0)->getColorMode(), 2);
}

// A record of a light type the light does not have is never checked, and no check ends it.
void TestKivLightReapply::nothingForALightTypeTheLightLacks()
{
    KivLightReapply reapply;
    QJsonArray params{"on"};
    reapply.commanded("bg_set_power", params, bulb());
    // Twenty checks are well past the third, at which a light type the bulb has would get its
    // first correction.
    for (int i = 0; i < 20; ++i) {
        KivLightReapply::Command out;
        QVERIFY(!reapply.check(2, bulb(), "bulb", out));
    }
    Status status;
    QVERIFY(reapply.status(2, status));
    QCOMPARE(status.power, 1);
    // The count stays at 0 because these checks are not counted, and so the record cannot run out.
    QCOMPARE(status.checkCount, 0);
}

QTEST_GUILESS_MAIN(TestKivLightReapply)
#include "tst_kivlightreapply.moc"
