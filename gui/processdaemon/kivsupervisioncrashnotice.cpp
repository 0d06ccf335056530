#include "processdaemon/kivsupervisioncrashnotice.h"

#include "kivqtlogger.h"

#include <QMutex>

namespace {

QMutex s_receiverMutex;
KivSupervisionCrashReceiver s_receiver;

} // namespace

void setSupervisionCrashReceiver(KivSupervisionCrashReceiver receiver)
{
    const QMutexLocker locker(&s_receiverMutex);
    s_receiver = std::move(receiver);
}

void raiseSupervisionCrashNotice(int code)
{
    // Held while the receiver runs, so that it is not removed (and its owner gone) meanwhile.
    const QMutexLocker locker(&s_receiverMutex);
    if (s_receiver)
        s_receiver(code);
    else
        KIV_LOG_ERROR(QStringLiteral("supervision crash code [%1] without a receiver").arg(code));
}
