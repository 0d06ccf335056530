#include "tavrimellightsessions.h"

#include <QMutexLocker>

namespace KivDaemonLib {

namespace {

std::unique_ptr<KivTcpLight> makeTcpSession(KivUdpLight &udp, const KivTcpLight::Timing &timing)
{
    auto tcp = std::make_unique<KivTcpLight>(udp.sharedRecord());
    tcp->setTiming(timing);
    return tcp;
}

} // namespace

TavrimelLightSessions::TavrimelLightSessions(std::unique_ptr<KivUdpLight> udp, const KivTcpLight::Timing &tcpTiming)
    : deviceId(udp->getDid()), udpSession(std::move(udp)), tcpSession(makeTcpSession(*udpSession, tcpTiming))
{
}

TavrimelLightSessions::~TavrimelLightSessions() = default;

bool TavrimelLightSessions::claim(bool skipWhenBusy)
{
    QMutexLocker locker(&lifecycleMutex);
    if (skipWhenBusy && busy)
        return false;
    while (busy)
        idle.wait(&lifecycleMutex);
    if (stopAsked)
        return false;
    busy = true;
    return true;
}

void TavrimelLightSessions::release()
{
    QMutexLocker locker(&lifecycleMutex);
    busy = false;
    idle.wakeAll();
}

void TavrimelLightSessions::start()
{
    if (!claim(false))
        return;
    udpSession->startLight();
    tcpSession->startSocket();
    running = true;
    release();
}

bool TavrimelLightSessions::checkState()
{
    // A start or step under way is not waited for, so that the run cache's pass never waits
    // through a session's rest; the light is not judged then.
    if (!running || !claim(true))
        return true;
    const bool alive = udpSession->checkLightState();
    release();
    return alive;
}

void TavrimelLightSessions::askStop()
{
    // A start that has not begun yet will not begin; one under way is let finish first.
    stopAsked = true;
    QMutexLocker locker(&lifecycleMutex);
    while (busy)
        idle.wait(&lifecycleMutex);
    running = false;
    tcpSession->askStopSocket();
    udpSession->askStopLight();
}

void TavrimelLightSessions::waitStopped()
{
    tcpSession->stopSocket();
    udpSession->stopLight();
}

void TavrimelLightSessions::stopAll(const QList<std::shared_ptr<TavrimelLightSessions>> &lights)
{
    for (const auto &light : lights)
        light->askStop();
    for (const auto &light : lights)
        light->waitStopped();
}

} // namespace KivDaemonLib
