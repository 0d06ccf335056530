/*
 * Runs one service for the life of the process: exec() holds back termination signals, builds the
 * application, queues start() for the event loop and turns a termination signal into stop() and
 * exit code 0. The steps before createApplication() must stay ahead of it, because it may start
 * threads.
 */
#include "platform/kivserviceprocessrunner.h"

#include "kivqtlogger.h"
#include "platform/largeblocks.h"
#include "platform/terminationsignals.h"

#include <QCoreApplication>
#include <QTimer>

namespace KivDesktopCapturer {

KivServiceProcessRunner::KivServiceProcessRunner(int argc, char **argv, const QString &name) : argc(argc), argv(argv), name(name) {}

KivServiceProcessRunner::~KivServiceProcessRunner() = default;

int KivServiceProcessRunner::exec()
{
    // A request to end that comes while the service starts waits for the watcher below.
    KivQtCommonLib::Platform::TerminationSignals::holdUntilWatched();
    keepLargeBlocksOffTheHeap();
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    // Qt keeps a reference to argc, so the member is passed, which outlives the application.
    application.reset(createApplication(argc, argv));
    if (!application)
        return -1;

    KivQtCommonLib::Platform::TerminationSignals stopSignals;
    QObject::connect(&stopSignals, &KivQtCommonLib::Platform::TerminationSignals::terminationRequested,
                     application.get(), [this](int signalNumber) {
        KIV_LOG_WARN(QStringLiteral("%1 received signal %2, stopping").arg(name).arg(signalNumber));
        stop();
        QCoreApplication::exit(0);
    });
    QTimer::singleShot(0, application.get(), [this] { start(); });
    return executeApplication();
}

void KivServiceProcessRunner::processCommand(int code) { Q_UNUSED(code) }

int KivServiceProcessRunner::executeApplication() { return QCoreApplication::exec(); }

} // namespace KivDesktopCapturer
