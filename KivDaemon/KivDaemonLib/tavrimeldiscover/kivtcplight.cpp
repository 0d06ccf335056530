/*
 * Keeps a light's record current over TCP. Checks poll a fixed list of properties; received bytes
 * are cut into JSON messages, each a report pushed by the light or an answer matched to its
 * request by id. Poll answers and reports are written into the shared record and then announced by
 * a signal, while answers to client reads go back to the client. Unreadable input sets readFailed,
 * which makes the next check ask for a reconnect, and a usable poll answer or report clears it.
 * fastCheck shortens the polling interval until a poll answer arrives.
 */
#include "kivtcplight.h"

#include "kivqtlogger.h"
#include "qtcommonlib.h"
#include "utility/jsontext.h"

#include <QJsonDocument>
#include <QMutexLocker>
#include <QStringList>
#include <QUuid>

#include <limits>
#include <vector>

namespace KivDaemonLib {

using Tavrimel::ETAVRIMEL_LIGHTTYPE;
using Tavrimel::withLightTypePrefix;
using Tavrimel::TavrimelActionInfo;

namespace {

const QString methodGetProp = QStringLiteral("get_prop");
const QString methodCronGet = QStringLiteral("cron_get");

// Only the session's own poll may replace an older poll in the send queue; the flag marks the
// poll while it passes through the request cache on this thread.
thread_local bool sendingInternalPoll = false;

// Derives the local port from the light's id. The sum is made as an int and wrapped to 16 bits, so
// 65540 would give port 4.
quint16 localPortFor(quint16 id) { return quint16((int(id) + KivTcpLight::localPortBase) % 65536); }

// A value of an answer as text: strings as they are, numbers in decimal.
QString valueText(const QJsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Whole numbers print without a fraction; one no integer holds prints as a double.
        if (KivQtCommonLib::fitsInt64(number) && number == double(qint64(number)))
            return QString::number(qint64(number));
        return QString::number(number);
    }
    // Booleans, null, objects, arrays and missing values become empty text.
    return QString();
}

// Accepts a number or its text form, as poll answers may carry either; jsonNumber is the stricter
// reader used for pushed reports.
unsigned nonNegative(const QJsonValue &value, unsigned fallback = 0)
{
    return KivQtCommonLib::parseNonNegativeIntValue(valueText(value), fallback);
}

// A JSON number as a non-negative integer; anything else reads as 0.
unsigned jsonNumber(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const double number = value.toDouble();
    // Written as a negation so that NaN is refused along with zero and negative numbers.
    if (!(number > 0))
        return 0;
    // Limited before the cast, because converting a double beyond the range of unsigned is
    // undefined behaviour.
    if (number >= double(std::numeric_limits<unsigned>::max()))
        return std::numeric_limits<unsigned>::max();
    return unsigned(number);
}

bool isNumberOne(const QJsonValue &value) { return value.isDouble() && value.toDouble() == 1.0; }

// Narrowing before the record's own clamp would wrap large values into range.
quint8 asByte(unsigned value) { return quint8(qMin(value, 255u)); }
// 70000 becomes 65535 here, while a bare cast would give 4464.
quint16 asWord(unsigned value) { return quint16(qMin(value, 65535u)); }

} // namespace

// One snapshot serves the base class and the members, so address, port and id belong to the same
// state of the record. The pointer must not be null, as it is dereferenced at once.
KivTcpLight::KivTcpLight(const std::shared_ptr<KivLightRecord> &sharedRecord)
    : KivTcpLight(sharedRecord->snapshot(), sharedRecord)
{
}

KivTcpLight::KivTcpLight(const Tavrimel::TavrimelInfo &info, std::shared_ptr<KivLightRecord> sharedRecord)
    : TCPClient(QString::fromStdString(info.getIp()), info.getPort(), localPortFor(info.getId()), false),
      record(std::move(sharedRecord)),
      did(QString::fromStdString(info.getDid())),
      iid(info.getId())
{
    setTiming(Timing());
    KIV_LOG_INFO(QStringLiteral("NEWKivTcpLight[%1][%2:%3]").arg(did, host).arg(port));
}

KivTcpLight::~KivTcpLight()
{
    // The loop calls our overrides; it must end while this object is still whole.
    stopAndJoinSocket();
}

void KivTcpLight::setTiming(const Timing &timing)
{
    fastCheckMs = timing.fastCheckMs;
    checkMs = timing.checkMs;
}

QString KivTcpLight::getDid() const { return did; }

QString KivTcpLight::tag() const { return QStringLiteral("KivTcpLight[did:%1]").arg(did); }

// Polls only when a check is due. A request for fast checks outlasts this call: fastCheck stays
// set until a poll answer clears it. A forced check skips both the interval and the wait for an
// outstanding poll.
void KivTcpLight::checkLightProp(bool fast)
{
    if (fast)
        fastCheck = true;
    if (!forceCheck) {
        const int interval = fastCheck ? fastCheckMs : checkMs;
        if (checkTimer.elapsed() < interval)
            return;
        // A slow light is asked again once it has answered or its poll is forgotten: polls sent
        // faster than it answers queue up in it until every answer comes too late to be read.
        if (!readFailed && hasPendingInternalRequest())
            return;
    }
    runCheck();
}

void KivTcpLight::runCheck()
{
    forceCheck = false;
    checkTimer.restart();
    // The first check after a failure makes the count 1, asks for a reconnect and sends no poll.
    // The following checks count on up to maxCheckFailCount and poll over the connection there is.
    // A check without a failure sets the count back to 0, so the next failure reconnects again.
    if (readFailed) {
        int count = checkFailCount;
        if (count < maxCheckFailCount)
            count = ++checkFailCount;
        if (count == 1) {
            requestReconnect();
            KIV_LOG_ERROR(QStringLiteral("[id:%1]checkLightProp failed, try reconnect tcp").arg(did));
            return;
        }
    } else {
        checkFailCount = 0;
    }
    sendMsg_checkLightProp();
}

// The order is a contract with readResult_getProp, which finds values by position: name at 0,
// strip length at 1, ten main values from 2 to 11. With a background light, ten more fill 12 to 21
// and bg_proact is 22, which puts the rotation angle at 23 and the topology at 24; without one
// they are 12 and 13. A name added or moved here needs the same change there.
QStringList KivTcpLight::checkPropNames(int deviceType, int lightType)
{
    const bool background = (lightType & Tavrimel::LIGHT_TYPE_BG) != 0;
    QStringList names{QStringLiteral("name"), QStringLiteral("strip_lenth"),
                      Tavrimel::withMainPrefix(QStringLiteral("power"), background),
                      QStringLiteral("bright"), QStringLiteral("color_mode"), QStringLiteral("rgb"),
                      QStringLiteral("ct"), QStringLiteral("max_ct"), QStringLiteral("min_ct"),
                      QStringLiteral("hue"), QStringLiteral("sat"), QStringLiteral("flowing")};
    if (background)
        names << QStringLiteral("bg_power") << QStringLiteral("bg_bright") << QStringLiteral("bg_lmode")
              << QStringLiteral("bg_rgb") << QStringLiteral("bg_ct") << QStringLiteral("bg_max_ct")
              << QStringLiteral("bg_min_ct") << QStringLiteral("bg_hue") << QStringLiteral("bg_sat")
              << QStringLiteral("bg_flowing") << QStringLiteral("bg_proact");
    if (deviceType & Tavrimel::DEVICE_TYPE_TESSEL)
        names << QStringLiteral("rotation_angle") << QStringLiteral("tessel_topology");
    return names;
}

void KivTcpLight::sendMsg_checkLightProp()
{
    TAVRIMELREQUESTINFO request;
    // A fresh key keeps the poll apart from other requests in the cache, and the internal mark
    // leads its answer into the record instead of to a client.
    request.key = QUuid::createUuid().toString(QUuid::Id128).toUtf8();
    request.method = methodGetProp;
    request.internal = true;
    int deviceType = 0;
    int lightType = 0;
    // Both types are read under one lock, so they belong to the same state.
    record->read([&](const Tavrimel::TavrimelInfo &info) {
        deviceType = info.getDeviceType();
        lightType = info.getLightType();
        return true;
    });
    QJsonArray params;
    for (const QString &name : checkPropNames(deviceType, lightType))
        params.append(name);
    KIV_LOG_DEBUG(QStringLiteral("[id:%1][did:%2]sendMsg_checkLightProp").arg(iid).arg(did));
    // sendCommand calls sendMsg_command directly on this thread, so the flag covers just this one
    // message. It must be cleared afterwards, or later client requests would be queued as polls.
    sendingInternalPoll = true;
    sendCommand(request, params);
    sendingInternalPoll = false;
}

// Returns an id of 1 or more once the message is handed to sendData, whether or not it reaches the
// light. A request that gets no answer leaves the cache when its lifetime ends.
int KivTcpLight::sendMsg_command(QString method, const QJsonArray &params)
{
    const int id = createMsgId();
    const QJsonObject message{{QStringLiteral("id"), id},
                              {QStringLiteral("method"), method},
                              {QStringLiteral("params"), params}};
    // Polls share the key get_prop, while other messages get one of their own, such as request#7,
    // so that none takes the place of another.
    const QString key = sendingInternalPoll ? method : QStringLiteral("request#%1").arg(id);
    sendData(key, KivQtCommonLib::serilizeJsonObjectToByteArray(message));
    return id;
}

void KivTcpLight::onSocketConnected()
{
    // Tested before the base class handles the event, so the block runs only when the session was
    // not yet marked as connected.
    if (!socketConnected) {
        // Whatever was left of the previous connection's stream belongs to no message now.
        readBuffer.clear();
        fastCheck = true;
        // Polls at once on a new connection, unless a check ran less than fastCheckMs ago; then
        // the next due check does it.
        if (forceCheck || checkTimer.elapsed() >= fastCheckMs)
            runCheck();
    }
    TCPClient::onSocketConnected();
}

void KivTcpLight::onSocketReadReady(QByteArray recv_data)
{
    TCPClient::onSocketReadReady(recv_data);
    KIV_LOG_DEBUG(tag() + QStringLiteral(" reciveData:%1").arg(QString::fromUtf8(recv_data)));
    // A message may be spread over several reads, so bytes are collected here and an unfinished
    // end waits for the next read.
    readBuffer += recv_data;
    for (const QByteArray &line : KivQtCommonLib::takeStreamMessages(readBuffer)) {
        // Blank lines are skipped because handleMessage would take them for broken JSON and set
        // readFailed.
        if (!line.trimmed().isEmpty())
            handleMessage(line);
    }
    // Measured after the complete messages are taken out, so only an unfinished one counts towards
    // the limit.
    if (readBuffer.size() > maxMessageBytes) {
        KIV_LOG_WARN(tag() + QStringLiteral(" parseData failed: no message end within %1 bytes").arg(maxMessageBytes));
        readBuffer.clear();
        readFailed = true;
    }
}

// Tells pushed reports, whose method is props, from answers. Text that is no JSON object marks the
// connection as failed, while a report without usable params is only logged.
void KivTcpLight::handleMessage(const QByteArray &line)
{
    const QString text = QString::fromUtf8(line);
    const QJsonDocument document = KivQtCommonLib::jsonDocumentFromText(line);
    if (!document.isObject()) {
        KIV_LOG_WARN(tag() + QStringLiteral(" parseData[%1] failed: not json value").arg(text));
        readFailed = true;
        return;
    }
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("method")).toString() == QLatin1String("props")) {
        const QJsonValue params = object.value(QStringLiteral("params"));
        if (params.isObject())
            readResult_props(params.toObject());
        else
            KIV_LOG_WARN(tag() + QStringLiteral(" parsePropsData[%1] failed: not contains params").arg(text));
        return;
    }
    handleAnswer(object, text);
}

void KivTcpLight::handleAnswer(const QJsonObject &object, const QString &text)
{
    const QJsonValue id = object.value(QStringLiteral("id"));
    if (!id.isDouble()) {
        KIV_LOG_WARN(tag() + QStringLiteral(" parseData[%1] failed : not contains msgid").arg(text));
        return;
    }
    TAVRIMELREQUESTINFO request;
    // Ids start at 1, so an id that is no whole number, which toInt reads as 0, finds nothing.
    // Neither does a late answer whose request has expired, or a second answer to the same id.
    if (!takeRequest(id.toInt(), request)) {
        KIV_LOG_WARN(tag() + QStringLiteral(" parseData[%1] failed: not find request cache info").arg(text));
        return;
    }
    if (request.internal) {
        const QJsonValue result = object.value(QStringLiteral("result"));
        if (result.isArray())
            readResult_getProp(result.toArray());
        else
            KIV_LOG_WARN(tag() + QStringLiteral(" parseCheckPropData[%1] failed: not contains result").arg(text));
        return;
    }
    // Answers to other methods end here without a reply; their request has already left the cache.
    if (request.method == methodGetProp || request.method == methodCronGet) {
        KIV_LOG_INFO(tag() + QStringLiteral(" needHandeReponse: %1").arg(text));
        replyRequest(request, object);
        // After a client read the next poll comes at the fast interval.
        fastCheck = true;
    }
}

// Reads values by the positions that checkPropNames lays down. An empty answer changes nothing,
// not even the failure flag; a position past the end of the array yields an undefined value, not
// an error.
void KivTcpLight::readResult_getProp(const QJsonArray &result)
{
    if (result.isEmpty())
        return;
    fastCheck = false;
    readFailed = false;
    checkTimer.restart();
    int stripLength = 0;
    record->update([&](Tavrimel::TavrimelInfo &info) {
        // Limited to the int maximum before the cast, so a huge number cannot turn negative.
        stripLength = int(qMin(nonNegative(result.at(1)), unsigned(std::numeric_limits<int>::max())));
        info.setStripLength(stripLength);
        // Name and strip length take positions 0 and 1; from here on position moves past each
        // block that is read.
        int position = 2;
        readActionProps(result, position, info.getActionInfo(0));
        if (info.hasLightType(Tavrimel::LIGHT_TYPE_BG)) {
            readActionProps(result, position, info.getBgActionInfo());
            info.setBgProact(KivQtCommonLib::parseIntValue(valueText(result.at(position)), 0) != 0);
            ++position;
        }
        if (info.hasDeviceType(Tavrimel::DEVICE_TYPE_TESSEL)) {
            info.setRotationAngle(int(asWord(nonNegative(result.at(position)))));
            // Inside update the overload that takes info must be used. The other one locks the
            // record again, and this thread would wait for itself.
            parseTesselTopology(valueText(result.at(position + 1)), info);
        }
    });
    KIV_LOG_DEBUG(QStringLiteral("[id:%1][did:%2]readResult_getProp[strip_length:%3]").arg(iid).arg(did).arg(stripLength));
    // Emitted after update has released the lock, so that a directly connected slot can read the
    // record.
    emit reciveLightPropResult(did);
}

// Reads one block of ten values and moves position past it. With fewer than ten left, or no
// action, neither the action nor position changes.
void KivTcpLight::readActionProps(const QJsonArray &result, int &position, TavrimelActionInfo *action)
{
    if (!action || result.size() - position < 10)
        return;
    const int p = position;
    action->setPower(valueText(result.at(p)) == QLatin1String("on"));
    action->setBright(asByte(nonNegative(result.at(p + 1))));
    action->setColorMode(int(qMin(nonNegative(result.at(p + 2), 1), 65535u)));
    action->setRgb(nonNegative(result.at(p + 3)));
    // The range first, so that ct is held to the light's own range.
    action->setMaxCt(nonNegative(result.at(p + 5)));
    action->setMinCt(nonNegative(result.at(p + 6)));
    action->setCt(nonNegative(result.at(p + 4)));
    action->setHue(asWord(nonNegative(result.at(p + 7))));
    action->setSat(asByte(nonNegative(result.at(p + 8))));
    action->setFlowing(isNumberOne(result.at(p + 9)));
    position += 10;
}

// Applies a report that may name just some properties. Keys that belong to no known property, or
// to a light or device type this light lacks, are passed over; if none applies, there is no signal
// and the timers and flags stay as they are.
void KivTcpLight::readResult_props(const QJsonObject &params)
{
    if (params.isEmpty())
        return;
    bool handled = false;
    record->update([&](Tavrimel::TavrimelInfo &info) {
        const bool background = info.hasLightType(Tavrimel::LIGHT_TYPE_BG);
        const bool tessel = info.hasDeviceType(Tavrimel::DEVICE_TYPE_TESSEL);
        for (auto it = params.begin(); it != params.end(); ++it) {
            const QString &key = it.key();
            if (readActionProp(params, key, Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN, info.getActionInfo(0))) {
                handled = true;
            } else if (background && key == QLatin1String("bg_proact")) {
                info.setBgProact(KivQtCommonLib::parseIntValue(valueText(it.value()), 0) != 0);
                handled = true;
            } else if (background
                       && readActionProp(params, key, Tavrimel::ETAVRIMEL_LIGHTTYPE_BG, info.getBgActionInfo())) {
                handled = true;
            } else if (tessel && key == QLatin1String("rotation_angle")) {
                info.setRotationAngle(int(asWord(nonNegative(it.value()))));
                handled = true;
            } else if (tessel && key == QLatin1String("tessel_topology")) {
                parseTesselTopology(valueText(it.value()), info);
                handled = true;
            }
        }
    });
    if (!handled)
        return;
    readFailed = false;
    // A report puts off the next regular poll. During fast checks the timer runs on, because a
    // report may be partial and the full poll is still wanted.
    if (!fastCheck)
        checkTimer.restart();
    KIV_LOG_DEBUG(QStringLiteral("[id:%1][did:%2]readResult_props").arg(iid).arg(did));
    emit reciveLightPropResult(did);
}

// Applies one key if it belongs to the given light type, and returns whether it did, so that the
// caller can try the next type.
bool KivTcpLight::readActionProp(const QJsonObject &params, const QString &key, ETAVRIMEL_LIGHTTYPE lightType,
                                 TavrimelActionInfo *action)
{
    if (!action)
        return false;
    const auto named = [&key, lightType](const char *name) {
        return key == withLightTypePrefix(QLatin1String(name), lightType);
    };
    const QJsonValue value = params.value(key);
    // Looked up in the whole message, so the result does not depend on whether color_mode comes
    // before or after rgb or ct.
    const bool colorModeGiven = params.contains(withLightTypePrefix(QStringLiteral("color_mode"), lightType));
    if (named("power")) {
        action->setPower(valueText(value) == QLatin1String("on"));
    } else if (named("bright")) {
        action->setBright(asByte(jsonNumber(value)));
    } else if (named("color_mode")) {
        action->setColorMode(int(qMin(jsonNumber(value), 65535u)));
    } else if (named("rgb")) {
        action->setRgb(jsonNumber(value));
        // An rgb value sent without a color_mode implies the RGB mode; when the message names a
        // mode, that one stands. The ct branch works the same way.
        if (action->getColorMode() != Tavrimel::COLOR_MODE_RGB && !colorModeGiven)
            action->setColorMode(Tavrimel::COLOR_MODE_RGB);
    } else if (named("ct")) {
        action->setCt(jsonNumber(value));
        if (action->getColorMode() != Tavrimel::COLOR_MODE_CT && !colorModeGiven)
            action->setColorMode(Tavrimel::COLOR_MODE_CT);
    } else if (named("hue")) {
        action->setHue(asWord(jsonNumber(value)));
    } else if (named("sat")) {
        action->setSat(asByte(jsonNumber(value)));
    } else if (named("flowing")) {
        action->setFlowing(isNumberOne(value));
    } else if (!named("flow_params")) {
        // flow_params is recognised but not stored: it counts as handled, so a report with nothing
        // else still clears readFailed and emits the signal.
        return false;
    }
    return true;
}

// Takes the record's lock itself, so it must not be called from within update or read.
std::vector<int> KivTcpLight::parseTesselTopology(const QString &text)
{
    const std::vector<int> types = tesselTypes(text);
    record->update([&types](Tavrimel::TavrimelInfo &info) { info.setTesselTopology(types); });
    return types;
}

void KivTcpLight::parseTesselTopology(const QString &text, Tavrimel::TavrimelInfo &info)
{
    info.setTesselTopology(tesselTypes(text));
}

std::vector<int> KivTcpLight::tesselTypes(const QString &text)
{
    std::vector<int> types;
    for (const QString &piece : text.split(QLatin1Char(','))) {
        const unsigned type = KivQtCommonLib::parseNonNegativeIntValue(piece.trimmed(), 0);
        // The first piece that reads as 0 ends the list, so 3,7,0,5 gives 3 and 7.
        if (type == 0)
            break;
        types.push_back(int(qMin(type, unsigned(std::numeric_limits<int>::max()))));
    }
    return types;
}

// Tries the light's fixed local port and gives it up after repeated failures. The port is read
// before the bind, so the log names the one that was tried.
bool KivTcpLight::bindClientPort()
{
    const quint16 fixedPort = clientport();
    const bool bound = TCPClient::bindClientPort();
    KIV_LOG_WARN(QStringLiteral("KivTcpLight[did:%1 iid:%2] bind[port:%3] [%4]")
                     .arg(did)
                     .arg(iid)
                     .arg(fixedPort)
                     .arg(bound ? QStringLiteral("succeed") : QStringLiteral("failed")));
    if (bound)
        return true;
    // With a limit of 3, three failures are counted and the fourth changes the port to 0, with
    // which a bind lets the system choose a free one. This attempt still returns false; the new
    // port serves the next.
    if (bindFailCount >= maxBindFailCount) {
        bindFailCount = 0;
        setClientport(0);
    } else {
        ++bindFailCount;
    }
    return false;
}

void KivTcpLight::printWarnLog(QString text)
{
    KIV_LOG_WARN(QStringLiteral("KivTcpLight[did:%1 iid:%2] %3").arg(did).arg(iid).arg(text));
}

} // namespace KivDaemonLib
