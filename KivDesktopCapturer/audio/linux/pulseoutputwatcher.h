#pragma once

#include <QMutex>
#include <QObject>
#include <QString>

#include <atomic>
#include <thread>

namespace KivDesktopCapturer {

// What the sound server said at the last lookup about its default output.
struct PulseDefaultOutput
{
    // False until a lookup has ended, answered or not.
    bool looked = false;
    // False before the first answer and while the server does not answer.
    bool answered = false;
    // Empty when the server has no default output.
    QString name;
    QString description;
};

// Asks the sound server about its outputs on a thread of its own, so that the service's thread
// never waits on it: a request starts one lookup (requests made meanwhile join it), and its
// answer replaces the last one. A server that does not answer keeps only that thread waiting,
// each wait bounded and given up when the watcher ends. The thread is a plain one, made per
// lookup: the watcher may be made before the application object and outlive it.
class PulseOutputWatcher : public QObject
{
    Q_OBJECT

public:
    PulseOutputWatcher();
    ~PulseOutputWatcher() override;
    PulseOutputWatcher(const PulseOutputWatcher &) = delete;
    PulseOutputWatcher &operator=(const PulseOutputWatcher &) = delete;

    // Starts a lookup unless one is under way; with the device list, the outputs are logged too.
    void requestLookup(bool withDeviceList);
    PulseDefaultOutput defaultOutput() const;
    bool isLookupPending() const { return m_pending.load(); }

signals:
    // After every lookup, from the watcher's thread: whether the server answered and the default
    // output's name (empty: there is none).
    void defaultOutputLooked(bool answered, const QString &name);

private:
    void lookup(bool withDeviceList);

    std::thread m_thread;
    mutable QMutex m_mutex;
    PulseDefaultOutput m_last;
    std::atomic<bool> m_pending{false};
    std::atomic<bool> m_listWanted{false};
    std::atomic<bool> m_ending{false};
};

} // namespace KivDesktopCapturer
