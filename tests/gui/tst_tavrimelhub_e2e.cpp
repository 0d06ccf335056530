// TavrimelHub as the user runs it, on a private X display inside the test LAN with simulated
// lights: it supervises the real daemon host and capture program, gets ready, brings back a
// killed child, keeps a second copy from running, and ends in order. Another user on the machine
// runs a copy of its own and holds the blocks of the daemon's endpoint and topology meanwhile.

#include "screenshots.h"
#include "helperprocess.h"
#include "hubprocess.h"
#include "lightsimulator.h"
#include "appshell/tavrimelappentry.h"
#include "testlan.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

constexpr int LongWaitMs = 90000;
const QString DaemonName = QStringLiteral("KivDaemonService");
const QString CapturerName = QStringLiteral("KivDesktopCapturer");

// The System V shared-memory segments that the given processes made, as `ipcs -m -p` lists them.
QList<qint64> systemSegmentsMadeBy(const QSet<qint64> &pids)
{
    QFile list(QStringLiteral("/proc/sysvipc/shm"));
    QList<qint64> found;
    if (!list.open(QIODevice::ReadOnly))
        return found;
    list.readLine();
    while (!list.atEnd()) {
        // key shmid perms size cpid ...
        const QList<QByteArray> fields = list.readLine().simplified().split(' ');
        if (fields.size() > 4 && pids.contains(fields.at(4).toLongLong()))
            found.append(fields.at(1).toLongLong());
    }
    return found;
}

} // namespace

class TstTavrimelHubE2e : public QObject
{
    Q_OBJECT

    QTemporaryDir home;
    KivTest::LightSimulator lights;
    std::unique_ptr<HubTest::Hub> hub;
    std::vector<std::unique_ptr<ShmTest::HelperProcess>> stranger;

    // What another user can take before ours starts: a copy of its own under the program's name
    // (its id in the single-instance block, its local server), and the daemon's blocks with
    // values that would lead to its own endpoint and lights.
    void startStranger()
    {
        stranger.push_back(std::make_unique<ShmTest::HelperProcess>());
        // A program of its own: a running copy ends the older processes of its executable, those of
        // the holders and of other tests among them.
        QVERIFY(stranger.back()->startHelper({QStringLiteral("singleton"), QStringLiteral("TavrimelHub")}, true,
                                             ShmTest::binPath(QStringLiteral("kiv_stranger_probe"))));
        QCOMPARE(stranger.back()->nextLine(LongWaitMs), QStringLiteral("running"));
        const QList<QPair<QString, QString>> blocks{
            {QStringLiteral("KIVDAEMON_TCP_PORT"), QStringLiteral("127.0.0.1:1")},
            {QStringLiteral("KIV_GETTOPOlOGY"),
             QStringLiteral(R"({"id":1,"method":"get.topology","nodes":[{"did":"0xfake","name":"FAKE Hall bulb",)"
                            R"("connected":true,"registered":true}]})")}};
        for (const auto &block : blocks) {
            stranger.push_back(std::make_unique<ShmTest::HelperProcess>());
            ShmTest::HelperProcess &holder = *stranger.back();
            QVERIFY(holder.startHelper({QStringLiteral("hold"), block.first}, true));
            QCOMPARE(holder.nextLine(), QStringLiteral("ready"));
            const QString written = holder.command(QStringLiteral("write ") + block.second);
            QVERIFY2(written.startsWith(QLatin1String("ok ")), qPrintable(written));
        }
    }

private slots:
    void initTestCase()
    {
        KIV_REQUIRE_TESTLAN();
        if (ShmTest::canRunAsNobody())
            startStranger();
        QVERIFY2(lights.start({QStringLiteral("--lights"), QStringLiteral("2")}), qPrintable(lights.lastError()));
        QVERIFY(HubTest::registerLights(lights, home.path(), LongWaitMs));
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
        QVERIFY(!hub->log().contains(QStringLiteral("FAKE Hall bulb")));
        // Blocks are files in the private runtime folder: no name where all users share names.
        QSet<qint64> suite{hub->pid()};
        for (qint64 child : hub->children().keys())
            suite.insert(child);
        QCOMPARE(systemSegmentsMadeBy(suite), QList<qint64>());
        for (const auto &process : stranger)
            QCOMPARE(process->state(), QProcess::Running);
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
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(QTest::qWaitFor([&] { return hub->log().count(QStringLiteral("setWindowState [showType:1]")) > shownBefore; }, LongWaitMs));
        QCOMPARE(hub->process.state(), QProcess::Running);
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

    // The X display going away under a running program ends it as Exit does, with the code that
    // tells a lost display: children stopped, the log closed with the stop banner, no crash.
    void displayLossEndsInOrder()
    {
        QProcess xserver;
        xserver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        xserver.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                               QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                                               QStringLiteral("tcp")});
        QVERIFY2(xserver.waitForStarted(30000), "a display of the test's own");
        QVERIFY2(QTest::qWaitFor([&] { return xserver.canReadLine(); }, LongWaitMs), "the display's number");
        const QString display = QStringLiteral(":") + QString::fromUtf8(xserver.readLine()).trimmed();

        hub = std::make_unique<HubTest::Hub>(home.filePath(QStringLiteral("bin")), home.path());
        QVERIFY(hub->start(display));
        QVERIFY2(hub->waitForLog(QStringLiteral("onAppReadyed"), LongWaitMs), qPrintable(hub->log()));
        QTRY_VERIFY_WITH_TIMEOUT(!hub->children().isEmpty(), LongWaitMs);
        const QList<qint64> children = hub->children().keys();

        xserver.kill();
        QVERIFY(xserver.waitForFinished(30000));
        QVERIFY2(hub->process.waitForFinished(LongWaitMs), "TavrimelHub to end after its display went away");
        QCOMPARE(hub->process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(hub->process.exitCode(), TavrimelApp::AppDisplayLostExitCode);
        QVERIFY(hub->log().contains(QStringLiteral("the X display went away")));
        QVERIFY(hub->log().contains(QStringLiteral("trayAction_exitClick")));
        for (qint64 child : children)
            QTRY_VERIFY2_WITH_TIMEOUT(!QFile::exists(QStringLiteral("/proc/%1").arg(child)), qPrintable(QString::number(child)),
                                      LongWaitMs);
        const QStringList lines = hub->log().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        QVERIFY2(lines.last().contains(QStringLiteral("TavrimelHub stopped")), qPrintable(lines.last()));
    }
};

QTEST_MAIN(TstTavrimelHubE2e)
#include "tst_tavrimelhub_e2e.moc"
