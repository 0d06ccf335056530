/*
 * Runs the loop of a socket thread and keeps the send queue that feeds it. Other threads append
 * items under queueMutex and wake the thread; each pass calls the subclass's socketRun, and
 * writeData, when called on this thread, takes items from the front and gives them to
 * sendSocketData. Between passes waitForWork sleeps until the waker, the descriptor or a due time
 * ends the wait. The stopped flag ends the loop, after which the socket is disposed of on the
 * thread that ran init.
 */
#include "threadsocketbase.h"

#include "kivqtlogger.h"
#include "utility/logmask.h"

#include <QDeadlineTimer>
#include <QHostAddress>

#include <algorithm>

namespace KivQtCommonLib {

namespace {
constexpr qint64 kMaxPassMs = 20;
constexpr int kRestBetweenPassesMs = 5;
constexpr int kRestAfterStopMs = 50;
constexpr int kStartSettleMs = 20;
} // namespace

ThreadSocketBase::sendDataCache::sendDataCache() { age.start(); }

ThreadSocketBase::sendDataCache::sendDataCache(const QByteArray &data, const QString &key)
    : data(data), key(key)
{
    age.start();
}

ThreadSocketBase::sendDataCache::sendDataCache(const sendDataCache &other)
    : data(other.data), key(other.key), address(other.address), port(other.port)
{
    age.start();
}

ThreadSocketBase::sendDataCache &ThreadSocketBase::sendDataCache::operator=(const sendDataCache &other)
{
    data = other.data;
    key = other.key;
    address = other.address;
    port = other.port;
    age.start();
    return *this;
}

ThreadSocketBase::ThreadSocketBase()
{
    // Signals of the socket classes carry these across threads.
    static const bool registered = qRegisterMetaType<ThreadSocketBase::sendDataCache>()
        && qRegisterMetaType<QHostAddress>("QHostAddress");
    Q_UNUSED(registered);
    clock.start();
}

// By now the subclass's overrides are gone, so a subclass whose thread may still run has to call
// stopAndJoinSocket in its own destructor; this call then finds the thread ended.
ThreadSocketBase::~ThreadSocketBase() { stopAndJoinSocket(); }

bool ThreadSocketBase::startSocket()
{
    if (!stopped.load())
        return true;
    // A thread that ended on its own, or overran an earlier stop, must be joined before it can run
    // again; one stuck in a call would hold the caller for good.
    if (!wait(StopWaitMs)) {
        KIV_LOG_ERROR(QStringLiteral("ThreadSocketBase::startSocket: thread of %1 did not end within %2 ms, not started")
                          .arg(QString::fromLatin1(metaObject()->className()))
                          .arg(StopWaitMs));
        return false;
    }
    // Cleared before start, since run leaves its loop at once while the flag is set.
    stopped.store(false);
    start(QThread::InheritPriority);
    QThread::msleep(kStartSettleMs);
    return true;
}

void ThreadSocketBase::stopSocket()
{
    askStopSocket();
    // The socket thread cannot wait for itself; its loop ends after this pass.
    if (onSocketThread() || wait(StopWaitMs))
        return;
    KIV_LOG_WARN(QStringLiteral("ThreadSocketBase::stopSocket: thread of %1 did not end within %2 ms, left to end by itself")
                     .arg(QString::fromLatin1(metaObject()->className()))
                     .arg(StopWaitMs));
}

void ThreadSocketBase::stopAndJoinSocket()
{
    stopSocket();
    if (onSocketThread() || !isRunning())
        return;
    KIV_LOG_WARN(QStringLiteral("ThreadSocketBase: waiting for the thread of %1 before it is destroyed")
                     .arg(QString::fromLatin1(metaObject()->className())));
    wait();
}

void ThreadSocketBase::askStopSocket()
{
    // The flag is set before the wake, so that the woken thread sees the stop instead of going
    // back to sleep.
    stopped.store(true);
    waker.wake();
}

void ThreadSocketBase::wakeSocketThread() { waker.wake(); }

qintptr ThreadSocketBase::waitDescriptor() const { return -1; }

int ThreadSocketBase::nextPassDueMs() const { return -1; }

int ThreadSocketBase::data_timeout_limit() const { return dataTimeoutSeconds.load(); }

void ThreadSocketBase::setData_timeout_limit(int seconds) { dataTimeoutSeconds.store(seconds); }

qint64 ThreadSocketBase::getLastConnectTimeLength() const { return clock.elapsed() - lastConnectMs.load(); }

void ThreadSocketBase::updateConnectTickCount() { lastConnectMs.store(clock.elapsed()); }

// A limit of 0 or less turns expiry off. With the default of 5 an item is kept at 5,000 ms and
// dropped at 5,001.
bool ThreadSocketBase::checkIsTimeout(const sendDataCache &item) const
{
    const int limit = dataTimeoutSeconds.load();
    return limit > 0 && item.age.elapsed() > qint64(limit) * 1000;
}

// The caller must hold queueMutex. The new item goes to the back even when it replaces one: with
// keys a and b queued, another a leaves b, a.
void ThreadSocketBase::enqueueDataCache(const QString &key, const sendDataCache &item)
{
    if (!key.isEmpty())
        sendQueue.remove_if([&key](const sendDataCache &queued) { return queued.key == key; });
    sendQueue.push_back(item);
    waker.wake();
}

void ThreadSocketBase::appendData(QList<QPair<QString, QByteArray>> items, QString address, quint16 port)
{
    QMutexLocker locker(&queueMutex);
    for (const QPair<QString, QByteArray> &item : qAsConst(items))
        appendDataUnlock(item.first, item.second, address, port);
}

void ThreadSocketBase::appendData(QString key, QByteArray bytes, QString address, quint16 port)
{
    QMutexLocker locker(&queueMutex);
    appendDataUnlock(key, bytes, address, port);
}

// For callers that already hold queueMutex. sendPass holds it while sendSocketData runs, so code
// reached from there has to queue through this method: appendData would wait for a lock that its
// own thread has.
void ThreadSocketBase::appendDataUnlock(QString key, QByteArray bytes, QString address, quint16 port)
{
    sendDataCache item(bytes, key);
    item.address = address;
    item.port = port;
    enqueueDataCache(key, item);
}

bool ThreadSocketBase::isSendQueueEmpty() const
{
    QMutexLocker locker(&queueMutex);
    return sendQueue.empty();
}

int ThreadSocketBase::writeData()
{
    if (!onSocketThread()) {
        waker.wake();
        return 0;
    }
    return sendPass();
}

int ThreadSocketBase::sendPass()
{
    QElapsedTimer pass;
    pass.start();
    QMutexLocker locker(&queueMutex);
    if (stopped.load())
        return 0;
    int sent = 0;
    while (pass.elapsed() < kMaxPassMs && !sendQueue.empty()) {
        if (checkIsTimeout(sendQueue.front())) {
            sendQueue.pop_front();
        } else {
            // Taken out while it is written, so that sendSocketData may queue more items.
            sendDataCache item = std::move(sendQueue.front());
            sendQueue.pop_front();
            if (!isConnectState() || !sendSocketData(item)) {
                KIV_LOG_ERROR(QStringLiteral("sendSocketData[%1:%2][localport:%3][%4][failed]")
                                  .arg(item.address)
                                  .arg(item.port)
                                  .arg(localPort())
                                  .arg(messageSummaryForLog(item.data)));
                // sendSocketData may have queued a newer item with this key in the meantime;
                // putting the old one back would revive what the key has already replaced.
                const bool replaced = !item.key.isEmpty()
                    && std::any_of(sendQueue.begin(), sendQueue.end(),
                                   [&item](const sendDataCache &queued) { return queued.key == item.key; });
                if (!replaced)
                    sendQueue.push_front(std::move(item));
                // Ending the pass keeps the order, as no later item overtakes the failed one. That
                // item was moved, not copied, so its age runs on and it can still expire.
                break;
            }
            ++sent;
            updateConnectTickCount();
        }
        if (stopped.load())
            break;
    }
    return sent;
}

void ThreadSocketBase::sleepUnlessStopped(int ms)
{
    // qMax matters because QDeadlineTimer takes a negative time as forever.
    const QDeadlineTimer deadline(qMax(ms, 0));
    while (!stopped.load() && !deadline.hasExpired()) {
        // A wake for queued work does not end the sleep; it is remembered for waitForWork, which
        // then skips its wait.
        if (waker.wait(-1, int(deadline.remainingTime())).woken)
            wakePending = true;
    }
}

void ThreadSocketBase::waitForWork()
{
    // A wake that a sleep inside the pass used up still asks for the next pass.
    if (wakePending) {
        wakePending = false;
        return;
    }
    if (stopped.load())
        return;
    // Here -1 means no limit and 0 means no wait at all. With items left in the queue, 200 and -1
    // both become 5, while 2 stays 2.
    int longest = nextPassDueMs();
    // Items that a pass could not send are tried again after the rest.
    if (!isSendQueueEmpty())
        longest = longest < 0 ? kRestBetweenPassesMs : qMin(longest, kRestBetweenPassesMs);
    if (longest != 0)
        waker.wait(waitDescriptor(), longest);
}

void ThreadSocketBase::run()
{
    try {
        // Called here and not from the constructor, so that the socket belongs to this thread; Qt
        // sockets must be used on the thread they live in.
        init();
        updateConnectTickCount();
        while (!stopped.load()) {
            try {
                socketRun();
            } catch (...) {
                KIV_LOG_ERROR(QStringLiteral("socketRun fatal"));
                continue;
            }
            waitForWork();
        }
        disposeSocket();
        QThread::msleep(kRestAfterStopMs);
    } catch (...) {
        KIV_LOG_ERROR(QStringLiteral("ThreadSocketBase::run fatal"));
    }
}

} // namespace KivQtCommonLib
