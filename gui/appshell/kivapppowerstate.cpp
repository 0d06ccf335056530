/*
 * Keeps the latest event of each kind, not a history, until take hands them over and empties the
 * slots.
 */
#include "kivapppowerstate.h"

namespace TavrimelApp {

void KivAppHeldPowerState::hold(KivAppPowerEvent event)
{
    switch (event) {
    case KivAppPowerEvent::LidOpen:
    case KivAppPowerEvent::LidClosed:
        lid = event;
        break;
    case KivAppPowerEvent::DisplayOff:
    case KivAppPowerEvent::DisplayOn:
    case KivAppPowerEvent::DisplayDimmed:
        display = event;
        break;
    case KivAppPowerEvent::Suspend:
        sleep = event;
        break;
    case KivAppPowerEvent::Resume:
        // Lid and display stay held: after LidClosed, DisplayOff, Suspend, DisplayOn and Resume,
        // take gives LidClosed and DisplayOn.
        sleep.reset();
        break;
    }
}

QList<KivAppPowerEvent> KivAppHeldPowerState::take()
{
    QList<KivAppPowerEvent> events;
    for (std::optional<KivAppPowerEvent> *held : {&lid, &display, &sleep}) {
        if (*held)
            events.append(**held);
        held->reset();
    }
    return events;
}

} // namespace TavrimelApp
