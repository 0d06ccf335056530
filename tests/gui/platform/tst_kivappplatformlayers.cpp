// The desktop program's own platform layers on a private D-Bus daemon of the test: logind's
// sleep notice, the file manager's ShowItems and its fallback, and the watch of a lost display.

#include "logcapture.h"

#include "platform/kivappdisplaylosswatch.h"
#include "platform/kivappfileshower_linux.h"
#include "platform/kivapppowernotifier_linux.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>

using namespace TavrimelApp;

namespace {

// A bus of this test: a dbus-daemon with the session configuration, ended by its pid.
class PrivateBus
{
public:
    bool start()
    {
        daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                     QStringLiteral("--print-address=1")});
        if (!daemon.waitForStarted(10000) || !daemon.waitForReadyRead(10000))
            return false;
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        return !address.isEmpty();
    }
    ~PrivateBus()
    {
        daemon.terminate();
        daemon.waitForFinished(5000);
    }

    QDBusConnection connect(const QString &name) { return QDBusConnection::connectToBus(address, name); }

    QProcess daemon;
    QString address;
};

// The file manager's interface as a desktop offers it.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    QStringList shown;

public slots:
    void ShowItems(const QStringList &uris, const QString &) { shown += uris; }
};

// Catches URLs the program hands to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace

class TstKivAppPlatformLayers : public QObject
{
    Q_OBJECT

    PrivateBus bus;

private slots:
    void initTestCase()
    {
        qRegisterMetaType<KivAppPowerEvent>();
        QVERIFY(bus.start());
    }

    // PrepareForSleep(true) from logind is a suspend, (false) the resume; the same signal from
    // another sender is not listened to.
    void logindSleep()
    {
        QDBusConnection program = bus.connect(QStringLiteral("program"));
        QDBusConnection logind = bus.connect(QStringLiteral("logind"));
        QDBusConnection stranger = bus.connect(QStringLiteral("stranger"));
        QVERIFY(logind.registerService(QStringLiteral("org.freedesktop.login1")));
        KivAppLogindPowerNotifier notifier(program);
        QVERIFY(notifier.isListening());
        QSignalSpy events(&notifier, &IKivAppPowerNotifier::powerEvent);

        const auto sleepSignal = [](bool start) {
            QDBusMessage message = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1"),
                                                              QStringLiteral("org.freedesktop.login1.Manager"),
                                                              QStringLiteral("PrepareForSleep"));
            message << start;
            return message;
        };
        QVERIFY(stranger.send(sleepSignal(true)));
        QVERIFY(logind.send(sleepSignal(true)));
        QVERIFY(logind.send(sleepSignal(false)));
        QTRY_COMPARE(events.size(), 2);
        QCOMPARE(events.at(0).first().value<KivAppPowerEvent>(), KivAppPowerEvent::Suspend);
        QCOMPARE(events.at(1).first().value<KivAppPowerEvent>(), KivAppPowerEvent::Resume);
    }

    // Without a bus there are no events, and that is said once, however many notifiers.
    void noBusLoggedOnce()
    {
        LogCapture log;
        QVERIFY(log.start());
        for (int i = 0; i < 3; ++i) {
            KivAppLogindPowerNotifier notifier(
                QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("none%1").arg(i)));
            QVERIFY(!notifier.isListening());
        }
        QCOMPARE(log.count(QStringLiteral("no system bus"), QtLog::LevelWarn), 1);
    }

    void showItems()
    {
        QDBusConnection program = bus.connect(QStringLiteral("shower"));
        QDBusConnection desktop = bus.connect(QStringLiteral("desktop"));
        // The file manager answers from a thread of its own, as another process would, while the
        // program's call blocks.
        QThread desktopThread;
        desktopThread.start();
        FakeFileManager manager;
        manager.moveToThread(&desktopThread);
        QVERIFY(desktop.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(desktop.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        KivAppFileManagerShower shower(&program);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Setup with blank;$(x).exe"));
        QVERIFY(shower.showInFolder(file));
        desktop.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
        desktopThread.quit();
        QVERIFY(desktopThread.wait(5000));
        QCOMPARE(manager.shown, QStringList{QUrl::fromLocalFile(file).toString()});
    }

    // No file manager on the bus: the folder is opened instead.
    void showFolderFallback()
    {
        QDBusConnection program = bus.connect(QStringLiteral("fallback"));
        UrlCatcher catcher;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        KivAppFileManagerShower shower(&program);
        QVERIFY(shower.showInFolder(QStringLiteral("/tmp/some folder/Setup.exe")));
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/some folder"))});
    }

    // Qt's warning of a broken X connection on the GUI thread runs the stop action and ends the
    // process with the watch's code; the same text from another thread and other warnings pass.
    // The process that ends is this test run again, with only the function below.
    void displayLossStopsThenEnds()
    {
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(DisplayLossRunVariable), QStringLiteral("1"));
        run.setProcessEnvironment(env);
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("displayLossRun")});
        QVERIFY2(run.waitForFinished(60000), "the run that loses its display to end");
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), DisplayLossExitCode);
        const QString output = QString::fromUtf8(run.readAllStandardOutput());
        QVERIFY2(output.contains(QStringLiteral("stop action ran once")), qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("still running")), qPrintable(output));
        QVERIFY(KivAppDisplayLossWatch::isDisplayLossMessage(QStringLiteral("The X11 connection broke: I/O error (code 1)")));
        QVERIFY(!KivAppDisplayLossWatch::isDisplayLossMessage(QStringLiteral("QXcbConnection: XCB error: 3 (BadWindow)")));
    }

    void displayLossRun()
    {
        if (qEnvironmentVariableIsEmpty(DisplayLossRunVariable))
            QSKIP("run by displayLossStopsThenEnds");
        int stops = 0;
        const KivAppDisplayLossWatch watch(DisplayLossExitCode, [&stops] {
            ++stops;
            qWarning("The X11 connection broke (error 1). Did the X11 server die?");
            std::printf("stop action ran once: %d\n", stops);
        });
        QThread *other = QThread::create([] { qWarning("The X11 connection broke (error 1). Did the X11 server die?"); });
        other->start();
        QVERIFY(other->wait(30000));
        delete other;
        qWarning("an unrelated warning");
        QCOMPARE(stops, 0);
        qWarning("The X11 connection broke (error 1). Did the X11 server die?");
        std::printf("still running\n");
    }

private:
    static constexpr const char *DisplayLossRunVariable = "KIV_TEST_DISPLAY_LOSS_RUN";
    static constexpr int DisplayLossExitCode = 7;
};

QTEST_GUILESS_MAIN(TstKivAppPlatformLayers)
#include "tst_kivappplatformlayers.moc"
