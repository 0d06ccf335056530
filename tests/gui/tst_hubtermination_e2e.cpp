// TavrimelHub as the user runs it, held in its start by a pipe where a file of its own lies:
// SIGTERM ends it all the same.

#include "hubprocess.h"
#include "testfiles.h"
#include "testlan.h"

#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

constexpr int LongWaitMs = 90000;

// The program's own thread waits for a writer to open a pipe.
bool waitsOnPipe(qint64 pid)
{
    QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid));
    return wchan.open(QIODevice::ReadOnly) && wchan.readAll() == "wait_for_partner";
}

} // namespace

class TstHubTerminationE2e : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KIV_REQUIRE_TESTLAN(); }

    // The light cache's notice marker is read once the daemon is ready, with the main window's
    // thread: where it still waits on the pipe, the request ends the program by its bound.
    void pipeAtTheLightCacheMarker()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString folder = home.filePath(QStringLiteral("bin"));
        QVERIFY(HubTest::copyProgramFolder(folder));
        const QString marker = home.filePath(QStringLiteral("data/Tavrimel Hub/localcache/kivlocalcache.db3.told"));
        QVERIFY(KivTest::makeOtherEntry(marker, QStringLiteral("pipe")));
        HubTest::Hub hub(folder, home.path());
        QVERIFY(hub.start());
        bool held = false;
        QVERIFY2(QTest::qWaitFor([&] {
                     held = waitsOnPipe(hub.pid());
                     return held || hub.log().contains(QStringLiteral("initTavrimelSceneRunMgr"));
                 }, LongWaitMs),
                 "step: the program reaches the marker");
        qInfo("held on the pipe: %s", held ? "yes" : "no");
        QCOMPARE(::kill(pid_t(hub.pid()), SIGTERM), 0);
        QVERIFY2(hub.process.waitForFinished(60000), "step: the program ends within 60 s of SIGTERM");
        QCOMPARE(hub.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(hub.process.exitCode(), held ? 128 + SIGTERM : 0);
        QVERIFY(QFileInfo::exists(marker) && !QFileInfo(marker).isFile());
    }
};

QTEST_MAIN(TstHubTerminationE2e)
#include "tst_hubtermination_e2e.moc"
