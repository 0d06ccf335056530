/*
 * Holds one game's names, its installed flag and an on/off flag per event, which the cache service
 * fills row by row while loading and changes after a successful save.
 */
#include "kivoverwolfgameinfo.h"

namespace Tavrimel {

KivOverwolfGameInfo::KivOverwolfGameInfo(int gameId, const QString &gameName, const QString &gameDisplayName,
                                         bool installed)
    : gameId(gameId), gameName(gameName), gameDisplayName(gameDisplayName), installed(installed)
{
}

bool KivOverwolfGameInfo::isEventEnabled(const QString &event) const
{
    // An event never set reads as disabled, and asking does not add it.
    return events.value(event, false);
}

void KivOverwolfGameInfo::setEventEnabled(const QString &event, bool enable)
{
    events.insert(event, enable);
}

QStringList KivOverwolfGameInfo::getEventNames(bool enabledOnly) const
{
    QStringList names;
    for (auto it = events.cbegin(); it != events.cend(); ++it) {
        // With "kill" on and "death" off, enabledOnly gives just "kill"; without it both are
        // listed.
        if (!enabledOnly || it.value())
            names.append(it.key());
    }
    return names;
}

} // namespace Tavrimel
