#pragma once

#include "processdaemon/platform/kivprocesscontrol_linux.h"
#include "processdaemon/platform/kivuserserviceregistry.h"
#include "processdaemon/tavrimelservicemgr.h"

#include <QSet>

// The service manager on Linux, on the user's own service services.
class TavrimelLinuxServiceMgr : public TavrimelServiceMgr
{
    Q_OBJECT

public:
    explicit TavrimelLinuxServiceMgr(QObject *parent = nullptr,
                                     std::shared_ptr<IKivProcessControl> control = std::make_shared<KivLinuxProcessControl>(),
                                     const QString &registryPath = KivUserServiceRegistry::defaultRegistryPath());
    ~TavrimelLinuxServiceMgr() override;

    void setTimings(const KivSupervisionTimings &timings) override;
    bool restartService(KivServiceInfo &info) override;

protected:
    void ensureServiceRunning(KivServiceInfo &info) override;
    void getSystemServiceInfos() override;
    bool needReinstall(KivServiceInfo &info) override;
    bool startService(KivServiceInfo &info) override;
    bool stopService(KivServiceInfo &info) override;
    bool installService(KivServiceInfo &info) override;
    bool uninstallService(const QString &serviceName) override;

private:
    // Logs the registry's failure to read or write its file, the counterpart of a service
    // manager that cannot be opened: once per cause while the failures last.
    void logUnusableRegistry();
    // While the registry cannot be read a service can be neither installed nor started: its
    // program runs as a child for this start, unless a copy of it already runs (the registry's
    // own, started before), which is left alone.
    void serveWithoutRegistry(KivServiceInfo &info);
    // When the registry cannot stop the service: ends the process last seen running as the
    // service, when it still runs the service's program as our user.
    bool endServiceProcess(const KivServiceInfo &info);

    std::shared_ptr<IKivProcessControl> control;
    KivUserServiceRegistry services;
    // The installed services as the pass read them.
    QList<KivServiceRecord> serviceStatuses;
    bool registryRead = false;
    // The cause logged last; empty once a read has worked.
    QString toldProblem;
    // Services whose running copy has been reported while the registry cannot be read.
    QSet<QString> leftRunning;
};
