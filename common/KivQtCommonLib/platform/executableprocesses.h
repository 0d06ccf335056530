#pragma once

#include "kivcommonlib_export.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>

#include <limits>

namespace KivQtCommonLib {

class RunClock;

namespace Platform {

// The running processes of a few executables, asked for again and again (supervision and the
// single-instance check look twice a second). Reading the whole process table costs a look at
// every process of the machine, so it is read only when a process may have started one of the
// executables since the last reading: starting a program opens its file, which the kernel reports
// on the file's folder. Between such starts the processes found last are checked one by one.
// Where the folders cannot be watched, every question reads the whole table.
class KIVCOMMONLIB_EXPORT ExecutableProcesses
{
public:
    // `clock` (null: the steady clock) times how long after a start the table is still read.
    explicit ExecutableProcesses(RunClock *clock = nullptr);
    ~ExecutableProcesses();
    ExecutableProcesses(const ExecutableProcesses &) = delete;
    ExecutableProcesses &operator=(const ExecutableProcesses &) = delete;

    // For each executable (a full path) the ids of the processes running it, zombies excluded,
    // in ascending order; executables without a process are left out.
    QHash<QString, QList<qint64>> find(const QSet<QString> &executables);

    // How often the whole table has been read.
    int tableReads() const;
    // Whether starts of the executables are noticed (else every find reads the table).
    bool isWatching() const;

    // A program's process shows its executable only once the start that opened the file is
    // through; the table is read on every question until this long after the last open.
    static constexpr qint64 SettleMs = 2000;

private:
    void watch(const QSet<QString> &executables);
    void closeWatch();
    // True when a watched executable was opened, or when the watch can no longer tell.
    bool takeOpenings();
    QHash<QString, QList<qint64>> stillRunning() const;

    mutable QMutex mutex;
    RunClock *clock;
    int notifyFd = -1;
    // Watched folder descriptor -> file names of the executables in that folder.
    QHash<int, QSet<QByteArray>> watchedNames;
    QSet<QString> executables;
    QHash<QString, QList<qint64>> found;
    bool haveReading = false;
    qint64 readUntilMs = std::numeric_limits<qint64>::min();
    int reads = 0;
};

} // namespace Platform
} // namespace KivQtCommonLib
