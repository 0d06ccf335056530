/*
 * Shows a picture cut to a circle in the largest centred square that fits the widget. The setters
 * only store state and ask for a repaint; currentImagePath chooses the picture at each paint, so
 * state and picture cannot drift apart.
 */
#include "tavrimeldevicelogoctrl.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace TavrimelApp {

TavrimelDeviceLogoCtrl::TavrimelDeviceLogoCtrl(const QString &logoPath, QWidget *parent)
    : QFrame(parent)
    , logoPath(logoPath)
{
    setStyleSheet(QStringLiteral("background:transparent;"));
}

TavrimelDeviceLogoCtrl::TavrimelDeviceLogoCtrl(const QString &onlinePath, const QString &offlinePath, QWidget *parent)
    : QFrame(parent)
    , onlinePath(onlinePath)
    , offlinePath(offlinePath)
    , stateMode(true)
{
    setStyleSheet(QStringLiteral("background:transparent;"));
}

void TavrimelDeviceLogoCtrl::setConnected(bool value)
{
    if (connected == value)
        return;
    connected = value;
    update();
}

void TavrimelDeviceLogoCtrl::setPowered(bool value)
{
    if (powered == value)
        return;
    powered = value;
    update();
}

void TavrimelDeviceLogoCtrl::setLogo(const QString &path)
{
    // The state paths have to go, because currentImagePath prefers them in the state form;
    // stateMode itself stays set.
    logoPath = path;
    onlinePath.clear();
    offlinePath.clear();
    update();
}

QString TavrimelDeviceLogoCtrl::currentImagePath() const
{
    // A state-form control given a plain logo later keeps showing that logo.
    if (!stateMode || (onlinePath.isEmpty() && offlinePath.isEmpty()))
        return logoPath;
    return connected && powered ? onlinePath : offlinePath;
}

void TavrimelDeviceLogoCtrl::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    const int side = qMin(width(), height());
    if (side <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
    // A widget 60 wide and 40 high gives a side of 40, placed at (10, 0).
    paintLogo(&painter, QRect((width() - side) / 2, (height() - side) / 2, side, side));
}

void TavrimelDeviceLogoCtrl::paintLogo(QPainter *painter, const QRect &square)
{
    const QString path = currentImagePath();
    if (path.isEmpty())
        return;
    QPainterPath clip;
    // The circle lies one pixel inside the square, so a square of 40 shows a circle of 38.
    clip.addEllipse(QRectF(square).adjusted(1, 1, -1, -1));
    painter->setClipPath(clip);
    painter->drawPixmap(square, QPixmap(path));
}

} // namespace TavrimelApp
