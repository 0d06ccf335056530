/*
 * Builds the JSON text of commands that each address one light. The public builders choose a
 * method name and a parameter array, and lightCommand wraps both in the common request object.
 * Parameters are positional, so their order and number are part of the format and differ between
 * methods. Nothing is stored between calls, and input such as a null array gives a command with
 * empty parameters instead of an error.
 */
#include "kivdaemonrequestbuilder.h"

#include "qtcommonlib.h"

#include <QJsonObject>

#include <algorithm>

namespace KivDaemonLib {

namespace {

constexpr int MaxFxSpeed = 255;
constexpr int MaxFxPercent = 100;

// A null effect becomes empty text, so the parameter keeps its place in the array.
QString effectText(const char *effect)
{
    return QString::fromUtf8(effect ? effect : "").trimmed();
}

// Colours stay unsigned on the wire; a 32-bit value does not fit a JSON int of Qt's.
QJsonValue colorValue(unsigned int color) { return QJsonValue(qint64(color)); }

QString typedMethod(const char *method, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType)
{
    return Tavrimel::withLightTypePrefix(QString::fromLatin1(method), lightType);
}

// Speed and percent are left out unless above 0 and are capped from above: a speed of 400 is sent
// as 255, while 0 or -1 sends no speed key at all. An empty palette is left out likewise.
QJsonObject fxModeObject(const Tavrimel::st_kivFxModeParam &param)
{
    QJsonObject object{{QStringLiteral("mode"), QString::fromStdString(param.mode)}};
    if (param.speed > 0)
        object.insert(QStringLiteral("speed"), std::min(param.speed, MaxFxSpeed));
    if (param.percent > 0)
        object.insert(QStringLiteral("percent"), std::min(param.percent, MaxFxPercent));
    if (!param.palatte.empty()) {
        QJsonArray palette;
        for (const unsigned int color : param.palatte)
            palette.append(colorValue(color));
        object.insert(QStringLiteral("palatte"), palette);
    }
    return object;
}

} // namespace

QByteArray KivDaemonRequestBuilder::lightCommand(const QString &method, const std::string &did, const QJsonArray &params)
{
    // The did is trimmed, so blanks around it do not keep it from matching a light.
    const QJsonObject node{{QStringLiteral("did"), QString::fromStdString(did).trimmed()},
                           {QStringLiteral("params"), params}};
    // The id is 1 in every command and cannot tell requests apart; the key that enterRequest makes
    // does that.
    const QJsonObject request{{QStringLiteral("id"), 1},
                              {QStringLiteral("method"), method},
                              {QStringLiteral("nodes"), QJsonArray{node}}};
    return KivQtCommonLib::serilizeJsonObjectToByteArray(request);
}

QByteArray KivDaemonRequestBuilder::setPower(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, bool on,
                                             const char *effect, int duration)
{
    // Here the effect stands before the duration; in the scene commands below it comes after.
    return lightCommand(typedMethod("set_power", lightType), did,
                        QJsonArray{on ? QStringLiteral("on") : QStringLiteral("off"), effectText(effect), duration});
}

QByteArray KivDaemonRequestBuilder::setSceneColor(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                                                  unsigned int rgb, int bright, const char *effect, int duration)
{
    // Full red at brightness 80 over 500 gives ["color", 16711680, 80, 500, effect]. The first
    // entry tells the kinds of set_scene apart, as colour, ct and flow share the method.
    return lightCommand(typedMethod("set_scene", lightType), did,
                        QJsonArray{QStringLiteral("color"), colorValue(rgb), bright, duration, effectText(effect)});
}

QByteArray KivDaemonRequestBuilder::setSceneCT(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                                               unsigned int ct, int bright, const char *effect, int duration)
{
    // The cast is needed because QJsonValue has no constructor for unsigned int, and the choice
    // among its number types would be ambiguous.
    return lightCommand(typedMethod("set_scene", lightType), did,
                        QJsonArray{QStringLiteral("ct"), qint64(ct), bright, duration, effectText(effect)});
}

QByteArray KivDaemonRequestBuilder::setSceneCF(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                                               const Tavrimel::TavrimelCfInfo &flow)
{
    // The tag goes in before the flow is added, so that it leads the array as "color" and "ct" do.
    QJsonArray params{QStringLiteral("cf")};
    Tavrimel::ParseTavrimelCfInfoToJson(flow, params);
    return lightCommand(typedMethod("set_scene", lightType), did, params);
}

QByteArray KivDaemonRequestBuilder::setSegmentRgb(const std::string &did, const unsigned int *colors, int count)
{
    QJsonArray params;
    // The null test sits in the loop condition, so a null array or a count of 0 or less just
    // yields no colours.
    for (int i = 0; colors && i < count; ++i)
        params.append(colorValue(colors[i]));
    return lightCommand(QStringLiteral("set_segment_rgb"), did, params);
}

QByteArray KivDaemonRequestBuilder::updateLeds(const std::string &did, const LedRuns &runs)
{
    return lightCommand(QStringLiteral("update_leds"), did, QJsonArray{QString::fromLatin1(encodeLedRuns(runs))});
}

QByteArray KivDaemonRequestBuilder::updateLeds(const std::string &did, const unsigned int *colors, int count,
                                               int ledsPerColor)
{
    LedRuns runs;
    // Each colour becomes a run of its own, equal neighbours included. Two colours with
    // ledsPerColor 3 give six LEDs, thus 18 bytes and 24 Base64 characters.
    for (int i = 0; colors && i < count; ++i)
        runs.emplace_back(colors[i], ledsPerColor);
    return updateLeds(did, runs);
}

QByteArray KivDaemonRequestBuilder::activateFxMode(const std::string &did, const Tavrimel::st_kivFxModeParam *params,
                                                   int count)
{
    QJsonArray modes;
    // The mode objects are themselves the parameters, one entry per mode in the caller's order.
    for (int i = 0; params && i < count; ++i)
        modes.append(fxModeObject(params[i]));
    return lightCommand(QStringLiteral("activate_fx_mode"), did, modes);
}

QByteArray KivDaemonRequestBuilder::deactivateFxMode(const std::string &did)
{
    return lightCommand(QStringLiteral("deactivate_fx_mode"), did, QJsonArray());
}

QByteArray KivDaemonRequestBuilder::encodeLedRuns(const LedRuns &runs)
{
    QByteArray bytes;
    for (const auto &run : runs) {
        uint8_t rgb[3];
        Tavrimel::TavrimelActionInfo::splitRgb(run.first, &rgb[0], &rgb[1], &rgb[2]);
        // Repeats the colour once per LED: the run (0xFF0000, 2) gives FF 00 00 FF 00 00, encoded
        // as "/wAA/wAA". A run length of 0 or less adds nothing. The total is a multiple of three
        // bytes, so the Base64 text has no padding.
        for (int i = 0; i < run.second; ++i)
            bytes.append(reinterpret_cast<const char *>(rgb), 3);
    }
    return bytes.toBase64();
}

} // namespace KivDaemonLib
