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

// A source of power events for one pass of the program; events arrive on the GUI thread, and
// the calls below are made there.
class IKivAppPowerNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Reads what the system does not announce by itself (the display's power level); the
    // program's check timer calls it.
    virtual void checkNow() {}
    // The delay lock on the machine's sleep, held while the program runs so that a suspend waits
    // until the program has stopped its work: let go once it has, taken again after the resume.
    virtual void takeSleepDelay() {}
    virtual void releaseSleepDelay() {}

signals:
    void powerEvent(TavrimelApp::KivAppPowerEvent event);
};

using KivAppPowerNotifierFactory = std::function<std::unique_ptr<IKivAppPowerNotifier>()>;

// The Linux notifier (logind, the X server's DPMS, the session's screen saver) unless a test
// installed its own factory (an empty one restores it). Made after the application object, gone
// before it.
std::unique_ptr<IKivAppPowerNotifier> createAppPowerNotifier();
void setAppPowerNotifierFactory(const KivAppPowerNotifierFactory &factory);

// The notifier last made by createAppPowerNotifier while it lives, else null.
IKivAppPowerNotifier *activeAppPowerNotifier();

} // namespace TavrimelApp

Q_DECLARE_METATYPE(TavrimelApp::KivAppPowerEvent)
