#pragma once

#include "tavrimellight/tavrimellightinfo.h"

#include <list>
#include <map>
#include <string>

namespace KivDesktopCapturer {

// The daemon connection library's exports that the capture program sends its commands through,
// under the library's own names. The program uses the process's forwarder (library()); tests
// hand a recording stand-in to the classes instead. Every call may run on any thread.
class DaemonExports
{
public:
    virtual ~DaemonExports() = default;

    // Appends a copy of every light; false, appending nothing, while no topology is known.
    virtual bool GetTavrimelTopology(std::list<Tavrimel::TavrimelInfo> &lights) = 0;
    virtual void SetPower(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, bool on,
                          Tavrimel::ETAVRIMEL_EFFECT effect, int duration) = 0;
    virtual void SetSceneRgbColor(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, unsigned int rgb,
                                  unsigned char bright, Tavrimel::ETAVRIMEL_EFFECT effect, int duration) = 0;
    // Nothing is sent for an empty map or list.
    virtual void activeFxMode(const std::map<std::string, std::list<Tavrimel::st_kivFxModeParam>> &modes) = 0;
    virtual void deactiveFxMode(const std::list<std::string> &dids) = 0;
    virtual void setMusicData(const std::list<std::string> &dids, int syncTick, int level,
                              const unsigned char *spectrum, int count) = 0;
    virtual void setSegmentRgbColor(const std::string &did, const unsigned int *colors, int count) = 0;
    // Equal neighbours are merged into runs of ledsPerColor LEDs each.
    virtual void setSegmentRgbColorEX(const std::string &did, const unsigned int *colors, int count,
                                      int ledsPerColor) = 0;

    // The forwarder to KivDaemonConnectLib, one per process.
    static DaemonExports &library();
};

} // namespace KivDesktopCapturer
