#pragma once

// Runs the daemon host KivDaemonService as a child process of a test and talks to it as the
// connection library does: JSON requests on its loopback endpoint, blocks in shared memory.

#include "sharedmemory/qtsharedmemoryhelper.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>

namespace KivTest {

class DaemonHost
{
public:
    DaemonHost() = default;
    DaemonHost(const DaemonHost &) = delete;
    DaemonHost &operator=(const DaemonHost &) = delete;
    ~DaemonHost() { stop(); }

    static QString program() { return QCoreApplication::applicationDirPath() + QStringLiteral("/KivDaemonService"); }

    // Starts the host with its data and settings folders under `home`; waits until it serves.
    // KIV_HOST_LOG=1 has it write its log (Resources/Logs/KivDaemonService beside the programs).
    bool start(const QString &home, const QStringList &args = {QStringLiteral("-e")}, int timeoutMs = 30000)
    {
        if (qEnvironmentVariableIntValue("KIV_HOST_LOG") == 1)
            enableLog(home + QStringLiteral("/config"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program(), args);
        if (!process.waitForStarted(timeoutMs)) {
            error = QStringLiteral("KivDaemonService did not start: ") + process.errorString();
            return false;
        }
        const QDeadlineTimer deadline(timeoutMs);
        QByteArray output;
        while (!output.contains("listening on")) {
            if (deadline.hasExpired() || !process.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1)))) {
                error = QStringLiteral("KivDaemonService did not serve: ") + QString::fromUtf8(output);
                return false;
            }
            output += process.readAllStandardOutput();
        }
        return true;
    }

    // SIGTERM; true when it ended by itself with code 0.
    bool stop(int timeoutMs = 30000)
    {
        if (process.state() == QProcess::NotRunning)
            return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        process.terminate();
        if (process.waitForFinished(timeoutMs))
            return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        error = QStringLiteral("KivDaemonService did not end in time");
        process.kill();
        process.waitForFinished(timeoutMs);
        return false;
    }

    QProcess &handle() { return process; }
    QString lastError() const { return error; }

    static QByteArray readBlock(const QString &name)
    {
        KivQtCommonLib::QtSharedMemoryHelper reader(name);
        QByteArray data;
        QString readError;
        reader.getSharedMemoryData(data, readError, true);
        return data;
    }

    // The nodes of the published topology, by did.
    static QMap<QString, QJsonObject> publishedTopology()
    {
        QMap<QString, QJsonObject> nodes;
        const QJsonArray array = QJsonDocument::fromJson(readBlock(QStringLiteral("KIV_GETTOPOlOGY")))
                                     .object()
                                     .value(QStringLiteral("nodes"))
                                     .toArray();
        for (const QJsonValue &node : array)
            nodes.insert(node.toObject().value(QStringLiteral("did")).toString(), node.toObject());
        return nodes;
    }

private:
    static void enableLog(const QString &configHome)
    {
        QDir().mkpath(configHome + QStringLiteral("/Tavrimel"));
        QFile settings(configHome + QStringLiteral("/Tavrimel/TavrimelHub.ini"));
        if (settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
            settings.write("[General]\nenableLog=1\n");
    }

    QProcess process;
    QString error;
};

// A client of the host's endpoint: one request, its reply matched by "id".
class DaemonClient
{
public:
    bool connectTo(const QString &endpoint, int timeoutMs = 5000)
    {
        const int colon = endpoint.lastIndexOf(QLatin1Char(':'));
        socket.connectToHost(endpoint.left(colon), quint16(endpoint.mid(colon + 1).toUInt()));
        return socket.waitForConnected(timeoutMs);
    }

    // Written out at once, so a caller that waits on something else does not hold it back.
    void send(const QByteArray &text)
    {
        socket.write(text);
        socket.flush();
    }

    QJsonObject request(QJsonObject request, int timeoutMs = 10000)
    {
        const int id = nextId++;
        request.insert(QStringLiteral("id"), id);
        send(QJsonDocument(request).toJson(QJsonDocument::Compact) + "\r\n");
        return reply(id, timeoutMs);
    }

    // The next reply with this id; an empty object on time-out.
    QJsonObject reply(int id, int timeoutMs = 10000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        for (;;) {
            for (int i = 0; i < lines.size(); ++i) {
                const QJsonObject object = QJsonDocument::fromJson(lines.at(i)).object();
                if (object.value(QStringLiteral("id")).toInt() == id) {
                    lines.removeAt(i);
                    return object;
                }
            }
            if (deadline.hasExpired() || !readMore(deadline))
                return QJsonObject();
        }
    }

    // Every complete line received, raw.
    QList<QByteArray> takeLines(int waitMs)
    {
        readMore(QDeadlineTimer(waitMs));
        return std::exchange(lines, {});
    }

    QTcpSocket &handle() { return socket; }

private:
    bool readMore(const QDeadlineTimer &deadline)
    {
        // An event loop run elsewhere may have read into the socket's buffer already.
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1))))
            return false;
        buffer += socket.readAll();
        for (int end = buffer.indexOf("\r\n"); end >= 0; end = buffer.indexOf("\r\n")) {
            lines.append(buffer.left(end));
            buffer.remove(0, end + 2);
        }
        return true;
    }

    QTcpSocket socket;
    QByteArray buffer;
    QList<QByteArray> lines;
    int nextId = 100;
};

} // namespace KivTest
