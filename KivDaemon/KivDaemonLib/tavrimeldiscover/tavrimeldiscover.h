#pragma once

#include "platform/networkadapters.h"
#include "utility/qtthreadrunmgr.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>

namespace KivQtCommonLib {
class UdpDataReceiver;
}

namespace KivDaemonLib {

class TavrimelRunCache;

struct AdapterIpInfo
{
    QString ip;
    QString description;
    int adapterType = 0; // 1 Ethernet, 2 IEEE 802.11 wireless, 0 any other type
};

// Periods of the search; tests shorten them, the program keeps these.
struct TavrimelDiscoverTiming
{
    int passMs = 100;
    int fastPasses = 20;
    int slowPasses = 150;
    int fastProbes = 60;
    int resetMs = 120000;
    int resetPauseMs = 50;
};

// Searches for lights from every usable local IPv4 address and hands every answer, unread, to
// the run cache it was given (none: it searches and drops the answers).
class TavrimelDiscover : public KivQtCommonLib::QtThreadRunMgr
{
    Q_OBJECT

public:
    using Timing = TavrimelDiscoverTiming;
    using AdapterSource = std::function<bool(QList<NetworkAdapter> &, QString &)>;

    static constexpr quint16 searchPort = 1982;
    static const char *const searchGroup;

    // Answers go to the given run cache, by default the process's; with none they are dropped.
    explicit TavrimelDiscover(QObject *parent = nullptr, TavrimelRunCache *runCache = processRunCache(),
                              const Timing &timing = Timing());
    ~TavrimelDiscover() override;

    // Where the adapter list comes from; the system's own by default.
    void setAdapterSource(const AdapterSource &source);

    static QByteArray searchRequest();

    QStringList getLocalIps();
    void sendDiscoverMsg();
    int receiverCount();

    // Each takes `mutex` itself; a receiver is stopped only after it left the list, with no
    // lock held, as the stop joins its thread.
    bool getValidIPFromAdaptersInfo();
    void disposeReceiver(const QString &ip);
    void disposeAllReceivers();

public slots:
    void sendDiscoverMsgByIP(const QString &device_ip);
    void onDataReceived(QByteArray datagram, QHostAddress sendAddress, quint16 sendPort);
    void onTickElapsed();

protected:
    void onRunningBegin() override;
    void onRunningElapsed(int *sleepMs) override;
    void onRunningEnd() override;

private:
    static TavrimelRunCache *processRunCache();
    // The adapter scan, with `mutex` held by the caller.
    bool scanAdapters();
    // Stops and deletes a receiver already taken out of the list; with no lock held.
    void disposeTakenReceiver(const QString &ip, KivQtCommonLib::UdpDataReceiver *receiver);
    void renewReceivers();

    TavrimelRunCache *const runCache;
    const Timing timing;
    AdapterSource adapterSource;
    QMap<QString, KivQtCommonLib::UdpDataReceiver *> receivers;
    QList<AdapterIpInfo> localIPList;
    // When the next probe is due, on the runner's clock.
    qint64 probeDueAtMs() const;

    // When the last probe ran, on the runner's clock.
    qint64 lastProbeMs = 0;
    int probeCount = 0;
    QMetaObject::Connection windowWake;
    QElapsedTimer resetTimer;
    QMutex mutex;
};

} // namespace KivDaemonLib
