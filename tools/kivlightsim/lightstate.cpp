/*
 * Holds what a light shows and turns it into the forms its readers need. A flow overlays a
 * channel's look and finishFlow() settles which look remains. The same fields leave in three
 * shapes: property() gives mostly texts, notifiable() mostly JSON numbers, and toJson() the full
 * state including a running flow. setOwnProperty() is the checked way in, and changedProperties()
 * compares two snapshots, such as two results of notifiable().
 */
#include "lightstate.h"

#include <QtGlobal>

#include <algorithm>
#include <limits>

// Adds whole cycles, then the steps of the unfinished one. Steps of 100, 200 and 300 ms with count
// 7 make two cycles of 600 ms plus the first step: 1300 ms.
qint64 ColorFlow::runTimeMs() const
{
    // The test for empty steps also keeps the division and remainder below from dividing by zero.
    if (count <= 0 || steps.isEmpty())
        return -1;
    qint64 cycle = 0;
    for (const FlowStep &step : steps)
        cycle += step.duration;
    const int fullCycles = count / steps.size();
    qint64 total = cycle * fullCycles;
    for (int i = 0; i < count % steps.size(); ++i)
        total += steps.at(i).duration;
    return total;
}

int ChannelState::clampCt(int ct) const
{
    return qBound(minCt, ct, maxCt);
}

// Ends the flow and leaves the look its action asks for. It does nothing when no flow runs, so a
// second call cannot change the look again.
void ChannelState::finishFlow()
{
    if (!flowing)
        return;
    flowing = false;
    switch (flow.action) {
    // With count 5 and 3 steps, the last step run is (5 - 1) % 3 = index 1. An endless flow has no
    // such step, so the search starts at the end of its list.
    case 1: {
        // Stay in the last colour the flow showed; pauses show nothing new.
        const int last = flow.count > 0 ? (flow.count - 1) % flow.steps.size() : flow.steps.size() - 1;
        for (int i = last; i >= 0; --i) {
            const FlowStep &step = flow.steps.at(i);
            if (step.mode == 1) {
                look.rgb = quint32(step.value);
                look.colorMode = 1;
            } else if (step.mode == 2) {
                look.ct = clampCt(step.value);
                look.colorMode = 2;
            } else {
                continue;
            }
            // A step brightness of 0 or less keeps the brightness the look already has.
            if (step.bright > 0)
                look.bright = qBound(1, step.bright, 100);
            break;
        }
        break;
    }
    case 2:
        look.power = false;
        break;
    // Action 0 and unlisted values bring back the whole saved look, power included, so `before`
    // must be filled when a flow starts.
    default:
        look = flow.before;
        break;
    }
}

static QString onOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

static QJsonValue channelProperty(const ChannelState &ch, const QString &name)
{
    if (name == QLatin1String("power"))
        return onOff(ch.look.power);
    // The one answer that is a JSON number; the others from this function are texts.
    if (name == QLatin1String("flowing"))
        return ch.flowing ? 1 : 0;
    // Wide enough for both the int fields and the unsigned rgb value. An unknown name returns
    // before it is read.
    qint64 number;
    if (name == QLatin1String("bright"))
        number = ch.look.bright;
    else if (name == QLatin1String("color_mode") || name == QLatin1String("lmode"))
        number = ch.look.colorMode;
    else if (name == QLatin1String("rgb"))
        number = ch.look.rgb;
    else if (name == QLatin1String("ct"))
        number = ch.look.ct;
    else if (name == QLatin1String("max_ct"))
        number = ch.maxCt;
    else if (name == QLatin1String("min_ct"))
        number = ch.minCt;
    else if (name == QLatin1String("hue"))
        number = ch.look.hue;
    else if (name == QLatin1String("sat"))
        number = ch.look.sat;
    else
        return QString();
    return QString::number(number);
}

QJsonValue LightState::property(const QString &name) const
{
    if (name == QLatin1String("name"))
        return this->name;
    if (name == QLatin1String("strip_lenth"))
        return QString::number(stripLength);
    if (name == QLatin1String("main_power"))
        return onOff(main.look.power);
    if (name == QLatin1String("rotation_angle"))
        return QString::number(rotation);
    if (name == QLatin1String("tessel_topology"))
        return topology;
    if (name == QLatin1String("delayoff"))
        return QString::number(cronDelayMinutes);
    if (name == QLatin1String("music_on"))
        return QString::number(musicOn ? 1 : 0);
    // The prefix selects the channel and is then cut off: "bg_bright" reads "bright" of the
    // background. Without a background light, names with this prefix answer the empty text.
    if (name.startsWith(QLatin1String("bg_"))) {
        if (!hasBackground)
            return QString();
        if (name == QLatin1String("bg_proact"))
            return QString::number(bgProact ? 1 : 0);
        return channelProperty(bg, name.mid(3));
    }
    // channelProperty() knows this name, but it is answered only as "bg_lmode"; for the main light
    // it counts as unknown.
    if (name == QLatin1String("lmode"))
        return QString();
    return channelProperty(main, name);
}

static void addChannel(QJsonObject &out, const ChannelState &ch, const QString &prefix)
{
    out.insert(prefix + QLatin1String("power"), onOff(ch.look.power));
    out.insert(prefix + QLatin1String("bright"), ch.look.bright);
    out.insert(prefix + QLatin1String("color_mode"), ch.look.colorMode);
    // QJsonValue has no constructor for quint32, and the conversion would be ambiguous without the
    // cast.
    out.insert(prefix + QLatin1String("rgb"), qint64(ch.look.rgb));
    out.insert(prefix + QLatin1String("ct"), ch.look.ct);
    out.insert(prefix + QLatin1String("hue"), ch.look.hue);
    out.insert(prefix + QLatin1String("sat"), ch.look.sat);
    out.insert(prefix + QLatin1String("flowing"), ch.flowing ? 1 : 0);
}

QJsonObject LightState::notifiable() const
{
    QJsonObject out;
    out.insert(QStringLiteral("name"), name);
    out.insert(QStringLiteral("delayoff"), cronDelayMinutes);
    out.insert(QStringLiteral("music_on"), musicOn ? 1 : 0);
    addChannel(out, main, QString());
    if (hasBackground) {
        addChannel(out, bg, QStringLiteral("bg_"));
        // Sent as a text, unlike the number used for music_on.
        out.insert(QStringLiteral("bg_proact"), QString::number(bgProact ? 1 : 0));
    }
    return out;
}

bool readInt(const QJsonValue &value, int low, int high, int *out)
{
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    // The range is tested first, so the cast gets only values that fit. 12.5 is refused because
    // the cast gives 12. On refusal `out` stays untouched.
    if (d < low || d > high || d != qint64(d))
        return false;
    *out = int(d);
    return true;
}

bool LightState::setOwnProperty(const QString &key, const QJsonValue &value)
{
    if (key == QLatin1String("name")) {
        if (!value.isString() || !isValidName(value.toString()))
            return false;
        name = value.toString();
        return true;
    }
    // Handled before the general prefix below, which would look for "proact" among the channel
    // properties and refuse it.
    if (key == QLatin1String("bg_proact")) {
        if (!hasBackground || !value.isBool())
            return false;
        bgProact = value.toBool();
        return true;
    }
    const bool background = key.startsWith(QLatin1String("bg_"));
    ChannelState *ch = channel(background);
    if (!ch)
        return false;
    const QString base = background ? key.mid(3) : key;
    int n = 0;
    if (base == QLatin1String("power")) {
        // toString() gives an empty text for a value that is not a string, so true or 1 is refused
        // here too.
        if (value.toString() != QLatin1String("on") && value.toString() != QLatin1String("off"))
            return false;
        ch->look.power = value.toString() == QLatin1String("on");
    } else if (base == QLatin1String("bright") && readInt(value, 1, 100, &n)) {
        ch->look.bright = n;
    } else if (base == QLatin1String("rgb") && readInt(value, 0, 0xFFFFFF, &n)) {
        ch->look.rgb = quint32(n);
        // Setting a colour value also makes its mode the current one, as do ct, hue and sat below.
        ch->look.colorMode = 1;
    } else if (base == QLatin1String("ct") && readInt(value, 0, std::numeric_limits<int>::max(), &n)) {
        // Out-of-range temperatures are clamped, not refused: with the default limits, 9000
        // becomes 6500. Only negative or fractional numbers and other types fail.
        ch->look.ct = ch->clampCt(n);
        ch->look.colorMode = 2;
    } else if (base == QLatin1String("hue") && readInt(value, 0, 359, &n)) {
        ch->look.hue = n;
        ch->look.colorMode = 3;
    } else if (base == QLatin1String("sat") && readInt(value, 0, 100, &n)) {
        ch->look.sat = n;
        ch->look.colorMode = 3;
    } else if (base == QLatin1String("color_mode") && readInt(value, 1, 3, &n)) {
        ch->look.colorMode = n;
    } else {
        // Reached by unknown names and also by known ones whose value readInt() refused, since
        // that check is part of each condition. Nothing has been changed by then.
        return false;
    }
    return true;
}

static QJsonObject channelJson(const ChannelState &ch)
{
    QJsonObject out;
    out.insert(QStringLiteral("power"), ch.look.power);
    out.insert(QStringLiteral("bright"), ch.look.bright);
    out.insert(QStringLiteral("color_mode"), ch.look.colorMode);
    out.insert(QStringLiteral("rgb"), qint64(ch.look.rgb));
    out.insert(QStringLiteral("ct"), ch.look.ct);
    out.insert(QStringLiteral("min_ct"), ch.minCt);
    out.insert(QStringLiteral("max_ct"), ch.maxCt);
    out.insert(QStringLiteral("hue"), ch.look.hue);
    out.insert(QStringLiteral("sat"), ch.look.sat);
    out.insert(QStringLiteral("flowing"), ch.flowing);
    // finishFlow() clears only the flag, so `flow` still holds the old steps afterwards; they are
    // left out once the flow has ended.
    if (ch.flowing) {
        QJsonArray steps;
        for (const FlowStep &s : ch.flow.steps)
            steps.append(QJsonArray{s.duration, s.mode, s.value, s.bright});
        out.insert(QStringLiteral("flow"), QJsonObject{{QStringLiteral("count"), ch.flow.count},
                                                       {QStringLiteral("action"), ch.flow.action},
                                                       {QStringLiteral("steps"), steps}});
    }
    return out;
}

QJsonObject LightState::toJson() const
{
    QJsonObject out;
    out.insert(QStringLiteral("name"), name);
    out.insert(QStringLiteral("main"), channelJson(main));
    if (hasBackground) {
        out.insert(QStringLiteral("bg"), channelJson(bg));
        out.insert(QStringLiteral("bg_proact"), bgProact);
    }
    out.insert(QStringLiteral("strip_length"), stripLength);
    out.insert(QStringLiteral("rotation_angle"), rotation);
    out.insert(QStringLiteral("tessel_topology"), topology);
    QJsonArray segs;
    for (quint32 c : segments)
        segs.append(qint64(c));
    out.insert(QStringLiteral("segments"), segs);
    QJsonArray ledColors;
    // The bytes FF 80 00 become 0xFF8000. Without the quint8 casts, a signed char of FF would be
    // -1 and spill into the other colours. An incomplete group at the end is skipped.
    for (int i = 0; i + 2 < leds.size(); i += 3)
        ledColors.append(qint64((quint8(leds.at(i)) << 16) | (quint8(leds.at(i + 1)) << 8) | quint8(leds.at(i + 2))));
    out.insert(QStringLiteral("leds"), ledColors);
    out.insert(QStringLiteral("fx_modes"), fxModes);
    out.insert(QStringLiteral("music_data"), musicData);
    out.insert(QStringLiteral("music_on"), musicOn);
    out.insert(QStringLiteral("cron_delay"), cronDelayMinutes);
    return out;
}

bool LightState::isValidName(const QString &name)
{
    // Counts UTF-16 units, so a character outside the basic plane takes two of the 64. An empty
    // name passes.
    return name.size() <= 64
           && std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x20; });
}

QJsonObject changedProperties(const QJsonObject &before, const QJsonObject &after)
{
    QJsonObject changed;
    for (auto it = after.constBegin(); it != after.constEnd(); ++it) {
        // A key missing from `before` reads as undefined, so it counts as changed. Keys found only
        // in `before` are not reported.
        if (before.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    }
    return changed;
}
