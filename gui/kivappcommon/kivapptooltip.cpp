/*
 * Shows a small frameless window beside a target widget while the mouse is over it, and fades it
 * away afterwards. An event filter turns hover events into two flags, from which updateVisibility
 * decides to place and show the tip, to fade it at once or, for a keep-open tip, to start a timer
 * whose third tick begins the fade. A return of the mouse cancels both timer and fade. The static
 * functions keep at most one tip per widget in a shared registry, and the destructor takes a tip's
 * own entry out.
 */
#include "kivapptooltip.h"

#include "kivappcompositing.h"
#include "kivappfunctions.h"

#include "utility/qtthreadtimer.h"

#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace TavrimelApp {

namespace {

// Never destroyed: when the display is lost, the windows are torn down from an exit handler,
// after the static objects made since the program started.
QHash<QWidget *, KivAppToolTip *> &tipRegistry()
{
    static auto *registry = new QHash<QWidget *, KivAppToolTip *>();
    return *registry;
}

constexpr int TipGap = 6;
// A tip explains; a name longer than this is cut.
constexpr int MaxPlainTipChars = 256;

} // namespace

KivAppToolTip::KivAppToolTip(QWidget *target)
    : KivAppToolTip(QString(), 2, target, false)
{
}

// The target is also the Qt parent, so the tip is deleted with it and the raw m_target pointer
// stays usable in the destructor.
KivAppToolTip::KivAppToolTip(const QString &text, int position, QWidget *target, bool keepOpen)
    : QWidget(target)
    , m_target(target)
    , m_keepOpen(keepOpen)
{
    hide();
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    keepWindowOpaqueWithoutCompositing(this, QColor(75, 80, 101));
    // Qt sends HoverEnter and HoverLeave only to widgets with WA_Hover set; without it the filter
    // would see nothing to act on.
    if (m_target) {
        m_target->setAttribute(Qt::WA_Hover);
        m_target->installEventFilter(this);
    }
    if (m_keepOpen) {
        setAttribute(Qt::WA_Hover);
        installEventFilter(this);
    }
    setStyleSheet(QStringLiteral("QFrame{border-radius:12px; background: rgb(75,80,101); font: 14px %1; "
                                 "color:rgba(255,255,255,153); border-image:url();}")
                      .arg(getAppFontFamilyQuoted()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    layout->addWidget(m_label);
    setText(text, position);
}

KivAppToolTip::~KivAppToolTip()
{
    stopCheckNeedHide();
    auto &registry = tipRegistry();
    const auto entry = registry.find(m_target);
    // The entry may be missing (removeTip takes it out first) or belong to another tip of the same
    // target, so only this tip's own entry is erased.
    if (entry != registry.end() && entry.value() == this)
        registry.erase(entry);
    if (m_target)
        m_target->removeEventFilter(this);
    delete m_label.data();
}

void KivAppToolTip::setText(const QString &text, int position)
{
    m_position = position;
    if (!m_label)
        return;
    m_label->setTextFormat(m_format);
    // Plain text of 300 characters becomes its first 256 plus an ellipsis. Markup is left whole,
    // as a cut could split a tag.
    m_label->setText(m_format == Qt::PlainText && text.size() > MaxPlainTipChars
                         ? text.left(MaxPlainTipChars) + QChar(0x2026)
                         : text);
    m_label->adjustSize();
    // Half the label's height, kept within 12 to 35: a height of 20 gives 10, raised to 12; 40
    // gives 20; 80 gives 40, lowered to 35.
    int margin = static_cast<int>(m_label->height() * 0.5);
    if (margin < 13)
        margin = 12;
    else if (margin >= 36)
        margin = 35;
    m_label->setContentsMargins(margin, margin, margin, margin);
    m_label->adjustSize();
    adjustSize();
}

void KivAppToolTip::setRichText(const QString &html, int position)
{
    // Must come before setText, which applies m_format to the label. The format stays rich for
    // later setText calls until showTip resets it.
    m_format = Qt::RichText;
    setText(html, position);
}

QString KivAppToolTip::text() const
{
    return m_label ? m_label->text() : QString();
}

int KivAppToolTip::position() const
{
    return m_position;
}

bool KivAppToolTip::eventFilter(QObject *watched, QEvent *event)
{
    const bool enter = event->type() == QEvent::HoverEnter;
    if (enter || event->type() == QEvent::HoverLeave) {
        if (watched == m_target && m_targetHovered != enter) {
            m_targetHovered = enter;
            updateVisibility();
        } else if (m_keepOpen && watched == this && m_tipHovered != enter) {
            m_tipHovered = enter;
            updateVisibility();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void KivAppToolTip::updateVisibility()
{
    if (m_targetHovered || m_tipHovered) {
        if (text().isEmpty())
            return;
        stopCheckNeedHide();
        stopFade();
        if (isVisible() || !m_target)
            return;
        // Offsets are in the target's coordinates and may be negative: a tip 60 high beside a
        // target 40 high starts at -10, which centres it.
        const int v = (m_target->height() - height()) / 2;
        QPoint point;
        switch (m_position) {
        case 1: point = QPoint(-width() - TipGap, v); break;
        case 2: point = QPoint((m_target->width() - width()) / 2, -height() - TipGap); break;
        case 3: point = QPoint(m_target->width() + TipGap, v); break;
        default: point = QPoint((m_target->width() - width()) / 2, m_target->height() + TipGap);
        }
        // Transparent while it is moved and shown. A finished fade also leaves the opacity at 0,
        // so the 1 after show() is needed on each showing.
        setWindowOpacity(0);
        move(m_target->mapToGlobal(point));
        show();
        setWindowOpacity(1);
        return;
    }
    if (!isVisible() || m_hideTimer)
        return;
    if (!m_keepOpen) {
        fadeOut();
        return;
    }
    // The wait gives the mouse time to cross the gap from target to tip; entering either one stops
    // the timer.
    m_hideTimer = new KivQtCommonLib::QtThreadTimer();
    connect(m_hideTimer, &KivQtCommonLib::QtThreadTimer::timeout, this, &KivAppToolTip::checkNeedHide,
            Qt::QueuedConnection);
    m_hideTimer->start(150);
}

void KivAppToolTip::checkNeedHide()
{
    // A tick queued before the timer was deleted can still arrive, hence the check.
    if (!m_hideTimer)
        return;
    if (++m_hideTicks < 3)
        return;
    stopCheckNeedHide();
    fadeOut();
}

void KivAppToolTip::stopCheckNeedHide()
{
    if (m_hideTimer) {
        disconnect(m_hideTimer, nullptr, this, nullptr);
        delete m_hideTimer;
        m_hideTimer = nullptr;
    }
    m_hideTicks = 0;
}

void KivAppToolTip::fadeOut()
{
    if (!isVisible() || (m_fade && m_fade->state() == QAbstractAnimation::Running))
        return;
    if (!m_fade) {
        m_fade = new QPropertyAnimation(this, "windowOpacity", this);
        m_fade->setDuration(FadeMs);
        m_fade->setStartValue(0.8);
        m_fade->setEndValue(0.0);
        connect(m_fade, &QPropertyAnimation::finished, this, &QWidget::hide);
    }
    m_fade->start();
}

void KivAppToolTip::stopFade()
{
    if (m_fade && m_fade->state() == QAbstractAnimation::Running) {
        // stop() does not emit finished, so the tip is not hidden, but its opacity is left part
        // way and must be restored.
        m_fade->stop();
        setWindowOpacity(1);
    }
}

void KivAppToolTip::showTip(QWidget *widget, const QString &text, int position)
{
    if (position == 0 || !widget)
        return;
    auto &registry = tipRegistry();
    if (KivAppToolTip *tip = registry.value(widget)) {
        tip->m_format = Qt::PlainText;
        tip->setText(text, position);
        return;
    }
    registry.insert(widget, new KivAppToolTip(text, position, widget, false));
}

void KivAppToolTip::showRichTip(QWidget *widget, const QString &html, int position)
{
    if (position == 0 || !widget)
        return;
    // Finds or creates the tip with empty text first; the markup then replaces it.
    showTip(widget, QString(), position);
    if (KivAppToolTip *tip = tipRegistry().value(widget))
        tip->setRichText(html, position);
}

void KivAppToolTip::removeTip(QWidget *widget)
{
    delete tipRegistry().take(widget);
}

KivAppToolTip *KivAppToolTip::registeredTip(QWidget *widget)
{
    return tipRegistry().value(widget);
}

} // namespace TavrimelApp
