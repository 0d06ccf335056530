#pragma once

#include "platform/kivapppowernotifier.h"

#include <QString>

namespace TavrimelApp {

// What the program does on a power event: the run manager's flags and calls, and its log line.
struct KivAppPowerResponse
{
    // -1 leaves the flag as it is, else its new value.
    int lidOpen = -1;
    int monitorOn = -1;
    bool sleep = false;
    bool resume = false;
    // Show the window again as the run manager keeps it (only once the start-up wait is over).
    bool reapplyShowType = false;
    QString logText;
    // 0 debug, 1 warning.
    int logLevel = 0;
};

KivAppPowerResponse powerResponse(KivAppPowerEvent event, bool daemonWaitIdle);

} // namespace TavrimelApp
