#pragma once

// Starts the test helper program (kiv_shm_helper) and talks to it line by line.

#include "utility/qtsingletonappchecker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ShmTest {

// Running as another user needs root and setpriv; tests skip that part otherwise.
inline bool canRunAsNobody()
{
    return geteuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty();
}

// Whether another user may read and run the file: it, and every folder on the way to it, open to
// others.
inline bool openToOthers(const QString &file)
{
    QString at = QFileInfo(file).absoluteFilePath();
    mode_t needed = S_IROTH | S_IXOTH;
    for (;;) {
        struct stat info {};
        if (::stat(QFile::encodeName(at).constData(), &info) != 0 || (info.st_mode & needed) != needed)
            return false;
        if (at == QDir::rootPath())
            return true;
        at = QFileInfo(at).absolutePath();
        needed = S_IXOTH;
    }
}

// A checkout in a closed folder (a home of 0700) is out of the other user's reach: what that user
// runs or reads is then taken from a copy in a folder of ours that it may read, not write.
inline QString reachableCopy(const QString &source)
{
    if (!canRunAsNobody() || openToOthers(source))
        return source;
    static QTemporaryDir folder(QStringLiteral("/tmp/kiv-stranger-bin-XXXXXX"));
    const auto open = [](const QString &path) { return ::chmod(QFile::encodeName(path).constData(), 0755) == 0; };
    const QString copy = folder.filePath(QFileInfo(source).fileName());
    if (!folder.isValid() || !open(folder.path()) || (!QFile::exists(copy) && !QFile::copy(source, copy))
        || !open(copy))
        return source;
    return copy;
}

// A program of the build run by the tests, where the other user can run it too with our libraries
// (the programs find them beside themselves).
inline QString binPath(const QString &program)
{
    const QString source = QCoreApplication::applicationDirPath() + '/' + program;
    const QString path = reachableCopy(source);
    if (path != source) {
        const QFileInfoList libraries = QDir(QCoreApplication::applicationDirPath())
                                            .entryInfoList({QStringLiteral("lib*.so")}, QDir::Files);
        for (const QFileInfo &library : libraries)
            reachableCopy(library.absoluteFilePath());
    }
    return path;
}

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

// The other user's private runtime folder for the test's run, in /tmp where that user can reach
// it (a test's own temporary folder may be closed to it).
inline QString nobodyRuntimeFolder()
{
    static QTemporaryDir folder(QStringLiteral("/tmp/kiv-stranger-XXXXXX"));
    static const bool given = folder.isValid() && ::chown(QFile::encodeName(folder.path()).constData(), 65534, 65534) == 0;
    return given ? folder.path() : QString();
}

// The test's environment for the other user: its own runtime folder (the test's belongs to root),
// and leak suppressions it can read.
inline QProcessEnvironment nobodyEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), nobodyRuntimeFolder());
    QString leakOptions = env.value(QStringLiteral("LSAN_OPTIONS"));
    const QRegularExpressionMatch suppressions =
        QRegularExpression(QStringLiteral("suppressions=([^: ]+)")).match(leakOptions);
    if (suppressions.hasMatch()) {
        leakOptions.replace(suppressions.capturedStart(1), suppressions.capturedLength(1),
                            reachableCopy(suppressions.captured(1)));
        env.insert(QStringLiteral("LSAN_OPTIONS"), leakOptions);
    }
    return env;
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
            setProcessEnvironment(nobodyEnvironment());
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
