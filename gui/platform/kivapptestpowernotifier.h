#pragma once

#include "kivapppowernotifier.h"

namespace TavrimelApp {

// For tests: sends the events a test asks for, as the system would, and records the program's
// checks and what it does with the sleep delay lock.
class KivAppTestPowerNotifier : public IKivAppPowerNotifier
{
    Q_OBJECT

public:
    void send(KivAppPowerEvent event) { emit powerEvent(event); }

    void checkNow() override { ++checks; }
    void takeSleepDelay() override
    {
        ++takes;
        holdsSleepDelay = true;
    }
    void releaseSleepDelay() override
    {
        ++releases;
        holdsSleepDelay = false;
    }

    int checks = 0;
    int takes = 0;
    int releases = 0;
    bool holdsSleepDelay = true;
};

} // namespace TavrimelApp
