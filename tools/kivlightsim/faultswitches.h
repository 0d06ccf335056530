#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// The faults a simulated light can be told to show. All off by default.
struct FaultSwitches
{
    bool silent = false;        // answers nothing: no search reply, no UDP answer, no TCP answer
    bool ignoreEffects = false; // effect-mode commands get no answer and change nothing
    bool error = false;         // every UDP command and TCP request but a token request gets an error
    bool refuseTcp = false;     // the TCP port is closed and open connections are dropped
    bool tcpJoin = false;       // two TCP messages go out in one write
    bool tcpSplit = false;      // every TCP message goes out in two writes
    bool stale = false;         // commands are acknowledged but the state stays as it was

    // Sets one switch by name; false with an error text for an unknown name or a non-boolean value.
    bool set(const QString &name, const QJsonValue &value, QString *error);

    QJsonObject toJson() const;

    static QStringList names();
};
