#include "tavrimelappmainwindow.h"

#include "kivapphomepage.h"
#include "kivapppowerresponse.h"
#include "kivappshelldialogs.h"
#include "kivappshellparts.h"
#include "mainwindownavigator.h"
#include "tavrimelappsplashscreen.h"
#include "tavrimelapptraymenu.h"

#include "kivappcommon/appdialog.h"
#include "kivappcommon/imainwindowstackedcontent.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapptoastwidget.h"
#include "kivapprunmgr/kivappdesktopcapturerecteditcache.h"
#include "kivapprunmgr/kivappdesktopcapturerrectruncahce.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "kivqtlogger.h"
#include "platform/kivappclock.h"
#include "platform/kivappfileshower.h"
#include "socket/localsocket.h"
#include "tavrimelconfig.h"
#include "tavrimelscene/tavrimelscenerunmgr.h"
#include "utility/qprocessex.h"
#include "utility/qtthreadtimer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStackedLayout>
#include <QThread>
#include <QTranslator>
#include <QVBoxLayout>

namespace TavrimelApp {

const QString TavrimelAppMainWindow::AppName = QStringLiteral("Tavrimel Hub");

namespace {

const QString ProgramName = QStringLiteral("TavrimelHub");
const QString PageHome = QStringLiteral("PAGENAME_HOME");
const QString PageScene = QStringLiteral("PAGENAME_SCENE");
const QString PageThirdParty = QStringLiteral("PAGENAME_THIRDPARTY");
const QString PageAbout = QStringLiteral("PAGENAME_ABOUT");
const QString MainFrameName = QStringLiteral("TavrimelAppMainWindow_mainframe");
constexpr int ShownType = 1;
constexpr int HiddenType = 2;
constexpr int MinimisedType = 3;
constexpr int IdleMode = 1;
constexpr int ScenePageFlag = 1;
constexpr int ChromaFlag = 8;
constexpr int OverwolfFlag = 32;
constexpr int CornerRadius = 20;

QString banner(const QString &what)
{
    const QString stars(36, QLatin1Char('*'));
    return QStringLiteral("%1 %2 %3").arg(stars, what, stars);
}

bool trayAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace

TavrimelAppMainWindow::TavrimelAppMainWindow()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                           | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setFixedSize(DefaultWidth, DefaultHeight);
    setMinimumSize(MinimumWidth, MinimumHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_MouseTracking);
    // A first start has no stored place: the middle of the primary screen.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    pages = new QList<QWidget *>();
}

TavrimelAppMainWindow::~TavrimelAppMainWindow()
{
    excuteStopApp();
    delete pages;
}

QString TavrimelAppMainWindow::singletonName()
{
    return ProgramName;
}

qint64 TavrimelAppMainWindow::singletonProcessId()
{
    return processId;
}

bool TavrimelAppMainWindow::isSingletonRunning()
{
    if (runMgr && runMgr->isSystemSleep())
        return false;
    return !notStarted;
}

void TavrimelAppMainWindow::onSingletonCheckRequested()
{
    setWindowState(ShownType);
}

void TavrimelAppMainWindow::onNeedStopProcess()
{
    KIV_LOG_ERROR(QStringLiteral("TavrimelAppMainWindow need stop process"));
    trayAction_exitClick();
}

bool TavrimelAppMainWindow::startRunMgr(int previousExitCode)
{
    if (!notStarted)
        return true;
    notStarted = false;
    try {
        if (KivQtCommonLib::TavrimelConfig::isLogEnabled())
            CreateLoggerInstance(KivQtCommonLib::TavrimelConfig::configDirPath(), ProgramName, nullptr, QString());
        KIV_LOG_ERROR(banner(QStringLiteral("%1 started").arg(ProgramName)));
        processId = QProcessEx::GetCurrentPid();
        KIV_LOG_INFO(QStringLiteral("ProcessID：[%1]").arg(processId));

        if (KivQtCommonLib::QtSingletonChecker::checkSingletonIsRunning(this)) {
            KIV_LOG_WARN(QStringLiteral("checkSingletonIsRunning: is already running"));
            QThread::msleep(500);
            return false;
        }
        KIV_LOG_WARN(QStringLiteral("checkSingletonIsRunning: succeed"));

        if (!KivQtCommonLib::TavrimelConfig::loadInstance()) {
            KIV_LOG_FATAL(QStringLiteral("InitTavrimelConfig failed"));
            QThread::sleep(1);
            return false;
        }
        KIV_LOG_INFO(QStringLiteral("InitTavrimelConfig succued"));

        initAppFont();
        loadAppLang();
        setTranslation(getAppLang());
        setWindowTitle(AppName);
        setWindowIcon(QIcon(QStringLiteral(":/icons/icons/appIcon.ico")));
        setMainWindow(this);

        if (appShellDialogs()->runStartupUpdateCheck()) {
            KIV_LOG_WARN(QStringLiteral("[checkNeedUpdate] confirm update the app and exit"));
            return false;
        }

        initTrayIcon();
        initUI();
        if (trayAvailable())
            trayIcon->show();
        else
            KIV_LOG_WARN(QStringLiteral("no system tray: the window stands in for the tray icon"));
        hide();

        runMgr = new TavrimelAppRunMgr(previousExitCode);
        connectRunMgr(true);
        runMgr->start(QThread::InheritPriority);

        screenInfoSocket = new KivQtCommonLib::LocalSocket(QStringLiteral("KIV_SCREENINFOS"));
        connect(screenInfoSocket, &KivQtCommonLib::LocalSocket::reciveSocketData,
                runMgr->getDesktopCapturerRectRunCache()->getEditCache(),
                &KivAppDesktopCaptureRectEditCache::onReciveScreenInfoSocketData);
        screenInfoSocket->checkConnectStatus();

        if (!checkTimer) {
            checkTimer = new KivQtCommonLib::QtThreadTimer();
            connect(checkTimer, &KivQtCommonLib::QtThreadTimer::timeout, this, &TavrimelAppMainWindow::onCheckTimerTick,
                    Qt::QueuedConnection);
            checkTimer->start(appClock()->timings().checkTimerMs);
        }
        return true;
    } catch (...) {
        KIV_LOG_ERROR(QStringLiteral("TavrimelAppMainWindow::startRunMgr fatal"));
        return false;
    }
}

void TavrimelAppMainWindow::connectRunMgr(bool on)
{
    if (!on) {
        disconnect(runMgr, nullptr, this, nullptr);
        return;
    }
    connect(runMgr, &TavrimelAppRunMgr::needShowSplashWindow, this, &TavrimelAppMainWindow::onNeedShowSplashWindow);
    connect(runMgr, &TavrimelAppRunMgr::onAppReadyed, this, &TavrimelAppMainWindow::onAppReadyed, Qt::QueuedConnection);
    connect(runMgr, &TavrimelAppRunMgr::noticeCrashRpt, this, &TavrimelAppMainWindow::onAppNoticeCrash);
    connect(runMgr, &TavrimelAppRunMgr::onAppStatusCheck, this, &TavrimelAppMainWindow::sendAppStatus, Qt::QueuedConnection);
    connect(runMgr, &TavrimelAppRunMgr::setMainWindowState, this, &TavrimelAppMainWindow::setWindowState,
            Qt::QueuedConnection);
    connect(runMgr, &TavrimelAppRunMgr::setPlayingCoverShowState, this, &TavrimelAppMainWindow::setCoverShowState,
            Qt::QueuedConnection);
    connect(runMgr, &TavrimelAppRunMgr::toggleMainWindowMaxmum, this, &TavrimelAppMainWindow::onBtnMaxmumClicked,
            Qt::QueuedConnection);
    connect(runMgr, &TavrimelAppRunMgr::needOptionPlayingCtrl, this, &TavrimelAppMainWindow::onNeedOptionPlayingCtrl,
            Qt::QueuedConnection);
}

bool TavrimelAppMainWindow::setTranslation(int langId)
{
    const QString fileName = QStringLiteral("TavrimelApp_%1").arg(getAppLangCode(langId));
    auto *fresh = new QTranslator(this);
    if (!fresh->load(QStringLiteral(":/i18n/") + fileName)) {
        KIV_LOG_ERROR(QStringLiteral("setTranslation [%1] failed").arg(fileName));
        delete fresh;
        return false;
    }
    QCoreApplication::installTranslator(fresh);
    delete translator;
    translator = fresh;
    KIV_LOG_INFO(QStringLiteral("setTranslation [%1] succeed").arg(fileName));
    return true;
}

void TavrimelAppMainWindow::initTrayIcon()
{
    trayIconImage = new QIcon(QStringLiteral(":/icons/icons/appIcon.ico"));
    trayIcon = new QSystemTrayIcon(*trayIconImage, this);
    trayIcon->setToolTip(AppName);
    trayMenu = new TavrimelAppTrayMenu();
    trayIcon->setContextMenu(trayMenu);
    connect(trayMenu, &TavrimelAppTrayMenu::exitAppClicked, this, &TavrimelAppMainWindow::trayAction_exitClick);
    connect(trayIcon, &QSystemTrayIcon::activated, this, &TavrimelAppMainWindow::tray_activated);
}

void TavrimelAppMainWindow::initUI()
{
    centralWidget = new QWidget(this);
    centralWidget->setAttribute(Qt::WA_TranslucentBackground);
    centralWidget->resize(size());
    mainStack = new QStackedLayout(centralWidget);
    mainStack->setContentsMargins(0, 0, 0, 0);

    mainFrame = new QFrame(centralWidget);
    mainFrame->setObjectName(MainFrameName);
    mainFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    mainFrame->setStyleSheet(QStringLiteral("QFrame{background: transparent;color: rgb(255, 255, 255); font: 14px %1;}"
                                            "QFrame#%2{background: rgb(0,0,0);border-radius:%3;}")
                                 .arg(getAppFontFamilyQuoted(), MainFrameName, QStringLiteral("20px")));
    mainStack->addWidget(mainFrame);
    mainLayout = new QVBoxLayout(mainFrame);
    mainLayout->setSpacing(0);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setAlignment(Qt::AlignCenter);
    initNavigator();
    createBorders();
}

void TavrimelAppMainWindow::initNavigator()
{
    navigator = new MainWindowNavigator(mainFrame);
    navigator->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    navigator->setFixedHeight(MainWindowNavigator::Height);
    navigator->initButtons();
    navigator->select(PageHome);
    mainLayout->addWidget(navigator);
    connect(navigator, &GuiNavigator::selectedChanged, this, &TavrimelAppMainWindow::onNavigatorSelectedChanged);
    connect(navigator, &MainWindowNavigator::btnCloseClicked, this, &TavrimelAppMainWindow::onBtnCloseClicked);
    connect(navigator, &MainWindowNavigator::btnMinmumClicked, this, &TavrimelAppMainWindow::onBtnMinmunClicked);
    connect(navigator, &MainWindowNavigator::btnMaxmumClicked, this, &TavrimelAppMainWindow::onBtnMaxmumClicked);
}

BaseMainWindowTabPage *TavrimelAppMainWindow::createPage(const QString &pageName)
{
    BaseMainWindowTabPage *page = appShellParts()->createPage(pageName);
    return page ? page : new KivAppBlankPage(pageName);
}

void TavrimelAppMainWindow::initPages()
{
    pageStack = new QStackedLayout();
    pageStack->setContentsMargins(0, 0, 0, 0);
    pageStack->setSpacing(0);
    mainLayout->addLayout(pageStack);

    homePage = new KivAppHomePage();
    scenePage = createPage(PageScene);
    thirdPartyPage = createPage(PageThirdParty);
    aboutPage = createPage(PageAbout);
    for (BaseTabPage *page : std::initializer_list<BaseTabPage *>{homePage, scenePage, thirdPartyPage, aboutPage}) {
        pageStack->addWidget(page);
        page->onPageShow();
        pages->append(page);
        if (page == homePage)
            connect(homePage, &KivAppHomePage::needShowMoreScenes, this, &TavrimelAppMainWindow::onNeedSwitchScenePage);
    }
    if (navigator)
        onNavigatorSelectedChanged(navigator->selectedName());
}

QWidget *TavrimelAppMainWindow::currentPage() const
{
    return pageStack ? pageStack->currentWidget() : nullptr;
}

void TavrimelAppMainWindow::onNavigatorSelectedChanged(const QString &pageName)
{
    if (!pageStack)
        return;
    for (QWidget *page : qAsConst(*pages)) {
        auto *tabPage = qobject_cast<BaseTabPage *>(page);
        if (tabPage && tabPage->pageName() == pageName) {
            pageStack->setCurrentWidget(page);
            KIV_LOG_DEBUG(QStringLiteral("switch to page [%1]").arg(pageName));
            return;
        }
    }
}

void TavrimelAppMainWindow::onNeedSwitchScenePage()
{
    if (navigator)
        navigator->select(PageScene);
}

void TavrimelAppMainWindow::onAppReadyed()
{
    KIV_LOG_INFO(QStringLiteral("onAppReadyed"));
    initPages();

    const QRect stored = runMgr->getWindowGeometry();
    if (!stored.isEmpty() && stored.isValid() && isRectOnVirtualScreen(stored))
        applyWindowGeometry(stored);
    else
        runMgr->setWindowGeometry(geometry());

    if (trayMenu)
        trayMenu->refreshAppStartRun();
    runMgr->startPlaying(runMgr->getAppMode(), false);

    const QString sceneId = runMgr->getSceneIdStartup();
    if (runMgr->getAppMode() == IdleMode && !sceneId.isEmpty()) {
        KIV_LOG_WARN(QStringLiteral("onAppReadyed executeTavrimelScene:%1").arg(sceneId));
        if (TavrimelSceneRunMgr *scenes = getTavrimelSceneRunMgr())
            scenes->executeTavrimelScene(sceneId);
    }
    setWindowState(runMgr->getMainWindowShowType());
    ready = true;
}

void TavrimelAppMainWindow::onAppNoticeCrash()
{
    removeSplashWindow();
}

void TavrimelAppMainWindow::sendAppStatus()
{
    if (runMgr)
        runMgr->reciveAppStatusMsg();
}

void TavrimelAppMainWindow::onCheckTimerTick()
{
    if (!runMgr || runMgr->isSystemSleep() || runMgr->isStopRequested())
        return;
    if (screenInfoSocket)
        screenInfoSocket->checkConnectStatus();
    if (IKivAppPowerNotifier *power = activeAppPowerNotifier())
        power->checkNow();
    if (runMgr->isWatchdogPassOverdue()) {
        KIV_LOG_ERROR(QStringLiteral("TavrimelAppMainWindow check TavrimelAppRunMgr fatal, onNoticeCrashRpt"));
        runMgr->onNoticeCrashRpt(TavrimelAppRunMgr::CrashCodeWatchdogStuck);
        return;
    }
    if (centralWidget && centralWidget->size() != size())
        centralWidget->resize(size());
}

void TavrimelAppMainWindow::onPowerEvent(KivAppPowerEvent event)
{
    if (!runMgr)
        return;
    const KivAppPowerResponse response = powerResponse(event, runMgr->isDaemonWaitIdle());
    if (response.logLevel == 0)
        KIV_LOG_DEBUG(response.logText);
    else
        KIV_LOG_WARN(response.logText);
    if (response.lidOpen >= 0)
        runMgr->setIsLidOpen(response.lidOpen == 1);
    if (response.monitorOn >= 0)
        runMgr->setIsMonitorOn(response.monitorOn == 1);
    if (response.sleep)
        runMgr->onSystemSleep();
    if (response.resume)
        runMgr->onSystemResume();
    if (response.reapplyShowType)
        setWindowState(runMgr->getMainWindowShowType());
}

void TavrimelAppMainWindow::closeEvent(QCloseEvent *event)
{
    if (!notStarted) {
        hide();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TavrimelAppMainWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), CornerRadius, CornerRadius);
    painter.setClipPath(outline);
    painter.fillPath(outline, Qt::black);
}

void TavrimelAppMainWindow::trayAction_exitClick()
{
    KIV_LOG_ERROR(QStringLiteral("trayAction_exitClick"));
    if (runMgr) {
        if (runMgr->hasPlayingCover())
            runMgr->stopPlaying(runMgr->getPlayingCoverCtrlFlag(), true);
        runMgr->setStopRequested(true);
    }
    QProcessEx::ExitCurrentProcess();
}

void TavrimelAppMainWindow::excuteStopApp()
{
    if (notStarted)
        return;
    notStarted = true;
    KIV_LOG_INFO(QStringLiteral("excuteStopApp"));
    KivQtCommonLib::QtSingletonChecker::disposeSingletonChecker();

    if (checkTimer) {
        disconnect(checkTimer, &KivQtCommonLib::QtThreadTimer::timeout, this, &TavrimelAppMainWindow::onCheckTimerTick);
        delete checkTimer;
        checkTimer = nullptr;
    }
    if (runMgr) {
        if (screenInfoSocket) {
            disconnect(screenInfoSocket, &KivQtCommonLib::LocalSocket::reciveSocketData, nullptr, nullptr);
            delete screenInfoSocket;
            screenInfoSocket = nullptr;
        }
        runMgr->setStopRequested(true);
        connectRunMgr(false);
    }

    hide();
    disposeAppToast();
    if (trayIcon)
        trayIcon->hide();
    clearMainWindow(this);
    deleteUI();
    removeSplashWindow();
    appShellDialogs()->disposeUpdateCheck();

    if (runMgr) {
        runMgr->stop();
        delete runMgr;
        runMgr = nullptr;
    }
    KivQtCommonLib::TavrimelConfig::releaseInstance();
    KIV_LOG_ERROR(banner(QStringLiteral("%1 stopped").arg(ProgramName)));

    const QString installer = getUpdateAppPath();
    if (!installer.isEmpty()) {
        // An installer is never run from here: the user gets it shown in its folder.
        KIV_LOG_WARN(QStringLiteral("app exit because of update cmd [%1]").arg(installer));
        appFileShower()->showInFolder(installer);
    } else {
        QThread::sleep(1);
    }
    DisposeLoggerInstance();
}

void TavrimelAppMainWindow::deleteUI()
{
    deleteBorders();
    pages->clear();
    if (homePage)
        disconnect(homePage, &KivAppHomePage::needShowMoreScenes, this, &TavrimelAppMainWindow::onNeedSwitchScenePage);
    delete homePage;
    homePage = nullptr;
    for (BaseMainWindowTabPage **page : {&scenePage, &thirdPartyPage, &aboutPage}) {
        delete *page;
        *page = nullptr;
    }
    delete pageStack;
    pageStack = nullptr;
    if (navigator) {
        disconnect(navigator, nullptr, this, nullptr);
        delete navigator;
        navigator = nullptr;
    }
    delete mainLayout;
    mainLayout = nullptr;
    takeCoverOut();
    delete mainFrame;
    mainFrame = nullptr;
    if (trayMenu) {
        disconnect(trayMenu, &TavrimelAppTrayMenu::exitAppClicked, this, &TavrimelAppMainWindow::trayAction_exitClick);
        delete trayMenu;
        trayMenu = nullptr;
    }
    if (trayIcon) {
        disconnect(trayIcon, &QSystemTrayIcon::activated, this, &TavrimelAppMainWindow::tray_activated);
        delete trayIcon;
        trayIcon = nullptr;
    }
    delete trayIconImage;
    trayIconImage = nullptr;
    delete translator;
    translator = nullptr;
    delete mainStack;
    mainStack = nullptr;
    delete centralWidget;
    centralWidget = nullptr;
}

void TavrimelAppMainWindow::removeSplashWindow()
{
    if (!splashScreen)
        return;
    splashScreen->hide();
    delete splashScreen;
    splashScreen = nullptr;
}

void TavrimelAppMainWindow::onNeedShowSplashWindow()
{
    KIV_LOG_INFO(QStringLiteral("onNeedShowSplashWindow"));
    if (!splashScreen)
        splashScreen = new TavrimelAppSplashScreen();
    splashScreen->show();
}

void TavrimelAppMainWindow::tray_activated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason == QSystemTrayIcon::Context) {
        // Some trays open the context menu themselves.
        if (trayMenu && !trayMenu->isVisible())
            trayMenu->popup(QCursor::pos());
        return;
    }
    if (reason != QSystemTrayIcon::Trigger)
        return;
    if (ready)
        setWindowState(ShownType);
    else
        onNeedShowSplashWindow();
}

void TavrimelAppMainWindow::trayIconClick()
{
    tray_activated(QSystemTrayIcon::Trigger);
}

void TavrimelAppMainWindow::setShowType(int showType)
{
    if (runMgr)
        runMgr->setMainWindowShowType(showType);
}

bool TavrimelAppMainWindow::isQtMaximised() const
{
    return windowState() & Qt::WindowMaximized;
}

void TavrimelAppMainWindow::setWindowState(int showType)
{
    KIV_LOG_INFO(QStringLiteral("TavrimelAppMainWindow setWindowState [showType:%1]").arg(showType));
    if (showType == HiddenType && !trayAvailable()) {
        // Without a tray nothing could bring a hidden window back.
        KIV_LOG_WARN(QStringLiteral("no system tray: minimise instead of hiding"));
        showType = MinimisedType;
    }
    if (showType == MinimisedType) {
        KIV_LOG_INFO(QStringLiteral("TavrimelAppMainWindow setMinimumWindowState"));
        onBtnMinmunClicked();
    } else if (showType == HiddenType) {
        KIV_LOG_INFO(QStringLiteral("TavrimelAppMainWindow setHideWindowState"));
        hide();
        setShowType(HiddenType);
    } else {
        KIV_LOG_INFO(QStringLiteral("TavrimelAppMainWindow setShowWindowState"));
        setWindowOpacity(0);
        if (runMgr && runMgr->isWindowMaxmum())
            showMaximized();
        else
            showNormal();
        activateWindow();
        raise();
        setWindowOpacity(1.0);
        setShowType(ShownType);
    }
    removeSplashWindow();
}

void TavrimelAppMainWindow::takeCoverOut()
{
    IMainWindowStackedContent *cover = runMgr ? runMgr->getPlayingCover() : nullptr;
    if (!cover || !mainStack || mainStack->indexOf(cover) < 0)
        return;
    mainStack->removeWidget(cover);
    cover->setParent(nullptr);
}

void TavrimelAppMainWindow::setCoverShowState(bool show)
{
    if (!mainStack)
        return;
    IMainWindowStackedContent *cover = runMgr ? runMgr->getPlayingCover() : nullptr;
    if (show && cover) {
        if (mainStack->currentWidget() != cover) {
            AppDialog::closeAllDialogs();
            mainStack->addWidget(cover);
            mainStack->setCurrentWidget(cover);
        }
    } else if (!show) {
        mainStack->setCurrentWidget(mainFrame);
        takeCoverOut();
    }
    updateBorders();
}

void TavrimelAppMainWindow::onNeedOptionPlayingCtrl(int ctrlFlag)
{
    AppDialog::closeAllDialogs();
    if (mainStack)
        mainStack->setCurrentWidget(mainFrame);
    takeCoverOut();
    updateBorders();
    setWindowState(ShownType);
    if (!pageStack)
        return;
    if (ctrlFlag == ScenePageFlag) {
        pageStack->setCurrentWidget(scenePage);
    } else if (ctrlFlag == ChromaFlag || ctrlFlag == OverwolfFlag) {
        pageStack->setCurrentWidget(thirdPartyPage);
        invokeShellPart(thirdPartyPage, "showOptionDialog", ctrlFlag);
    } else {
        pageStack->setCurrentWidget(homePage);
        homePage->showOptionDialog(ctrlFlag);
    }
}

void TavrimelAppMainWindow::onBtnCloseClicked()
{
    setWindowState(HiddenType);
}

void TavrimelAppMainWindow::onBtnMinmunClicked()
{
    setWindowOpacity(0);
    setShowType(MinimisedType);
    QWidget::setWindowState(Qt::WindowMinimized);
    KIV_LOG_DEBUG(QStringLiteral("TavrimelAppMainWindow onBtnMinmunClicked: succeed"));
}

void TavrimelAppMainWindow::onBtnMaxmumClicked()
{
    if (!runMgr)
        return;
    if (runMgr->isWindowMaxmum()) {
        const QRect stored = runMgr->getWindowGeometry();
        runMgr->setIsWindowMaxmum(false);
        QWidget::setWindowState(Qt::WindowNoState);
        applyWindowGeometry(stored);
        runMgr->setWindowGeometry(stored);
    } else {
        runMgr->setIsWindowMaxmum(true);
        // A fixed size would keep the window from filling the screen.
        setMinimumSize(MinimumWidth, MinimumHeight);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QWidget::setWindowState(Qt::WindowMaximized);
    }
    setShowType(ShownType);
}

void TavrimelAppMainWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !runMgr)
        return;
    if (windowState() & Qt::WindowMinimized) {
        setShowType(MinimisedType);
        setWindowOpacity(0);
        maximisedSeen = false;
        return;
    }
    if (runMgr->getMainWindowShowType() == MinimisedType)
        setShowType(ShownType);
    if (isQtMaximised()) {
        maximisedSeen = true;
        // A maximise the program did not ask for is undone.
        if (!runMgr->isWindowMaxmum())
            QWidget::setWindowState(Qt::WindowNoState);
    } else if (!maximisedSeen && runMgr->isWindowMaxmum()) {
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QWidget::setWindowState(Qt::WindowMaximized);
        maximisedSeen = true;
    } else {
        maximisedSeen = false;
    }
    if (navigator)
        navigator->updateButtonDisplay();
    if (centralWidget)
        centralWidget->resize(size());
    updateBorders();
    setWindowOpacity(1.0);
}

void TavrimelAppMainWindow::showEvent(QShowEvent *event)
{
    removeSplashWindow();
    setCoverShowState(runMgr && runMgr->hasPlayingCover());
    setAttribute(Qt::WA_Mapped);
    if (centralWidget)
        centralWidget->resize(size());
    QWidget::showEvent(event);
    if (windowState() == Qt::WindowMinimized) {
        KIV_LOG_DEBUG(QStringLiteral("show minimumsize event"));
        setShowType(MinimisedType);
    } else {
        KIV_LOG_DEBUG(QStringLiteral("showevent"));
        setShowType(ShownType);
    }
}

void TavrimelAppMainWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (!ready || !runMgr || isQtMaximised() || event->oldPos() == event->pos())
        return;
    const QRect stored = runMgr->getWindowGeometry();
    if (stored.topLeft() != event->oldPos())
        return;
    runMgr->setWindowGeometry(QRect(event->pos(), stored.size()));
    const QPoint delta = event->pos() - event->oldPos();
    AppDialog::moveAllDialogs(delta.x(), delta.y());
}

void TavrimelAppMainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!isDragging() && !isQtMaximised() && runMgr) {
        // Back to the stored place, wherever the system put the window when it changed size.
        const QRect stored = runMgr->getWindowGeometry();
        if (stored.isValid() && pos() != stored.topLeft())
            move(stored.topLeft());
    }
    if (centralWidget)
        centralWidget->resize(size());
    updateBorders();
}

void TavrimelAppMainWindow::applyWindowGeometry(const QRect &target)
{
    KIV_LOG_DEBUG(QStringLiteral("setWindowGeometry x:%1 y:%2 width:%3 height:%4")
                      .arg(target.x())
                      .arg(target.y())
                      .arg(target.width())
                      .arg(target.height()));
    if (target == geometry())
        return;
    if (runMgr && runMgr->isWindowMaxmum())
        onBtnMaxmumClicked();
    if (isRectOnVirtualScreen(target)) {
        if (pos() != target.topLeft())
            move(target.topLeft());
        setFixedSize(target.size());
    } else if (runMgr) {
        runMgr->setWindowGeometry(target);
    }
    updateBorders();
}

bool TavrimelAppMainWindow::isResizeLocked()
{
    return runMgr && runMgr->isWindowMaxmum();
}

void TavrimelAppMainWindow::dragStateChanged(bool dragging)
{
    if (!dragging && centralWidget)
        centralWidget->resize(size());
}

void TavrimelAppMainWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isInDragBand(event->pos().y())) {
        onDragStateChanged(true);
        dragOffset = event->globalPos() - pos();
    }
    QWidget::mousePressEvent(event);
}

void TavrimelAppMainWindow::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    if (dragOffset.isNull())
        return;
    const QPoint target = event->globalPos() - dragOffset;
    if (!isMainWindowPosOnScreen(target))
        return;
    if (runMgr && runMgr->isWindowMaxmum()) {
        onBtnMaxmumClicked();
        onDragStateChanged(true);
    }
    move(target);
}

void TavrimelAppMainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (!dragOffset.isNull() && runMgr && !runMgr->isWindowMaxmum())
        runMgr->setWindowGeometry(geometry());
    onDragStateChanged(false);
    dragOffset = QPoint();
}

void TavrimelAppMainWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && isInDragBand(event->pos().y()))
        onBtnMaxmumClicked();
}

} // namespace TavrimelApp
