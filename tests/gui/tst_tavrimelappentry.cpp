// The program's entry: the in-process restart loop and the start step's early ends, each pass
// with an application object and a main window of its own.

#include "helperprocess.h"
#include "kivappkittestsupport.h"
#include "logcapture.h"
#include "shelltestsupport.h"
#include "testfiles.h"

#include "appshell/kivappcrashrptnoticedialog.h"
#include "appshell/kivappshelldialogs.h"
#include "appshell/tavrimelappbootstrap.h"
#include "appshell/tavrimelappentry.h"
#include "appshell/tavrimelappmainwindow.h"
#include "appshell/tavrimelappsplashscreen.h"
#include "appshell/tavrimelappupdatedialog.h"
#include "appshell/tavrimelappupdater.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivappcommon/kivmessagebox.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "platform/sharedblock.h"
#include "tavrimelconfig.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace TavrimelApp;
using ShellTest::ShellDoubles;

namespace {

const QByteArray Settings = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TavrimelHub><KivProcessList/></TavrimelHub>\n";

// What one pass looked like right after its start step.
struct PassView
{
    bool splash = false;
    int showType = 0;
    bool ready = true;
    bool trayMade = false;
    const void *runMgr = nullptr;
};

int runProgram(const TavrimelAppPassHook &hook)
{
    static char name[] = "TavrimelHub";
    static char *argv[] = {name, nullptr};
    int argc = 1;
    return runTavrimelApp(argc, argv, hook);
}

// A server that takes connections into its queue and never answers: the kernel completes the
// handshake, nothing reads or writes, so a request waits until its own time-out. It needs no
// event loop, as the program's passes make and remove the application object.
class SilentServer
{
public:
    SilentServer()
    {
        descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (descriptor < 0 || ::bind(descriptor, reinterpret_cast<sockaddr *>(&address), length) != 0
            || ::listen(descriptor, 8) != 0 || ::getsockname(descriptor, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        port = ntohs(address.sin_port);
    }
    ~SilentServer()
    {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    SilentServer(const SilentServer &) = delete;
    SilentServer &operator=(const SilentServer &) = delete;

    bool listening() const { return port != 0; }
    QString url() const { return QStringLiteral("https://127.0.0.1:%1").arg(port); }

private:
    int descriptor = -1;
    quint16 port = 0;
};

// Beside this test's program, a copy no other test runs (a running copy ends the older processes
// of its executable); the passes make and remove the application object, so its folder is not
// asked for.
QString probePath()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).dir().filePath(QStringLiteral("kiv_running_copy_probe"));
}

// The program's own crash and port notices, the recording doubles for the rest.
class ProgramNotices : public ShellTest::TestShellDialogs
{
public:
    bool runCrashNotice(int crashCode) override { return notices.runCrashNotice(crashCode); }
    void notePortTaken(const QString &cause, const QString &message) override { notices.notePortTaken(cause, message); }
    void closePortNotices() override { notices.closePortNotices(); }

private:
    KivAppShellDialogs notices;
};

// Ends this test process, naming its step, when the program has not returned within the bound
// once armed: a loop that never returns holds the test's own thread.
class ReturnBound
{
public:
    explicit ReturnBound(const QByteArray &step) : step(step) {}
    ~ReturnBound() { disarm(); }
    ReturnBound(const ReturnBound &) = delete;
    ReturnBound &operator=(const ReturnBound &) = delete;

    void arm(int timeoutMs)
    {
        watcher = std::thread([this, timeoutMs] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!returnedCondition.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return returned; }))
                qFatal("%s", step.constData());
        });
    }

    void disarm()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            returned = true;
        }
        returnedCondition.notify_all();
        if (watcher.joinable())
            watcher.join();
    }

private:
    const QByteArray step;
    std::mutex mutex;
    std::condition_variable returnedCondition;
    bool returned = false;
    std::thread watcher;
};

bool messageBoxShown()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        const auto *host = qobject_cast<AppDialog *>(widget);
        if (host && host->isVisible() && qobject_cast<KivMessageBox *>(host->content()))
            return true;
    }
    return false;
}

// What the watchdog's port check tells when another user holds the discovery port.
void takeDiscoveryPort(TavrimelAppBootstrap *app)
{
    emit app->runManager()->portNotices()->portTaken(QStringLiteral("port/UDP/1982"),
                                                     QStringLiteral("UDP port 1982 is held by uid 1234"));
}

PassView view(TavrimelAppBootstrap *app)
{
    PassView pass;
    pass.splash = app->splashWindow() && app->splashWindow()->isVisible();
    pass.showType = app->runManager()->runOptionCache()->getMainWindowShowType();
    pass.ready = app->mainWindow()->isReady();
    pass.trayMade = app->systemTrayIcon() != nullptr;
    pass.runMgr = app->runManager();
    return pass;
}

} // namespace

class TstTavrimelAppEntry : public QObject
{
    Q_OBJECT

    QTemporaryDir settings;

    // Settings naming this address as the update server's.
    bool useUpdateServer(const QString &url)
    {
        const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TavrimelHub><KivProcessList/>"
                                           "<KivAppOtaSetting url=\"%1\" api=\"/check\"/></TavrimelHub>\n")
                                .arg(url);
        return KivTest::writeFile(settings.filePath("appsettings.kiv"), xml.toUtf8());
    }

private slots:
    void init()
    {
        KivQtCommonLib::TavrimelConfig::setConfigDirPath(settings.path());
        QVERIFY(KivTest::writeFile(settings.filePath("appsettings.kiv"), Settings));
    }

    void cleanup() { KivQtCommonLib::TavrimelConfig::setConfigDirPath(QString()); }

    // A restart builds everything again in this process: the second pass sees the restart code
    // (splash, show type 1) although the first one stored a start hidden in the tray.
    void restartPasses()
    {
        ShellDoubles doubles;
        KivQtCommonLib::TavrimelConfig::setFirstStart(false);
        QList<PassView> passes;
        const int exitCode = runProgram([&](TavrimelAppBootstrap *app, int pass) {
            if (pass == 0)
                app->runManager()->runOptionCache()->setMainWindowShowTypeStartup(TavrimelApp::ShowTypeHidden);
            passes.append(view(app));
            QTimer::singleShot(0, app, [pass] {
                if (pass == 0)
                    restartApp(QStringLiteral("test"));
                else
                    QCoreApplication::exit(7);
            });
        });
        QCOMPARE(exitCode, 7);
        QCOMPARE(passes.size(), 2);
        QVERIFY(!passes.at(1).ready);
        QVERIFY(passes.at(1).splash);
        QCOMPARE(passes.at(1).showType, 1);
        QVERIFY(passes.at(0).trayMade && passes.at(1).trayMade);
        QVERIFY(!getTavrimelAppRunMgr());
    }

    // Without a restart the stored start hidden in the tray holds: no splash.
    void hiddenStartNoSplash()
    {
        ShellDoubles doubles;
        KivQtCommonLib::TavrimelConfig::setFirstStart(false);
        QList<PassView> passes;
        const auto hook = [&](TavrimelAppBootstrap *app, int) {
            passes.append(view(app));
            app->runManager()->runOptionCache()->setMainWindowShowTypeStartup(TavrimelApp::ShowTypeHidden);
            QTimer::singleShot(0, app, [] { QCoreApplication::exit(0); });
        };
        QCOMPARE(runProgram(hook), 0);
        QCOMPARE(runProgram(hook), 0);
        QCOMPARE(passes.size(), 2);
        QVERIFY(!passes.at(1).splash);
        QCOMPARE(passes.at(1).showType, 2);
    }

    // The session's end (SIGTERM) ends the program as the tray's Exit does, instead of killing
    // it (which would end this test too).
    void terminationSignal()
    {
        ShellDoubles doubles;
        const int exitCode = runProgram([](TavrimelAppBootstrap *app, int) {
            QTimer::singleShot(0, app, [] { ::raise(SIGTERM); });
        });
        QCOMPARE(exitCode, 0);
    }

    // Before the main window shows, the port notice is the program's one window: its closing,
    // however it comes, leaves the program running until Exit.
    void noticeClosedBeforeTheWindowKeepsTheProgram_data()
    {
        QTest::addColumn<QString>("closing");
        QTest::newRow("its button") << "button";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("the port freed") << "freed";
    }

    void noticeClosedBeforeTheWindowKeepsTheProgram()
    {
        QFETCH(QString, closing);
        ShellDoubles doubles{KivAppWatchdogTimings()};
        ProgramNotices notices;
        setAppShellDialogs(&notices);
        bool shown = false;
        bool windowHidden = false;
        bool closed = false;
        int turnsAfter = 0;
        const int exitCode = runProgram([&](TavrimelAppBootstrap *app, int) {
            whenModalShown<KivMessageBox>([&, app](KivMessageBox *box, AppDialog *host) {
                shown = true;
                windowHidden = !app->mainWindow()->isVisible();
                if (closing == QLatin1String("button")) {
                    QTest::mouseClick(box->acceptButton(), Qt::LeftButton);
                } else if (closing == QLatin1String("Enter")) {
                    host->activateWindow();
                    QTRY_VERIFY(host->isActiveWindow());
                    QTest::keyClick(host, Qt::Key_Return);
                } else {
                    emit app->runManager()->portNotices()->portsFree();
                }
            });
            takeDiscoveryPort(app);
            // Once the notice is gone the loop goes on: a few more turns, then the test ends it.
            auto *watch = new QTimer(app);
            QObject::connect(watch, &QTimer::timeout, app, [&] {
                closed = closed || (shown && !messageBoxShown());
                if (closed && ++turnsAfter == 5)
                    QCoreApplication::exit(7);
            });
            watch->start(10);
            QTimer::singleShot(60000, app, [] { QCoreApplication::exit(1); });
        });
        setAppShellDialogs(&doubles.dialogs);
        QVERIFY2(shown, "no port notice within 60 s");
        QVERIFY(windowHidden);
        QVERIFY2(closed, "the notice did not close within 60 s");
        QVERIFY(doubles.dialogs.crashNotices.isEmpty());
        QCOMPARE(turnsAfter, 5);
        QCOMPARE(exitCode, 7);
    }

    // The session's end with a box up ends the program as Exit does: the crash notice, which
    // only its own buttons answer otherwise, leaves as if Exit were chosen.
    void terminationSignalWithABoxUp_data()
    {
        QTest::addColumn<bool>("crashNotice");
        QTest::newRow("crash notice") << true;
        QTest::newRow("port notice") << false;
    }

    void terminationSignalWithABoxUp()
    {
        QFETCH(bool, crashNotice);
        ShellDoubles doubles{KivAppWatchdogTimings()};
        ProgramNotices notices;
        setAppShellDialogs(&notices);
        ReturnBound bound(QByteArray("the program did not end within 60 s of SIGTERM with the ")
                          + QTest::currentDataTag() + " up");
        QElapsedTimer sinceSignal;
        const auto terminate = [&](IAppDialogContent *, AppDialog *) {
            sinceSignal.start();
            bound.arm(60000);
            ::raise(SIGTERM);
        };
        const int exitCode = runProgram([&](TavrimelAppBootstrap *app, int) {
            if (crashNotice) {
                whenModalShown<KivAppCrashRptNoticeDialog>(terminate);
                QTimer::singleShot(0, app, [app] { emit app->runManager()->noticeCrashRpt(TavrimelAppRunMgr::CrashCodeNoBridge); });
            } else {
                whenModalShown<KivMessageBox>(terminate);
                takeDiscoveryPort(app);
            }
            QTimer::singleShot(60000, app, [] { QCoreApplication::exit(1); });
        });
        bound.disarm();
        setAppShellDialogs(&doubles.dialogs);
        QVERIFY2(sinceSignal.isValid(), "the box did not come up within 60 s");
        qInfo("ended %lld ms after SIGTERM", sinceSignal.elapsed());
        QCOMPARE(exitCode, 0);
        QVERIFY(!getTavrimelAppRunMgr());
    }

    // The session's end with the update offer up ends the program before anything of it starts:
    // the closed offer is no answer that starts the tray, the run manager and supervision.
    void terminationSignalWithTheUpdateOfferUp()
    {
        ShellDoubles doubles;
        setAppShellDialogs(nullptr);
        SilentServer server;
        QVERIFY(server.listening());
        QVERIFY(useUpdateServer(server.url()));
        ReturnBound bound("the program did not end within 60 s of SIGTERM with the update offer up");
        bool offerShown = false;
        bool startedAtQuit = true;
        const int exitCode = runProgram([&](TavrimelAppBootstrap *app, int) {
            whenModalShown<TavrimelAppUpdateDialog>([&](TavrimelAppUpdateDialog *, AppDialog *) {
                offerShown = true;
                bound.arm(60000);
                ::raise(SIGTERM);
            });
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, app, [&, app] {
                startedAtQuit = app->runManager() || app->systemTrayIcon();
            });
            // The server offers a newer build while the program waits for its answer.
            QTimer::singleShot(0, app, [] { emit getTavrimelAppUpdater()->updateChecked(true); });
            QTimer::singleShot(60000, app, [] { QCoreApplication::exit(1); });
        });
        bound.disarm();
        QVERIFY2(offerShown, "the update offer did not come up within 60 s");
        QCOMPARE(exitCode, 0);
        QVERIFY(!startedAtQuit);
        QVERIFY(!getTavrimelAppRunMgr());
        QCOMPARE(doubles.files.shown, QStringList());
    }

    // An accepted update ends the start step before the tray and the run manager exist; the
    // installer is shown in its folder, never run.
    void acceptedUpdate()
    {
        ShellDoubles doubles;
        doubles.dialogs.installer = settings.filePath("download/TavrimelHubSetup.exe");
        int passes = 0;
        QCOMPARE(runProgram([&](TavrimelAppBootstrap *, int) { ++passes; }), 0);
        QCOMPARE(passes, 0);
        QCOMPARE(doubles.dialogs.updateChecks, 1);
        QCOMPARE(doubles.dialogs.updateDisposals, 1);
        QCOMPARE(doubles.files.shown, QStringList{doubles.dialogs.installer});
        QVERIFY(!getTavrimelAppRunMgr());
        updateApp(QString());
    }

    // An update server that answers nothing: the start step is back at once and the GUI thread
    // serves its events (a timer keeps ticking) while the check waits out its 3 s; then the
    // program comes up as without an answer, and ends on request.
    void stalledUpdateServerAtStart()
    {
        ShellDoubles doubles;
        setAppShellDialogs(nullptr);
        SilentServer server;
        QVERIFY(server.listening());
        QVERIFY(useUpdateServer(server.url()));

        bool startStepBackWhileChecking = false;
        int ticksWhileChecking = 0;
        int deepestLoop = 0;
        const int exitCode = runProgram([&](TavrimelAppBootstrap *app, int) {
            startStepBackWhileChecking = getTavrimelAppUpdater()->isChecking() && !app->runManager();
            auto *ticker = new QTimer(app);
            ticker->setInterval(5);
            connect(ticker, &QTimer::timeout, app, [&, app] {
                deepestLoop = std::max(deepestLoop, QThread::currentThread()->loopLevel());
                if (getTavrimelAppUpdater()->isChecking())
                    ++ticksWhileChecking;
                else if (app->runManager())
                    app->trayAction_exitClick();
            });
            ticker->start();
        });
        QCOMPARE(exitCode, 0);
        QVERIFY(startStepBackWhileChecking);
        QVERIFY(ticksWhileChecking > 0);
        // Every tick came from the program's own loop, none from a loop nested in a handler.
        QCOMPARE(deepestLoop, 1);
        QVERIFY(!getTavrimelAppRunMgr());
    }

    // Ending the program while the update server is silent does not wait for it: the request is
    // dropped, the run manager never made.
    void stalledUpdateServerAtStop()
    {
        ShellDoubles doubles;
        setAppShellDialogs(nullptr);
        SilentServer server;
        QVERIFY(server.listening());
        QVERIFY(useUpdateServer(server.url()));

        bool endedWhileChecking = false;
        bool runMgrMade = false;
        const int exitCode = runProgram([&](TavrimelAppBootstrap *app, int) {
            QTimer::singleShot(0, app, [&, app] {
                endedWhileChecking = getTavrimelAppUpdater()->isChecking();
                runMgrMade = app->runManager() != nullptr;
                app->trayAction_exitClick();
            });
        });
        QCOMPARE(exitCode, 0);
        QVERIFY(endedWhileChecking);
        QVERIFY(!runMgrMade);
        QVERIFY(!getTavrimelAppRunMgr());
        QCOMPARE(doubles.files.shown, QStringList());
    }

    void unreadableSettings_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("present");
        QByteArray flipped = Settings;
        flipped[Settings.indexOf("<TavrimelHub>")] = char('<' ^ 0x40);
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("truncated") << Settings.left(Settings.size() / 2) << true;
        QTest::newRow("bit flipped") << flipped << true;
        QTest::newRow("grown by garbage") << Settings + QByteArray(4 * 1024 * 1024, '\xA5') << true;
    }

    // A settings file that cannot be read ends the program with a message naming it and a
    // failure code, before anything starts; the file is left as it is.
    void unreadableSettings()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, present);
        const QString path = settings.filePath("appsettings.kiv");
        QVERIFY(QFile::remove(path));
        if (present)
            QVERIFY(KivTest::writeFile(path, content));
        ShellDoubles doubles;
        LogCapture log;
        QVERIFY(log.start());
        int passes = 0;
        QCOMPARE(runProgram([&](TavrimelAppBootstrap *, int) { ++passes; }), AppSettingsUnreadableExitCode);
        QCOMPARE(passes, 0);
        QCOMPARE(doubles.dialogs.updateChecks, 0);
        QCOMPARE(doubles.dialogs.unreadableSettings, QStringList{path});
        QCOMPARE(log.count(QStringLiteral("InitTavrimelConfig failed"), QtLog::LevelFatal), 1);
        QCOMPARE(QFile::exists(path), present);
        if (present)
            QCOMPARE(KivTest::readFile(path), content);
    }

    // The running copy is asked before the settings are read: a second copy brings it forward
    // and ends quietly, whatever its settings file holds.
    void secondCopyWithUnreadableSettings()
    {
        QVERIFY(KivTest::writeFile(settings.filePath("appsettings.kiv"), Settings.left(Settings.size() / 2)));
        ShmTest::HelperProcess running;
        // With the program's answer wait, and a grace that spares the probes of other tests.
        QVERIFY(running.startHelper({QStringLiteral("singleton"), QStringLiteral("TavrimelHub"), QStringLiteral("3000"),
                                     QStringLiteral("3600000")},
                                    false, probePath()));
        QCOMPARE(running.nextLine(30000), QStringLiteral("running"));
        // Its block and server are up once its first periodic check has ended: a check begins by
        // asking whether the copy runs, and the second one begins after the first has ended.
        QDeadlineTimer published(30000);
        while (running.command(QStringLiteral("checks")).toInt() < 2 && !published.hasExpired())
            QThread::msleep(50);
        QVERIFY2(!published.hasExpired(), "the running copy ended no check within 30 s");
        ShellDoubles doubles;
        int passes = 0;
        QCOMPARE(runProgram([&](TavrimelAppBootstrap *, int) { ++passes; }), 0);
        QCOMPARE(passes, 0);
        QVERIFY(doubles.dialogs.unreadableSettings.isEmpty());
        QCOMPARE(running.nextLine(30000), QStringLiteral("check requested"));
    }

    // A private runtime folder that is not the user's alone ends the program before anything
    // starts, with a message naming the folder and the reason; a folder of their own, made
    // before, is used.
    void runtimeFolderRefused_data()
    {
        using KivQtCommonLib::Platform::Refusal;
        QTest::addColumn<QString>("prepared");
        QTest::addColumn<bool>("usable");
        QTest::addColumn<int>("cause");
        QTest::newRow("ours, 0700") << "0700" << true << -1;
        QTest::newRow("open to all") << "0777" << false << int(Refusal::OpenToOthers);
        QTest::newRow("a link to a private folder") << "link" << false << int(Refusal::SymbolicLink);
        QTest::newRow("another user's") << "other" << false << int(Refusal::OtherOwner);
        QTest::newRow("a file") << "file" << false << int(Refusal::NotAFolder);
    }

    void runtimeFolderRefused()
    {
        QFETCH(QString, prepared);
        QFETCH(bool, usable);
        QFETCH(int, cause);
        if (prepared == QLatin1String("other") && ::geteuid() != 0)
            QSKIP("needs root to give a folder to another user");
        QTemporaryDir parent;
        QVERIFY(parent.isValid());
        const QString folder = parent.filePath("runtime");
        const QByteArray path = QFile::encodeName(folder);
        QVERIFY(KivTest::prepareFolder(folder, prepared));
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", path);
        ShellDoubles doubles;
        int passes = 0;
        const int exitCode = runProgram([&](TavrimelAppBootstrap *app, int) {
            ++passes;
            QTimer::singleShot(0, app, [] { QCoreApplication::exit(0); });
        });
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        QCOMPARE(exitCode, usable ? 0 : AppRuntimeFolderRefusedExitCode);
        QCOMPARE(passes, usable ? 1 : 0);
        if (usable) {
            QVERIFY(doubles.dialogs.refusedShown.isEmpty());
            return;
        }
        QCOMPARE(doubles.dialogs.updateChecks, 0);
        QCOMPARE(doubles.dialogs.refusedShown.size(), 2);
        QCOMPARE(doubles.dialogs.refusedShown.at(0), folder);
        QVERIFY2(doubles.dialogs.refusedShown.at(1).contains(folder), qPrintable(doubles.dialogs.refusedShown.at(1)));
        // The cause the message words in the user's language.
        QCOMPARE(doubles.dialogs.refusedCauses, QList<KivQtCommonLib::Platform::Refusal::Cause>{
                                                    KivQtCommonLib::Platform::Refusal::Cause(cause)});
    }

    // A file in the private folder under one of the program's block names that is not the
    // user's alone is refused, and the user gets a notice naming it while the program runs.
    void plantedBlockFileNoticed()
    {
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        const QString planted = KivQtCommonLib::Platform::SharedBlock::filePath(
            QStringLiteral("QT_PROCESS_HEARTBEAT_TavrimelHub"));
        const bool made = KivTest::writeFile(planted, "12345")
                          && ::chmod(QFile::encodeName(planted).constData(), 0666) == 0;
        ShellDoubles doubles;
        bool noticed = false;
        const int exitCode = runProgram([&](TavrimelAppBootstrap *app, int) {
            auto *poll = new QTimer(app);
            QObject::connect(poll, &QTimer::timeout, app, [&] {
                noticed = doubles.dialogs.refusedNoted.contains(planted);
                if (noticed)
                    QCoreApplication::exit(0);
            });
            poll->start(20);
            // Bounded: the notice comes with the first heartbeat.
            QTimer::singleShot(60000, app, [] { QCoreApplication::exit(1); });
        });
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        QVERIFY(made);
        QVERIFY2(noticed, "no notice of the planted block file within 60 s");
        QCOMPARE(exitCode, 0);
        const int at = doubles.dialogs.refusedNoted.indexOf(planted);
        QVERIFY2(doubles.dialogs.refusedNoted.value(at + 1).contains(QLatin1String("refused")),
                 qPrintable(doubles.dialogs.refusedNoted.join(QLatin1Char('\n'))));
        QCOMPARE(KivTest::readFile(planted), QByteArray("12345"));
    }
};

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    TstTavrimelAppEntry test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tavrimelappentry.moc"
