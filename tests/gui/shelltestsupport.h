#pragma once

// Doubles of the program shell's seams (the parts factory, the shell's dialogs, the clock, the
// power events and the file manager) and small parts and covers that record what the shell asks
// of them, for the tests of the run manager and the main window.

#include "capturetestsupport.h"
#include "scenebridge.h"

#include "kivappcommon/basetabpage.h"
#include "kivappcommon/imainwindowstackedcontent.h"
#include "kivappcommon/kivappfunctions.h"
#include "appshell/kivapprunmgrshell.h"
#include "appshell/kivappshelldialogs.h"
#include "appshell/kivappshellparts.h"
#include "kivapprunmgr/kivappdesktopcapturerecteditcache.h"
#include "kivapprunmgr/kivappdesktopcapturerrectruncahce.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "appshell/tavrimelappbootstrap.h"
#include "appshell/tavrimelappmainwindow.h"
#include "tavrimelconfig.h"
#include "platform/kivapprecordingfileshower.h"
#include "platform/kivapptestclock.h"
#include "platform/kivapptestpowernotifier.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QTimer>

namespace ShellTest {

// A cover of one mode.
class TestCover : public TavrimelApp::IMainWindowStackedContent
{
    Q_OBJECT

public:
    TestCover(const QString &title, int ctrlFlag)
        : title(title), ctrlFlag(ctrlFlag)
    {
    }
    QString contentName() override { return title; }

    const QString title;
    const int ctrlFlag;
};

// A home-page part: counts the calls of the slots the shell uses, and offers the signals.
class TestPart : public QFrame
{
    Q_OBJECT

public:
    explicit TestPart(QWidget *parent)
        : QFrame(parent)
    {
    }

    int refreshes = 0;
    int playRefreshes = 0;
    int edits = 0;
    QList<int> optionDialogs;

signals:
    void deviceCountChanged();
    void btnAddSceneClicked();

public slots:
    void refresh() { ++refreshes; }
    void updateBtnPlay() { ++playRefreshes; }
    void needEditCapturer() { ++edits; }
    void showOptionDialog(int ctrlFlag) { optionDialogs.append(ctrlFlag); }
};

// A page that answers the Third Party page's option call.
class TestPage : public TavrimelApp::BaseMainWindowTabPage
{
    Q_OBJECT

public:
    explicit TestPage(const QString &pageName)
        : BaseMainWindowTabPage(pageName, pageName)
    {
    }
    void onPageShow() override { ++shows; }

    int shows = 0;
    QList<int> optionDialogs;

public slots:
    void showOptionDialog(int ctrlFlag) { optionDialogs.append(ctrlFlag); }
};

class TestShellParts : public TavrimelApp::IKivAppShellParts
{
public:
    TavrimelApp::BaseMainWindowTabPage *createPage(const QString &pageName) override
    {
        auto *page = new TestPage(pageName);
        pages.append(page);
        return page;
    }
    QWidget *createDevicePanel(QWidget *parent) override { return devicePanel = withHeight(new TestPart(parent), 600); }
    QWidget *createSceneStrip(QWidget *parent) override { return sceneStrip = withHeight(new TestPart(parent), 152); }
    QWidget *createCaptureCard(int ctrlFlag, QWidget *parent) override
    {
        auto *card = new TestPart(parent);
        (ctrlFlag == 2 ? desktopCard : audioCard) = card;
        return card;
    }
    TavrimelApp::IMainWindowStackedContent *createPlayingCover(const QString &title, const QString &, int ctrlFlag) override
    {
        return recordCover(new TestCover(title, ctrlFlag));
    }
    TavrimelApp::IMainWindowStackedContent *createAudioCapturerCover() override
    {
        return recordCover(new TestCover(QStringLiteral("audio editor"), 4));
    }

    int liveCovers() const
    {
        int live = 0;
        for (const QPointer<TestCover> &cover : covers)
            live += cover ? 1 : 0;
        return live;
    }

    QList<QPointer<TestPage>> pages;
    QPointer<TestPart> devicePanel;
    QPointer<TestPart> sceneStrip;
    QPointer<TestPart> desktopCard;
    QPointer<TestPart> audioCard;
    QList<QPointer<TestCover>> covers;

private:
    static TestPart *withHeight(TestPart *part, int height)
    {
        part->setFixedHeight(height);
        return part;
    }
    TestCover *recordCover(TestCover *cover)
    {
        covers.append(cover);
        return cover;
    }
};

class TestShellDialogs : public TavrimelApp::IKivAppShellDialogs
{
public:
    bool runCrashNotice(int crashCode) override
    {
        crashNotices.append(crashCode);
        return restartOnCrash;
    }
    void runStartupUpdateCheck(const std::function<void(bool accepted)> &answered) override
    {
        ++updateChecks;
        if (holdUpdateAnswer) {
            heldUpdateAnswer = answered;
            return;
        }
        if (!installer.isEmpty())
            TavrimelApp::updateApp(installer);
        answered(!installer.isEmpty());
    }
    void disposeUpdateCheck() override { ++updateDisposals; }
    void showSettingsUnreadable(const QString &path) override { unreadableSettings.append(path); }
    void showPrivateFileRefused(const KivQtCommonLib::Platform::Refusal &refusal) override
    {
        refusedShown << refusal.path << refusal.text;
        refusedCauses << refusal.cause;
    }
    void notePrivateFileRefused(const KivQtCommonLib::Platform::Refusal &refusal) override
    {
        refusedNoted << refusal.path << refusal.text;
    }
    void notePortTaken(const QString &, const QString &message) override { portsTaken << message; }
    void closePortNotices() override { ++portNoticesClosed; }
    void noteServiceListUnreadable(const QString &listPath, const QString &serviceName, bool runsAsChild) override
    {
        serviceListsUnreadable << QStringLiteral("%1|%2|%3").arg(listPath, serviceName).arg(runsAsChild);
    }

    QList<int> crashNotices;
    bool restartOnCrash = false;
    // Non-empty: the update is accepted and this installer waits.
    QString installer;
    // Set: the update server's answer waits until the test calls heldUpdateAnswer.
    bool holdUpdateAnswer = false;
    std::function<void(bool accepted)> heldUpdateAnswer;
    int updateChecks = 0;
    int updateDisposals = 0;
    QStringList unreadableSettings;
    // Path and reason of each refusal told, modally and as a notice.
    QStringList refusedShown;
    QStringList refusedNoted;
    QList<KivQtCommonLib::Platform::Refusal::Cause> refusedCauses;
    QStringList portsTaken;
    int portNoticesClosed = 0;
    // "path|service|runs as child (1 or 0)" of each unreadable service list told.
    QStringList serviceListsUnreadable;
};

// Installs the doubles for one test's lifetime; the clock is the steady one with short periods
// unless the test freezes it.
struct ShellDoubles
{
    explicit ShellDoubles(const TavrimelApp::KivAppWatchdogTimings &timings = shortTimings())
        : clock(timings)
    {
        TavrimelApp::setAppShellParts(&parts);
        TavrimelApp::setAppShellDialogs(&dialogs);
        TavrimelApp::setAppClock(&clock);
        TavrimelApp::setAppFileShower(&files);
        TavrimelApp::setAppPowerNotifierFactory([this] {
            auto notifier = std::make_unique<TavrimelApp::KivAppTestPowerNotifier>();
            power = notifier.get();
            return std::unique_ptr<TavrimelApp::IKivAppPowerNotifier>(std::move(notifier));
        });
    }
    ~ShellDoubles()
    {
        TavrimelApp::setAppShellParts(nullptr);
        TavrimelApp::setAppShellDialogs(nullptr);
        TavrimelApp::setAppClock(nullptr);
        TavrimelApp::setAppFileShower(nullptr);
        TavrimelApp::setAppPowerNotifierFactory(TavrimelApp::KivAppPowerNotifierFactory());
    }
    ShellDoubles(const ShellDoubles &) = delete;
    ShellDoubles &operator=(const ShellDoubles &) = delete;

    static TavrimelApp::KivAppWatchdogTimings shortTimings()
    {
        TavrimelApp::KivAppWatchdogTimings timings;
        timings.passSleepMs = 5;
        timings.checkIntervalMs = 50;
        timings.statusIntervalMs = 75;
        timings.checkTimerMs = 50;
        return timings;
    }

    TestShellParts parts;
    TestShellDialogs dialogs;
    TavrimelApp::KivAppTestClock clock;
    TavrimelApp::KivAppRecordingFileShower files;
    QPointer<TavrimelApp::KivAppTestPowerNotifier> power;
};

// A settings folder for one window's life, and the light side ready for it: a stand-in of the
// daemon host publishing these lights, with the real bridge made on it.
struct ShellRig
{
    ShellRig(const QString &settingsText, const QList<SceneTest::Light> &lights)
    {
        KivQtCommonLib::TavrimelConfig::setConfigDirPath(settings.path());
        KivTest::writeFile(settings.filePath(QStringLiteral("appsettings.kiv")), settingsText.toUtf8());
        bridgeReady = bridge.start(lights);
    }
    ~ShellRig() { KivQtCommonLib::TavrimelConfig::setConfigDirPath(QString()); }

    // The capture program's screen list, as its local server sends it.
    static void sendScreens(TavrimelApp::TavrimelAppMainWindow &window, const QRect &screen = QRect(0, 0, 1920, 1080))
    {
        window.runManager()->runOptionCache()->getDesktopCaptureEditCache()->onReciveScreenInfoSocketData(
            CaptureTest::screenListMessage({screen}));
    }

    // Starts the program and waits until its window is ready.
    static bool startReady(TavrimelApp::TavrimelAppBootstrap &app)
    {
        if (!app.start(0))
            return false;
        TavrimelApp::TavrimelAppMainWindow &window = *app.mainWindow();
        sendScreens(window);
        return QTest::qWaitFor([&] { return window.isReady(); }, 30000);
    }

    QTemporaryDir settings;
    SceneTest::SceneBridge bridge;
    bool bridgeReady = false;
};

// A quit asked for outside any event loop (the crash notice declined) makes every later modal
// loop of the test process return at once; running the application's loop once clears it.
inline void clearQuitRequest()
{
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

} // namespace ShellTest
