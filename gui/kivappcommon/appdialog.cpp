/*
 * Runs the frameless window that hosts a dialog content over the main window. Showing it sizes the
 * host to the main window, places the inner frame purely through the grid layout's margins, puts
 * the content into that frame and queues onDialogShown, which turns the opacity from 0 to 1.
 * Accepting and rejecting meet in closeWith, which lets a side panel slide out before the modal
 * loop ends. The hosts register in one static list, through which a drag moves them together with
 * the main window.
 */
#include "appdialog.h"

#include "iappdialogcontent.h"
#include "kivappcompositing.h"
#include "kivappfunctions.h"
#include "kivappplaintext.h"
#include "kivapprunmgrwindowstate.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace TavrimelApp {

namespace {

// Never destroyed, like the tool tips' registry: dialogs may be torn down from an exit handler.
QList<AppDialog *> &hostList()
{
    static auto *hosts = new QList<AppDialog *>();
    return *hosts;
}

// Height in pixels, from the host's top edge, of the band where a left press can start a drag.
constexpr int DragBandHeight = 70;
constexpr int SlideMs = 300;
const QString FrameRadius = QStringLiteral("20px");
const QColor DialogBackground(33, 34, 43);

bool isShownMainWindow()
{
    // Without a run manager state the main window counts as not shown, so a dialog is centred on
    // the primary screen and dims nothing.
    IKivAppRunMgrWindowState *state = getAppRunMgrWindowState();
    return state && state->getMainWindowShowType() == ShowTypeShown;
}

bool isMainWindowMaximised()
{
    IKivAppRunMgrWindowState *state = getAppRunMgrWindowState();
    return state && state->isWindowMaxmum();
}

} // namespace

// A null content is allowed: the host then takes the centred look, and showEvent skips placement
// and title.
AppDialog::AppDialog(IAppDialogContent *content, QWidget *parent)
    : QDialog(parent)
    , m_content(content)
{
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    if (content && content->isStayOnTop())
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    // The window stays invisible until onDialogShown, so the frame is not seen before it has been
    // placed and filled.
    setWindowOpacity(0);

    hostList().append(this);
    buildUi();

    // Queued, so onDialogShown runs from the event loop after showEvent has returned, not in the
    // middle of showing.
    connect(this, &AppDialog::sig_dialog_show, this, &AppDialog::onDialogShown, Qt::QueuedConnection);
    connect(m_ui->btnClose, &QPushButton::clicked, this, &AppDialog::onBtnCloseClicked, Qt::QueuedConnection);
    connect(this, &AppDialog::sig_dialog_close, this, &AppDialog::onDialogClose, Qt::QueuedConnection);
    // Whether a picture of the main window is needed depends on compositing, so a change while the
    // dialog is open retakes or drops it.
    connect(KivAppCompositing::instance(), &KivAppCompositing::activeChanged, this, [this] {
        takeCoveredSnapshot();
        update();
    });

    const int mode = content ? content->displayMode() : IAppDialogContent::CentredOverWindow;
    QString background = QStringLiteral("rgb(33,34,43)");
    if (content && content->isBackgroundTransparent())
        background = QStringLiteral("none");
    else if (mode == IAppDialogContent::SidePanel)
        background = QStringLiteral("rgb(48,47,59)");
    // A side panel ends at the host's right edge, so only its right corners are rounded.
    const QString radius = mode == IAppDialogContent::SidePanel
        ? QStringLiteral("border-top-right-radius:%1; border-bottom-right-radius:%1;").arg(FrameRadius)
        : QStringLiteral("border-radius:%1;").arg(FrameRadius);
    // The plain QFrame selector also reaches child frames and labels, which is why the title frame
    // sets its own background through an object name selector.
    m_ui->frameDialog->setStyleSheet(QStringLiteral("QFrame{background: %1; color: rgb(255, 255, 255); font: 14px %2; %3} ")
                                         .arg(background, getAppFontFamilyQuoted(), radius));
}

void AppDialog::buildUi()
{
    // This struct holds only pointers; the widgets and layouts in it belong to their Qt parents
    // and go with the host.
    m_ui = new Ui;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("AppDialog"));
    setWindowTitle(tr("Dialog"));
    m_ui->gridLayout = new QGridLayout(this);
    m_ui->gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_ui->gridLayout->setSpacing(0);
    // These margins are what later positions frameDialog inside the host; placeFrame and the slide
    // animations change nothing else to move it.
    m_ui->gridLayout->setContentsMargins(0, 0, 0, 0);

    m_ui->frameDialog = new QFrame(this);
    m_ui->frameDialog->setObjectName(QStringLiteral("frameDialog"));
    m_ui->frameDialog->setFrameShape(QFrame::StyledPanel);
    m_ui->frameDialog->setFrameShadow(QFrame::Raised);
    m_ui->verticalLayout = new QVBoxLayout(m_ui->frameDialog);
    m_ui->verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_ui->verticalLayout->setSpacing(0);
    m_ui->verticalLayout->setContentsMargins(0, 0, 0, 0);

    m_ui->frameTitle = new QFrame(m_ui->frameDialog);
    m_ui->frameTitle->setObjectName(QStringLiteral("frameTitle"));
    m_ui->frameTitle->setFixedHeight(36);
    m_ui->frameTitle->setStyleSheet(QStringLiteral("QFrame#frameTitle{background:transparent;}"));
    m_ui->horizontalLayout = new QHBoxLayout(m_ui->frameTitle);
    m_ui->horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_ui->horizontalLayout->setSpacing(5);
    m_ui->horizontalLayout->setContentsMargins(10, 0, 15, 5);
    m_ui->lblTitle = new QLabel(m_ui->frameTitle);
    m_ui->lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_ui->lblTitle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_ui->lblTitle->setText(tr("标题"));
    m_ui->horizontalLayout->addWidget(m_ui->lblTitle);
    m_ui->frameShortCut = new QFrame(m_ui->frameTitle);
    m_ui->frameShortCut->setObjectName(QStringLiteral("frameShortCut"));
    m_ui->frameShortCut->setFrameShape(QFrame::NoFrame);
    m_ui->horizontalLayout->addWidget(m_ui->frameShortCut);
    m_ui->btnClose = new QPushButton(m_ui->frameTitle);
    m_ui->btnClose->setObjectName(QStringLiteral("btnClose"));
    m_ui->btnClose->setFixedSize(36, 26);
    m_ui->btnClose->setCursor(Qt::PointingHandCursor);
    m_ui->btnClose->setStyleSheet(QStringLiteral("QPushButton{border-image:url(:/images/images/btn_close.png); "
                                                 "background:transparent; color:transparent;}"));
    m_ui->horizontalLayout->addWidget(m_ui->btnClose);
    m_ui->verticalLayout->addWidget(m_ui->frameTitle);

    m_ui->frameContent = new QFrame(m_ui->frameDialog);
    m_ui->frameContent->setObjectName(QStringLiteral("frameContent"));
    m_ui->frameContent->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_ui->frameContent->setStyleSheet(QStringLiteral("QFrame#frameContent{color: rgb(255, 255, 255); font: 10pt \"微软雅黑\";}"));
    m_ui->verticalLayout->addWidget(m_ui->frameContent);

    m_ui->gridLayout->addWidget(m_ui->frameDialog, 0, 0);
}

AppDialog::~AppDialog()
{
    // Leaves the list first, so the functions that walk over the hosts cannot meet one that is
    // half destroyed.
    hostList().removeAll(this);
    disconnect(this, &AppDialog::sig_dialog_show, this, &AppDialog::onDialogShown);
    disconnect(m_ui->btnClose, &QPushButton::clicked, this, &AppDialog::onBtnCloseClicked);
    disconnect(this, &AppDialog::sig_dialog_close, this, &AppDialog::onDialogClose);
    // The content and its shortcut widget belong to the content's owner, not to the host; a
    // content already back with an owner widget of its own stays there.
    if (m_shortcutWidget) {
        if (m_shortcutLayout)
            m_shortcutLayout->removeWidget(m_shortcutWidget);
        m_shortcutWidget->setParent(nullptr);
    }
    // Taking the content out of the frame keeps the QWidget destructor from deleting it as a
    // child. The QPointer is null if the content was destroyed earlier.
    if (m_content && m_contentLayout && m_content->parentWidget() == m_ui->frameContent) {
        m_contentLayout->removeWidget(m_content);
        m_content->setParent(nullptr);
    }
    // The animations were created with the host as target but without a parent, so they must be
    // deleted by hand.
    delete m_slideIn;
    delete m_slideOut;
    delete m_ui;
}

int AppDialog::animationLeftMargin() const
{
    return m_animationLeftMargin;
}

// The slide animations call this through the animationLeftMargin property. The host has a fixed
// size, so a larger left margin pushes the frame towards the right edge.
void AppDialog::setAnimationLeftMargin(int margin)
{
    m_animationLeftMargin = margin;
    m_ui->gridLayout->setContentsMargins(margin, 0, 0, 0);
}

IAppDialogContent *AppDialog::content() const
{
    return m_content;
}

QFrame *AppDialog::dialogFrame() const
{
    return m_ui->frameDialog;
}

QPropertyAnimation *AppDialog::slideInAnimation() const
{
    return m_slideIn;
}

bool AppDialog::isClosing() const
{
    return m_closing;
}

QList<AppDialog *> AppDialog::allDialogs()
{
    return hostList();
}

void AppDialog::closeAllDialogs()
{
    QList<AppDialog *> &hosts = hostList();
    while (!hosts.isEmpty()) {
        // Each host leaves the list before it is closed, so the loop ends even when close() does
        // not destroy the object. The newest host goes first.
        AppDialog *host = hosts.takeLast();
        host->close();
    }
}

void AppDialog::moveAllDialogs(int dx, int dy)
{
    for (AppDialog *host : qAsConst(hostList()))
        host->moveHost(host->pos() + QPoint(dx, dy));
}

void AppDialog::moveHost(const QPoint &target)
{
    // Must be cleared before move(), because the resulting moveEvent would otherwise see a
    // position other than the placement and put the host back.
    m_placement.reset();
    move(target);
}

// Beside the parent widget, with a at 100,200 sized 80x30 in a host of 1000x700 and a frame of
// 300x200: p is 10, so left is 94 and right 394; f is 25, so top is 233 and bottom 433. The
// margins are 94, 233, 606 and 267.
QMargins AppDialog::anchoredFrameMargins(int mode, const QRect &a, int W, int H, int w, int h, bool mainWindowHidden)
{
    if (mode == IAppDialogContent::CentredOverWindow || mainWindowHidden) {
        const int left = (W - w) / 2;
        const int top = (H - h) / 2;
        // The far margins are what remains after the frame, not a copy of the near ones, so an odd
        // difference loses no pixel: W 1000 and w 301 give 349 and 350.
        return QMargins(left, top, W - (left + w), H - (top + h));
    }
    const int p = a.width() > w ? (a.width() - w) / 2 : 10;
    int left = a.left() + p - 16;
    int right = left + w;
    // Too far right, the frame is aligned by its right edge instead. With a at x 900 and 80 wide,
    // a.right() is 979, so a 300 wide frame spans 695 to 995.
    if (right > W) {
        right = a.right() + 16;
        left = right - w;
    }
    const int f = a.height() > h ? (a.height() - h) / 2 : qMin(a.height() - 5, 60);
    int top = a.top() + 8 + f;
    int bottom = top + h;
    if (bottom > H) {
        // Above the parent widget, else centred on its bottom edge, else as low as the window allows.
        bottom = a.top() - 8;
        top = bottom - h;
        // With a at y 600 and 30 high, H 700 and h 600, the place above gives top -8, centring on
        // the bottom edge gives 329 to 929, and the last fallback gives 92 to 692.
        if (top < 8) {
            top = a.bottom() - h / 2;
            bottom = top + h;
            if (bottom > H) {
                bottom = H - 8;
                top = bottom - h;
            }
        }
    }
    return QMargins(left, top, W - right, H - bottom);
}

// Centres the frame in a strip of referenceWidth at the host's right edge, but keeps at least 20
// pixels free there. A strip of 400 and a frame of 300 in a host of 1000 give a right margin of 50
// and a left one of 650.
QMargins AppDialog::rightCentredFrameMargins(int referenceWidth, int W, int H, int w, int h)
{
    const int f = qMax(20, (referenceWidth - w) / 2);
    return QMargins(W - f - w, (H - h) / 2, f, (H - h) / 2);
}

void AppDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_content) {
        const QRect r = sizeAndPlaceFrame(m_content);
        // Over a shown main window the host takes exactly its corner; otherwise it is centred on
        // the primary screen, whose own origin is added because it need not be 0,0.
        if (isShownMainWindow()) {
            m_placement = r.topLeft();
        } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
            const QRect s = screen->geometry();
            m_placement = QPoint((s.width() - width()) / 2 + s.x(), (s.height() - height()) / 2 + s.y());
        }
        if (m_placement)
            move(*m_placement);
        // The layout is made at the first showing only, so showing the host again does not add the
        // content a second time.
        if (!m_contentLayout) {
            m_contentLayout = new QHBoxLayout(m_ui->frameContent);
            m_contentLayout->setContentsMargins(0, 0, 0, 0);
            m_contentLayout->setSpacing(0);
            m_contentLayout->addWidget(m_content);
        }
        updateTitle();
        m_content->onDialogShowing();
    }
    takeCoveredSnapshot();
    emit sig_dialog_show();
}

// A window manager may place a new window by its own policy once it maps it (seen with openbox
// now and then: the host at 0,0 beside the main window); the host goes back where it was put, once.
void AppDialog::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    // The host's own move to the placement passes here without effect and leaves the placement
    // pending. The first differing move is answered through moveHost, which clears it, so later
    // moves stand.
    if (m_placement && pos() != *m_placement)
        moveHost(*m_placement);
}

// Before the program has a main window (a notice at start) the host is just the frame.
QRect AppDialog::sizeAndPlaceFrame(IAppDialogContent *content)
{
    QWidget *mainWindow = getMainWindow();
    const QRect r = mainWindow ? mainWindow->geometry() : QRect(QPoint(0, 0), frameSizeFor(content));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(r.size());
    setMaximumSize(r.size());
    content->setMaximumSize(r.size());
    // placeFrame reads m_content and not the argument, so content has to be the host's own
    // content.
    placeFrame(r);
    return r;
}

void AppDialog::placeContent()
{
    if (!m_content)
        return;
    const QRect before = geometry();
    sizeAndPlaceFrame(m_content);
    // A host that is just the frame keeps its centre where it was.
    if (!getMainWindow() && size() != before.size())
        moveHost(before.center() - QPoint(width() / 2, height() / 2));
}

// A content of 400x300 with a title bar needs 400x336, since the title frame is 36 high and the
// layout has neither margins nor spacing.
QSize AppDialog::frameSizeFor(IAppDialogContent *content) const
{
    const QSize size = content->dialogSize();
    const QMargins frameMargins = m_ui->verticalLayout->contentsMargins();
    int h = size.height() + frameMargins.top() + frameMargins.bottom();
    if (content->showTitleBar())
        h += m_ui->frameTitle->height() + m_ui->verticalLayout->spacing();
    return QSize(size.width() + frameMargins.left() + frameMargins.right(), h);
}

// Turns the display mode into layout margins. FullWindow has no branch, so its margins stay at
// zero and the frame fills the host.
void AppDialog::placeFrame(const QRect &r)
{
    const int W = r.width();
    const int H = r.height();
    const QSize size = m_content->dialogSize();
    const QSize frame = frameSizeFor(m_content);
    const int w = frame.width();
    const int h = frame.height();

    const int mode = m_content->displayMode();
    if (mode == IAppDialogContent::BesideParent || mode == IAppDialogContent::CentredOverWindow) {
        const QWidget *anchorWidget = parentWidget();
        // The host shares its corner with the main window, so subtracting r.topLeft() turns the
        // parent's global position into host coordinates.
        const QRect anchor = anchorWidget ? QRect(anchorWidget->mapToGlobal(QPoint(0, 0)) - r.topLeft(), anchorWidget->size())
                                          : QRect(0, 0, W, H);
        // A parent widget without a positive width and height gives no usable anchor, and the
        // margins stay as they are.
        if (!anchor.isValid())
            return;
        m_ui->gridLayout->setContentsMargins(
            anchoredFrameMargins(mode, anchor, W, H, w, h, !getMainWindow() || getMainWindow()->isHidden()));
    } else if (mode == IAppDialogContent::CentredOnParentRect) {
        m_ui->gridLayout->setContentsMargins(rightCentredFrameMargins(m_content->parentRect().width(), W, H, w, h));
    } else if (mode == IAppDialogContent::SidePanel) {
        // Each placement of a side panel builds the slide anew and runs it from the right edge. In
        // a host 1000 wide, a 400 wide content moves the margin from 999 to 599.
        delete m_slideIn;
        m_slideIn = new QPropertyAnimation(this, "animationLeftMargin");
        m_slideIn->setStartValue(W - 1);
        m_slideIn->setEndValue(W - (size.width() + 1));
        m_slideIn->setDuration(SlideMs);
        m_slideIn->start();
    }
}

// Reads the title bar's state from the content and may be called again at any time: a shortcut
// widget already in place is not added twice, and a null one leaves the earlier one where it is.
void AppDialog::updateTitle()
{
    if (!m_content)
        return;
    m_ui->frameTitle->setVisible(m_content->showTitleBar());
    setPlainLabelText(m_ui->lblTitle, m_content->title());
    m_ui->btnClose->setVisible(m_content->showCloseButton());
    QWidget *shortcut = m_content->shortcutWidget();
    if (shortcut && shortcut != m_shortcutWidget) {
        if (!m_shortcutLayout) {
            m_shortcutLayout = new QHBoxLayout(m_ui->frameShortCut);
            m_shortcutLayout->setSpacing(0);
            m_shortcutLayout->setContentsMargins(5, 0, 10, 0);
        }
        m_shortcutLayout->addWidget(shortcut);
        m_shortcutWidget = shortcut;
    }
}

void AppDialog::onDialogShown()
{
    // The content hears of the showing while the window is still at opacity 0, so what it changes
    // here is not seen happening.
    if (m_content)
        m_content->onParentDialogShown();
    setWindowOpacity(1.0);
    activateWindow();
}

void AppDialog::onDialogClose()
{
}

// The close button and Escape close the host itself, without asking the content (an edit
// dialog's save question belongs to its own close button).
void AppDialog::onBtnCloseClicked()
{
    reject();
}

void AppDialog::accept()
{
    closeWith(true);
}

void AppDialog::reject()
{
    closeWith(false);
}

// A side panel passes here twice: the first call starts the slide and sets m_closing, and the
// slide's end calls accept or reject again, which then closes for good. Another accept or reject
// during the slide closes at once.
void AppDialog::closeWith(bool accepted)
{
    // Dropping the focus makes a line edit emit editingFinished before the content is told of the
    // closing.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    if (m_content)
        m_content->on_parentClosed();
    if (!m_slideIn || m_closing) {
        if (accepted)
            QDialog::accept();
        else
            QDialog::reject();
    } else {
        // A side panel slides out first and closes when the slide ends.
        m_closing = true;
        delete m_slideOut;
        m_slideOut = new QPropertyAnimation(this, "animationLeftMargin");
        // The slide out mirrors the slide in, so it starts at the resting margin and ends with the
        // frame at the host's right edge.
        m_slideOut->setStartValue(m_slideIn->endValue());
        m_slideOut->setEndValue(m_slideIn->startValue());
        m_slideOut->setDuration(m_slideIn->duration());
        connect(m_slideOut, &QPropertyAnimation::finished, this, accepted ? &AppDialog::accept : &AppDialog::reject);
        m_slideOut->start();
    }
    emit sig_dialog_close();
}

// A content that stays on top never dims the main window; the others do so only while that window
// exists and is shown.
bool AppDialog::coversMainWindow() const
{
    const QWidget *mainWindow = getMainWindow();
    return !(m_content && m_content->isStayOnTop()) && mainWindow && !mainWindow->isHidden() && isShownMainWindow();
}

void AppDialog::takeCoveredSnapshot()
{
    // A null pixmap stands for having no picture, which makes paintOpaqueBackdrop fill the host
    // with the plain dialog colour.
    m_coveredSnapshot = QPixmap();
    if (!KivAppCompositing::instance()->isActive() && coversMainWindow())
        m_coveredSnapshot = getMainWindow()->grab();
}

void AppDialog::paintOpaqueBackdrop(QPainter &painter)
{
    if (m_coveredSnapshot.isNull()) {
        painter.fillRect(rect(), DialogBackground);
        return;
    }
    // The black underneath keeps any area opaque that the picture does not cover.
    painter.fillRect(rect(), Qt::black);
    painter.drawPixmap(0, 0, m_coveredSnapshot);
}

void AppDialog::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (!KivAppCompositing::instance()->isActive())
        paintOpaqueBackdrop(painter);
    if (!coversMainWindow())
        return;
    QWidget *mainWindow = getMainWindow();
    QDialog::paintEvent(event);
    painter.setRenderHint(QPainter::Antialiasing);
    // An alpha of 1 out of 255 cannot be seen, but Windows passes clicks through fully transparent
    // pixels of a layered window, so this fill keeps them with the host.
    painter.fillRect(QRect(0, 0, mainWindow->width(), mainWindow->height()), QColor(0, 0, 0, 1));
    QPainterPath dimmed;
    // Only the content's parentRect is dimmed, at 153 of 255 or 60 percent black; without a
    // content the path is empty and nothing is dimmed.
    dimmed.addRoundedRect(m_content ? m_content->parentRect() : QRect(), 20, 20);
    painter.setClipPath(dimmed);
    painter.fillPath(dimmed, QColor(0, 0, 0, 153));
}

void AppDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Outside the frame means on the backdrop. The content itself is rejected here, not the host,
    // unlike with the close button.
    if (m_content && m_content->closeOnClickOutside() && m_content->displayMode() != IAppDialogContent::FullWindow
        && !m_ui->frameDialog->geometry().contains(event->pos())) {
        m_content->reject();
        return;
    }
    QWidget *mainWindow = getMainWindow();
    if (mainWindow && !isActiveWindow())
        mainWindow->activateWindow();
    if (event->y() <= DragBandHeight) {
        // The offset from the host's corner serves for the main window too, because both lie at
        // the same position.
        const QPoint offset = event->globalPos() - pos();
        m_dragX = offset.x();
        m_dragY = offset.y();
    }
}

void AppDialog::mouseMoveEvent(QMouseEvent *event)
{
    QWidget *mainWindow = getMainWindow();
    // An offset of 0,0 means that no drag is running. The check is needed because mouse tracking
    // delivers moves without a pressed button.
    if ((m_dragX == 0 && m_dragY == 0) || !mainWindow || isMainWindowMaximised())
        return;
    const QPoint target = event->globalPos() - QPoint(m_dragX, m_dragY);
    if (!isMainWindowPosOnScreen(target))
        return;
    // The hosts lie exactly over the main window, so the stack moves as one.
    mainWindow->move(target);
    for (AppDialog *host : qAsConst(hostList()))
        host->moveHost(target);
}

void AppDialog::mouseReleaseEvent(QMouseEvent *)
{
    m_dragX = 0;
    m_dragY = 0;
}

} // namespace TavrimelApp
