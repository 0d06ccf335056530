#pragma once

// The client side of the light daemon: the only way the programs control lights and learn
// about them. Call Init_KivDaemonConnect first and Dispose_KivDaemonConnect last; the other
// functions may run on any thread, also while another thread calls those two.

#include "kivdaemonconnectexport.h"
#include "tavrimellight/tavrimellightinfo.h"
#include "tavrimeltopologyreader.h"

#include <list>
#include <map>
#include <string>
#include <utility>

namespace KivDaemonConnectLib {

// Life cycle and state.
KIVDAEMONCONNECT_EXPORT bool Init_KivDaemonConnect(bool writeDiscoverState);
KIVDAEMONCONNECT_EXPORT void Dispose_KivDaemonConnect();
KIVDAEMONCONNECT_EXPORT bool Check_DaemonConnectState();
KIVDAEMONCONNECT_EXPORT bool isKivDaemonConnecting();
KIVDAEMONCONNECT_EXPORT bool BeginTavrimelDiscover(int seconds);

// Topology: appends a copy of every light to the list.
KIVDAEMONCONNECT_EXPORT bool GetTavrimelTopology(std::list<Tavrimel::TavrimelInfo> &lights);
// True while changes the daemon accepted could not be saved to its light cache (whose file is
// written to `file`): they are lost when the daemon ends unless a later save succeeds.
KIVDAEMONCONNECT_EXPORT bool GetUnsavedLightCache(std::string &file);

// Control requests; dropped while the daemon is unreachable.
KIVDAEMONCONNECT_EXPORT void SetPower(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, bool on,
                                      Tavrimel::ETAVRIMEL_EFFECT effect, int duration);
KIVDAEMONCONNECT_EXPORT void SetBright(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                                       unsigned char bright, Tavrimel::ETAVRIMEL_EFFECT effect, int duration);
KIVDAEMONCONNECT_EXPORT void SetColorTemprature(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                                                unsigned int ct, Tavrimel::ETAVRIMEL_EFFECT effect, int duration);
KIVDAEMONCONNECT_EXPORT void SetRgbColor(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                                         unsigned int rgb, Tavrimel::ETAVRIMEL_EFFECT effect, int duration);
KIVDAEMONCONNECT_EXPORT void SetSceneRgbColor(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                                              unsigned int rgb, unsigned char bright,
                                              Tavrimel::ETAVRIMEL_EFFECT effect, int duration);
KIVDAEMONCONNECT_EXPORT void SetSceneColorTemprature(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                                                     unsigned int ct, unsigned char bright,
                                                     Tavrimel::ETAVRIMEL_EFFECT effect, int duration);
KIVDAEMONCONNECT_EXPORT void SetSceneColorFlow(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                                               Tavrimel::TavrimelCfInfo flow);
KIVDAEMONCONNECT_EXPORT void StartColorFlow(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                                            Tavrimel::TavrimelCfInfo flow);
KIVDAEMONCONNECT_EXPORT void StopColorFlow(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType);
KIVDAEMONCONNECT_EXPORT void SetName(const std::string &did, const char *name);
KIVDAEMONCONNECT_EXPORT void SetIP(const std::string &did, const char *address);
KIVDAEMONCONNECT_EXPORT void SetAllowCtrlFlag(const std::string &did, int flags);
KIVDAEMONCONNECT_EXPORT void SetRegisteredFlag(const std::string &did, bool registered);
KIVDAEMONCONNECT_EXPORT void DiscoverDeviceByIP(const char *address);
KIVDAEMONCONNECT_EXPORT void setSegmentRgbColor(const std::string &did, unsigned int *colors, int count);
KIVDAEMONCONNECT_EXPORT void setSegmentRgbColorEX(const std::string &did,
                                                  const std::list<std::pair<unsigned int, int>> &runs);
KIVDAEMONCONNECT_EXPORT void setSegmentRgbColorEX(const std::string &did, unsigned int *colors, int count,
                                                  int ledsPerColor);
KIVDAEMONCONNECT_EXPORT void setMusicData(const std::list<std::string> &dids, int syncTick, int level,
                                          unsigned char *spectrum, int count);
KIVDAEMONCONNECT_EXPORT void activeFxMode(const std::map<std::string, std::list<Tavrimel::st_kivFxModeParam>> &modes);
KIVDAEMONCONNECT_EXPORT void deactiveFxMode(const std::list<std::string> &dids);

// Raw relay of a request the client wrote; its reply reaches client->onRequestResult under
// the 32-character key written into `key`.
KIVDAEMONCONNECT_EXPORT void SendKivRequest_JsonValue(Tavrimel::IKivDaemonRequestClient *client, const char *request,
                                                      char (&key)[32]);
KIVDAEMONCONNECT_EXPORT void SendKivRequest_JsonValue(Tavrimel::IKivDaemonRequestClient *client, const char *request);

} // namespace KivDaemonConnectLib
