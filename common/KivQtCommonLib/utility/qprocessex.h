#pragma once

#include "kivcommonlib_export.h"

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// One started process plus the suite's queries and kills of processes of the machine.
class KIVCOMMONLIB_EXPORT QProcessEx
{
public:
    enum ProcessState { ProcessNotRunning = 0, ProcessRunning = 1 };

    QProcessEx();
    virtual ~QProcessEx();

    void Start(const QString &program);
    void Start(const QString &program, const QStringList &arguments);
    qint64 ProcessId();
    ProcessState State();
    bool WaitForStarted(int ms);
    bool WaitForFinished(int ms);
    void Close();

    static qint64 GetCurrentPid();
    static bool ExitCurrentProcess();
    static void RestartCurrentProcess();
    static bool StartDetached(const QString &program);
    static QList<qint64> GetPidByProcessName(const QString &name);
    static QString GetProcessNameByPid(qint64 pid);
    static QString GetProcessPathByPid(qint64 pid);
    static ProcessState GetStateByPid(qint64 pid);
    static qint64 GetProcessCntThreadsByPid(qint64 pid);
    static qint64 GetProcessCurrentMemory(qint64 pid);
    static qint64 GetProcessHandleCnt(qint64 pid);
    // Both end only processes that we may end and report whether they are gone within waitMs.
    static bool KillProcessByName(const QString &name, int waitMs);
    static bool KillProcessByPid(qint64 pid, int waitMs);

private:
    // A process of the same user that we started, or that runs one of our own programs
    // (an executable in the folder of ours).
    static bool MayEndProcess(qint64 pid);
    void rememberPid();

    QProcess process;
    qint64 pid = -1;
};

namespace KivQtCommonLib {
// The class is global; callers that qualify the library's classes find it here as well.
using ::QProcessEx;
} // namespace KivQtCommonLib
