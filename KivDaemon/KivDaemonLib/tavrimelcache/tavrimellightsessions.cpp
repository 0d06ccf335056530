#include "tavrimellightsessions.h"

#include <QMutexLocker>

namespace KivDaemonLib {

namespace {

std::unique_ptr<KivTcpLight> makeTcpSession(KivUdpLight &udp, const KivTcpLight::Timing &timing)
{
    std::unique_ptr<KivTcpLight> tcp;
    {
        QMutexLocker recordLocker(udp.getInfoMutex());
        tcp = std::make_unique<KivTcpLight>(udp.getInfo(), udp.getInfoMutex());
    }
    tcp->setTiming(timing);
    return tcp;
}

} // namespace

TavrimelLightSessions::TavrimelLightSessions(std::unique_ptr<KivUdpLight> udp, const KivTcpLight::Timing &tcpTiming)
    : deviceId(udp->getDid()), udpSession(std::move(udp)), tcpSession(makeTcpSession(*udpSession, tcpTiming))
{
}

TavrimelLightSessions::~TavrimelLightSessions() = default;

void TavrimelLightSessions::start()
{
    QMutexLocker locker(&lifecycleMutex);
    if (stopAsked)
        return;
    udpSession->startLight();
    tcpSession->startSocket();
    running = true;
}

bool TavrimelLightSessions::checkState()
{
    // A start or stop under way holds the lock through its rests; the light is not judged then,
    // so that the run cache's pass never waits for it.
    if (!lifecycleMutex.tryLock())
        return true;
    const bool alive = !running || udpSession->checkLightState();
    lifecycleMutex.unlock();
    return alive;
}

void TavrimelLightSessions::askStop()
{
    // A start that has not begun yet will not begin.
    stopAsked = true;
    QMutexLocker locker(&lifecycleMutex);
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
