#pragma once

#include "kivapphoverframe.h"

#include <QList>
#include <QSize>

class QBoxLayout;

namespace TavrimelApp {

struct GuiNavigatorButtonInfo
{
    QString name;
    QString text;
    QString icon;
    QString checkedIcon;
};

// A painted navigator button: icon and text laid out by its display mode (0 icon only, 1 text
// only, 2 icon then text, 3 text then icon, 4 icon above text, 5 text above icon), the text
// fitted into the room left.
class GuiNavigatorButton : public KivAppHoverFrame
{
    Q_OBJECT

public:
    explicit GuiNavigatorButton(const GuiNavigatorButtonInfo &info, QWidget *parent = nullptr);

    virtual void paintBackground(QPainter *painter);
    virtual void paintContent(QPainter *painter);
    virtual void paintIcon(QPainter *painter, const QRect &rect);
    virtual void paintText(QPainter *painter, const QRect &rect);
    virtual QColor textColor();
    virtual bool isChecked();
    virtual bool isTextItalic();

    QString name() const;
    QString text() const;
    void setChecked(bool checked);
    int displayMode() const;
    void setDisplayMode(int mode);
    int alignment() const;
    void setAlignment(int alignment);
    int maxFontPixelSize() const;
    void setMaxFontPixelSize(int size);
    int fontPixelSize() const;

    // The text's size at the largest font size from the maximum down to 11 px at which it is
    // smaller than the room; (0, 0) and 10 px when none fits.
    QSize fitSize(int maxWidth, int maxHeight);

signals:
    void buttonClicked(const QString &name);

protected:
    void onHoverChanged(bool hovered) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int blockLeft(const QRect &room, int blockWidth) const;

    QString m_name;
    QString m_text;
    QString m_icon;
    QString m_checkedIcon;
    bool m_checked = false;
    int m_displayMode = 2;
    int m_alignment = 1;
    int m_maxFontPixelSize = 16;
    int m_fontPixelSize = 16;
};

// A bar of navigator buttons keyed by name, with one selected.
class GuiNavigator : public QFrame
{
    Q_OBJECT

public:
    explicit GuiNavigator(const QSize &size, QWidget *parent = nullptr);
    ~GuiNavigator() override;

    virtual void initButtons() = 0;
    virtual void setSelected(const QString &name);
    virtual GuiNavigatorButton *createButton(const QString &name) = 0;

    GuiNavigatorButton *addButton(const QString &name);
    void select(const QString &name);
    QString selectedName() const;
    QList<GuiNavigatorButton *> buttons() const;
    QSize navigatorSize() const;

signals:
    void selectedChanged(const QString &name);

public slots:
    void onButtonClicked(const QString &name);

protected:
    QBoxLayout *m_buttonLayout = nullptr;

private:
    QString m_selectedName;
    QList<GuiNavigatorButton *> m_buttons;
    QSize m_size;
};

} // namespace TavrimelApp
