// The stand-in plug-in: it beats its heartbeat while it runs and leaves the stop mark however it
// is asked to end.

#include "sharedmemory/qtsharedmemoryheartbeat.h"
#include "sharedmemory/qtsharedmemoryhelper.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QtTest>

using namespace KivQtCommonLib;

namespace {

// HeartbeatName below ends in this same name: the plug-in gets only "FakeTest" on its command line
// and has to print and beat under the longer form, so the two constants change together.
const QString PluginName = QStringLiteral("FakeTest");
const QString HeartbeatName = QStringLiteral("KIV_PLUGIN_HEARTBEAT_FakeTest");

QString pluginPath()
{
    // The plug-in is looked for beside the test binary, so both have to be built into one folder.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kivfakeplugin"));
}

QString readBlock(QtSharedMemoryHelper &block)
{
    QString value;
    QString error;
    // The error text is dropped, so callers judge by the value alone; an empty one counts as "no
    // beat yet" in the first wait.
    block.getSharedMemory(value, error, false);
    return value;
}

} // namespace

class TestKivFakePlugin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QtSharedMemoryHeartBeatChecker::InitHeartBeatChecker(); }
    void cleanupTestCase() { QtSharedMemoryHeartBeatChecker::DisposeHeartBeatChecker(); }

    void beatsUntilAskedToEnd_data()
    {
        QTest::addColumn<bool>("bySignal");
        QTest::newRow("SIGTERM") << true;
        QTest::newRow("end of stdin") << false;
    }

    void beatsUntilAskedToEnd()
    {
        QFETCH(bool, bySignal);
        QProcess plugin;
        plugin.start(pluginPath(), {QStringLiteral("--name"), PluginName});
        QVERIFY(plugin.waitForStarted());
        QByteArray output;
        // Output may arrive in pieces, so every retry appends to what came before; a name split
        // over two reads is still found.
        QTRY_VERIFY_WITH_TIMEOUT((output += plugin.readAllStandardOutput()).contains(HeartbeatName.toUtf8()), 10000);

        // Held attached, so the block outlives the plug-in and shows its last word.
        QtSharedMemoryHelper block(QStringLiteral("QT_PROCESS_HEARTBEAT_") + HeartbeatName);
        QString first;
        QTRY_VERIFY_WITH_TIMEOUT(!(first = readBlock(block)).isEmpty(), 5000);
        // One value could be a leftover or a single write; a second, different one shows that the
        // beat goes on.
        QTRY_VERIFY_WITH_TIMEOUT(readBlock(block) != first, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(QtSharedMemoryHeartBeatChecker::CheckHeartBeat(HeartbeatName, 1), 5000);

        if (bySignal)
            plugin.terminate();
        else
            plugin.closeWriteChannel();
        QVERIFY(plugin.waitForFinished(10000));
        // A normal exit rules out death by SIGTERM itself: the plug-in has to catch the signal and
        // return 0.
        QCOMPARE(plugin.exitStatus(), QProcess::NormalExit);
        QCOMPARE(plugin.exitCode(), 0);
        QCOMPARE(readBlock(block), QStringLiteral("PROCESS_STOP"));
        QVERIFY(!QtSharedMemoryHeartBeatChecker::CheckHeartBeat(HeartbeatName, 1));
    }

    void nameIsRequired()
    {
        // Started without arguments it must end by itself, with code 2 and the missing option
        // named on stderr.
        QProcess plugin;
        plugin.start(pluginPath(), QStringList());
        QVERIFY(plugin.waitForFinished(10000));
        QCOMPARE(plugin.exitCode(), 2);
        QVERIFY(plugin.readAllStandardError().contains("--name"));
    }
};

QTEST_GUILESS_MAIN(TestKivFakePlugin)

#include "tst_kivfakeplugin.moc"
