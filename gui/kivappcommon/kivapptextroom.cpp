#include "kivapptextroom.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLabel>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace TavrimelApp {

int textLineHeight(const QFont &font, const QString &text)
{
    const QFontMetricsF metrics(font);
    qreal ascent = metrics.ascent();
    qreal descent = metrics.descent();
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    for (const QGlyphRun &run : layout.glyphRuns()) {
        ascent = std::max(ascent, run.rawFont().ascent());
        descent = std::max(descent, run.rawFont().descent());
    }
    // The line box is the font's own, centred; its baseline lies half the font's ascent less its
    // descent below the centre, and each fallback reaches from there.
    const qreal baseline = (metrics.ascent() - metrics.descent()) / 2;
    return int(std::ceil(2 * std::max(ascent - baseline, descent + baseline)));
}

void setTextFixedHeight(QLabel *label, int height)
{
    // The font a style sheet gives is the label's only once it is polished.
    label->ensurePolished();
    label->setFixedHeight(std::max(height, textLineHeight(label->font(), label->text())));
}

} // namespace TavrimelApp
