#pragma once

#include "processdaemon/platform/kivprocesscontrol_linux.h"
#include "processdaemon/tavrimelprocessmgr.h"

#include <map>
#include <memory>

// The child-process manager on Linux. Children end when the thread that started them ends, so
// passes that start children run on the supervision thread.
class TavrimelLinuxProcessMgr : public TavrimelProcessMgr
{
    Q_OBJECT

public:
    explicit TavrimelLinuxProcessMgr(QObject *parent = nullptr,
                                     std::shared_ptr<IKivProcessControl> control = std::make_shared<KivLinuxProcessControl>());
    ~TavrimelLinuxProcessMgr() override;

protected:
    bool startWinProcess(const QString &program, const QStringList &arguments, qint64 *pid) override;
    bool stopProcess(KivProcessInfo &info) override;
    KivProcessStatusInfo *sampleProcessStatus(qint64 pid) override;
    bool isProcessRunning(const KivProcessInfo &info) override;
    QList<qint64> findProcessCopies(const KivProcessInfo &info) override;
    void onPassBegin() override;

private:
    bool failStart(const QString &program, qint64 *pid);
    bool needsHandleCount(qint64 pid);
    // Drops the figures of processes that are no longer listed.
    void forgetUnlistedStatuses();

    std::shared_ptr<IKivProcessControl> control;
    std::map<qint64, std::unique_ptr<KivProcessStatusInfo>> statusInfos;
    // The listed programs' processes, read once per pass at the first look.
    std::unique_ptr<QHash<QString, QList<qint64>>> passProcesses;
};
