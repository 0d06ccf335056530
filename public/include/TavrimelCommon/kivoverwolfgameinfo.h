#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace Tavrimel {

// One game the game-event plug-ins know, with its events and whether each one drives the lights.
class KivOverwolfGameInfo
{
public:
    KivOverwolfGameInfo(int gameId, const QString &gameName, const QString &gameDisplayName, bool installed);
    virtual ~KivOverwolfGameInfo() = default;

    // False for an event the game does not have.
    bool isEventEnabled(const QString &event) const;
    void setEventEnabled(const QString &event, bool enable);
    // Ascending by name.
    QStringList getEventNames(bool enabledOnly) const;

    bool isInstalled() const { return installed; }
    int getGameId() const { return gameId; }
    QString getGameName() const { return gameName; }
    QString getGameDisplayName() const { return gameDisplayName; }

private:
    QMap<QString, bool> events;
    int gameId = 0;
    QString gameName;
    QString gameDisplayName;
    bool installed = false;
};

} // namespace Tavrimel
