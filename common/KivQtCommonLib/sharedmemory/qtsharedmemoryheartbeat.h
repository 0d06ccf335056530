#pragma once

#include "kivcommonlib_export.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <memory>

class QTimer;

namespace KivQtCommonLib {

class QtSharedMemoryHelper;

// The time checkers judge heartbeats by: milliseconds on a steady clock. Tests install their own
// to step over the limits instead of waiting them out.
class KIVCOMMONLIB_EXPORT IHeartBeatClock
{
public:
    virtual ~IHeartBeatClock() = default;
    virtual qint64 nowMs() const = 0;
};

// The heartbeat block of one process: "QT_PROCESS_HEARTBEAT_" + its name, holding the time of
// its last beat ("yyyyMMddHHmmsszzz") or "PROCESS_STOP" after an orderly stop.
class KIVCOMMONLIB_EXPORT QtSharedMemoryHeartBeat : public QObject
{
    Q_OBJECT

public:
    ~QtSharedMemoryHeartBeat() override;

protected:
    QtSharedMemoryHeartBeat(const QString &name, QObject *parent);

    QString name;
    std::unique_ptr<QtSharedMemoryHelper> block;
};

// Beats twice a second from a timer of the thread that made it: the beat proves that thread's
// event loop turns, so a process whose loop hangs goes silent and its supervisor restarts it.
class KIVCOMMONLIB_EXPORT QtSharedMemoryHeartBeatSender : public QtSharedMemoryHeartBeat
{
    Q_OBJECT

public:
    QtSharedMemoryHeartBeatSender(const QString &name, bool start);
    ~QtSharedMemoryHeartBeatSender() override;

    // The process has at most one sender; a second start with another name is ignored.
    static void StartProcessHeartBeat(const QString &name);
    static void StopProcessHeartBeat();

public slots:
    void sendHeartBeat();
    void sendStopHeartBeat();

private:
    std::unique_ptr<QTimer> timer;
};

// Judges a watched process alive while its heartbeat value keeps changing. Checkers live
// in a process-wide registry reached through the static functions.
class KIVCOMMONLIB_EXPORT QtSharedMemoryHeartBeatChecker : public QtSharedMemoryHeartBeat
{
    Q_OBJECT

public:
    static void InitHeartBeatChecker();
    static void AppendHeartBeatChecker(const QString &name);
    static void ResetHeartBeatChecker(const QString &name);
    static void RemoveHeartBeatChecker(const QString &name);
    static void DisposeHeartBeatChecker();
    static bool CheckHeartBeat(const QString &name, quint16 limitSeconds);
    // Without the grace that a new or reset checker gives: alive only when the value itself
    // changed within the limit, for a display of whether the process runs.
    static bool CheckHeartBeatWithoutGrace(const QString &name, quint16 limitSeconds);
    // The clock of every checker; null restores the steady clock. Set it while no check runs.
    static void SetHeartBeatClock(const IHeartBeatClock *clock);

protected:
    explicit QtSharedMemoryHeartBeatChecker(const QString &name, QObject *parent = nullptr);
    ~QtSharedMemoryHeartBeatChecker() override;

    bool checkHeartBeat(quint16 limitSeconds, bool withGrace = true);
    void resettimestamp();

private:
    static bool checkRegistered(const QString &name, quint16 limitSeconds, bool withGrace);

    // When the value last changed, or the checker was made or reset.
    qint64 sinceMs;
    QString lastValue;
    // Whether the clock last restarted for a changed value rather than for construction or a reset.
    bool beaten = false;
    // Whether the last read of the block failed; a failure is logged when this turns true.
    bool readFailing = false;
};

} // namespace KivQtCommonLib
