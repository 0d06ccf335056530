// A small program the shared-memory and process tests start as a real second process.
//
//   hold NAME [SIZE]          keeps a block; stdin lines: "write VALUE", "create SIZE", "read", "quit"
//   read NAME                 one read (attach, read, detach); prints "value:TEXT"
//   heartbeat NAME            sends a heartbeat; stdin line "stop" stops it, "hang" blocks its main
//                             thread for good (after "hanging")
//   attached NAME LIMIT ARGS... an attached process giving its parent LIMIT seconds of silence;
//                             quits with 3 when the parent's heartbeat stops
//   sleep                     waits until it is killed or stdin closes
//   spawn PROGRAM ARGS...     starts PROGRAM detached, prints its pid, ends
//   zombie                    forks a child that ends at once and is never collected; prints its pid
//   kill PID                  ends PID through the process utilities; exit 0 when it is gone
//   singleton NAME [WAIT [GRACE]] the single-instance check under NAME, with short periods (WAIT: ms
//                             it waits for another instance's answer, GRACE: ms a new process of its
//                             program is left alone); exit 2 when another instance
//                             runs, 4 when told to stop; stdin line "pause" makes it answer
//                             "not running", "hang" blocks its main thread for good (after "hanging"),
//                             "checks" prints how often the checker has asked whether it runs
//   connect NAME              connects to the local server NAME; exit 0 when it accepts

#include "helperprocess.h"
#include "logcapture.h"
#include "sharedmemory/qtheartbeatattachedprocess.h"
#include "sharedmemory/qtsharedmemoryheartbeat.h"
#include "sharedmemory/qtsharedmemoryhelper.h"
#include "socket/localsocket.h"
#include "utility/qprocessex.h"
#include "utility/qtsingletonappchecker.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QProcess>

#include <cstdio>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>

using namespace KivQtCommonLib;

namespace {

void say(const QString &line)
{
    std::cout << line.toStdString() << std::endl;
}

// Reads stdin on a thread of its own and hands every line to the main thread; the end of
// stdin (the test closed it or ended) quits the program.
void watchStdin(std::function<void(const QString &)> onLine)
{
    std::thread([onLine] {
        std::string line;
        while (std::getline(std::cin, line)) {
            const QString text = QString::fromStdString(line);
            QMetaObject::invokeMethod(QCoreApplication::instance(), [onLine, text] { onLine(text); }, Qt::QueuedConnection);
        }
        QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }).detach();
}

int hold(const QStringList &args)
{
    QtSharedMemoryHelper block(args.value(0));
    QString err;
    if (args.size() > 1 && !block.createSharedMemory(args.at(1).toInt(), err)) {
        say(QStringLiteral("fail ") + err);
        return 1;
    }
    say(QStringLiteral("ready"));
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString command = QString::fromStdString(line);
        if (command.startsWith(QLatin1String("write "))) {
            const bool ok = block.setSharedMemory(command.mid(6), err);
            say((ok ? QStringLiteral("ok ") : QStringLiteral("fail ")) + err);
        } else if (command.startsWith(QLatin1String("create "))) {
            const bool ok = block.createSharedMemory(command.mid(7).toInt(), err);
            say((ok ? QStringLiteral("ok ") : QStringLiteral("fail ")) + err);
        } else if (command == QLatin1String("read")) {
            QString text;
            const bool ok = block.getSharedMemory(text, err, false);
            say(ok ? QStringLiteral("value:") + text : QStringLiteral("fail ") + err);
        } else if (command == QLatin1String("quit")) {
            break;
        }
    }
    return 0;
}

// The process stays and its other threads run on; its event loop never turns again.
[[noreturn]] void hangForGood()
{
    say(QStringLiteral("hanging"));
    for (;;)
        ::pause();
}

int readOnce(const QStringList &args)
{
    QtSharedMemoryHelper block(args.value(0));
    QString text;
    QString err;
    if (!block.getSharedMemory(text, err, true)) {
        say(QStringLiteral("fail ") + err);
        return 1;
    }
    say(QStringLiteral("value:") + text);
    return 0;
}

int heartbeat(const QStringList &args)
{
    QtSharedMemoryHeartBeatSender::StartProcessHeartBeat(args.value(0));
    watchStdin([](const QString &line) {
        if (line == QLatin1String("stop")) {
            QtSharedMemoryHeartBeatSender::StopProcessHeartBeat();
            say(QStringLiteral("stopped"));
        }
        if (line == QLatin1String("hang"))
            hangForGood();
    });
    say(QStringLiteral("ready"));
    const int code = QCoreApplication::exec();
    QtSharedMemoryHeartBeatSender::StopProcessHeartBeat();
    return code;
}

class AttachedProcess : public QtHeartBeatAttachedProcess
{
public:
    using QtHeartBeatAttachedProcess::QtHeartBeatAttachedProcess;
    using QtHeartBeatAttachedProcess::startHeartBeat;

    void onParentHeartBeatTimeout() override
    {
        say(QStringLiteral("parent timeout"));
        stopHeartBeat();
        QCoreApplication::exit(3);
    }
};

int attached(const QStringList &args, int argc, char **argv)
{
    AttachedProcess process(args.value(0), argc, argv);
    process.setParentLimitSeconds(quint16(args.value(1).toUInt()));
    process.startHeartBeat();
    say(QStringLiteral("attached %1").arg(process.isAttachedProcess() ? 1 : 0));
    watchStdin([](const QString &) {});
    return QCoreApplication::exec();
}

int sleepUntilKilled()
{
    watchStdin([](const QString &) {});
    say(QStringLiteral("ready"));
    return QCoreApplication::exec();
}

int spawn(const QStringList &args)
{
    qint64 pid = 0;
    if (!QProcess::startDetached(args.value(0), args.mid(1), QString(), &pid))
        return 1;
    say(QString::number(pid));
    return 0;
}

int zombie()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    say(QString::number(child));
    watchStdin([](const QString &) {});
    return QCoreApplication::exec();
}

int killPid(const QStringList &args)
{
    return QProcessEx::KillProcessByPid(args.value(0).toLongLong(), 5000) ? 0 : 1;
}

class SingletonApp : public IQtSingletonChecker
{
public:
    explicit SingletonApp(const QString &name) : name(name) {}

    QString singletonName() override { return name; }
    qint64 singletonProcessId() override { return QCoreApplication::applicationPid(); }
    bool isSingletonRunning() override
    {
        ++checks;
        return running;
    }
    void onSingletonCheckRequested() override { say(QStringLiteral("check requested")); }
    void onNeedStopProcess() override
    {
        say(QStringLiteral("need stop"));
        QCoreApplication::exit(4);
    }

    bool running = true;
    int checks = 0;

private:
    QString name;
};

int singleton(const QStringList &args)
{
    // The checker's lines on stderr, which the tests pass on: a failed case shows what each
    // instance saw. Without a writable temporary folder (another user) it runs unlogged.
    LogCapture logs;
    if (logs.start())
        logs.setEchoLevel(QtLog::LevelWarn);
    SingletonApp app(args.value(0));
    KivQtCommonLib::QtSingletonPeriods periods = ShmTest::shortSingletonPeriods();
    if (args.size() > 1)
        periods.answerWaitMs = args.at(1).toInt();
    if (args.size() > 2)
        periods.newInstanceGraceMs = args.at(2).toInt();
    QtSingletonChecker::setPeriods(periods);
    if (QtSingletonChecker::checkSingletonIsRunning(&app)) {
        say(QStringLiteral("already running"));
        QtSingletonChecker::disposeSingletonChecker();
        return 2;
    }
    say(QStringLiteral("running"));
    watchStdin([&app](const QString &line) {
        if (line == QLatin1String("pause"))
            app.running = false;
        if (line == QLatin1String("checks"))
            say(QString::number(app.checks));
        // Between two events of the main thread: no block is held, connections still queue up.
        if (line == QLatin1String("hang"))
            hangForGood();
    });
    const int code = QCoreApplication::exec();
    QtSingletonChecker::disposeSingletonChecker();
    return code;
}

int connectTo(const QStringList &args)
{
    QLocalSocket socket;
    socket.connectToServer(LocalSocketServer::serverPath(args.value(0)));
    return socket.waitForConnected(2000) ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList all = app.arguments();
    const QString mode = all.value(1);
    const QStringList args = all.mid(2);
    if (mode == QLatin1String("hold"))
        return hold(args);
    if (mode == QLatin1String("read"))
        return readOnce(args);
    if (mode == QLatin1String("heartbeat"))
        return heartbeat(args);
    if (mode == QLatin1String("attached"))
        return attached(args, argc, argv);
    if (mode == QLatin1String("sleep"))
        return sleepUntilKilled();
    if (mode == QLatin1String("spawn"))
        return spawn(args);
    if (mode == QLatin1String("zombie"))
        return zombie();
    if (mode == QLatin1String("kill"))
        return killPid(args);
    if (mode == QLatin1String("singleton"))
        return singleton(args);
    if (mode == QLatin1String("connect"))
        return connectTo(args);
    std::fprintf(stderr, "unknown mode\n");
    return 64;
}
