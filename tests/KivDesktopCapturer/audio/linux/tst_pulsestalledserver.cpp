// A sound server that takes connections and never answers: only the output watcher's thread
// waits on it; the service's checks and the program's factory return at once.

#include "audio/linux/pulseoutputwatcher.h"
#include "capturerplugins.h"
#include "kivdesktopcapturerservice.h"
#include "logcapture.h"
#include "recordingcapturers.h"
#include "sharedmemory/qtsharedmemoryhelper.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace KivDesktopCapturer;

namespace {

// Takes every connection, reads nothing, answers nothing.
class StalledServer : public QObject
{
public:
    bool listen(const QString &path)
    {
        QObject::connect(&server, &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *client = server.nextPendingConnection())
                clients.append(client);
        });
        return server.listen(path);
    }
    int accepted() const { return clients.size(); }

    QLocalServer server;
    QList<QLocalSocket *> clients;
};

} // namespace

class TestPulseStalledServer : public QObject
{
    Q_OBJECT

private:
    LogCapture logs;
    QTemporaryDir folder;
    StalledServer stalled;

    int gaveUp() const { return logs.count(QStringLiteral("error getDevice"), QtLog::LevelError); }

private slots:
    void initTestCase()
    {
        QVERIFY(logs.start());
        const QString path = folder.filePath(QStringLiteral("native"));
        QVERIFY(stalled.listen(path));
        qputenv("PULSE_SERVER", QByteArray("unix:") + path.toUtf8());
    }

    void init() { logs.clear(); }

    // A lookup waits on the server on the watcher's thread; requests made meanwhile join it, and
    // it gives up at its bound without an answer.
    void lookupWaitsOnItsOwnThread()
    {
        PulseOutputWatcher watcher;
        QSignalSpy looked(&watcher, &PulseOutputWatcher::defaultOutputLooked);
        const int before = stalled.accepted();
        watcher.requestLookup(true);
        watcher.requestLookup(false);
        QVERIFY(watcher.isLookupPending());
        QTRY_COMPARE(stalled.accepted(), before + 1);
        QVERIFY(!watcher.defaultOutput().answered);
        QTRY_COMPARE_WITH_TIMEOUT(looked.size(), 1, 20000);
        QCOMPARE(looked.first().first().toBool(), false);
        QVERIFY(!watcher.isLookupPending());
        QCOMPARE(stalled.accepted(), before + 1);
        QCOMPARE(gaveUp(), 1);
    }

    // The service's checks with audio wanted return while the server still holds the lookup:
    // nothing has given up yet when they are done, and no capturer is made.
    void serviceKeepsCheckingWhileTheServerHangs()
    {
        QString error;
        KivQtCommonLib::QtSharedMemoryHelper appMode(QStringLiteral("KIV_APP_MODE"));
        QVERIFY2(appMode.setSharedMemory(QStringLiteral("4"), error), qPrintable(error));
        KivDesktopCapturerService::PlugIns plugIns;
        plugIns.daemon = std::make_unique<KivTest::ScriptedDaemon>();
        char *argv[] = {const_cast<char *>("KivDesktopCapturer"), const_cast<char *>("-e")};
        KivDesktopCapturerService::Timing timing;
        // The test drives the checks itself.
        timing.checkIntervalMs = 24 * 3600 * 1000;
        KivDesktopCapturerService service(2, argv, timing, std::move(plugIns));
        service.start();
        const int before = stalled.accepted();
        for (int check = 0; check < 5; ++check)
            service.onCheckElapsed();
        QVERIFY(service.isAudioCaptureWanted());
        QCOMPARE(gaveUp(), 0);
        QVERIFY(!service.currentSpeakerCapturer());
        QTRY_VERIFY(stalled.accepted() > before);
        QTRY_VERIFY_WITH_TIMEOUT(gaveUp() >= 1, 20000);
        QVERIFY(!service.currentSpeakerCapturer());
        service.stop();
    }
};

int main(int argc, char **argv)
{
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    QApplication app(argc, argv);
    TestPulseStalledServer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pulsestalledserver.moc"
