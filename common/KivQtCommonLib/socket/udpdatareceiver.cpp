/*
 * Sends and receives UDP datagrams on one socket that its own thread binds, trying again until
 * that succeeds. init creates the socket unbound; while initStatus is false a socketRun pass tries
 * to bind it, and once it is bound a pass sends queued items and then reads a limited number of
 * waiting datagrams, which onDataRecived passes on as a signal. Other threads read initStatus and
 * the published endpoint state instead of the socket, and addressMutex guards the configured
 * addresses. A multicast address takes its own path, with the group joined after the bind.
 */
#include "udpdatareceiver.h"

#include "kivqtlogger.h"
#include "platform/multicastmembership.h"
#include "platform/socketbuffers.h"
#include "platform/udpportbinding.h"
#include "utility/logmask.h"

namespace KivQtCommonLib {

namespace {
constexpr int kBindRetryMs = 1500;
// A pass reads at most this many datagrams: a flood cannot keep the thread from seeing a stop.
// What is left makes the next pass follow at once.
constexpr int kMaxDatagramsPerPass = 256;
// Room for a burst of 1,000 light-sized datagrams (a discovery reply with the kernel's overhead
// takes up to about 2 KiB) while the thread is busy elsewhere.
constexpr int kReceiveBufferBytes = 2 * 1024 * 1024;

QString succeedText(bool ok) { return ok ? QStringLiteral("succeed") : QStringLiteral("failed"); }
} // namespace

UdpDataReceiver::UdpDataReceiver(const QString &ip, quint16 port) : UdpDataReceiver(ip, port, QString()) {}

UdpDataReceiver::UdpDataReceiver(const QString &ip, quint16 port, const QString &localInterfaceIp)
    : port(port), ip(ip), localInterfaceIp(localInterfaceIp)
{
}

UdpDataReceiver::UdpDataReceiver(quint16 port) : UdpDataReceiver(QString(), port, QString()) {}

// Joins here, while the overrides that the loop calls, such as socketRun and disposeSocket, still
// exist.
UdpDataReceiver::~UdpDataReceiver() { stopAndJoinSocket(); }

bool UdpDataReceiver::isConnectState() const { return initStatus.load() && endpoint.read().exists; }

quint16 UdpDataReceiver::localPort() const { return endpoint.read().localPort; }

bool UdpDataReceiver::getInitStatus() const { return initStatus.load(); }

// Prefers the configured adapter address, then the bind address. A group address names no local
// adapter, so in that case the published state is asked, and the result is empty if no socket
// exists.
QString UdpDataReceiver::localIP() const
{
    const QString interfaceIp = bindInterfaceIp();
    if (!interfaceIp.isEmpty())
        return interfaceIp;
    const QString address = bindIp();
    if (!isMultiAddress(address))
        return address;
    const SocketEndpoint::State state = endpoint.read();
    return state.exists ? state.localAddress.toString() : QString();
}

QString UdpDataReceiver::bindIp() const
{
    QMutexLocker locker(&addressMutex);
    return ip;
}

// A bound socket keeps its address: the new one is read by the next initSocket, which runs on a
// bind retry or after a restart.
void UdpDataReceiver::setBindIp(const QString &address)
{
    QMutexLocker locker(&addressMutex);
    ip = address;
}

QString UdpDataReceiver::bindInterfaceIp() const
{
    QMutexLocker locker(&addressMutex);
    return localInterfaceIp;
}

// Queued items are replaced by key alone, whatever their address, so datagrams with the same
// non-empty key for two destinations do not both stay queued.
void UdpDataReceiver::sendUdpData(const QString &key, const QByteArray &bytes, const QString &address,
                                  quint16 port)
{
    appendData(key, bytes, address, port);
}

void UdpDataReceiver::sendUdpData(const QString &key, const QByteArray &bytes, const QHostAddress &address,
                                  quint16 port)
{
    appendData(key, bytes, address.toString(), port);
}

bool UdpDataReceiver::isMultiAddress(const QHostAddress &address) const
{
    bool isIPv4 = false;
    const quint32 value = address.toIPv4Address(&isIPv4);
    // The top byte decides: 0xEF000001 gives 239 and is a group, 0xC0000201 gives 192 and is not.
    // An address that cannot be read as IPv4 is ruled out by isIPv4.
    const quint32 firstOctet = value >> 24;
    return isIPv4 && firstOctet >= 224 && firstOctet <= 239;
}

bool UdpDataReceiver::isMultiAddress(const QString &address) const { return isMultiAddress(QHostAddress(address)); }

void UdpDataReceiver::init()
{
    delete udpSocket;
    udpSocket = new QUdpSocket();
    endpoint.publish(udpSocket);
}

void UdpDataReceiver::initSocket()
{
    initStatus.store(udpSocket && bindAddress(*udpSocket, bindIp(), port.load()));
    if (initStatus.load()) {
        // Linux doubles the size asked for and reports the doubled value, so 2 MiB asked should
        // come back as 4 MiB. A smaller grant is only logged; the socket stays bound.
        const int granted = Platform::enlargeReceiveBuffer(udpSocket->socketDescriptor(), kReceiveBufferBytes);
        if (granted < 2 * kReceiveBufferBytes)
            KIV_LOG_DEBUG(QStringLiteral("bind %1:%2 receive buffer %3 bytes of %4 asked (the system's limit)")
                              .arg(bindIp())
                              .arg(port.load())
                              .arg(granted)
                              .arg(2 * kReceiveBufferBytes));
    }
    endpoint.publish(udpSocket);
}

bool UdpDataReceiver::bindAddress(QUdpSocket &socket, const QString &address, quint16 port)
{
    if (isMultiAddress(address)) {
        // A socket bound to a unicast address gets no group datagrams on Linux: bind the port on
        // every address and tie the membership to the adapter instead.
        if (!bindShared(socket, QHostAddress(QHostAddress::AnyIPv4), port))
            return false;
        // The port is already bound at this point, so a failed join closes the socket; otherwise
        // the next try would find the same object still bound.
        const bool joined = joinGroup(socket, address);
        if (!joined)
            socket.close();
        KIV_LOG_INFO(QStringLiteral("join multicast group %1:%2 %3").arg(address).arg(port).arg(succeedText(joined)));
        return joined;
    }
    // The suite speaks IPv4 only; a dual-stack socket would report senders as mapped IPv6 addresses.
    const QHostAddress local = address.isEmpty() ? QHostAddress(QHostAddress::AnyIPv4) : QHostAddress(address);
    const bool bound = bindShared(socket, local, port);
    if (!bound)
        socket.close();
    return bound;
}

bool UdpDataReceiver::bindShared(QUdpSocket &socket, const QHostAddress &local, quint16 port)
{
    QString error;
    if (Platform::bindUdpForOwnUser(socket, local, port, &error))
        return true;
    KIV_LOG_DEBUG(QStringLiteral("bind %1:%2 %3").arg(local.toString()).arg(port).arg(error));
    return false;
}

bool UdpDataReceiver::joinGroup(QUdpSocket &socket, const QString &group)
{
    const QHostAddress adapterAddress(bindInterfaceIp());
    // An empty or unparsable adapter address gives a null QHostAddress, and the choice of adapter
    // is then left to the system.
    if (adapterAddress.protocol() != QAbstractSocket::IPv4Protocol)
        return socket.joinMulticastGroup(QHostAddress(group));
    QString error;
    const bool joined =
        Platform::joinMulticastOnAdapter(socket.socketDescriptor(), QHostAddress(group), adapterAddress, &error);
    if (!joined)
        KIV_LOG_WARN(QStringLiteral("join multicast group %1 on %2: %3").arg(group, adapterAddress.toString(), error));
    return joined;
}

void UdpDataReceiver::socketRun()
{
    // Items queued before the bind wait untouched, as nothing is sent until it succeeds; those
    // past the time limit are dropped by a send pass after it.
    if (!initStatus.load()) {
        initSocket();
        const QString text = QStringLiteral("bind %1:%2[%3]").arg(bindIp()).arg(port.load()).arg(succeedText(initStatus.load()));
        if (!initStatus.load()) {
            KIV_LOG_WARN(text);
            sleepUnlessStopped(kBindRetryMs);
            return;
        }
        KIV_LOG_INFO(text);
    }
    writeData();
    if (!isStopped())
        readPendingDatagrams();
}

qintptr UdpDataReceiver::waitDescriptor() const
{
    return initStatus.load() && udpSocket ? udpSocket->socketDescriptor() : -1;
}

int UdpDataReceiver::nextPassDueMs() const
{
    // An unbound socket's pass has already rested before the next bind attempt.
    return initStatus.load() ? -1 : 0;
}

void UdpDataReceiver::readPendingDatagrams()
{
    // With 300 datagrams waiting, 256 are read and 44 stay; they keep the descriptor readable, so
    // the next wait ends at once.
    for (int count = 0; count < kMaxDatagramsPerPass && !isStopped() && udpSocket->hasPendingDatagrams(); ++count) {
        const qint64 size = udpSocket->pendingDatagramSize();
        // A size of -1 becomes an empty buffer. The bytes can stay uninitialized because truncate
        // cuts the buffer down to what readDatagram wrote.
        QByteArray buffer(int(qMax<qint64>(size, 0)), Qt::Uninitialized);
        QHostAddress sender;
        quint16 senderPort = 0;
        // A result of 0 is valid: it is an empty datagram and is passed on. Only a negative result
        // ends the reading early.
        const qint64 read = udpSocket->readDatagram(buffer.data(), buffer.size(), &sender, &senderPort);
        if (read < 0)
            break;
        buffer.truncate(int(read));
        onDataRecived(buffer, sender, senderPort);
    }
}

void UdpDataReceiver::onDataRecived(const QByteArray bytes, const QHostAddress sender, quint16 senderPort)
{
    emit dataReceived(bytes, sender, senderPort);
}

// The return value decides what sendPass does with the item: false keeps it for a later pass
// unless a newer one replaced it, true removes it.
bool UdpDataReceiver::sendSocketData(const ThreadSocketBase::sendDataCache &item)
{
    if (!initStatus.load() || isStopped() || !udpSocket) {
        KIV_LOG_WARN(QStringLiteral("sendUdpData[%1 %2:%3]faild : udpSocket not init")
                         .arg(messageSummaryForLog(item.data), item.address)
                         .arg(item.port));
        return false;
    }
    // Qt reports a datagram to an unparsable address as sent although it goes nowhere.
    const QHostAddress destination(item.address);
    const qint64 written = destination.isNull() ? -1 : udpSocket->writeDatagram(item.data, destination, item.port);
    if (written != item.data.size()) {
        // Counted as sent: a datagram the system refuses now is refused again, and kept first in
        // the queue it would hold back every datagram behind it. One line per streak, not per try.
        if (!refusalStreak) {
            KIV_LOG_WARN(QStringLiteral("sendUdpData[%1 %2:%3]faild : %4 (dropped; further refusals unlogged "
                                        "until a datagram goes out)")
                             .arg(messageSummaryForLog(item.data), item.address)
                             .arg(item.port)
                             .arg(destination.isNull() ? QStringLiteral("invalid address") : udpSocket->errorString()));
        }
        refusalStreak = true;
        return true;
    }
    refusalStreak = false;
    KIV_LOG_DEBUG(QStringLiteral("sendUdpData[%1 %2:%3]finished")
                      .arg(maskTokenForLog(item.data), item.address)
                      .arg(item.port));
    return true;
}

void UdpDataReceiver::disposeSocket()
{
    // Cleared first, so that other threads stop seeing a connected receiver before the socket goes
    // away.
    initStatus.store(false);
    if (udpSocket) {
        udpSocket->close();
        delete udpSocket;
        udpSocket = nullptr;
    }
    endpoint.publish(nullptr);
    // Emitted on the socket thread while run still has its closing rest ahead, so a directly
    // connected slot must not take the thread as ended.
    emit receiverStopped();
}

} // namespace KivQtCommonLib
