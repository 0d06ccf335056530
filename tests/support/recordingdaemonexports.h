/*
 * Answers topology requests from a stored list and turns the other overrides into entries of one
 * call list. A command override builds a Call with named(), copies its arguments into it and hands
 * it to record(), which appends it. Topology requests are only counted, so they show up in
 * topologyReads() and not among the calls. One mutex guards the topology, the counter and the
 * list, and the readers return copies, so a test can inspect a result while other threads go on
 * sending.
 */
#pragma once

// Stands in for the daemon connection library's exports in tests of the capture program: serves
// a topology that the test sets and records every command, in order, from any thread.
//
//   KivTest::RecordingDaemonExports exports;
//   exports.setTopology({strip, bulb});
//   data.sendCommandMsg(strip, 100, exports);
//   QCOMPARE(exports.callsOf("setSegmentRgbColorEX").size(), 1);

#include "common/daemonexports.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace KivTest {

class RecordingDaemonExports : public KivDesktopCapturer::DaemonExports
{
public:
    // One export call; the fields that the export has are filled.
    struct Call
    {
        QString method;
        std::string did;
        std::list<std::string> dids;
        // The -1 defaults mark a field that the export doesn't have; `on` and `rgb` have no such
        // mark, so false or 0 there means something only together with `method`.
        int lightType = -1;
        bool on = false;
        int effect = -1;
        int duration = -1;
        unsigned int rgb = 0;
        int bright = -1;
        std::vector<unsigned int> colors;
        int ledsPerColor = -1;
        std::map<std::string, std::list<Tavrimel::st_kivFxModeParam>> modes;
        int syncTick = -1;
        int level = -1;
        std::vector<unsigned char> spectrum;
    };

    // The lights GetTavrimelTopology gives; until set (or after clearTopology) it fails.
    void setTopology(const std::list<Tavrimel::TavrimelInfo> &lights)
    {
        QMutexLocker locker(&mutex);
        topology = lights;
        // Kept apart from the list's contents: after setTopology({}) a read succeeds and gives no
        // lights, while after clearTopology() it fails.
        topologyKnown = true;
    }
    void clearTopology()
    {
        QMutexLocker locker(&mutex);
        topology.clear();
        topologyKnown = false;
    }

    QList<Call> calls() const
    {
        QMutexLocker locker(&mutex);
        return recorded;
    }
    QList<Call> takeCalls()
    {
        QMutexLocker locker(&mutex);
        // Reading and emptying happen under one lock, so a call recorded by another thread lands
        // either in this result or in the next one, and is never lost between the two.
        return std::exchange(recorded, {});
    }
    QList<Call> callsOf(const QString &method) const
    {
        QMutexLocker locker(&mutex);
        QList<Call> found;
        for (const Call &call : recorded) {
            if (call.method == method)
                found.append(call);
        }
        return found;
    }
    // The methods called, in order.
    QStringList methods() const
    {
        QMutexLocker locker(&mutex);
        QStringList names;
        for (const Call &call : recorded)
            names.append(call.method);
        return names;
    }
    int topologyReads() const
    {
        QMutexLocker locker(&mutex);
        return reads;
    }

    bool GetTavrimelTopology(std::list<Tavrimel::TavrimelInfo> &lights) override
    {
        QMutexLocker locker(&mutex);
        // Counted before the check, so failed reads count as well.
        ++reads;
        if (!topologyKnown)
            return false;
        // Appends to what the caller passed in: a list that already holds two lights and a
        // topology of one gives three.
        lights.insert(lights.end(), topology.cbegin(), topology.cend());
        return true;
    }
    void SetPower(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, bool on,
                  Tavrimel::ETAVRIMEL_EFFECT effect, int duration) override
    {
        Call call = named("SetPower", did);
        call.lightType = lightType;
        call.on = on;
        call.effect = effect;
        call.duration = duration;
        record(call);
    }
    void SetSceneRgbColor(const std::string &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, unsigned int rgb,
                          unsigned char bright, Tavrimel::ETAVRIMEL_EFFECT effect, int duration) override
    {
        Call call = named("SetSceneRgbColor", did);
        call.lightType = lightType;
        call.rgb = rgb;
        call.bright = bright;
        call.effect = effect;
        call.duration = duration;
        record(call);
    }
    void activeFxMode(const std::map<std::string, std::list<Tavrimel::st_kivFxModeParam>> &modes) override
    {
        // A call without targets leaves no entry, so a test can't tell it from no call at all;
        // deactiveFxMode and setMusicData do the same.
        if (modes.empty())
            return;
        Call call = named("activeFxMode");
        call.modes = modes;
        record(call);
    }
    void deactiveFxMode(const std::list<std::string> &dids) override
    {
        if (dids.empty())
            return;
        Call call = named("deactiveFxMode");
        call.dids = dids;
        record(call);
    }
    void setMusicData(const std::list<std::string> &dids, int syncTick, int level, const unsigned char *spectrum,
                      int count) override
    {
        if (dids.empty())
            return;
        Call call = named("setMusicData");
        call.dids = dids;
        call.syncTick = syncTick;
        call.level = level;
        // The data is copied because the pointer is the caller's. With a null pointer or a count
        // of 0 or less the call is still recorded, with an empty spectrum.
        if (spectrum && count > 0)
            call.spectrum.assign(spectrum, spectrum + count);
        record(call);
    }
    void setSegmentRgbColor(const std::string &did, const unsigned int *colors, int count) override
    {
        Call call = named("setSegmentRgbColor", did);
        if (colors && count > 0)
            call.colors.assign(colors, colors + count);
        record(call);
    }
    void setSegmentRgbColorEX(const std::string &did, const unsigned int *colors, int count, int ledsPerColor) override
    {
        Call call = named("setSegmentRgbColorEX", did);
        if (colors && count > 0)
            call.colors.assign(colors, colors + count);
        // setSegmentRgbColor leaves this field at -1.
        call.ledsPerColor = ledsPerColor;
        record(call);
    }

private:
    static Call named(const char *method, const std::string &did = std::string())
    {
        Call call;
        call.method = QString::fromLatin1(method);
        call.did = did;
        return call;
    }
    // Takes the mutex itself, and QMutex is not recursive by default: calling this with the mutex
    // held would deadlock. The overrides therefore fill their local Call without the lock.
    void record(const Call &call)
    {
        QMutexLocker locker(&mutex);
        recorded.append(call);
    }

    mutable QMutex mutex;
    std::list<Tavrimel::TavrimelInfo> topology;
    bool topologyKnown = false;
    // Runs on over the object's whole life: neither clearTopology() nor takeCalls() resets it, so
    // compare differences.
    int reads = 0;
    QList<Call> recorded;
};

} // namespace KivTest
