#pragma once

#include "kivapphoverframe.h"

class QPropertyAnimation;

namespace TavrimelApp {

// The program's painted button: a pill-shaped text button (0 secondary, 1 primary) or an image
// button (2). A press shrinks it for 100 ms; the click comes when the shrink ends.
class KivAppPushButton : public KivAppHoverFrame
{
    Q_OBJECT
    Q_PROPERTY(double scalePercent READ scalePercent WRITE setScalePercent)

public:
    KivAppPushButton(int type, const QString &text, QWidget *parent = nullptr);
    KivAppPushButton(const QString &image, const QString &checkedImage, QWidget *parent = nullptr);

    virtual void paintImage(QPainter *painter, const QRectF &rect);

    int type() const;
    void setType(int type);
    QString text() const;
    void setText(const QString &text);
    bool isChecked() const;
    void setChecked(bool checked);
    bool isClickable() const;
    void setClickable(bool clickable);
    void setUnclickableTip(const QString &text, int position);
    int fontPixelSize() const;
    void setFontPixelSize(int size);

    double scalePercent() const;
    void setScalePercent(double scale);

    // The text size at which the label fits the button, as painting chooses it.
    double fittedTextPixelSize() const;

signals:
    void clicked(bool checked = false);

protected:
    void onHoverChanged(bool hovered) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void onPressAnimationFinished();

private:
    void init();
    void updateClickable();
    void paintText(QPainter *painter, const QRectF &rect);

    int m_type = 0;
    QString m_text;
    QString m_unclickableTip;
    int m_tipPosition = 2;
    QString m_image;
    QString m_checkedImage;
    bool m_checked = false;
    bool m_pressed = false;
    bool m_clickable = true;
    QPropertyAnimation *m_pressAnimation = nullptr;
    double m_scalePercent = 1.0;
    double m_verticalScale = 1.0;
    int m_fontPixelSize = 0;
};

} // namespace TavrimelApp
