#pragma once

// Another user on the same machine, for tests of what only our own user may reach: a forked
// child that drops to uid 65534 and does one thing, while the test's event loop keeps serving.

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace KivTest {

constexpr uid_t StrangerUid = 65534;

// Dropping to another uid needs root, as in CI.
inline bool canActAsStranger() { return ::geteuid() == 0; }

class Stranger
{
public:
    Stranger() = default;
    Stranger(const Stranger &) = delete;
    Stranger &operator=(const Stranger &) = delete;
    ~Stranger()
    {
        if (child > 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    }

    // The child runs work as the stranger and exits with its result (64 when it could not drop).
    // Work runs in a forked copy of a threaded process: system calls only, nothing that allocates.
    bool start(const std::function<int()> &work)
    {
        child = ::fork();
        if (child == 0) {
            if (::setresgid(StrangerUid, StrangerUid, StrangerUid) != 0
                || ::setresuid(StrangerUid, StrangerUid, StrangerUid) != 0)
                ::_exit(64);
            ::_exit(work());
        }
        return child > 0;
    }

    // The child's exit code once it has ended, events served meanwhile; -1 when it did not end
    // within timeoutMs.
    int waitForExit(int timeoutMs)
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (child > 0) {
            int status = 0;
            const pid_t done = ::waitpid(child, &status, WNOHANG);
            if (done == child) {
                child = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            if (deadline.hasExpired())
                return -1;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::yieldCurrentThread();
        }
        return -1;
    }

private:
    pid_t child = -1;
};

// A stranger that holds what its setup opened until the test lets it go. The setup writes its
// report (the ports it holds, say) to the descriptor it is given and answers 0, or its failure.
class StrangerHold
{
public:
    StrangerHold() = default;
    StrangerHold(const StrangerHold &) = delete;
    StrangerHold &operator=(const StrangerHold &) = delete;
    ~StrangerHold() { closeControl(); }

    // True once the stranger has made its setup and reported `size` bytes into `report`.
    bool start(const std::function<int(int reportFd)> &setup, void *report, size_t size)
    {
        int reportPipe[2];
        if (::pipe2(control, O_CLOEXEC) != 0 || ::pipe2(reportPipe, O_CLOEXEC) != 0)
            return false;
        const bool started = stranger.start([this, &setup, &reportPipe] {
            ::close(control[1]);
            ::close(reportPipe[0]);
            const int failed = setup(reportPipe[1]);
            if (failed != 0)
                return failed;
            char byte = 0;
            // Held until the test closes its end.
            return ::read(control[0], &byte, 1) == 0 ? 0 : 4;
        });
        ::close(control[0]);
        ::close(reportPipe[1]);
        const bool reported = started && ::read(reportPipe[0], report, size) == ssize_t(size);
        ::close(reportPipe[0]);
        return reported;
    }

    // Lets the stranger go: its exit code, or -1 when it did not end within timeoutMs.
    int release(int timeoutMs = 10000)
    {
        closeControl();
        return stranger.waitForExit(timeoutMs);
    }

private:
    void closeControl()
    {
        if (control[1] >= 0)
            ::close(control[1]);
        control[1] = -1;
    }

    Stranger stranger;
    int control[2] = {-1, -1};
};

// What a stranger's TCP client meets at 127.0.0.1:port after sending request.
enum StrangerOutcome { Closed = 0, Answered = 1, NoReaction = 2, Unreachable = 3 };

inline int exchangeOnLoopback(quint16 port, const QByteArray &request, int waitMs)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // A full listen queue holds a connect back: bounded like the answer.
    const timeval bound {waitMs / 1000, (waitMs % 1000) * 1000};
    if (fd >= 0)
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &bound, sizeof bound);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        return Unreachable;
    ::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL);
    pollfd ready {fd, POLLIN, 0};
    if (::poll(&ready, 1, waitMs) <= 0)
        return NoReaction;
    char byte = 0;
    // End of stream or a reset: the server closed the connection without answering.
    return ::recv(fd, &byte, 1, 0) > 0 ? Answered : Closed;
}

} // namespace KivTest
