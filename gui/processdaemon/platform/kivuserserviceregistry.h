#pragma once

#include "processdaemon/kivsupervisionwait.h"
#include "processdaemon/platform/kivprocesscontrol.h"

#include <QList>
#include <QString>

#include <memory>

enum class KivServiceState { Stopped, StartPending, StopPending, Running, Paused };

struct KivServiceRecord
{
    QString name;
    QString displayName;
    QString description;
    QString binaryPath;
    KivServiceState state = KivServiceState::Stopped;
    qint64 pid = 0;
    // Start mark of the pid (see IKivProcessControl::startMark).
    qint64 startMark = 0;
};

// The user's own services: a registry file in the application-data folder that lists each
// service's program and, while it runs, its process. Services run with the user's rights and
// outlive the desktop program. A record counts as running only while its pid still names the
// process that was started, running the service's program; nothing else is ever signalled.
// Operations read the file anew, through the reader that never blocks, and save it atomically; an
// unusable file fails every operation with AccessDenied and is never saved over.
class KivUserServiceRegistry
{
public:
    // The service manager's error numbers.
    enum Error {
        NoError = 0,
        AccessDenied = 5,
        InvalidParameter = 87,
        ServiceRequestTimeout = 1053,
        ServiceAlreadyRunning = 1056,
        ServiceDoesNotExist = 1060,
        ServiceNotActive = 1062,
        ServiceExists = 1073
    };

    // A larger file is no registry of ours.
    static constexpr qint64 MaxFileBytes = 1 << 20;

    KivUserServiceRegistry(std::shared_ptr<IKivProcessControl> control, const KivSupervisionWait *wait,
                    const QString &registryPath = defaultRegistryPath());

    static QString defaultRegistryPath();
    QString registryPath() const { return path; }
    void setTimings(const KivSupervisionTimings &timings);
    int lastError() const { return error; }
    // Why the file could not be read or saved, for the last AccessDenied.
    QString unusableReason() const { return problem; }

    bool enumerate(QList<KivServiceRecord> *records);
    bool query(const QString &name, KivServiceRecord *record);
    bool create(const KivServiceRecord &record);
    // Runs the service's program without arguments.
    bool start(const QString &name);
    // Asks the service to end, gives it the wait hint, then ends it; true when it has stopped.
    bool stop(const QString &name);
    bool remove(const QString &name);

private:
    bool load(QList<KivServiceRecord> *records);
    bool save(const QList<KivServiceRecord> &records);
    // Reads the registry; the index of the named record, or -1 with the error set.
    int open(QList<KivServiceRecord> *records, const QString &name);
    bool isAlive(const KivServiceRecord &record);
    bool fail(Error code);
    bool unusable(const QString &reason);

    std::shared_ptr<IKivProcessControl> control;
    const KivSupervisionWait *wait;
    QString path;
    int stopWaitHintMs;
    int killWaitMs;
    int error = NoError;
    QString problem;
};
