/*
 * Runs a service in the process's event loop and ends it on SIGTERM or SIGINT, with stop() called
 * before the loop is told to exit with 0.
 */
#include "platform/kivserviceshell.h"

#include "kivqtlogger.h"
#include "platform/largeblocks.h"
#include "platform/servicestopsignals.h"

#include <QCoreApplication>
#include <QTimer>

namespace KivDesktopCapturer {

KivServiceShell::KivServiceShell(int argc, char **argv, const QString &name) : argc(argc), argv(argv), name(name) {}

KivServiceShell::~KivServiceShell() = default;

int KivServiceShell::exec()
{
    // Threads inherit the signal mask, so this comes before createApplication() can start one; an
    // unblocked thread could take SIGTERM and end the process without stop().
    ServiceStopSignals::blockForAllThreads();
    keepLargeBlocksOffTheHeap();
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    application.reset(createApplication(argc, argv));
    if (!application)
        return -1;

    ServiceStopSignals stopSignals;
    QObject::connect(&stopSignals, &ServiceStopSignals::stopRequested, application.get(), [this](int signalNumber) {
        KIV_LOG_WARN(QStringLiteral("%1 received signal %2, stopping").arg(name).arg(signalNumber));
        stop();
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(0, application.get(), [this] { start(); });
    return executeApplication();
}

int KivServiceShell::executeApplication() { return QCoreApplication::exec(); }

} // namespace KivDesktopCapturer
