#include "processdaemon/tavrimelprocessdaemon.h"

#include "kivqtlogger.h"
#include "processdaemon/platform/kivprocesscontrol_linux.h"
#include "qtcommonlib.h"
#include "sharedmemory/qtsharedmemoryheartbeat.h"
#include "tavrimelconfig.h"
#include "utility/runclock.h"

#include <QDomElement>

using namespace KivQtCommonLib;

namespace {

// A name becomes a file name in the application folder; one that could leave it is refused.
bool isPlainName(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String(".."));
}

KivProcessInfo processInfoFrom(const QDomElement &element)
{
    KivProcessInfo info;
    info.processName = element.attribute(QStringLiteral("ProcessName"));
    info.exePath = pathCombine(getAppPath(), info.processName + TavrimelProcessMgr::ExecutableSuffix);
    info.limitCpu = parseIntValue(element.attribute(QStringLiteral("LimitCPU")), 0);
    info.limitMemory = parseIntValue(element.attribute(QStringLiteral("LimitMemory")), 0);
    info.limitHandleCount = parseIntValue(element.attribute(QStringLiteral("LimitHandleCount")), 0);
    info.limitThreadCount = parseIntValue(element.attribute(QStringLiteral("LimitThreadCount")), 0);
    return info;
}

// The name the user knows a service by: the first of its names that is given.
QString shownName(const KivServiceInfo &service)
{
    for (const QString &name : {service.displayName, service.serviceName, service.process.processName}) {
        if (!name.isEmpty())
            return name;
    }
    return QString();
}

} // namespace

TavrimelProcessDaemon::TavrimelProcessDaemon(QObject *parent)
    : TavrimelProcessDaemon(std::make_shared<KivLinuxProcessControl>(), parent)
{
}

TavrimelProcessDaemon::TavrimelProcessDaemon(std::shared_ptr<IKivProcessControl> control, QObject *parent)
    : QtThreadRunMgr(parent),
      serviceMgr(std::make_unique<TavrimelPlatformServiceMgr>(nullptr, control)),
      processMgr(std::make_unique<TavrimelPlatformProcessMgr>(nullptr, control))
{
    // Waits inside a pass on this thread end early once a stop has been asked for.
    const auto stopAsked = [this] { return QThread::currentThread() == this && !isRunning(); };
    processMgr->supervisionWait().setStopCheck(stopAsked);
    serviceMgr->supervisionWait().setStopCheck(stopAsked);
    // The longer sleeps of a pass (a child's start, a service's stop) wake for the stop alone.
    const auto sleeper = [this](int ms) { return restInStep(ms); };
    processMgr->supervisionWait().setSleeper(sleeper);
    serviceMgr->supervisionWait().setSleeper(sleeper);
}

TavrimelProcessDaemon::~TavrimelProcessDaemon()
{
    // The stop step needs both managers, which go before the base class.
    stopAndJoin();
}

void TavrimelProcessDaemon::setTimings(const KivSupervisionTimings &timings)
{
    processMgr->setTimings(timings);
    serviceMgr->setTimings(timings);
}

void TavrimelProcessDaemon::restartDesktopCapturer()
{
    KIV_LOG_WARN(QStringLiteral("TavrimelProcessDaemon restartDesktopCapturer"));
    processMgr->requestRestartDesktopCapturer();
}

void TavrimelProcessDaemon::restartDaemonService()
{
    KIV_LOG_WARN(QStringLiteral("TavrimelProcessDaemon restartDaemonService"));
    processMgr->requestRestartDaemonService();
}

void TavrimelProcessDaemon::loadConfig()
{
    serviceMgr->clearServices();
    processMgr->clearProcesses();
    // Read anew, so that a start after a stop (wake after sleep) follows the file as it is now; a
    // file that cannot be read then (being replaced, say) must not leave nothing to supervise.
    TavrimelConfig fresh;
    const KivProcessDaemonConfig *settings = fresh.processDaemonConfig();
    if (!fresh.load()) {
        KIV_LOG_ERROR(QStringLiteral("TavrimelProcessDaemon loadConfig: the settings file could not be read, "
                                     "the processes read at start are supervised"));
        settings = TavrimelConfig::instanceProcessDaemonConfig();
    }
    const QDomNodeList nodes = settings->processNodes();
    for (int i = 0; i < nodes.size(); ++i) {
        const QDomElement element = nodes.at(i).toElement();
        const KivProcessInfo info = processInfoFrom(element);
        if (!isPlainName(info.processName)) {
            KIV_LOG_ERROR(QStringLiteral("process[%1] refused: the name is no plain file name").arg(info.processName));
            continue;
        }
        QtSharedMemoryHeartBeatChecker::AppendHeartBeatChecker(info.processName);
        if (element.attribute(QStringLiteral("IsService")).toUpper() == QLatin1String("TRUE")) {
            KivServiceInfo service;
            service.serviceName = element.attribute(QStringLiteral("ServiceName"));
            service.displayName = element.attribute(QStringLiteral("ServiceDisplayName"));
            service.description = element.attribute(QStringLiteral("ServiceDes"));
            service.process = info;
            serviceMgr->appendService(service);
        } else {
            processMgr->appendProcess(info);
        }
    }
}

void TavrimelProcessDaemon::checkProcess()
{
    processMgr->checkProcesses();
    serviceMgr->checkServices();
    const QList<KivUnservedService> unserved = serviceMgr->takeUnserved();
    for (const KivUnservedService &entry : unserved) {
        const KivServiceInfo &service = entry.service;
        if (entry.runsAsChild)
            processMgr->appendProcess(service.process);
        emit listNotice.unreadable(entry.managerPath, shownName(service), entry.runsAsChild);
    }
}

void TavrimelProcessDaemon::onStart()
{
    KIV_LOG_WARN(QStringLiteral("TavrimelProcessDaemon startRun begin"));
    QtSharedMemoryHeartBeatChecker::InitHeartBeatChecker();
    loadConfig();
    lastCheckMs = runClock()->nowMs();
    KIV_LOG_WARN(QStringLiteral("TavrimelProcessDaemon startRun finish"));
}

void TavrimelProcessDaemon::onStop()
{
    KIV_LOG_WARN(QStringLiteral("TavrimelProcessDaemon stopRun begin"));
    QtSharedMemoryHeartBeatChecker::DisposeHeartBeatChecker();
    processMgr->stopAllProcesses();
    serviceMgr->stopAllServices();
    KIV_LOG_WARN(QStringLiteral("TavrimelProcessDaemon stopRun finish"));
}

void TavrimelProcessDaemon::onRunningElapsed(int *)
{
    if (runClock()->nowMs() - lastCheckMs >= PassIntervalMs) {
        lastCheckMs = runClock()->nowMs();
        checkProcess();
    }
    setNextPassAt(lastCheckMs + PassIntervalMs);
}
