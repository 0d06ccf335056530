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
    QMutexLocker locker(&lifecycleMutex);
    return !running || udpSession->checkLightState();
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
