#include "kivudplight.h"

#include "kivqtlogger.h"
#include "qtcommonlib.h"
#include "tavrimeldiscovermsg.h"
#include "utility/jsontext.h"
#include "utility/logmask.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <limits>

namespace KivDaemonLib {

using Tavrimel::ParseLightTypeJsonKey;

namespace {

const QString methodActivateFx = QStringLiteral("activate_fx_mode");
const QString methodDeactivateFx = QStringLiteral("deactivate_fx_mode");
const QString maskedToken = QStringLiteral("***");

bool isEffectMethod(const QString &method) { return method == methodActivateFx || method == methodDeactivateFx; }

int lightTypeOfMethod(const QString &method)
{
    return method.startsWith(QLatin1String("bg_")) ? Tavrimel::ETAVRIMEL_LIGHTTYPE_BG
                                                    : Tavrimel::ETAVRIMEL_LIGHTTYPE_MAIN;
}

Tavrimel::ETAVRIMEL_LIGHTTYPE asLightType(int lightType) { return static_cast<Tavrimel::ETAVRIMEL_LIGHTTYPE>(lightType); }

QString lightKey(const QString &key, int lightType) { return ParseLightTypeJsonKey(key, asLightType(lightType)); }

// A JSON number as an integer in [low, high]; anything that is not a finite number reads as 0.
qint64 jsonNumber(const QJsonValue &value, qint64 low, qint64 high)
{
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return 0;
    if (number <= double(low))
        return low;
    if (number >= double(high))
        return high;
    return qint64(number);
}

int jsonInt(const QJsonValue &value)
{
    return int(jsonNumber(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

quint32 jsonUInt(const QJsonValue &value)
{
    return quint32(jsonNumber(value, 0, std::numeric_limits<quint32>::max()));
}

quint8 clampBright(int bright)
{
    const quint8 value = quint8(bright);
    return value == 0 ? 1 : (value > 100 ? 100 : value);
}

} // namespace

SharedStopwatch::SharedStopwatch() { clock.start(); }

void SharedStopwatch::restart() { mark = clock.elapsed(); }

qint64 SharedStopwatch::elapsed() const { return clock.elapsed() - mark; }

KivUdpLight::KivUdpLight() : KivQtCommonLib::UdpDataReceiver(quint16(0))
{
    setTiming(Timing());
    resendTimer.start();
}

KivUdpLight::~KivUdpLight()
{
    // The loop calls our overrides; it must end while this object is still whole.
    stopLight();
    stopAndJoinSocket();
    QMutexLocker locker(&cacheMutex);
    while (!commandCache.empty())
        removeCommandCache(commandCache.begin()->first);
}

void KivUdpLight::setTiming(const Timing &timing)
{
    stepMs = timing.stepMs;
    kplRetryMs = timing.kplRetryMs;
    kplLostMs = timing.kplLostMs;
    resendPassMs = timing.resendPassMs;
}

QString KivUdpLight::tagDidName() const
{
    QMutexLocker locker(&fieldMutex);
    return QStringLiteral("KivUdpLight[did:%1 name:%2]").arg(did, name);
}

QString KivUdpLight::tagIdName() const
{
    QMutexLocker locker(&fieldMutex);
    return QStringLiteral("KivUdpLight[id:%1 name:%2]").arg(did, name);
}

QString KivUdpLight::currentToken() const
{
    QMutexLocker locker(&fieldMutex);
    return token;
}

bool KivUdpLight::parseFromDiscoverMsg(const TavrimelDiscoverMsg &msg, QString &error)
{
    QString value;
    QMutexLocker fields(&fieldMutex);
    QMutexLocker record(&statusMutex);
    if (msg.getHeaderValue(QStringLiteral("id"), value)) {
        did = value;
        info.setDid(value.toStdString());
    }
    if (msg.getHeaderValue(QStringLiteral("name"), value)) {
        name = value;
        info.setName(value.toStdString());
    }
    if (msg.getHeaderValue(QStringLiteral("support"), value)) {
        support = value;
        info.setSupport(value.toStdString());
    }
    if (msg.getHeaderValue(QStringLiteral("model"), value)) {
        model = value;
        info.setModel(value.toStdString());
    }
    if (msg.getHeaderValue(QStringLiteral("Location"), value)) {
        quint16 tcpPort = 0;
        TavrimelDiscoverMsg::readLocation(value, ip, tcpPort);
        info.setIp(ip.toStdString());
        info.setPort(tcpPort);
    }
    return msg.checkRequiredHeaders(error);
}

bool KivUdpLight::isSupportUdp(QString &error)
{
    {
        QMutexLocker locker(&fieldMutex);
        if (!support.contains(QLatin1String("chroma"))) {
            error = QStringLiteral("[%1][%2] is not supportUDP").arg(did, name);
            return false;
        }
    }
    parseUdpSupport();
    return true;
}

void KivUdpLight::parseUdpSupport()
{
    QMutexLocker fields(&fieldMutex);
    if (support.contains(QLatin1String("udp_sess_new")))
        udpType = 2;
    else if (support.contains(QLatin1String("udp_new")))
        udpType = 1;
    const QPair<int, int> types = Tavrimel::ParseTavrimelDeviceAndLightType(model, support);
    QMutexLocker record(&statusMutex);
    info.setDeviceType(types.first);
    info.setLightType(types.second);
}

void KivUdpLight::startLight()
{
    if (started)
        return;
    KIV_LOG_WARN(QStringLiteral("KivUdpLight[id:%1,name:%2] start light").arg(getDid(), getName()));
    kplTimer.restart();
    port = quint16((getId() + localPortBase) % 65536);
    startSocket();
    started = true;
    state = StateTokenRequested;
    QThread::msleep(50);
    acquireToken();
}

void KivUdpLight::stopLight()
{
    askStopLight();
    // Also waits when an earlier askStopLight told the thread to stop.
    stopSocket();
}

bool KivUdpLight::askStopLight()
{
    if (isStopped())
        return false;
    alreadyGetProp = false;
    {
        QMutexLocker locker(&statusMutex);
        for (auto &entry : switchStatus) {
            SwitchStatus &status = entry.second;
            status.power = status.bright = status.rgb = status.ct = -1;
        }
    }
    started = false;
    state = StateIdle;
    askStopSocket();
    KIV_LOG_WARN(QStringLiteral("KivUdpLight[id:%1,name:%2] stop light").arg(getDid(), getName()));
    return true;
}

bool KivUdpLight::acquireToken()
{
    alreadyGetProp = false;
    if (!started) {
        KIV_LOG_WARN(QStringLiteral("KivUdpLight[id:%1,name:%2] acquireToken failed : is not connectStatus")
                         .arg(getDid(), getName()));
        return false;
    }
    const QString method = getUdpType() == 2 ? QStringLiteral("udp_sess_new") : QStringLiteral("udp_new");
    sendMessage(createMsgId(), method, QJsonArray(), false);
    KIV_LOG_DEBUG(QStringLiteral("KivUdpLight[id:%1,name:%2] acquireToken").arg(getDid(), getName()));
    return true;
}

bool KivUdpLight::checkLightState()
{
    if (kplTimer.elapsed() > kplLostMs) {
        KIV_LOG_ERROR(tagDidName() + QStringLiteral(" checkLightState failed: kpl time out"));
        alreadyGetProp = false;
        return false;
    }
    const int current = state;
    if (current == StateTokenHeld) {
        if (kplTimer.elapsed() > kplRetryMs) {
            KIV_LOG_WARN(tagDidName() + QStringLiteral(" checkLightState: kpl time out, need retry acquireToken"));
            // Before the request: a reply on the socket thread must not be overwritten.
            state = StateTokenRequested;
            acquireToken();
            stateTimer.restart();
        } else if (stateTimer.elapsed() > stepMs) {
            KIV_LOG_DEBUG(tagDidName() + QStringLiteral(" checkLightState: [connect status]"));
            sendKplMsg();
            stateTimer.restart();
        }
        return true;
    }
    if (current == StateTokenRequested) {
        if (stateTimer.elapsed() > stepMs) {
            KIV_LOG_WARN(tagDidName()
                         + QStringLiteral(" checkLightState: create socket status, need retry acquireToken"));
            acquireToken();
            stateTimer.restart();
        }
        return true;
    }
    KIV_LOG_WARN(tagDidName() + QStringLiteral(" checkLightState: need restart light]"));
    stopLight();
    if (!started)
        startLight();
    return true;
}

void KivUdpLight::sendKplMsg()
{
    if (!started) {
        KIV_LOG_DEBUG(tagIdName() + QStringLiteral(" sendKplMsg failed : is not connectStatus"));
        return;
    }
    KIV_LOG_DEBUG(tagIdName() + QStringLiteral(" sendkplMsg"));
    const QString method = getUdpType() == 2 ? QStringLiteral("udp_sess_keep_alive") : QStringLiteral("udp_keep_alive");
    sendMsg_command_set(method, QJsonArray{QStringLiteral("keeplive_interval"), keepAliveInterval});
}

void KivUdpLight::reviceKplMsg(bool getProp)
{
    kplTimer.restart();
    if (getProp)
        alreadyGetProp = true;
    KIV_LOG_DEBUG(QStringLiteral("KivUdpLight[id:%1 name:%2] reviceKplMsg: alreadyGetProp[%3]]")
                      .arg(getDid(), getName())
                      .arg(getProp));
}

void KivUdpLight::updateDiscoverInfo(const Tavrimel::TavrimelInfo &other)
{
    {
        QMutexLocker fields(&fieldMutex);
        QMutexLocker record(&statusMutex);
        info.setIp(other.getIp());
        info.setSupport(other.getSupport());
        support = QString::fromStdString(info.getSupport());
    }
    parseUdpSupport();
}

void KivUdpLight::updateUserInfo(const Tavrimel::TavrimelInfo &other)
{
    QMutexLocker record(&statusMutex);
    info.setId(other.getId());
    info.setName(other.getName());
    info.setAllowCtrl(other.getAllowCtrl());
    info.setRegistered(other.isRegistered());
}

void KivUdpLight::setAllowCtrl(int allowCtrl)
{
    QMutexLocker record(&statusMutex);
    info.setAllowCtrl(allowCtrl);
}

void KivUdpLight::setId(quint16 id)
{
    QMutexLocker record(&statusMutex);
    info.setId(id);
}

void KivUdpLight::setRegistered(bool registered)
{
    QMutexLocker record(&statusMutex);
    info.setRegistered(registered);
}

void KivUdpLight::setName(const QString &text)
{
    QMutexLocker fields(&fieldMutex);
    QMutexLocker record(&statusMutex);
    name = text;
    info.setName(text.toStdString());
}

Tavrimel::TavrimelInfo *KivUdpLight::getInfo() { return &info; }

QMutex *KivUdpLight::getInfoMutex() { return &statusMutex; }

QString KivUdpLight::getIp() const
{
    QMutexLocker locker(&fieldMutex);
    return ip;
}

QString KivUdpLight::getDid() const
{
    QMutexLocker locker(&fieldMutex);
    return did.trimmed();
}

QString KivUdpLight::getName() const
{
    QMutexLocker locker(&fieldMutex);
    return name;
}

quint16 KivUdpLight::getPort() const
{
    QMutexLocker record(&statusMutex);
    return info.getPort();
}

quint16 KivUdpLight::getId() const
{
    QMutexLocker record(&statusMutex);
    return info.getId();
}

int KivUdpLight::getState() const { return state; }

int KivUdpLight::getUdpType() const
{
    QMutexLocker locker(&fieldMutex);
    return udpType;
}

bool KivUdpLight::isStarted() const { return started; }

bool KivUdpLight::isAlreadyGetProp() const { return alreadyGetProp; }

bool KivUdpLight::isKplAlive() const { return kplTimer.elapsed() < kplRetryMs; }

bool KivUdpLight::isRegistered() const
{
    QMutexLocker record(&statusMutex);
    return info.isRegistered();
}

bool KivUdpLight::isUdpConnected() const { return state == StateTokenHeld && alreadyGetProp && isKplAlive(); }

bool KivUdpLight::isAllowSendCmd() const
{
    return started && state == StateTokenHeld && alreadyGetProp && isKplAlive() && isRegistered()
           && !currentToken().trimmed().isEmpty();
}

void KivUdpLight::sendMessage(int id, const QString &method, const QJsonArray &params, bool withToken)
{
    QJsonObject message{{QStringLiteral("id"), id},
                        {QStringLiteral("method"), method},
                        {QStringLiteral("params"), params}};
    if (withToken)
        message.insert(QStringLiteral("token"), currentToken());
    const QByteArray data = KivQtCommonLib::serilizeJsonObjectToByteArray(message);
    KIV_LOG_DEBUG(QStringLiteral("KivUdpLight[id:%1][did:%2]sendUdpData: %3")
                      .arg(getId())
                      .arg(getDid(), KivQtCommonLib::maskTokenForLog(data)));
    sendUdpData(method, data, getIp(), commandPort);
}

int KivUdpLight::sendMsg_command(const QString &method, const QJsonArray &params)
{
    if (!started) {
        KIV_LOG_DEBUG(tagDidName() + QStringLiteral(" sendMsg_command[%1] failed : is not connectStatus").arg(method));
        return -1;
    }
    const int id = createMsgId();
    const bool effect = isEffectMethod(method);
    if (effect) {
        QMutexLocker locker(&cacheMutex);
        removeCommandCache(method == methodActivateFx ? methodDeactivateFx : methodActivateFx);
        updateCommandCache(id, method, params);
    }
    sendMessage(id, method, params, true);
    if (effect)
        QThread::msleep(20);
    return id;
}

// Caller holds cacheMutex.
void KivUdpLight::updateCommandCache(int id, const QString &method, const QJsonArray &params)
{
    auto it = commandCache.find(method);
    if (it == commandCache.end()) {
        CommandCache entry;
        entry.method = method;
        it = commandCache.emplace(method, entry).first;
        KIV_LOG_DEBUG(QStringLiteral("insertCommandCache[method:%1]").arg(method));
    }
    CommandCache &entry = it->second;
    if (entry.params != params) {
        entry.msgIds.clear();
        entry.params = params;
        entry.resendCount = 0;
    }
    entry.msgIds.push_back(id);
    KIV_LOG_DEBUG(QStringLiteral("updateCommandCache[method:%1][msgId:%2]").arg(method).arg(id));
}

// Caller holds cacheMutex.
void KivUdpLight::removeCommandCache(const QString &method)
{
    const auto it = commandCache.find(method);
    if (it == commandCache.end())
        return;
    KIV_LOG_DEBUG(QStringLiteral("removeCommandCache[method:%1]").arg(method));
    commandCache.erase(it);
}

bool KivUdpLight::checkCommandIsReponse(int id)
{
    KIV_LOG_DEBUG(QStringLiteral("checkCommandIsReponse[msgid:%1]").arg(id));
    QMutexLocker locker(&cacheMutex);
    for (const auto &entry : commandCache) {
        const std::vector<int> &ids = entry.second.msgIds;
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) {
            const QString method = entry.first;
            KIV_LOG_DEBUG(QStringLiteral("recive cmd[method:%1 id:%2] result").arg(method).arg(id));
            removeCommandCache(method);
            return true;
        }
    }
    return false;
}

int KivUdpLight::pendingEffectCommands() const
{
    QMutexLocker locker(&cacheMutex);
    return int(commandCache.size());
}

void KivUdpLight::socketRun()
{
    UdpDataReceiver::socketRun();
    checkCommandNeedResend();
}

int KivUdpLight::nextPassDueMs() const
{
    const int due = UdpDataReceiver::nextPassDueMs();
    if (due == 0)
        return due;
    bool pending = false;
    {
        QMutexLocker locker(&statusMutex);
        pending = !switchStatus.empty();
    }
    if (!pending) {
        QMutexLocker locker(&cacheMutex);
        pending = !commandCache.empty();
    }
    // The resend and re-apply pass has work only while a command waits for its answer or a
    // commanded state is being checked.
    if (!pending)
        return due;
    return int(qBound<qint64>(0, resendPassMs.load() - resendTimer.elapsed() + 1, resendPassMs.load()));
}

void KivUdpLight::checkCommandNeedResend()
{
    if (!resendTimer.hasExpired(resendPassMs))
        return;
    resendTimer.restart();

    std::vector<int> lightTypes;
    {
        QMutexLocker locker(&statusMutex);
        for (const auto &entry : switchStatus)
            lightTypes.push_back(entry.first);
    }
    for (const int lightType : lightTypes)
        checkSwitchStatus(lightType);

    std::vector<std::pair<QString, QJsonArray>> resend;
    {
        QMutexLocker locker(&cacheMutex);
        for (auto it = commandCache.begin(); it != commandCache.end();) {
            CommandCache &entry = it->second;
            if (entry.resendCount > 10) {
                KIV_LOG_WARN(QStringLiteral("checkCommandNeedResend [method:%1] timeout").arg(entry.method));
                it = commandCache.erase(it);
                continue;
            }
            if (entry.resendCount % 3 == 2)
                resend.emplace_back(entry.method, entry.params);
            ++entry.resendCount;
            ++it;
        }
    }
    for (const auto &command : resend) {
        KIV_LOG_WARN(QStringLiteral("checkCommandNeedResend [method:%1] need resend command").arg(command.first));
        ctrlMsg_command_set(command.first, command.second);
    }
}

void KivUdpLight::initSocket()
{
    UdpDataReceiver::initSocket();
    const bool bound = getInitStatus();
    const QString didText = getDid();
    const quint16 id = getId();
    const QString text = QStringLiteral("KivUdpLight[id:%1 iid:%2] bind port[%4] [%5]")
                             .arg(didText)
                             .arg(id)
                             .arg(port.load())
                             .arg(bound ? QStringLiteral("succeed") : QStringLiteral("failed"));
    if (bound) {
        KIV_LOG_INFO(text);
        bindFailCount = 0;
        return;
    }
    if (port == 0 && bindFailCount > 1) {
        KIV_LOG_WARN(QStringLiteral("KivUdpLight[id:%1 iid:%2] init failed, need restart porcess").arg(didText).arg(id));
        emit socketError();
        // The host's supervisor starts the process again; quit on the main thread's own loop.
        if (QCoreApplication *app = QCoreApplication::instance())
            QMetaObject::invokeMethod(app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }
    KIV_LOG_WARN(text);
    if (bindFailCount <= 5) {
        ++bindFailCount;
    } else {
        port = 0;
        bindFailCount = 0;
    }
}

void KivUdpLight::onDataRecived(const QByteArray &recv_data, const QHostAddress &sendAddress, quint16 sendPort)
{
    Q_UNUSED(sendPort)
    const QString text = KivQtCommonLib::maskTokenForLog(recv_data);
    if (!sendAddress.isEqual(QHostAddress(getIp()), QHostAddress::TolerantConversion)) {
        KIV_LOG_DEBUG(tagDidName() + QStringLiteral("::parseData[%1] dropped : not from the light but from %2")
                                         .arg(text, sendAddress.toString()));
        return;
    }
    const QJsonDocument document = KivQtCommonLib::jsonDocumentFromText(recv_data);
    if (!document.isObject()) {
        KIV_LOG_DEBUG(tagDidName() + QStringLiteral("::parseData[%1] failed : not json value").arg(text));
        return;
    }
    const QJsonObject object = document.object();
    if (!object.contains(QStringLiteral("id"))) {
        KIV_LOG_DEBUG(tagDidName() + QStringLiteral("::parseData[%1] failed : not contains id").arg(text));
        return;
    }
    if (object.contains(QStringLiteral("error"))) {
        KIV_LOG_WARN(tagDidName() + QStringLiteral("::parseData[%1] contains error, need reacquire token").arg(text));
        alreadyGetProp = false;
        state = StateTokenRequested;
        // On the socket thread: a stop cuts the rest short.
        sleepUnlessStopped(50);
        acquireToken();
        return;
    }
    const int id = jsonInt(object.value(QStringLiteral("id")));
    if (object.contains(QStringLiteral("method"))) {
        handleTokenReply(object, text);
        return;
    }
    if (object.contains(QStringLiteral("result")))
        checkCommandIsReponse(id);
    TAVRIMELREQUESTINFO request;
    if (takeRequest(id, request)) {
        if (request.method == QLatin1String("get_prop"))
            replyRequest(request, object);
        return;
    }
    handleHeartBeat(recv_data, text);
}

bool KivUdpLight::handleTokenReply(const QJsonObject &object, const QString &text)
{
    const QString method = object.value(QStringLiteral("method")).toString();
    if (method != QLatin1String("udp_token") && method != QLatin1String("udp_sess_token"))
        return false;
    const QJsonValue params = object.value(QStringLiteral("params"));
    if (!params.isObject()) {
        KIV_LOG_WARN(tagDidName()
                     + QStringLiteral("::parseData[%1] failed : cannot get token[not contains params or params is null]")
                           .arg(text));
        return false;
    }
    const QJsonValue value = params.toObject().value(QStringLiteral("token"));
    if (value.isUndefined() || value.isNull()) {
        KIV_LOG_DEBUG(tagDidName()
                      + QStringLiteral("::parseData[%1] failed : cannot get token[not contains token or token is null]")
                            .arg(text));
        return false;
    }
    {
        QMutexLocker locker(&fieldMutex);
        token = value.toVariant().toString();
    }
    stateTimer.restart();
    kplTimer.restart();
    state = StateTokenHeld;
    KIV_LOG_DEBUG(tagDidName() + QStringLiteral("::parseData[%1] :reciveToken").arg(text));
    return true;
}

void KivUdpLight::handleHeartBeat(const QByteArray &data, const QString &text)
{
    if (!data.contains("token") || data.contains("first"))
        return;
    if (data.contains(currentToken().toUtf8())) {
        stateTimer.restart();
        kplTimer.restart();
        KIV_LOG_DEBUG(tagDidName() + QStringLiteral("::parseData[%1] :reciveHeartBeat").arg(text));
    } else {
        KIV_LOG_WARN(tagDidName() + QStringLiteral("::parseData[%1] : not contains current token[%2]").arg(text, maskedToken));
    }
}

// ---- set-command path ----

void KivUdpLight::ctrlMsg_command_set(const QString &method, const QJsonArray &params)
{
    KIV_LOG_DEBUG(QStringLiteral("device[id:%1][did:%2] recive ctrlMsg_command_set[%3]").arg(getId()).arg(getDid(), method));
    const int lightType = lightTypeOfMethod(method);
    if (method.endsWith(QLatin1String("toggle"))) {
        sendCtrlMsg_toggle(lightType);
        return;
    }
    if (method.endsWith(QLatin1String("set_scene"))) {
        const QString kind = params.at(0).toString();
        const quint8 bright = quint8(jsonUInt(params.at(2)) & 0xFF);
        const QString effect = params.at(4).toString();
        const int duration = jsonInt(params.at(3));
        if (kind == QLatin1String("color")) {
            sendCtrlMsg_set_scene_color(jsonUInt(params.at(1)), bright, effect, duration, lightType);
            return;
        }
        if (kind == QLatin1String("ct")) {
            sendCtrlMsg_set_scene_ct(jsonInt(params.at(1)), bright, effect, duration, lightType);
            return;
        }
    }
    sendMsg_command_set(method, params);
}

void KivUdpLight::sendMsg_command_set(const QString &method, const QJsonArray &params)
{
    if (!isAllowSendCmd()) {
        KIV_LOG_ERROR(QStringLiteral("sendMsg_command_set faild : is not allowed send cmd msg"));
        return;
    }
    QJsonArray copy = params;
    const int lightType = lightTypeOfMethod(method);
    {
        QMutexLocker locker(&statusMutex);
        updateSwitchStatus(method, copy, switchStatus[lightType]);
    }
    sendMsg_command(method, copy);
    emit on_sendMsg_command_set(getDid());
}

// Caller holds statusMutex.
int KivUdpLight::clampCt(const QString &method, int ct) const
{
    const Tavrimel::TavrimelActionInfo *action = info.getLightActionInfo(asLightType(lightTypeOfMethod(method)));
    if (!action)
        return ct;
    if (ct < 0 || quint32(ct) < action->getMinCt())
        return int(action->getMinCt());
    if (quint32(ct) > action->getMaxCt())
        return int(action->getMaxCt());
    return ct;
}

// Caller holds statusMutex.
void KivUdpLight::updateSwitchStatus(const QString &method, QJsonArray &params, SwitchStatus &status)
{
    if (method == QLatin1String("udp_sess_new") || method == QLatin1String("udp_sess_keep_alive")
        || method == QLatin1String("udp_chroma_sess_new"))
        return;
    if (method.endsWith(QLatin1String("set_power"))) {
        const int power = params.at(0).toString() == QLatin1String("on") ? 1 : 0;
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
        const int ct = clampCt(method, jsonInt(params.at(0)));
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
            const int ct = clampCt(method, jsonInt(params.at(1)));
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
    status.power = status.bright = status.rgb = status.ct = -1;
    status.checkCount = 0;
}

void KivUdpLight::sendCtrlMsg_set_power(bool on, const QString &effect, int duration, int lightType)
{
    {
        QMutexLocker record(&statusMutex);
        if (!info.hasLightType(lightType))
            return;
    }
    QJsonArray params{on ? QStringLiteral("on") : QStringLiteral("off")};
    if (!effect.trimmed().isEmpty()) {
        params.append(effect);
        if (duration > 0)
            params.append(duration);
    }
    sendMsg_command_set(lightKey(QStringLiteral("set_power"), lightType), params);
}

void KivUdpLight::sendCtrlMsg_set_scene_color(quint32 color, quint8 bright, const QString &effect, int duration,
                                              int lightType)
{
    bool hasType, norv;
    {
        QMutexLocker record(&statusMutex);
        hasType = info.hasLightType(lightType);
        norv = info.hasDeviceType(Tavrimel::DEVICE_TYPE_NORV);
    }
    if (!hasType) {
        KIV_LOG_ERROR(QStringLiteral("[%1]sendCtrlMsg_set_scene_color failed, is not allowed lightType[%2]")
                          .arg(getDid())
                          .arg(lightType));
        return;
    }
    if (norv && lightType != Tavrimel::ETAVRIMEL_LIGHTTYPE_BG) {
        KIV_LOG_ERROR(QStringLiteral("[%1]sendCtrlMsg_set_scene_color failed, norv device is only bg enable rgb[lightType:%2]")
                          .arg(getDid())
                          .arg(lightType));
        return;
    }
    sendMsg_command_set(lightKey(QStringLiteral("set_scene"), lightType),
                        QJsonArray{QStringLiteral("color"), qint64(color), int(bright), duration, effect});
}

void KivUdpLight::sendCtrlMsg_set_scene_ct(int ct, quint8 bright, const QString &effect, int duration, int lightType)
{
    bool hasType, rgbOnly;
    {
        QMutexLocker record(&statusMutex);
        hasType = info.hasLightType(lightType);
        rgbOnly = info.getDeviceType() & (8 | Tavrimel::DEVICE_TYPE_TESSEL | Tavrimel::DEVICE_TYPE_PELIN);
    }
    if (!hasType) {
        KIV_LOG_ERROR(QStringLiteral("[%1]sendCtrlMsg_set_scene_ct failed, is not allowed lightType[%2]")
                          .arg(getDid())
                          .arg(lightType));
        return;
    }
    if (rgbOnly) {
        KIV_LOG_ERROR(QStringLiteral("[%1]sendCtrlMsg_set_scene_ct failed, device is only enable rgb").arg(getDid()));
        return;
    }
    sendMsg_command_set(lightKey(QStringLiteral("set_scene"), lightType),
                        QJsonArray{QStringLiteral("ct"), ct, int(bright), duration, effect});
}

void KivUdpLight::sendCtrlMsg_toggle(int lightType)
{
    bool power;
    {
        QMutexLocker record(&statusMutex);
        if (!info.hasLightType(lightType))
            return;
        const auto it = switchStatus.find(lightType);
        if (it != switchStatus.end() && (it->second.power == 0 || it->second.power == 1)) {
            power = it->second.power == 1;
        } else {
            const Tavrimel::TavrimelActionInfo *action = info.getLightActionInfo(asLightType(lightType));
            power = action && action->getPower();
        }
    }
    sendCtrlMsg_set_power(!power, QStringLiteral("sudden"), 0, lightType);
    KIV_LOG_DEBUG(QStringLiteral("device[id:%1][did:%2] recive %3toggle cmd . parse to set power %4")
                      .arg(getId())
                      .arg(getDid(), lightType == Tavrimel::ETAVRIMEL_LIGHTTYPE_BG ? QStringLiteral("bg_") : QString(),
                           power ? QStringLiteral("off") : QStringLiteral("on")));
}

void KivUdpLight::checkSwitchStatus(int lightType)
{
    if (!isAllowSendCmd())
        return;
    QMutexLocker locker(&statusMutex);
    const auto it = switchStatus.find(lightType);
    const Tavrimel::TavrimelActionInfo *action = info.getLightActionInfo(asLightType(lightType));
    if (!info.hasLightType(lightType) || it == switchStatus.end() || !action)
        return;
    SwitchStatus &status = it->second;
    if (status.checkCount > 10) {
        switchStatus.erase(it);
        return;
    }
    if (status.checkCount++ % 3 != 2)
        return;

    if (status.power != -1) {
        const bool on = status.power == 1;
        if (action->getPower() != on) {
            const QString onText = on ? QStringLiteral("on") : QStringLiteral("off");
            KIV_LOG_WARN(QStringLiteral("checkSwitchStatus_power_on : need reset %1 [%2]")
                             .arg(lightKey(QStringLiteral("power"), lightType), onText));
            locker.unlock();
            sendCtrlMsg_set_power(on, QStringLiteral("sudden"), 0, lightType);
            return;
        }
        status.power = -1;
    }
    const quint8 bright = clampBright(status.bright >= 0 ? status.bright : action->getBright());
    const QString sceneKey = lightKey(QStringLiteral("scene"), lightType);
    if (status.rgb != -1) {
        if (quint32(status.rgb) == action->getRgb()) {
            status.rgb = status.bright = -1;
            return;
        }
        const quint32 rgb = quint32(status.rgb);
        KIV_LOG_WARN(QStringLiteral("checkSwitchStatus_color : need reset %1 [color:%2 bright:%3]")
                         .arg(sceneKey)
                         .arg(rgb)
                         .arg(bright));
        locker.unlock();
        sendCtrlMsg_set_scene_color(rgb, bright, QStringLiteral("smooth"), 100, lightType);
        return;
    }
    if (status.ct != -1) {
        if (quint32(status.ct) == action->getCt()) {
            status.ct = status.bright = -1;
            return;
        }
        const int ct = status.ct;
        KIV_LOG_WARN(QStringLiteral("checkSwitchStatus_ct : need reset %1[color:%2 bright:%3]").arg(sceneKey).arg(ct).arg(bright));
        locker.unlock();
        sendCtrlMsg_set_scene_ct(ct, bright, QStringLiteral("smooth"), 100, lightType);
        return;
    }
    if (status.bright != -1) {
        if (quint8(status.bright) == action->getBright()) {
            status.bright = -1;
            return;
        }
        KIV_LOG_WARN(QStringLiteral("checkSwitchStatus_bright : need reset %1[%2]")
                         .arg(lightKey(QStringLiteral("bright"), lightType))
                         .arg(bright));
        const bool hasType = info.hasLightType(lightType);
        locker.unlock();
        if (hasType)
            sendMsg_command_set(lightKey(QStringLiteral("set_bright"), lightType),
                                QJsonArray{int(bright), QStringLiteral("smooth"), 100});
    }
}

bool KivUdpLight::getLightInfo(Tavrimel::TavrimelInfo &out) const
{
    QMutexLocker locker(&statusMutex);
    out = info;
    for (const auto &entry : switchStatus) {
        const int lightType = entry.first;
        const SwitchStatus &status = entry.second;
        if (!out.hasLightType(lightType))
            continue;
        Tavrimel::TavrimelActionInfo *action = out.getLightActionInfo(asLightType(lightType));
        if (!action)
            continue;
        if (status.power != -1)
            action->setPower(status.power == 1);
        if (status.bright != -1)
            action->setBright(quint8(status.bright));
        if (status.ct != -1) {
            action->setCt(quint32(status.ct));
            action->setColorMode(2);
        } else if (status.rgb != -1) {
            action->setRgb(quint32(status.rgb));
            action->setColorMode(1);
        }
    }
    return true;
}

bool KivUdpLight::getSwitchStatus(int lightType, SwitchStatus &out) const
{
    QMutexLocker locker(&statusMutex);
    const auto it = switchStatus.find(lightType);
    if (it == switchStatus.end())
        return false;
    out = it->second;
    return true;
}

} // namespace KivDaemonLib
