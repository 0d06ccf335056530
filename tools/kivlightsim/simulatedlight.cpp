/*
 * Answers as one light on the network: search requests and commands over UDP, property reads over
 * TCP, with faults that can be switched while it runs. A datagram or line is parsed, checked
 * against the supported methods and run on the shared state; the reply goes back to the sender,
 * and changed properties go to every open TCP connection. The fault switches act at set points on
 * that path, and each exchange is recorded with the reply that was really sent. start() must
 * succeed before searches, fault changes or moves, because it creates the sockets they use.
 */
#include "simulatedlight.h"

#include "lightcommands.h"
#include "lighttcpconnection.h"

#include <QJsonDocument>
#include <QNetworkDatagram>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>

#include <limits>
#include <tuple>

namespace {

const QString kSessNew = QStringLiteral("udp_sess_new");
const QString kPlainNew = QStringLiteral("udp_new");
const QString kChromaNew = QStringLiteral("udp_chroma_sess_new");

bool isTokenRequest(const QString &method)
{
    return method == kSessNew || method == kPlainNew || method == kChromaNew;
}

bool isKeepAlive(const QString &method)
{
    return method == QLatin1String("udp_sess_keep_alive") || method == QLatin1String("udp_keep_alive");
}

QString endpoint(const QHostAddress &address, quint16 port)
{
    return QStringLiteral("%1:%2").arg(address.toString()).arg(port);
}

// The search the daemon sends: its first line and an ST header naming the lights.
bool isSearch(const QByteArray &datagram)
{
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() removes
    // before the comparisons.
    const QList<QByteArray> lines = datagram.split('\n');
    if (lines.value(0).trimmed() != "M-SEARCH * HTTP/1.1")
        return false;
    for (const QByteArray &line : lines) {
        const int colon = line.indexOf(':');
        // Requiring colon > 0 skips lines with no colon (-1) or no header name (0). The name
        // matches in any case but the value must match exactly, and the first ST header decides:
        // "St: wifi_bulb" is accepted, "ST: ssdp:all" ends the search with false.
        if (colon > 0 && line.left(colon).trimmed().toLower() == "st")
            return line.mid(colon + 1).trimmed() == "wifi_bulb";
    }
    return false;
}

} // namespace

SimulatedLight::SimulatedLight(const LightConfig &config, QObject *parent)
    : QObject(parent)
    , config(config)
{
    // Empty parts are dropped so that a double space cannot put an empty name into the set. A
    // message without a method reads as an empty string, and so is refused as unsupported.
    const QStringList names = config.support.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    supported = QSet<QString>(names.cbegin(), names.cend());
    faults = config.faults;
    state.name = config.name;
    state.hasBackground = config.background;
    state.stripLength = config.stripLength;
    state.rotation = config.rotation;
    QStringList types;
    for (int type : config.topology)
        types << QString::number(type);
    state.topology = types.join(QLatin1Char(','));
    // A flow ends once, so its timer must not repeat; updateFlowTimers() starts it again for the
    // next flow.
    for (QTimer *timer : {&mainFlowTimer, &bgFlowTimer})
        timer->setSingleShot(true);
    connect(&mainFlowTimer, &QTimer::timeout, this, [this] { onFlowEnded(false); });
    connect(&bgFlowTimer, &QTimer::timeout, this, [this] { onFlowEnded(true); });
}

bool SimulatedLight::start(const QString &recordsFolder, QString *error)
{
    // The record file is opened first, and a failure there leaves the sockets unopened. Either
    // step fills in error.
    return recorder.open(recordsFolder, config.did + QStringLiteral(".jsonl"), error)
           && openSockets(config.address, config.port, error);
}

// Opens the new pair of sockets completely before touching the old pair, so a failure leaves the
// light working where it was, with config unchanged. Serves both the first start, when the old
// pointers are null, and later moves.
bool SimulatedLight::openSockets(const QHostAddress &address, quint16 port, QString *error)
{
    auto *newUdp = new QUdpSocket(this);
    if (!newUdp->bind(address, kCommandPort)) {
        *error = QStringLiteral("cannot bind UDP [%1]: %2").arg(endpoint(address, kCommandPort), newUdp->errorString());
        delete newUdp;
        return false;
    }
    auto *newTcp = new QTcpServer(this);
    // With refuseTcp on, the server is created but does not listen. listenTcp() can start it
    // later, on the address stored in config below.
    if (!faults.refuseTcp && !newTcp->listen(address, port)) {
        *error = QStringLiteral("cannot listen on TCP [%1]: %2").arg(endpoint(address, port), newTcp->errorString());
        delete newUdp;
        delete newTcp;
        return false;
    }
    // Connections go before the server that accepted them, because Qt makes accepted sockets
    // children of their server.
    dropConnections();
    delete udp;
    delete tcp;
    udp = newUdp;
    tcp = newTcp;
    config.address = address;
    config.port = port;
    connect(udp, &QUdpSocket::readyRead, this, &SimulatedLight::onUdpReadyRead);
    connect(tcp, &QTcpServer::newConnection, this, &SimulatedLight::onNewConnection);
    return true;
}

bool SimulatedLight::listenTcp(QString *error)
{
    if (tcp->isListening() || tcp->listen(config.address, config.port))
        return true;
    *error = QStringLiteral("cannot listen on TCP [%1]: %2").arg(endpoint(config.address, config.port), tcp->errorString());
    return false;
}

void SimulatedLight::dropConnections()
{
    // The list is copied and emptied first, and each connection's signals to this light are cut
    // before close(). Otherwise the closed handler would also run, removing and scheduling the
    // same connection a second time.
    const QList<LightTcpConnection *> open = connections;
    connections.clear();
    for (LightTcpConnection *connection : open) {
        connection->disconnect(this);
        connection->close();
        connection->deleteLater();
    }
}

bool SimulatedLight::setFault(const QString &name, const QJsonValue &value, QString *error)
{
    // The switch is tried on a copy, so an unknown name or bad value, or a port that cannot be
    // opened again, leaves the current faults in force.
    FaultSwitches changed = faults;
    if (!changed.set(name, value, error))
        return false;
    // Only a change of refuseTcp touches the server. Turning it on closes the port and also the
    // connections already open, since closing a server does not end those.
    if (changed.refuseTcp && !faults.refuseTcp) {
        tcp->close();
        dropConnections();
    } else if (!changed.refuseTcp && faults.refuseTcp && !listenTcp(error)) {
        return false;
    }
    faults = changed;
    return true;
}

bool SimulatedLight::moveTo(const QHostAddress &address, quint16 port, QString *error)
{
    // Kept now because openSockets() overwrites config.address. The signal is sent only when the
    // address differs, not for a change of port alone.
    const QHostAddress previous = config.address;
    if (!openSockets(address, port, error))
        return false;
    if (previous != address)
        emit moved(this, previous);
    return true;
}

bool SimulatedLight::setOwnProperties(const QJsonObject &properties, QString *error)
{
    const QJsonObject before = state.notifiable();
    // All or nothing: the properties are set on a copy, and one refused value discards those set
    // before it, with no notification sent.
    LightState changed = state;
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
        // A JSON document holds an array or object at its root, so the value is wrapped in an
        // array to print it; a refused 5 appears as [5] in the error.
        if (!changed.setOwnProperty(it.key(), it.value())) {
            *error = QStringLiteral("cannot set [%1] to %2")
                         .arg(it.key(), QString::fromUtf8(QJsonDocument(QJsonArray{it.value()}).toJson(QJsonDocument::Compact)));
            return false;
        }
    }
    state = changed;
    notifyChanges(before);
    return true;
}

QJsonObject SimulatedLight::describe() const
{
    return QJsonObject{{QStringLiteral("did"), config.did},
                       {QStringLiteral("address"), config.address.toString()},
                       {QStringLiteral("port"), config.port},
                       {QStringLiteral("model"), config.model},
                       {QStringLiteral("support"), config.support},
                       {QStringLiteral("name"), state.name},
                       {QStringLiteral("token"), token},
                       {QStringLiteral("tcpConnections"), connections.size()},
                       {QStringLiteral("faults"), faults.toJson()},
                       {QStringLiteral("records"), recorder.filePath()}};
}

QByteArray SimulatedLight::encode(const QJsonObject &message)
{
    return QJsonDocument(message).toJson(QJsonDocument::Compact) + "\r\n";
}

QByteArray SimulatedLight::errorAnswer(const QJsonValue &id, const QString &message)
{
    QJsonObject answer{{QStringLiteral("error"),
                        QJsonObject{{QStringLiteral("code"), -1}, {QStringLiteral("message"), message}}}};
    // A message that could not be parsed, or that had no id, gives an undefined value here, and
    // the answer then has no id member.
    if (!id.isUndefined())
        answer.insert(QStringLiteral("id"), id);
    return encode(answer);
}

QByteArray SimulatedLight::searchReply() const
{
    QByteArray reply = "HTTP/1.1 200 OK\r\nCache-Control: max-age=3600\r\n";
    reply += "Location: tavrimel://" + endpoint(config.address, config.port).toUtf8() + "\r\n";
    reply += "id: " + config.did.toUtf8() + "\r\n";
    reply += "model: " + config.model.toUtf8() + "\r\n";
    reply += "support: " + config.support.toUtf8() + "\r\n";
    // The name comes from the state and not from config, so the reply follows the light's current
    // name.
    reply += "name: " + state.name.toUtf8() + "\r\n";
    return reply;
}

void SimulatedLight::onSearch(const QByteArray &datagram, const QHostAddress &from, quint16 fromPort)
{
    QByteArray reply;
    if (!faults.silent && isSearch(datagram)) {
        reply = searchReply();
        // From the command socket, so the reply comes from the light's own address.
        udp->writeDatagram(reply, from, fromPort);
    }
    // Ignored searches are recorded too, with an empty reply.
    recorder.record(QStringLiteral("search"), endpoint(from, fromPort), datagram, reply);
}

void SimulatedLight::onUdpReadyRead()
{
    // All waiting datagrams are read in one go, because Qt does not emit readyRead again while
    // earlier ones remain unread.
    while (udp->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = udp->receiveDatagram();
        if (!datagram.isValid())
            continue;
        QByteArray reply = answerUdp(datagram.data());
        // Silence is applied after the command has run: the state still changes and a token
        // request still replaces the token, but the sender hears nothing and the record shows an
        // empty reply.
        if (faults.silent)
            reply.clear();
        if (!reply.isEmpty())
            udp->writeDatagram(reply, datagram.senderAddress(), quint16(datagram.senderPort()));
        recorder.record(QStringLiteral("udp"), endpoint(datagram.senderAddress(), quint16(datagram.senderPort())),
                        datagram.data(), reply);
    }
}

// The order of the checks matters. Token requests come before the token check, since they are how
// a client gets one, and before the error fault, so a session can still be opened while commands
// fail. Keep-alives need a valid token and fail under the error fault too.
QByteArray SimulatedLight::answerUdp(const QByteArray &datagram)
{
    const QJsonDocument doc = QJsonDocument::fromJson(datagram);
    if (!doc.isObject())
        return errorAnswer(QJsonValue(QJsonValue::Undefined), QStringLiteral("invalid command"));
    const QJsonObject message = doc.object();
    const QJsonValue id = message.value(QStringLiteral("id"));
    const QString method = message.value(QStringLiteral("method")).toString();
    if (!supported.contains(method))
        return errorAnswer(id, LightCommands::notSupported());
    if (isTokenRequest(method)) {
        // 64 random bits written as hex and padded to 16 digits, so 0xabc becomes
        // 0000000000000abc. There is one token per light: a new request makes the previous one
        // invalid for whoever held it.
        token = QString::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, QLatin1Char('0'));
        const QString answerMethod = method == kPlainNew ? QStringLiteral("udp_token") : QStringLiteral("udp_sess_token");
        return encode(QJsonObject{{QStringLiteral("id"), id},
                                  {QStringLiteral("method"), answerMethod},
                                  {QStringLiteral("params"), QJsonObject{{QStringLiteral("token"), token}}}});
    }
    // The empty check matters before the first token request, when a message without a token would
    // otherwise equal the empty stored one.
    if (token.isEmpty() || message.value(QStringLiteral("token")).toString() != token)
        return errorAnswer(id, QStringLiteral("invalid token"));
    if (faults.error)
        return errorAnswer(id, QStringLiteral("simulated failure"));
    if (isKeepAlive(method))
        return encode(QJsonObject{{QStringLiteral("id"), id},
                                  {QStringLiteral("result"), QJsonArray{QStringLiteral("ok")}},
                                  {QStringLiteral("token"), token}});
    // An empty answer means that nothing is sent. The command is dropped here without touching the
    // state, unlike under the silent fault.
    if (faults.ignoreEffects && LightCommands::isEffectMethod(method))
        return QByteArray();
    return runCommand(id, method, message.value(QStringLiteral("params")).toArray());
}

QByteArray SimulatedLight::runCommand(const QJsonValue &id, const QString &method, const QJsonArray &params)
{
    // Taken before the command runs, because notifyChanges() finds what to announce by comparing
    // this snapshot with the state afterwards.
    const QJsonObject before = state.notifiable();
    // A stale light answers as if it obeyed but keeps its state.
    LightState scratch = state;
    LightState &target = faults.stale ? scratch : state;
    const CommandOutcome outcome = LightCommands::apply(target, method, params);
    if (!outcome.ok)
        return errorAnswer(id, outcome.error);
    if (!faults.stale) {
        // Peers on TCP are notified before the answer is returned, so they are sent the change
        // before the caller is sent its result.
        notifyChanges(before);
        updateFlowTimers();
    }
    return encode(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("result"), outcome.result}});
}

void SimulatedLight::onNewConnection()
{
    while (tcp->hasPendingConnections()) {
        auto *connection = new LightTcpConnection(tcp->nextPendingConnection(), this);
        connections.append(connection);
        connect(connection, &LightTcpConnection::lineReceived, this,
                [this, connection](const QByteArray &line) { onTcpLine(connection, line); });
        connect(connection, &LightTcpConnection::closed, this, [this, connection] {
            connections.removeOne(connection);
            // The connection is still emitting this signal, so it is deleted later from the event
            // loop and not here.
            connection->deleteLater();
        });
    }
}

void SimulatedLight::onTcpLine(LightTcpConnection *connection, const QByteArray &line)
{
    QByteArray answer = answerTcp(line);
    if (faults.silent)
        answer.clear();
    if (!answer.isEmpty())
        connection->send(answer, faults.tcpJoin, faults.tcpSplit);
    recorder.record(QStringLiteral("tcp"), connection->peer(), line, answer);
}

// Needs no token, unlike the UDP side. The two read methods must still be in the supported set,
// and they then go through the same runCommand() as UDP commands.
QByteArray SimulatedLight::answerTcp(const QByteArray &line)
{
    const QJsonDocument doc = QJsonDocument::fromJson(line);
    if (!doc.isObject())
        return errorAnswer(QJsonValue(QJsonValue::Undefined), QStringLiteral("invalid command"));
    const QJsonObject message = doc.object();
    const QJsonValue id = message.value(QStringLiteral("id"));
    const QString method = message.value(QStringLiteral("method")).toString();
    // The property port only reads; commands come over the UDP session.
    const bool reader = method == QLatin1String("get_prop") || method == QLatin1String("cron_get");
    if (!reader || !supported.contains(method))
        return errorAnswer(id, LightCommands::notSupported());
    if (faults.error)
        return errorAnswer(id, QStringLiteral("simulated failure"));
    return runCommand(id, method, message.value(QStringLiteral("params")).toArray());
}

void SimulatedLight::notifyChanges(const QJsonObject &before)
{
    // Only properties whose values differ are sent; a command that sets a value already in place
    // produces no message.
    const QJsonObject changed = changedProperties(before, state.notifiable());
    if (changed.isEmpty() || faults.silent)
        return;
    const QByteArray message = encode(QJsonObject{{QStringLiteral("method"), QStringLiteral("props")},
                                                  {QStringLiteral("params"), changed}});
    for (LightTcpConnection *connection : qAsConst(connections))
        connection->send(message, faults.tcpJoin, faults.tcpSplit);
}

// Matches each channel's timer to its flow after a command. If a 4000 ms flow of generation 3 is
// running and a brightness command arrives after 2000 ms, the generation still equals the timed
// one, so the timer is left alone and fires at 4000 ms. A flow of generation 4 would start the
// clock afresh.
void SimulatedLight::updateFlowTimers()
{
    const std::tuple<const ChannelState *, QTimer *, int *> channels[] = {
        {&state.main, &mainFlowTimer, &timedFlows[0]}, {&state.bg, &bgFlowTimer, &timedFlows[1]}};
    for (const auto &[channel, timer, timed] : channels) {
        if (!channel->flowing) {
            timer->stop();
        } else if (channel->flowGeneration != *timed) {
            // Only a newly started flow sets the clock; other commands leave it running.
            *timed = channel->flowGeneration;
            // A negative run time means there is no end to wait for, so a timer left from an
            // earlier flow is stopped. Longer times are capped at 2147483647 ms, about 24.8 days,
            // because QTimer takes an int.
            const qint64 runTime = channel->flow.runTimeMs();
            if (runTime < 0)
                timer->stop();
            else
                timer->start(int(qMin<qint64>(runTime, std::numeric_limits<int>::max())));
        }
    }
}

void SimulatedLight::onFlowEnded(bool background)
{
    // Finishing a flow may change visible properties, so it is announced in the same way as a
    // command, by comparing before and after.
    const QJsonObject before = state.notifiable();
    (background ? state.bg : state.main).finishFlow();
    notifyChanges(before);
}
