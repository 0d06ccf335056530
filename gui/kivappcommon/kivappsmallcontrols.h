#pragma once

#include <QFrame>
#include <QMenu>
#include <QPointer>
#include <QSlider>

class QLabel;
class QProgressBar;

namespace TavrimelApp {

// The styled popup menu; unless its position is fixed it centres itself just under the widget
// that opened it.
class KivAppMenu : public QMenu
{
    Q_OBJECT

public:
    KivAppMenu(QWidget *anchor, bool fixedPosition);

    virtual void updatePosition();
    // The menu opens inside this widget's area where it would stick out on the right; a submenu
    // then opens on the left of its menu.
    void keepInside(QWidget *boundary);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    QWidget *m_anchor = nullptr;
    bool m_fixedPosition = false;

private:
    void moveInsideBoundary();

    QPointer<QWidget> m_boundary;
};

// A thin progress bar with a caption and the percentage.
class KivAppProgressBar : public QFrame
{
    Q_OBJECT

public:
    explicit KivAppProgressBar(const QString &caption, QWidget *parent = nullptr);

    void setProgress(quint8 percent);
    quint8 progress() const;
    QString percentText() const;

private:
    QString m_caption;
    quint8 m_progress = 0;
    QProgressBar *m_bar = nullptr;
    QLabel *m_captionLabel = nullptr;
    QLabel *m_percentLabel = nullptr;
};

// A slider that jumps to the clicked position.
class TavrimelSlider : public QSlider
{
    Q_OBJECT

public:
    explicit TavrimelSlider(QWidget *parent = nullptr);

    virtual int valueFromPosition(int pos);

signals:
    void sliderClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

} // namespace TavrimelApp
