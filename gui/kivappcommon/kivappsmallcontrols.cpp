/*
 * Implements a popup menu, a captioned progress bar and a slider that follows clicks. The menu
 * filters its own events to place itself at each Show: first under its anchor, then back inside an
 * optional boundary. The progress bar keeps its number, bar and label in step through setProgress.
 * The slider lets QSlider handle the input first, then adds its own value and signal.
 */
#include "kivappsmallcontrols.h"

#include "kivappcompositing.h"
#include "kivappfunctions.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace TavrimelApp {

KivAppMenu::KivAppMenu(QWidget *anchor, bool fixedPosition)
    : QMenu(anchor)
    , m_anchor(anchor)
    , m_fixedPosition(fixedPosition)
{
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // The same colour as the menu background in the style sheet below; change both together.
    keepWindowOpaqueWithoutCompositing(this, QColor(75, 80, 101));
    setStyleSheet(QStringLiteral("QMenu{background-color:rgb(75,80,101); border-radius:8px; color:rgb(255,255,255);"
                                 "border: 2px solid rgb(75,80,101); font:14px %1; font-weight:600; padding-top:6px;"
                                 "padding-bottom:6px;}QMenu::right-arrow {image: url();}QMenu::item{background-color:"
                                 "transparent; font:14px %1; font-weight:600; margin:0px;padding-left:26px; "
                                 "padding-right:26px; padding-top:14px; padding-bottom:14px;}QMenu::item:selected{"
                                 "background-color:rgb(93,98,121);}QMenu::icon{position:absolute;left:16px;}")
                      .arg(getAppFontFamilyQuoted()));
    setMinimumWidth(80);
    // The menu watches itself, so placement runs on each opening. By then the popup has its size,
    // which the centring needs.
    installEventFilter(this);
}

void KivAppMenu::updatePosition()
{
    if (m_fixedPosition || !m_anchor)
        return;
    // With an anchor 40 px wide and a menu of 120, the menu starts 40 px left of the anchor. The
    // -1 makes it overlap the anchor's last pixel row.
    move(m_anchor->mapToGlobal(QPoint(m_anchor->width() / 2 - width() / 2, m_anchor->height() - 1)));
}

void KivAppMenu::keepInside(QWidget *boundary)
{
    m_boundary = boundary;
}

void KivAppMenu::moveInsideBoundary()
{
    if (!m_boundary)
        return;
    const QRect area(m_boundary->mapToGlobal(QPoint(0, 0)), m_boundary->size());
    QPoint at = pos();
    // QRect::right() is left + width - 1, hence the + 1. In an area from 0 to 800, a menu 150 wide
    // at x 700 would end at 850 and moves to 650.
    if (at.x() + width() > area.right() + 1) {
        const auto *parentMenu = qobject_cast<QMenu *>(m_anchor);
        at.setX(parentMenu && parentMenu->isVisible() ? parentMenu->x() - width() : area.right() + 1 - width());
    }
    // Comes last, so a menu wider than the area lines up with its left edge. The vertical position
    // is left alone.
    at.setX(std::max(at.x(), area.left()));
    move(at);
}

bool KivAppMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::Show) {
        // Order matters: updatePosition would undo the correction if it ran second.
        updatePosition();
        moveInsideBoundary();
    }
    return QMenu::eventFilter(watched, event);
}

KivAppProgressBar::KivAppProgressBar(const QString &caption, QWidget *parent)
    : QFrame(parent)
    , m_caption(caption)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 0, 30, 0);
    layout->setSpacing(10);
    // This stretch and the one at the end keep the bar and its labels vertically centred.
    layout->addStretch();
    m_bar = new QProgressBar(this);
    m_bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_bar->setFixedHeight(10);
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    m_bar->setStyleSheet(QStringLiteral("QProgressBar{background:rgba(69,76,102,200);border-radius:5px;}QProgressBar::chunk{"
                                        "background:qlineargradient(spread:pad, x1:0, y1:0, x2:1, y2:0, stop:0 rgb(80, 171, 255), "
                                        "stop:1 rgb(80, 113, 255));border-radius:4px;};"));
    layout->addWidget(m_bar);
    auto *row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    const QString labelStyle = QStringLiteral("QLabel{background:transparent; font: 16px %1; color:rgb(255,255,255); "
                                              "border-image:url();border-bottom:0px;}")
                                   .arg(getAppFontFamilyQuoted());
    m_captionLabel = new QLabel(caption, this);
    m_percentLabel = new QLabel(this);
    m_percentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel *label : {m_captionLabel, m_percentLabel}) {
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        label->setStyleSheet(labelStyle);
        row->addWidget(label);
    }
    layout->addLayout(row);
    layout->addStretch();
}

// Expects 0 to 100, the bar's range, as QProgressBar ignores values outside it. Until the first
// call the percentage label is empty, though progress() gives 0.
void KivAppProgressBar::setProgress(quint8 percent)
{
    m_progress = percent;
    m_bar->setValue(percent);
    m_percentLabel->setText(QStringLiteral("%1%").arg(percent));
}

quint8 KivAppProgressBar::progress() const
{
    return m_progress;
}

QString KivAppProgressBar::percentText() const
{
    return m_percentLabel->text();
}

TavrimelSlider::TavrimelSlider(QWidget *parent)
    : QSlider(parent)
{
}

int TavrimelSlider::valueFromPosition(int pos)
{
    const int span = orientation() == Qt::Horizontal ? width() : height();
    // Positions at or before 0 give the minimum, those at or past the span the maximum. In a range
    // of 0 to 100 on a slider 200 px wide, position 50 gives 25.
    return QStyle::sliderValueFromPosition(minimum(), maximum(), pos, span, false);
}

void TavrimelSlider::mousePressEvent(QMouseEvent *event)
{
    // The base class runs first, so the value set below replaces whatever step it made.
    QSlider::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    setValue(valueFromPosition(orientation() == Qt::Horizontal ? event->x() : event->y()));
    // Sent after setValue, so receivers read the new value.
    emit sliderClicked();
}

void TavrimelSlider::wheelEvent(QWheelEvent *event)
{
    QSlider::wheelEvent(event);
    // Also sent when the wheel did not change the value, as at the end of the range.
    emit sliderClicked();
}

void TavrimelSlider::paintEvent(QPaintEvent *event)
{
    QSlider::paintEvent(event);
    // Laid over the finished slider to dim it while disabled.
    if (!isEnabled())
        QPainter(this).fillRect(rect(), getAppDimColor());
}

} // namespace TavrimelApp
