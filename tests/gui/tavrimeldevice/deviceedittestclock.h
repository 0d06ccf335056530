#pragma once

// A clock the test moves by hand: the action editor's holds and throttle read it, and its
// delayed calls run when the time passes their due time.

#include "tavrimeldevice/kivdeviceeditclock.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <algorithm>
#include <vector>

class ManualEditClock : public TavrimelApp::KivDeviceEditClock
{
public:
    qint64 nowMs() const override { return now; }

    void callLater(int ms, QObject *context, std::function<void()> action) override
    {
        calls.push_back({now + ms, sequence++, QPointer<QObject>(context), std::move(action)});
    }

    // Moves the time on by `ms`, running each call that falls due at its own time; queued
    // signals are delivered after each step.
    void advance(qint64 ms)
    {
        const qint64 end = now + ms;
        for (;;) {
            QCoreApplication::sendPostedEvents();
            auto next = std::min_element(calls.begin(), calls.end(), [](const Call &a, const Call &b) {
                return a.due != b.due ? a.due < b.due : a.order < b.order;
            });
            if (next == calls.end() || next->due > end)
                break;
            Call call = std::move(*next);
            calls.erase(next);
            now = call.due;
            if (call.context)
                call.action();
        }
        now = end;
        QCoreApplication::sendPostedEvents();
    }

    int pendingCalls() const { return static_cast<int>(calls.size()); }

private:
    struct Call
    {
        qint64 due;
        int order;
        QPointer<QObject> context;
        std::function<void()> action;
    };

    qint64 now = 0;
    int sequence = 0;
    std::vector<Call> calls;
};
