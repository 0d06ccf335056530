#pragma once

#include "kivappcommon/kivapphoverframe.h"

#include <QLineEdit>

class QScrollArea;

namespace TavrimelApp {

// A pill-shaped search field: collapsed to its label until hovered or focused, then 240 wide with
// a hint while empty.
class KivOverwolfSearchLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int ExpandedWidth = 240;

    KivOverwolfSearchLineEdit(const QString &labelText, const QString &hintText, QWidget *parent = nullptr);

    bool isHovered() const { return hovered; }
    bool hasNoPreedit() const { return noPreedit; }
    int collapsedWidth() const;

signals:
    void searchTextChanged();

public slots:
    void onTextChanged(const QString &text);
    void onEdittingFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateWidth();

    QString labelText;
    QString hintText;
    bool hovered = false;
    bool noPreedit = true;
};

// A rounded button with an icon and a bold white text, tinted while hovered.
class KivOverwolfButton : public KivAppHoverFrame
{
    Q_OBJECT

public:
    KivOverwolfButton(const QString &iconPath, const QString &text, QWidget *parent = nullptr);

    QString getText() const { return text; }
    int getCornerRadius() const { return cornerRadius; }
    void setCornerRadius(int radius);

signals:
    void clicked();

protected:
    void onHoverChanged(bool hovered) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString iconPath;
    QString text;
    int cornerRadius = 8;
};

// The 6 px scroll bar of the Overwolf dialogs, on a scroll area without a horizontal bar.
void styleOverwolfScrollArea(QScrollArea *area);

} // namespace TavrimelApp
