#pragma once

#include <QString>

class QPainter;
class QRect;

namespace TavrimelApp {

// A notice over a picture or an animation (the music strip's moving colours): light text on a
// dark backing of its own, so that it reads whatever colour passes behind it.

// Draws `text` centred in `area` on its backing, elided to the area's width.
void paintNotice(QPainter &painter, const QRect &area, const QString &text, int pixelSize);
// The style sheet of a label that shows a notice on its backing, in the given text colour.
QString noticeLabelStyle(int pixelSize, const QString &textColour);

} // namespace TavrimelApp
