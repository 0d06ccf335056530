/*
 * Shows a frameless, rounded window whose overlay stacks the main frame, with navigator and pages,
 * and the playing cover. The run manager keeps the wanted geometry, the maximised flag and the
 * show type; the event handlers compare them with what the window system did, then record or
 * correct it. initUI has to run before initPages, which adds to its layout. Before these calls and
 * after disposeShell the shell pointers are null, so handlers that events can reach at such times
 * check them.
 */
#include "tavrimelappmainwindow.h"

#include "kivapphomepage.h"
#include "kivappshellparts.h"
#include "mainwindownavigator.h"

#include "kivappcommon/appdialog.h"
#include "kivappcommon/imainwindowstackedcontent.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivapprunmgr/tavrimelapprunmgr.h"
#include "kivqtlogger.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace TavrimelApp {

const QString TavrimelAppMainWindow::AppName = QStringLiteral("Tavrimel Hub");

namespace {

const QString PageHome = QStringLiteral("PAGENAME_HOME");
const QString PageScene = QStringLiteral("PAGENAME_SCENE");
const QString PageThirdParty = QStringLiteral("PAGENAME_THIRDPARTY");
const QString PageAbout = QStringLiteral("PAGENAME_ABOUT");
const QString MainFrameName = QStringLiteral("TavrimelAppMainWindow_mainframe");
// Has to equal the "20px" radius in the style sheet of initUI, or the painted outline and the main
// frame show different corners.
constexpr int CornerRadius = 20;

} // namespace

TavrimelAppMainWindow::TavrimelAppMainWindow()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                           | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      bootstrap(new TavrimelAppBootstrap(this))
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    // Pins both limits to the default size; the next line then replaces the minimum, so the
    // maximum alone stays pinned.
    setFixedSize(DefaultWidth, DefaultHeight);
    setMinimumSize(MinimumWidth, MinimumHeight);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_MouseTracking);
    // A first start has no stored place: the middle of the primary screen.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The stop step runs from here, so the window must be destroyed while the application object still
// exists, as runPass does with its reset.
TavrimelAppMainWindow::~TavrimelAppMainWindow()
{
    excuteStopApp();
}

void TavrimelAppMainWindow::initUI()
{
    centralWidget = new QWidget(this);
    centralWidget->setAttribute(Qt::WA_TranslucentBackground);
    // No layout ties the overlay to the window, so its size is set by hand here and again in the
    // show, resize and state handlers.
    centralWidget->resize(size());
    mainStack = new QStackedLayout(centralWidget);
    mainStack->setContentsMargins(0, 0, 0, 0);

    mainFrame = new QFrame(centralWidget);
    mainFrame->setObjectName(MainFrameName);
    mainFrame->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The first rule makes all frames below transparent; the second, bound to the object name,
    // gives the black background to the main frame alone.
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
    // reads the selection later.
    navigator->select(PageHome);
    mainLayout->addWidget(navigator);
    connect(navigator, &GuiNavigator::selectedChanged, this, &TavrimelAppMainWindow::onNavigatorSelectedChanged);
    connect(navigator, &MainWindowNavigator::btnCloseClicked, this, &TavrimelAppMainWindow::onBtnCloseClicked);
    connect(navigator, &MainWindowNavigator::btnMinmumClicked, this, &TavrimelAppMainWindow::onBtnMinmunClicked);
    connect(navigator, &MainWindowNavigator::btnMaxmumClicked, this, &TavrimelAppMainWindow::onBtnMaxmumClicked);
}

// Never returns null: a page the shell parts do not supply is replaced by a blank one of the same
// name, so callers use the page pointers unchecked.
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
    // The list type is spelled out because the home page pointer has another type than the rest.
    // The page added first becomes the stack's current one.
    for (BaseTabPage *page : std::initializer_list<BaseTabPage *>{homePage, scenePage, thirdPartyPage, aboutPage}) {
        pageStack->addWidget(page);
        page->onPageShow();
        pages.append(page);
        if (page == homePage)
            connect(homePage, &KivAppHomePage::needShowMoreScenes, this, &TavrimelAppMainWindow::onNeedSwitchScenePage);
    }
    // Catches up with the selection made in initNavigator, before there were pages.
    if (navigator)
        onNavigatorSelectedChanged(navigator->selectedName());
}

QWidget *TavrimelAppMainWindow::currentPage() const
{
    return pageStack ? pageStack->currentWidget() : nullptr;
}

// Looks the page up by its own name. An unknown name leaves the current page in place.
void TavrimelAppMainWindow::onNavigatorSelectedChanged(const QString &pageName)
{
    if (!pageStack)
        return;
    for (QWidget *page : qAsConst(pages)) {
        auto *tabPage = qobject_cast<BaseTabPage *>(page);
        if (tabPage && tabPage->pageName() == pageName) {
            pageStack->setCurrentWidget(page);
            KIV_LOG_DEBUG(QStringLiteral("switch to page [%1]").arg(pageName));
            return;
        }
    }
}

// Goes through the navigator, whose signal then switches the page, so button and page stay in
// step.
void TavrimelAppMainWindow::onNeedSwitchScenePage()
{
    if (navigator)
        navigator->select(PageScene);
}

// A stored place that is empty or off the screens, say after a monitor was unplugged, is replaced
// by the present geometry. Call it only once the run manager exists.
void TavrimelAppMainWindow::applyStoredGeometry()
{
    const QRect stored = runMgr()->getWindowGeometry();
    if (!stored.isEmpty() && stored.isValid() && isRectOnVirtualScreen(stored))
        applyWindowGeometry(stored);
    else
        runMgr()->setWindowGeometry(geometry());
}

void TavrimelAppMainWindow::fitOverlay()
{
    if (centralWidget && centralWidget->size() != size())
        centralWidget->resize(size());
}

// The cover has to leave first: in the stack it is a child of the overlay and would be deleted
// with it. The pointers are set to null so that later events find no shell instead of freed
// widgets.
void TavrimelAppMainWindow::disposeShell()
{
    deleteBorders();
    takeCoverOut();
    pages.clear();
    // Everything of the shell is a child of the overlay.
    delete centralWidget;
    centralWidget = nullptr;
    mainStack = nullptr;
    mainFrame = nullptr;
    mainLayout = nullptr;
    navigator = nullptr;
    pageStack = nullptr;
    homePage = nullptr;
    scenePage = thirdPartyPage = aboutPage = nullptr;
}

// Once the program has started, closing only hides the window, and ignoring the event keeps it
// from being closed. Before that it closes as usual.
void TavrimelAppMainWindow::closeEvent(QCloseEvent *event)
{
    if (bootstrap->isStarted()) {
        hide();
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// Paints the rounded shape only; the corners outside it stay see-through because of the
// translucent background set in the constructor.
void TavrimelAppMainWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), CornerRadius, CornerRadius);
    painter.setClipPath(outline);
    painter.fillPath(outline, Qt::black);
}

// Records the state with the run manager and does not touch the window itself.
void TavrimelAppMainWindow::setShowType(KivShowType showType)
{
    if (runMgr())
        runMgr()->setMainWindowShowType(showType);
}

// What Qt reports, as opposed to isWindowMaxmum of the run manager, which is what the program
// wants; changeEvent brings the two together.
bool TavrimelAppMainWindow::isQtMaximised() const
{
    return windowState() & Qt::WindowMaximized;
}

// Hides the QWidget method of the same name, which is why calls meant for Qt are written
// QWidget::setWindowState.
void TavrimelAppMainWindow::setWindowState(KivShowType showType)
{
    KIV_LOG_INFO(QStringLiteral("TavrimelAppMainWindow setWindowState [showType:%1]").arg(showType));
    if (showType == ShowTypeHidden && !QSystemTrayIcon::isSystemTrayAvailable()) {
        // Without a tray nothing could bring a hidden window back.
        KIV_LOG_WARN(QStringLiteral("no system tray: minimise instead of hiding"));
        showType = ShowTypeMinimised;
    }
    if (showType == ShowTypeMinimised) {
        KIV_LOG_INFO(QStringLiteral("TavrimelAppMainWindow setMinimumWindowState"));
        onBtnMinmunClicked();
    } else if (showType == ShowTypeHidden) {
        KIV_LOG_INFO(QStringLiteral("TavrimelAppMainWindow setHideWindowState"));
        hide();
        setShowType(ShowTypeHidden);
    } else {
        KIV_LOG_INFO(QStringLiteral("TavrimelAppMainWindow setShowWindowState"));
        // Invisible until shown and raised, so intermediate states are not seen. The 1.0 at the
        // end is also needed after minimising, which leaves the opacity at 0.
        setWindowOpacity(0);
        if (runMgr() && runMgr()->isWindowMaxmum())
            showMaximized();
        else
            showNormal();
        activateWindow();
        raise();
        setWindowOpacity(1.0);
        setShowType(ShowTypeShown);
    }
    bootstrap->removeSplashWindow();
}

// Removing a widget from a layout does not change its parent, so the parent is cleared too;
// otherwise the cover would still be deleted with the overlay.
void TavrimelAppMainWindow::takeCoverOut()
{
    IMainWindowStackedContent *cover = runMgr() ? runMgr()->getPlayingCover() : nullptr;
    if (!cover || !mainStack || mainStack->indexOf(cover) < 0)
        return;
    mainStack->removeWidget(cover);
    cover->setParent(nullptr);
}

void TavrimelAppMainWindow::setCoverShowState(bool show)
{
    if (!mainStack)
        return;
    IMainWindowStackedContent *cover = runMgr() ? runMgr()->getPlayingCover() : nullptr;
    if (show && cover) {
        // Dialogs are closed only when the cover really comes up; a repeated call with the cover
        // already on top leaves them open.
        if (mainStack->currentWidget() != cover) {
            AppDialog::closeAllDialogs();
            mainStack->addWidget(cover);
            mainStack->setCurrentWidget(cover);
        }
    } else if (!show) {
        // The main frame is brought forward before the cover is taken out, so the stack does not
        // choose the next widget itself.
        mainStack->setCurrentWidget(mainFrame);
        takeCoverOut();
    }
    updateBorders();
}

// Clears dialogs and cover out of the way and shows the window before choosing the page. Without
// pages it stops there, with the window shown.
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
    if (ctrlFlag == CtrlFlagScene) {
        pageStack->setCurrentWidget(scenePage);
    } else if (ctrlFlag == CtrlFlagChroma || ctrlFlag == CtrlFlagOverwolf) {
        pageStack->setCurrentWidget(thirdPartyPage);
        // The page is held by its base type, so its dialog is requested by method name.
        invokeShellPart(thirdPartyPage, "showOptionDialog", ctrlFlag);
    } else {
        pageStack->setCurrentWidget(homePage);
        homePage->showOptionDialog(ctrlFlag);
    }
}

// Takes the path through setWindowState, so without a system tray the button minimises.
void TavrimelAppMainWindow::onBtnCloseClicked()
{
    setWindowState(ShowTypeHidden);
}

void TavrimelAppMainWindow::onBtnMinmunClicked()
{
    setWindowOpacity(0);
    setShowType(ShowTypeMinimised);
    QWidget::setWindowState(Qt::WindowMinimized);
    KIV_LOG_DEBUG(QStringLiteral("TavrimelAppMainWindow onBtnMinmunClicked: succeed"));
}

// A toggle. The flag is changed before the Qt state in both directions, because changeEvent reads
// it: with the old flag it would undo a maximise or repeat one just left.
void TavrimelAppMainWindow::onBtnMaxmumClicked()
{
    if (!runMgr())
        return;
    if (runMgr()->isWindowMaxmum()) {
        // Read before the state change, whose move and resize events may alter the stored place;
        // it is written back at the end for the same reason.
        const QRect stored = runMgr()->getWindowGeometry();
        runMgr()->setIsWindowMaxmum(false);
        QWidget::setWindowState(Qt::WindowNoState);
        // Relies on the flag being off already, since applyWindowGeometry calls this method while
        // it is on.
        applyWindowGeometry(stored);
        runMgr()->setWindowGeometry(stored);
    } else {
        runMgr()->setIsWindowMaxmum(true);
        // A fixed size would keep the window from filling the screen.
        setMinimumSize(MinimumWidth, MinimumHeight);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        QWidget::setWindowState(Qt::WindowMaximized);
    }
    setShowType(ShowTypeShown);
}

// Brings Qt's state in line with the maximised flag. maximisedSeen tells a window that has just
// left the maximised state from one that still has to reach it.
void TavrimelAppMainWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !runMgr())
        return;
    if (windowState() & Qt::WindowMinimized) {
        setShowType(ShowTypeMinimised);
        setWindowOpacity(0);
        // This lets a wanted maximise come back: with the flag set, a window restored from
        // minimised to normal size reaches the second branch below and is maximised again.
        maximisedSeen = false;
        return;
    }
    if (runMgr()->getMainWindowShowType() == ShowTypeMinimised)
        setShowType(ShowTypeShown);
    if (isQtMaximised()) {
        maximisedSeen = true;
        // A maximise the program did not ask for is undone.
        if (!runMgr()->isWindowMaxmum())
            QWidget::setWindowState(Qt::WindowNoState);
    } else if (!maximisedSeen && runMgr()->isWindowMaxmum()) {
        // Lifts the limit that setFixedSize may have left, which would hold the window at its old
        // size.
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
    // Undoes the opacity of 0 set when minimising; without it a window restored by the system
    // would stay invisible.
    setWindowOpacity(1.0);
}

void TavrimelAppMainWindow::showEvent(QShowEvent *event)
{
    bootstrap->removeSplashWindow();
    // Puts the cover back on top if one is playing, otherwise the main frame.
    setCoverShowState(runMgr() && runMgr()->hasPlayingCover());
    setAttribute(Qt::WA_Mapped);
    if (centralWidget)
        centralWidget->resize(size());
    QWidget::showEvent(event);
    if (windowState() == Qt::WindowMinimized) {
        KIV_LOG_DEBUG(QStringLiteral("show minimumsize event"));
        setShowType(ShowTypeMinimised);
    } else {
        KIV_LOG_DEBUG(QStringLiteral("showevent"));
        setShowType(ShowTypeShown);
    }
}

// Records a move only if it began at the stored place. With (100,100) stored, a move from there to
// (120,110) is stored and shifts the dialogs by 20 and 10; a move that began at (0,0) is ignored.
void TavrimelAppMainWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (!isReady() || !runMgr() || isQtMaximised() || event->oldPos() == event->pos())
        return;
    const QRect stored = runMgr()->getWindowGeometry();
    if (stored.topLeft() != event->oldPos())
        return;
    runMgr()->setWindowGeometry(QRect(event->pos(), stored.size()));
    const QPoint delta = event->pos() - event->oldPos();
    AppDialog::moveAllDialogs(delta.x(), delta.y());
}

void TavrimelAppMainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // During a drag the pointer decides the place, and a maximised window must stay where it fills
    // the screen.
    if (!isDragging() && !isQtMaximised() && runMgr()) {
        // Back to the stored place, wherever the system put the window when it changed size.
        const QRect stored = runMgr()->getWindowGeometry();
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
    // Leaves the maximised state first. That call comes back here with the stored geometry, once
    // only, as the flag is off by then.
    if (runMgr() && runMgr()->isWindowMaxmum())
        onBtnMaxmumClicked();
    if (isRectOnVirtualScreen(target)) {
        // Moves before resizing, because resizeEvent puts a window that is not at its stored place
        // back there.
        if (pos() != target.topLeft())
            move(target.topLeft());
        // Pins minimum and maximum to the target size, until onBtnMaxmumClicked widens them for a
        // maximise.
        setFixedSize(target.size());
    } else if (runMgr()) {
        runMgr()->setWindowGeometry(target);
    }
    updateBorders();
}

bool TavrimelAppMainWindow::isResizeLocked()
{
    return runMgr() && runMgr()->isWindowMaxmum();
}

void TavrimelAppMainWindow::dragStateChanged(bool dragging)
{
    if (!dragging && centralWidget)
        centralWidget->resize(size());
}

// Keeps the pointer's distance from the window's corner. With the window at (100,50), a press at
// (300,60) gives (200,10), and moving the pointer to (310,80) puts the window at (110,70).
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
    // A null offset means no drag is on, which matters because mouse tracking sends moves without
    // a button held.
    if (dragOffset.isNull())
        return;
    const QPoint target = event->globalPos() - dragOffset;
    if (!isMainWindowPosOnScreen(target))
        return;
    // Dragging a maximised window first returns it to its stored size; the move below then takes
    // it to the pointer.
    if (runMgr() && runMgr()->isWindowMaxmum()) {
        onBtnMaxmumClicked();
        onDragStateChanged(true);
    }
    move(target);
}

void TavrimelAppMainWindow::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Stores where the drag ended, even if moveEvent skipped moves that did not begin at the
    // stored place.
    if (!dragOffset.isNull() && runMgr() && !runMgr()->isWindowMaxmum())
        runMgr()->setWindowGeometry(geometry());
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
