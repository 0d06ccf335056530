#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPropertyAnimation;

namespace KivQtCommonLib {
class QtThreadTimer;
}

namespace TavrimelApp {

// The program's tool tip, bound to one target widget: shown beside the target while the mouse
// is over it (or, with keep-open, over the tip itself). Position types: 1 left of the target,
// 2 above, 3 right, any other value below. Its text is plain text unless set as markup of our own.
class KivAppToolTip : public QWidget
{
    Q_OBJECT

public:
    // An empty tip above the target, for a subclass to fill.
    explicit KivAppToolTip(QWidget *target);
    KivAppToolTip(const QString &text, int position, QWidget *target, bool keepOpen);
    ~KivAppToolTip() override;

    virtual void updateVisibility();

    void setText(const QString &text, int position);
    // Markup written by the program itself, never text from outside.
    void setRichText(const QString &html, int position);
    QString text() const;
    int position() const;
    // Fades out from 0.8 to nothing, then hides; the event loop runs meanwhile.
    void fadeOut();
    static constexpr int FadeMs = 8;

    // The explanation tip registered for a widget (position 0 registers nothing).
    static void showTip(QWidget *widget, const QString &text, int position);
    static void showRichTip(QWidget *widget, const QString &html, int position);
    static void removeTip(QWidget *widget);
    static KivAppToolTip *registeredTip(QWidget *widget);

public slots:
    void checkNeedHide();
    void stopCheckNeedHide();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    QPointer<QLabel> m_label;
    QWidget *m_target = nullptr;

private:
    int m_position = 0;
    Qt::TextFormat m_format = Qt::PlainText;
    bool m_targetHovered = false;
    bool m_tipHovered = false;
    KivQtCommonLib::QtThreadTimer *m_hideTimer = nullptr;
    int m_hideTicks = 0;
    bool m_keepOpen = false;
    QPropertyAnimation *m_fade = nullptr;

    void stopFade();
};

} // namespace TavrimelApp
