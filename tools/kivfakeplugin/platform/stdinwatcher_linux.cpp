/*
 * Watches standard input through a notifier on the event loop, throws away what it reads, and
 * turns the end of the input or a lasting read error into closed().
 */
#include "platform/stdinwatcher.h"

#include <QSocketNotifier>

#include <cerrno>
#include <unistd.h>

class StdinWatcher::Impl
{
public:
    std::unique_ptr<QSocketNotifier> notifier;
};

StdinWatcher::StdinWatcher(QObject *parent) : QObject(parent), impl(std::make_unique<Impl>())
{
    impl->notifier = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
    connect(impl->notifier.get(), &QSocketNotifier::activated, this, [this] {
        char buffer[4096];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count > 0 || (count < 0 && (errno == EINTR || errno == EAGAIN)))
            return;
        // A descriptor at its end stays readable, so an enabled notifier would fire without end.
        impl->notifier->setEnabled(false);
        emit closed();
    });
}

StdinWatcher::~StdinWatcher() = default;
