#pragma once

#include "processdaemon/kivserviceinfo.h"
#include "processdaemon/kivsupervisionwait.h"

#include <QMap>
#include <QMutex>
#include <QObject>

// Keeps the service entries of the process list installed and running: at every pass it reads
// the installed services once, installs what is missing, reinstalls a service whose program
// moved, starts what is stopped and stops a service whose heartbeat stops or whose figures
// exceed its limits (a later pass starts it again). The platform class talks to the service
// manager of the system.
class TavrimelServiceMgr : public QObject
{
    Q_OBJECT

public:
    explicit TavrimelServiceMgr(QObject *parent = nullptr);
    ~TavrimelServiceMgr() override;

    void appendService(const KivServiceInfo &info);
    void clearServices();
    void checkServices();
    // Stops every listed service; the list stays.
    void stopAllServices();
    KivSupervisionWait &supervisionWait() { return wait; }
    QList<KivServiceInfo> serviceList() const;
    // What the passes since the last call could not serve, once each; the entries to run as
    // children have left the list.
    QList<KivUnservedService> takeUnserved();

    // "NAME Code:N" for a service manager error number.
    static QString errorText(int code);

protected:
    virtual void ensureServiceRunning(KivServiceInfo &info) = 0;
    virtual void getSystemServiceInfos() = 0;
    virtual bool needReinstall(KivServiceInfo &info) = 0;
    virtual bool startService(KivServiceInfo &info) = 0;

public:
    // Stops the service and, when it stopped, starts it again; true when both succeeded. Runs
    // under the list's lock, so never at the same time as a pass.
    virtual bool restartService(KivServiceInfo &info) = 0;

protected:
    virtual bool stopService(KivServiceInfo &info) = 0;
    virtual bool installService(KivServiceInfo &info) = 0;
    virtual bool uninstallService(const QString &serviceName) = 0;
    virtual bool needRestartService(KivServiceInfo &info);

public:
    virtual void setTimings(const KivSupervisionTimings &timings);

protected:
    const KivSupervisionTimings &timings() const { return times; }
    // From a pass: the entry cannot run as a service (see KivUnservedService).
    void reportUnserved(const KivServiceInfo &info, const QString &managerPath, bool runsAsChild);

    KivSupervisionWait wait;
    mutable QMutex listMutex;

private:
    QMap<QString, KivServiceInfo> services;
    QList<KivUnservedService> unserved;
    KivSupervisionTimings times;
};
