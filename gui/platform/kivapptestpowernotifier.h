#pragma once

#include "kivapppowernotifier.h"

namespace TavrimelApp {

// For tests: sends the events a test asks for, as the system would.
class KivAppTestPowerNotifier : public IKivAppPowerNotifier
{
    Q_OBJECT

public:
    void send(KivAppPowerEvent event) { emit powerEvent(event); }
};

} // namespace TavrimelApp
