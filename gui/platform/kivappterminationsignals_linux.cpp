/*
 * Carries SIGTERM and SIGINT from a signal handler into the Qt event loop through a pipe: the
 * handler writes the signal's number as one byte, a QSocketNotifier wakes readRequests, and that
 * emits terminationRequested. The pipe and the saved handlers are shared by the process, so one
 * object can watch at a time.
 */
#include "kivappterminationsignals.h"

#include "kivqtlogger.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace TavrimelApp {

namespace {

// The handler may run on any thread and may only write to the pipe.
int s_pipe[2] = {-1, -1};
struct sigaction s_previousTerm;
struct sigaction s_previousInt;

void onTerminationSignal(int signalNumber)
{
    const unsigned char number = static_cast<unsigned char>(signalNumber);
    // write is among the few calls allowed in a signal handler. The pipe does not block, so a full
    // one drops the byte instead of hanging the thread.
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[1], &number, 1);
}

} // namespace

KivAppTerminationSignals::KivAppTerminationSignals(QObject *parent)
    : QObject(parent)
{
    // An open pipe means another object is watching; this one then stays idle and its destructor
    // changes nothing.
    if (s_pipe[0] >= 0 || ::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        KIV_LOG_ERROR(QStringLiteral("termination signals: not watched"));
        return;
    }
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &s_previousTerm);
    ::sigaction(SIGINT, &action, &s_previousInt);
    m_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &KivAppTerminationSignals::readRequests);
}

KivAppTerminationSignals::~KivAppTerminationSignals()
{
    if (!m_notifier)
        return;
    ::sigaction(SIGTERM, &s_previousTerm, nullptr);
    ::sigaction(SIGINT, &s_previousInt, nullptr);
    // The old handlers are back by now, so the pipe can be closed; the notifier goes before the
    // descriptor it watches.
    delete m_notifier;
    ::close(s_pipe[0]);
    ::close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
}

void KivAppTerminationSignals::readRequests()
{
    unsigned char number = 0;
    // Drains all waiting bytes, one signal each; the empty pipe makes read return -1 instead of
    // waiting.
    while (::read(s_pipe[0], &number, 1) == 1) {
        KIV_LOG_WARN(QStringLiteral("termination requested by signal %1").arg(number));
        emit terminationRequested(number);
    }
}

} // namespace TavrimelApp
