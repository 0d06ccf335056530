/*
 * Turns a power event into a record of what to do, without doing any of it. Each case starts from
 * a record that holds the log line and then sets the flags the event changes; the rest keep the
 * struct's defaults, so a lid event leaves the monitor flag at -1.
 */
#include "kivapppowerresponse.h"

namespace TavrimelApp {

namespace {

constexpr int Debug = 0;
constexpr int Warning = 1;

KivAppPowerResponse logged(const char *text, int level)
{
    KivAppPowerResponse response;
    response.logText = QString::fromLatin1(text);
    response.logLevel = level;
    return response;
}

} // namespace

KivAppPowerResponse powerResponse(KivAppPowerEvent event, bool daemonWaitIdle)
{
    KivAppPowerResponse response;
    switch (event) {
    case KivAppPowerEvent::LidOpen:
        // This replaces the whole record, so the flags must be set after it: set before, lidOpen
        // would fall back to -1.
        response = logged("lid switch to open", Debug);
        response.lidOpen = 1;
        break;
    case KivAppPowerEvent::LidClosed:
        response = logged("lid switch to close", Debug);
        response.lidOpen = 0;
        break;
    case KivAppPowerEvent::DisplayOff:
        response = logged("The display is off", Warning);
        response.monitorOn = 0;
        break;
    case KivAppPowerEvent::DisplayOn:
        response = logged("The display is on", Warning);
        response.monitorOn = 1;
        // No other event looks at daemonWaitIdle; a dimmed display counts as on but does not ask
        // for the window again.
        response.reapplyShowType = daemonWaitIdle;
        break;
    case KivAppPowerEvent::DisplayDimmed:
        response = logged("The display is dimmed", Debug);
        response.monitorOn = 1;
        break;
    case KivAppPowerEvent::Suspend:
        response = logged("recive system sleep msg", Warning);
        response.sleep = true;
        break;
    case KivAppPowerEvent::Resume:
        response = logged("recive system wake up msg", Warning);
        response.resume = true;
        break;
    }
    return response;
}

} // namespace TavrimelApp
