/*
 * Publishes a process's heartbeat in a named shared memory block and judges other processes by
 * theirs. Sender and checker build the block's key from the process name in the common base class,
 * which is how they meet. A sender rewrites the block from a timer; a checker remembers the last
 * value it read and when that value changed, and compares the age with a limit. The static
 * functions guard the one sender and the checker registry with a single lock, and the registry
 * must be initialised before checkers can be appended or checked.
 */
#include "sharedmemory/qtsharedmemoryheartbeat.h"

#include "kivqtlogger.h"
#include "sharedmemory/qtsharedmemoryhelper.h"
#include "utility/monotonicclock.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>
#include <QTimer>

#include <atomic>

namespace KivQtCommonLib {

namespace {

const QString StopValue = QStringLiteral("PROCESS_STOP");
constexpr int BeatIntervalMs = 500;

// The sender pointer and the registry are reached from several threads of a process
// (supervision worker, GUI); one lock keeps their operations from overlapping.
QMutex &registryLock()
{
    // The mutex is not recursive: code that runs under it, such as a checker's own methods or an
    // installed clock, must not call the static functions that take it.
    static QMutex lock;
    return lock;
}

class SteadyHeartBeatClock : public IHeartBeatClock
{
public:
    qint64 nowMs() const override { return monotonicNowMs(); }
};

const SteadyHeartBeatClock steadyClock;
std::atomic<const IHeartBeatClock *> checkerClock{&steadyClock};

qint64 nowMs() { return checkerClock.load()->nowMs(); }

QtSharedMemoryHeartBeatSender *processSender = nullptr;
QMap<QString, QtSharedMemoryHeartBeatChecker *> *checkerRegistry = nullptr;

void logOutcome(const QString &what, bool ok, const QString &err)
{
    // Successes go to the debug level because a beat is logged twice a second; a failure also logs
    // its reason.
    if (ok) {
        KIV_LOG_DEBUG(QStringLiteral("%1:[succeed]").arg(what));
    } else {
        KIV_LOG_ERROR(QStringLiteral("%1:[failed]").arg(what));
        KIV_LOG_ERROR(err);
    }
}

} // namespace

QtSharedMemoryHeartBeat::QtSharedMemoryHeartBeat(const QString &name, QObject *parent)
    : QObject(parent),
      name(name),
      block(std::make_unique<QtSharedMemoryHelper>(QStringLiteral("QT_PROCESS_HEARTBEAT_%1").arg(name)))
{
}

QtSharedMemoryHeartBeat::~QtSharedMemoryHeartBeat() = default;

QtSharedMemoryHeartBeatSender::QtSharedMemoryHeartBeatSender(const QString &name, bool start)
    : QtSharedMemoryHeartBeat(name, nullptr)
{
    if (!start)
        return;
    // The first beat goes out at once, so watchers need not wait for the first timer tick. The
    // timer then needs a running event loop in the constructing thread.
    sendHeartBeat();
    timer = std::make_unique<QTimer>();
    connect(timer.get(), &QTimer::timeout, this, &QtSharedMemoryHeartBeatSender::sendHeartBeat, Qt::QueuedConnection);
    timer->start(BeatIntervalMs);
}

QtSharedMemoryHeartBeatSender::~QtSharedMemoryHeartBeatSender()
{
    // The stop value is written while the block is still held, so a watcher that reads it can tell
    // an orderly stop from silence without waiting for the limit.
    sendStopHeartBeat();
    if (timer) {
        timer->stop();
        disconnect(timer.get(), &QTimer::timeout, this, &QtSharedMemoryHeartBeatSender::sendHeartBeat);
    }
    block.reset();
}

void QtSharedMemoryHeartBeatSender::sendHeartBeat()
{
    // Checkers compare the stamp only with the previous one and do not parse it, so a change of
    // the system time does not make a beat look old.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    QString err;
    QString readBack;
    // The sender reads its own block without reattaching, so that the block stays alive.
    const bool readOk = block->setSharedMemory(stamp, err) && block->getSharedMemory(readBack, err, false);
    const bool ok = readOk && readBack == stamp;
    if (readOk && !ok)
        err = QStringLiteral("send[%1] get[%2] send failed").arg(stamp, readBack);
    logOutcome(QStringLiteral("[%1]sendHeartBeat").arg(name), ok, err);
}

void QtSharedMemoryHeartBeatSender::sendStopHeartBeat()
{
    QString err;
    const bool ok = block->setSharedMemory(StopValue, err);
    logOutcome(QStringLiteral("[%1]sendStopHeartBeat").arg(name), ok, err);
}

void QtSharedMemoryHeartBeatSender::StartProcessHeartBeat(const QString &name)
{
    QMutexLocker locker(&registryLock());
    if (!processSender)
        processSender = new QtSharedMemoryHeartBeatSender(name, true);
}

void QtSharedMemoryHeartBeatSender::StopProcessHeartBeat()
{
    // Deleting the sender stops its QTimer, which Qt allows only from the timer's own thread, so
    // stop on the thread that started the heartbeat.
    QMutexLocker locker(&registryLock());
    delete processSender;
    processSender = nullptr;
}

QtSharedMemoryHeartBeatChecker::QtSharedMemoryHeartBeatChecker(const QString &name, QObject *parent)
    : QtSharedMemoryHeartBeat(name, parent), sinceMs(nowMs())
{
}

QtSharedMemoryHeartBeatChecker::~QtSharedMemoryHeartBeatChecker() = default;

bool QtSharedMemoryHeartBeatChecker::checkHeartBeat(quint16 limitSeconds, bool withGrace)
{
    QString value;
    QString err;
    // A failed read leaves the last value and its time untouched, so a missing block ages just
    // like a value that no longer changes.
    if (block->getSharedMemory(value, err, true)) {
        if (readFailing)
            KIV_LOG_INFO(QStringLiteral("checkHeartBeat [%1] : block readable again").arg(name));
        readFailing = false;
        // The last value starts empty, so the first non-empty value read counts as a change.
        if (value != lastValue) {
            sinceMs = nowMs();
            lastValue = value;
            beaten = true;
        }
    } else if (!readFailing) {
        // A block that is missing (a plug-in that is not installed) stays so check after check:
        // told once, and again only after it was read in between.
        readFailing = true;
        KIV_LOG_ERROR(QStringLiteral("checkHeartBeat error : %1").arg(err));
    }
    block->detachSharedMemory(err);
    const qint64 elapsed = nowMs() - sinceMs;
    // A stop read before the last reset was the previous process's: the new one has its grace.
    const bool stopped = beaten && lastValue == StopValue;
    // With a limit of 30, an age of 30000 ms still counts as alive and 30001 ms does not. A stop
    // value read since the last reset fails at once, whatever its age. A negative age, possible
    // when another clock was installed in between, also fails.
    return (withGrace || beaten) && !stopped && elapsed >= 0 && elapsed <= qint64(limitSeconds) * 1000;
}

void QtSharedMemoryHeartBeatChecker::resettimestamp()
{
    // The last value is kept on purpose: a block still holding the old process's stop value then
    // shows no change, and the restarted process keeps its grace until it beats.
    sinceMs = nowMs();
    beaten = false;
}

void QtSharedMemoryHeartBeatChecker::InitHeartBeatChecker()
{
    QMutexLocker locker(&registryLock());
    if (!checkerRegistry)
        checkerRegistry = new QMap<QString, QtSharedMemoryHeartBeatChecker *>();
}

void QtSharedMemoryHeartBeatChecker::AppendHeartBeatChecker(const QString &name)
{
    QMutexLocker locker(&registryLock());
    // A name already present keeps its checker and its running time; use the reset to grant a new
    // grace.
    if (checkerRegistry && !checkerRegistry->contains(name))
        checkerRegistry->insert(name, new QtSharedMemoryHeartBeatChecker(name));
}

void QtSharedMemoryHeartBeatChecker::ResetHeartBeatChecker(const QString &name)
{
    QMutexLocker locker(&registryLock());
    if (checkerRegistry) {
        // A lookup with value() gives null for an unknown name and, unlike the index operator,
        // adds no entry.
        if (QtSharedMemoryHeartBeatChecker *checker = checkerRegistry->value(name))
            checker->resettimestamp();
    }
}

void QtSharedMemoryHeartBeatChecker::RemoveHeartBeatChecker(const QString &name)
{
    QMutexLocker locker(&registryLock());
    if (checkerRegistry)
        delete checkerRegistry->take(name);
}

void QtSharedMemoryHeartBeatChecker::DisposeHeartBeatChecker()
{
    QMutexLocker locker(&registryLock());
    if (!checkerRegistry)
        return;
    for (QtSharedMemoryHeartBeatChecker *checker : qAsConst(*checkerRegistry))
        delete checker;
    delete checkerRegistry;
    checkerRegistry = nullptr;
}

bool QtSharedMemoryHeartBeatChecker::CheckHeartBeat(const QString &name, quint16 limitSeconds)
{
    return checkRegistered(name, limitSeconds, true);
}

bool QtSharedMemoryHeartBeatChecker::CheckHeartBeatWithoutGrace(const QString &name, quint16 limitSeconds)
{
    return checkRegistered(name, limitSeconds, false);
}

void QtSharedMemoryHeartBeatChecker::SetHeartBeatClock(const IHeartBeatClock *clock)
{
    // Only the pointer is stored, so the clock must outlive its use. Existing checkers keep times
    // taken from the previous clock.
    checkerClock.store(clock ? clock : &steadyClock);
}

bool QtSharedMemoryHeartBeatChecker::checkRegistered(const QString &name, quint16 limitSeconds, bool withGrace)
{
    QMutexLocker locker(&registryLock());
    if (!checkerRegistry) {
        KIV_LOG_WARN(QStringLiteral("CheckHeartBeat failed : not find [%1]").arg(name));
        return false;
    }
    // The index operator inserts a null entry for an unknown name, and the reference lets the new
    // checker fill that entry. A name that was not appended thus gets its checker, and its grace,
    // at the first check.
    QtSharedMemoryHeartBeatChecker *&checker = (*checkerRegistry)[name];
    if (!checker)
        checker = new QtSharedMemoryHeartBeatChecker(name);
    return checker->checkHeartBeat(limitSeconds, withGrace);
}

} // namespace KivQtCommonLib
