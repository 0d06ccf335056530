#pragma once

#include <QFrame>
#include <QList>
#include <QPair>

class QScrollArea;
class QVBoxLayout;

namespace TavrimelApp {

// Release notes drawn as a list of bulleted paragraphs.
class TavrimelAppOtaInfoView : public QFrame
{
    Q_OBJECT

public:
    explicit TavrimelAppOtaInfoView(QWidget *parent = nullptr);

    // The text is a JSON object of note arrays by language code (falling back to "en") or plain
    // lines; blank notes are dropped. Fixes the width and measures the height.
    void setDescription(const QString &text, int width);

    // Each note with its number of display lines.
    QList<QPair<QString, int>> notes() const;
    int lineHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QPair<QString, int>> m_notes;
    int m_lineHeight = 0;
    int m_fontPixelSize = 16;
};

// The notes view in a scroll area with a rounded background.
class TavrimelAppOtaInfoFrame : public QFrame
{
    Q_OBJECT

public:
    explicit TavrimelAppOtaInfoFrame(QWidget *parent = nullptr);

    void setDescription(const QString &text);
    TavrimelAppOtaInfoView *view() const;

private:
    QVBoxLayout *m_layout = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    TavrimelAppOtaInfoView *m_view = nullptr;
};

} // namespace TavrimelApp
