/*
 * Carries SIGTERM and SIGINT from a signal handler, where few calls are allowed, into the Qt event
 * loop. The handler writes the signal number as one byte to a socket pair; a notifier on the other
 * end reads it and emits received. Both sides meet in wakeFd, which also marks that an instance is
 * installed, so a second one stays inert.
 */
#include "platform/terminationsignals.h"

#include "kivqtlogger.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The write end of the pipe from the handler to the event loop; -1 while none is installed.
std::atomic<int> wakeFd{-1};

void onSignal(int signalNumber)
{
    // The interrupted code may be about to read errno, which write can overwrite.
    const int saved = errno;
    const int fd = wakeFd.load();
    if (fd >= 0) {
        const unsigned char number = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
    }
    errno = saved;
}

constexpr int handledSignals[] = {SIGTERM, SIGINT};

} // namespace

class TerminationSignals::Impl
{
public:
    int fds[2] = {-1, -1};
    struct sigaction previous[2] = {};
    std::unique_ptr<QSocketNotifier> notifier;
    bool installed = false;
};

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent), impl(std::make_unique<Impl>())
{
    // Non-blocking at both ends: a full buffer cannot stall the handler, and the read loop below
    // ends once the bytes are used up.
    if (wakeFd.load() >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, impl->fds) != 0) {
        KIV_LOG_ERROR(QStringLiteral("TerminationSignals: cannot install the signal handlers"));
        return;
    }
    // Set before the handlers go in, so the first signal already finds the descriptor.
    wakeFd.store(impl->fds[0]);
    impl->notifier = std::make_unique<QSocketNotifier>(impl->fds[1], QSocketNotifier::Read);
    connect(impl->notifier.get(), &QSocketNotifier::activated, this, [this] {
        unsigned char number = 0;
        while (::read(impl->fds[1], &number, 1) == 1)
            emit received(number);
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; ++i)
        ::sigaction(handledSignals[i], &action, &impl->previous[i]);
    impl->installed = true;
}

TerminationSignals::~TerminationSignals()
{
    if (!impl->installed)
        return;
    // The earlier handlers come back first, so that no new signal heads for a descriptor about to
    // close.
    for (int i = 0; i < 2; ++i)
        ::sigaction(handledSignals[i], &impl->previous[i], nullptr);
    wakeFd.store(-1);
    impl->notifier.reset();
    ::close(impl->fds[0]);
    ::close(impl->fds[1]);
}

bool TerminationSignals::isInstalled() const { return impl->installed; }
