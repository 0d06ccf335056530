#pragma once

#include "tavrimellightinfo.h"

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <list>
#include <string>
#include <utility>

namespace KivDaemonLib {

// Builds the daemon requests of the command exports: one light command to one did, as the
// framed JSON text that the request entry takes.
class KivDaemonRequestBuilder
{
public:
    using LedRuns = std::list<std::pair<unsigned int, int>>;

    static QByteArray lightCommand(const QString &method, const std::string &did, const QJsonArray &params);

    static QByteArray setPower(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, bool on,
                               const char *effect, int duration);
    static QByteArray setSceneColor(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, unsigned int rgb,
                                    int bright, const char *effect, int duration);
    static QByteArray setSceneCT(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, unsigned int ct,
                                 int bright, const char *effect, int duration);
    static QByteArray setSceneCF(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                                 const Tavrimel::TavrimelCfInfo &flow);
    static QByteArray setSegmentRgb(const std::string &did, const unsigned int *colors, int count);
    static QByteArray updateLeds(const std::string &did, const LedRuns &runs);
    static QByteArray updateLeds(const std::string &did, const unsigned int *colors, int count, int ledsPerColor);
    static QByteArray activateFxMode(const std::string &did, const Tavrimel::st_kivFxModeParam *params, int count);
    static QByteArray deactivateFxMode(const std::string &did);

    // The per-LED colour bytes (red, green, blue per LED) in standard Base64.
    static QByteArray encodeLedRuns(const LedRuns &runs);
};

} // namespace KivDaemonLib
