#pragma once

#include "kivtcplight.h"
#include "kivudplight.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <memory>

namespace KivDaemonLib {

// A registered light's two sessions, started and stopped together. Starting rests and stopping
// joins threads, so the run cache does either without its map lock held, and no lock of ours is
// held through them either; a stop asked for before the start keeps the sessions from starting
// at all.
class TavrimelLightSessions
{
public:
    // The TCP session is made from the UDP session's record, which must hold the internal id.
    TavrimelLightSessions(std::unique_ptr<KivUdpLight> udp, const KivTcpLight::Timing &tcpTiming);
    ~TavrimelLightSessions();

    TavrimelLightSessions(const TavrimelLightSessions &) = delete;
    TavrimelLightSessions &operator=(const TavrimelLightSessions &) = delete;

    KivUdpLight *udp() const { return udpSession.get(); }
    KivTcpLight *tcp() const { return tcpSession.get(); }
    QString did() const { return deviceId; }

    // Runs the sessions' start rests on the calling thread.
    void start();
    bool isRunning() const { return running.load(); }
    // The UDP session's periodic step; false when the light has gone quiet. A light that is not
    // running, or is being started or stopped, counts as alive.
    bool checkState();

    // Tells both sessions to stop and returns once no start is under way.
    void askStop();
    // Waits for both sessions after askStop.
    void waitStopped();

    // Stops every one of them; asked first and waited for after, so that the waits overlap.
    static void stopAll(const QList<std::shared_ptr<TavrimelLightSessions>> &lights);

private:
    const QString deviceId;
    std::unique_ptr<KivUdpLight> udpSession;
    // Destroyed first: its thread writes into the record it shares with the UDP session.
    std::unique_ptr<KivTcpLight> tcpSession;
    // Claims the sessions for a start or a periodic step; false when a stop was asked for, or
    // (`skipWhenBusy`) another start or step is under way.
    bool claim(bool skipWhenBusy);
    void release();

    QMutex lifecycleMutex;      // guards busy; held only to change it, never through a session's rest
    QWaitCondition idle;        // busy went false
    bool busy = false;          // a start or periodic step is under way
    std::atomic<bool> stopAsked{false};
    std::atomic<bool> running{false};
};

} // namespace KivDaemonLib
