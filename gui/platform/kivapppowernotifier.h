#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace TavrimelApp {

// What the system tells the program about power: the display, the lid, suspend and resume.
enum class KivAppPowerEvent
{
    DisplayOff,
    DisplayOn,
    DisplayDimmed,
    LidOpen,
    LidClosed,
    Suspend,
    Resume,
};

// A source of power events for one pass of the program; events arrive on the GUI thread.
class IKivAppPowerNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void powerEvent(TavrimelApp::KivAppPowerEvent event);
};

using KivAppPowerNotifierFactory = std::function<std::unique_ptr<IKivAppPowerNotifier>()>;

// The Linux notifier on the system bus unless a test installed its own factory (an empty one
// restores it). Made after the application object, gone before it.
std::unique_ptr<IKivAppPowerNotifier> createAppPowerNotifier();
void setAppPowerNotifierFactory(const KivAppPowerNotifierFactory &factory);

} // namespace TavrimelApp

Q_DECLARE_METATYPE(TavrimelApp::KivAppPowerEvent)
