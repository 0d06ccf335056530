/*
 * Paints a button by hand, as a pill with text or as an image, and turns a left press into a
 * click. Stored state feeds paintEvent, which works out the rectangle and passes it to paintImage
 * or paintText. A press starts an animation that drives scalePercent; its finished signal, not the
 * release of the mouse, resets the scale and emits clicked.
 */
#include "kivapppushbutton.h"

#include "kivappfunctions.h"
#include "kivapptooltip.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPropertyAnimation>

namespace TavrimelApp {

namespace {

constexpr int ImageButton = 2;
constexpr int PrimaryButton = 1;
constexpr int TextWeight = 60;

// Cuts fractions off instead of rounding: a side of 35.8 becomes 35.
QRect wholePixels(const QRectF &rect)
{
    return QRect(static_cast<int>(rect.x()), static_cast<int>(rect.y()), static_cast<int>(rect.width()),
                 static_cast<int>(rect.height()));
}

// The end caps are half circles in squares as wide as the pill is high. arcTo adds the line to
// where its arc starts, and closeSubpath draws the top edge. At height 40 the straight edges end
// 22 px from the sides, just inside the caps' centres at 20.
QPainterPath pillPath(const QRectF &r)
{
    QPainterPath path;
    path.moveTo(r.left() + 0.55 * r.height(), r.top());
    path.arcTo(wholePixels(QRectF(r.left(), r.top(), r.height(), r.height())), 90, 180);
    path.lineTo(r.right() - 0.55 * r.height(), r.bottom());
    path.arcTo(wholePixels(QRectF(r.right() - r.height(), r.top(), r.height(), r.height())), 270, 180);
    path.closeSubpath();
    return path;
}

} // namespace

KivAppPushButton::KivAppPushButton(int type, const QString &text, QWidget *parent)
    : KivAppHoverFrame(parent)
    , m_type(type)
    , m_text(text)
{
    init();
}

KivAppPushButton::KivAppPushButton(const QString &image, const QString &checkedImage, QWidget *parent)
    : KivAppHoverFrame(parent)
    , m_type(ImageButton)
    , m_image(image)
    , m_checkedImage(checkedImage)
{
    init();
}

void KivAppPushButton::init()
{
    setStyleSheet(QStringLiteral("QFrame{border-image:url();background:transparent;}"));
    m_pressAnimation = new QPropertyAnimation(this, "scalePercent", this);
    m_pressAnimation->setDuration(100);
    m_pressAnimation->setEndValue(0.9);
    // Queued, so that handlers of clicked run from the event loop and not inside the animation's
    // own signal.
    connect(m_pressAnimation, &QPropertyAnimation::finished, this, &KivAppPushButton::onPressAnimationFinished,
            Qt::QueuedConnection);
    setEnabled(true);
}

void KivAppPushButton::paintImage(QPainter *painter, const QRectF &rect)
{
    painter->drawPixmap(wholePixels(rect), QPixmap(m_checked ? m_checkedImage : m_image));
}

int KivAppPushButton::type() const
{
    return m_type;
}

void KivAppPushButton::setType(int type)
{
    m_type = type;
    update();
}

QString KivAppPushButton::text() const
{
    return m_text;
}

void KivAppPushButton::setText(const QString &text)
{
    m_text = text;
    update();
}

bool KivAppPushButton::isChecked() const
{
    return m_checked;
}

// Emits nothing; clicked comes from a finished press alone.
void KivAppPushButton::setChecked(bool checked)
{
    m_checked = checked;
    update();
}

bool KivAppPushButton::isClickable() const
{
    return m_clickable;
}

void KivAppPushButton::setClickable(bool clickable)
{
    m_clickable = clickable;
    updateClickable();
}

void KivAppPushButton::setUnclickableTip(const QString &text, int position)
{
    m_unclickableTip = text;
    m_tipPosition = position;
    updateClickable();
}

// Both setters end here, so the clickable flag and the tip may be set in either order.
void KivAppPushButton::updateClickable()
{
    setCursor(m_clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (!m_clickable && !m_unclickableTip.isEmpty())
        KivAppToolTip::showTip(this, m_unclickableTip, m_tipPosition);
    else
        KivAppToolTip::removeTip(this);
    update();
}

int KivAppPushButton::fontPixelSize() const
{
    // Zero or less means no size was set, and the language decides.
    if (m_fontPixelSize > 0)
        return m_fontPixelSize;
    return getAppLang() == 2052 || getAppLang() == 1028 ? 16 : 15;
}

void KivAppPushButton::setFontPixelSize(int size)
{
    m_fontPixelSize = size;
}

double KivAppPushButton::scalePercent() const
{
    return m_scalePercent;
}

void KivAppPushButton::setScalePercent(double scale)
{
    m_scalePercent = scale;
    // The height shrinks half as much as the width: a scale of 0.9 gives 0.95.
    m_verticalScale = 1 - (1 - scale) * 0.5;
    update();
}

void KivAppPushButton::onHoverChanged(bool)
{
    update();
}

void KivAppPushButton::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::OtherFocusReason);
    if (event->button() != Qt::LeftButton || !m_clickable)
        return;
    m_pressed = true;
    // Stopping halfway does not emit finished, so a second press during the shrink restarts it
    // from the current scale and the two presses give one click.
    m_pressAnimation->stop();
    m_pressAnimation->setStartValue(m_scalePercent);
    m_pressAnimation->start();
}

void KivAppPushButton::onPressAnimationFinished()
{
    m_pressed = false;
    m_scalePercent = 1.0;
    m_verticalScale = 1.0;
    update();
    // An image button toggles before the signal, so handlers receive the new state.
    if (m_type == ImageButton)
        m_checked = !m_checked;
    emit clicked(m_checked);
}

double KivAppPushButton::fittedTextPixelSize() const
{
    // The fixed margin rules up to 200 px, the proportional one above: 100 px leaves 80 for text,
    // 300 px leaves 270. The full width is used, not the shrunken one, so the text keeps its size
    // during a press.
    const double limit = qMin(width() - 20.0, width() * 0.9);
    double size = fontPixelSize();
    // 1 px is as small as a font gets: a button too narrow for any text stops there.
    while (size > 1.0
           && QFontMetricsF(getAppFont(size, TextWeight)).horizontalAdvance(m_text) >= limit)
        size = qMax(1.0, size - 0.5);
    return size;
}

void KivAppPushButton::paintText(QPainter *painter, const QRectF &rect)
{
    const QPainterPath path = pillPath(rect);
    if (m_type == PrimaryButton) {
        QLinearGradient gradient(0, 0, rect.width(), 0);
        gradient.setColorAt(0, QColor(227, 60, 98));
        gradient.setColorAt(1, QColor(227, 53, 167));
        painter->fillPath(path, gradient);
    } else {
        painter->strokePath(path, QPen(QColor(88, 93, 114, m_clickable ? 255 : 35), 1.5));
    }
    if (m_clickable && (isHovered() || m_pressed))
        painter->fillPath(path, QColor(255, 255, 255, 25));
    painter->setPen(QColor(255, 255, 255, m_clickable ? 255 : 70));
    painter->setFont(getAppFont(fittedTextPixelSize(), TextWeight));
    painter->drawText(rect, Qt::AlignCenter, m_text);
    // Painted last, so that it dims the text as well as the pill.
    if (!m_clickable)
        painter->fillPath(path, QColor(14, 17, 19, 20));
}

void KivAppPushButton::paintEvent(QPaintEvent *)
{
    if (width() <= 0 || height() <= 0)
        return;
    // The pixmap has device pixels, 150 x 60 for a 100 x 40 button at ratio 1.5, while painting
    // stays in widget coordinates.
    QPixmap pixmap(size() * devicePixelRatioF());
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    pixmap.fill(Qt::transparent);
    {
        // The block ends this painter before the pixmap is drawn onto the widget.
        QPainter painter(&pixmap);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // The 4 px leave a 2 px margin on each side, room for the outline. A pressed 200 x 40
        // button at scale 0.9 gets 176 x 34, placed at (12, 3).
        const double w = width() * m_scalePercent - 4;
        const double h = (m_pressed ? height() * m_verticalScale : height()) - 4;
        const QRectF rect((width() - w) * 0.5, (height() - h) * 0.5, w, h);
        if (m_type == ImageButton)
            paintImage(&painter, rect);
        else
            paintText(&painter, rect);
    }
    QPainter(this).drawPixmap(0, 0, pixmap);
}

} // namespace TavrimelApp
