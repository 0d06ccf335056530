/*
 * Puts the window's shell together and keeps it in step with its size, show state and playing
 * cover; starting, stopping and tray work is passed to the bootstrap. initUI builds the overlay,
 * its stack and the title bar, and must run before initPages, which adds the page stack to the
 * same layout. The overlay's stack shows either the main frame with the pages or the run manager's
 * cover, which is lent to the stack and taken out again before the shell is deleted. Window events
 * go to the placement, then the overlay and borders are refitted. The shell's pointers are null
 * before initUI and after deleteUI, so handlers that events can reach at such times test them.
 */
#include "tavrimelappmainwindow.h"

#include "kivapphomepage.h"
#include "kivappshellparts.h"
#include "mainwindownavigator.h"
#include "tavrimelappbootstrap.h"

#include "kivappcommon/appdialog.h"
#include "kivappcommon/imainwindowstackedcontent.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivapprunmgr/kivapprunoptioncache.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "kivqtlogger.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace TavrimelApp {

const QString TavrimelAppMainWindow::AppName = QStringLiteral("Tavrimel Hub");

namespace {

// These names tie navigator and pages together: a page comes to the front when its pageName()
// equals the navigator's selected name.
const QString PageHome = QStringLiteral("PAGENAME_HOME");
const QString PageScene = QStringLiteral("PAGENAME_SCENE");
const QString PageThirdParty = QStringLiteral("PAGENAME_THIRDPARTY");
const QString PageAbout = QStringLiteral("PAGENAME_ABOUT");
const QString MainFrameName = QStringLiteral("TavrimelAppMainWindow_mainframe");
// paintEvent rounds the window with this value, while the style sheet in initUI spells out 20px
// for the frame; change both together.
constexpr int CornerRadius = 20;

} // namespace

TavrimelAppMainWindow::TavrimelAppMainWindow()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                           | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      placement(new KivAppWindowPlacement(this, this, [this]() -> IKivAppWindowPlacementStore * {
          // Read at each call, not captured now: the placement is made while runMgr is still null
          // and finds the store once setRunManager has run.
          return runMgr ? runMgr->runOptionCache() : nullptr;
      }))
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    // This pins minimum and maximum to 1600 x 900; the next line then lowers the minimum alone to
    // 1200 x 800. In the reverse order the minimum would end at 1600 x 900.
    setFixedSize(DefaultWidth, DefaultHeight);
    setMinimumSize(MinimumWidth, MinimumHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_MouseTracking);
    placement->centreOnPrimaryScreen();
    // Made last, since it takes a reference to this window.
    bootstrap = std::make_unique<TavrimelAppBootstrap>(*this);
}

TavrimelAppMainWindow::~TavrimelAppMainWindow()
{
    // The stop step uses both the bootstrap and the window's widgets, so it runs here, before
    // either is gone. reset() clears the pointer before it deletes, so removeSplashWindow finds
    // null during the bootstrap's destructor.
    excuteStopApp();
    bootstrap.reset();
}

bool TavrimelAppMainWindow::startRunMgr(int previousExitCode)
{
    // The hand-overs from here on use bootstrap untested: they hold from the end of the
    // constructor until the destructor resets it.
    return bootstrap->start(previousExitCode);
}

void TavrimelAppMainWindow::excuteStopApp()
{
    bootstrap->stop();
}

QString TavrimelAppMainWindow::singletonName()
{
    return bootstrap->singletonName();
}

qint64 TavrimelAppMainWindow::singletonProcessId()
{
    return bootstrap->singletonProcessId();
}

bool TavrimelAppMainWindow::canCheckSingleton()
{
    return bootstrap->canCheckSingleton();
}

void TavrimelAppMainWindow::onSingletonCheckRequested()
{
    bootstrap->onSingletonCheckRequested();
}

void TavrimelAppMainWindow::onNeedStopProcess()
{
    bootstrap->onNeedStopProcess();
}

bool TavrimelAppMainWindow::setTranslation(int langId)
{
    return bootstrap->setTranslation(langId);
}

void TavrimelAppMainWindow::onNeedShowSplashWindow()
{
    bootstrap->onNeedShowSplashWindow();
}

void TavrimelAppMainWindow::onAppReadyed()
{
    bootstrap->onAppReadyed();
}

void TavrimelAppMainWindow::onAppNoticeCrash()
{
    bootstrap->onAppNoticeCrash();
}

void TavrimelAppMainWindow::sendAppStatus()
{
    bootstrap->sendAppStatus();
}

void TavrimelAppMainWindow::tray_activated(QSystemTrayIcon::ActivationReason reason)
{
    bootstrap->tray_activated(reason);
}

void TavrimelAppMainWindow::trayIconClick()
{
    bootstrap->tray_activated(QSystemTrayIcon::Trigger);
}

void TavrimelAppMainWindow::trayAction_exitClick()
{
    // runPass also calls this for a termination signal and a lost display, so a click in the tray
    // is not the sole way here.
    bootstrap->trayAction_exitClick();
}

void TavrimelAppMainWindow::onCheckTimerTick()
{
    bootstrap->onCheckTimerTick();
}

void TavrimelAppMainWindow::removeSplashWindow()
{
    // Not while the window is being made or taken down.
    if (bootstrap)
        bootstrap->removeSplashWindow();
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
    // The first rule also reaches frames inside this one, labels included; the second matches by
    // object name, so the black rounded background stays on the main frame.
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
    // Selected before the signal is connected, as there are no pages to switch yet; initPages
    // reads the selected name and catches up.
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
    // The blank page stands in when the shell parts have none of that name, so initPages can use
    // the result without a null test.
    return page ? page : new KivAppBlankPage(pageName);
}

void TavrimelAppMainWindow::initPages()
{
    pageStack = new QStackedLayout();
    pageStack->setContentsMargins(0, 0, 0, 0);
    pageStack->setSpacing(0);
    // Joins the page stack to the main frame's layout, which makes the frame the parent of the
    // pages added below.
    mainLayout->addLayout(pageStack);

    homePage = new KivAppHomePage();
    scenePage = createPage(PageScene);
    thirdPartyPage = createPage(PageThirdParty);
    aboutPage = createPage(PageAbout);
    for (BaseTabPage *page : std::initializer_list<BaseTabPage *>{homePage, scenePage, thirdPartyPage, aboutPage}) {
        pageStack->addWidget(page);
        page->onPageShow();
        pages.append(page);
        if (page == homePage)
            connect(homePage, &KivAppHomePage::needShowMoreScenes, this, &TavrimelAppMainWindow::onNeedSwitchScenePage);
    }
    // Brings up the page of the selection made in initNavigator, before pageStack existed.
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
    // A name that no page carries leaves the current page in front.
    for (QWidget *page : qAsConst(pages)) {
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
    // Goes through the navigator instead of the stack, so the marked button and the page agree;
    // the page follows by selectedChanged.
    if (navigator)
        navigator->select(PageScene);
}

void TavrimelAppMainWindow::fitOverlay()
{
    // The overlay is in no layout of the window, so nothing else makes it follow the window's
    // size.
    if (centralWidget && centralWidget->size() != size())
        centralWidget->resize(size());
}

void TavrimelAppMainWindow::deleteUI()
{
    deleteBorders();
    // Must come before the overlay is deleted and mainStack is cleared: a cover still in the stack
    // is a child of the overlay and would be destroyed while the run manager still refers to it.
    takeCoverOut();
    pages.clear();
    // Everything of the shell is a child of the overlay.
    delete centralWidget;
    // Cleared so that events arriving after the shell is gone find null, and a second call deletes
    // nothing.
    centralWidget = nullptr;
    mainStack = nullptr;
    mainFrame = nullptr;
    mainLayout = nullptr;
    navigator = nullptr;
    pageStack = nullptr;
    homePage = nullptr;
    scenePage = thirdPartyPage = aboutPage = nullptr;
}

void TavrimelAppMainWindow::closeEvent(QCloseEvent *event)
{
    if (closingHides) {
        placement->closeToTray();
        // An accepted close event would let Qt close the window by itself, whatever the placement
        // has just done.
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
    // The corners outside this outline stay unpainted and, with the translucent background set in
    // the constructor, show what lies behind the window.
    outline.addRoundedRect(QRectF(rect()), CornerRadius, CornerRadius);
    painter.setClipPath(outline);
    painter.fillPath(outline, Qt::black);
}

bool TavrimelAppMainWindow::nativeEvent(const QByteArray &eventType, void *message, long *result)
{
    return QWidget::nativeEvent(eventType, message, result);
}

void TavrimelAppMainWindow::setWindowState(int showType)
{
    // This method hides QWidget::setWindowState, so calls through this class pass a show type, not
    // Qt's window state flags.
    placement->setShowState(KivShowType(showType));
    removeSplashWindow();
}

void TavrimelAppMainWindow::takeCoverOut()
{
    IMainWindowStackedContent *cover = runMgr ? runMgr->getPlayingCover() : nullptr;
    // A cover that is not in the stack belongs elsewhere at the moment and keeps its parent.
    if (!cover || !mainStack || mainStack->indexOf(cover) < 0)
        return;
    mainStack->removeWidget(cover);
    // removeWidget leaves the parent as it was; without this line the cover would still die with
    // the overlay.
    cover->setParent(nullptr);
}

void TavrimelAppMainWindow::setCoverShowState(bool show)
{
    if (!mainStack)
        return;
    IMainWindowStackedContent *cover = runMgr ? runMgr->getPlayingCover() : nullptr;
    if (show && cover) {
        // With the cover already in front, a repeated call neither closes dialogs nor adds it
        // twice. Asked to show without a cover, the method leaves the stack alone and just updates
        // the borders.
        if (mainStack->currentWidget() != cover) {
            AppDialog::closeAllDialogs();
            mainStack->addWidget(cover);
            mainStack->setCurrentWidget(cover);
        }
    } else if (!show) {
        // The main frame comes forward first, so removing the cover does not leave the choice of
        // the next widget to the layout.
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
    setWindowState(ShowTypeShown);
    if (!pageStack)
        return;
    // The scene flag opens its page without a dialog; the Chroma and Overwolf flags open a dialog
    // on the third-party page, and any other value opens one on the home page.
    if (ctrlFlag == CtrlFlagScene) {
        pageStack->setCurrentWidget(scenePage);
    } else if (ctrlFlag == CtrlFlagChroma || ctrlFlag == CtrlFlagOverwolf) {
        pageStack->setCurrentWidget(thirdPartyPage);
        // Called by name because the page is held as its base type and may be the blank page;
        // homePage has its concrete type and is called directly.
        invokeShellPart(thirdPartyPage, "showOptionDialog", ctrlFlag);
    } else {
        pageStack->setCurrentWidget(homePage);
        homePage->showOptionDialog(ctrlFlag);
    }
}

void TavrimelAppMainWindow::refitShell()
{
    fitOverlay();
    updateBorders();
}

void TavrimelAppMainWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The placement is asked about window state changes alone, and its false means there is
    // nothing to refit.
    if (event->type() != QEvent::WindowStateChange || !placement->onWindowStateChange())
        return;
    if (navigator)
        navigator->updateButtonDisplay();
    refitShell();
}

void TavrimelAppMainWindow::showEvent(QShowEvent *event)
{
    removeSplashWindow();
    // Asks the run manager afresh at each show; without one the main frame is put in front.
    setCoverShowState(runMgr && runMgr->hasPlayingCover());
    setAttribute(Qt::WA_Mapped);
    fitOverlay();
    QWidget::showEvent(event);
    placement->onShown();
}

void TavrimelAppMainWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Moves made while the window is still being set up are not reported to the placement; sizes,
    // in resizeEvent, are.
    if (isReady())
        placement->onMoved(event->oldPos(), event->pos());
}

void TavrimelAppMainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placement->onResized();
    refitShell();
}

void TavrimelAppMainWindow::dragStateChanged(bool dragging)
{
    // The start of a drag needs nothing; its end fits the overlay to the final size.
    if (!dragging)
        fitOverlay();
}

void TavrimelAppMainWindow::mousePressEvent(QMouseEvent *event)
{
    placement->onMousePress(event);
    QWidget::mousePressEvent(event);
}

void TavrimelAppMainWindow::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    // Mouse tracking is on, so this also runs with no button held.
    placement->onMouseMove(event);
}

void TavrimelAppMainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    placement->onMouseRelease();
}

void TavrimelAppMainWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt's default handler calls mousePressEvent, so the placement gets onMousePress for this
    // event before onMouseDoubleClick.
    QWidget::mouseDoubleClickEvent(event);
    placement->onMouseDoubleClick(event);
}

} // namespace TavrimelApp
