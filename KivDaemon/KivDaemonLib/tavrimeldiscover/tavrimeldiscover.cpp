/*
 * Runs a worker that searches for lights through one UDP receiver per usable local address. Each
 * probe rescans the adapters, brings the receivers in line with the addresses found and then
 * multicasts the search. Replies come back through onDataReceived, which passes them to the run
 * cache and restarts resetTimer; when that timer runs too long, all receivers are torn down and
 * rebuilt. The mutex guards the receiver map, the address list, the adapter source and resetTimer,
 * and it is released before a receiver is started or stopped.
 */
#include "tavrimeldiscover.h"

#include "kivqtlogger.h"
#include "socket/udpdatareceiver.h"
#include "tavrimelruncache.h"

#include <QMutexLocker>
#include <QThread>

namespace KivDaemonLib {

namespace {
// Also the pattern by which onDataReceived recognises our own search coming back, so both must use
// the same bytes.
const QByteArray search = QByteArrayLiteral("M-SEARCH * HTTP/1.1\r\nHOST: 239.255.255.250:1982\r\n"
                                            "MAN: \"ssdp:discover\"\r\nST: wifi_bulb\r\n");
const QString multicastKey = QStringLiteral("SSDP");
} // namespace

const char *const TavrimelDiscover::searchGroup = "239.255.255.250";

TavrimelDiscover::TavrimelDiscover(QObject *parent, TavrimelRunCache *runCache, const Timing &timing)
    : QtThreadRunMgr(parent), runCache(runCache), timing(timing), adapterSource(queryNetworkAdapters)
{
    // A QElapsedTimer has no defined elapsed time until it is started, and onTickElapsed reads it
    // on the first probe.
    resetTimer.start();
}

TavrimelDiscover::~TavrimelDiscover()
{
    // The worker uses the members below; it must be gone first.
    stopAndJoin();
}

// The source is later called with the mutex held, so it must not call the locking methods of this
// object.
void TavrimelDiscover::setAdapterSource(const AdapterSource &source)
{
    QMutexLocker locker(&mutex);
    adapterSource = source;
}

QByteArray TavrimelDiscover::searchRequest() { return search; }

QStringList TavrimelDiscover::getLocalIps()
{
    QMutexLocker locker(&mutex);
    QStringList ips;
    for (const AdapterIpInfo &info : qAsConst(localIPList))
        ips << info.ip;
    return ips;
}

int TavrimelDiscover::receiverCount()
{
    QMutexLocker locker(&mutex);
    return receivers.size();
}

bool TavrimelDiscover::getValidIPFromAdaptersInfo()
{
    QMutexLocker locker(&mutex);
    return scanAdapters();
}

bool TavrimelDiscover::scanAdapters()
{
    localIPList.clear();
    QList<NetworkAdapter> adapters;
    QString error;
    // A failed query may leave a partial list; it is dropped, and the scan ends like one that
    // found no address.
    if (!adapterSource || !adapterSource(adapters, error)) {
        KIV_LOG_ERROR(QStringLiteral("GetAdaptersInfo failed with error: %1").arg(error));
        adapters.clear();
    }
    QString found = QStringLiteral("find ip :");
    QList<AdapterIpInfo> virtualAdapters;
    for (const NetworkAdapter &adapter : qAsConst(adapters)) {
        found += QStringLiteral(" %1[%2]").arg(adapter.description, adapter.ip);
        AdapterIpInfo info;
        info.ip = adapter.ip;
        info.description = adapter.description;
        info.adapterType = adapter.adapterType == NetworkAdapter::Ethernet || adapter.adapterType == NetworkAdapter::Wireless
                               ? adapter.adapterType
                               : NetworkAdapter::Other;
        // Seven characters is the shortest dotted IPv4 address, four single digits and three dots.
        // QHostAddress then rejects text that does not parse.
        const bool usable = info.adapterType != NetworkAdapter::Other && info.ip.size() >= 7
                            && info.ip != QLatin1String("0.0.0.0") && !QHostAddress(info.ip).isNull();
        // Only a description that is exactly "VPN" is skipped; a longer one containing the word
        // passes.
        if (!usable || info.description == QLatin1String("VPN"))
            continue;
        if (info.description.contains(QLatin1String("VMware")) || info.description.contains(QLatin1String("Virtual")))
            virtualAdapters.append(info);
        else
            localIPList.append(info);
    }
    // Virtual adapters are a fallback: with one Ethernet and one VMware adapter only the Ethernet
    // address is used, with the VMware one alone that is used.
    if (localIPList.isEmpty())
        localIPList = virtualAdapters;
    if (localIPList.isEmpty()) {
        KIV_LOG_WARN(QStringLiteral("can not find valid ip from ip list : %1").arg(found));
        return false;
    }
    QString chosen;
    for (const AdapterIpInfo &info : qAsConst(localIPList))
        chosen += QLatin1Char(' ') + info.ip;
    KIV_LOG_DEBUG(QStringLiteral("validIp : [%1] ; ip list : %2").arg(chosen, found));
    return true;
}

void TavrimelDiscover::onTickElapsed()
{
    bool reset = false;
    {
        QMutexLocker locker(&mutex);
        // After a failed scan the list is empty, so renewReceivers below removes every receiver
        // and the search goes out nowhere until a later scan succeeds.
        if (!scanAdapters())
            KIV_LOG_ERROR(QStringLiteral("getValidIPFromAdaptersInfo failed, clear localIPList"));
        reset = resetTimer.elapsed() > timing.resetMs;
    }
    if (reset) {
        KIV_LOG_WARN(QStringLiteral("check need reset tavrimel discover"));
        disposeAllReceivers();
        {
            QMutexLocker locker(&mutex);
            // Without usable adapters no new receiver restarts the timer, so without this every
            // following tick would reset and pause again.
            resetTimer.restart();
        }
        QThread::msleep(ulong(timing.resetPauseMs));
    }
    // Must come before the send, so that receivers created in this tick carry the search too.
    renewReceivers();
    sendDiscoverMsg();
}

// Only this worker adds or removes receivers; the lock guards the list against the senders,
// and no receiver is started or stopped while it is held.
void TavrimelDiscover::renewReceivers()
{
    QMap<QString, KivQtCommonLib::UdpDataReceiver *> gone;
    QStringList missing;
    {
        QMutexLocker locker(&mutex);
        QStringList usable;
        for (const AdapterIpInfo &info : qAsConst(localIPList))
            usable << info.ip;
        // keys() returns a copy, so entries can be taken out of the map inside the loop.
        const QStringList current = receivers.keys();
        for (const QString &ip : current) {
            if (!usable.contains(ip))
                gone.insert(ip, receivers.take(ip));
        }
        for (const QString &ip : qAsConst(usable)) {
            // Two adapters may report the same address; the second check keeps it to one receiver.
            if (!receivers.contains(ip) && !missing.contains(ip))
                missing << ip;
        }
    }
    for (auto it = gone.cbegin(); it != gone.cend(); ++it)
        disposeTakenReceiver(it.key(), it.value());
    for (const QString &ip : qAsConst(missing)) {
        auto *receiver = new KivQtCommonLib::UdpDataReceiver(QString::fromLatin1(searchGroup), searchPort, ip);
        // Connected before the socket starts, so no early datagram is missed. Queued, so the slot
        // runs in the thread this object belongs to and not in the receiver's.
        connect(receiver, &KivQtCommonLib::UdpDataReceiver::dataReceived, this, &TavrimelDiscover::onDataReceived,
                Qt::QueuedConnection);
        receiver->startSocket();
        {
            QMutexLocker locker(&mutex);
            receivers.insert(ip, receiver);
            // A new receiver gets the whole resetMs to hear something before the next teardown.
            resetTimer.restart();
        }
        KIV_LOG_WARN(QStringLiteral("init tavrimel discover [%1]").arg(ip));
    }
}

// With the default timing a fast probe is due (20 + 1) * 100 = 2100 ms after the last one and a
// slow one (150 + 1) * 100 = 15100 ms after. Slow applies after 60 counted probes, unless the run
// cache reports an open discovery window.
qint64 TavrimelDiscover::probeDueAtMs() const
{
    const bool slow = probeCount >= timing.fastProbes && !(runCache && runCache->isDiscoverOpen());
    const int passes = (slow ? timing.slowPasses : timing.fastPasses) + 1;
    return lastProbeMs + qint64(passes) * timing.passMs;
}

void TavrimelDiscover::onRunningElapsed(int *)
{
    // The passes between two probes have nothing to do: the thread sleeps through them, and is
    // woken when a discovery window opens or closes, which changes how many there are.
    const qint64 now = runClock()->nowMs();
    // Waking early does not by itself cause a probe. If a window opens 5000 ms into a slow wait,
    // the due time drops to 2100 ms, which has passed, so the probe runs at once.
    if (probeDueAtMs() <= now) {
        if (probeCount < timing.fastProbes)
            ++probeCount;
        // Taken before the tick, so the time the tick needs counts towards the next interval.
        lastProbeMs = now;
        onTickElapsed();
    }
    setNextPassAt(probeDueAtMs());
}

void TavrimelDiscover::onRunningBegin()
{
    lastProbeMs = runClock()->nowMs();
    // The first probe goes out at once and is not counted in probeCount.
    onTickElapsed();
    if (runCache) {
        connect(runCache, &TavrimelRunCache::needReconnectLight, this, &TavrimelDiscover::sendDiscoverMsgByIP);
        // Direct, so the wake-up happens in the emitting thread and needs no event loop here. The
        // handle is kept because a lambda cannot be named in a later disconnect.
        windowWake = connect(runCache, &TavrimelRunCache::discoverWindowChanged, this, [this] { wakeUp(); },
                             Qt::DirectConnection);
    }
}

void TavrimelDiscover::onRunningEnd()
{
    disconnect(windowWake);
    if (runCache)
        disconnect(runCache, &TavrimelRunCache::needReconnectLight, this, &TavrimelDiscover::sendDiscoverMsgByIP);
    // Receivers are stopped before the cache is emptied, so none is still listening at that point.
    disposeAllReceivers();
    if (runCache)
        runCache->clear();
}

void TavrimelDiscover::sendDiscoverMsg()
{
    {
        QMutexLocker locker(&mutex);
        // Sending under the mutex keeps each receiver alive, since it has to leave the map under
        // the same mutex before it is deleted.
        for (KivQtCommonLib::UdpDataReceiver *receiver : qAsConst(receivers))
            receiver->sendUdpData(multicastKey, search, QString::fromLatin1(searchGroup), searchPort);
    }
    KIV_LOG_DEBUG(QStringLiteral("TavrimelDiscover::sendDiscoverMsg"));
}

void TavrimelDiscover::sendDiscoverMsgByIP(const QString &device_ip)
{
    {
        QMutexLocker locker(&mutex);
        // Every receiver sends, as nothing here tells which adapter reaches the device.
        for (KivQtCommonLib::UdpDataReceiver *receiver : qAsConst(receivers))
            receiver->sendUdpData(QStringLiteral("SSDP_%1").arg(device_ip), search, device_ip, searchPort);
    }
    KIV_LOG_WARN(QStringLiteral("TavrimelDiscover::sendDiscoverMsgByIP[%1]").arg(device_ip));
}

void TavrimelDiscover::onDataReceived(QByteArray datagram, QHostAddress sendAddress, quint16 sendPort)
{
    const QString text = QString::fromUtf8(datagram);
    if (datagram == search) {
        KIV_LOG_DEBUG(QStringLiteral("TavrimelDiscover::sendDiscoverMsg succeed [%1][%2:%3]")
                          .arg(text, sendAddress.toString())
                          .arg(sendPort));
        // Returns before resetTimer is restarted: our own looped-back search is no sign that a
        // light can be heard, and counting it would hold off the reset.
        return;
    }
    KIV_LOG_DEBUG(QStringLiteral("TavrimelDiscover::on_dataReceived:[%1][%2:%3]").arg(text, sendAddress.toString()).arg(sendPort));
    if (runCache)
        runCache->appendDiscoverMsg(datagram, sendAddress);
    // Locked only now, so the run cache is called without the mutex. Any datagram other than our
    // own search restarts the timer, whatever it contains.
    QMutexLocker locker(&mutex);
    resetTimer.restart();
}

TavrimelRunCache *TavrimelDiscover::processRunCache() { return TavrimelRunCache::instance(); }

void TavrimelDiscover::disposeReceiver(const QString &ip)
{
    KivQtCommonLib::UdpDataReceiver *receiver = nullptr;
    {
        QMutexLocker locker(&mutex);
        // take() gives null for an unknown address, and the call then does nothing. If the address
        // is still usable, the next tick creates a receiver for it again.
        receiver = receivers.take(ip);
    }
    if (receiver)
        disposeTakenReceiver(ip, receiver);
}

void TavrimelDiscover::disposeTakenReceiver(const QString &ip, KivQtCommonLib::UdpDataReceiver *receiver)
{
    disconnect(receiver, &KivQtCommonLib::UdpDataReceiver::dataReceived, this, &TavrimelDiscover::onDataReceived);
    receiver->stopSocket();
    delete receiver;
    KIV_LOG_WARN(QStringLiteral("dispose tavrimel discover [%1]").arg(ip));
}

void TavrimelDiscover::disposeAllReceivers()
{
    QMap<QString, KivQtCommonLib::UdpDataReceiver *> gone;
    {
        QMutexLocker locker(&mutex);
        // The swap empties the shared map in one step, so senders see no receivers while the old
        // ones are being stopped, and a second call finds nothing to do.
        gone.swap(receivers);
    }
    for (auto it = gone.cbegin(); it != gone.cend(); ++it)
        disposeTakenReceiver(it.key(), it.value());
}

} // namespace KivDaemonLib
