#include "kivappdisplaylosswatch.h"

#include "kivqtlogger.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>
#include <unistd.h>

namespace TavrimelApp {

namespace {

// Set before the handler is installed; the handler reads the action on the GUI thread only.
QtMessageHandler s_previousHandler = nullptr;
std::function<void()> s_stopAction;
int s_exitCode = 1;

bool isGuiThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    s_previousHandler(type, context, message);
    if (type != QtWarningMsg || !KivAppDisplayLossWatch::isDisplayLossMessage(message) || !isGuiThread() || !s_stopAction)
        return;
    // Taken first: a warning of the stop step itself finds nothing to run.
    const std::function<void()> action = std::move(s_stopAction);
    s_stopAction = nullptr;
    KIV_LOG_ERROR(QStringLiteral("the X display went away: stopping in order"));
    action();
    std::fflush(nullptr);
    ::_exit(s_exitCode);
}

} // namespace

KivAppDisplayLossWatch::KivAppDisplayLossWatch(int exitCode, const std::function<void()> &stopAction)
{
    s_exitCode = exitCode;
    s_stopAction = stopAction;
    s_previousHandler = qInstallMessageHandler(onMessage);
}

KivAppDisplayLossWatch::~KivAppDisplayLossWatch()
{
    // The previous handler stays known: another thread may still be passing a message to it.
    qInstallMessageHandler(s_previousHandler);
    s_stopAction = nullptr;
}

bool KivAppDisplayLossWatch::isDisplayLossMessage(const QString &message)
{
    return message.startsWith(QLatin1String("The X11 connection broke"));
}

} // namespace TavrimelApp
