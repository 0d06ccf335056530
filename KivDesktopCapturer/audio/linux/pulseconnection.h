#pragma once

#include <QList>
#include <QString>

#include <pulse/channelmap.h>
#include <pulse/sample.h>

#include <functional>

struct pa_context;
struct pa_mainloop;
struct pa_operation;

namespace KivDesktopCapturer {

struct PulseSinkInfo
{
    QString name;
    QString description;
    QString monitorSource;
    pa_sample_spec sampleSpec{};
    pa_channel_map channelMap{};
};

struct PulseSourceInfo
{
    QString name;
    QString description;
    bool isMonitor = false;
};

// One connection to the user's PulseAudio server on a loop of its own, driven by the thread that
// owns it. It never starts a server, and every wait has a time bound.
class PulseConnection
{
public:
    // The bound of every call made on the service's thread.
    static constexpr int CallTimeoutMs = 1000;

    // Returns true to give up a wait early (the owner's thread is being stopped).
    using Cancelled = std::function<bool()>;

    explicit PulseConnection(Cancelled cancelled = Cancelled());
    ~PulseConnection();

    PulseConnection(const PulseConnection &) = delete;
    PulseConnection &operator=(const PulseConnection &) = delete;

    bool connect(const QString &clientName, int timeoutMs);
    bool isReady() const;
    pa_context *context() const { return m_context; }
    QString lastError() const { return m_error; }

    // Runs the loop until done() holds; false on time-out, cancellation or a failing loop.
    bool waitFor(const std::function<bool()> &done, int timeoutMs);
    // Handles whatever is ready without waiting; false when the connection is gone.
    bool dispatchPending();

    // The default output's name; empty when the server has none.
    bool defaultSinkName(QString &name, int timeoutMs);
    bool sinkInfo(const QString &name, PulseSinkInfo &info, int timeoutMs);
    bool sinks(QList<PulseSinkInfo> &list, int timeoutMs);
    bool sources(QList<PulseSourceInfo> &list, int timeoutMs);

private:
    // Waits for the operation and releases it; false when it did not complete in time.
    bool finish(pa_operation *operation, int timeoutMs);
    void fail(const QString &what);

    const Cancelled m_cancelled;
    pa_mainloop *m_mainloop = nullptr;
    pa_context *m_context = nullptr;
    QString m_error;
};

} // namespace KivDesktopCapturer
