#include "threadwaker.h"

#include "kivqtlogger.h"

#include <QDeadlineTimer>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace KivQtCommonLib {
namespace Platform {

namespace {
// Without an eventfd a wake cannot end a wait: the waits are cut to this, so that work is still
// seen within it.
constexpr int kFallbackSliceMs = 10;
} // namespace

ThreadWaker::ThreadWaker() = default;

ThreadWaker::~ThreadWaker()
{
    const int fd = wakeDescriptor.load();
    if (fd >= 0)
        ::close(fd);
}

int ThreadWaker::ensureDescriptor()
{
    int fd = wakeDescriptor.load();
    if (fd >= 0 || descriptorFailed.load())
        return fd;
    const int made = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (made < 0) {
        if (!descriptorFailed.exchange(true))
            KIV_LOG_WARN(QStringLiteral("ThreadWaker: eventfd failed (%1), waits are cut to %2 ms")
                             .arg(QString::fromLocal8Bit(std::strerror(errno)))
                             .arg(kFallbackSliceMs));
        return -1;
    }
    // Another thread may have made one meanwhile: the first one made is kept.
    if (!wakeDescriptor.compare_exchange_strong(fd, made)) {
        ::close(made);
        return fd;
    }
    return made;
}

void ThreadWaker::wake()
{
    const int fd = ensureDescriptor();
    if (fd < 0)
        return;
    const eventfd_t one = 1;
    // Only a full counter fails, and a full counter wakes the thread as well.
    (void)::write(fd, &one, sizeof one);
}

ThreadWaker::Outcome ThreadWaker::wait(qintptr descriptor, int timeoutMs)
{
    const int wakeFd = ensureDescriptor();
    if (wakeFd < 0 && (timeoutMs < 0 || timeoutMs > kFallbackSliceMs))
        timeoutMs = kFallbackSliceMs;
    const QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeoutMs));
    pollfd fds[2] = {{wakeFd, POLLIN, 0}, {int(descriptor), POLLIN, 0}};
    const nfds_t count = descriptor >= 0 ? 2 : 1;
    Outcome outcome;
    for (;;) {
        const int remaining = deadline.isForever() ? -1 : int(deadline.remainingTime());
        const int ready = ::poll(fds, count, remaining);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return outcome;
        break;
    }
    if (fds[0].revents & POLLIN) {
        eventfd_t value = 0;
        (void)::read(wakeFd, &value, sizeof value);
        outcome.woken = true;
    }
    // An error or hang-up is readiness too: the reader finds out what happened.
    outcome.readable = count == 2 && (fds[1].revents & (POLLIN | POLLERR | POLLHUP | POLLNVAL)) != 0;
    return outcome;
}

} // namespace Platform
} // namespace KivQtCommonLib
