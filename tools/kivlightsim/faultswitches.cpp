/*
 * Ties fault names to the boolean members of FaultSwitches in one table of member pointers.
 * Setting by name, the JSON form and the list of names all walk that table, so a switch missing
 * from it is unknown to all three.
 */
#include "faultswitches.h"

namespace {

struct Entry
{
    const char *name;
    bool FaultSwitches::*flag;
};

const Entry kEntries[] = {
    {"silent", &FaultSwitches::silent},       {"ignoreEffects", &FaultSwitches::ignoreEffects},
    {"error", &FaultSwitches::error},         {"refuseTcp", &FaultSwitches::refuseTcp},
    {"tcpJoin", &FaultSwitches::tcpJoin},     {"tcpSplit", &FaultSwitches::tcpSplit},
    {"stale", &FaultSwitches::stale},
};

} // namespace

bool FaultSwitches::set(const QString &name, const QJsonValue &value, QString *error)
{
    for (const Entry &entry : kEntries) {
        if (name != QLatin1String(entry.name))
            continue;
        // Only a JSON boolean passes: 1 or "true" is refused, and the switch keeps its value.
        if (!value.isBool()) {
            *error = QStringLiteral("fault %1 takes true or false").arg(name);
            return false;
        }
        this->*entry.flag = value.toBool();
        return true;
    }
    *error = QStringLiteral("unknown fault [%1]").arg(name);
    return false;
}

QJsonObject FaultSwitches::toJson() const
{
    QJsonObject out;
    for (const Entry &entry : kEntries)
        out.insert(QLatin1String(entry.name), this->*entry.flag);
    return out;
}

QStringList FaultSwitches::names()
{
    QStringList out;
    for (const Entry &entry : kEntries)
        out << QLatin1String(entry.name);
    return out;
}
