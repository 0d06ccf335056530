#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace TavrimelApp {

// Text that comes from outside the program (a light's name, model or id, a scene or game name, an
// update's version or notes, a file name) is shown as it stands: never read as markup, so it can
// neither draw, nor load an image, nor link.

// Sets the label to plain text and shows the text.
void setPlainLabelText(QLabel *label, const QString &text);
// A new label showing the text as plain text.
QLabel *newPlainLabel(const QString &text, QWidget *parent);
// For widgets that insist on rich text: the text escaped so that it shows literally.
QString escapedForRichText(const QString &text);
// Qt's own tool tip of a widget, showing the text literally whatever it holds.
void setPlainToolTip(QWidget *widget, const QString &text);
// A caption ("Current version:") ready for the value that follows it: a blank after it, except
// after a full-width colon, which holds its own space.
QString getAppCaptionLead(const QString &caption);

} // namespace TavrimelApp
