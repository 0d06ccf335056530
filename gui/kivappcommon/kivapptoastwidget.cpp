#include "kivapptoastwidget.h"

#include "appdialog.h"
#include "kivappcompositing.h"
#include "kivappfunctions.h"
#include "kivappplaintext.h"

#include "kivqtlogger.h"
#include "utility/qtthreadtimer.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScreen>

namespace TavrimelApp {

namespace {
KivAppToastWidget *s_toast = nullptr;
constexpr int TickMs = 350;
constexpr int TopOffset = 40;
constexpr int DialogGap = 12;
constexpr int SideGap = 40;
constexpr int LabelMinimumHeight = 42;
constexpr int LabelRadius = 10;
// Wider than this a message wraps, as a reader takes in about 80 characters a line.
constexpr int WidestLine = 760;

// Near the top of the area, but never over an open dialog's title and first lines: below the
// dialog where there is room, else above it, else over its lower part.
QRect clearOfDialogs(QRect toast, const QRect &area)
{
    for (const AppDialog *host : AppDialog::allDialogs()) {
        if (!host->isVisible())
            continue;
        const QFrame *frame = host->dialogFrame();
        const QRect dialog(frame->mapToGlobal(QPoint(0, 0)), frame->size());
        if (!toast.intersects(dialog))
            continue;
        if (dialog.bottom() + DialogGap + toast.height() <= area.bottom())
            toast.moveTop(dialog.bottom() + DialogGap);
        else if (dialog.top() - DialogGap - toast.height() >= area.top())
            toast.moveBottom(dialog.top() - DialogGap);
        else
            toast.moveBottom(dialog.bottom() - TopOffset);
    }
    return toast;
}

} // namespace

KivAppToastWidget::KivAppToastWidget()
    : QWidget(nullptr)
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    keepWindowOpaqueWithoutCompositing(this, QColor(49, 53, 68));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    m_label = new QLabel(this);
    applyStyle(AppToastPlain);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setMinimumHeight(LabelMinimumHeight);
    layout->addWidget(m_label);
    m_elapsed.start();
    m_timer = new KivQtCommonLib::QtThreadTimer();
    connect(m_timer, &KivQtCommonLib::QtThreadTimer::timeout, this, &KivAppToastWidget::timer_tick,
            Qt::QueuedConnection);
    m_timer->start(TickMs);
}

KivAppToastWidget::~KivAppToastWidget()
{
    disconnect(m_timer, nullptr, this, nullptr);
    delete m_timer;
}

void KivAppToastWidget::showToast(const QString &text, int seconds, int type)
{
    if (seconds <= 0)
        return;
    applyStyle(type);
    const QWidget *window = getMainWindow();
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a main window the toast sits at the top of the primary screen.
    const QRect area = window ? window->geometry() : (screen ? screen->availableGeometry() : QRect());
    setPlainLabelText(m_label, text);
    fitLabel(area.isValid() ? qMin(WidestLine, area.width() - 2 * SideGap) : WidestLine);
    adjustSize();
    move(clearOfDialogs(QRect(QPoint(area.center().x() - width() / 2, area.top() + TopOffset), size()), area).topLeft());
    show();
    m_elapsed.restart();
    m_displayMs = seconds * 1000;
}

// One line where it fits; a longer message (one naming a file's path) wraps to the width and
// keeps every line.
void KivAppToastWidget::fitLabel(int widest)
{
    m_label->setWordWrap(false);
    m_label->setMinimumSize(0, LabelMinimumHeight);
    m_label->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const int oneLine = m_label->sizeHint().width();
    const QMargins margins = layout()->contentsMargins();
    const int width = qMax(1, qMin(oneLine, widest - margins.left() - margins.right()));
    const bool wraps = width < oneLine;
    m_label->setWordWrap(wraps);
    const int height = wraps ? m_label->heightForWidth(width) : m_label->sizeHint().height();
    m_label->setFixedSize(width, qMax(LabelMinimumHeight, height));
}

// The shape follows the size the window has, not the one asked for: a hidden window takes its
// new size (and lays out its label) only when it is shown.
void KivAppToastWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitShape();
}

// Without a compositing manager nothing around the label can be see-through: the window takes
// the label's rounded shape, so that no square box shows around the label's frame.
void KivAppToastWidget::fitShape()
{
    if (KivAppCompositing::instance()->isActive()) {
        clearMask();
        return;
    }
    QPainterPath shape;
    shape.addRoundedRect(QRectF(m_label->geometry()), LabelRadius, LabelRadius);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

// A warning reads amber on the toast's dark ground, framed in the same amber.
void KivAppToastWidget::applyStyle(int type)
{
    const int style = type == AppToastWarning ? AppToastWarning : AppToastPlain;
    if (style == m_type)
        return;
    m_type = style;
    const QString colours = style == AppToastWarning
                                ? QStringLiteral("color: rgb(255,188,109); border: 1px solid rgb(255,188,109);")
                                : QStringLiteral("color: rgb(255,255,255); border: 0px;");
    m_label->setStyleSheet(QStringLiteral("border-radius: %3px; background-color: rgba(49,53,68,200); padding: 6px 10px; "
                                          "%1 font: 16px %2;")
                               .arg(colours, getAppFontFamilyQuoted())
                               .arg(LabelRadius));
}

QString KivAppToastWidget::text() const
{
    return m_label->text();
}

void KivAppToastWidget::timer_tick()
{
    if (m_displayMs > 0 && m_elapsed.elapsed() > m_displayMs) {
        m_displayMs = 0;
        hide();
    }
}

void showAppToast(const QString &text, int type)
{
    showAppToastFor(text, type, AppToastSeconds);
}

void showAppToastFor(const QString &text, int type, int seconds)
{
    if (seconds <= 0)
        return;
    // A process without widgets (a test of the run managers) still leaves the message in the log.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        KIV_LOG_WARN(QStringLiteral("toast not shown, no widgets: %1").arg(text));
        return;
    }
    if (!s_toast)
        s_toast = new KivAppToastWidget();
    s_toast->showToast(text, seconds, type);
}

void showAppToastBelowShown(const QString &text, int type, int seconds)
{
    if (s_toast && s_toast->isVisible())
        showAppToastFor(s_toast->text() + QLatin1Char('\n') + text, type, seconds);
    else
        showAppToastFor(text, type, seconds);
}

void disposeAppToast()
{
    delete s_toast;
    s_toast = nullptr;
}

KivAppToastWidget *getAppToast()
{
    return s_toast;
}

} // namespace TavrimelApp
