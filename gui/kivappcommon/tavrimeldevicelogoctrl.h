#pragma once

#include <QFrame>
#include <QString>

class QPainter;

namespace TavrimelApp {

// A light's round logo. The plain form shows one image; the state form shows the on-line image
// while the light is connected and powered, and the off-line image otherwise.
class TavrimelDeviceLogoCtrl : public QFrame
{
    Q_OBJECT

public:
    explicit TavrimelDeviceLogoCtrl(const QString &logoPath, QWidget *parent = nullptr);
    TavrimelDeviceLogoCtrl(const QString &onlinePath, const QString &offlinePath, QWidget *parent = nullptr);

    void setConnected(bool connected);
    void setPowered(bool powered);
    // Shows `path` from now on, in either form.
    void setLogo(const QString &path);

    bool isStateMode() const { return stateMode; }
    bool isConnected() const { return connected; }
    bool isPowered() const { return powered; }
    // The image the control paints now.
    QString currentImagePath() const;

protected:
    virtual void paintLogo(QPainter *painter, const QRect &square);
    void paintEvent(QPaintEvent *event) override;

private:
    QString logoPath;
    QString onlinePath;
    QString offlinePath;
    bool stateMode = false;
    bool connected = false;
    bool powered = false;
};

} // namespace TavrimelApp
