/*
 * Gives a full-window page its window buttons and lets the user drag the main window by the page's
 * top band. The buttons only emit signals, so hiding, minimising and maximising are up to whoever
 * connects to them. A press stores the cursor's offset from the window, moves apply it, and the
 * release saves the new geometry and clears it; a null offset means no drag is under way.
 */
#include "imainwindowstackedcontent.h"

#include "kivappfunctions.h"
#include "kivapprunmgrwindowstate.h"

#include <QMouseEvent>
#include <QPushButton>

namespace TavrimelApp {

namespace {

QPushButton *makeWindowButton()
{
    auto *button = new QPushButton();
    button->setFixedSize(36, 36);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

bool isMainWindowMaximised()
{
    IKivAppRunMgrWindowState *state = getAppRunMgrWindowState();
    return state && state->isWindowMaxmum();
}

} // namespace

IMainWindowStackedContent::IMainWindowStackedContent()
    : QFrame(nullptr)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_btnClose = makeWindowButton();
    m_btnMaxmum = makeWindowButton();
    m_btnMinmum = makeWindowButton();
    m_btnMinmum->setStyleSheet(QStringLiteral("QPushButton{border-image: url(:/images/images/btn_min.png);background-color: "
                                              "transparent;}QPushButton:hover{background-color:rgba(255,255,255,45);}"));
    m_btnClose->setStyleSheet(QStringLiteral("QPushButton{border-image: url(:/images/images/btn_close.png);background-color: "
                                             "transparent;}QPushButton:hover{background-color:rgba(255,0,0,180);}"));
    connect(m_btnMinmum, &QPushButton::clicked, this, &IMainWindowStackedContent::onBtnMinmumClicked);
    connect(m_btnMaxmum, &QPushButton::clicked, this, &IMainWindowStackedContent::onBtnMaxmumClicked);
    connect(m_btnClose, &QPushButton::clicked, this, &IMainWindowStackedContent::onBtnCloseClicked);
    updateButtonDisplay();
}

IMainWindowStackedContent::~IMainWindowStackedContent()
{
    // The buttons may or may not have been placed (and so parented) by the subclass.
    delete m_btnClose;
    delete m_btnMaxmum;
    delete m_btnMinmum;
}

void IMainWindowStackedContent::updateButtonDisplay()
{
    // Both %1 take the same word: btn_recover.png and btn_recover_hover.png while maximised,
    // otherwise the btn_max pair. The look is fixed when this runs, so it has to be called again
    // after the state changes.
    m_btnMaxmum->setStyleSheet(QStringLiteral("QPushButton{border-image: url(:/images/images/btn_%1.png);background-color:"
                                              "transparent;}QPushButton:hover{border-image: url(:/images/images/btn_%1_hover.png);}")
                                   .arg(isMainWindowMaximised() ? QStringLiteral("recover") : QStringLiteral("max")));
    update();
}

void IMainWindowStackedContent::onBtnCloseClicked()
{
    emit setMainWindowHide();
}

void IMainWindowStackedContent::onBtnMinmumClicked()
{
    emit setMainWindowMinimum();
}

void IMainWindowStackedContent::onBtnMaxmumClicked()
{
    emit setMainWindowMaximum();
}

void IMainWindowStackedContent::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        QWidget *window = getMainWindow();
        if (event->y() < 5 || event->y() > 70 || !window)
            return;
        // With the window at (100, 50) and the cursor at (300, 80) the offset is (200, 30); a move
        // to (310, 90) then puts the window at (110, 60).
        m_dragOffset = event->globalPos() - window->pos();
    }
    QFrame::mousePressEvent(event);
}

void IMainWindowStackedContent::mouseMoveEvent(QMouseEvent *event)
{
    QWidget *window = getMainWindow();
    if (!m_dragOffset.isNull() && window) {
        const QPoint target = event->globalPos() - m_dragOffset;
        // A target that is refused leaves the window where it is, but the drag goes on.
        if (isMainWindowPosOnScreen(target)) {
            if (isMainWindowMaximised()) {
                window->setWindowState(Qt::WindowNoState);
                // The state needs no null check here: isMainWindowMaximised answers true only when
                // there is one.
                getAppRunMgrWindowState()->setIsWindowMaxmum(false);
            }
            window->move(target);
        }
    }
    QFrame::mouseMoveEvent(event);
}

void IMainWindowStackedContent::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget *window = getMainWindow();
    IKivAppRunMgrWindowState *state = getAppRunMgrWindowState();
    // A maximised window's geometry is not saved, so the stored one stays that of the normal
    // window.
    if (!m_dragOffset.isNull() && window && state && !state->isWindowMaxmum())
        state->setWindowGeometry(window->geometry());
    m_dragOffset = QPoint();
    QFrame::mouseReleaseEvent(event);
}

} // namespace TavrimelApp
