#pragma once

#include <QString>

class QFont;
class QLabel;

namespace TavrimelApp {

// Room for a line of text in every script the program shows. Korean, Chinese, Japanese and
// Arabic come from fallback fonts whose glyphs reach further above or below than the program's
// own font, so a height taken from the font size alone cuts them.

// The height a line of `text`, centred vertically as a label centres it, needs in `font` and in
// the fallback fonts its characters are drawn in.
int textLineHeight(const QFont &font, const QString &text);
// Fixes a one-line label's height at `height`, or higher where its text needs it.
void setTextFixedHeight(QLabel *label, int height);

} // namespace TavrimelApp
