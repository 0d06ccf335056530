#pragma once

#include <functional>

// Where supervision's crash codes go: the run manager installs its crash-notice signal here
// while it runs, so a code raised on the supervision thread reaches it as its own signal.
// Without a receiver a code is only logged.
using KivSupervisionCrashReceiver = std::function<void(int code)>;

void setSupervisionCrashReceiver(KivSupervisionCrashReceiver receiver);
void raiseSupervisionCrashNotice(int code);
