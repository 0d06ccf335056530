#pragma once

// Starts the test helper program (kiv_shm_helper) and talks to it line by line.

#include "utility/qtsingletonappchecker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <signal.h>
#include <unistd.h>

namespace ShmTest {

inline QString binPath(const QString &program) { return QCoreApplication::applicationDirPath() + '/' + program; }

inline QString helperPath() { return binPath(QStringLiteral("kiv_shm_helper")); }

// Tests run in parallel: every block and server name carries the test's pid.
inline QString uniqueName(const QString &base)
{
    return QStringLiteral("%1_%2").arg(base).arg(QCoreApplication::applicationPid());
}

// The single-instance periods of the test and of the instances it starts. A periodic check reads
// the process table, which takes a while on a busy machine: the interval stays well above that,
// and the answer wait keeps the program's own, since a loaded sanitizer build answers slowly.
inline KivQtCommonLib::QtSingletonPeriods shortSingletonPeriods()
{
    KivQtCommonLib::QtSingletonPeriods periods;
    periods.checkIntervalMs = 500;
    periods.firstAskDelayMs = 100;
    periods.requestReadWaitMs = 1000;
    return periods;
}

// Running as another user needs root and setpriv; tests skip that part otherwise.
inline bool canRunAsNobody()
{
    return geteuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty();
}

// The other user's private runtime folder for the test's run, in /tmp where that user can reach
// it (a test's own temporary folder may be closed to it).
inline QString nobodyRuntimeFolder()
{
    static QTemporaryDir folder(QStringLiteral("/tmp/kiv-stranger-XXXXXX"));
    static const bool given = folder.isValid() && ::chown(QFile::encodeName(folder.path()).constData(), 65534, 65534) == 0;
    return given ? folder.path() : QString();
}

inline QStringList asNobody(const QString &program, const QStringList &args)
{
    return QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                       QStringLiteral("--clear-groups"), QStringLiteral("--"), program}
           + args;
}

class HelperProcess : public QProcess
{
public:
    ~HelperProcess() override { stop(); }

    bool startHelper(const QStringList &args, bool nobody = false, const QString &program = helperPath())
    {
        setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (nobody) {
            // The test's runtime folder belongs to root; the other user has its own.
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), nobodyRuntimeFolder());
            setProcessEnvironment(env);
            start(QStringLiteral("setpriv"), asNobody(program, args));
        }
        else
            start(program, args);
        return waitForStarted(5000);
    }

    // The next line the helper prints, or a null string when none comes within ms.
    QString nextLine(int ms = 10000)
    {
        QDeadlineTimer deadline(ms);
        while (!canReadLine()) {
            const qint64 left = deadline.remainingTime();
            if (left <= 0 || !waitForReadyRead(int(left)))
                return canReadLine() ? takeLine() : QString();
        }
        return takeLine();
    }

    QString command(const QString &line)
    {
        write(line.toUtf8() + '\n');
        return nextLine();
    }

    QString takeLine()
    {
        QByteArray line = readLine();
        if (line.endsWith('\n'))
            line.chop(1);
        return QString::fromUtf8(line);
    }

    void killHard()
    {
        if (state() != QProcess::NotRunning)
            ::kill(pid_t(processId()), SIGKILL);
        waitForFinished(5000);
    }

    void stop()
    {
        if (state() == QProcess::NotRunning)
            return;
        closeWriteChannel();
        if (!waitForFinished(3000))
            killHard();
    }
};

} // namespace ShmTest
