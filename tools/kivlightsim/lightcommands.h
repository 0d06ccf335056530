#pragma once

#include "lightstate.h"

#include <QJsonArray>
#include <QString>

struct CommandOutcome
{
    bool ok = true;
    QJsonArray result;
    QString error; // the light's error message when ok is false

    static CommandOutcome done() { return {true, QJsonArray{QStringLiteral("ok")}, QString()}; }
    static CommandOutcome answer(const QJsonArray &result) { return {true, result, QString()}; }
    static CommandOutcome failed(const QString &message) { return {false, QJsonArray(), message}; }
};

// The light's own handling of its methods: what each does to the state and what it answers.
// Session methods (tokens, keep-alives) belong to the UDP side, not here.
class LightCommands
{
public:
    static CommandOutcome apply(LightState &state, const QString &method, const QJsonArray &params);

    static bool isEffectMethod(const QString &method);

    static QString notSupported() { return QStringLiteral("method not supported"); }
    static QString invalidParams() { return QStringLiteral("invalid params"); }
};
