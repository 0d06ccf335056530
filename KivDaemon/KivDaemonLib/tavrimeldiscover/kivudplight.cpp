/*
 * Runs the UDP side of one light: it obtains a session token, keeps the session alive, sends
 * commands as JSON datagrams and sorts what comes back. A client command is translated against the
 * shared record, passes the permission gate in sendMsg_command_set, is noted for later re-applying
 * and leaves through sendMessage. Datagrams from the light arrive in onDataRecived, which feeds
 * the session, the effect cache and waiting requests. The socket loop also runs a periodic pass
 * that repeats unanswered effect commands and corrects lost settings. The text fields and udpType
 * are guarded by fieldMutex, which is taken before the record is entered.
 */
#include "kivudplight.h"

#include "kivjsonnumber.h"
#include "kivqtlogger.h"
#include "qtcommonlib.h"
#include "tavrimeldiscovermsg.h"
#include "utility/eventloopexit.h"
#include "utility/jsontext.h"
#include "utility/logmask.h"
#include "utility/monotonicclock.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QThread>

namespace KivDaemonLib {

namespace {

// Logged in place of the current token when a heartbeat carries a different one.
const QString maskedToken = QStringLiteral("***");

} // namespace

KivUdpLight::KivUdpLight() : KivQtCommonLib::UdpDataReceiver(quint16(0)), record(std::make_shared<KivLightRecord>())
{
    setTiming(Timing());
    setClock(Clock());
}

// Stopping comes first because the socket loop uses the session, the effect cache and the record,
// all of which are members destroyed after this body.
KivUdpLight::~KivUdpLight()
{
    // The loop calls our overrides; it must end while this object is still whole.
    stopLight();
    stopAndJoinSocket();
    for (const QString &method : effects.methods())
        removeCommandCache(method);
}

void KivUdpLight::setTiming(const Timing &timing)
{
    // Three of the four periods belong to the session; the resend period stays here because
    // checkCommandNeedResend runs in this class's own loop pass.
    session.setTiming(KivUdpSession::Timing{timing.stepMs, timing.kplRetryMs, timing.kplLostMs});
    resendPassMs = timing.resendPassMs;
}

// Session and resend pass must measure with the same clock, so both are set together. An empty
// function selects the monotonic clock.
void KivUdpLight::setClock(Clock newClock)
{
    clock = newClock ? std::move(newClock) : Clock(&KivQtCommonLib::monotonicNowMs);
    // Passes the member, not the parameter, which may have been moved from on the line before.
    session.setClock(clock);
    // Restarts the resend period, since a mark taken from the previous clock can't be compared
    // with times of the new one.
    resendMark = clock();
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

// Takes over the headers that are present and leaves the other fields as they were. Each value
// goes into both the local QString field and the shared record, under one hold of fieldMutex, so
// readers of the fields don't see half a message.
bool KivUdpLight::parseFromDiscoverMsg(const TavrimelDiscoverMsg &msg, QString &error)
{
    QString value;
    QMutexLocker fields(&fieldMutex);
    const auto store = [this](const std::function<void(Tavrimel::TavrimelInfo &)> &change) { record->update(change); };
    if (msg.getHeaderValue(QStringLiteral("id"), value)) {
        did = value;
        store([&value](Tavrimel::TavrimelInfo &info) { info.setDid(value.toStdString()); });
    }
    if (msg.getHeaderValue(QStringLiteral("name"), value)) {
        name = value;
        store([&value](Tavrimel::TavrimelInfo &info) { info.setName(value.toStdString()); });
    }
    if (msg.getHeaderValue(QStringLiteral("support"), value)) {
        support = value;
        store([&value](Tavrimel::TavrimelInfo &info) { info.setSupport(value.toStdString()); });
    }
    if (msg.getHeaderValue(QStringLiteral("model"), value)) {
        model = value;
        store([&value](Tavrimel::TavrimelInfo &info) { info.setModel(value.toStdString()); });
    }
    if (msg.getHeaderValue(QStringLiteral("Location"), value)) {
        // Stays 0 if readLocation sets no port, and that 0 is then stored in the record.
        quint16 tcpPort = 0;
        TavrimelDiscoverMsg::readLocation(value, ip, tcpPort);
        store([this, tcpPort](Tavrimel::TavrimelInfo &info) {
            info.setIp(ip.toStdString());
            info.setPort(tcpPort);
        });
    }
    // Checked last, so values found above are kept even when a required header is absent and the
    // result is false.
    return msg.checkRequiredHeaders(error);
}

// A light counts as UDP capable when its support text contains "chroma". Only then are its
// protocol variant and types worked out; on a refusal both stay unchanged and error names the
// light.
bool KivUdpLight::isSupportUdp(QString &error)
{
    {
        QMutexLocker locker(&fieldMutex);
        if (!support.contains(QLatin1String("chroma"))) {
            error = QStringLiteral("[%1][%2] is not supportUDP").arg(did, name);
            return false;
        }
    }
    // Called after the block above has released fieldMutex, because parseUdpSupport locks it
    // again.
    parseUdpSupport();
    return true;
}

void KivUdpLight::parseUdpSupport()
{
    QMutexLocker fields(&fieldMutex);
    // The session variant is tested first, so a light listing both gets type 2. With neither word
    // present udpType keeps its earlier value, and any value other than 2 makes acquireToken and
    // sendKplMsg use the plain udp_ methods.
    if (support.contains(QLatin1String("udp_sess_new")))
        udpType = 2;
    else if (support.contains(QLatin1String("udp_new")))
        udpType = 1;
    const QPair<int, int> types = Tavrimel::deviceAndLightTypes(model, support);
    record->update([&types](Tavrimel::TavrimelInfo &info) {
        info.setDeviceType(types.first);
        info.setLightType(types.second);
    });
}

// The order matters: the local port must be set before the socket starts, and the session must be
// started before acquireToken, which refuses to send otherwise. A second call on a started session
// does nothing.
void KivUdpLight::startLight()
{
    if (session.isStarted())
        return;
    KIV_LOG_WARN(QStringLiteral("KivUdpLight[id:%1,name:%2] start light").arg(getDid(), getName()));
    // Gives each id its own local port, wrapped into the 16-bit range: a sum of 65540 becomes 4.
    // This is the port bound here, not the one in the record.
    port = quint16((getId() + localPortBase) % 65536);
    startSocket();
    session.start();
    // Blocks the calling thread for 50 ms between starting the socket and the first token request.
    QThread::msleep(50);
    acquireToken();
}

void KivUdpLight::stopLight()
{
    askStopLight();
    // Also waits when an earlier askStopLight told the thread to stop.
    stopSocket();
}

// Tells session and socket to stop without waiting for the thread; stopLight adds the wait.
// Returns false if the light was already stopped. Effect commands still waiting in the cache are
// not removed here.
bool KivUdpLight::askStopLight()
{
    if (isStopped())
        return false;
    reapply.forget();
    session.stop();
    askStopSocket();
    KIV_LOG_WARN(QStringLiteral("KivUdpLight[id:%1,name:%2] stop light").arg(getDid(), getName()));
    return true;
}

// Returns whether a request was sent, not whether a token arrived; the token comes later through
// handleTokenReply.
bool KivUdpLight::acquireToken()
{
    // Noted before the started check, so the session learns of the attempt even when nothing is
    // sent.
    session.tokenRequested();
    if (!session.isStarted()) {
        KIV_LOG_WARN(QStringLiteral("KivUdpLight[id:%1,name:%2] acquireToken failed : is not connectStatus")
                         .arg(getDid(), getName()));
        return false;
    }
    const QString method = getUdpType() == 2 ? QStringLiteral("udp_sess_new") : QStringLiteral("udp_new");
    // Goes straight to sendMessage without a token, as this is the request that obtains one. It
    // therefore skips the isAllowSendCmd gate and the effect cache.
    sendMessage(createMsgId(), method, QJsonArray(), false);
    KIV_LOG_DEBUG(QStringLiteral("KivUdpLight[id:%1,name:%2] acquireToken").arg(getDid(), getName()));
    return true;
}

// Carries out the one step the session asks for at this moment. Only a lost light gives false; a
// token request that could not be sent still gives true.
bool KivUdpLight::checkLightState()
{
    switch (session.step()) {
    case KivUdpSession::Step::Lost:
        KIV_LOG_ERROR(tagDidName() + QStringLiteral(" checkLightState failed: kpl time out"));
        return false;
    case KivUdpSession::Step::RetokenSilent:
        KIV_LOG_WARN(tagDidName() + QStringLiteral(" checkLightState: kpl time out, need retry acquireToken"));
        acquireToken();
        return true;
    case KivUdpSession::Step::KeepAlive:
        KIV_LOG_DEBUG(tagDidName() + QStringLiteral(" checkLightState: [connect status]"));
        sendKplMsg();
        return true;
    case KivUdpSession::Step::RetokenRequested:
        KIV_LOG_WARN(tagDidName() + QStringLiteral(" checkLightState: create socket status, need retry acquireToken"));
        acquireToken();
        return true;
    case KivUdpSession::Step::Restart:
        KIV_LOG_WARN(tagDidName() + QStringLiteral(" checkLightState: need restart light]"));
        // stopLight waits for the socket thread, so the new start doesn't overlap with the old
        // loop.
        stopLight();
        if (!session.isStarted())
            startLight();
        return true;
    case KivUdpSession::Step::None:
        break;
    }
    return true;
}

// A keep-alive travels the same way as a client command, so it is sent only while isAllowSendCmd
// holds, and it also passes through updateSwitchStatus and emits on_sendMsg_command_set.
void KivUdpLight::sendKplMsg()
{
    if (!session.isStarted()) {
        KIV_LOG_DEBUG(tagIdName() + QStringLiteral(" sendKplMsg failed : is not connectStatus"));
        return;
    }
    KIV_LOG_DEBUG(tagIdName() + QStringLiteral(" sendkplMsg"));
    const QString method = getUdpType() == 2 ? QStringLiteral("udp_sess_keep_alive") : QStringLiteral("udp_keep_alive");
    sendMsg_command_set(method, QJsonArray{QStringLiteral("keeplive_interval"), keepAliveInterval});
}

void KivUdpLight::reviceKplMsg(bool getProp)
{
    session.signOfLife(getProp);
    KIV_LOG_DEBUG(QStringLiteral("KivUdpLight[id:%1 name:%2] reviceKplMsg: alreadyGetProp[%3]]")
                      .arg(getDid(), getName())
                      .arg(getProp));
}

void KivUdpLight::updateDiscoverInfo(const Tavrimel::TavrimelInfo &other)
{
    {
        QMutexLocker fields(&fieldMutex);
        record->update([&other](Tavrimel::TavrimelInfo &info) {
            info.setIp(other.getIp());
            info.setSupport(other.getSupport());
        });
        support = QString::fromStdString(record->read([](const Tavrimel::TavrimelInfo &info) { return info.getSupport(); }));
    }
    // The new support text can change both the protocol variant and the light types, so they are
    // derived again, after fieldMutex has been released.
    parseUdpSupport();
}

void KivUdpLight::updateUserInfo(const Tavrimel::TavrimelInfo &other)
{
    record->update([&other](Tavrimel::TavrimelInfo &info) {
        info.setId(other.getId());
        info.setName(other.getName());
        info.setAllowCtrl(other.getAllowCtrl());
        info.setRegistered(other.isRegistered());
    });
}

void KivUdpLight::setAllowCtrl(int allowCtrl)
{
    record->update([allowCtrl](Tavrimel::TavrimelInfo &info) { info.setAllowCtrl(allowCtrl); });
}

// The local port is computed from the id in startLight, so a new id changes the port only at the
// next start.
void KivUdpLight::setId(quint16 id)
{
    record->update([id](Tavrimel::TavrimelInfo &info) { info.setId(id); });
}

void KivUdpLight::setRegistered(bool registered)
{
    record->update([registered](Tavrimel::TavrimelInfo &info) { info.setRegistered(registered); });
}

void KivUdpLight::setName(const QString &text)
{
    QMutexLocker fields(&fieldMutex);
    name = text;
    record->update([&text](Tavrimel::TavrimelInfo &info) { info.setName(text.toStdString()); });
}

// The record as it stands, without the commanded values that getLightInfo lays over it.
Tavrimel::TavrimelInfo KivUdpLight::getInfo() const { return record->snapshot(); }

// The change runs inside a record update. It should not call getDid, getName or other methods that
// lock fieldMutex, since setName and parseFromDiscoverMsg take that mutex first and the record
// second.
void KivUdpLight::updateInfo(const std::function<void(Tavrimel::TavrimelInfo &)> &change) { record->update(change); }

// Used both as the destination of outgoing datagrams and as the sender filter in onDataRecived.
QString KivUdpLight::getIp() const
{
    QMutexLocker locker(&fieldMutex);
    return ip;
}

QString KivUdpLight::getDid() const
{
    QMutexLocker locker(&fieldMutex);
    // Trimmed only on the way out; the stored did and the log tags keep the header's text
    // unchanged.
    return did.trimmed();
}

QString KivUdpLight::getName() const
{
    QMutexLocker locker(&fieldMutex);
    return name;
}

// The port from the light's Location header. UDP commands don't go there but to commandPort, and
// the socket is bound to the separate member port.
quint16 KivUdpLight::getPort() const
{
    return record->read([](const Tavrimel::TavrimelInfo &info) { return info.getPort(); });
}

quint16 KivUdpLight::getId() const
{
    return record->read([](const Tavrimel::TavrimelInfo &info) { return info.getId(); });
}

int KivUdpLight::getState() const { return session.state(); }

int KivUdpLight::getUdpType() const
{
    QMutexLocker locker(&fieldMutex);
    return udpType;
}

bool KivUdpLight::isStarted() const { return session.isStarted(); }

bool KivUdpLight::isAlreadyGetProp() const { return session.isAlreadyGetProp(); }

bool KivUdpLight::isKplAlive() const { return session.isKplAlive(); }

bool KivUdpLight::isRegistered() const
{
    return record->read([](const Tavrimel::TavrimelInfo &info) { return info.isRegistered(); });
}

bool KivUdpLight::isUdpConnected() const { return session.isConnected(); }

// The gate for sendMsg_command_set and the correction check. sendMsg_command itself tests only
// that the session is started.
bool KivUdpLight::isAllowSendCmd() const { return session.mayCommand() && isRegistered(); }

// Builds and sends one datagram. The token is added only on request, and the log gets a masked
// copy while the light gets the real data.
void KivUdpLight::sendMessage(int id, const QString &method, const QJsonArray &params, bool withToken)
{
    QJsonObject message{{QStringLiteral("id"), id},
                        {QStringLiteral("method"), method},
                        {QStringLiteral("params"), params}};
    if (withToken)
        message.insert(QStringLiteral("token"), session.token());
    const QByteArray data = KivQtCommonLib::serilizeJsonObjectToByteArray(message);
    KIV_LOG_DEBUG(QStringLiteral("KivUdpLight[id:%1][did:%2]sendUdpData: %3")
                      .arg(getId())
                      .arg(getDid(), KivQtCommonLib::maskTokenForLog(data)));
    sendUdpData(method, data, getIp(), commandPort);
}

// Returns the id the light will answer with, or -1 if the session is not started and nothing was
// sent.
int KivUdpLight::sendMsg_command(QString method, const QJsonArray &params)
{
    if (!session.isStarted()) {
        KIV_LOG_DEBUG(tagDidName() + QStringLiteral(" sendMsg_command[%1] failed : is not connectStatus").arg(method));
        return -1;
    }
    const int id = createMsgId();
    const bool effect = KivEffectResendCache::isEffectMethod(method);
    // Cached before sending: the answer is handled on the socket thread and could otherwise arrive
    // before the entry exists, leaving an answered command to be repeated.
    if (effect)
        updateCommandCache(id, method, params);
    sendMessage(id, method, params, true);
    // Holds the caller for 20 ms after an effect command, which spaces out successive ones. When
    // the resend pass is the caller, the socket loop is what waits.
    if (effect)
        QThread::msleep(20);
    return id;
}

int KivUdpLight::pendingEffectCommands() const { return effects.size(); }

// The cache also drops the opposite effect method's command.
void KivUdpLight::updateCommandCache(int msgId, const QString &method, const QJsonArray &params)
{
    effects.sent(msgId, method, params);
}

void KivUdpLight::removeCommandCache(const QString &method) { effects.remove(method); }

bool KivUdpLight::checkCommandIsReponse(int msgId) { return effects.answered(msgId); }

void KivUdpLight::socketRun()
{
    UdpDataReceiver::socketRun();
    checkCommandNeedResend();
}

// Tells the loop how long it may wait before its next pass. A value of 0 means at once, so nothing
// can be earlier; a negative value means the base class has nothing due.
int KivUdpLight::nextPassDueMs() const
{
    const int due = UdpDataReceiver::nextPassDueMs();
    if (due == 0)
        return due;
    // The resend and re-apply pass has work only while a command waits for its answer or a
    // commanded value is being checked. A record left without values (every keep-alive makes
    // one) only counts its checks until it is dropped: that waits for a pass that has work.
    if (effects.size() == 0 && !reapply.hasCommandedValues())
        return due;
    // The pass runs once more than the period has passed since the last one.
    const qint64 period = resendPassMs.load();
    // With a period of 1000 and 300 ms elapsed this gives 701, as the pass still declines at
    // exactly 1000. After 1500 ms the negative result is raised to 0, and the upper bound limits
    // the wait if the clock reads earlier than the mark.
    const int resendDue = int(qBound<qint64>(0, period - (clock() - resendMark) + 1, period + 1));
    // A negative due must not enter qMin, where it would win and hide the resend time.
    return due < 0 ? resendDue : qMin(due, resendDue);
}

void KivUdpLight::checkCommandNeedResend()
{
    const qint64 now = clock();
    if (now - resendMark <= resendPassMs)
        return;
    // Set before the work, so the period counts from the start of this pass and includes the
    // sleeps of resent effects.
    resendMark = now;

    for (const int lightType : reapply.lightTypes())
        checkSwitchStatus(lightType);
    for (const KivEffectResendCache::Command &command : effects.pass()) {
        KIV_LOG_WARN(QStringLiteral("checkCommandNeedResend [method:%1] need resend command").arg(command.first));
        // Takes the full command route again, so a repeat needs permission like any other command
        // and goes out under a new message id.
        ctrlMsg_command_set(command.first, command.second);
    }
}
// Runs the base class's bind and then decides what the next attempt uses: the same port, or after
// repeated failures any free one.
void KivUdpLight::initSocket()
{
    UdpDataReceiver::initSocket();
    const bool bound = getInitStatus();
    const QString didText = getDid();
    const quint16 id = getId();
    // QString::arg fills the lowest marker still present, so the gap at %3 is harmless: the port
    // lands in %4 and the outcome in %5.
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
    // Port 0 lets the system choose a free port. If that fails too, counting from 0, the first two
    // failures raise the count to 2 and the third one asks the process to end.
    if (port == 0 && bindFailCount > 1) {
        KIV_LOG_WARN(QStringLiteral("KivUdpLight[id:%1 iid:%2] init failed, need restart porcess").arg(didText).arg(id));
        emit socketError();
        // The process ends and its supervisor starts a fresh one; the exit is posted to the
        // application's thread, as QCoreApplication::exit is not thread-safe.
        KivQtCommonLib::requestEventLoopExit(0);
    }
    KIV_LOG_WARN(text);
    // Counting from 0, six failures raise the count to 6 and the seventh switches to port 0 and
    // restarts the count.
    if (bindFailCount <= 5) {
        ++bindFailCount;
    } else {
        port = 0;
        bindFailCount = 0;
    }
}

// Sorts one datagram by a fixed order of tests: sender, JSON object with an id, error, method,
// pending request, heartbeat. The first match ends the handling, except that a result also clears
// its effect command before the request lookup.
void KivUdpLight::onDataRecived(const QByteArray recv_data, const QHostAddress sendAddress, quint16 sendPort)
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
        session.lightError();
        // On the socket thread: a stop cuts the rest short.
        sleepUnlessStopped(50);
        acquireToken();
        return;
    }
    const int id = jsonInt(object.value(QStringLiteral("id")));
    // A message with a method is the light's own, so its id is not matched against sent commands,
    // whether or not it holds a usable token.
    if (object.contains(QStringLiteral("method"))) {
        handleTokenReply(object, text);
        return;
    }
    if (object.contains(QStringLiteral("result")))
        checkCommandIsReponse(id);
    TAVRIMELREQUESTINFO request;
    // Only get_prop requests get a reply passed on; an answer to another known request ends here
    // and is not examined as a heartbeat.
    if (takeRequest(id, request)) {
        if (request.method == QLatin1String("get_prop"))
            replyRequest(request, object);
        return;
    }
    handleHeartBeat(recv_data, text);
}

// Accepts a token under either variant's method name, whatever udpType says. On false the session
// keeps the token it had.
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
    // Converted through QVariant because QJsonValue::toString gives an empty string for a number,
    // while this turns a numeric 123 into "123".
    session.tokenReceived(value.toVariant().toString());
    KIV_LOG_DEBUG(tagDidName() + QStringLiteral("::parseData[%1] :reciveToken").arg(text));
    return true;
}

// Looks for the words in the raw bytes rather than in parsed fields, so the token's place and JSON
// type don't matter. Only a message holding the current token counts as a heartbeat; one with
// another token is logged and leaves the session alone.
void KivUdpLight::handleHeartBeat(const QByteArray &data, const QString &text)
{
    if (!data.contains("token") || data.contains("first"))
        return;
    if (data.contains(session.token().toUtf8())) {
        session.heartBeat();
        KIV_LOG_DEBUG(tagDidName() + QStringLiteral("::parseData[%1] :reciveHeartBeat").arg(text));
    } else {
        KIV_LOG_WARN(tagDidName() + QStringLiteral("::parseData[%1] : not contains current token[%2]").arg(text, maskedToken));
    }
}

// ---- set-command path ----

void KivUdpLight::ctrlMsg_command_set(const QString &method, const QJsonArray &params)
{
    KIV_LOG_DEBUG(QStringLiteral("device[id:%1][did:%2] recive ctrlMsg_command_set[%3]").arg(getId()).arg(getDid(), method));
    const int lightType = KivUdpCommandTranslator::lightTypeOf(method);
    // A toggle depends on the current power and has its own path, so it is split off before the
    // general translation.
    if (method.endsWith(QLatin1String("toggle"))) {
        sendCtrlMsg_toggle(lightType);
        return;
    }
    // Read before entering the record, because getDid locks fieldMutex and other methods enter the
    // record while holding that mutex.
    const QString didText = getDid();
    const int power = reapply.commandedPower(lightType);
    Command command;
    const bool translated = record->read([&](const Tavrimel::TavrimelInfo &info) {
        return KivUdpCommandTranslator(info, didText).translate(method, params, power, command);
    });
    // A command the translator rejects is dropped without sending anything.
    if (translated)
        sendMsg_command_set(command.method, command.params);
}

void KivUdpLight::sendMsg_command_set(const QString &method, const QJsonArray &params)
{
    if (!isAllowSendCmd()) {
        KIV_LOG_ERROR(QStringLiteral("sendMsg_command_set faild : is not allowed send cmd msg"));
        return;
    }
    // updateSwitchStatus takes the parameters by reference and may change them, so it works on a
    // copy, and that copy is what is sent.
    QJsonArray copy = params;
    updateSwitchStatus(method, copy);
    sendMsg_command(method, copy);
    emit on_sendMsg_command_set(getDid());
}

void KivUdpLight::updateSwitchStatus(const QString &method, QJsonArray &params)
{
    record->read([&](const Tavrimel::TavrimelInfo &info) {
        reapply.commanded(method, params, info);
        return true;
    });
}

// Applies the command to a status the caller owns and leaves the values kept in reapply untouched.
// A null status is ignored.
void KivUdpLight::updateSwitchStatus(const QString &method, QJsonArray &params, SwitchStatus *status)
{
    if (!status)
        return;
    record->read([&](const Tavrimel::TavrimelInfo &info) {
        KivLightReapply::update(method, params, info, *status);
        return true;
    });
}

void KivUdpLight::sendTranslated(const Command &command) { sendMsg_command_set(command.method, command.params); }

// The translator reads the record, so it lives only inside the read. Sending waits until the read
// has ended, because sendMsg_command_set enters the record again.
void KivUdpLight::sendCtrlMsg_set_power(bool on, const QString &effect, int duration, int lightType)
{
    const QString didText = getDid();
    Command command;
    if (record->read([&](const Tavrimel::TavrimelInfo &info) {
            return KivUdpCommandTranslator(info, didText).setPower(on, effect, duration, lightType, command);
        }))
        sendTranslated(command);
}

void KivUdpLight::sendCtrlMsg_set_scene_color(quint32 color, quint8 bright, const QString &effect, int duration,
                                              int lightType)
{
    const QString didText = getDid();
    Command command;
    if (record->read([&](const Tavrimel::TavrimelInfo &info) {
            return KivUdpCommandTranslator(info, didText).setSceneColor(color, bright, effect, duration, lightType,
                                                                       command);
        }))
        sendTranslated(command);
}

void KivUdpLight::sendCtrlMsg_set_scene_ct(int ct, quint8 bright, const QString &effect, int duration, int lightType)
{
    const QString didText = getDid();
    Command command;
    if (record->read([&](const Tavrimel::TavrimelInfo &info) {
            return KivUdpCommandTranslator(info, didText).setSceneCt(ct, bright, effect, duration, lightType, command);
        }))
        sendTranslated(command);
}

// Turns the toggle into an explicit on or off, based on the commanded power as well as the record.
// Unlike a toggle, such a command can be repeated without flipping the light back.
void KivUdpLight::sendCtrlMsg_toggle(int lightType)
{
    const QString didText = getDid();
    const int power = reapply.commandedPower(lightType);
    Command command;
    if (!record->read([&](const Tavrimel::TavrimelInfo &info) {
            return KivUdpCommandTranslator(info, didText).toggle(lightType, power, command);
        }))
        return;
    sendTranslated(command);
    // The translated command carries the chosen state as its first parameter, which is read back
    // here just for the log.
    const bool on = command.params.at(0).toString() == QLatin1String("on");
    KIV_LOG_DEBUG(QStringLiteral("device[id:%1][did:%2] recive %3toggle cmd . parse to set power %4")
                      .arg(getId())
                      .arg(didText, lightType == Tavrimel::ETAVRIMEL_LIGHTTYPE_BG ? QStringLiteral("bg_") : QString(),
                           on ? QStringLiteral("on") : QStringLiteral("off")));
}

// Compares the commanded values with the record and sends a correction if reapply asks for one.
// While commands are not allowed, the check isn't made at all, so it can't count against the
// commanded values.
void KivUdpLight::checkSwitchStatus(int lightType)
{
    if (!isAllowSendCmd())
        return;
    const QString didText = getDid();
    Command correction;
    if (record->read([&](const Tavrimel::TavrimelInfo &info) { return reapply.check(lightType, info, didText, correction); }))
        sendTranslated(correction);
}

// Lays the commanded values over a copy of the record, so a caller can see a setting before the
// light has reported it; the record itself stays unchanged.
bool KivUdpLight::getLightInfo(Tavrimel::TavrimelInfo &out) const
{
    out = record->snapshot();
    reapply.overlay(out);
    return true;
}

bool KivUdpLight::getSwitchStatus(int lightType, SwitchStatus &out) const { return reapply.status(lightType, out); }

} // namespace KivDaemonLib
