/*
 * Keeps the list of user services in a JSON file and starts and stops their processes. An
 * operation on a named service goes through open(), which loads the whole list and finds the
 * record. Changes are made to that copy and count only once save() has written the whole list
 * back. While loading, isAlive() checks each record not marked stopped, so callers never see a
 * process that has gone as running. Failures come back as false or -1, with the cause in error
 * and, for file trouble, in problem; the next call overwrites both.
 */
#include "processdaemon/platform/kivuserserviceregistry.h"

#include "database/damagedfilekeeper.h"
#include "kivqtlogger.h"
#include "qtcommonlib.h"
#include "utility/savefilecommit.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <array>

using namespace KivQtCommonLib;

namespace {

const QString ServicesKey = QStringLiteral("services");

// These names are the file format. Renaming one makes records in existing files read as stopped,
// which drops the hold on a process that still runs.
const std::array<std::pair<KivServiceState, const char *>, 5> StateNames{{
    {KivServiceState::Stopped, "stopped"},
    {KivServiceState::StartPending, "start_pending"},
    {KivServiceState::StopPending, "stop_pending"},
    {KivServiceState::Running, "running"},
    {KivServiceState::Paused, "paused"},
}};

QString stateName(KivServiceState state)
{
    for (const auto &entry : StateNames) {
        if (entry.first == state)
            return QString::fromLatin1(entry.second);
    }
    // Reached only by a state missing from the table; the empty name is then read back as stopped.
    return QString();
}

// An unknown state is read as stopped: such a record names no process we would touch.
KivServiceState stateFromName(const QString &name)
{
    for (const auto &entry : StateNames) {
        if (name == QLatin1String(entry.second))
            return entry.first;
    }
    return KivServiceState::Stopped;
}

QJsonObject toJson(const KivServiceRecord &record)
{
    return {{QStringLiteral("name"), record.name},
            {QStringLiteral("displayName"), record.displayName},
            {QStringLiteral("description"), record.description},
            {QStringLiteral("binaryPath"), record.binaryPath},
            {QStringLiteral("state"), stateName(record.state)},
            {QStringLiteral("pid"), record.pid},
            {QStringLiteral("startMark"), record.startMark}};
}

// An id kept in the file; a number no integer holds (a damaged file) is none.
qint64 idFromJson(const QJsonValue &value)
{
    // A missing or non-numeric value gives 0, and a fraction is cut, so 1234.7 becomes 1234. With
    // 0 as pid or start mark isAlive() is false, so load() turns such a record into a stopped one.
    const double number = value.toDouble();
    return KivQtCommonLib::fitsInt64(number) ? qint64(number) : 0;
}

KivServiceRecord fromJson(const QJsonObject &object)
{
    KivServiceRecord record;
    record.name = object.value(QStringLiteral("name")).toString();
    record.displayName = object.value(QStringLiteral("displayName")).toString();
    record.description = object.value(QStringLiteral("description")).toString();
    record.binaryPath = object.value(QStringLiteral("binaryPath")).toString();
    record.state = stateFromName(object.value(QStringLiteral("state")).toString());
    record.pid = idFromJson(object.value(QStringLiteral("pid")));
    record.startMark = idFromJson(object.value(QStringLiteral("startMark")));
    return record;
}

// Clears pid and start mark along with the state, so that a stopped record holds nothing that
// could match a later process.
void markStopped(KivServiceRecord &record)
{
    record.state = KivServiceState::Stopped;
    record.pid = 0;
    record.startMark = 0;
}

} // namespace

KivUserServiceRegistry::KivUserServiceRegistry(std::shared_ptr<IKivProcessControl> control, const KivSupervisionWait *wait,
                                 const QString &registryPath)
    : control(std::move(control)), wait(wait), path(registryPath)
{
    // The two wait times have no initial value in the class, so they must be set here. The wait
    // pointer is only borrowed and has to outlive the registry.
    setTimings(KivSupervisionTimings());
}

QString KivUserServiceRegistry::defaultRegistryPath()
{
    return pathCombine(getAppDataPath(), QStringLiteral("kivservices.json"));
}

void KivUserServiceRegistry::setTimings(const KivSupervisionTimings &timings)
{
    stopWaitHintMs = timings.serviceStopWaitHintMs;
    killWaitMs = timings.killWaitMs;
}

// Returns false so that a caller can set the code and leave in one statement.
bool KivUserServiceRegistry::fail(Error code)
{
    error = code;
    return false;
}

bool KivUserServiceRegistry::unusable(const QString &reason)
{
    problem = reason;
    return fail(AccessDenied);
}

// Leaves error alone on success; enumerate() and open() reset it before they call.
bool KivUserServiceRegistry::load(QList<KivServiceRecord> *records)
{
    records->clear();
    problem.clear();
    QByteArray data;
    QString readError;
    switch (DamagedFileKeeper::readWhole(path, MaxFileBytes, data, readError)) {
    case DamagedFileKeeper::Found::Nothing:
        // A missing file is an empty registry, not a failure; the first create() then writes it.
        return true;
    case DamagedFileKeeper::Found::Unreadable:
        return unusable(readError);
    case DamagedFileKeeper::Found::Opened:
        break;
    }
    // Every operation saves the whole list again.
    if (!QFileInfo(path).isWritable())
        return unusable(QStringLiteral("not writable"));
    QJsonParseError parseError {};
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return unusable(QStringLiteral("no JSON: %1").arg(parseError.errorString()));
    if (!document.object().value(ServicesKey).isArray())
        return unusable(QStringLiteral("no list of services"));
    const QJsonArray list = document.object().value(ServicesKey).toArray();
    for (const QJsonValue &value : list) {
        KivServiceRecord record = fromJson(value.toObject());
        // Corrects the copy in memory only; the file follows with the next save. Example: the file
        // holds pid 4321 with mark 900, but after a reboot 4321 belongs to a process with mark
        // 1500. The marks differ, so the service reads as stopped and can be started again.
        if (record.state != KivServiceState::Stopped && !isAlive(record))
            markStopped(record);
        records->append(record);
    }
    return true;
}

bool KivUserServiceRegistry::save(const QList<KivServiceRecord> &records)
{
    QJsonArray list;
    for (const KivServiceRecord &record : records)
        list.append(toJson(record));
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The new content replaces the old file only at the commit, so a save that fails before it
    // leaves the previous list in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return unusable(QStringLiteral("not saved: %1").arg(file.errorString()));
    // Set before the content is written, so the list is readable and writable by its owner alone.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(QJsonDocument(QJsonObject{{ServicesKey, list}}).toJson());
    QString commitError;
    return KivQtCommonLib::commitSaveFile(file, commitError)
           || unusable(QStringLiteral("not saved: %1").arg(commitError));
}

// Since -1 stands both for an unusable file and for an unknown name, callers that must tell them
// apart look at error, as create() does.
int KivUserServiceRegistry::open(QList<KivServiceRecord> *records, const QString &name)
{
    error = NoError;
    if (!load(records))
        return -1;
    for (int i = 0; i < records->size(); ++i) {
        if (records->at(i).name == name)
            return i;
    }
    error = ServiceDoesNotExist;
    return -1;
}

// A pid alone proves nothing, as the system reuses pids; mark and program must match too. A mark
// of 0 means none was recorded and must not count as a match. Paths are compared as text, so
// binaryPath has to be spelled the way control reports it.
bool KivUserServiceRegistry::isAlive(const KivServiceRecord &record)
{
    return record.pid > 0 && record.startMark != 0 && control->startMark(record.pid) == record.startMark
           && control->executablePath(record.pid) == record.binaryPath;
}

bool KivUserServiceRegistry::enumerate(QList<KivServiceRecord> *records)
{
    error = NoError;
    return load(records);
}

bool KivUserServiceRegistry::query(const QString &name, KivServiceRecord *record)
{
    QList<KivServiceRecord> records;
    const int index = open(&records, name);
    if (index < 0)
        return false;
    *record = records.at(index);
    return true;
}

bool KivUserServiceRegistry::create(const KivServiceRecord &record)
{
    QList<KivServiceRecord> records;
    if (open(&records, record.name) >= 0)
        return fail(ServiceExists);
    // Only an unknown name lets the creation go on; with an unusable file the code set by open()
    // stands.
    if (error != ServiceDoesNotExist)
        return false;
    if (record.name.isEmpty() || record.binaryPath.isEmpty())
        return fail(InvalidParameter);
    KivServiceRecord added = record;
    // A new service starts out stopped, whatever state or pid the caller passed in.
    markStopped(added);
    records.append(added);
    return save(records);
}

bool KivUserServiceRegistry::start(const QString &name)
{
    QList<KivServiceRecord> records;
    const int index = open(&records, name);
    if (index < 0)
        return false;
    // A reference into the list, so that the changes below are what save() writes; the list must
    // not grow or shrink while it is in use.
    KivServiceRecord &record = records[index];
    if (record.state != KivServiceState::Stopped)
        return fail(ServiceAlreadyRunning);
    QString startError;
    // Independent lets the service outlive this program. The call fills in the record's pid, which
    // the start mark below is then read for.
    if (!control->start(record.binaryPath, QStringList(), IKivProcessControl::Lifetime::Independent, &record.pid,
                        &startError)) {
        KIV_LOG_ERROR(QStringLiteral("service[%1] program[%2] not started: %3").arg(name, record.binaryPath, startError));
        return fail(ServiceRequestTimeout);
    }
    record.startMark = control->startMark(record.pid);
    record.state = KivServiceState::Running;
    if (save(records))
        return true;
    // A service the registry does not know about could never be stopped again.
    control->endChild(record.pid, killWaitMs);
    return false;
}

bool KivUserServiceRegistry::stop(const QString &name)
{
    QList<KivServiceRecord> records;
    const int index = open(&records, name);
    if (index < 0)
        return false;
    KivServiceRecord &record = records[index];
    if (record.state == KivServiceState::Stopped)
        return fail(ServiceNotActive);
    // Saved before the wait, with pid and mark still in place: if this program ends meanwhile, the
    // next load still knows the process and stop() can be called again.
    record.state = KivServiceState::StopPending;
    save(records);
    const auto gone = [this, &record] { return !isAlive(record); };
    control->signalProcess(record.pid, record.startMark, IKivProcessControl::EndSignal::Terminate);
    // The wait can also end early because supervision is stopping; the kill then follows at once
    // instead of after the full hint.
    if (!wait->waitUntil(gone, stopWaitHintMs)) {
        control->signalProcess(record.pid, record.startMark, IKivProcessControl::EndSignal::Kill);
        // Not cut short by a stop of supervision: the kill is what that stop wants.
        KivSupervisionWait().waitUntil(gone, killWaitMs);
    }
    // Asked once more, so that the outcome rests on the process itself and not on which wait ended
    // first.
    const bool stopped = gone();
    if (stopped)
        markStopped(record);
    else
        error = ServiceRequestTimeout;
    // The save stands first so that it also runs when the process survived; that record stays in
    // StopPending with its pid, ready for another try.
    return save(records) && stopped;
}

// Drops the record without touching the process, so a running service has to be stopped first;
// without its record the registry can no longer reach it.
bool KivUserServiceRegistry::remove(const QString &name)
{
    QList<KivServiceRecord> records;
    const int index = open(&records, name);
    if (index < 0)
        return false;
    records.removeAt(index);
    return save(records);
}
