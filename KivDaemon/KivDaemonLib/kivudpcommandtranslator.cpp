/*
 * Rewrites one set command into the method and parameters that go to the light. translate reads
 * the light type from the method's prefix and picks a path from its ending: toggles go through
 * toggle and setPower, "color" and "ct" scenes through their own builders, and the rest passes
 * unchanged. A builder checks the record first and fills `out` only when it returns true. The
 * object keeps no power state of its own, so the caller passes in the last commanded power.
 */
#include "kivudpcommandtranslator.h"

#include "kivqtlogger.h"
#include "kivjsonnumber.h"

namespace KivDaemonLib {

using Tavrimel::withLightTypePrefix;

namespace {

QString lightKey(const QString &key, int lightType)
{
    return withLightTypePrefix(key, static_cast<Tavrimel::ETAVRIMEL_LIGHTTYPE>(lightType));
}

} // namespace

KivUdpCommandTranslator::KivUdpCommandTranslator(const Tavrimel::TavrimelInfo &record, const QString &did)
    : record(record), did(did)
{
}

int KivUdpCommandTranslator::lightTypeOf(const QString &method)
{
    return method.startsWith(QLatin1String("bg_")) ? Tavrimel::ETAVRIMEL_LIGHTTYPE_BG
                                                    : Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN;
}

bool KivUdpCommandTranslator::translate(const QString &method, const QJsonArray &params, int commandedPower,
                                        Command &out) const
{
    const int lightType = lightTypeOf(method);
    // Matching the ending takes "toggle" and "bg_toggle" alike; the prefix already went into
    // lightType.
    if (method.endsWith(QLatin1String("toggle")))
        return toggle(lightType, commandedPower, out);
    if (method.endsWith(QLatin1String("set_scene"))) {
        // Scene parameters are read as kind, value, brightness, duration, effect. In a short array
        // QJsonArray::at past the end gives an undefined value, so a missing kind reads as an
        // empty text and matches neither scene.
        const QString kind = params.at(0).toString();
        // Keeps the low byte only: 300 becomes 44 and is not capped at 255.
        const quint8 bright = quint8(jsonUInt(params.at(2)) & 0xFF);
        const QString effect = params.at(4).toString();
        const int duration = jsonInt(params.at(3));
        if (kind == QLatin1String("color"))
            return setSceneColor(jsonUInt(params.at(1)), bright, effect, duration, lightType, out);
        if (kind == QLatin1String("ct"))
            return setSceneCt(jsonInt(params.at(1)), bright, effect, duration, lightType, out);
    }
    // Scenes of another kind land here too, and no light type is checked on this path.
    out = Command{method, params};
    return true;
}

bool KivUdpCommandTranslator::setPower(bool on, const QString &effect, int duration, int lightType, Command &out) const
{
    if (!record.hasLightType(lightType))
        return false;
    QJsonArray params{on ? QStringLiteral("on") : QStringLiteral("off")};
    // The parameters are positional, so a duration can only follow an effect, and one of zero or
    // less is left out: off, "sudden", 0 gives ["off", "sudden"].
    if (!effect.trimmed().isEmpty()) {
        params.append(effect);
        if (duration > 0)
            params.append(duration);
    }
    out = Command{lightKey(QStringLiteral("set_power"), lightType), params};
    return true;
}

bool KivUdpCommandTranslator::setSceneColor(quint32 color, quint8 bright, const QString &effect, int duration,
                                            int lightType, Command &out) const
{
    if (!record.hasLightType(lightType)) {
        KIV_LOG_ERROR(QStringLiteral("[%1]sendCtrlMsg_set_scene_color failed, is not allowed lightType[%2]")
                          .arg(did)
                          .arg(lightType));
        return false;
    }
    if (record.hasDeviceType(Tavrimel::DEVICE_TYPE_NORV) && lightType != Tavrimel::ETAVRIMEL_LIGHTTYPE_BG) {
        KIV_LOG_ERROR(QStringLiteral("[%1]sendCtrlMsg_set_scene_color failed, norv device is only bg enable rgb[lightType:%2]")
                          .arg(did)
                          .arg(lightType));
        return false;
    }
    // QJsonValue has no unsigned constructor; qint64 holds the whole quint32 range without a sign
    // change. Here the duration comes before the effect, the reverse of set_power.
    out = Command{lightKey(QStringLiteral("set_scene"), lightType),
                  QJsonArray{QStringLiteral("color"), qint64(color), int(bright), duration, effect}};
    return true;
}

bool KivUdpCommandTranslator::setSceneCt(int ct, quint8 bright, const QString &effect, int duration, int lightType,
                                         Command &out) const
{
    if (!record.hasLightType(lightType)) {
        KIV_LOG_ERROR(QStringLiteral("[%1]sendCtrlMsg_set_scene_ct failed, is not allowed lightType[%2]")
                          .arg(did)
                          .arg(lightType));
        return false;
    }
    // One matching bit of the mask is enough to refuse the scene.
    if (record.getDeviceType() & (8 | Tavrimel::DEVICE_TYPE_TESSEL | Tavrimel::DEVICE_TYPE_PELIN)) {
        KIV_LOG_ERROR(QStringLiteral("[%1]sendCtrlMsg_set_scene_ct failed, device is only enable rgb").arg(did));
        return false;
    }
    out = Command{lightKey(QStringLiteral("set_scene"), lightType),
                  QJsonArray{QStringLiteral("ct"), ct, int(bright), duration, effect}};
    return true;
}

bool KivUdpCommandTranslator::toggle(int lightType, int commandedPower, Command &out) const
{
    if (!record.hasLightType(lightType))
        return false;
    bool power;
    if (commandedPower == 0 || commandedPower == 1) {
        power = commandedPower == 1;
    } else {
        const Tavrimel::TavrimelActionInfo *action =
            record.getLightActionInfo(static_cast<Tavrimel::ETAVRIMEL_LIGHTTYPE>(lightType));
        // A light without action info counts as off, so its toggle switches it on. With
        // commandedPower 1 the result is "off", whatever the light last reported.
        power = action && action->getPower();
    }
    return setPower(!power, QStringLiteral("sudden"), 0, lightType, out);
}

} // namespace KivDaemonLib
