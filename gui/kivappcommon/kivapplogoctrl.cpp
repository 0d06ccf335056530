/*
 * Paints a picture cut to a circle and lays over it what the mode and state call for: an edit
 * overlay, a light hover tint or a check mark. Setters and the hover hook only change state and
 * ask for a repaint; the paint event reads that state afresh. A left press checks the tile and
 * reports it through the clicked signal.
 */
#include "kivapplogoctrl.h"

#include "kivapppicture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace TavrimelApp {

KivAppLogoCtrl::KivAppLogoCtrl(const QString &logoPath, int size, int mode)
    : KivAppHoverFrame(nullptr)
    , m_logoPath(logoPath)
    , m_size(size)
    , m_mode(mode)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(size, size);
    update();
}

QString KivAppLogoCtrl::editIconPath()
{
    return QStringLiteral(":/images/images/scene_shortcut_edit.png");
}

QString KivAppLogoCtrl::logoStyleSheet()
{
    // Half the size less one, in whole numbers: a size of 48 gives a radius of 23.
    return QStringLiteral("QFrame{border-image: url(%1); border-radius: %2px; background: rgba(49,53,68,100);}")
        .arg(m_logoPath)
        .arg(m_size / 2 - 1);
}

QString KivAppLogoCtrl::logo() const
{
    return m_logoPath;
}

void KivAppLogoCtrl::setLogo(const QString &logoPath)
{
    if (logoPath == m_logoPath)
        return;
    m_logoPath = logoPath;
    update();
}

int KivAppLogoCtrl::mode() const
{
    return m_mode;
}

bool KivAppLogoCtrl::isChecked() const
{
    // A plain tile answers false even after a press has set the flag, so its clicked signal
    // carries false.
    return m_mode != 0 && m_checked;
}

void KivAppLogoCtrl::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    update();
}

void KivAppLogoCtrl::onHoverChanged(bool)
{
    // A plain tile looks the same hovered or not and needs no repaint.
    if (m_mode == Selectable || m_mode == Editable)
        update();
}

void KivAppLogoCtrl::mousePressEvent(QMouseEvent *event)
{
    KivAppHoverFrame::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // A press sets the check and never toggles it; clearing it takes a call of setChecked(false).
    // The signal goes out on every left press, also when the tile was checked already.
    setChecked(true);
    emit clicked(isChecked());
}

void KivAppLogoCtrl::paintCheckMark(QPainter *painter, const QRect &rect)
{
    // Replaces the circular clip, which would cut off a mark in the corner. At size 40 the mark is
    // 10 wide and starts at x = 39 - 10 - 2 = 27, y = 2.
    painter->setClipRect(rect);
    const int side = static_cast<int>(m_size * 0.25);
    painter->drawPixmap(QRect(rect.right() - side - 2, rect.top() + 2, side, side),
                        QPixmap(QStringLiteral(":/images/images/checkbox_on.png")));
}

void KivAppLogoCtrl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF(1, 1, width() - 2, height() - 2));
    painter.setClipPath(ellipse);
    painter.drawPixmap(rect(), KivAppPicture::load(m_logoPath));
    if (isHovered() && m_mode == Editable) {
        painter.fillPath(ellipse, QColor(58, 93, 244, 205));
        painter.drawPixmap(QRectF(width() * 0.2, height() * 0.2, width() * 0.6, height() * 0.6).toRect(),
                           QPixmap(editIconPath()));
    } else if (isHovered() && m_mode == Selectable) {
        painter.fillPath(ellipse, QColor(219, 223, 238, 35));
    }
    // Painted last, because the mark changes the painter's clip for whatever follows.
    if (m_mode == Selectable && m_checked)
        paintCheckMark(&painter, rect());
}

} // namespace TavrimelApp
