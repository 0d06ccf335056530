/*
 * Builds the JSON and text pieces of daemon requests from plain values, keeping no state between
 * calls. Several out-of-range numbers are clamped or left out of the object without a report; only
 * ledText can refuse its input. LED colours can take two steps: mergeLedRuns shortens a colour
 * list to runs, and ledText turns runs into Base64.
 */
#include "kivdaemonrequestjson.h"

#include "tavrimeltopologyreader.h"

#include <QByteArray>

#include <limits>

namespace KivDaemonConnectLib {
namespace RequestJson {

namespace {
constexpr int kMinDuration = 50;
constexpr int kMaxLevel = 255;
constexpr int kMaxSpeed = 255;
constexpr int kMaxPercent = 100;
// Base64 grows the bytes by a third and the text is held as UTF-16; keep both within one QByteArray/QString.
constexpr qint64 kMaxLedBytes = std::numeric_limits<int>::max() / 4;
} // namespace

QString effectWord(Tavrimel::ETAVRIMEL_EFFECT effect)
{
    return effect == Tavrimel::ETAVRIMEL_EFFECT_SMOOTH ? QStringLiteral("smooth") : QStringLiteral("sudden");
}

// Zero and negative durations also become 50; 51 and above pass unchanged.
int wireDuration(int duration) { return duration <= kMinDuration ? kMinDuration : duration; }

QString typedMethod(const QString &method, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType)
{
    return Tavrimel::ParseLightTypeJsonKey(method, lightType);
}

QJsonObject deviceNode(const QString &did, const QJsonArray &params)
{
    return QJsonObject{{QStringLiteral("did"), did}, {QStringLiteral("params"), params}};
}

// Addresses several devices in one node: "a" and "b" give the did "a,b".
QJsonObject groupNode(const QStringList &dids, const QJsonArray &params)
{
    return deviceNode(dids.join(QLatin1Char(',')), params);
}

// With 2 LEDs per colour, R, 0, G gives (R,2), (G,4): the count gathered under 0 is not reset when
// G starts. Zeros at the end have no next colour and are dropped. A ledsPerColor of 0 or less
// gives no runs.
QList<LedRun> mergeLedRuns(const QList<unsigned int> &colors, int ledsPerColor)
{
    QList<LedRun> runs;
    unsigned int pendingColor = 0;
    qint64 pendingCount = 0;
    const auto emitPending = [&runs, &pendingColor, &pendingCount]() {
        if (pendingColor != 0 && pendingCount > 0)
            runs.append(LedRun(pendingColor, int(qMin<qint64>(pendingCount, std::numeric_limits<int>::max()))));
    };
    for (const unsigned int color : colors) {
        if (color != pendingColor) {
            if (pendingColor != 0 && pendingCount > 0) {
                emitPending();
                pendingCount = 0;
            }
            pendingColor = color;
        }
        pendingCount += ledsPerColor;
    }
    emitPending();
    return runs;
}

// The run (0xFF8000, 1) becomes the bytes FF 80 00 and the text "/4AA". Runs with a count of 0 or
// less add nothing, and on false the text is untouched.
bool ledText(const QList<LedRun> &runs, QString &text)
{
    qint64 total = 0;
    for (const LedRun &run : runs) {
        if (run.second > 0)
            total += qint64(run.second) * 3;
        // Tested inside the loop, before any allocation, so the total fits the int that reserve
        // takes.
        if (total > kMaxLedBytes)
            return false;
    }
    QByteArray bytes;
    bytes.reserve(int(total));
    for (const LedRun &run : runs) {
        const char led[3] = {char((run.first >> 16) & 0xFF), char((run.first >> 8) & 0xFF), char(run.first & 0xFF)};
        for (int i = 0; i < run.second; ++i)
            bytes.append(led, 3);
    }
    text = QString::fromLatin1(bytes.toBase64());
    return true;
}

// Level 0 goes out as 1 and 300 as 255; the tick is passed unchanged.
QJsonObject musicParams(int syncTick, int level, const QList<unsigned char> &spectrum)
{
    QJsonArray bytes;
    for (const unsigned char value : spectrum)
        bytes.append(int(value));
    return QJsonObject{{QStringLiteral("sync_tick"), syncTick},
                       {QStringLiteral("level"), qBound(1, level, kMaxLevel)},
                       {QStringLiteral("spectrum"), bytes}};
}

// Numbers of 0 or less and an empty palette leave their key out. A speed of 300 is sent as 255, a
// percent of 150 as 100; pixel_num has no upper limit.
QJsonObject fxModeObject(const Tavrimel::st_kivFxModeParam &param)
{
    QJsonObject object{{QStringLiteral("mode"), QString::fromStdString(param.mode)}};
    if (param.speed > 0)
        object.insert(QStringLiteral("speed"), qMin(param.speed, kMaxSpeed));
    if (param.percent > 0)
        object.insert(QStringLiteral("percent"), qMin(param.percent, kMaxPercent));
    if (param.pixel_num > 0)
        object.insert(QStringLiteral("pixel_num"), param.pixel_num);
    if (!param.palatte.empty()) {
        QJsonArray colors;
        // The 64-bit type keeps large colours positive: 0xFF000000 is sent as 4278190080.
        for (const uint32_t color : param.palatte)
            colors.append(qint64(color));
        object.insert(QStringLiteral("palatte"), colors);
    }
    return object;
}

} // namespace RequestJson
} // namespace KivDaemonConnectLib
