/*
 * Paints navigation buttons and keeps track of the selected one. A left press sends the button's
 * name through buttonClicked to the navigator, whose setSelected updates the checked state of its
 * buttons and emits selectedChanged. A button repaints when its state changes, and painting first
 * lets fitSize choose the font size that paintText then uses. A button layout must exist before
 * addButton can add anything.
 */
#include "guinavigator.h"

#include "kivappfunctions.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace TavrimelApp {

namespace {
constexpr int MinFitPixelSize = 11;
// Pixels between icon and text in the display modes that show both.
constexpr int Gap = 2;
} // namespace

GuiNavigatorButton::GuiNavigatorButton(const GuiNavigatorButtonInfo &info, QWidget *parent)
    : KivAppHoverFrame(parent)
    , m_name(info.name)
    , m_text(info.text)
    , m_icon(info.icon)
    , m_checkedIcon(info.checkedIcon)
{
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QFrame{background:transparent;}"));
}

QString GuiNavigatorButton::name() const
{
    return m_name;
}

QString GuiNavigatorButton::text() const
{
    return m_text;
}

void GuiNavigatorButton::setChecked(bool checked)
{
    if (checked == m_checked)
        return;
    m_checked = checked;
    update();
}

bool GuiNavigatorButton::isChecked()
{
    return m_checked;
}

bool GuiNavigatorButton::isTextItalic()
{
    return false;
}

int GuiNavigatorButton::displayMode() const
{
    return m_displayMode;
}

void GuiNavigatorButton::setDisplayMode(int mode)
{
    if (mode == m_displayMode)
        return;
    m_displayMode = mode;
    update();
}

int GuiNavigatorButton::alignment() const
{
    return m_alignment;
}

void GuiNavigatorButton::setAlignment(int alignment)
{
    m_alignment = alignment;
    update();
}

int GuiNavigatorButton::maxFontPixelSize() const
{
    return m_maxFontPixelSize;
}

void GuiNavigatorButton::setMaxFontPixelSize(int size)
{
    m_maxFontPixelSize = size;
    update();
}

int GuiNavigatorButton::fontPixelSize() const
{
    return m_fontPixelSize;
}

QColor GuiNavigatorButton::textColor()
{
    // Unchecked text is drawn at 153 of 255, which is 60 percent opacity.
    return QColor(255, 255, 255, isChecked() ? 255 : 153);
}

// Tries font sizes from the maximum down to 11 and returns the first text size strictly smaller
// than the room, leaving that font size in m_fontPixelSize for paintText. If none fits, the result
// is empty and the callers draw nothing.
QSize GuiNavigatorButton::fitSize(int maxWidth, int maxHeight)
{
    const bool italic = isTextItalic();
    for (int size = m_maxFontPixelSize; size >= MinFitPixelSize; --size) {
        m_fontPixelSize = size;
        const int w = static_cast<int>(getTextWidth(m_text, size, isChecked(), italic) + 10);
        const int h = static_cast<int>(getTextHeight(size, isChecked(), italic) + 2);
        if (w < maxWidth && h < maxHeight)
            return QSize(w, h);
    }
    m_fontPixelSize = MinFitPixelSize - 1;
    return QSize(0, 0);
}

void GuiNavigatorButton::onHoverChanged(bool)
{
    update();
}

void GuiNavigatorButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit buttonClicked(m_name);
}

void GuiNavigatorButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    paintBackground(&painter);
    paintContent(&painter);
}

void GuiNavigatorButton::paintBackground(QPainter *painter)
{
    if (isHovered())
        painter->fillRect(rect(), QColor(255, 255, 255, 10));
}

// Alignment 0 puts the block at the left and 2 at the right; other values centre it.
int GuiNavigatorButton::blockLeft(const QRect &room, int blockWidth) const
{
    switch (m_alignment) {
    case 0: return room.x();
    case 2: return room.x() + room.width() - blockWidth;
    default: return room.x() + (room.width() - blockWidth) / 2;
    }
}

// Mode 0 draws the icon alone, 2 and 3 put it before or after the text, 4 and 5 above or below it,
// and other values draw the text alone.
void GuiNavigatorButton::paintContent(QPainter *painter)
{
    const QRect room = contentsRect();
    switch (m_displayMode) {
    case 0: {
        // A room of 80x40 gives an icon of 30x30, centred.
        const int side = static_cast<int>(qMin(room.width(), room.height()) * 0.75);
        paintIcon(painter, QRect(room.x() + (room.width() - side) / 2, room.y() + (room.height() - side) / 2, side, side));
        return;
    }
    case 2:
    case 3: {
        // The icon takes at most a third of the width. A room of 120x30 gives a side of 27 and
        // leaves 91x27 for the text.
        const int side = qMin(static_cast<int>(room.height() * 0.9), room.width() / 3);
        const QSize text = fitSize(room.width() - side - Gap, side);
        if (text.isEmpty())
            return;
        const int left = blockLeft(room, text.width() + Gap + side);
        const int iconTop = room.y() + (room.height() - side) / 2;
        const int textTop = room.y() + (room.height() - text.height()) / 2;
        const bool iconFirst = m_displayMode == 2;
        const int iconLeft = iconFirst ? left : left + text.width() + Gap;
        const int textLeft = iconFirst ? left + side + Gap : left;
        paintIcon(painter, QRect(iconLeft, iconTop, side, side));
        paintText(painter, QRect(QPoint(textLeft, textTop), text));
        return;
    }
    case 4:
    case 5: {
        // A room of 60x80 gives a side of 40 and leaves 38 pixels of height for the text. The
        // column is centred as a whole, whatever the alignment.
        const int side = static_cast<int>(qMin(room.height() * 0.5, room.width() * 0.8));
        const QSize text = fitSize(room.width(), room.height() - side - Gap);
        if (text.isEmpty())
            return;
        const int blockWidth = qMax(side, text.width());
        const int blockX = room.x() + (room.width() - blockWidth) / 2;
        const int columnTop = room.y() + (room.height() - (side + Gap + text.height())) / 2;
        const bool iconFirst = m_displayMode == 4;
        const int iconTop = iconFirst ? columnTop : columnTop + text.height() + Gap;
        const int textTop = iconFirst ? columnTop + side + Gap : columnTop;
        paintIcon(painter, QRect(blockX + (blockWidth - side) / 2, iconTop, side, side));
        paintText(painter, QRect(QPoint(blockX + (blockWidth - text.width()) / 2, textTop), text));
        return;
    }
    default: {
        const QSize text = fitSize(room.width(), room.height());
        if (text.isEmpty())
            return;
        paintText(painter, QRect(QPoint(blockLeft(room, text.width()), room.y() + (room.height() - text.height()) / 2), text));
    }
    }
}

void GuiNavigatorButton::paintIcon(QPainter *painter, const QRect &rect)
{
    // A button without a checked icon keeps its normal one when checked.
    const QString path = isChecked() && !m_checkedIcon.isEmpty() ? m_checkedIcon : m_icon;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(rect, QPixmap(path));
    painter->restore();
}

void GuiNavigatorButton::paintText(QPainter *painter, const QRect &rect)
{
    // The font uses the same size, weight and slant that fitSize measured with; if they differed,
    // the text might not fit its rectangle.
    painter->setFont(getAppFont(m_fontPixelSize, isChecked() ? QFont::Bold : QFont::Normal,
                                isTextItalic() ? QFont::StyleItalic : QFont::StyleNormal));
    painter->setPen(textColor());
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

GuiNavigator::GuiNavigator(const QSize &size, QWidget *parent)
    : QFrame(parent)
    , m_size(size)
{
}

GuiNavigator::~GuiNavigator()
{
    // The connections are cut before each button is deleted, so nothing it emits while dying
    // reaches the navigator. The layout goes last, after its buttons.
    for (GuiNavigatorButton *button : qAsConst(m_buttons)) {
        disconnect(button, nullptr, this, nullptr);
        delete button;
    }
    m_buttons.clear();
    delete m_buttonLayout;
}

// Returns null, with nothing added, when there is no layout yet or createButton makes no button.
GuiNavigatorButton *GuiNavigator::addButton(const QString &name)
{
    if (!m_buttonLayout)
        return nullptr;
    GuiNavigatorButton *button = createButton(name);
    if (!button)
        return nullptr;
    connect(button, &GuiNavigatorButton::buttonClicked, this, &GuiNavigator::onButtonClicked);
    m_buttonLayout->addWidget(button, 0, Qt::AlignVCenter);
    m_buttons.append(button);
    return button;
}

// A name that matches no button unchecks them all, yet it is still stored and announced. Selecting
// the current name again emits the signal again.
void GuiNavigator::setSelected(const QString &name)
{
    for (GuiNavigatorButton *button : qAsConst(m_buttons))
        button->setChecked(button->name() == name);
    m_selectedName = name;
    emit selectedChanged(name);
}

void GuiNavigator::select(const QString &name)
{
    setSelected(name);
}

void GuiNavigator::onButtonClicked(const QString &name)
{
    setSelected(name);
}

QString GuiNavigator::selectedName() const
{
    return m_selectedName;
}

QList<GuiNavigatorButton *> GuiNavigator::buttons() const
{
    return m_buttons;
}

QSize GuiNavigator::navigatorSize() const
{
    return m_size;
}

} // namespace TavrimelApp
