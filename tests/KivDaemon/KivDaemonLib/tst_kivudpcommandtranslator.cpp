// A light's UDP set commands in the form the light takes, by its light and device types.

#include "kivdaemonlib.h"
#include "kivudpcommandtranslator.h"
#include "logcapture.h"

#include <QJsonDocument>
#include <QtTest>

using KivDaemonLib::KivUdpCommandTranslator;

namespace {

Tavrimel::TavrimelInfo light(const char *model, const char *support, bool poweredOn)
{
    Tavrimel::TavrimelInfo info;
    info.setModel(model);
    info.setSupport(support);
    const auto types = KivDaemonLib::ParseTavrimelDeviceAndLightType(info.getModel(), info.getSupport());
    info.setDeviceType(types.first);
    info.setLightType(types.second);
    for (unsigned i = 0; i < info.getActionInfoCount(); ++i)
        info.getActionInfo(i)->setPower(poweredOn);
    return info;
}

QString text(const QJsonArray &array) { return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)); }

} // namespace

class TestKivUdpCommandTranslator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(logs.start()); }
    void init() { logs.clear(); }
    void lightTypes();
    void translate_data();
    void translate();
    void powerParameters_data();
    void powerParameters();

private:
    LogCapture logs;
};

void TestKivUdpCommandTranslator::lightTypes()
{
    QCOMPARE(KivUdpCommandTranslator::lightTypeOf("bg_set_power"), 2);
    QCOMPARE(KivUdpCommandTranslator::lightTypeOf("set_power"), 0);
    QCOMPARE(KivUdpCommandTranslator::lightTypeOf("set_bg_power"), 0);
}

void TestKivUdpCommandTranslator::translate_data()
{
    QTest::addColumn<QString>("model");
    QTest::addColumn<QString>("support");
    QTest::addColumn<bool>("reportedOn");
    QTest::addColumn<int>("commandedPower");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QJsonArray>("params");
    QTest::addColumn<QString>("sentMethod"); // empty: refused
    QTest::addColumn<QJsonArray>("sentParams");
    QTest::addColumn<QString>("refusal");

    const QString norv = "norv1";
    const QString norvSupport = "get_prop set_power bg_set_power chroma";
    const QString bulb = "color4";
    const QString bulbSupport = "get_prop set_power set_scene chroma";
    const QString tessel = "tesselgrid";

    QTest::newRow("toggle follows the reported power") << bulb << bulbSupport << true << -1 << "toggle" << QJsonArray()
                                                       << "set_power" << QJsonArray{"off", "sudden"} << QString();
    QTest::newRow("toggle follows the commanded power first") << bulb << bulbSupport << true << 0 << "toggle"
                                                              << QJsonArray() << "set_power"
                                                              << QJsonArray{"on", "sudden"} << QString();
    QTest::newRow("background toggle") << norv << norvSupport << false << -1 << "bg_toggle" << QJsonArray()
                                       << "bg_set_power" << QJsonArray{"on", "sudden"} << QString();
    QTest::newRow("background toggle without a background light") << bulb << bulbSupport << false << -1 << "bg_toggle"
                                                                   << QJsonArray() << QString() << QJsonArray()
                                                                   << QString();
    QTest::newRow("colour scene") << bulb << bulbSupport << false << -1 << "set_scene"
                                  << QJsonArray{"color", 0x00FF00, 40} << "set_scene"
                                  << QJsonArray{"color", 0x00FF00, 40, 0, ""} << QString();
    QTest::newRow("colour scene with effect") << bulb << bulbSupport << false << -1 << "set_scene"
                                              << QJsonArray{"color", 0x00FF00, 300, 500, "smooth"} << "set_scene"
                                              << QJsonArray{"color", 0x00FF00, 44, 500, "smooth"} << QString();
    QTest::newRow("colour scene on the main light of a norv")
        << norv << norvSupport << false << -1 << "set_scene" << QJsonArray{"color", 0x00FF00, 40} << QString()
        << QJsonArray() << "sendCtrlMsg_set_scene_color failed, norv device is only bg enable rgb[lightType:0]";
    QTest::newRow("colour scene on the background of a norv")
        << norv << norvSupport << false << -1 << "bg_set_scene" << QJsonArray{"color", 0x00FF00, 40} << "bg_set_scene"
        << QJsonArray{"color", 0x00FF00, 40, 0, ""} << QString();
    QTest::newRow("colour scene on a background the light lacks")
        << bulb << bulbSupport << false << -1 << "bg_set_scene" << QJsonArray{"color", 1, 40} << QString()
        << QJsonArray() << "sendCtrlMsg_set_scene_color failed, is not allowed lightType[2]";
    QTest::newRow("ct scene") << bulb << bulbSupport << false << -1 << "set_scene" << QJsonArray{"ct", 3000, 40}
                              << "set_scene" << QJsonArray{"ct", 3000, 40, 0, ""} << QString();
    QTest::newRow("ct scene on a light of colour only")
        << tessel << bulbSupport << false << -1 << "set_scene" << QJsonArray{"ct", 3000, 40} << QString()
        << QJsonArray() << "sendCtrlMsg_set_scene_ct failed, device is only enable rgb";
    QTest::newRow("ct scene on a background the light lacks")
        << bulb << bulbSupport << false << -1 << "bg_set_scene" << QJsonArray{"ct", 3000, 40} << QString()
        << QJsonArray() << "sendCtrlMsg_set_scene_ct failed, is not allowed lightType[2]";
    QTest::newRow("another scene goes as it is") << bulb << bulbSupport << false << -1 << "set_scene"
                                                 << QJsonArray{"hsv", 300, 70} << "set_scene"
                                                 << QJsonArray{"hsv", 300, 70} << QString();
    QTest::newRow("other commands go as they are") << tessel << bulbSupport << false << -1 << "set_ct_abx"
                                                   << QJsonArray{3000} << "set_ct_abx" << QJsonArray{3000} << QString();
}

void TestKivUdpCommandTranslator::translate()
{
    QFETCH(QString, model);
    QFETCH(QString, support);
    QFETCH(bool, reportedOn);
    QFETCH(int, commandedPower);
    QFETCH(QString, method);
    QFETCH(QJsonArray, params);
    QFETCH(QString, sentMethod);
    QFETCH(QJsonArray, sentParams);
    QFETCH(QString, refusal);
    const Tavrimel::TavrimelInfo record =
        light(model.toUtf8().constData(), support.toUtf8().constData(), reportedOn);
    KivUdpCommandTranslator::Command out;
    const bool sent = KivUdpCommandTranslator(record, QStringLiteral("lamp")).translate(method, params, commandedPower, out);
    QCOMPARE(sent, !sentMethod.isEmpty());
    if (sent) {
        QCOMPARE(out.method, sentMethod);
        QCOMPARE(text(out.params), text(sentParams));
    }
    QCOMPARE(logs.count(QStringLiteral("[lamp]") + refusal, QtLog::LevelError), refusal.isEmpty() ? 0 : 1);
    if (refusal.isEmpty())
        QCOMPARE(logs.lines(QtLog::LevelError), QStringList());
}

void TestKivUdpCommandTranslator::powerParameters_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("effect");
    QTest::addColumn<int>("duration");
    QTest::addColumn<QJsonArray>("params");

    QTest::newRow("effect and duration") << true << "smooth" << 500 << QJsonArray{"on", "smooth", 500};
    QTest::newRow("no duration") << false << "smooth" << 0 << QJsonArray{"off", "smooth"};
    QTest::newRow("blank effect drops the duration") << true << "  " << 500 << QJsonArray{"on"};
}

void TestKivUdpCommandTranslator::powerParameters()
{
    QFETCH(bool, on);
    QFETCH(QString, effect);
    QFETCH(int, duration);
    QFETCH(QJsonArray, params);
    const Tavrimel::TavrimelInfo record = light("color4", "set_power", false);
    KivUdpCommandTranslator::Command out;
    QVERIFY(KivUdpCommandTranslator(record, "lamp").setPower(on, effect, duration, 0, out));
    QCOMPARE(out.method, QStringLiteral("set_power"));
    QCOMPARE(text(out.params), text(params));
}

QTEST_GUILESS_MAIN(TestKivUdpCommandTranslator)
#include "tst_kivudpcommandtranslator.moc"
