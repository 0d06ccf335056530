#pragma once

#include <QAbstractNativeEventFilter>
#include <QColor>
#include <QObject>

class QWidget;

namespace TavrimelApp {

// Whether a compositing manager runs on the desktop, following it as it comes and goes.
// Translucent windows need one: without it their transparent pixels show black.
class KivAppCompositing : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    static KivAppCompositing *instance();

    // True where the platform is not X11 (other platforms compose, or draw offscreen).
    bool isActive() const;

    bool nativeEventFilter(const QByteArray &eventType, void *message, long *result) override;

signals:
    void activeChanged(bool active);

private:
    KivAppCompositing();
    void recheck();

    bool m_active = true;
    int m_selectionNotifyType = -1;
    bool m_recheckQueued = false;
};

// While no compositing manager runs, the window is first filled with `colour` at every paint:
// it shows its own background, square corners included, instead of black.
void keepWindowOpaqueWithoutCompositing(QWidget *window, const QColor &colour);

} // namespace TavrimelApp
