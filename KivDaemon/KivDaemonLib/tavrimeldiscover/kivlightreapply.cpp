/*
 * Remembers, per light type, the values last commanded and compares them with what the light
 * reports, so that a command that did not take hold can be sent again. Commands enter through
 * update, which restarts the check count when a value changes. A check looks at power, then rgb,
 * colour temperature and brightness, and yields at most one correction; a value the light already
 * reports is cleared. Records checked too often are erased. One mutex guards the map, while update
 * works on a record its caller holds.
 */
#include "kivlightreapply.h"

#include "kivjsonnumber.h"
#include "kivqtlogger.h"

#include <QMutexLocker>

#include <algorithm>

namespace KivDaemonLib {

using Tavrimel::withLightTypePrefix;

namespace {

// A correction goes out on every third check; the record is dropped after this many.
constexpr int checkEvery = 3;
constexpr int maxChecks = 10;

Tavrimel::ETAVRIMEL_LIGHTTYPE asLightType(int lightType) { return static_cast<Tavrimel::ETAVRIMEL_LIGHTTYPE>(lightType); }

QString lightKey(const QString &key, int lightType) { return withLightTypePrefix(key, asLightType(lightType)); }

// Keeps a brightness within 1 to 100: 0 becomes 1 and 150 becomes 100.
quint8 clampBright(int bright)
{
    const quint8 value = quint8(bright);
    return value == 0 ? 1 : (value > 100 ? 100 : value);
}

// Holds ct to the range the record gives for the method's light type; without an action for that
// type it is returned unchanged.
int clampCt(const Tavrimel::TavrimelInfo &record, const QString &method, int ct)
{
    const Tavrimel::TavrimelActionInfo *action =
        record.getLightActionInfo(asLightType(KivUdpCommandTranslator::lightTypeOf(method)));
    if (!action)
        return ct;
    // Negative values are caught before the cast, which would turn -1 into a huge number and so
    // into the maximum.
    if (ct < 0 || quint32(ct) < action->getMinCt())
        return int(action->getMinCt());
    if (quint32(ct) > action->getMaxCt())
        return int(action->getMaxCt());
    return ct;
}

void forgetValues(KivLightReapply::Status &status) { status.power = status.bright = status.rgb = status.ct = -1; }

} // namespace

void KivLightReapply::commanded(const QString &method, QJsonArray &params, const Tavrimel::TavrimelInfo &record)
{
    QMutexLocker locker(&mutex);
    // Every command makes the record of its light type, even one that sets nothing.
    update(method, params, record, statuses[KivUdpCommandTranslator::lightTypeOf(method)]);
}

// Methods are matched by their ending, so names with a light type prefix take the same branches.
// In the branches for single values and known scenes, repeating a command leaves the check count
// alone. Values that a new command replaces go to -1, so that no later check sets an older value
// against it.
void KivLightReapply::update(const QString &method, QJsonArray &params, const Tavrimel::TavrimelInfo &record,
                             Status &status)
{
    // Session messages command no state, so the record stays as it was.
    if (method == QLatin1String("udp_sess_new") || method == QLatin1String("udp_sess_keep_alive")
        || method == QLatin1String("udp_chroma_sess_new"))
        return;
    if (method.endsWith(QLatin1String("set_power"))) {
        const int power = params.at(0).toString() == QLatin1String("on") ? 1 : 0;
        // Commanded colour and brightness are kept here; check gets to them once the power
        // matches.
        if (power != status.power) {
            status.power = power;
            status.checkCount = 0;
        }
        return;
    }
    if (method.endsWith(QLatin1String("set_bright"))) {
        const int bright = jsonInt(params.at(0));
        if (bright != status.bright) {
            status.bright = bright;
            status.rgb = status.ct = status.power = -1;
            status.checkCount = 0;
        }
        return;
    }
    if (method.endsWith(QLatin1String("set_rgb"))) {
        const int rgb = jsonInt(params.at(0));
        if (rgb != status.rgb) {
            status.rgb = rgb;
            status.ct = status.power = -1;
            status.checkCount = 0;
        }
        return;
    }
    if (method.endsWith(QLatin1String("set_ct_abx"))) {
        // The limited value goes into both the params and the status, so the message and the later
        // comparison use the same number. With a range of 2700 to 6500, a command for 7000 becomes
        // 6500 in both.
        const int ct = clampCt(record, method, jsonInt(params.at(0)));
        if (!params.isEmpty())
            params.replace(0, ct);
        if (ct != status.ct) {
            status.ct = ct;
            status.rgb = status.power = -1;
            status.checkCount = 0;
        }
        return;
    }
    if (method.endsWith(QLatin1String("set_scene"))) {
        const QString kind = params.at(0).toString();
        const int bright = jsonInt(params.at(2));
        if (kind == QLatin1String("color")) {
            const int rgb = jsonInt(params.at(1));
            if (rgb != status.rgb || bright != status.bright) {
                status.bright = bright;
                status.rgb = rgb;
                status.power = status.ct = -1;
                status.checkCount = 0;
            }
            return;
        }
        if (kind == QLatin1String("ct")) {
            const int ct = clampCt(record, method, jsonInt(params.at(1)));
            if (params.size() > 1)
                params.replace(1, ct);
            if (ct != status.ct || bright != status.bright) {
                status.bright = bright;
                status.ct = ct;
                status.power = status.rgb = -1;
                status.checkCount = 0;
            }
            return;
        }
    }
    // Reached by other commands and by scenes of another kind. Their effect on the state is not
    // followed here, so no older value may be enforced after them.
    forgetValues(status);
    status.checkCount = 0;
}

void KivLightReapply::forget()
{
    // The records themselves stay, so check goes on counting them and erases them in the end.
    QMutexLocker locker(&mutex);
    for (auto &entry : statuses)
        forgetValues(entry.second);
}

std::vector<int> KivLightReapply::lightTypes() const
{
    std::vector<int> types;
    QMutexLocker locker(&mutex);
    for (const auto &entry : statuses)
        types.push_back(entry.first);
    return types;
}

bool KivLightReapply::hasCommandedValues() const
{
    QMutexLocker locker(&mutex);
    return std::any_of(statuses.cbegin(), statuses.cend(), [](const auto &entry) {
        const Status &status = entry.second;
        return status.power != -1 || status.bright != -1 || status.rgb != -1 || status.ct != -1;
    });
}

bool KivLightReapply::check(int lightType, const Tavrimel::TavrimelInfo &record, const QString &did, Command &out)
{
    QMutexLocker locker(&mutex);
    const auto it = statuses.find(lightType);
    const Tavrimel::TavrimelActionInfo *action = record.getLightActionInfo(asLightType(lightType));
    if (!record.hasLightType(lightType) || it == statuses.end() || !action)
        return false;
    Status &status = it->second;
    if (status.checkCount > maxChecks) {
        statuses.erase(it);
        return false;
    }
    // The count rises on each check that gets this far. Counts 2, 5 and 8 go on to compare, the
    // others only count, and at 11 the test above erases the record.
    if (status.checkCount++ % checkEvery != checkEvery - 1)
        return false;

    const KivUdpCommandTranslator translator(record, did);
    // A correction for power ends this check, while a match clears the commanded power and lets
    // the colour be compared in the same check.
    if (status.power != -1) {
        const bool on = status.power == 1;
        if (action->getPower() != on) {
            const QString onText = on ? QStringLiteral("on") : QStringLiteral("off");
            KIV_LOG_WARN(QStringLiteral("checkSwitchStatus_power_on : need reset %1 [%2]")
                             .arg(lightKey(QStringLiteral("power"), lightType), onText));
            return translator.setPower(on, QStringLiteral("sudden"), 0, lightType, out);
        }
        status.power = -1;
    }
    // A scene carries colour and brightness together, so without a commanded brightness the
    // reported one goes along.
    const quint8 bright = clampBright(status.bright >= 0 ? status.bright : action->getBright());
    const QString sceneKey = lightKey(QStringLiteral("scene"), lightType);
    if (status.rgb != -1) {
        if (quint32(status.rgb) == action->getRgb()) {
            status.rgb = status.bright = -1;
            return false;
        }
        const quint32 rgb = quint32(status.rgb);
        KIV_LOG_WARN(QStringLiteral("checkSwitchStatus_color : need reset %1 [color:%2 bright:%3]")
                         .arg(sceneKey)
                         .arg(rgb)
                         .arg(bright));
        return translator.setSceneColor(rgb, bright, QStringLiteral("smooth"), 100, lightType, out);
    }
    if (status.ct != -1) {
        if (quint32(status.ct) == action->getCt()) {
            status.ct = status.bright = -1;
            return false;
        }
        const int ct = status.ct;
        KIV_LOG_WARN(QStringLiteral("checkSwitchStatus_ct : need reset %1[color:%2 bright:%3]").arg(sceneKey).arg(ct).arg(bright));
        return translator.setSceneCt(ct, bright, QStringLiteral("smooth"), 100, lightType, out);
    }
    // Reached only when neither rgb nor ct is commanded, since both branches above return.
    if (status.bright != -1) {
        if (quint8(status.bright) == action->getBright()) {
            status.bright = -1;
            return false;
        }
        KIV_LOG_WARN(QStringLiteral("checkSwitchStatus_bright : need reset %1[%2]")
                         .arg(lightKey(QStringLiteral("bright"), lightType))
                         .arg(bright));
        out = Command{lightKey(QStringLiteral("set_bright"), lightType),
                      QJsonArray{int(bright), QStringLiteral("smooth"), 100}};
        return true;
    }
    return false;
}

int KivLightReapply::commandedPower(int lightType) const
{
    QMutexLocker locker(&mutex);
    const auto it = statuses.find(lightType);
    return it == statuses.end() ? -1 : it->second.power;
}

// Writes into the record passed in. Values at -1 leave the reported ones in place, and light types
// the record lacks are skipped.
void KivLightReapply::overlay(Tavrimel::TavrimelInfo &record) const
{
    QMutexLocker locker(&mutex);
    for (const auto &entry : statuses) {
        const int lightType = entry.first;
        const Status &status = entry.second;
        if (!record.hasLightType(lightType))
            continue;
        Tavrimel::TavrimelActionInfo *action = record.getLightActionInfo(asLightType(lightType));
        if (!action)
            continue;
        if (status.power != -1)
            action->setPower(status.power == 1);
        if (status.bright != -1)
            action->setBright(quint8(status.bright));
        // A commanded ct takes precedence over rgb, and the colour mode is set to go with the
        // value laid over.
        if (status.ct != -1) {
            action->setCt(quint32(status.ct));
            action->setColorMode(Tavrimel::COLOR_MODE_CT);
        } else if (status.rgb != -1) {
            action->setRgb(quint32(status.rgb));
            action->setColorMode(Tavrimel::COLOR_MODE_RGB);
        }
    }
}

bool KivLightReapply::status(int lightType, Status &out) const
{
    QMutexLocker locker(&mutex);
    const auto it = statuses.find(lightType);
    if (it == statuses.end())
        return false;
    out = it->second;
    return true;
}

} // namespace KivDaemonLib
