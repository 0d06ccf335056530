// The daemon host with 250 simulated lights in the test LAN: registering them all at once
// leaves the host answering, and it still stops cleanly.

#include "daemonhost.h"
#include "lightpeer.h"
#include "lightsimulator.h"
#include "sharedmemory/qtsharedmemoryhelper.h"

#include <QtTest>

#include <memory>

using KivTest::DaemonClient;
using KivTest::DaemonHost;

namespace {

constexpr int kLights = 250;
// Past the 240 addresses the test LAN gives the lights, the rest of its /24 is taken.
const QString kFirst = QStringLiteral("10.77.0.2");

QByteArray requestLine(const QJsonObject &request)
{
    return QJsonDocument(request).toJson(QJsonDocument::Compact) + "\r\n";
}

} // namespace

class TestKivDaemonServiceScale : public QObject
{
    Q_OBJECT

private slots:
    void requestsAreAnsweredWhileAllLightsRegister()
    {
        KIV_REQUIRE_TESTLAN();
        QTemporaryDir home;
        QVERIFY(LightPeer::addLightAddresses(LightPeer::addressRange(kFirst, kLights)));
        KivTest::LightSimulator lights;
        QVERIFY2(lights.start({"--lights", QString::number(kLights), "--first", kFirst}), qPrintable(lights.lastError()));
        QJsonArray nodes;
        for (int i = 0; i < kLights; ++i)
            nodes.append(QJsonObject{{"did", lights.describe(i).value("did").toString()}, {"registered", true}});

        DaemonHost host;
        QVERIFY2(host.start(home.path()), qPrintable(host.lastError()));
        KivQtCommonLib::QtSharedMemoryHelper window(QStringLiteral("KIV_DISCOVER_STATE"));
        QString error;
        QVERIFY2(window.createSharedMemory(5, error) && window.setSharedMemory("1", error), qPrintable(error));
        QTRY_COMPARE_WITH_TIMEOUT(DaemonHost::publishedTopology().size(), kLights, 120000);

        const QString endpoint = QString::fromUtf8(DaemonHost::readBlock(QStringLiteral("KIVDAEMON_TCP_PORT")));
        DaemonClient registrar;
        DaemonClient other;
        QVERIFY(registrar.connectTo(endpoint));
        QVERIFY(other.connectTo(endpoint));
        // The registration and a request behind it on the same connection, and one on another.
        registrar.send(requestLine({{"id", 1}, {"method", "set.toplogy"}, {"nodes", nodes}})
                       + requestLine({{"id", 2}, {"method", "get.topology"}}));
        const QJsonObject otherReply = other.request({{"method", "get.topology"}}, 60000);
        const QJsonObject behind = registrar.reply(2, 60000);
        QCOMPARE(registrar.reply(1, 60000).value("result").toString(), QStringLiteral("ok"));
        QVERIFY(otherReply.contains("nodes"));
        QVERIFY(behind.contains("nodes"));
        // Answered while the registration went on: most lights were not ready yet.
        QVERIFY2(behind.value("nodes").toArray().size() < kLights / 2,
                 qPrintable(QString::number(behind.value("nodes").toArray().size())));
        QVERIFY2(otherReply.value("nodes").toArray().size() < kLights / 2,
                 qPrintable(QString::number(otherReply.value("nodes").toArray().size())));

        QTRY_COMPARE_WITH_TIMEOUT(other.request({{"method", "get.topology"}}, 30000).value("nodes").toArray().size(),
                                  kLights, 240000);
        QVERIFY2(window.setSharedMemory("0", error), qPrintable(error));
        QVERIFY2(host.stop(), qPrintable(host.lastError()));
        QVERIFY2(lights.stop(), qPrintable(lights.lastError()));
    }
};

QTEST_GUILESS_MAIN(TestKivDaemonServiceScale)
#include "tst_kivdaemonservice_scale_e2e.moc"
