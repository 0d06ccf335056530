#pragma once

namespace TavrimelApp {

// What a widget that offers, starts or stops a playing mode needs of the run manager. Widgets
// get it when they are made; null stands for a program without a run manager, where no mode
// has lights and nothing plays.
class IKivAppPlayingModes
{
public:
    virtual ~IKivAppPlayingModes() = default;
    virtual bool startPlaying(int ctrlFlag, bool showTip) = 0;
    virtual bool stopPlaying(int ctrlFlag, bool closeCover) = 0;
    // Whether a mode has registered lights to drive.
    virtual bool hasPlayingDevices(int ctrlFlag) = 0;
    // A start-up mode without lights to drive becomes 0.
    virtual void checkAppModeStartup() = 0;
};

// Whether the system is asleep, for widgets that check something periodically and rest then.
class IKivAppSystemSleep
{
public:
    virtual ~IKivAppSystemSleep() = default;
    virtual bool isSystemSleep() const = 0;
};

} // namespace TavrimelApp
