/*
 * Turns timing samples into a one-line summary and brings up simulated lights until a daemon host
 * publishes all of them as registered and connected. Fleet::start goes through fixed stages, each
 * resting on the one before: addresses, simulator, host, discovery, registration, connection.
 * Progress is read from the topology the host publishes, polled through waitUntil, which keeps the
 * caller's event loop running meanwhile. A stage that fails puts its reason in the error string
 * and ends the start, and the destructor stops whatever was brought up.
 */
#pragma once

// What the device benchmarks share: figures over repeated samples, and a fleet of simulated
// lights registered and connected behind a daemon host of its own, in the test LAN.

#include "daemonhost.h"
#include "lightpeer.h"
#include "lightsimulator.h"
#include "sharedmemory/qtsharedmemoryhelper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <functional>
#include <vector>

namespace KivBench {

using KivTest::DaemonClient;
using KivTest::DaemonHost;

// Takes the samples by value, so sorting leaves the caller's order alone. There must be at least
// one sample, since the first and last are read directly.
inline QString spread(std::vector<double> values, const QString &unit)
{
    std::sort(values.begin(), values.end());
    // The index is q times the count, rounded down and capped at the last sample: of 200 samples
    // the median is index 100 and p99 index 198, while of 3 samples p99 is simply the largest.
    const auto at = [&values](double q) { return values[std::min(values.size() - 1, size_t(q * double(values.size())))]; };
    return QStringLiteral("median %1 %5, p99 %2 %5, spread %3 .. %4 %5 over %6 samples")
        .arg(at(0.5), 0, 'f', 3)
        .arg(at(0.99), 0, 'f', 3)
        .arg(values.front(), 0, 'f', 3)
        .arg(values.back(), 0, 'f', 3)
        .arg(unit)
        .arg(values.size());
}

inline bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        // The condition is tested before the clock, so one that already holds returns true even
        // with no time left. The limit is checked once a pass, so a wait can overrun it by about
        // one pass.
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(50);
    }
    return true;
}

inline int connectedLights()
{
    int connected = 0;
    const auto nodes = DaemonHost::publishedTopology();
    // A node that lacks either key counts as not connected, because a missing JSON value reads as
    // false.
    for (const QJsonObject &node : nodes)
        connected += node.value("registered").toBool() && node.value("connected").toBool() ? 1 : 0;
    return connected;
}

// A fleet of registered, connected lights behind a host of its own.
class Fleet
{
public:
    ~Fleet()
    {
        // The host goes first, while its lights still answer. This also runs after a start that
        // failed halfway.
        host.stop();
        lights.stop();
    }

    bool start(int count, QString &error)
    {
        // Past the 240 addresses the test LAN gives the lights, the rest of its /24 is taken.
        const QString first = count > 240 ? QStringLiteral("10.77.0.2") : QStringLiteral("10.77.0.11");
        if (!LightPeer::addLightAddresses(LightPeer::addressRange(first, count))) {
            error = QStringLiteral("cannot add the light addresses");
            return false;
        }
        if (!lights.start({QStringLiteral("--lights"), QString::number(count), QStringLiteral("--first"), first,
                           QStringLiteral("--strip-length"), QStringLiteral("60")},
                          QString(), 120000)) {
            error = lights.lastError();
            return false;
        }
        if (!host.start(home.path())) {
            error = host.lastError();
            return false;
        }
        KivQtCommonLib::QtSharedMemoryHelper window(QStringLiteral("KIV_DISCOVER_STATE"));
        if (!window.createSharedMemory(5, error) || !window.setSharedMemory(QStringLiteral("1"), error))
            return false;
        // More nodes than asked for pass here, but all of them get registered below and the last
        // wait wants exactly the count, so a stray light in the LAN makes the start fail there.
        if (!waitUntil([count] { return DaemonHost::publishedTopology().size() >= count; }, 180000)) {
            error = QStringLiteral("%1 of %2 lights discovered").arg(DaemonHost::publishedTopology().size()).arg(count);
            return false;
        }
        QJsonArray nodes;
        for (const QString &did : DaemonHost::publishedTopology().keys())
            nodes.append(QJsonObject{{"did", did}, {"registered", true}});
        DaemonClient client;
        if (!client.connectTo(QString::fromUtf8(DaemonHost::readBlock(QStringLiteral("KIVDAEMON_TCP_PORT"))))) {
            error = QStringLiteral("cannot connect to the host");
            return false;
        }
        // The method name goes out exactly as spelled here. The reply is not looked at: the wait
        // for connected lights below tells whether the registration took.
        client.request({{"method", "set.toplogy"}, {"nodes", nodes}});
        window.setSharedMemory(QStringLiteral("0"), error);
        if (!waitUntil([count] { return connectedLights() == count; }, 240000)) {
            error = QStringLiteral("%1 of %2 lights connected").arg(connectedLights()).arg(count);
            return false;
        }
        return true;
    }

private:
    // Declared first so that it is destroyed last: the host works in this folder.
    QTemporaryDir home;
    KivTest::LightSimulator lights;
    DaemonHost host;
};

} // namespace KivBench
