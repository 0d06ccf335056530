#pragma once

// The desktop program TavrimelHub run as the user runs it, from a copy of the program folder
// (hard links, so cheap) with its own Resources, data and settings folders; what the end-to-end
// test and the benchmark read of it: its log, its children, its windows and its counters; and the
// simulated lights it finds registered.

#include "daemonhost.h"
#include "lightsimulator.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <unistd.h>

namespace HubTest {

// Registers the simulated lights with a daemon host of the data folder under `home`, which keeps
// them for the host that the program starts later.
inline bool registerLights(KivTest::LightSimulator &lights, const QString &home, int timeoutMs)
{
    KivTest::DaemonHost host;
    if (!host.start(home))
        return false;
    KivQtCommonLib::QtSharedMemoryHelper discover(QStringLiteral("KIV_DISCOVER_STATE"));
    QString error;
    discover.setSharedMemory(QStringLiteral("1"), error);
    QStringList dids;
    for (int i = 0; i < lights.lights(); ++i)
        dids << lights.describe(i).value(QStringLiteral("did")).toString();
    if (!QTest::qWaitFor([&] {
            discover.setSharedMemory(QStringLiteral("1"), error);
            const auto nodes = KivTest::DaemonHost::publishedTopology();
            return std::all_of(dids.begin(), dids.end(), [&](const QString &did) { return nodes.contains(did); });
        }, timeoutMs))
        return false;
    KivTest::DaemonClient client;
    if (!client.connectTo(KivTest::DaemonHost::readBlock(QStringLiteral("KIVDAEMON_TCP_PORT"))))
        return false;
    QJsonArray nodes;
    for (const QString &did : dids)
        nodes.append(QJsonObject{{"did", did}, {"registered", true}});
    client.request(QJsonObject{{"method", "set.toplogy"}, {"nodes", nodes}});
    const bool registered = QTest::qWaitFor([&] {
        const auto published = KivTest::DaemonHost::publishedTopology();
        return std::all_of(dids.begin(), dids.end(), [&](const QString &did) {
            return published.value(did).value(QStringLiteral("registered")).toBool();
        });
    }, timeoutMs);
    discover.setSharedMemory(QStringLiteral("0"), error);
    return host.stop() && registered;
}

// The files of the folder `from` linked (else copied) into the folder `to`. A file gone since the
// listing is skipped: tests running beside this one place and remove their own children there.
inline bool linkFiles(const QDir &from, const QDir &to)
{
    QDir().mkpath(to.path());
    const QStringList entries = from.entryList(QDir::Files);
    for (const QString &name : entries) {
        if (::link(QFile::encodeName(from.filePath(name)).constData(), QFile::encodeName(to.filePath(name)).constData()) != 0
            && !QFile::copy(from.filePath(name), to.filePath(name)) && QFile::exists(from.filePath(name)))
            return false;
    }
    return true;
}

// The program folder's programs, libraries and fonts, linked into `target`, with a Resources
// folder of its own; `settings` replaces the shipped settings file when given.
inline bool copyProgramFolder(const QString &target, const QByteArray &settings = QByteArray())
{
    const QDir source(QCoreApplication::applicationDirPath());
    const QString fonts = QStringLiteral("Resources/Fonts");
    if (!linkFiles(source, QDir(target)) || !linkFiles(QDir(source.filePath(fonts)), QDir(QDir(target).filePath(fonts))))
        return false;
    QDirIterator it(source.filePath(QStringLiteral("Resources/Configs")), QDir::Files);
    const QString configs = QDir(target).filePath(QStringLiteral("Resources/Configs"));
    QDir().mkpath(configs);
    QDir().mkpath(QDir(target).filePath(QStringLiteral("Resources/Logs")));
    while (it.hasNext()) {
        it.next();
        if (it.fileName() != QLatin1String("settings.ini") && !QFile::copy(it.filePath(), QDir(configs).filePath(it.fileName())))
            return false;
    }
    if (settings.isEmpty())
        return true;
    QFile file(QDir(configs).filePath(QStringLiteral("appsettings.kiv")));
    return file.remove() && file.open(QIODevice::WriteOnly) && file.write(settings) == settings.size();
}

// Places a program built beside this one (the program's entry with a driver in its event loop)
// into the copy as TavrimelHub, so that its children, its log and its settings carry the
// program's own names.
inline bool installAsProgram(const QString &folder, const QString &program)
{
    const QString target = QDir(folder).filePath(QStringLiteral("TavrimelHub"));
    return QFile::remove(target)
           && QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(program), target)
           && QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner);
}

// One run of TavrimelHub from a program folder, for a user whose folders lie under `home`; with
// its log switched on (log() reads it) or off, as shipped.
class Hub
{
public:
    Hub(const QString &folder, const QString &home, bool enableLog = true)
        : folder(folder), home(home)
    {
        QDir().mkpath(home + QStringLiteral("/config/Tavrimel"));
        QFile settings(home + QStringLiteral("/config/Tavrimel/TavrimelHub.ini"));
        if (settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
            settings.write(enableLog ? "[General]\nenableLog=1\n" : "[General]\nenableLog=0\n");
    }
    ~Hub() { stop(); }

    static QProcessEnvironment environment(const QString &home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The machine's own buses are not the test's: no sleep lock is taken on them.
        env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=") + home + QStringLiteral("/no-system-bus"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + home + QStringLiteral("/no-session-bus"));
        return env;
    }

    QString program() const { return QDir(folder).filePath(QStringLiteral("TavrimelHub")); }

    // On the test's display, or on `display` when given.
    bool start(const QString &display = QString())
    {
        QProcessEnvironment env = environment(home);
        if (!display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), display);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program(), QStringList());
        if (!process.waitForStarted(30000))
            return false;
        runPid = process.processId();
        return true;
    }

    // SIGTERM, as a session's end sends it; true when it ended by itself with code 0.
    bool stop(int timeoutMs = 60000)
    {
        if (process.state() == QProcess::NotRunning)
            return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        process.terminate();
        if (process.waitForFinished(timeoutMs))
            return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        process.kill();
        process.waitForFinished(timeoutMs);
        return false;
    }

    // The run's process id, kept after it has ended so that its log can still be found.
    qint64 pid() const { return runPid; }

    // The log of this run: the program's log file that names its process id.
    QString log() const
    {
        const QDir logs(QDir(folder).filePath(QStringLiteral("Resources/Logs/TavrimelHub")));
        const QString mark = QStringLiteral("ProcessID：[%1]").arg(pid());
        for (const QString &name : logs.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Time)) {
            QFile file(logs.filePath(name));
            if (file.open(QIODevice::ReadOnly)) {
                const QString text = QString::fromUtf8(file.readAll());
                if (text.contains(mark))
                    return text;
            }
        }
        return QString();
    }

    bool waitForLog(const QString &text, int timeoutMs) const
    {
        return QTest::qWaitFor([&] { return log().contains(text); }, timeoutMs);
    }

    // Process id -> program name of this run's children.
    QMap<qint64, QString> children() const
    {
        QMap<qint64, QString> found;
        const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
        for (const QString &entry : entries) {
            bool number = false;
            const qint64 id = entry.toLongLong(&number);
            if (!number)
                continue;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(id));
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            // "pid (name) state ppid ...": the name may hold blanks, so read after its parenthesis.
            const QByteArray text = stat.readAll();
            const int close = text.lastIndexOf(')');
            const QList<QByteArray> fields = text.mid(close + 2).split(' ');
            if (fields.size() > 1 && fields.at(0) != "Z" && fields.at(1).toLongLong() == pid())
                found.insert(id, QString::fromUtf8(text.mid(text.indexOf('(') + 1, close - text.indexOf('(') - 1)));
        }
        return found;
    }

    qint64 childPid(const QString &name) const { return children().key(name.left(15), 0); }

    static QStringList arguments(qint64 pid)
    {
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            return QStringList();
        QStringList list;
        for (const QByteArray &argument : file.readAll().split('\0'))
            list.append(QString::fromUtf8(argument));
        list.removeAll(QString());
        return list.mid(1);
    }

    // CPU time (user + system) of the whole process, in clock ticks.
    qint64 cpuTicks() const
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid()));
        if (!stat.open(QIODevice::ReadOnly))
            return 0;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        return fields.value(11).toLongLong() + fields.value(12).toLongLong();
    }

    // Context switches of all its threads, voluntary and not.
    qint64 contextSwitches() const
    {
        qint64 total = 0;
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid()));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile status(tasks.filePath(task + QStringLiteral("/status")));
            if (!status.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.contains("ctxt_switches:"))
                    total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
            }
        }
        return total;
    }

    QProcess process;
    qint64 runPid = 0;
    const QString folder;
    const QString home;
};

// The visible top-level windows whose name matches, by xdotool.
inline QStringList visibleWindows(const QString &name)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                            QStringLiteral("--name"), name});
    search.waitForFinished(10000);
    return QString::fromUtf8(search.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace HubTest
