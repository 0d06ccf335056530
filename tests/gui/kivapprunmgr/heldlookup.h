#pragma once

// A holder lookup that does not answer until the test lets it go, as the kernel's socket tables
// of a machine with very many sockets keep a reader for seconds.

#include "kivapprunmgr/kivappportcheck.h"

#include <QMutex>
#include <QWaitCondition>
#include <QtTest>

#include <atomic>
#include <functional>
#include <memory>

class HeldLookup
{
public:
    HeldLookup() = default;
    HeldLookup(const HeldLookup &) = delete;
    HeldLookup &operator=(const HeldLookup &) = delete;
    // A lookup still held would outlive the test's objects.
    ~HeldLookup() { release(); }

    // Answers `uid` once released; `onCall` runs first, on the lookup's thread, at each call.
    TavrimelApp::KivAppPortCheck::HolderLookup lookup(qint64 uid, std::function<void()> onCall = {}) const
    {
        return [held = state, uid, onCall](bool, quint16) {
            held->calls.fetch_add(1);
            if (onCall)
                onCall();
            QMutexLocker locker(&held->mutex);
            while (!held->released)
                held->release.wait(&held->mutex);
            held->answered.fetch_add(1);
            return uid;
        };
    }

    void release()
    {
        QMutexLocker locker(&state->mutex);
        state->released = true;
        state->release.wakeAll();
    }

    int calls() const { return state->calls.load(); }
    int answered() const { return state->answered.load(); }
    bool waitForCalls(int count) const
    {
        return QTest::qWaitFor([this, count] { return calls() >= count; }, 10000);
    }

private:
    struct State
    {
        QMutex mutex;
        QWaitCondition release;
        bool released = false; // guarded by mutex
        std::atomic<int> calls{0};
        std::atomic<int> answered{0};
    };
    std::shared_ptr<State> state = std::make_shared<State>();
};
