#include "kivappplaintext.h"

#include <QLabel>

namespace TavrimelApp {

void setPlainLabelText(QLabel *label, const QString &text)
{
    if (!label)
        return;
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
}

QLabel *newPlainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    setPlainLabelText(label, text);
    return label;
}

QString escapedForRichText(const QString &text)
{
    return text.toHtmlEscaped();
}

void setPlainToolTip(QWidget *widget, const QString &text)
{
    if (!widget)
        return;
    // Qt guesses the format of a tool tip; markup of our own makes the guess rich, and the escaped
    // text inside it shows literally.
    widget->setToolTip(text.isEmpty() ? QString()
                                      : QStringLiteral("<p style=\"white-space:pre-wrap\">%1</p>").arg(escapedForRichText(text)));
}

QString getAppCaptionLead(const QString &caption)
{
    return caption.endsWith(QChar(0xFF1A)) ? caption : caption + QLatin1Char(' ');
}

} // namespace TavrimelApp
