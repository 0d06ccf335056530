/*
 * Paints and drives a search field that widens on demand and a rounded icon button, and styles a
 * scroll area to go with them. The field filters its own events, keeps its hover state itself and
 * turns hover and focus into a fixed width, then paints its pill, icon and label beneath the text
 * that QLineEdit draws. The button repaints on hover and reports a click on the press, not on the
 * release. Both measure text with the same helper they use for layout, so width and font size must
 * stay in step.
 */
#include "kivoverwolfcontrols.h"

#include "kivappcommon/kivappfunctions.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

namespace TavrimelApp {

namespace {
constexpr int FieldTextPixels = 14;
constexpr int SearchIconSide = 20;
constexpr int SearchIconX = 20;
} // namespace

KivOverwolfSearchLineEdit::KivOverwolfSearchLineEdit(const QString &labelText, const QString &hintText, QWidget *parent)
    : QLineEdit(parent), labelText(labelText), hintText(hintText)
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    // The field filters itself, so eventFilter sees hover and focus changes before QLineEdit's own
    // handlers do.
    installEventFilter(this);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedHeight(40);
    setStyleSheet(QStringLiteral("QLineEdit{font: 14px %1; font-weight:600; color: rgb(255,255,255); border:0px; "
                                 "background:transparent;}")
                      .arg(getAppFontFamilyQuoted()));
    // The left margin of 42 clears the search icon, which spans 20 to 40. paintEvent reads these
    // margins back to place the label where typed text would start.
    setTextMargins(42, 2, 20, 2);
    connect(this, &QLineEdit::textChanged, this, &KivOverwolfSearchLineEdit::onTextChanged);
    connect(this, &QLineEdit::editingFinished, this, &KivOverwolfSearchLineEdit::onEdittingFinished);
    updateWidth();
}

int KivOverwolfSearchLineEdit::collapsedWidth() const
{
    // Of the 72 px, 62 are the left and right text margins (42 + 20) and 10 are spare: a label 50
    // px wide gives a field of 122.
    return static_cast<int>(getTextWidth(labelText, FieldTextPixels, true)) + 72;
}

void KivOverwolfSearchLineEdit::updateWidth()
{
    setFixedWidth(hovered || hasFocus() ? ExpandedWidth : collapsedWidth());
}

void KivOverwolfSearchLineEdit::onTextChanged(const QString &)
{
    emit searchTextChanged();
}

void KivOverwolfSearchLineEdit::onEdittingFinished()
{
    // Return also ends editing but leaves the focus in the field, so updateWidth keeps it wide in
    // that case.
    updateWidth();
}

bool KivOverwolfSearchLineEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        switch (event->type()) {
        case QEvent::HoverEnter:
            hovered = true;
            updateWidth();
            break;
        case QEvent::HoverLeave:
            hovered = false;
            updateWidth();
            break;
        case QEvent::FocusOut:
            // Leaving the field collapses it even with the pointer still over it. With the flag
            // cleared, the updateWidth that follows from editingFinished cannot widen it again.
            hovered = false;
            // The focus flag is cleared only after the filters ran.
            setFixedWidth(collapsedWidth());
            break;
        case QEvent::FocusIn:
            setFixedWidth(ExpandedWidth);
            break;
        default:
            break;
        }
    }
    // The base result is passed on, so the events still reach the normal handlers after the width
    // has changed.
    return QLineEdit::eventFilter(watched, event);
}

void KivOverwolfSearchLineEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Text being composed by an input method is not yet in text(), so the label needs this
    // separate flag to make way for it. A repaint is asked for only when the flag flips.
    const bool none = event->preeditString().isEmpty();
    QLineEdit::inputMethodEvent(event);
    if (none != noPreedit) {
        noPreedit = none;
        update();
    }
}

void KivOverwolfSearchLineEdit::paintEvent(QPaintEvent *event)
{
    {
        // This painter must be gone before QLineEdit::paintEvent opens its own on the same widget,
        // hence the inner scope.
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        const QRectF area = rect();
        QPainterPath pill;
        pill.addRoundedRect(area, area.height() / 2, area.height() / 2);
        painter.fillPath(pill, QColor(209, 219, 255, 78));
        // In a field 40 high the icon's top is (40 - 20) / 2 + 1 = 11. The null source rectangle
        // means the whole pixmap.
        painter.drawPixmap(QRectF(SearchIconX, (area.height() - SearchIconSide) / 2 + 1, SearchIconSide, SearchIconSide),
                           QPixmap(QStringLiteral(":/overwolf/images/overwolf/btn_search.png")), QRectF());
        if (text().isEmpty() && noPreedit) {
            const QMargins margins = textMargins();
            painter.setPen(Qt::white);
            painter.setFont(getAppFont(FieldTextPixels, QFont::Bold));
            painter.drawText(area.adjusted(margins.left(), margins.top(), -margins.right(), -margins.bottom()),
                             Qt::AlignLeft | Qt::AlignVCenter, hovered || hasFocus() ? hintText : labelText);
        }
    }
    QLineEdit::paintEvent(event);
}

KivOverwolfButton::KivOverwolfButton(const QString &iconPath, const QString &text, QWidget *parent)
    : KivAppHoverFrame(parent), iconPath(iconPath), text(text)
{
}

void KivOverwolfButton::setCornerRadius(int radius)
{
    cornerRadius = radius;
    update();
}

void KivOverwolfButton::onHoverChanged(bool)
{
    update();
}

void KivOverwolfButton::mousePressEvent(QMouseEvent *event)
{
    KivAppHoverFrame::mousePressEvent(event);
    // Other buttons leave the event as the base handler set it and emit nothing.
    if (event->button() != Qt::LeftButton)
        return;
    // The button takes its own press: a row under it must not see it.
    event->accept();
    emit clicked();
}

void KivOverwolfButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    // The clip cuts off the outer half of the 3.5 px outline, so about 1.75 px of it show inside
    // the edge.
    painter.setClipPath(shape);
    if (isHovered())
        painter.fillPath(shape, QColor(255, 255, 255, 25));
    painter.strokePath(shape, QPen(QColor(209, 219, 255, 38), 3.5));

    const QPixmap icon(iconPath);
    // The icon is shrunk to half the button's height but not enlarged: at height 40 a 64 px icon
    // is drawn at 20 and a 16 px one at 16. A missing icon still takes up half the height in the
    // layout.
    const int side = icon.isNull() ? height() / 2 : std::min(height() / 2, icon.width());
    const double pixels = getFitFontPixelSize(text, 14, width() - side - 50, true);
    const double gap = (height() - side) / 2.0;
    const double textWidth = getTextWidth(text, pixels, true);
    // Icon, gap and text are centred as one group. At 138 by 40 with a 20 px icon and 50 px of
    // text, the gap is 10 and the group starts at (138 - 20 - 10 - 50) / 2 = 29.
    const double left = (width() - side - gap - textWidth) / 2;
    if (!icon.isNull())
        painter.drawPixmap(QRectF(left, (height() - side) / 2.0, side, side), icon, QRectF());
    painter.setPen(Qt::white);
    painter.setFont(getAppFont(pixels, QFont::Bold));
    painter.drawText(QRectF(left + side + gap, 0, textWidth + 2, height()), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void styleOverwolfScrollArea(QScrollArea *area)
{
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    area->setAttribute(Qt::WA_TranslucentBackground);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFrameShape(QFrame::NoFrame);
    // The second rule reaches the content widget inside the viewport, which would otherwise paint
    // its own background.
    area->setStyleSheet(QStringLiteral("QScrollArea{background:transparent; border:0px;}"
                                       "QScrollArea > QWidget > QWidget{background:transparent;}"));
    // Zero-height line buttons remove the arrows, and the minimum of 30 px keeps the handle easy
    // to grab in long lists.
    area->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{width:6px; background:rgba(73,76,103,51); border-radius:3px; margin:0px;}"
                       "QScrollBar::handle:vertical{background:rgba(209,219,255,102); border-radius:3px; min-height:30px;}"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical{height:0px;}"
                       "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical{background:transparent;}"));
}

} // namespace TavrimelApp
