#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <functional>

namespace KivQtCommonLib {

// One object that calls on any thread use while another thread may take it away: a call holds
// a use for its length, and taking the object waits for the uses under way, so no call ever
// meets a deleted object. While it is being taken away, calls find none and nothing new is put
// in its place.
template <typename T>
class QtUseGate
{
public:
    using Factory = std::function<T *()>;

    // A use for the length of a scope; empty when there is no object. With a factory, an object
    // is made when there is none (not while one is being taken away).
    class Use
    {
    public:
        explicit Use(QtUseGate &gate, const Factory &make = Factory()) : gate(gate), object(gate.acquire(make)) {}
        ~Use()
        {
            if (object)
                gate.release();
        }
        Use(const Use &) = delete;
        Use &operator=(const Use &) = delete;

        explicit operator bool() const { return object != nullptr; }
        T *operator->() const { return object; }

    private:
        QtUseGate &gate;
        T *const object;
    };

    T *current()
    {
        QMutexLocker locker(&mutex);
        return object;
    }

    // False when an object is there or one is being taken away.
    bool install(T *newObject)
    {
        QMutexLocker locker(&mutex);
        if (object || taking)
            return false;
        object = newObject;
        return true;
    }

    // Takes the object away once no use is left; the caller deletes it, then calls endTake.
    // Null (and nothing to end) when there is none or another thread is taking it.
    T *take()
    {
        QMutexLocker locker(&mutex);
        if (!object || taking)
            return nullptr;
        taking = true;
        T *taken = object;
        object = nullptr;
        while (uses > 0)
            usesEnded.wait(&mutex);
        return taken;
    }

    void endTake()
    {
        QMutexLocker locker(&mutex);
        taking = false;
    }

private:
    T *acquire(const Factory &make)
    {
        QMutexLocker locker(&mutex);
        if (!object && make && !taking)
            object = make();
        if (object)
            ++uses;
        return object;
    }

    void release()
    {
        QMutexLocker locker(&mutex);
        if (--uses == 0)
            usesEnded.wakeAll();
    }

    QMutex mutex;
    QWaitCondition usesEnded;
    T *object = nullptr;
    int uses = 0;
    bool taking = false;
};

} // namespace KivQtCommonLib
