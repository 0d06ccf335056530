/*
 * Starts the host as a child process, waits until its standard output announces that it is
 * listening, and ends it through stop() or the destructor. After a failed start() the process may
 * still be running, and the same stop() cleans it up.
 */
#pragma once

// Runs the daemon host KivDaemonService on the daemon's side of the test LAN, with its data
// and settings folders inside `home`.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

class DaemonHost
{
public:
    ~DaemonHost() { stop(); }

    bool start(const QString &home, int timeoutMs = 30000)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        process.setProcessEnvironment(env);
        // Errors go straight to the test's stderr, while stdout stays readable for the loop below.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/KivDaemonService"),
                      {QStringLiteral("-e")});
        const QDeadlineTimer deadline(timeoutMs);
        QByteArray output;
        // Output is accumulated because the phrase may arrive split over two reads.
        while (!output.contains("listening on")) {
            // The wait is at least 1 ms, even if the time runs out between the two checks.
            if (deadline.hasExpired() || !process.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1))))
                return false;
            output += process.readAllStandardOutput();
        }
        return true;
    }

    // Ends the host as its supervisor would; true when it ended cleanly.
    bool stop(int timeoutMs = 20000)
    {
        // Lets the destructor follow an explicit stop() without harm.
        if (process.state() == QProcess::NotRunning)
            return true;
        process.terminate();
        if (process.waitForFinished(timeoutMs))
            return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        // Reached only after the polite request timed out; the result is false even if the kill
        // works, and the call can take twice timeoutMs.
        process.kill();
        process.waitForFinished(timeoutMs);
        return false;
    }

private:
    QProcess process;
};
