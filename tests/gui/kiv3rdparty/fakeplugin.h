#pragma once

// The stand-in plug-in of the tests that watch a plug-in's heartbeat, with names of this test
// process only (heartbeat blocks are per user, and other tests may run at the same time).

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace PluginTest {

inline QString uniqueName(const char *name)
{
    return QStringLiteral("%1%2").arg(QLatin1String(name)).arg(QCoreApplication::applicationPid());
}

inline QString heartbeatName(const QString &name)
{
    return QStringLiteral("KIV_PLUGIN_HEARTBEAT_") + name;
}

// Ended with SIGKILL if the test left it running.
class FakePlugin
{
public:
    ~FakePlugin()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(10000);
        }
    }

    // Returns once the plug-in has written its first beat.
    // A sanitizer build on a loaded machine may take this long to start the plug-in.
    static constexpr int StartWaitMs = 60000;

    bool start(const QString &name)
    {
        process.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kivfakeplugin")),
                      {QStringLiteral("--name"), name});
        if (!process.waitForStarted(StartWaitMs))
            return false;
        QByteArray output;
        return QTest::qWaitFor([&] { return (output += process.readAllStandardOutput()).contains("beating"); }, StartWaitMs);
    }
    bool signal(int number) { return ::kill(static_cast<pid_t>(process.processId()), number) == 0; }
    // Sends the signal and waits for the plug-in to end.
    bool end(int number) { return signal(number) && process.waitForFinished(10000); }

    QProcess process;
};

} // namespace PluginTest
