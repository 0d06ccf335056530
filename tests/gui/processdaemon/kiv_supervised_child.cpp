// A program that supervision tests and benchmarks run in place of the suite's programs. It beats
// the heartbeat of its own file name every tick (500 ms, or KIV_CHILD_TICK_MS), or, with
// KIV_CHILD_PROCESS_BEAT set, through the process heartbeat the suite's programs use. At start
// and then every tick it reads
// what to do from <dir>/<name>.control, where <dir> is the folder in KIV_CHILD_CONTROL_DIR, and
// after the first reading it writes its arguments, one a line, to <dir>/<name>.<pid>.args.
// Commands, one a line:
//   stopbeat     stop beating the tick's beat
//   hang         block the event loop for good, after writing <dir>/<name>.<pid>.hung
//   busy N       keep the event loop busy N ms of every tick
//   exit         end with code 0
//   spawn        start one second copy of itself (which beats too, but reads no control file)
//   alloc N      hold N MB
//   fds N        hold N more open descriptors
//   threads N    run N more threads
//   burn         keep one processor busy
//   ignoreterm   ignore the request to end (SIGTERM)

#include "sharedmemory/qtsharedmemoryheartbeat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace KivQtCommonLib;

namespace {

const char *const ControlDirVariable = "KIV_CHILD_CONTROL_DIR";
const char *const TickVariable = "KIV_CHILD_TICK_MS";
const char *const ProcessBeatVariable = "KIV_CHILD_PROCESS_BEAT";
constexpr int DefaultTickMs = 500;

class Misbehaviour
{
public:
    explicit Misbehaviour(const QString &markerPath) : hungMarker(markerPath) {}
    ~Misbehaviour()
    {
        quitting = true;
        for (std::thread &thread : threads)
            thread.join();
        for (int fd : descriptors)
            ::close(fd);
    }

    void apply(const QString &command, int count, QTimer *beat)
    {
        if (command == QLatin1String("stopbeat")) {
            beat->stop();
        } else if (command == QLatin1String("hang")) {
            hang();
        } else if (command == QLatin1String("busy")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(count));
        } else if (command == QLatin1String("exit")) {
            // Queued: the first reading comes before the event loop runs.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
                                      Qt::QueuedConnection);
        } else if (command == QLatin1String("spawn") && !spawned) {
            spawned = spawnCopy();
        } else if (command == QLatin1String("alloc")) {
            while (int(memory.size()) < count)
                memory.emplace_back(size_t(1) << 20, char(1));
        } else if (command == QLatin1String("fds")) {
            while (int(descriptors.size()) < count)
                descriptors.push_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
        } else if (command == QLatin1String("threads")) {
            while (int(threads.size()) < count)
                threads.emplace_back([this] { idle(); });
        } else if (command == QLatin1String("burn") && !burning) {
            burning = true;
            threads.emplace_back([this] { burn(); });
        } else if (command == QLatin1String("ignoreterm")) {
            std::signal(SIGTERM, SIG_IGN);
        }
    }

private:
    // The process stays, its other threads run on, its event loop never turns again.
    void hang() const
    {
        QSaveFile marker(hungMarker);
        if (marker.open(QIODevice::WriteOnly))
            marker.commit();
        for (;;)
            ::pause();
    }

    static bool spawnCopy()
    {
        QProcess copy;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QString::fromLatin1(ControlDirVariable));
        copy.setProcessEnvironment(environment);
        copy.setProgram(QCoreApplication::applicationFilePath());
        copy.setArguments(QCoreApplication::arguments().mid(1));
        return copy.startDetached();
    }

    void idle()
    {
        while (!quitting)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

    void burn()
    {
        volatile unsigned long spin = 0;
        while (!quitting)
            spin = spin + 1;
    }

    const QString hungMarker;
    std::atomic<bool> quitting{false};
    bool spawned = false;
    bool burning = false;
    std::vector<std::vector<char>> memory;
    std::vector<int> descriptors;
    std::vector<std::thread> threads;
};

void writeArguments(const QString &dir, const QString &name)
{
    QSaveFile file(QStringLiteral("%1/%2.%3.args").arg(dir, name).arg(QCoreApplication::applicationPid()));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QCoreApplication::arguments().mid(1).join(QLatin1Char('\n')).toUtf8());
        file.commit();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString dir = qEnvironmentVariable(ControlDirVariable);
    const int tickMs = qEnvironmentVariableIntValue(TickVariable) > 0 ? qEnvironmentVariableIntValue(TickVariable)
                                                                       : DefaultTickMs;

    std::unique_ptr<QtSharedMemoryHeartBeatSender> tickSender;
    QTimer beat;
    if (qEnvironmentVariableIsSet(ProcessBeatVariable)) {
        QtSharedMemoryHeartBeatSender::StartProcessHeartBeat(name);
    } else {
        tickSender = std::make_unique<QtSharedMemoryHeartBeatSender>(name, false);
        tickSender->sendHeartBeat();
        QObject::connect(&beat, &QTimer::timeout, tickSender.get(), &QtSharedMemoryHeartBeatSender::sendHeartBeat);
        beat.start(tickMs);
    }

    Misbehaviour misbehaviour(QStringLiteral("%1/%2.%3.hung").arg(dir, name).arg(QCoreApplication::applicationPid()));
    QTimer control;
    const auto readControl = [&] {
        QFile file(QDir(dir).filePath(name + QStringLiteral(".control")));
        if (dir.isEmpty() || !file.open(QIODevice::ReadOnly))
            return;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray &line : lines) {
            const QList<QByteArray> words = line.simplified().split(' ');
            misbehaviour.apply(QString::fromUtf8(words.value(0)), words.value(1).toInt(), &beat);
        }
    };
    QObject::connect(&control, &QTimer::timeout, readControl);
    control.start(tickMs);
    readControl();
    // Written once the first control reading is in effect.
    if (!dir.isEmpty())
        writeArguments(dir, name);
    const int code = app.exec();
    QtSharedMemoryHeartBeatSender::StopProcessHeartBeat();
    return code;
}
