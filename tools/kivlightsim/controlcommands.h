#pragma once

#include <QJsonObject>

class LightFleet;

// The run-time control requests: one JSON object in, one JSON object out.
class ControlCommands
{
public:
    explicit ControlCommands(LightFleet &fleet)
        : fleet(fleet)
    {
    }

    // The answer carries the request's "id", "ok", and "error" or the data asked for.
    // `quit` is set when the request asks the simulator to end.
    QJsonObject handle(const QJsonObject &request, bool *quit);

private:
    QJsonObject run(const QString &cmd, const QJsonObject &request, bool *quit, QString *error);

    LightFleet &fleet;
};
