/*
 * Ties a process's own heartbeat to the watching of the parent that started it. The constructor
 * looks for the parent's name among the arguments; starting begins the beat and, if there is a
 * parent, a timer that checks it, and a failed check ends in the handler a subclass supplies. The
 * sender and the checker registry are process-wide, so stopping ends them for the whole process.
 */
#include "sharedmemory/qtheartbeatattachedprocess.h"

#include "kivqtlogger.h"
#include "sharedmemory/qtsharedmemoryheartbeat.h"

#include <QByteArray>
#include <QTimer>

namespace KivQtCommonLib {

namespace {

const QByteArray ParentTag("-ptavrimel:");
// The tag and the colon that separates it from the name.
constexpr int ParentNameOffset = 12;
constexpr int CheckIntervalMs = 500;
constexpr quint16 DefaultParentLimitSeconds = 30;

} // namespace

QtHeartBeatAttachedProcess::QtHeartBeatAttachedProcess(const QString &ownName, int argc, char **argv)
    : ownName(ownName), parentLimitSeconds(DefaultParentLimitSeconds)
{
    for (int i = 0; argv && i < argc; ++i) {
        const QByteArray argument(argv[i]);
        // If several arguments carry the tag, the last one wins. For example, -ptavrimel::Main
        // yields Main, while an argument that ends at the offset yields an empty name, which means
        // detached.
        if (argument.startsWith(ParentTag))
            parentName = QString::fromLocal8Bit(argument.mid(ParentNameOffset));
    }
}

QtHeartBeatAttachedProcess::~QtHeartBeatAttachedProcess() { stopHeartBeat(); }

bool QtHeartBeatAttachedProcess::isAttachedProcess() const { return !parentName.isEmpty(); }

void QtHeartBeatAttachedProcess::setParentLimitSeconds(quint16 seconds) { parentLimitSeconds = seconds; }

void QtHeartBeatAttachedProcess::startHeartBeat()
{
    if (!stopped)
        return;
    stopped = false;
    QtSharedMemoryHeartBeatSender::StartProcessHeartBeat(ownName);
    if (parentName.isEmpty()) {
        KIV_LOG_INFO(QStringLiteral("process start detached"));
        return;
    }
    KIV_LOG_INFO(QStringLiteral("process start attached parent:[%1]").arg(parentName));
    // The registry must exist first, because appending without one does nothing. A newly appended
    // checker starts its time now, so a parent that has not beaten yet gets the full limit.
    QtSharedMemoryHeartBeatChecker::InitHeartBeatChecker();
    QtSharedMemoryHeartBeatChecker::AppendHeartBeatChecker(parentName);
    checkTimer = std::make_unique<QTimer>();
    connect(checkTimer.get(), &QTimer::timeout, this, &QtHeartBeatAttachedProcess::checkParentHeartBeat,
            Qt::QueuedConnection);
    checkTimer->start(CheckIntervalMs);
}

void QtHeartBeatAttachedProcess::stopHeartBeat()
{
    // The destructor stops again after an explicit stop, so a repeated call must do nothing.
    if (stopped)
        return;
    stopped = true;
    if (checkTimer)
        checkTimer->stop();
    QtSharedMemoryHeartBeatSender::StopProcessHeartBeat();
    QtSharedMemoryHeartBeatChecker::DisposeHeartBeatChecker();
}

void QtHeartBeatAttachedProcess::checkParentHeartBeat()
{
    if (parentName.isEmpty() || QtSharedMemoryHeartBeatChecker::CheckHeartBeat(parentName, parentLimitSeconds))
        return;
    KIV_LOG_ERROR(QStringLiteral("check parent app heartbeat timeout, need exit current process"));
    onParentHeartBeatTimeout();
}

} // namespace KivQtCommonLib
