#pragma once

#include "kivoverwolfgameinfo.h"
#include "kivoverwolfmodedata.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

namespace KivQtCommonLib {
class SqliteDbService;
}

namespace Tavrimel {

// The game-event plug-ins' database ("overwolf/kivoverwolflocalcache.db3" in the shared data
// folder) loaded into memory: games with their events, the modes, each event's default mode and
// the user's choice of mode per game and event. The plug-ins own the tables; this side never
// creates one. GUI thread only.
class KivOverwolfCacheService : public QObject
{
    Q_OBJECT

public:
    explicit KivOverwolfCacheService(QObject *parent);
    ~KivOverwolfCacheService() override;

    // Runs the four loaders in order; the first failing one ends the load.
    bool loadCache();
    bool loadGameInfos(QString &error);
    bool loadEventInfos(QString &error);
    bool loadModeDatas(QString &error);
    bool loadGameEventModeDatas(QString &error);

    // Records stay owned by the service and live until the next load.
    KivOverwolfGameInfo *getGameInfo(int gameId) const;
    KivOverwolfModeData *getModeData(const QString &modeId) const;
    KivOverwolfModeData *getEventDefaultModeData(const QString &event) const;
    // The game's own choice when its mode exists, else the event's default mode; null for an
    // unknown game.
    KivOverwolfModeData *getGameEventModeData(int gameId, const QString &event) const;
    // Memory only.
    void setGameEventModeId(int gameId, const QString &event, const QString &modeId);

    // Ascending by id.
    QList<KivOverwolfGameInfo *> getGameInfos() const;
    QList<KivOverwolfModeData *> getModeDatas() const;

protected:
    KivQtCommonLib::SqliteDbService *dbService() const { return db.get(); }
    // Memory only: the event falls back to its default mode.
    void removeGameEventModeId(int gameId, const QString &event);

private:
    std::unique_ptr<KivQtCommonLib::SqliteDbService> db;
    QString folderPath;
    QString fileName;
    std::map<int, std::unique_ptr<KivOverwolfGameInfo>> games;
    std::map<QString, std::unique_ptr<KivOverwolfModeData>> modes;
    QMap<QString, QString> eventDefaultModes;
    QMap<int, QMap<QString, QString>> gameEventModes;
};

} // namespace Tavrimel
