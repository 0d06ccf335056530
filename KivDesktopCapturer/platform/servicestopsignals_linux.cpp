/*
 * Turns SIGTERM and SIGINT into a Qt signal. Blocked signals stay pending until a signalfd,
 * watched by a socket notifier, is read from the event loop, so no code runs in a signal handler
 * and receivers may use Qt freely.
 */
#include "platform/servicestopsignals.h"

#include "kivqtlogger.h"

#include <QSocketNotifier>

#include <csignal>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace KivDesktopCapturer {

namespace {

sigset_t stopSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

} // namespace

class ServiceStopSignals::Impl
{
public:
    int fd = -1;
    std::unique_ptr<QSocketNotifier> notifier;
};

void ServiceStopSignals::blockForAllThreads()
{
    const sigset_t set = stopSignalSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

ServiceStopSignals::ServiceStopSignals(QObject *parent) : QObject(parent), impl(std::make_unique<Impl>())
{
    const sigset_t set = stopSignalSet();
    impl->fd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (impl->fd < 0) {
        KIV_LOG_ERROR(QStringLiteral("ServiceStopSignals: cannot watch the stop signals"));
        return;
    }
    impl->notifier = std::make_unique<QSocketNotifier>(impl->fd, QSocketNotifier::Read);
    connect(impl->notifier.get(), &QSocketNotifier::activated, this, [this] {
        signalfd_siginfo info;
        // Non-blocking reads go on until nothing is pending: with SIGTERM and SIGINT both waiting,
        // stopRequested is emitted twice.
        while (::read(impl->fd, &info, sizeof info) == ssize_t(sizeof info))
            emit stopRequested(int(info.ssi_signo));
    });
}

ServiceStopSignals::~ServiceStopSignals()
{
    // The notifier goes before its descriptor is closed, since Qt must not watch a closed one.
    impl->notifier.reset();
    if (impl->fd >= 0)
        ::close(impl->fd);
}

bool ServiceStopSignals::isWatching() const { return impl->fd >= 0; }

} // namespace KivDesktopCapturer
