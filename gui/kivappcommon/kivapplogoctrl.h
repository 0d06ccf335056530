#pragma once

#include "kivapphoverframe.h"

namespace TavrimelApp {

// A round logo tile: plain, selectable with a check mark or editable with an edit overlay.
class KivAppLogoCtrl : public KivAppHoverFrame
{
    Q_OBJECT

public:
    enum Mode : int { Plain = 0, Selectable = 1, Editable = 2 };

    KivAppLogoCtrl(const QString &logoPath, int size, int mode);

    virtual void paintCheckMark(QPainter *painter, const QRect &rect);
    virtual QString editIconPath();
    virtual QString logoStyleSheet();

    QString logo() const;
    void setLogo(const QString &logoPath);
    int mode() const;
    bool isChecked() const;
    void setChecked(bool checked);

signals:
    void clicked(bool checked = false);

protected:
    void onHoverChanged(bool hovered) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_logoPath;
    int m_size;
    int m_mode;
    bool m_checked = false;
};

} // namespace TavrimelApp
