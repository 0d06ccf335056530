#pragma once

// Readers of the "get.topology" text that the daemon host publishes.

#include "kivdaemonconnectexport.h"
#include "tavrimellight/tavrimellightinfo.h"

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>

namespace Tavrimel {

// "bg_" in front of a key or method name for the background light; the key unchanged for any
// other light type.
KIVDAEMONCONNECT_EXPORT QString ParseLightTypeJsonKey(const QString &key, ETAVRIMEL_LIGHTTYPE lightType);

KIVDAEMONCONNECT_EXPORT void ParseTavrimelActionInfoFromJson(const QJsonObject &json, TavrimelActionInfo *info,
                                                             ETAVRIMEL_LIGHTTYPE lightType);

KIVDAEMONCONNECT_EXPORT bool ParseTavrimelInfoFromJson(const QByteArray &json, TavrimelInfo &info);
KIVDAEMONCONNECT_EXPORT bool ParseTavrimelInfoFromJson(const QJsonObject &json, TavrimelInfo &info);
KIVDAEMONCONNECT_EXPORT bool ParseTavrimelInfoFromJson(const QJsonValue &json, TavrimelInfo &info);

KIVDAEMONCONNECT_EXPORT bool ParseTavrimelToplogyFromJson(const QByteArray &json, QList<TavrimelInfo> &topology);
KIVDAEMONCONNECT_EXPORT bool ParseTavrimelToplogyFromJson(const QJsonObject &json, QList<TavrimelInfo> &topology);
KIVDAEMONCONNECT_EXPORT bool ParseTavrimelToplogyFromJson(const QJsonValue &json, QList<TavrimelInfo> &topology);

} // namespace Tavrimel
