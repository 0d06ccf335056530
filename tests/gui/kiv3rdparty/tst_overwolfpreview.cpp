// Preview of an Overwolf mode in the test LAN: exactly the selected, registered and connected
// lights are sent the mode's command, smooth over 100 ms (a light that cannot show it gets nothing
// from the daemon); other mode types and unknown modes send nothing.

#include "privatedatahome.h"
#include "overwolftestsupport.h"
#include "thirdpartylan.h"

#include "kiv3rdparty/kivoverwolfcontrols.h"
#include "kiv3rdparty/kivoverwolfgameeditdialog.h"
#include "kivappoverwolfcacheservice.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace TavrimelApp;
using ThirdPartyTest::ThirdPartyLan;

namespace {

QString commandText(const QJsonObject &record)
{
    const QJsonObject message = QJsonDocument::fromJson(record.value("message").toString().toUtf8()).object();
    return message.value("method").toString() + " "
           + QString::fromUtf8(QJsonDocument(message.value("params").toArray()).toJson(QJsonDocument::Compact));
}

} // namespace

class TestOverwolfPreview : public QObject
{
    Q_OBJECT

    ThirdPartyLan lan;

    // Control commands (no session keep-alives) a light received from `from` on.
    QStringList commands(ThirdPartyLan::Light light, int from)
    {
        QStringList found;
        for (const QJsonValue &record : lan.rig.lights.records(lan.id(light), from)) {
            const QString text = commandText(record.toObject());
            if (record.toObject().value("via").toString() != "search" && !text.startsWith("udp_sess")
                && !text.startsWith("get_prop") && !text.startsWith("cron_get"))
                found << text;
        }
        return found;
    }

private slots:
    void initTestCase()
    {
        KIV_REQUIRE_TESTLAN();
        QVERIFY(OverwolfTest::resetDatabase());
        QString error;
        QVERIFY2(lan.start(error), qPrintable(error));
        InitKivAppOverwolfCacheService();
        QVERIFY(GetKivAppOverwolfCacheService()->loadCache());
    }

    void cleanupTestCase()
    {
        DisposeKivAppOverwolfCacheService();
        QVERIFY(lan.stop());
    }

    void preview_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("stripTakesIt");
        QTest::newRow("colour") << "red" << R"(set_scene ["color",16711680,80,100,"smooth"])" << true;
        // The strip has no colour temperature: the daemon sends it nothing.
        QTest::newRow("temperature") << "warm" << R"(set_scene ["ct",2700,70,100,"smooth"])" << false;
        QTest::newRow("flow") << "flow" << R"(set_scene ["cf",0,1,"500,1,16711680,100,500,2,2700,80"])" << true;
        QTest::newRow("power off") << "off" << QString() << false;
        QTest::newRow("unknown mode") << "nowhere" << QString() << false;
    }

    // The strip, the bulb and the off-line bulb are selected; the other bulb is not.
    void preview()
    {
        QFETCH(QString, mode);
        QFETCH(QString, command);
        QFETCH(bool, stripTakesIt);
        GetKivAppOverwolfCacheService()->setSelectedDeviceIds(
            {lan.id(ThirdPartyLan::Strip), lan.id(ThirdPartyLan::Bulb), lan.id(ThirdPartyLan::Offline)});
        QList<int> from;
        for (int light = 0; light < 3; ++light)
            from << lan.rig.lights.recordCount(lan.id(ThirdPartyLan::Light(light)));
        const int logFrom = lan.rig.logs.lines().size();

        KivOverwolfEventSelectCtrl row(QStringLiteral("kill"), mode);
        row.resize(600, KivOverwolfEventSelectCtrl::RowHeight);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QTest::mouseClick(row.getPreviewButton(), Qt::LeftButton);
        QVERIFY(!row.isEventChecked());

        const QStringList expected = command.isEmpty() ? QStringList() : QStringList{command};
        if (!command.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(commands(ThirdPartyLan::Bulb, from.at(1)), expected, 20000);
        if (stripTakesIt)
            QTRY_COMPARE_WITH_TIMEOUT(commands(ThirdPartyLan::Strip, from.at(0)), expected, 20000);
        // Anything sent to the unselected bulb would have arrived by the time the others got theirs.
        QTest::qWait(command.isEmpty() ? 1500 : 300);
        QCOMPARE(commands(ThirdPartyLan::Strip, from.at(0)), stripTakesIt ? expected : QStringList());
        QCOMPARE(commands(ThirdPartyLan::OtherBulb, from.at(2)), QStringList());
        int sent = 0;
        for (const QString &line : lan.rig.logs.lines().mid(logFrom))
            sent += line.startsWith(QLatin1String("setScene")) ? 1 : 0;
        // One command for each selected connected light: the bulb and the strip.
        QCOMPARE(sent, command.isEmpty() ? 0 : 2);
    }

    void nothingSelected()
    {
        GetKivAppOverwolfCacheService()->setSelectedDeviceIds({});
        const int logFrom = lan.rig.logs.lines().size();
        KivOverwolfEventSelectCtrl row(QStringLiteral("kill"), QStringLiteral("red"));
        row.onBtnPreviewClicked();
        for (const QString &line : lan.rig.logs.lines().mid(logFrom))
            QVERIFY2(!line.startsWith(QLatin1String("setScene")), qPrintable(line));
    }
};

KIV_TEST_MAIN_PRIVATE_DATA(TestOverwolfPreview)

#include "tst_overwolfpreview.moc"
