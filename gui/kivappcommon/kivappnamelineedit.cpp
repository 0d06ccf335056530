/*
 * Edits a name in place in a text box whose document is rebuilt from the stored name after each
 * change. Gaining focus starts editing and hides the icon; losing it brings the icon back and
 * emits editingFinished. Typed text passes through onTextChanged, which cuts and stores it, and
 * then through updateDisplay, which sizes the box and writes the document anew.
 */
#include "kivappnamelineedit.h"

#include "kivappfunctions.h"

#include <QKeyEvent>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>

namespace TavrimelApp {

namespace {
const QString IconResourceName = QStringLiteral("image");
} // namespace

// The length limit is read once here, so an existing editor keeps it even if getNameMaxLength
// later answers differently.
KivAppNameLineEdit::KivAppNameLineEdit(int widthLimit, QWidget *parent)
    : QTextEdit(parent)
    , m_maxLength(getNameMaxLength())
    , m_widthLimit(widthLimit)
{
    installEventFilter(this);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The 22px size has to match the one updateDisplay measures with, or the box no longer fits
    // its text.
    setStyleSheet(QStringLiteral("QTextEdit{border: 0px; background-color: transparent; color: rgb(255,255,255); font: 22px %1; "
                                 "font-weight:600; selection-background-color: rgba(85,170,255,100); border-radius: 10px;}"
                                 "QTextEdit:hover{background-color:rgba(255, 255, 255, 20);}"
                                 "QTextEdit:focus{background-color:rgba(255, 255, 255, 51);}")
                      .arg(getAppFontFamilyQuoted()));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_editIcon = QImage(QStringLiteral(":/images/images/scene_edit.png")).scaledToHeight(25, Qt::SmoothTransformation);
    connect(this, &QTextEdit::textChanged, this, &KivAppNameLineEdit::onTextChanged);
    updateDisplay();
}

void KivAppNameLineEdit::setName(const QString &name)
{
    // Stored as given: the length limit applies to typing only, and no signal of this class is
    // emitted.
    m_name = name;
    updateDisplay();
}

QString KivAppNameLineEdit::name() const
{
    return m_name;
}

bool KivAppNameLineEdit::isEditing() const
{
    return m_editing;
}

int KivAppNameLineEdit::maxLength() const
{
    return m_maxLength;
}

bool KivAppNameLineEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Dropping the focus lets focusOutEvent finish the edit; returning true keeps the line
            // break out of the name.
            clearFocus();
            return true;
        }
    }
    return QTextEdit::eventFilter(watched, event);
}

void KivAppNameLineEdit::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    if (m_editing)
        return;
    m_editing = true;
    updateDisplay();
}

void KivAppNameLineEdit::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    if (!m_editing)
        return;
    // Cleared before the rebuild, which adds the icon only when not editing, and before the
    // signal, so that slots see the edit as ended.
    m_editing = false;
    updateDisplay();
    emit editingFinished();
}

void KivAppNameLineEdit::onTextChanged()
{
    QString text = toPlainText();
    if (text == m_name)
        return;
    // With a limit of 20, pasting 25 characters into an empty box keeps the first 20, and the
    // rebuild removes the rest from view.
    if (m_editing && text.size() > m_maxLength)
        text.truncate(m_maxLength);
    m_name = text;
    updateDisplay();
}

void KivAppNameLineEdit::updateDisplay()
{
    // The slot is off while the document is rebuilt; otherwise clear() would call it with an empty
    // text and wipe the stored name.
    disconnect(this, &QTextEdit::textChanged, this, &KivAppNameLineEdit::onTextChanged);
    const QMargins margins = contentsMargins();
    // An icon 25 wide, text of 100.4 and no margins give 145, or 195 while editing.
    int w = static_cast<int>(m_editIcon.width() + getTextWidth(m_name, 22, true) + 20 + margins.left() + margins.right());
    w = qMax(w, 60);
    if (m_editing)
        w += 50;
    setFixedWidth(qMin(w, m_widthLimit));
    // Compares the width before the cap, so the text wraps just when the limit has cut the box
    // short.
    const bool wraps = w > m_widthLimit;
    setFixedHeight(wraps ? 72 : 40);
    setLineWrapMode(wraps ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);

    QTextDocument *doc = document();
    doc->clear();
    QTextCursor cursor(doc);
    QTextBlockFormat block;
    block.setLineHeight(30, QTextBlockFormat::FixedHeight);
    block.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    cursor.setBlockFormat(block);
    cursor.insertText(m_name);
    if (!m_editing) {
        // Clearing the document also drops its resources, so the icon is registered again at each
        // rebuild.
        doc->addResource(QTextDocument::ImageResource, QUrl(IconResourceName), m_editIcon);
        QTextImageFormat image;
        image.setName(IconResourceName);
        image.setWidth(m_editIcon.width());
        image.setHeight(m_editIcon.height());
        image.setVerticalAlignment(QTextCharFormat::AlignTop);
        cursor.insertImage(image);
    }
    // Typing goes on at the end of the rebuilt name.
    setTextCursor(cursor);
    // Every path has to reach this line, or later typing would no longer update the name.
    connect(this, &QTextEdit::textChanged, this, &KivAppNameLineEdit::onTextChanged);
}

} // namespace TavrimelApp
