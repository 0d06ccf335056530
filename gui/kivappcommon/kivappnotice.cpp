/*
 * Gives a notice its look in two forms, painted directly or as a label's style sheet. Both draw on
 * the same padding, radius and backing colour, so a change to these reaches the two together.
 */
#include "kivappnotice.h"

#include "kivappfunctions.h"

#include <QFontMetrics>
#include <QPainter>

namespace TavrimelApp {

namespace {

constexpr int PaddingX = 16;
constexpr int PaddingY = 6;
constexpr int Radius = 8;

QColor backingColour()
{
    return QColor(27, 31, 37, 215);
}

} // namespace

void paintNotice(QPainter &painter, const QRect &area, const QString &text, int pixelSize)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(getAppFont(pixelSize, QFont::DemiBold));
    const QFontMetrics metrics(painter.font());
    // An area 200 wide leaves 168 for the text, so text and padding together stay within the area.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, area.width() - 2 * PaddingX);
    QRect backing(0, 0, metrics.horizontalAdvance(shown) + 2 * PaddingX, metrics.height() + 2 * PaddingY);
    backing.moveCenter(area.center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(backingColour());
    // Only the backing is trimmed to an area that is too low; the text stays centred in the full
    // box.
    painter.drawRoundedRect(backing.intersected(area), Radius, Radius);
    painter.setPen(Qt::white);
    painter.drawText(backing, Qt::AlignCenter, shown);
    painter.restore();
}

QString noticeLabelStyle(int pixelSize, const QString &textColour)
{
    const QColor backing = backingColour();
    return QStringLiteral("QLabel{border-image:url(); background:rgba(%1,%2,%3,%4); border-radius:%5px; padding:%6px %7px; "
                          "font: %8px %9; font-weight:600; color:%10;}")
        .arg(backing.red())
        .arg(backing.green())
        .arg(backing.blue())
        .arg(backing.alpha())
        .arg(Radius)
        .arg(PaddingY)
        .arg(PaddingX)
        .arg(pixelSize)
        .arg(getAppFontFamilyQuoted(), textColour);
}

} // namespace TavrimelApp
