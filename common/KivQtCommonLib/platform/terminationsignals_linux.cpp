#include "platform/terminationsignals.h"

#include "kivqtlogger.h"

#include <QByteArray>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace KivQtCommonLib {
namespace Platform {

namespace {

constexpr int HandledSignals[] = {SIGTERM, SIGINT};
constexpr int HandledCount = int(sizeof HandledSignals / sizeof HandledSignals[0]);

// The write end of the watcher's pipe; -1 while there is none. The handler may only write to it.
std::atomic<int> s_wakeFd{-1};
// The request not yet taken by the watcher's thread; 0 when there is none.
std::atomic<int> s_untaken{0};
std::atomic<unsigned> s_takeBoundSeconds{TerminationSignals::DefaultTakeBoundSeconds};

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<unsigned>::is_always_lock_free,
              "read in signal handlers");

void onTerminationSignal(int signalNumber)
{
    const int saved = errno;
    const int fd = s_wakeFd.load();
    if (fd >= 0) {
        const unsigned char number = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
        int none = 0;
        if (s_untaken.compare_exchange_strong(none, signalNumber))
            ::alarm(s_takeBoundSeconds.load());
    }
    errno = saved;
}

// The watcher's thread did not take the request in time (held in a read or a step that does not
// return): the process ends as the request asked, without its stop step.
void onTakeBoundPassed(int)
{
    const int signalNumber = s_untaken.load();
    if (signalNumber != 0)
        ::_exit(128 + signalNumber);
}

sigset_t handledSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signalNumber : HandledSignals)
        sigaddset(&set, signalNumber);
    return set;
}

} // namespace

class TerminationSignals::Impl
{
public:
    int fds[2] = {-1, -1};
    struct sigaction previous[HandledCount] = {};
    struct sigaction previousAlarm = {};
    sigset_t previousMask;
    std::unique_ptr<QSocketNotifier> notifier;
};

void TerminationSignals::holdUntilWatched()
{
    const sigset_t set = handledSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent), impl(std::make_unique<Impl>())
{
    if (s_wakeFd.load() >= 0 || ::pipe2(impl->fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        KIV_LOG_ERROR(QStringLiteral("termination signals: not watched"));
        impl->fds[0] = impl->fds[1] = -1;
        return;
    }
    s_wakeFd.store(impl->fds[1]);
    impl->notifier = std::make_unique<QSocketNotifier>(impl->fds[0], QSocketNotifier::Read);
    connect(impl->notifier.get(), &QSocketNotifier::activated, this, [this] {
        QByteArray numbers;
        unsigned char number = 0;
        while (::read(impl->fds[0], &number, 1) == 1)
            numbers += char(number);
        // Taken: the program ends in order from here, however long its stop step takes. A request
        // made meanwhile is in the pipe and comes back here.
        ::alarm(0);
        s_untaken.store(0);
        for (const char taken : qAsConst(numbers))
            emit terminationRequested(static_cast<unsigned char>(taken));
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < HandledCount; ++i)
        ::sigaction(HandledSignals[i], &action, &impl->previous[i]);
    struct sigaction bound = {};
    bound.sa_handler = onTakeBoundPassed;
    sigemptyset(&bound.sa_mask);
    ::sigaction(SIGALRM, &bound, &impl->previousAlarm);
    // Requests held until now reach the handler on this thread.
    const sigset_t set = handledSet();
    pthread_sigmask(SIG_UNBLOCK, &set, &impl->previousMask);
}

TerminationSignals::~TerminationSignals()
{
    if (!isWatching())
        return;
    pthread_sigmask(SIG_SETMASK, &impl->previousMask, nullptr);
    for (int i = 0; i < HandledCount; ++i)
        ::sigaction(HandledSignals[i], &impl->previous[i], nullptr);
    ::alarm(0);
    s_untaken.store(0);
    ::sigaction(SIGALRM, &impl->previousAlarm, nullptr);
    s_wakeFd.store(-1);
    impl->notifier.reset();
    ::close(impl->fds[0]);
    ::close(impl->fds[1]);
}

void TerminationSignals::setTakeBound(unsigned seconds)
{
    s_takeBoundSeconds.store(seconds);
}

bool TerminationSignals::isWatching() const
{
    return impl->fds[0] >= 0;
}

} // namespace Platform
} // namespace KivQtCommonLib
