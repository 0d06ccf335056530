/*
 * Turns a control request into calls on the fleet or on one of its lights and builds the answer.
 * run() first serves the requests that need no single light, then looks the light up, then serves
 * the ones that act on it. It reports failure through the error text alone, from which handle()
 * derives "ok".
 */
#include "controlcommands.h"

#include "lightfleet.h"
#include "simulatedlight.h"

#include <QHostAddress>
#include <QJsonArray>

QJsonObject ControlCommands::handle(const QJsonObject &request, bool *quit)
{
    QString error;
    QJsonObject answer = run(request.value(QStringLiteral("cmd")).toString(), request, quit, &error);
    answer.insert(QStringLiteral("ok"), error.isEmpty());
    if (!error.isEmpty())
        answer.insert(QStringLiteral("error"), error);
    if (request.contains(QStringLiteral("id")))
        answer.insert(QStringLiteral("id"), request.value(QStringLiteral("id")));
    return answer;
}

QJsonObject ControlCommands::run(const QString &cmd, const QJsonObject &request, bool *quit, QString *error)
{
    if (cmd == QLatin1String("lights")) {
        QJsonArray lights;
        for (const SimulatedLight *light : fleet.lights())
            lights.append(light->describe());
        return QJsonObject{{QStringLiteral("lights"), lights}};
    }
    if (cmd == QLatin1String("quit")) {
        *quit = true;
        return QJsonObject();
    }
    const QJsonValue ref = request.value(QStringLiteral("light"));
    // A fault without "light" goes to the whole fleet, so it has to be caught before the lookup
    // below, which would refuse it. A missing "value" means true.
    if (cmd == QLatin1String("fault") && ref.isUndefined()) {
        const QString name = request.value(QStringLiteral("fault")).toString();
        const QJsonValue value = request.value(QStringLiteral("value")).isUndefined() ? QJsonValue(true)
                                                                                      : request.value(QStringLiteral("value"));
        for (SimulatedLight *light : fleet.lights()) {
            // The first refusal ends the loop; nothing here takes the fault back from the lights
            // before it.
            if (!light->setFault(name, value, error))
                break;
        }
        return QJsonObject();
    }
    SimulatedLight *light = fleet.find(ref);
    if (!light) {
        *error = QStringLiteral("unknown light");
        return QJsonObject();
    }
    if (cmd == QLatin1String("state"))
        return QJsonObject{{QStringLiteral("light"), light->describe()}, {QStringLiteral("state"), light->stateJson()}};
    if (cmd == QLatin1String("records")) {
        int next = 0;
        // Kept apart from building the answer because the call also fills `next`, which the answer
        // then carries.
        const QJsonArray records = light->records(request.value(QStringLiteral("from")).toInt(0), &next);
        return QJsonObject{{QStringLiteral("records"), records}, {QStringLiteral("next"), next}};
    }
    if (cmd == QLatin1String("fault")) {
        const QJsonValue value = request.value(QStringLiteral("value"));
        light->setFault(request.value(QStringLiteral("fault")).toString(), value.isUndefined() ? QJsonValue(true) : value,
                        error);
        return QJsonObject();
    }
    if (cmd == QLatin1String("set")) {
        light->setOwnProperties(request.value(QStringLiteral("props")).toObject(), error);
        return QJsonObject();
    }
    if (cmd == QLatin1String("move")) {
        // What the request leaves out keeps its present value, so a request with only "port" moves
        // the light to another port on the same address.
        const QHostAddress address(request.value(QStringLiteral("address")).toString(light->address().toString()));
        const int port = request.value(QStringLiteral("port")).toInt(light->port());
        // The port is checked as an int, before the cast: 65537 would otherwise become port 1.
        if (address.protocol() != QAbstractSocket::IPv4Protocol || port < 1 || port > 65535)
            *error = QStringLiteral("move needs an IPv4 \"address\" and a \"port\" from 1 to 65535");
        else
            light->moveTo(address, quint16(port), error);
        return QJsonObject();
    }
    *error = QStringLiteral("unknown cmd [%1]").arg(cmd);
    return QJsonObject();
}
