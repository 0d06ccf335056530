#pragma once

#include "platform/kivapppowernotifier.h"

#include <QList>

#include <optional>

namespace TavrimelApp {

// The last lid, display and sleep state the power notifier told, kept for a receiver that comes
// later. A resume leaves nothing to tell: the machine is awake, as a new receiver assumes.
class KivAppHeldPowerState
{
public:
    void hold(KivAppPowerEvent event);
    // The held state in the order lid, display, sleep; empty afterwards.
    QList<KivAppPowerEvent> take();

private:
    std::optional<KivAppPowerEvent> lid;
    std::optional<KivAppPowerEvent> display;
    std::optional<KivAppPowerEvent> sleep;
};

} // namespace TavrimelApp
