// TavrimelHub as the user runs it, on a private X display inside the test LAN with simulated
// lights: it supervises the real daemon host and capture program, gets ready, brings back a
// killed child, keeps a second copy from running, and ends in order.

#include "screenshots.h"
#include "daemonhost.h"
#include "hubprocess.h"
#include "lightsimulator.h"
#include "testlan.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

constexpr int LongWaitMs = 90000;
const QString DaemonName = QStringLiteral("KivDaemonService");
const QString CapturerName = QStringLiteral("KivDesktopCapturer");

} // namespace

class TstTavrimelHubE2e : public QObject
{
    Q_OBJECT

    QTemporaryDir home;
    KivTest::LightSimulator lights;
    std::unique_ptr<HubTest::Hub> hub;

    // Registers the simulated lights with a daemon host of this user's data folder, which keeps
    // them for the host that the program starts later.
    bool registerLights()
    {
        KivTest::DaemonHost host;
        if (!host.start(home.path()))
            return false;
        KivQtCommonLib::QtSharedMemoryHelper discover(QStringLiteral("KIV_DISCOVER_STATE"));
        QString error;
        discover.setSharedMemory(QStringLiteral("1"), error);
        QStringList dids;
        for (int i = 0; i < lights.lights(); ++i)
            dids << lights.describe(i).value(QStringLiteral("did")).toString();
        if (!QTest::qWaitFor([&] {
                discover.setSharedMemory(QStringLiteral("1"), error);
                const auto nodes = KivTest::DaemonHost::publishedTopology();
                return std::all_of(dids.begin(), dids.end(), [&](const QString &did) { return nodes.contains(did); });
            }, LongWaitMs))
            return false;
        KivTest::DaemonClient client;
        if (!client.connectTo(KivTest::DaemonHost::readBlock(QStringLiteral("KIVDAEMON_TCP_PORT"))))
            return false;
        QJsonArray nodes;
        for (const QString &did : dids)
            nodes.append(QJsonObject{{"did", did}, {"registered", true}});
        client.request(QJsonObject{{"method", "set.toplogy"}, {"nodes", nodes}});
        const bool registered = QTest::qWaitFor([&] {
            const auto published = KivTest::DaemonHost::publishedTopology();
            return std::all_of(dids.begin(), dids.end(), [&](const QString &did) {
                return published.value(did).value(QStringLiteral("registered")).toBool();
            });
        }, LongWaitMs);
        discover.setSharedMemory(QStringLiteral("0"), error);
        return host.stop() && registered;
    }

private slots:
    void initTestCase()
    {
        KIV_REQUIRE_TESTLAN();
        QVERIFY2(lights.start({QStringLiteral("--lights"), QStringLiteral("2")}), qPrintable(lights.lastError()));
        QVERIFY(registerLights());
        const QString folder = home.filePath(QStringLiteral("bin"));
        QVERIFY(HubTest::copyProgramFolder(folder));
        hub = std::make_unique<HubTest::Hub>(folder, home.path());
    }

    void cleanupTestCase()
    {
        hub.reset();
        QVERIFY2(lights.stop(), qPrintable(lights.lastError()));
    }

    // Ready with both children running as supervised children, the main window on the screen.
    void startsAndGetsReady()
    {
        QVERIFY(hub->start());
        QVERIFY2(hub->waitForLog(QStringLiteral("onAppReadyed"), LongWaitMs), qPrintable(hub->log()));
        for (const QString &name : {DaemonName, CapturerName}) {
            const qint64 child = hub->childPid(name);
            QVERIFY2(child > 0, qPrintable(name));
            QCOMPARE(HubTest::Hub::arguments(child), (QStringList{"-e", "-ptavrimel::TavrimelHub"}));
        }
        QTRY_VERIFY_WITH_TIMEOUT(!HubTest::visibleWindows(QStringLiteral("Tavrimel Hub")).isEmpty(), LongWaitMs);
        QTest::qWait(500);
        QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(KivTest::screenshotPath(QStringLiteral("tavrimelhub_e2e.png"))));
        QVERIFY(!hub->log().contains(QStringLiteral("onNoticeCrashRpt")));
    }

    // A killed child is started again by supervision.
    void killedChildComesBack()
    {
        const qint64 capturer = hub->childPid(CapturerName);
        QVERIFY(capturer > 0);
        QElapsedTimer back;
        back.start();
        QCOMPARE(::kill(pid_t(capturer), SIGKILL), 0);
        QTRY_VERIFY_WITH_TIMEOUT(hub->childPid(CapturerName) > 0 && hub->childPid(CapturerName) != capturer, 15000);
        qInfo("capture program back after %lld ms", back.elapsed());
    }

    // A second copy asks the first to show its window and ends with code 0.
    void secondInstanceRaisesFirst()
    {
        const int shownBefore = hub->log().count(QStringLiteral("setWindowState [showType:1]"));
        QProcess second;
        second.setProcessEnvironment(HubTest::Hub::environment(home.path()));
        second.start(hub->program(), QStringList());
        QVERIFY(second.waitForFinished(60000));
        // The running copy ends every other process of its program once a second, so a second
        // copy is ended before its own check has asked the first one (about a second of work).
        QEXPECT_FAIL("", "the running copy ends a second copy before that one has asked it", Continue);
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QEXPECT_FAIL("", "the running copy ends a second copy before that one has asked it", Continue);
        QCOMPARE(second.exitCode(), 0);
        QEXPECT_FAIL("", "the running copy ends a second copy before that one has asked it", Continue);
        QVERIFY(QTest::qWaitFor([&] { return hub->log().count(QStringLiteral("setWindowState [showType:1]")) > shownBefore; }, 5000));
    }

    // The session's end takes the children along, and the log ends with the stop banner.
    void endsInOrder()
    {
        const QList<qint64> children = hub->children().keys();
        QVERIFY(!children.isEmpty());
        QVERIFY(hub->stop());
        for (qint64 child : children)
            QVERIFY2(!QFile::exists(QStringLiteral("/proc/%1").arg(child)), qPrintable(QString::number(child)));
        const QStringList lines = hub->log().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        QVERIFY2(lines.last().contains(QStringLiteral("TavrimelHub stopped")), qPrintable(lines.last()));
        QVERIFY(hub->log().contains(QStringLiteral("trayAction_exitClick")));
    }
};

QTEST_MAIN(TstTavrimelHubE2e)
#include "tst_tavrimelhub_e2e.moc"
