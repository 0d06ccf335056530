#pragma once

#include <QObject>

#include <memory>

namespace KivQtCommonLib {
namespace Platform {

// The system's requests to end the process (SIGTERM at logout or from a service manager, SIGINT
// from a terminal), handed to the thread that made this object as a Qt signal, so that the
// program ends in order. One per process: while it exists it owns the handlers of both signals;
// when it goes it gives back the previous handlers and its thread's signal mask.
//
// The handler writes to a pipe that the object's thread watches, so a request may land on any
// thread of the process, including threads that libraries start on their own. A request that
// thread does not take within the take bound (it is held in a read or a step that does not
// return) ends the process at once with the exit code 128 + the signal's number; the bound runs
// on SIGALRM, which the watcher owns while it exists.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    static constexpr unsigned DefaultTakeBoundSeconds = 10;

    // For a program that must not lose a request made before it watches: called before the
    // process starts any thread, the requests stay pending until a watcher exists; the threads
    // started later keep them blocked, so they reach the watcher's thread.
    static void holdUntilWatched();

    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    bool isWatching() const;
    // Shorter for tests.
    static void setTakeBound(unsigned seconds);

signals:
    void terminationRequested(int signalNumber);

private:
    class Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace Platform
} // namespace KivQtCommonLib
