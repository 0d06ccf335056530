#pragma once

// Runs the simulated lights (kivlightsim) on the lights' side of the test LAN and talks to
// them over their control channel (JSON lines on the process's stdin and stdout).
//
//   KivTest::LightSimulator lights;
//   QVERIFY2(lights.start({"--lights", "3"}, tempDir.path()), qPrintable(lights.lastError()));
//   lights.setFault("10.77.0.11", "silent");
//   QJsonObject state = lights.state(0);          // by index, address or device id
//   QJsonArray seen = lights.records("10.77.0.11"); // every message the light received

#include "testlan.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>
#include <limits>

namespace KivTest {

class LightSimulator
{
public:
    LightSimulator() = default;
    LightSimulator(const LightSimulator &) = delete;
    LightSimulator &operator=(const LightSimulator &) = delete;
    ~LightSimulator() { stop(); }

    static QString program() { return QCoreApplication::applicationDirPath() + QStringLiteral("/kivlightsim"); }

    // Starts the simulator with `args` (its command line, see kivlightsim --help) and, when
    // `recordsFolder` is given, its record files there; waits until every light listens.
    bool start(const QStringList &args, const QString &recordsFolder = QString(), int timeoutMs = 60000)
    {
        QStringList all = args;
        recordsDir = recordsFolder;
        if (!recordsFolder.isEmpty())
            all << QStringLiteral("--records") << recordsFolder;
        // Its diagnostics (and any sanitizer report) go to the test's own output.
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        startOnLightsSide(process, program(), all);
        if (!process.waitForStarted(timeoutMs)) {
            error = QStringLiteral("kivlightsim did not start: ") + process.errorString();
            return false;
        }
        QJsonObject line;
        if (!readLine(&line, QDeadlineTimer(timeoutMs)))
            return false;
        if (line.value(QStringLiteral("event")).toString() != QLatin1String("ready")) {
            error = QStringLiteral("kivlightsim: unexpected first line ") + toText(line);
            return false;
        }
        lightCount = line.value(QStringLiteral("lights")).toInt();
        return true;
    }

    // Sends one control request and returns its answer (an empty object on failure, see lastError).
    QJsonObject request(QJsonObject command, int timeoutMs = 20000)
    {
        const qint64 id = nextId++;
        command.insert(QStringLiteral("id"), id);
        process.write(QJsonDocument(command).toJson(QJsonDocument::Compact) + '\n');
        const QDeadlineTimer deadline(timeoutMs);
        QJsonObject answer;
        while (readLine(&answer, deadline)) {
            if (qint64(answer.value(QStringLiteral("id")).toDouble()) != id)
                continue;
            if (!answer.value(QStringLiteral("ok")).toBool())
                error = answer.value(QStringLiteral("error")).toString();
            return answer;
        }
        return QJsonObject();
    }

    bool ok(const QJsonObject &command) { return request(command).value(QStringLiteral("ok")).toBool(); }

    // `light` is an index, an address or a device id; an undefined value means every light.
    bool setFault(const QJsonValue &light, const QString &fault, bool on = true)
    {
        QJsonObject command{{QStringLiteral("cmd"), QStringLiteral("fault")},
                            {QStringLiteral("fault"), fault},
                            {QStringLiteral("value"), on}};
        if (!light.isUndefined())
            command.insert(QStringLiteral("light"), light);
        return ok(command);
    }

    bool clearFaults()
    {
        for (const char *fault : {"silent", "ignoreEffects", "error", "refuseTcp", "tcpJoin", "tcpSplit", "stale"}) {
            if (!setFault(QJsonValue(QJsonValue::Undefined), QString::fromLatin1(fault), false))
                return false;
        }
        return true;
    }

    bool move(const QJsonValue &light, const QString &address, int port)
    {
        return ok(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("move")},
                              {QStringLiteral("light"), light},
                              {QStringLiteral("address"), address},
                              {QStringLiteral("port"), port}});
    }

    // Changes properties as the light itself would (its peers get a "props" notification).
    bool setProperties(const QJsonValue &light, const QJsonObject &props)
    {
        return ok(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("set")},
                              {QStringLiteral("light"), light},
                              {QStringLiteral("props"), props}});
    }

    QJsonObject state(const QJsonValue &light) { return lightRequest(QStringLiteral("state"), light).value(QStringLiteral("state")).toObject(); }

    // did, address, port, model, support, name, token, tcpConnections, faults, records (file path).
    QJsonObject describe(const QJsonValue &light) { return lightRequest(QStringLiteral("state"), light).value(QStringLiteral("light")).toObject(); }

    // Records from index `from` on: {"time", "via", "from", "message", "reply", "index"}.
    QJsonArray records(const QJsonValue &light, int from = 0)
    {
        QJsonObject command{{QStringLiteral("cmd"), QStringLiteral("records")},
                            {QStringLiteral("light"), light},
                            {QStringLiteral("from"), from}};
        return request(command).value(QStringLiteral("records")).toArray();
    }

    // The index the light's next record will get.
    int recordCount(const QJsonValue &light)
    {
        QJsonObject command{{QStringLiteral("cmd"), QStringLiteral("records")},
                            {QStringLiteral("light"), light},
                            {QStringLiteral("from"), std::numeric_limits<int>::max()}};
        return request(command).value(QStringLiteral("next")).toInt();
    }

    // Waits until the light has a record from index `from` on that `match` accepts; returns it
    // (empty on time-out).
    QJsonObject waitForRecord(const QJsonValue &light, const std::function<bool(const QJsonObject &)> &match,
                              int from = 0, int timeoutMs = 10000)
    {
        const QDeadlineTimer deadline(timeoutMs);
        do {
            const QJsonArray seen = records(light, from);
            for (const QJsonValue &record : seen) {
                if (match(record.toObject()))
                    return record.toObject();
                from = record.toObject().value(QStringLiteral("index")).toInt() + 1;
            }
            QThread::msleep(20);
        } while (!deadline.hasExpired());
        error = QStringLiteral("no matching record");
        return QJsonObject();
    }

    QString recordFile(const QString &did) const { return QDir(recordsDir).filePath(did + QStringLiteral(".jsonl")); }

    int lights() const { return lightCount; }
    QString lastError() const { return error; }

    // Asks the simulator to end; true when it ended by itself with code 0 (a sanitizer report
    // at exit makes it false).
    bool stop(int timeoutMs = 20000)
    {
        if (process.state() == QProcess::NotRunning)
            return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        process.write("{\"cmd\":\"quit\"}\n");
        process.closeWriteChannel();
        if (process.waitForFinished(timeoutMs))
            return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        error = QStringLiteral("kivlightsim did not end in time");
        process.kill();
        process.waitForFinished(timeoutMs);
        return false;
    }

private:
    static QString toText(const QJsonObject &object)
    {
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }

    QJsonObject lightRequest(const QString &cmd, const QJsonValue &light)
    {
        return request(QJsonObject{{QStringLiteral("cmd"), cmd}, {QStringLiteral("light"), light}});
    }

    bool readLine(QJsonObject *out, const QDeadlineTimer &deadline)
    {
        for (;;) {
            const int end = buffer.indexOf('\n');
            if (end >= 0) {
                const QByteArray line = buffer.left(end);
                buffer.remove(0, end + 1);
                const QJsonDocument doc = QJsonDocument::fromJson(line);
                if (!doc.isObject()) {
                    error = QStringLiteral("kivlightsim wrote a line that is not JSON: ") + QString::fromUtf8(line);
                    return false;
                }
                *out = doc.object();
                return true;
            }
            if (process.state() == QProcess::NotRunning || deadline.hasExpired()
                || !process.waitForReadyRead(int(qMax<qint64>(deadline.remainingTime(), 1)))) {
                buffer += process.readAllStandardOutput();
                if (buffer.contains('\n'))
                    continue;
                error = process.state() == QProcess::NotRunning
                            ? QStringLiteral("kivlightsim ended with code %1").arg(process.exitCode())
                            : QStringLiteral("kivlightsim did not answer in time");
                return false;
            }
            buffer += process.readAllStandardOutput();
        }
    }

    QProcess process;
    QByteArray buffer;
    QString recordsDir;
    QString error;
    qint64 nextId = 1;
    int lightCount = 0;
};

} // namespace KivTest
