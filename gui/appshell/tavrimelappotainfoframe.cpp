/*
 * Turns release-note text into a list of notes and paints them as bulleted paragraphs inside a
 * scroll area. The frame passes the text and a width to the view, which parses it, counts the
 * display lines of each note and fixes its own height; painting later reads the stored notes and
 * line height. Measuring and painting step through the notes with the same spacing, so a change to
 * one has to be made in the other. The frame needs its final size before it gets a description,
 * because it derives the view's size from its own.
 */
#include "tavrimelappotainfoframe.h"

#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivappscrollarea.h"
#include "utility/jsontext.h"

#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace TavrimelApp {

namespace {

constexpr int MaxLineHeight = 24;
constexpr int FrameMargin = 10;

QStringList parseNotes(const QString &text)
{
    QStringList notes;
    const QString trimmed = text.trimmed();
    // The notes come from the update server: a text that holds a key twice is shown as lines.
    const QJsonDocument document = KivQtCommonLib::jsonDocumentFromText(trimmed.toUtf8());
    if (document.isObject()) {
        const QJsonObject object = document.object();
        const QString code = getAppLangCode(getAppLang());
        // "en" stands in only when the language's key is absent: a present but empty array gives
        // no notes, and so does a value that is not an array.
        const QJsonArray lines = object.value(object.contains(code) ? code : QStringLiteral("en")).toArray();
        for (const QJsonValue &line : lines)
            notes << line.toString().trimmed();
    } else {
        for (const QString &line : text.split(QLatin1Char('\n')))
            notes << line.trimmed();
    }
    // Blank lines and array items that are not strings have become empty strings by now.
    notes.removeAll(QString());
    return notes;
}

QFont notesFont(int pixelSize)
{
    QFont font(getAppFontFamily());
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

TavrimelAppOtaInfoView::TavrimelAppOtaInfoView(QWidget *parent)
    : QFrame(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("QFrame{border-radius:0px; background:transparent;}"));
}

void TavrimelAppOtaInfoView::setDescription(const QString &text, int width)
{
    setFixedWidth(width);
    m_notes.clear();
    const QFontMetrics metrics(notesFont(m_fontPixelSize));
    m_lineHeight = std::min(metrics.height(), MaxLineHeight);
    const int textWidth = static_cast<int>(width - 3.5 * m_lineHeight);
    // With a 20 px line, one single-line note gives 2 * 20 + (1 + 1) * 20 = 80 px: a line above,
    // the note, its gap and a line below.
    int height = 2 * m_lineHeight;
    for (const QString &note : parseNotes(text)) {
        int lines = 1;
        QString run;
        for (const QChar c : note) {
            run += c;
            if (metrics.horizontalAdvance(run) > textWidth) {
                // The character that overflowed opens the next line, so its width counts there.
                run = c;
                ++lines;
            }
        }
        m_notes.append(qMakePair(note, lines));
        height += (lines + 1) * m_lineHeight;
    }
    setFixedHeight(height);
    update();
}

QList<QPair<QString, int>> TavrimelAppOtaInfoView::notes() const
{
    return m_notes;
}

int TavrimelAppOtaInfoView::lineHeight() const
{
    return m_lineHeight;
}

void TavrimelAppOtaInfoView::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_notes.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setFont(notesFont(m_fontPixelSize));
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WordWrap);
    const int h = m_lineHeight;
    // With h = 20 the bullet is centred at x = 30, the text starts at 48 and 22 px stay free on
    // its right.
    const int textLeft = static_cast<int>(2.4 * h);
    const int textWidth = width() - static_cast<int>(3.5 * h);
    int y = h;
    for (const auto &note : m_notes) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(80, 113, 255));
        painter.drawEllipse(QPointF(static_cast<int>(1.5 * h), y + h / 2.0), 6, 6);
        painter.setPen(QColor(255, 255, 255, 153));
        const QRect rect(textLeft, y, textWidth, note.second * h);
        painter.drawText(rect, note.first, option);
        y = rect.y() + rect.height() + h;
    }
}

TavrimelAppOtaInfoFrame::TavrimelAppOtaInfoFrame(QWidget *parent)
    : QFrame(parent)
{
    setStyleSheet(QStringLiteral("QFrame{border-radius:12px; background:rgba(180,210,255,12);}"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(FrameMargin, FrameMargin, FrameMargin, FrameMargin);
    m_scrollArea = createAppScrollArea(this);
    m_view = new TavrimelAppOtaInfoView();
    // The scroll area takes ownership of the view, which is why the view is created without a
    // parent.
    m_scrollArea->setWidget(m_view);
    m_layout->addWidget(m_scrollArea);
}

void TavrimelAppOtaInfoFrame::setDescription(const QString &text)
{
    m_view->setDescription(text, width() - 15);
    // Read before the fixed height is replaced below; short notes still get a view as tall as the
    // frame.
    const int measured = m_view->height();
    m_view->setFixedWidth(width() - 2 * FrameMargin - 10);
    m_view->setFixedHeight(std::max(measured, height()));
}

TavrimelAppOtaInfoView *TavrimelAppOtaInfoFrame::view() const
{
    return m_view;
}

} // namespace TavrimelApp
