/*
 * Turns topology JSON into light records. The byte-array and value overloads only get hold of a
 * JSON object and pass it to the object overload. The topology reader takes the nodes one by one
 * through the info reader, which fills the common fields, the main light and, for lights that have
 * one, the background light under prefixed keys. The info and topology readers answer failure with
 * false, and exceptions met while reading an object become false too.
 */
#include "tavrimeltopologyreader.h"

#include "kivqtlogger.h"
#include "qtcommonlib.h"

#include <QJsonArray>

#include <limits>
#include <vector>

namespace Tavrimel {

QString ParseLightTypeJsonKey(const QString &key, ETAVRIMEL_LIGHTTYPE lightType)
{
    return withLightTypePrefix(key, lightType);
}

namespace {

const QString kInvalidInfo = QStringLiteral("ParseTavrimelInfoFromJson faild : invalid format");
const QString kInvalidTopology = QStringLiteral("ParseTavrimelToplogyFromJson faild : invalid format");

// An integer that does not fit the setter's type is held at the type's bound instead of wrapping.
template <typename T>
T boundedInt(const QJsonValue &value)
{
    // A missing key or a value that is not a number gives 0 here. For uint8_t, 300 then becomes
    // 255 and -5 becomes 0; the qint64 comparisons avoid mixing signed and unsigned for uint32_t.
    const qint64 number = value.toInt();
    if (number < qint64(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    if (number > qint64(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    return static_cast<T>(number);
}

std::string utf8Text(const QJsonValue &value) { return value.toString().toStdString(); }

std::vector<int> tesselTypes(const QJsonValue &value)
{
    std::vector<int> types;
    const QJsonArray array = value.toArray();
    for (const QJsonValue &item : array) {
        const int type = item.toInt();
        // Zero ends the list: [3, 5, 0, 7] gives 3 and 5. An item that is not a number reads as 0
        // and ends it as well.
        if (type == 0)
            break;
        types.push_back(type);
    }
    return types;
}

void readNode(const QJsonObject &json, TavrimelInfo &info)
{
    info.setName(utf8Text(json.value(QStringLiteral("name"))));
    info.setId(boundedInt<uint16_t>(json.value(QStringLiteral("id"))));
    info.setDid(utf8Text(json.value(QStringLiteral("did"))));
    info.setModel(utf8Text(json.value(QStringLiteral("model"))));
    info.setIp(utf8Text(json.value(QStringLiteral("ip"))));
    info.setSupport(utf8Text(json.value(QStringLiteral("support"))));
    // Both types must be set before the hasLightType and hasDeviceType checks below, which decide
    // whether the background and tessel fields are read.
    info.setDeviceType(json.value(QStringLiteral("device_type")).toInt());
    info.setLightType(json.value(QStringLiteral("light_type")).toInt());
    ParseTavrimelActionInfoFromJson(json, info.getActionInfo(0), ETAVRIMEL_LIGHTTYPE_MAIN);
    if (info.hasLightType(LIGHT_TYPE_BG)) {
        ParseTavrimelActionInfoFromJson(json, info.getLightActionInfo(ETAVRIMEL_LIGHTTYPE_BG), ETAVRIMEL_LIGHTTYPE_BG);
        info.setBgProact(json.value(QStringLiteral("bg_proact")).toInt() != 0);
    }
    info.setStripLength(json.value(QStringLiteral("strip_lenth")).toInt());
    if (info.hasDeviceType(DEVICE_TYPE_TESSEL)) {
        info.setRotationAngle(json.value(QStringLiteral("rotation_angle")).toInt());
        info.setTesselTopology(tesselTypes(json.value(QStringLiteral("tessel_topology"))));
    }
    info.setAllowCtrl(json.value(QStringLiteral("allowctrl")).toInt());
    info.setRegistered(json.value(QStringLiteral("registered")).toBool());
    info.setConnected(json.value(QStringLiteral("connected")).toBool());
}

} // namespace

void ParseTavrimelActionInfoFromJson(const QJsonObject &json, TavrimelActionInfo *info, ETAVRIMEL_LIGHTTYPE lightType)
{
    if (!info)
        return;
    // For the background light "bright" is looked up as "bg_bright", so one list of fields serves
    // both lights.
    const auto value = [&json, lightType](const char *key) {
        return json.value(ParseLightTypeJsonKey(QString::fromLatin1(key), lightType));
    };
    // Exactly "on" means on; other text or a missing key means off.
    info->setPower(value("power").toString() == QLatin1String("on"));
    info->setBright(boundedInt<uint8_t>(value("bright")));
    info->setColorMode(value("color_mode").toInt());
    info->setRgb(boundedInt<uint32_t>(value("rgb")));
    info->setCt(boundedInt<uint32_t>(value("ct")));
    info->setMaxCt(boundedInt<uint32_t>(value("max_ct")));
    info->setMinCt(boundedInt<uint32_t>(value("min_ct")));
    info->setHue(boundedInt<uint16_t>(value("hue")));
    info->setSat(boundedInt<uint8_t>(value("sat")));
}

bool ParseTavrimelInfoFromJson(const QByteArray &json, TavrimelInfo &info)
{
    QJsonObject object;
    if (!KivQtCommonLib::parseJsonObjectFromByteArray(json, object))
        return false;
    return ParseTavrimelInfoFromJson(object, info);
}

bool ParseTavrimelInfoFromJson(const QJsonObject &json, TavrimelInfo &info)
{
    // An exception leaves the fields set so far in info, so after false its content is not to be
    // relied on.
    try {
        readNode(json, info);
        return true;
    } catch (...) {
        KIV_LOG_ERROR(QStringLiteral("ParseTavrimelInfoFromJson faild"));
        return false;
    }
}

bool ParseTavrimelInfoFromJson(const QJsonValue &json, TavrimelInfo &info)
{
    if (!json.isObject()) {
        KIV_LOG_ERROR(kInvalidInfo);
        return false;
    }
    return ParseTavrimelInfoFromJson(json.toObject(), info);
}

bool ParseTavrimelToplogyFromJson(const QByteArray &json, QList<TavrimelInfo> &topology)
{
    QJsonObject object;
    if (!KivQtCommonLib::parseJsonObjectFromByteArray(json, object))
        return false;
    return ParseTavrimelToplogyFromJson(object, topology);
}

bool ParseTavrimelToplogyFromJson(const QJsonObject &json, QList<TavrimelInfo> &topology)
{
    // Cleared before the checks, so a refusal below does not leave old lights behind.
    topology.clear();
    // A nodes value that is not an array passes this check and gives an empty topology with true.
    if (!json.contains(QStringLiteral("method")) || !json.contains(QStringLiteral("nodes"))
        || json.value(QStringLiteral("method")) != QJsonValue(QStringLiteral("get.topology"))) {
        KIV_LOG_ERROR(kInvalidTopology);
        return false;
    }
    try {
        QList<TavrimelInfo> kept;
        const QJsonArray nodes = json.value(QStringLiteral("nodes")).toArray();
        // A node that cannot be read is skipped without failing the rest: of three nodes with one
        // plain string among them, two are kept and the result is true.
        for (const QJsonValue &node : nodes) {
            TavrimelInfo info;
            if (ParseTavrimelInfoFromJson(node, info))
                kept.append(info);
        }
        topology.append(kept);
        return true;
    } catch (...) {
        topology.clear();
        KIV_LOG_ERROR(QStringLiteral("ParseTavrimelToplogyFromJson faild"));
        return false;
    }
}

bool ParseTavrimelToplogyFromJson(const QJsonValue &json, QList<TavrimelInfo> &topology)
{
    // This refusal leaves topology as it was; the clearing happens in the object overload.
    if (!json.isObject()) {
        KIV_LOG_ERROR(kInvalidTopology);
        return false;
    }
    return ParseTavrimelToplogyFromJson(json.toObject(), topology);
}

} // namespace Tavrimel
