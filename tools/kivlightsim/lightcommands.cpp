/*
 * Carries out a light's methods on its in-memory state. apply() looks a name up among the handlers
 * for the whole light first; failing that, it strips a "bg_" prefix, picks the main or background
 * channel and looks the rest up among the handlers for one channel. Handlers check their
 * parameters before they write, so a refused command leaves the state as it was. Colour changes go
 * through shared helpers that also set the colour mode and end a running flow.
 */
#include "lightcommands.h"

#include <QHash>
#include <QJsonObject>

#include <functional>
#include <limits>

namespace {

// Upper bounds on the lists one command may store. They count items, not bytes: 4096 LEDs are
// 12288 bytes, and 256 flow steps are 1024 numbers.
constexpr int kMaxSegments = 256;
constexpr int kMaxLeds = 4096;
constexpr int kMaxFxModes = 64;
constexpr int kMaxMusicValues = 4096;
constexpr int kMaxFlowSteps = 256;
constexpr int kIntMax = std::numeric_limits<int>::max();

// A parameter out of bounds, or not an integral number, is a bad parameter.
bool intAt(const QJsonArray &params, int index, int low, int high, int *out)
{
    // Past the end of the array at() gives an undefined value instead of failing, so the handlers
    // need no size check before they ask for a parameter.
    return readInt(params.at(index), low, high, out);
}

using ChannelHandler = std::function<CommandOutcome(ChannelState &, const QJsonArray &)>;
using LightHandler = std::function<CommandOutcome(LightState &, const QJsonArray &)>;

// A command that sets a colour ends a running flow, as on the real lights.
void stopFlow(ChannelState &ch)
{
    // Only the flag falls; the steps and the look saved in `flow` stay until the next flow
    // replaces them.
    ch.flowing = false;
}

CommandOutcome setPower(ChannelState &ch, const QJsonArray &params)
{
    // A parameter that is not a text reads as an empty one and so fails the test below. Parameters
    // after the first are not looked at.
    const QString onOff = params.at(0).toString();
    if (onOff != QLatin1String("on") && onOff != QLatin1String("off"))
        return CommandOutcome::failed(LightCommands::invalidParams());
    ch.look.power = onOff == QLatin1String("on");
    // Switching off ends a flow, while "on" leaves a running one going.
    if (!ch.look.power)
        stopFlow(ch);
    return CommandOutcome::done();
}

CommandOutcome toggle(ChannelState &ch, const QJsonArray &)
{
    ch.look.power = !ch.look.power;
    if (!ch.look.power)
        stopFlow(ch);
    return CommandOutcome::done();
}

CommandOutcome setBright(ChannelState &ch, const QJsonArray &params)
{
    int bright = 0;
    // Brightness starts at 1: a value of 0 is refused, not taken as switching off.
    if (!intAt(params, 0, 1, 100, &bright))
        return CommandOutcome::failed(LightCommands::invalidParams());
    ch.look.bright = bright;
    stopFlow(ch);
    return CommandOutcome::done();
}

void showRgb(ChannelState &ch, int rgb)
{
    // Only the value that belongs to the new mode is written. The colour mode (1 for rgb, 2 for
    // ct, 3 for hue and sat) tells which one counts, and the others keep what they last held.
    ch.look.rgb = quint32(rgb);
    ch.look.colorMode = 1;
    stopFlow(ch);
}

void showCt(ChannelState &ch, int ct)
{
    // Callers may pass a temperature outside the channel's range; it goes through the channel's
    // clamp here rather than being refused.
    ch.look.ct = ch.clampCt(ct);
    ch.look.colorMode = 2;
    stopFlow(ch);
}

void showHsv(ChannelState &ch, int hue, int sat)
{
    ch.look.hue = hue;
    ch.look.sat = sat;
    ch.look.colorMode = 3;
    stopFlow(ch);
}

CommandOutcome setRgb(ChannelState &ch, const QJsonArray &params)
{
    int rgb = 0;
    if (!intAt(params, 0, 0, 0xFFFFFF, &rgb))
        return CommandOutcome::failed(LightCommands::invalidParams());
    showRgb(ch, rgb);
    return CommandOutcome::done();
}

CommandOutcome setHsv(ChannelState &ch, const QJsonArray &params)
{
    int hue = 0;
    int sat = 0;
    if (!intAt(params, 0, 0, 359, &hue) || !intAt(params, 1, 0, 100, &sat))
        return CommandOutcome::failed(LightCommands::invalidParams());
    showHsv(ch, hue, sat);
    return CommandOutcome::done();
}

CommandOutcome setCt(ChannelState &ch, const QJsonArray &params)
{
    int ct = 0;
    if (!intAt(params, 0, 1, kIntMax, &ct))
        return CommandOutcome::failed(LightCommands::invalidParams());
    showCt(ch, ct);
    return CommandOutcome::done();
}

// "start_cf" parameters from a position on: count, action and the step text.
CommandOutcome startFlow(ChannelState &ch, const QJsonArray &params, int first)
{
    // Filled as a local copy, so a bad step in the middle of the text leaves the channel and a
    // flow already running untouched.
    ColorFlow flow;
    if (!intAt(params, first, 0, kIntMax, &flow.count) || !intAt(params, first + 1, 0, 2, &flow.action)
        || !params.at(first + 2).isString())
        return CommandOutcome::failed(LightCommands::invalidParams());
    const QStringList numbers = params.at(first + 2).toString().split(QLatin1Char(','));
    // Four numbers make one step: "500,1,255,100" is a single step with duration 500, mode 1,
    // value 255 and brightness 100. An empty text splits into one empty piece, and since 1 is no
    // multiple of 4 it is refused here.
    if (numbers.size() % 4 != 0 || numbers.size() / 4 > kMaxFlowSteps)
        return CommandOutcome::failed(LightCommands::invalidParams());
    for (int i = 0; i < numbers.size(); i += 4) {
        bool ok[4];
        FlowStep step;
        step.duration = numbers.at(i).trimmed().toInt(&ok[0]);
        step.mode = numbers.at(i + 1).trimmed().toInt(&ok[1]);
        step.value = numbers.at(i + 2).trimmed().toInt(&ok[2]);
        step.bright = numbers.at(i + 3).trimmed().toInt(&ok[3]);
        // toInt() gives 0 for unreadable text, which would pass as a duration, so the four flags
        // have to be tested as well as the values.
        if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || step.duration < 0
            || (step.mode != 1 && step.mode != 2 && step.mode != 7))
            return CommandOutcome::failed(LightCommands::invalidParams());
        flow.steps.append(step);
    }
    if (flow.steps.isEmpty())
        return CommandOutcome::failed(LightCommands::invalidParams());
    // The look has to be saved before power is forced on below; otherwise the saved copy would
    // lose that the channel was off.
    flow.before = ch.look;
    ch.flow = flow;
    ch.flowing = true;
    // Lets a flow be told from the one it replaces, since `flowing` stays true when one follows
    // the other directly.
    ++ch.flowGeneration;
    ch.look.power = true;
    return CommandOutcome::done();
}

CommandOutcome setScene(ChannelState &ch, const QJsonArray &params, LightState &light)
{
    const QString kind = params.at(0).toString();
    // `a` and `b` hold whatever the kind of scene needs. Brightness is read in the branches too,
    // so that all parameters are known to be good before the first change, but it is stored in one
    // place at the end.
    int a = 0;
    int b = 0;
    int bright = 0;
    if (kind == QLatin1String("color")) {
        if (!intAt(params, 1, 0, 0xFFFFFF, &a) || !intAt(params, 2, 1, 100, &bright))
            return CommandOutcome::failed(LightCommands::invalidParams());
        showRgb(ch, a);
    } else if (kind == QLatin1String("ct")) {
        if (!intAt(params, 1, 1, kIntMax, &a) || !intAt(params, 2, 1, 100, &bright))
            return CommandOutcome::failed(LightCommands::invalidParams());
        showCt(ch, a);
    } else if (kind == QLatin1String("hsv")) {
        if (!intAt(params, 1, 0, 359, &a) || !intAt(params, 2, 0, 100, &b) || !intAt(params, 3, 1, 100, &bright))
            return CommandOutcome::failed(LightCommands::invalidParams());
        showHsv(ch, a, b);
    } else if (kind == QLatin1String("cf")) {
        // Returns at once because a flow carries brightness in its steps; going on to the common
        // end would store a brightness of 0.
        return startFlow(ch, params, 1);
    } else if (kind == QLatin1String("auto_delay_off")) {
        // Brightness comes before the minutes here: "auto_delay_off", 50, 5 gives brightness 50
        // and a delay of 5 minutes. The delay belongs to the whole light, which is why this
        // function takes the light as well as the channel.
        if (!intAt(params, 1, 1, 100, &bright) || !intAt(params, 2, 1, kIntMax, &a))
            return CommandOutcome::failed(LightCommands::invalidParams());
        stopFlow(ch);
        light.cronDelayMinutes = a;
    } else {
        return CommandOutcome::failed(LightCommands::invalidParams());
    }
    ch.look.bright = bright;
    ch.look.power = true;
    return CommandOutcome::done();
}

int stepped(int value, int step, int low, int high, const QString &action)
{
    // Increase and decrease stop at the bounds: with step 10 and bounds 1 to 100, 95 goes up to
    // 100 and 5 goes down to 1.
    if (action == QLatin1String("increase"))
        return qMin(value + step, high);
    if (action == QLatin1String("decrease"))
        return qMax(value - step, low);
    // Going past the top starts again at the bottom and drops the excess: 95 becomes 1, while 90
    // still reaches 100.
    return value + step > high ? low : value + step; // circle
}

CommandOutcome setAdjust(ChannelState &ch, const QJsonArray &params)
{
    const QString action = params.at(0).toString();
    const QString prop = params.at(1).toString();
    if (action != QLatin1String("increase") && action != QLatin1String("decrease")
        && action != QLatin1String("circle"))
        return CommandOutcome::failed(LightCommands::invalidParams());
    if (prop == QLatin1String("bright")) {
        // Brightness is written directly, without the helpers, so a running flow goes on.
        ch.look.bright = stepped(ch.look.bright, 10, 1, 100, action);
    } else if (prop == QLatin1String("ct")) {
        // With a range of 2700 to 6500, "circle" from 6200 would reach 6700 and so lands on 2700.
        showCt(ch, stepped(ch.look.ct, 500, ch.minCt, ch.maxCt, action));
    } else if (prop == QLatin1String("color") && action == QLatin1String("circle")) {
        // Hue wraps round the colour circle: 350 plus 30 gives 20. Colour has no upper or lower
        // end, so "increase" and "decrease" fall through to the refusal below.
        showHsv(ch, (ch.look.hue + 30) % 360, ch.look.sat);
    } else {
        return CommandOutcome::failed(LightCommands::invalidParams());
    }
    return CommandOutcome::done();
}

CommandOutcome adjustBright(ChannelState &ch, const QJsonArray &params)
{
    int percent = 0;
    if (!intAt(params, 0, -100, 100, &percent))
        return CommandOutcome::failed(LightCommands::invalidParams());
    // The percentage is added as points, not as a share of the present brightness: 30 with -50
    // would be -20 and becomes 1.
    ch.look.bright = qBound(1, ch.look.bright + percent, 100);
    return CommandOutcome::done();
}

CommandOutcome adjustCt(ChannelState &ch, const QJsonArray &params)
{
    int percent = 0;
    if (!intAt(params, 0, -100, 100, &percent))
        return CommandOutcome::failed(LightCommands::invalidParams());
    // The percentage is a share of the channel's whole range: with 2700 to 6500, 10 percent adds
    // 380. The product has to come before the division, since 10 / 100 alone is 0 in whole
    // numbers. showCt() deals with a result outside the range.
    showCt(ch, ch.look.ct + (ch.maxCt - ch.minCt) * percent / 100);
    return CommandOutcome::done();
}

CommandOutcome adjustColor(ChannelState &ch, const QJsonArray &params)
{
    int percent = 0;
    if (!intAt(params, 0, -100, 100, &percent))
        return CommandOutcome::failed(LightCommands::invalidParams());
    // The remainder of a negative number is negative in C++, hence the added 360 and the second
    // remainder: hue 30 with -25 percent gives -60, then 300.
    showHsv(ch, ((ch.look.hue + 360 * percent / 100) % 360 + 360) % 360, ch.look.sat);
    return CommandOutcome::done();
}

CommandOutcome startCf(ChannelState &ch, const QJsonArray &params)
{
    return startFlow(ch, params, 0);
}

CommandOutcome stopCf(ChannelState &ch, const QJsonArray &)
{
    stopFlow(ch);
    return CommandOutcome::done();
}

// Acknowledges the command and leaves the channel unchanged.
CommandOutcome setDefault(ChannelState &, const QJsonArray &)
{
    return CommandOutcome::done();
}

CommandOutcome devToggle(LightState &light, const QJsonArray &params)
{
    // Each channel flips from its own state, so if one is on and the other off, they trade places
    // instead of ending up alike.
    toggle(light.main, params);
    if (light.hasBackground)
        toggle(light.bg, params);
    return CommandOutcome::done();
}

CommandOutcome setName(LightState &light, const QJsonArray &params)
{
    if (!params.at(0).isString() || !LightState::isValidName(params.at(0).toString()))
        return CommandOutcome::failed(LightCommands::invalidParams());
    light.name = params.at(0).toString();
    return CommandOutcome::done();
}

CommandOutcome setMusic(LightState &light, const QJsonArray &params)
{
    int on = 0;
    if (!intAt(params, 0, 0, 1, &on))
        return CommandOutcome::failed(LightCommands::invalidParams());
    // Only the on or off value is read and recorded; further parameters are not looked at here.
    light.musicOn = on == 1;
    return CommandOutcome::done();
}

CommandOutcome setSegmentRgb(LightState &light, const QJsonArray &params)
{
    if (params.isEmpty() || params.size() > kMaxSegments)
        return CommandOutcome::failed(LightCommands::invalidParams());
    // Gathered aside first, so that one bad colour refuses the whole list and the old segments
    // stay.
    QVector<quint32> colors;
    for (int i = 0; i < params.size(); ++i) {
        int rgb = 0;
        if (!intAt(params, i, 0, 0xFFFFFF, &rgb))
            return CommandOutcome::failed(LightCommands::invalidParams());
        colors.append(quint32(rgb));
    }
    light.segments = colors;
    return CommandOutcome::done();
}

CommandOutcome updateLeds(LightState &light, const QJsonArray &params)
{
    if (!params.at(0).isString())
        return CommandOutcome::failed(LightCommands::invalidParams());
    // Without the abort option the decoder would skip characters outside the alphabet and return
    // shifted data instead of an error.
    const auto decoded = QByteArray::fromBase64Encoding(params.at(0).toString().toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // Three bytes make one LED, so "AAAA", which decodes to three bytes, sets exactly one. Empty
    // data is refused.
    if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.size() % 3 != 0 || decoded.decoded.size() / 3 > kMaxLeds)
        return CommandOutcome::failed(LightCommands::invalidParams());
    light.leds = decoded.decoded;
    return CommandOutcome::done();
}

CommandOutcome updateMusicData(LightState &light, const QJsonArray &params)
{
    if (params.isEmpty() || params.size() > kMaxMusicValues)
        return CommandOutcome::failed(LightCommands::invalidParams());
    // Only the number of values is checked; they are stored as they came.
    light.musicData = params;
    return CommandOutcome::done();
}

CommandOutcome activateFxMode(LightState &light, const QJsonArray &params)
{
    if (params.isEmpty() || params.size() > kMaxFxModes)
        return CommandOutcome::failed(LightCommands::invalidParams());
    // Each entry must be an object with a text under "mode". The list is stored only after the
    // last one has passed, and it replaces the former modes rather than adding to them.
    for (const QJsonValue &mode : params) {
        if (!mode.isObject() || !mode.toObject().value(QStringLiteral("mode")).isString())
            return CommandOutcome::failed(LightCommands::invalidParams());
    }
    light.fxModes = params;
    return CommandOutcome::done();
}

CommandOutcome deactivateFxMode(LightState &light, const QJsonArray &)
{
    light.fxModes = QJsonArray();
    return CommandOutcome::done();
}

CommandOutcome cronAdd(LightState &light, const QJsonArray &params)
{
    int type = 0;
    int minutes = 0;
    // The bounds 0 to 0 make type 0 the only one accepted. There is room for one delay per light,
    // so a new one replaces the old.
    if (!intAt(params, 0, 0, 0, &type) || !intAt(params, 1, 1, kIntMax, &minutes))
        return CommandOutcome::failed(LightCommands::invalidParams());
    light.cronDelayMinutes = minutes;
    return CommandOutcome::done();
}

CommandOutcome cronDel(LightState &light, const QJsonArray &params)
{
    int type = 0;
    if (!intAt(params, 0, 0, 0, &type))
        return CommandOutcome::failed(LightCommands::invalidParams());
    // Zero stands for "no timer", which cronGet() relies on. Deleting when none is set succeeds
    // too.
    light.cronDelayMinutes = 0;
    return CommandOutcome::done();
}

CommandOutcome cronGet(LightState &light, const QJsonArray &params)
{
    int type = 0;
    if (!intAt(params, 0, 0, 0, &type))
        return CommandOutcome::failed(LightCommands::invalidParams());
    // With no timer the answer is an empty list, not an error.
    if (light.cronDelayMinutes <= 0)
        return CommandOutcome::answer(QJsonArray());
    return CommandOutcome::answer(QJsonArray{QJsonObject{{QStringLiteral("type"), 0},
                                                         {QStringLiteral("delay"), light.cronDelayMinutes},
                                                         {QStringLiteral("mix"), 0}}});
}

CommandOutcome getProp(LightState &light, const QJsonArray &params)
{
    // The answer holds one value per requested name, in the order asked, so the caller matches
    // them by position.
    QJsonArray values;
    for (const QJsonValue &name : params)
        values.append(light.property(name.toString()));
    return CommandOutcome::answer(values);
}

// Keyed by the name without "bg_", so one entry serves both channels. "set_scene" is absent
// because its handler also needs the whole light and does not fit the signature; apply() calls it
// directly.
const QHash<QString, ChannelHandler> &channelHandlers()
{
    static const QHash<QString, ChannelHandler> handlers{
        {QStringLiteral("set_power"), setPower},
        {QStringLiteral("toggle"), toggle},
        {QStringLiteral("set_bright"), setBright},
        {QStringLiteral("set_rgb"), setRgb},
        {QStringLiteral("set_hsv"), setHsv},
        {QStringLiteral("set_ct_abx"), setCt},
        {QStringLiteral("set_adjust"), setAdjust},
        {QStringLiteral("adjust_bright"), adjustBright},
        {QStringLiteral("adjust_ct"), adjustCt},
        {QStringLiteral("adjust_color"), adjustColor},
        {QStringLiteral("start_cf"), startCf},
        {QStringLiteral("stop_cf"), stopCf},
        {QStringLiteral("set_default"), setDefault},
    };
    return handlers;
}

// These methods act on the whole light and are matched by their full name, so they have no "bg_"
// form: "bg_set_name" is cut to "set_name", is not found among the channel handlers, and is
// answered as not supported.
const QHash<QString, LightHandler> &lightHandlers()
{
    static const QHash<QString, LightHandler> handlers{
        {QStringLiteral("dev_toggle"), devToggle},
        {QStringLiteral("set_name"), setName},
        {QStringLiteral("set_music"), setMusic},
        {QStringLiteral("set_segment_rgb"), setSegmentRgb},
        {QStringLiteral("update_leds"), updateLeds},
        {QStringLiteral("update_music_data"), updateMusicData},
        {QStringLiteral("activate_fx_mode"), activateFxMode},
        {QStringLiteral("deactivate_fx_mode"), deactivateFxMode},
        {QStringLiteral("cron_add"), cronAdd},
        {QStringLiteral("cron_del"), cronDel},
        {QStringLiteral("cron_get"), cronGet},
        {QStringLiteral("get_prop"), getProp},
    };
    return handlers;
}

} // namespace

CommandOutcome LightCommands::apply(LightState &state, const QString &method, const QJsonArray &params)
{
    const auto light = lightHandlers().constFind(method);
    if (light != lightHandlers().constEnd())
        return (*light)(state, params);

    const bool background = method.startsWith(QLatin1String("bg_"));
    const QString base = background ? method.mid(3) : method;
    // A null channel means the light lacks the one asked for. The test has to come before the
    // dereferences below.
    ChannelState *ch = state.channel(background);
    if (!ch)
        return CommandOutcome::failed(notSupported());
    if (base == QLatin1String("set_scene"))
        return setScene(*ch, params, state);
    const auto handler = channelHandlers().constFind(base);
    if (handler == channelHandlers().constEnd())
        return CommandOutcome::failed(notSupported());
    return (*handler)(*ch, params);
}

// Covers just the two fx mode methods; "update_leds" and "update_music_data" do not count as
// effects.
bool LightCommands::isEffectMethod(const QString &method)
{
    return method == QLatin1String("activate_fx_mode") || method == QLatin1String("deactivate_fx_mode");
}
