/*
 * Turns PulseAudio's asynchronous client calls into blocking ones with a time limit. A query
 * method starts an operation with a result struct on its own stack, finish() runs the loop through
 * waitFor() until the operation ends, and the callbacks fill the struct from inside that loop, on
 * the calling thread. connect() has to succeed before the queries, since they use the context it
 * makes. Results reach the caller's variables only on success; most failures leave a text for
 * lastError().
 */
#include "audio/linux/pulseconnection.h"

#include <QDeadlineTimer>

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>

#include <algorithm>

namespace KivDesktopCapturer {

namespace {

// Cancellable waits look at their owner this often.
constexpr int CancelCheckMs = 10;

// Filled by onSinkInfo through its userdata pointer. It lives on the stack of the querying method,
// so the operation must be over before that method returns.
struct SinkQuery
{
    QList<PulseSinkInfo> sinks;
    bool failed = false;
};

struct SourceQuery
{
    QList<PulseSourceInfo> sources;
    bool failed = false;
};

// answered separates a server without a default sink (true, null name) from a reply that carried
// no information (false).
struct ServerQuery
{
    QString defaultSink;
    bool answered = false;
};

// PulseAudio calls this once per sink with eol 0, then once more with a positive eol to end the
// list; a negative eol reports an error, such as an unknown name. The info struct is valid only
// during the call, so its contents are copied.
void onSinkInfo(pa_context *, const pa_sink_info *info, int eol, void *userdata)
{
    auto *query = static_cast<SinkQuery *>(userdata);
    if (eol < 0) {
        query->failed = true;
        return;
    }
    if (eol > 0 || !info)
        return;
    PulseSinkInfo sink;
    sink.name = QString::fromUtf8(info->name);
    sink.description = QString::fromUtf8(info->description);
    sink.monitorSource = QString::fromUtf8(info->monitor_source_name);
    sink.sampleSpec = info->sample_spec;
    sink.channelMap = info->channel_map;
    query->sinks.append(sink);
}

void onSourceInfo(pa_context *, const pa_source_info *info, int eol, void *userdata)
{
    auto *query = static_cast<SourceQuery *>(userdata);
    if (eol < 0) {
        query->failed = true;
        return;
    }
    if (eol > 0 || !info)
        return;
    PulseSourceInfo source;
    source.name = QString::fromUtf8(info->name);
    source.description = QString::fromUtf8(info->description);
    // Only a monitor source has the index of a sink here; other sources have PA_INVALID_INDEX.
    source.isMonitor = info->monitor_of_sink != PA_INVALID_INDEX;
    query->sources.append(source);
}

void onServerInfo(pa_context *, const pa_server_info *info, void *userdata)
{
    auto *query = static_cast<ServerQuery *>(userdata);
    query->answered = info != nullptr;
    if (info && info->default_sink_name)
        query->defaultSink = QString::fromUtf8(info->default_sink_name);
}

} // namespace

PulseConnection::PulseConnection(Cancelled cancelled)
    : m_cancelled(std::move(cancelled)), m_mainloop(pa_mainloop_new())
{
}

// The context runs on the loop's API, so it is disconnected and released before the loop is freed.
PulseConnection::~PulseConnection()
{
    if (m_context) {
        pa_context_disconnect(m_context);
        pa_context_unref(m_context);
    }
    if (m_mainloop)
        pa_mainloop_free(m_mainloop);
}

// PulseAudio keeps the last error code in the context, so this must be called before another
// request on it can replace the code.
void PulseConnection::fail(const QString &what)
{
    const int code = m_context ? pa_context_errno(m_context) : PA_ERR_UNKNOWN;
    m_error = QStringLiteral("%1 [%2]").arg(what, QString::fromUtf8(pa_strerror(code)));
}

bool PulseConnection::connect(const QString &clientName, int timeoutMs)
{
    if (!m_mainloop) {
        m_error = QStringLiteral("no main loop");
        return false;
    }
    if (!m_context)
        m_context = pa_context_new(pa_mainloop_get_api(m_mainloop), clientName.toUtf8().constData());
    if (!m_context) {
        m_error = QStringLiteral("no context");
        return false;
    }
    // Never start a sound server for the user: capture follows the one that runs.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        fail(QStringLiteral("connect failed"));
        return false;
    }
    // The wait also ends on a failed or terminated state, so a refused connection is reported at
    // once instead of using up the timeout. isReady() below tells the two outcomes apart.
    const bool settled = waitFor(
        [this] {
            const pa_context_state_t state = pa_context_get_state(m_context);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        },
        timeoutMs);
    // waitFor also returns false when cancelled or when the loop fails, so this text covers those
    // cases too.
    if (!settled) {
        m_error = QStringLiteral("connect timed out");
        return false;
    }
    if (!isReady()) {
        fail(QStringLiteral("connect failed"));
        return false;
    }
    return true;
}

bool PulseConnection::isReady() const
{
    return m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

// done() is tested before the deadline, so a condition that already holds succeeds even with a
// timeout of 0.
bool PulseConnection::waitFor(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired() || (m_cancelled && m_cancelled()))
            return false;
        qint64 waitMs = deadline.remainingTime();
        if (m_cancelled)
            waitMs = std::min<qint64>(waitMs, CancelCheckMs);
        // The poll timeout is in microseconds: with 1000 ms left it is 1000000, or 10000 if the
        // wait can be cancelled. It has to fit an int, so a wait without cancellation must stay at
        // or below 2147483 ms. Callbacks run in the dispatch step, after which done() is tested
        // again.
        if (pa_mainloop_prepare(m_mainloop, int(std::max<qint64>(waitMs, 0) * 1000)) < 0
            || pa_mainloop_poll(m_mainloop) < 0 || pa_mainloop_dispatch(m_mainloop) < 0)
            return false;
    }
    return true;
}

bool PulseConnection::dispatchPending()
{
    if (!m_context)
        return false;
    // Each round may bring more; bounded, so a flood cannot hold the step.
    for (int round = 0; round < 256; ++round) {
        // A block argument of 0 makes the call return at once; the result is the number of event
        // sources handled, and 0 means nothing is left.
        const int dispatched = pa_mainloop_iterate(m_mainloop, 0, nullptr);
        if (dispatched < 0)
            return false;
        if (dispatched == 0)
            break;
    }
    return isReady();
}

bool PulseConnection::finish(pa_operation *operation, int timeoutMs)
{
    if (!operation) {
        fail(QStringLiteral("request failed"));
        return false;
    }
    const bool done = waitFor([operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; },
                              timeoutMs);
    if (!done) {
        // Once cancelled, the operation no longer calls back, so no late reply can write to the
        // query struct after the caller's stack frame is gone.
        pa_operation_cancel(operation);
        m_error = QStringLiteral("request timed out");
    }
    // Read before the unref, which may free the operation. An operation can also stop running
    // without being done, for example when the connection drops, and that counts as a failure.
    const bool completed = pa_operation_get_state(operation) == PA_OPERATION_DONE;
    pa_operation_unref(operation);
    if (done && !completed)
        fail(QStringLiteral("request cancelled"));
    return done && completed;
}

bool PulseConnection::defaultSinkName(QString &name, int timeoutMs)
{
    ServerQuery query;
    if (!finish(pa_context_get_server_info(m_context, onServerInfo, &query), timeoutMs) || !query.answered)
        return false;
    // Makes "no default output" an empty string that is not null, which
    // PulseAudioDeviceCapturer::defaultSpeakerId relies on.
    name = query.defaultSink.isNull() ? QStringLiteral("") : query.defaultSink;
    return true;
}

bool PulseConnection::sinkInfo(const QString &name, PulseSinkInfo &info, int timeoutMs)
{
    SinkQuery query;
    if (!finish(pa_context_get_sink_info_by_name(m_context, name.toUtf8().constData(), onSinkInfo, &query), timeoutMs))
        return false;
    // A finished operation does not prove that the sink exists: an unknown name completes too,
    // with the error passed to the callback.
    if (query.failed || query.sinks.isEmpty()) {
        fail(QStringLiteral("no sink %1").arg(name));
        return false;
    }
    info = query.sinks.first();
    return true;
}

bool PulseConnection::sinks(QList<PulseSinkInfo> &list, int timeoutMs)
{
    SinkQuery query;
    if (!finish(pa_context_get_sink_info_list(m_context, onSinkInfo, &query), timeoutMs))
        return false;
    if (query.failed) {
        fail(QStringLiteral("sink list failed"));
        return false;
    }
    // Replaces the caller's list only now, so a failed query leaves it as it was. True with an
    // empty list means the server has no sinks.
    list = query.sinks;
    return true;
}

bool PulseConnection::sources(QList<PulseSourceInfo> &list, int timeoutMs)
{
    SourceQuery query;
    if (!finish(pa_context_get_source_info_list(m_context, onSourceInfo, &query), timeoutMs))
        return false;
    if (query.failed) {
        fail(QStringLiteral("source list failed"));
        return false;
    }
    // Monitor sources are included; callers filter them by isMonitor.
    list = query.sources;
    return true;
}

} // namespace KivDesktopCapturer
