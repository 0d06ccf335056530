/*
 * Models a light as a TavrimelInfo that owns one action state, or two when it has a background
 * light, and a list of Tessel nodes. The setters hold many reported numbers within range, and
 * changing the model or light type also updates what depends on it. Free functions turn a colour
 * flow into JSON, prefix key names and derive the type bits from the model and support text.
 * Nothing here locks, so an object shared between threads needs outside protection.
 */
#pragma once

// Value types describing one light and its state. Header-only: every deliverable that
// includes it carries its own copy of the code, so nothing here is exported.

#include <QJsonArray>
#include <QJsonValue>
#include <QPair>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tavrimel {

// The background value equals both LIGHT_TYPE_BG and DEVICE_TYPE_NORV; getColorLightType relies on
// that when it casts a masked bit to this enum.
enum ETAVRIMEL_LIGHTTYPE : int {
    ETAVRIMEL_LIGHTTYPE_MAIN = 0,
    ETAVRIMEL_LIGHTTYPE_BG = 2,
};

enum ETAVRIMEL_EFFECT : int {
    ETAVRIMEL_EFFECT_SUDDEN = 1,
    ETAVRIMEL_EFFECT_SMOOTH = 2,
};

// Device-type bits.
constexpr int DEVICE_TYPE_NORV = 2;
constexpr int DEVICE_TYPE_SEGMENT_RGB = 4;
constexpr int DEVICE_TYPE_LEDS = 8;
constexpr int DEVICE_TYPE_LED_RUNS = 256;
// Two bits, 8 | 256 = 264. hasDeviceType with this mask is true only when both are set.
constexpr int DEVICE_TYPE_UPDATE_LEDS = DEVICE_TYPE_LEDS | DEVICE_TYPE_LED_RUNS;
constexpr int DEVICE_TYPE_TESSEL = 16;
constexpr int DEVICE_TYPE_PELIN = 32;
constexpr int DEVICE_TYPE_FX_MODE = 64;
constexpr int DEVICE_TYPE_MUSIC = 128;

// Light-type bits.
constexpr int LIGHT_TYPE_BG = 2;

// Colour modes a light reports and takes; a running flow and an effect report modes of their own.
constexpr int COLOR_MODE_RGB = 1;
constexpr int COLOR_MODE_CT = 2;
constexpr int COLOR_MODE_HSV = 3;
constexpr int COLOR_MODE_FLOW = 4;
constexpr int COLOR_MODE_EFFECT = 14;

// Modes of a colour-flow step: a colour, a colour temperature, or a pause.
constexpr int FLOW_STEP_COLOR = 1;
constexpr int FLOW_STEP_CT = 2;
constexpr int FLOW_STEP_SLEEP = 7;

// Allow-control bits: which live function may drive the light.
constexpr int ALLOW_CTRL_DESKTOP_CAPTURE = 2;
constexpr int ALLOW_CTRL_AUDIO_CAPTURE = 4;
constexpr int ALLOW_CTRL_CHROMA = 8;
constexpr int ALLOW_CTRL_OVERWOLF = 32;

// State of one light source, main or background. The setters clamp instead of rejecting, so
// brightness, saturation, hue and colour stay within their ranges whatever a caller passes; power,
// colour mode and the flowing flag are stored as given.
class TavrimelActionInfo
{
public:
    bool getPower() const { return power; }
    uint8_t getBright() const { return bright; }
    uint8_t getSat() const { return sat; }
    int32_t getColorMode() const { return color_mode; }
    uint32_t getCt() const { return ct; }
    uint32_t getMaxCt() const { return max_ct; }
    uint32_t getMinCt() const { return min_ct; }
    uint32_t getRgb() const { return rgb; }
    uint16_t getHue() const { return hue; }
    bool isFlowing() const { return flowing; }

    void setPower(bool value) { power = value; }
    void setColorMode(int32_t value) { color_mode = value; }
    void setFlowing(bool value) { flowing = value; }
    // Kept to 1..100: 0 becomes 1 and 150 becomes 100. Darkness is expressed through power, not
    // through a brightness of 0.
    void setBright(uint8_t value) { bright = value == 0 ? 1 : (value > 100 ? 100 : value); }
    void setSat(uint8_t value) { sat = value > 100 ? 100 : value; }
    void setHue(uint16_t value) { hue = value > 359 ? 359 : value; }
    // Caps only the upper end and leaves ct alone. Set both limits before calling setCt, or ct
    // keeps a value clamped to the old ones.
    void setMaxCt(uint32_t value) { max_ct = value > 6500 ? 6500 : value; }
    void setMinCt(uint32_t value) { min_ct = value < 1700 ? 1700 : value; }
    // Clamps to this light's own limits. With min_ct 2700 and max_ct 6500, 2000 becomes 2700 and
    // 7000 becomes 6500.
    void setCt(uint32_t value)
    {
        if (value < min_ct)
            ct = min_ct;
        else if (value > max_ct)
            ct = max_ct;
        else
            ct = value;
    }
    // Kept to 1..0xFFFFFF; black is stored as 1, as makeRgb does too.
    void setRgb(uint32_t value) { rgb = value == 0 ? 1 : (value > 0xFFFFFF ? 0xFFFFFF : value); }

    // A null pointer skips that channel. 0x12AB34 splits into 0x12, 0xAB and 0x34; bits above the
    // lowest 24 are ignored.
    static void splitRgb(uint32_t color, uint8_t *red, uint8_t *green, uint8_t *blue)
    {
        if (red)
            *red = static_cast<uint8_t>((color >> 16) & 0xFF);
        if (green)
            *green = static_cast<uint8_t>((color >> 8) & 0xFF);
        if (blue)
            *blue = static_cast<uint8_t>(color & 0xFF);
    }

    // Inverse of splitRgb except for black: three zeros give 1, which splits back into 0, 0, 1.
    static int makeRgb(uint8_t red, uint8_t green, uint8_t blue)
    {
        const int color = (red << 16) | (green << 8) | blue;
        return color == 0 ? 1 : color;
    }

private:
    bool power = false;
    uint8_t bright = 1;
    uint8_t sat = 0;
    int32_t color_mode = 1;
    uint32_t ct = 1700;
    uint32_t max_ct = 6500;
    uint32_t min_ct = 1700;
    uint32_t rgb = 1;
    uint16_t hue = 0;
    bool flowing = false;
};

// One step of a colour flow. The meaning of value depends on mode (see the FLOW_STEP constants),
// and nothing is clamped here, unlike in TavrimelActionInfo.
class TavrimelFlowTuple
{
public:
    TavrimelFlowTuple() = default;
    TavrimelFlowTuple(uint16_t duration_, int32_t mode_, uint32_t value_, uint8_t bright_)
        : duration(duration_), mode(mode_), value(value_), bright(bright_)
    {
    }

    uint16_t getDuration() const { return duration; }
    int32_t getMode() const { return mode; }
    uint32_t getValue() const { return value; }
    uint8_t getBright() const { return bright; }
    void setBright(uint8_t value_) { bright = value_; }

    uint16_t duration = 50;
    int32_t mode = 1;
    uint32_t value = 1;
    uint8_t bright = 1;
};

// A colour flow: its steps in playing order with a count and an action. setTuples copies the
// vector, so the caller's may change afterwards.
class TavrimelCfInfo
{
public:
    int32_t getCount() const { return count; }
    int32_t getAction() const { return action; }
    const std::vector<TavrimelFlowTuple> &getTuples() const { return tuples; }
    int getTupleCount() const { return static_cast<int>(tuples.size()); }
    void setCount(int value) { count = value; }
    void setAction(int value) { action = value; }
    void setTuples(const std::vector<TavrimelFlowTuple> &value) { tuples = value; }

private:
    int32_t count = 0;
    int32_t action = 0;
    std::vector<TavrimelFlowTuple> tuples;
};

// One Tessel module with the ids of its cells. The ids are fixed at construction; TavrimelInfo
// numbers them across all modules.
class TavrimelTesselNode
{
public:
    TavrimelTesselNode(int32_t type_, std::vector<int32_t> ids_) : type(type_), ids(std::move(ids_)) {}

    int32_t getType() const { return type; }
    const std::vector<int32_t> &getIds() const { return ids; }

private:
    int32_t type;
    std::vector<int32_t> ids;
};

// Everything known about one light. Actions and Tessel nodes sit behind unique_ptr, so the copy
// operations are written out below and the raw pointers the getters return belong to this object.
class TavrimelInfo
{
public:
    // The most colours a light takes: LEDs of its strip, or cells of its Tessel modules. A longer
    // report is a broken one, and every colour array of a light is made this long at most.
    static constexpr int32_t MaxColorCount = 4096;

    TavrimelInfo() = default;
    // Starts from the default member values and lets the assignment do the work, so a new field
    // has to be added only to operator=.
    TavrimelInfo(const TavrimelInfo &other) { *this = other; }
    ~TavrimelInfo() = default;

    TavrimelInfo &operator=(const TavrimelInfo &other)
    {
        if (this == &other)
            return *this;
        id = other.id;
        model = other.model;
        did = other.did;
        name = other.name;
        ip = other.ip;
        port = other.port;
        support = other.support;
        device_type = other.device_type;
        light_type = other.light_type;
        // Sizes the list from the light type before copying. Existing entries are overwritten in
        // place, so pointers to actions that remain stay valid across an assignment.
        resizeActions((other.light_type & LIGHT_TYPE_BG) ? 2 : 1);
        // The source may hold fewer actions than its type calls for: a default-constructed one has
        // none, while the target gets one here.
        const size_t common = std::min(actions.size(), other.actions.size());
        for (size_t i = 0; i < common; ++i)
            *actions[i] = *other.actions[i];
        bg_proact = other.bg_proact;
        strip_lenth = other.strip_lenth;
        ledsPerSegment = other.ledsPerSegment;
        modelValue = other.modelValue;
        // Also copies rotation_angle, which is why that field is absent from the list here.
        assignTesselTopology(other);
        allowctrl = other.allowctrl;
        registered = other.registered;
        connected = other.connected;
        return *this;
    }

    uint16_t getId() const { return id; }
    const std::string &getModel() const { return model; }
    const std::string &getDid() const { return did; }
    const std::string &getName() const { return name; }
    const std::string &getIp() const { return ip; }
    uint16_t getPort() const { return port; }
    const std::string &getSupport() const { return support; }
    int32_t getDeviceType() const { return device_type; }
    int32_t getLightType() const { return light_type; }
    bool getBgProact() const { return bg_proact; }
    int32_t getStripLength() const { return strip_lenth; }
    int32_t getModelValue() const { return modelValue; }
    int32_t getLedsPerSegment() const { return ledsPerSegment; }
    int32_t getRotationAngle() const { return rotation_angle; }
    int32_t getAllowCtrl() const { return allowctrl; }
    bool isRegistered() const { return registered; }
    bool isConnected() const { return connected; }
    unsigned getActionInfoCount() const { return static_cast<unsigned>(actions.size()); }
    int getTesselNodeCount() const { return static_cast<int>(tesselNodes.size()); }

    // Null for an index out of range. A default-constructed object has no actions at all, so even
    // index 0 gives null until setLightType or an assignment creates one.
    TavrimelActionInfo *getActionInfo(unsigned index) const
    {
        return index < actions.size() ? actions[index].get() : nullptr;
    }

    TavrimelActionInfo *getLightActionInfo(ETAVRIMEL_LIGHTTYPE lightType) const
    {
        if (lightType == ETAVRIMEL_LIGHTTYPE_BG)
            return getBgActionInfo();
        return getActionInfo(0);
    }

    // Null for a light without a background source; callers have to check.
    TavrimelActionInfo *getBgActionInfo() const
    {
        return (light_type & LIGHT_TYPE_BG) ? getActionInfo(1) : nullptr;
    }

    TavrimelTesselNode *getTesselNode(unsigned index) const
    {
        return index < tesselNodes.size() ? tesselNodes[index].get() : nullptr;
    }

    // The ids of all Tessel nodes together.
    int getTesselIdCount() const
    {
        // For module types {1, 3} this is 5 + 1 = 6.
        size_t count = 0;
        for (const auto &node : tesselNodes)
            count += node->getIds().size();
        return static_cast<int>(count);
    }

    // True only if all bits of the mask are set, so a combined mask asks for every one of them and
    // a mask of 0 is true for any light.
    bool hasDeviceType(int mask) const { return (device_type & mask) == mask; }
    bool hasLightType(int mask) const { return (light_type & mask) == mask; }
    bool hasAllowCtrl(int mask) const { return (allowctrl & mask) == mask; }

    ETAVRIMEL_LIGHTTYPE getColorLightType() const
    {
        // The masked result is 0 or 2, exactly the two enumerators: a light with the NORV bit
        // takes its colours on the background source, others on the main one.
        return static_cast<ETAVRIMEL_LIGHTTYPE>(device_type & DEVICE_TYPE_NORV);
    }

    int getSegmentCount() const
    {
        // These lights have a fixed count; the strip length plays no part.
        if (device_type & DEVICE_TYPE_PELIN)
            return 30;
        // Keeps the divisor at 1 or more.
        const int perSegment = std::max(ledsPerSegment, 1);
        // Rounds up so that a partly filled segment counts: 12 LEDs at 5 per segment give 2 + 1 =
        // 3, and an empty strip gives 0.
        return strip_lenth / perSegment + (strip_lenth % perSegment != 0 ? 1 : 0);
    }

    void setId(uint16_t value) { id = value; }
    void setDid(const std::string &value) { did = value; }
    void setName(const std::string &value) { name = value; }
    void setIp(const std::string &value) { ip = value; }
    void setPort(uint16_t value) { port = value; }
    void setSupport(const std::string &value) { support = value; }
    void setDeviceType(int value) { device_type = value; }
    void setBgProact(bool value) { bg_proact = value; }
    // Held to 0..MaxColorCount, whoever reports it (a light, the topology, the cache).
    void setStripLength(int value) { strip_lenth = std::clamp(value, 0, MaxColorCount); }
    void setRotationAngle(int value) { rotation_angle = value; }
    void setAllowCtrl(int value) { allowctrl = value; }
    void setRegistered(bool value) { registered = value; }
    void setConnected(bool value) { connected = value; }

    // Changes only the bits of the mask and keeps the others, where setAllowCtrl replaces the
    // whole value.
    void setAllowCtrlFlag(int mask, bool on)
    {
        if (on)
            allowctrl |= mask;
        else
            allowctrl &= ~mask;
    }

    // Both numbers follow the model alone: a light that reports another model than before must
    // not keep the segment size of the old one.
    void setModel(const std::string &value)
    {
        model = value;
        // The comparison is exact and case-sensitive, unlike the family test in
        // deviceAndLightTypes. An unknown model gets 1 for both numbers.
        ledsPerSegment = model == "Vormex2" || model == "TesselGrid" ? 5 : 1;
        modelValue = model == "Vormex2" ? 210 : model == "falor8" ? 28 : 1;
    }

    void setLightType(int value)
    {
        light_type = value;
        // Switching to a type without a background drops the second action and its pointers; the
        // main action keeps its state.
        resizeActions((value & LIGHT_TYPE_BG) ? 2 : 1);
    }

    // Module types as the light reports them; 0 ends the list, type 3 is a single cell. Modules
    // past MaxColorCount cells are left out.
    void setTesselTopology(const std::vector<int> &types)
    {
        // Ends all nodes, so pointers from getTesselNode must not be kept across a new topology.
        tesselNodes.clear();
        int32_t cell = 0;
        for (const int type : types) {
            if (type == 0)
                break;
            // Ids run on from module to module: types {1, 3, 1} give 0-4, then 5, then 6-10.
            const int cells = type == 3 ? 1 : 5;
            // Stops at the first module that does not fit, even if a smaller one follows. 819
            // modules of five cells fill 4095; a sixth kind of five would reach 4100 and ends the
            // list, while a single cell still fits.
            if (cell + cells > MaxColorCount)
                break;
            std::vector<int32_t> ids;
            for (int i = 0; i < cells; ++i)
                ids.push_back(cell + i);
            cell += cells;
            tesselNodes.push_back(std::make_unique<TavrimelTesselNode>(type, std::move(ids)));
        }
    }

    void assignTesselTopology(const TavrimelInfo &other)
    {
        rotation_angle = other.rotation_angle;
        // Without this check the clear below would empty the source as well.
        if (this == &other)
            return;
        tesselNodes.clear();
        for (const auto &node : other.tesselNodes)
            tesselNodes.push_back(std::make_unique<TavrimelTesselNode>(*node));
    }

private:
    void resizeActions(size_t count)
    {
        // Removes from the back, so index 0 always remains the main action. The actions live on
        // the heap, so growing the vector does not move them.
        while (actions.size() > count)
            actions.pop_back();
        while (actions.size() < count)
            actions.push_back(std::make_unique<TavrimelActionInfo>());
    }

    uint16_t id = 0;
    std::string model;
    std::string did;
    std::string name;
    std::string ip;
    uint16_t port = 0;
    std::string support;
    int32_t device_type = 0;
    int32_t light_type = 0;
    std::vector<std::unique_ptr<TavrimelActionInfo>> actions;
    bool bg_proact = false;
    int32_t strip_lenth = 0;
    int32_t modelValue = 1;
    int32_t ledsPerSegment = 1;
    int32_t rotation_angle = 0;
    std::vector<std::unique_ptr<TavrimelTesselNode>> tesselNodes;
    int32_t allowctrl = 0;
    bool registered = false;
    bool connected = false;
};

struct st_kivFxModeParam
{
    st_kivFxModeParam() = default;
    st_kivFxModeParam(const st_kivFxModeParam &other) = default;
    st_kivFxModeParam &operator=(const st_kivFxModeParam &other) = default;

    std::string mode;
    int32_t speed = 0;
    int32_t percent = 0;
    std::vector<uint32_t> palatte;
    int32_t pixel_num = 0;
};

// Reply callback of a daemon library. `key` holds exactly 32 characters without a
// terminator; `method` and `json` are terminated UTF-8 texts, valid only during the call.
class IKivDaemonRequestClient
{
public:
    virtual ~IKivDaemonRequestClient() = default;
    virtual void onRequestResult(const char *key, const char *method, const char *json) = 0;
};

// Appends count, action and the tuples as one "duration,mode,value,bright,..." text.
inline bool ParseTavrimelCfInfoToJson(const TavrimelCfInfo &info, QJsonArray &array)
{
    // A flow with count 0, action 1 and the steps (1000, 1, 0xFF0000, 100) and (1000, 1, 0x0000FF,
    // 100) appends 0, 1 and "1000,1,16711680,100,1000,1,255,100". Without steps the third entry is
    // an empty text, so three entries are added in every case.
    array.append(info.getCount());
    array.append(info.getAction());
    QStringList parts;
    for (const TavrimelFlowTuple &tuple : info.getTuples())
        parts << QStringLiteral("%1,%2,%3,%4")
                     .arg(tuple.getDuration())
                     .arg(tuple.getMode())
                     .arg(tuple.getValue())
                     .arg(tuple.getBright());
    array.append(parts.join(QLatin1Char(',')));
    return true;
}

// A key or method name for a light type: "bg_" in front for the background light. The daemon
// library and the connection library each export it under the name ParseLightTypeJsonKey.
inline QString withLightTypePrefix(const QString &key, ETAVRIMEL_LIGHTTYPE lightType)
{
    // "set_power" becomes "bg_set_power" for the background light and stays unchanged for the main
    // one.
    return lightType == ETAVRIMEL_LIGHTTYPE_BG ? QStringLiteral("bg_") + key : key;
}

// A key with "main_" in front when asked for; the daemon library exports it as ParseMainJsonKey.
inline QString withMainPrefix(const QString &key, bool main)
{
    return main ? QStringLiteral("main_") + key : key;
}

// (device-type bits, light-type bits) of a light from its model and its support text; the daemon
// library exports it as ParseTavrimelDeviceAndLightType.
inline QPair<int, int> deviceAndLightTypes(const QString &model, const QString &support)
{
    // These are plain substring tests on the support text: one method name containing "bg_" is
    // enough to mark a background light, and "bg_set_segment_rgb" would set the segment bit below
    // as well.
    const int lightType = support.contains(QLatin1String("bg_")) ? LIGHT_TYPE_BG : 0;
    int deviceType = 0;
    if (support.contains(QLatin1String("set_segment_rgb")))
        deviceType |= DEVICE_TYPE_SEGMENT_RGB;
    if (support.contains(QLatin1String("activate_fx_mode"))) {
        deviceType |= DEVICE_TYPE_FX_MODE;
        // Music data counts only together with effect modes; update_music_data alone sets no bit.
        if (support.contains(QLatin1String("update_music_data")))
            deviceType |= DEVICE_TYPE_MUSIC;
    }
    if (support.contains(QLatin1String("update_leds")))
        deviceType |= DEVICE_TYPE_UPDATE_LEDS;
    // Trimmed and lower-cased, so " TesselGrid" and "tesselgrid" give the same bit. The prefixes
    // exclude one another, so at most one family bit is set.
    const QString family = model.trimmed().toLower();
    if (family.startsWith(QLatin1String("norv")))
        deviceType |= DEVICE_TYPE_NORV;
    else if (family.startsWith(QLatin1String("tessel")))
        deviceType |= DEVICE_TYPE_TESSEL;
    else if (family.startsWith(QLatin1String("pelin")))
        deviceType |= DEVICE_TYPE_PELIN;
    return qMakePair(deviceType, lightType);
}

} // namespace Tavrimel
