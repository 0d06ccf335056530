/*
 * Builds the descriptions of the simulated lights, either as a run of consecutive addresses
 * sharing the same defaults or from a JSON file whose entries override them. Both ways start from
 * the same default record and fill in an empty support list last. Failures come back as false with
 * an error text. check() then compares the lights with one another, so it needs the complete list.
 */
#include "lightconfig.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>

// The result is one text of method names parted by spaces, so an added group must begin with a
// space or its first name would merge with the one before. A strip length of 0 leaves the strip
// methods out.
QString LightConfig::defaultSupport(bool background, int stripLength)
{
    QString support = QStringLiteral(
        "get_prop set_default set_power toggle set_bright set_rgb set_hsv set_ct_abx set_scene set_adjust "
        "adjust_bright adjust_ct adjust_color start_cf stop_cf cron_add cron_get cron_del set_name set_music "
        "udp_sess_new udp_sess_keep_alive udp_chroma_sess_new");
    if (background)
        support += QStringLiteral(
            " bg_set_power bg_toggle bg_set_bright bg_set_rgb bg_set_hsv bg_set_ct_abx bg_set_scene bg_set_adjust"
            " bg_adjust_bright bg_adjust_ct bg_adjust_color bg_start_cf bg_stop_cf bg_set_default dev_toggle");
    if (stripLength > 0)
        support += QStringLiteral(
            " set_segment_rgb update_leds activate_fx_mode deactivate_fx_mode update_music_data");
    return support;
}

QString LightConfig::defaultDid(const QHostAddress &address)
{
    // The address fills the low 32 bits, which are zero in the constant, so different addresses
    // give different ids. Padding keeps 16 hex digits: an address value of 10 ends in 0000000a.
    return QStringLiteral("0x%1").arg(Q_UINT64_C(0x4b49560000000000) | address.toIPv4Address(), 16, 16,
                                      QLatin1Char('0'));
}

LightConfig LightConfigLoader::fromDefaults(const QHostAddress &address, const LightDefaults &defaults)
{
    LightConfig light;
    light.address = address;
    light.did = LightConfig::defaultDid(address);
    light.model = defaults.model;
    light.name = QStringLiteral("Light %1").arg(address.toString());
    light.port = defaults.port;
    light.background = defaults.background;
    light.stripLength = defaults.stripLength;
    // May still be empty here. The callers fill it in afterwards, because the default list depends
    // on background and strip length, which a file entry can still change.
    light.support = defaults.support;
    light.faults = defaults.faults;
    return light;
}

bool LightConfigLoader::addRange(QList<LightConfig> &lights, const QHostAddress &first, int count,
                                 const LightDefaults &defaults, QString *error)
{
    if (first.protocol() != QAbstractSocket::IPv4Protocol) {
        *error = QStringLiteral("the first address must be IPv4");
        return false;
    }
    const quint32 start = first.toIPv4Address();
    // Added in 64 bits, since a 32-bit sum would wrap and pass. From 0xFFFFFFF0 a count of 15 fits
    // and ends at 0xFFFFFFFE, while 16 is refused. A count of 0 adds nothing and succeeds.
    if (count < 0 || quint64(start) + quint64(count) > Q_UINT64_C(0xFFFFFFFF)) {
        *error = QStringLiteral("bad light count [%1]").arg(count);
        return false;
    }
    for (int i = 0; i < count; ++i) {
        LightConfig light = fromDefaults(QHostAddress(start + quint32(i)), defaults);
        if (light.support.isEmpty())
            light.support = LightConfig::defaultSupport(light.background, light.stripLength);
        lights.append(light);
    }
    return true;
}

static bool readInt(const QJsonObject &object, const char *key, int low, int high, int *out, QString *error)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // A missing key is no error: `out` keeps the default the caller put there.
    if (value.isUndefined())
        return true;
    const double d = value.toDouble(-1.0);
    // The range is tested before the cast to qint64, so a huge number is never converted. The cast
    // then catches fractions: 12.5 differs from 12 and is refused.
    if (!value.isDouble() || d < low || d > high || d != qint64(d)) {
        *error = QStringLiteral("\"%1\" must be a whole number from %2 to %3").arg(QLatin1String(key)).arg(low).arg(high);
        return false;
    }
    *out = int(d);
    return true;
}

static bool readText(const QJsonObject &object, const char *key, QString *out, QString *error)
{
    const QJsonValue value = object.value(QLatin1String(key));
    // As with numbers, a missing key keeps the default, whereas an empty text replaces it.
    if (value.isUndefined())
        return true;
    if (!value.isString()) {
        *error = QStringLiteral("\"%1\" must be a text").arg(QLatin1String(key));
        return false;
    }
    *out = value.toString();
    return true;
}

bool LightConfigLoader::fromJson(const QJsonObject &object, const LightDefaults &defaults, LightConfig *light,
                                 QString *error)
{
    // A missing "address" reads as an empty text, which gives a null address and fails the IPv4
    // test.
    const QHostAddress address(object.value(QStringLiteral("address")).toString());
    if (address.protocol() != QAbstractSocket::IPv4Protocol) {
        *error = QStringLiteral("\"address\" must be an IPv4 address");
        return false;
    }
    *light = fromDefaults(address, defaults);
    // Read into an int because readInt() writes one; the cast back is exact once the bounds 1 to
    // 65535 have held.
    int port = light->port;
    // Stops at the first bad field, by which time `light` may be partly filled, so callers must
    // drop it on failure, as addFile() does.
    if (!readText(object, "did", &light->did, error) || !readText(object, "model", &light->model, error)
        || !readText(object, "support", &light->support, error) || !readText(object, "name", &light->name, error)
        || !readInt(object, "port", 1, 65535, &port, error)
        || !readInt(object, "stripLength", 0, 4096, &light->stripLength, error)
        || !readInt(object, "rotation", 0, 359, &light->rotation, error))
        return false;
    light->port = quint16(port);
    const QJsonValue background = object.value(QStringLiteral("background"));
    if (!background.isUndefined()) {
        if (!background.isBool()) {
            *error = QStringLiteral("\"background\" must be true or false");
            return false;
        }
        light->background = background.toBool();
    }
    const QJsonArray topology = object.value(QStringLiteral("topology")).toArray();
    for (const QJsonValue &type : topology) {
        // toInt(-1) gives -1 for a fraction such as 2.5, so fractions are refused together with
        // zero and negative types.
        if (!type.isDouble() || type.toInt(-1) < 1) {
            *error = QStringLiteral("\"topology\" must list module types above 0");
            return false;
        }
        light->topology.append(type.toInt());
    }
    const QJsonObject faults = object.value(QStringLiteral("faults")).toObject();
    // Applied on top of the default faults: switches not named here keep their default, and false
    // can turn one off.
    for (auto it = faults.constBegin(); it != faults.constEnd(); ++it) {
        if (!light->faults.set(it.key(), it.value(), error))
            return false;
    }
    // Has to follow the overrides, so that the list fits this light's final background and strip
    // length.
    if (light->support.isEmpty())
        light->support = LightConfig::defaultSupport(light->background, light->stripLength);
    return true;
}

bool LightConfigLoader::addFile(QList<LightConfig> &lights, const QString &path, const LightDefaults &defaults,
                                QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read [%1]: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (doc.isNull()) {
        *error = QStringLiteral("[%1] is not JSON: %2").arg(path, parseError.errorString());
        return false;
    }
    // The file may be a bare array of lights or an object that holds the array under "lights".
    const QJsonArray entries = doc.isArray() ? doc.array() : doc.object().value(QStringLiteral("lights")).toArray();
    for (int i = 0; i < entries.size(); ++i) {
        LightConfig light;
        // An entry that is not an object never reaches fromJson(), so the error text is still
        // empty and gets its own wording. This relies on the caller passing in an empty text. The
        // index in the message counts from 0.
        if (!entries.at(i).isObject() || !fromJson(entries.at(i).toObject(), defaults, &light, error)) {
            *error = QStringLiteral("[%1] light %2: %3").arg(path).arg(i).arg(error->isEmpty() ? QStringLiteral("not an object") : *error);
            return false;
        }
        lights.append(light);
    }
    return true;
}

bool LightConfigLoader::check(const QList<LightConfig> &lights, QString *error)
{
    static const QRegularExpression safeDid(QStringLiteral("^[A-Za-z0-9_.-]{1,64}$"));
    // What earlier lights in the list use, so one pass finds duplicates and reports the later
    // light.
    QSet<quint32> addresses;
    QSet<QString> dids;
    for (const LightConfig &light : lights) {
        if (!safeDid.match(light.did).hasMatch()) {
            *error = QStringLiteral("device id [%1] must be 1 to 64 of A-Z a-z 0-9 _ . -").arg(light.did);
            return false;
        }
        for (const QString &text : {light.name, light.model, light.support}) {
            if (text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'))) {
                *error = QStringLiteral("name, model and support of [%1] must be one line each").arg(light.did);
                return false;
            }
        }
        if (addresses.contains(light.address.toIPv4Address())) {
            *error = QStringLiteral("address [%1] is used twice").arg(light.address.toString());
            return false;
        }
        if (dids.contains(light.did)) {
            *error = QStringLiteral("device id [%1] is used twice").arg(light.did);
            return false;
        }
        // Entered only after the tests above; any sooner, and the light would collide with itself.
        addresses.insert(light.address.toIPv4Address());
        dids.insert(light.did);
    }
    return true;
}
