#pragma once

#include "kivcommonlib_export.h"

#include <QLocalServer>
#include <QString>

#include <memory>

namespace KivQtCommonLib {

class QtSharedMemoryHelper;
class QtThreadTimer;
namespace Platform {
class ExecutableProcesses;
}

// What the application supplies to the single-instance check.
class KIVCOMMONLIB_EXPORT IQtSingletonChecker
{
public:
    virtual ~IQtSingletonChecker() = default;
    // The block is "QSINGLETONCHECKER_" + this name; the local server is named by it.
    virtual QString singletonName() = 0;
    virtual qint64 singletonProcessId() = 0;
    // While false the periodic check is skipped; it is the "running" value of every answer.
    virtual bool isSingletonRunning() = 0;
    virtual void onSingletonCheckRequested() = 0;
    // Another running instance was found by the periodic check; the application stops itself.
    virtual void onNeedStopProcess() = 0;
};

// Periods of the check; the program keeps the defaults, tests shorten them.
struct QtSingletonPeriods
{
    int checkIntervalMs = 1000;   // the running instance's periodic check (at least 50)
    int firstAskDelayMs = 500;    // before a new instance first asks the running one
    int answerWaitMs = 3000;      // for the running instance's answer
    int requestReadWaitMs = 1500; // for a new instance's request
    // Another process of the program younger than this may still be asking the running
    // instance (its waits add up to about 18.5 s) and is not ended before it could.
    int newInstanceGraceMs = 20000;
};

// Keeps one instance of an application: the running instance publishes its id in a shared
// block and answers on a local server; a new instance asks it and stops when it runs.
class KIVCOMMONLIB_EXPORT QtSingletonChecker : public QLocalServer
{
    Q_OBJECT

public:
    // True when another instance runs (the caller should end); otherwise this instance's
    // checker is started.
    static bool checkSingletonIsRunning(IQtSingletonChecker *callback);
    static void disposeSingletonChecker();
    // For checkers made from now on.
    static void setPeriods(const QtSingletonPeriods &periods);

    static QtSingletonChecker *m_singletonChecker;

    ~QtSingletonChecker() override;

    void start();
    void stop();
    qint64 processId() const;
    void checkNeedTerminateOtherProcess();

public slots:
    void checkListen();
    bool checkIsOtherProcessRunning();
    bool checkCurrentPid(qint64 *pid);

protected:
    void incomingConnection(quintptr socketDescriptor) override;

private:
    explicit QtSingletonChecker(IQtSingletonChecker *callback);

    enum class Answer { None, Running, NotRunning, Hung };
    Answer askRunningInstance(int attempt);
    bool readBlockPid(qint64 *pid);
    bool listenUnlessAnswered();
    bool mayStillBeAsking(qint64 pid) const;

    IQtSingletonChecker *callback;
    const QtSingletonPeriods periods;
    std::unique_ptr<QtThreadTimer> checkTimer;
    std::unique_ptr<QtSharedMemoryHelper> pidBlock;
    std::unique_ptr<Platform::ExecutableProcesses> ownCopies;
    bool stopped = true;
};

} // namespace KivQtCommonLib
