/*
 * Declares the calls by which a host starts and stops the daemon, reads the known lights and sends
 * commands to them. The commands come in two families: one takes a client and returns the
 * request's key, the other sends without a client and returns nothing. Both end in the same
 * request entry, and SendKivRequest_JsonValue reaches it with text the caller wrote. Calls that
 * need the run manager bring it up themselves, so starting first is optional, while disposing
 * should come last.
 */
#pragma once

// The exports of the light daemon library, called by the daemon host.

#include "tavrimellightinfo.h"

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

#include <list>
#include <string>
#include <utility>

// Default visibility on both sides of the library's boundary.
#define KIVDAEMONLIB_EXPORT Q_DECL_EXPORT

namespace KivDaemonLib {

using RequestKey = char[32];

KIVDAEMONLIB_EXPORT bool Init_KivDaemon();
// Deletes the run manager after waiting for exports under way. A later export that needs the
// manager makes a new one, so stop the other callers first if the daemon is to stay down.
KIVDAEMONLIB_EXPORT void Dispose_KivDaemon();

// Adds to lights, so pass an empty list to get the topology alone.
KIVDAEMONLIB_EXPORT void GetTavrimelTopology(std::list<Tavrimel::TavrimelInfo> &lights, bool readyOnly);
KIVDAEMONLIB_EXPORT void GetTavrimelTopologyQ(QList<Tavrimel::TavrimelInfo> &lights, bool readyOnly);
KIVDAEMONLIB_EXPORT void GetTavrimelTopologyQ(QJsonObject &topology, bool readyOnly);

// For the background light "power" gives "bg_power"; for other light types the key comes back
// unchanged.
KIVDAEMONLIB_EXPORT QString ParseLightTypeJsonKey(const QString &key, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType);
KIVDAEMONLIB_EXPORT QString ParseMainJsonKey(const QString &key, bool main);
KIVDAEMONLIB_EXPORT QPair<int, int> ParseTavrimelDeviceAndLightType(const QString &model, const QString &support);
KIVDAEMONLIB_EXPORT std::pair<int, int> ParseTavrimelDeviceAndLightType(const std::string &model,
                                                                        const std::string &support);

// key receives the 32 characters that identify this request. It is written only when the request
// is taken in, so set it to zeros beforehand to tell a dropped request from an accepted one.
KIVDAEMONLIB_EXPORT void SendKivRequest_JsonValue(Tavrimel::IKivDaemonRequestClient *client, const char *request,
                                                  RequestKey &key);
KIVDAEMONLIB_EXPORT void SendKivRequest_JsonValue(Tavrimel::IKivDaemonRequestClient *client, const char *request);

KIVDAEMONLIB_EXPORT void SendKivRequest_SetPower(Tavrimel::IKivDaemonRequestClient *client, const std::string &did,
                                                 Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, bool on, const char *effect,
                                                 int duration, RequestKey &key);
KIVDAEMONLIB_EXPORT void SendKivRequest_SetSceneColor(Tavrimel::IKivDaemonRequestClient *client, const std::string &did,
                                                      Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, unsigned int rgb,
                                                      int bright, const char *effect, int duration, RequestKey &key);
KIVDAEMONLIB_EXPORT void SendKivRequest_setSceneCT(Tavrimel::IKivDaemonRequestClient *client, const std::string &did,
                                                   Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, unsigned int ct, int bright,
                                                   const char *effect, int duration, RequestKey &key);
KIVDAEMONLIB_EXPORT void SendKivRequest_setSceneCF(Tavrimel::IKivDaemonRequestClient *client, const std::string &did,
                                                   Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, Tavrimel::TavrimelCfInfo flow,
                                                   RequestKey &key);

// From here on the commands take no client and hand back no key; use the forms above when the
// result matters.
KIVDAEMONLIB_EXPORT void SendKivRequest_SetPower(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, bool on,
                                                 const char *effect, int duration);
KIVDAEMONLIB_EXPORT void SendKivRequest_SetSceneColor(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                                                      unsigned int rgb, int bright, const char *effect, int duration);
KIVDAEMONLIB_EXPORT void SendKivRequest_setSceneCT(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                                                   unsigned int ct, int bright, const char *effect, int duration);
KIVDAEMONLIB_EXPORT void SendKivRequest_setSceneCF(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                                                   Tavrimel::TavrimelCfInfo flow);

// colors must point to at least count values; they are read only during the call.
KIVDAEMONLIB_EXPORT void SendKivRequest_SetSegmentRgbColor(const std::string &did, unsigned int *colors, int count);
// Each pair is a colour and the number of LEDs in a row that show it.
KIVDAEMONLIB_EXPORT void SendKivRequest_SetSegmentRgbColorEX(const std::string &did,
                                                             const std::list<std::pair<unsigned int, int>> &runs);
// Every colour covers ledsPerColor LEDs: two colours with 3 set six LEDs.
KIVDAEMONLIB_EXPORT void SendKivRequest_SetSegmentRgbColorEX(const std::string &did, unsigned int *colors, int count,
                                                             int ledsPerColor);
KIVDAEMONLIB_EXPORT void SendKivRequest_ActiveFxMode(const std::string &did, Tavrimel::st_kivFxModeParam *params,
                                                     int count);
KIVDAEMONLIB_EXPORT void SendKivRequest_DeActiveFxMode(const std::string &did);

// Adds to ips without clearing it.
KIVDAEMONLIB_EXPORT void getLocalIps(QList<QString> &ips);

} // namespace KivDaemonLib
