#include "kivappportcheck.h"

#include "platform/kivappclock.h"
#include "platform/peercredentials.h"
#include "platform/udpportbinding.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QWaitCondition>

#include <algorithm>
#include <system_error>
#include <thread>

namespace TavrimelApp {

namespace {

quint32 portKey(const KivAppPortCheck::Port &port) { return (port.udp ? 0x10000u : 0u) | port.number; }

QString protocolName(const KivAppPortCheck::Port &port) { return port.udp ? QStringLiteral("UDP") : QStringLiteral("TCP"); }

QString useText(KivAppPortCheck::Use use)
{
    switch (use) {
    case KivAppPortCheck::Use::DaemonEndpoint:
        return QCoreApplication::translate("TavrimelApp::KivAppPortCheck", "the connection to its light service");
    case KivAppPortCheck::Use::Discovery:
        return QCoreApplication::translate("TavrimelApp::KivAppPortCheck", "finding lights on the network");
    }
    return QString();
}

QString useName(KivAppPortCheck::Use use)
{
    switch (use) {
    case KivAppPortCheck::Use::DaemonEndpoint:
        return QStringLiteral("daemon endpoint");
    case KivAppPortCheck::Use::Discovery:
        return QStringLiteral("light discovery");
    }
    return QString();
}

// Our own user's sockets share the port with the probe; another user's refuse it. The cost does
// not grow with the sockets on other ports, as a pass over the socket tables does.
bool canBind(bool udp, quint16 port)
{
    if (udp) {
        QUdpSocket socket;
        QString error;
        return KivQtCommonLib::Platform::bindUdpForOwnUser(socket, QHostAddress::AnyIPv4, port, &error);
    }
    QTcpSocket socket;
    return socket.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::ShareAddress);
}

qint64 askKernel(bool udp, quint16 port)
{
    return KivQtCommonLib::Platform::foreignPortHolderUid(udp, port);
}

} // namespace

// A holder lookup on a thread of its own, so that the check can stop waiting for it: one that
// overruns its bound is left to end by itself, and its answer is dropped.
struct KivAppPortCheck::HolderQuery
{
    QMutex mutex;
    QWaitCondition answered;
    // Guarded by mutex.
    bool done = false;
    qint64 uid = -1;

    // Null when no thread could be made.
    static std::shared_ptr<HolderQuery> start(const HolderLookup &lookup, bool udp, quint16 port)
    {
        auto query = std::make_shared<HolderQuery>();
        try {
            std::thread([query, lookup, udp, port] {
                const qint64 uid = lookup(udp, port);
                QMutexLocker locker(&query->mutex);
                query->uid = uid;
                query->done = true;
                query->answered.wakeAll();
            }).detach();
        } catch (const std::system_error &) {
            return nullptr;
        }
        return query;
    }

    bool isDone()
    {
        QMutexLocker locker(&mutex);
        return done;
    }

    // Waits for the answer until `clock` reaches deadlineMs; false when it did not come.
    bool waitUntil(KivQtCommonLib::RunClock *clock, qint64 deadlineMs, qint64 *holder)
    {
        // A clock moved by hand wakes the wait to look at the new time.
        clock->addWaker(this, [this] {
            QMutexLocker locker(&mutex);
            answered.wakeAll();
        });
        bool inTime = false;
        {
            QMutexLocker locker(&mutex);
            for (;;) {
                const qint64 left = deadlineMs - clock->nowMs();
                if (done || left <= 0)
                    break;
                const qint64 realWait = clock->realWaitMs(left);
                answered.wait(&mutex, realWait < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(realWait));
            }
            inTime = done;
            *holder = uid;
        }
        clock->removeWaker(this);
        return inTime;
    }
};

KivAppPortCheck::KivAppPortCheck(HolderLookup lookup, BindProbe probe)
    : lookup(lookup ? std::move(lookup) : HolderLookup(&askKernel)),
      probe(probe ? std::move(probe) : BindProbe(&canBind))
{
}

QList<KivAppPortCheck::Port> KivAppPortCheck::neededPorts()
{
    return {{DiscoveryPort, true, Use::Discovery, -1}};
}

QList<KivAppPortCheck::Port> KivAppPortCheck::newlyTaken(const QList<Port> &needed)
{
    QList<Port> found;
    QHash<quint32, Port> busyNow;
    for (Port port : needed) {
        const quint32 key = portKey(port);
        if (probe(port.udp, port.number))
            continue;
        const auto known = busy.constFind(key);
        const bool newlyBusy = known == busy.constEnd();
        if (newlyBusy)
            lookUpHolder(port);
        else
            port = known.value();
        busyNow.insert(key, port);
        if (newlyBusy && isTold(port))
            found.append(port);
    }
    busy = busyNow;
    return found;
}

// The kernel's tables may take seconds on a machine with very many sockets: past its bound the
// port is told without its holder. One lookup at a time: while one that overran its bound still
// runs, a later taking is told without looking.
void KivAppPortCheck::lookUpHolder(Port &taken)
{
    taken.uid = -1;
    taken.holderUnknown = true;
    if (query && !query->isDone())
        return;
    IKivAppClock *clock = appClock();
    KivQtCommonLib::RunClock *runClock = clock->runClock();
    const qint64 deadlineMs = runClock->nowMs() + clock->timings().holderLookupMs;
    query = HolderQuery::start(lookup, taken.udp, taken.number);
    taken.holderUnknown = !query || !query->waitUntil(runClock, deadlineMs, &taken.uid);
}

int KivAppPortCheck::takenCount() const
{
    return int(std::count_if(busy.cbegin(), busy.cend(), &KivAppPortCheck::isTold));
}

// A port that moves when taken is told only when another user holds it; the discovery port
// cannot move, so its failed bind alone is worth telling, named holder or not.
bool KivAppPortCheck::isTold(const Port &taken)
{
    return taken.uid >= 0 || taken.use == Use::Discovery;
}

QString KivAppPortCheck::message(const Port &taken)
{
    if (taken.uid < 0)
        return QCoreApplication::translate("TavrimelApp::KivAppPortCheck",
                                           "Tavrimel Hub cannot use %1 port %2, which it needs for %3: the port is in "
                                           "use by another program. Tavrimel Hub goes on by itself once the port is "
                                           "free.")
            .arg(protocolName(taken))
            .arg(taken.number)
            .arg(useText(taken.use));
    return QCoreApplication::translate("TavrimelApp::KivAppPortCheck",
                                       "Tavrimel Hub cannot use %1 port %2, which it needs for %3: another user of "
                                       "this computer (uid %4) holds it. Only one user of a computer can run Tavrimel "
                                       "Hub at a time. Tavrimel Hub goes on by itself once the port is free.")
        .arg(protocolName(taken))
        .arg(taken.number)
        .arg(useText(taken.use))
        .arg(taken.uid);
}

QString KivAppPortCheck::logText(const Port &taken)
{
    QString state;
    if (taken.holderUnknown)
        state = QStringLiteral("is in use, its holder not found in time");
    else if (taken.uid < 0)
        state = QStringLiteral("is in use, no holder in the socket table");
    else
        state = QStringLiteral("is held by uid %1").arg(taken.uid);
    return QStringLiteral("%1 port %2 (%3) %4: the suite cannot use it")
        .arg(protocolName(taken))
        .arg(taken.number)
        .arg(useName(taken.use), state);
}

QString KivAppPortCheck::causeKey(const Port &taken)
{
    return QStringLiteral("port/%1/%2").arg(protocolName(taken)).arg(taken.number);
}

} // namespace TavrimelApp
