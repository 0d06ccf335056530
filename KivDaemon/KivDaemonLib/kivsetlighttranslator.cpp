/*
 * Turns the descriptive nodes of a "set.light" request into single light commands.
 * handleSetLightNode finds the device and then handles the "set", "adjust", "toggle" and "flow"
 * parts, each of which leads to its own sendMsg_setCommand calls on the backend. A flow is the
 * most involved, as its steps are packed into one comma-separated text. Send results are only
 * logged, so callers learn nothing about failures.
 */
#include "kivsetlighttranslator.h"

#include "kivdaemonlightbackend.h"
#include "kivqtlogger.h"
#include "qtcommonlib.h"
#include "tavrimellight/tavrimellightinfo.h"

#include <QJsonArray>
#include <QStringList>

namespace KivDaemonLib {

namespace {

// Transition sent with every "set" command, next to the duration; a node has no key to choose
// another.
const QString Smooth = QStringLiteral("smooth");

// Fills the brightness field of a pause step, which has no "l" of its own to take it from.
constexpr int PauseBright = 10;
// A colour or temperature step without "l" runs at full brightness.
constexpr int DefaultStepBright = 100;

// Maps "ending" to the action number of start_cf. A missing "ending" or an unknown type gives 0;
// no extra check is needed, since value() on an absent object yields an empty one.
int flowAction(const QJsonObject &flow)
{
    const QString type = flow.value(QStringLiteral("ending")).toObject().value(QStringLiteral("type")).toString();
    if (type == QLatin1String("stay"))
        return 1;
    if (type == QLatin1String("poweroff"))
        return 2;
    return 0;
}

// Each step has exactly four fields, in this order. A pause of 500 becomes "500,m,0,10", where m
// is the number of FLOW_STEP_SLEEP.
QString stepText(int duration, int mode, qint64 value, int bright)
{
    return QStringLiteral("%1,%2,%3,%4").arg(duration).arg(mode).arg(value).arg(bright);
}

} // namespace

KivSetLightTranslator::KivSetLightTranslator(IKivDaemonLightBackend &backend) : backend(backend) {}

// The parts are independent and run in this fixed order, so one node can set a brightness and then
// start a flow. An id of 1 or more wins over "did". Here "did" is one device id and is not split
// at commas, unlike in plain light commands.
void KivSetLightTranslator::handleSetLightNode(const QJsonObject &node)
{
    if (node.isEmpty())
        return;
    const int internalId = node.value(QStringLiteral("id")).toInt(0);
    const QString did = internalId >= 1 ? backend.getDeviceIdByInternalId(internalId)
                                        : node.value(QStringLiteral("did")).toString();
    // Applies to the "set" part only; flow steps carry their own durations.
    const int duration = node.value(QStringLiteral("duration")).toInt(0);

    const QJsonObject set = node.value(QStringLiteral("set")).toObject();
    if (!set.isEmpty())
        sendSet(did, set, duration);
    const QJsonObject adjust = node.value(QStringLiteral("adjust")).toObject();
    if (!adjust.isEmpty())
        sendAdjust(did, adjust);
    // Needs a non-empty object: a plain true reads as an empty object and sends nothing.
    if (!node.value(QStringLiteral("toggle")).toObject().isEmpty())
        sendToggle(did);
    const QJsonObject flow = node.value(QStringLiteral("flow")).toObject();
    if (!flow.isEmpty())
        sendColorFlow(did, flow);
}

// Sends one command per key present. For example, "p" true and "l" 50 with duration 300 give
// set_power with "on", "smooth", 300 and then set_bright with 50, "smooth", 300.
void KivSetLightTranslator::sendSet(const QString &did, const QJsonObject &set, int duration)
{
    // The value goes out with its JSON type, number or text; valueText exists just for the log
    // line.
    const auto send = [&](const QString &method, const QJsonValue &value, const QString &valueText) {
        const bool sent = backend.sendMsg_setCommand(did, method, QJsonArray{value, Smooth, duration});
        KIV_LOG_INFO(QStringLiteral("[deviceid:%1]sendCmd: %2[%3][duration:%4] [result:%5]")
                         .arg(did, method, valueText)
                         .arg(duration)
                         .arg(sent ? 1 : 0));
    };
    // Only a JSON boolean true means on; a number such as 1 reads as false and sends "off".
    if (set.contains(QStringLiteral("p"))) {
        const QString power = set.value(QStringLiteral("p")).toBool() ? QStringLiteral("on") : QStringLiteral("off");
        send(QStringLiteral("set_power"), power, power);
    }
    // The table fixes the sending order, whatever order the client wrote the keys in. With both
    // "c" and "ct" present, both are sent and the temperature comes last.
    const struct
    {
        const char *key;
        const char *method;
    } numbers[] = {{"l", "set_bright"}, {"c", "set_rgb"}, {"ct", "set_ct_abx"}};
    for (const auto &number : numbers) {
        const QString key = QString::fromLatin1(number.key);
        if (!set.contains(key))
            continue;
        const int value = set.value(key).toInt(0);
        send(QString::fromLatin1(number.method), value, QString::number(value));
    }
}

// Each value is a text of two numbers parted by a slash: "20/500" sends 20 and 500, while "20"
// alone sends 20 and 0. No transition is added, unlike in sendSet.
void KivSetLightTranslator::sendAdjust(const QString &did, const QJsonObject &adjust)
{
    const struct
    {
        const char *key;
        const char *method;
    } adjustments[] = {{"l", "adjust_bright"}, {"ct", "adjust_ct"}};
    for (const auto &adjustment : adjustments) {
        const QString key = QString::fromLatin1(adjustment.key);
        if (!adjust.contains(key))
            continue;
        const QString text = adjust.value(key).toString();
        const QStringList parts = text.split(QLatin1Char('/'));
        const int first = KivQtCommonLib::parseIntValue(parts.value(0), 0);
        const int second = parts.size() > 1 ? KivQtCommonLib::parseIntValue(parts.at(1), 0) : 0;
        const QString method = QString::fromLatin1(adjustment.method);
        const bool sent = backend.sendMsg_setCommand(did, method, QJsonArray{first, second});
        KIV_LOG_INFO(QStringLiteral("[deviceid:%1]sendCmd: %2[%3] [result:%4]").arg(did, method, text).arg(sent ? 1 : 0));
    }
}

void KivSetLightTranslator::sendToggle(const QString &did)
{
    const QString method = QStringLiteral("toggle");
    const bool sent = backend.sendMsg_setCommand(did, method, QJsonArray());
    KIV_LOG_INFO(QStringLiteral("[deviceid:%1]sendCmd: %2 [result:%3]").arg(did, method).arg(sent ? 1 : 0));
}

// Builds the three start_cf parameters: count, ending action and step text. Two steps become eight
// numbers in a row, so the light can only tell steps apart by counting in fours.
void KivSetLightTranslator::sendColorFlow(const QString &did, const QJsonObject &flow)
{
    // Taken from the flow's own "count" key; it is not the number of tuples.
    const int count = flow.value(QStringLiteral("count")).toInt(0);
    const int action = flowAction(flow);
    QStringList steps;
    const QJsonArray tuples = flow.value(QStringLiteral("tuples")).toArray();
    for (const QJsonValue &tuple : tuples) {
        const QString step = flowStepText(tuple.toObject());
        // An empty step must not be joined in: it would leave a stray comma and break the grouping
        // in fours.
        if (!step.isEmpty())
            steps << step;
    }
    const QString stepsText = steps.join(QLatin1Char(','));
    const QString method = QStringLiteral("start_cf");
    const bool sent = backend.sendMsg_setCommand(did, method, QJsonArray{count, action, stepsText});
    KIV_LOG_INFO(QStringLiteral("[deviceid:%1]sendCmd: %2[%3,%4,\"%5\"] [result:%6]")
                     .arg(did, method)
                     .arg(count)
                     .arg(action)
                     .arg(stepsText)
                     .arg(sent ? 1 : 0));
}

// A "set" step is a colour step when it has "c", else a temperature step when it has "ct";
// with neither it says nothing the light could show and makes no step.
QString KivSetLightTranslator::flowStepText(const QJsonObject &tuple)
{
    const QString type = tuple.value(QStringLiteral("type")).toString();
    const int duration = tuple.value(QStringLiteral("duration")).toInt(0);
    if (type == QLatin1String("pause"))
        return stepText(duration, Tavrimel::FLOW_STEP_SLEEP, 0, PauseBright);
    if (type != QLatin1String("set"))
        return QString();
    const QJsonObject set = tuple.value(QStringLiteral("set")).toObject();
    // A missing "l" means 100, but one that is present and not a number reads as 0; hence the
    // contains() test instead of a default in toInt.
    const int bright = set.contains(QStringLiteral("l")) ? set.value(QStringLiteral("l")).toInt(0) : DefaultStepBright;
    // Tested before "ct", so a step with both is a colour step. "c" 255 with duration 1000 and no
    // "l" gives "1000,m,255,100", where m is the number of FLOW_STEP_COLOR.
    if (set.contains(QStringLiteral("c")))
        return stepText(duration, Tavrimel::FLOW_STEP_COLOR, set.value(QStringLiteral("c")).toInt(0), bright);
    if (set.contains(QStringLiteral("ct")))
        return stepText(duration, Tavrimel::FLOW_STEP_CT, set.value(QStringLiteral("ct")).toInt(0), bright);
    return QString();
}

} // namespace KivDaemonLib
