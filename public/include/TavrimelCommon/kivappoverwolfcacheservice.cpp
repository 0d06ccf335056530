/*
 * Writes a game's event settings to the database and then mirrors them into the loaded records, so
 * that later lookups agree with the tables without a reload. The base class supplies the lookups
 * and the database, and this class adds the rule that a default choice needs no row. One instance
 * is shared through a plain pointer: Init makes it, Get returns null before Init and after
 * Dispose, and Init does not itself load the cache.
 */
#include "kivappoverwolfcacheservice.h"

#include "database/sqlitedbservice.h"
#include "kivqtlogger.h"

namespace TavrimelApp {

namespace {

KivAppOverwolfCacheService *appInstance = nullptr;

} // namespace

KivAppOverwolfCacheService::KivAppOverwolfCacheService() : Tavrimel::KivOverwolfCacheService(nullptr) {}

KivAppOverwolfCacheService::~KivAppOverwolfCacheService() = default;

bool KivAppOverwolfCacheService::isDefaultChoice(const QString &event, const QString &modeId) const
{
    // An event without a default, or whose default mode is not loaded, matches nothing, so every
    // choice for it gets a row.
    const Tavrimel::KivOverwolfModeData *defaultMode = getEventDefaultModeData(event);
    return defaultMode && defaultMode->getModeId() == modeId;
}

bool KivAppOverwolfCacheService::updateGameEventSettings(int gameId, const QMap<QString, QString> &eventModes,
                                                         const QMap<QString, bool> &eventEnables)
{
    // An unknown game stops here, before a statement is built or memory is touched.
    Tavrimel::KivOverwolfGameInfo *game = getGameInfo(gameId);
    if (!game)
        return false;

    QList<KivQtCommonLib::DbStatement> deletes;
    QList<KivQtCommonLib::DbStatement> inserts;
    QList<KivQtCommonLib::DbStatement> updates;
    for (auto it = eventModes.cbegin(); it != eventModes.cend(); ++it) {
        // The old row goes whatever the new choice is. With two events of which one is set to its
        // default, this builds two deletes and one insert.
        deletes.append({QStringLiteral("DELETE FROM gameeventmodelist WHERE event = ? AND gameid = ?"),
                        {it.key(), gameId}});
        if (!isDefaultChoice(it.key(), it.value()))
            inserts.append({QStringLiteral("INSERT INTO gameeventmodelist (gameid, event, modeid) VALUES (?, ?, ?)"),
                            {gameId, it.key(), it.value()}});
    }
    for (auto it = eventEnables.cbegin(); it != eventEnables.cend(); ++it)
        updates.append({QStringLiteral("UPDATE gameeventlist SET enable = ? WHERE event = ? AND gameid = ?"),
                        {it.value() ? 1 : 0, it.key(), gameId}});

    // Deletes must run before inserts, otherwise the delete for an event would remove the row just
    // written for it.
    const QList<KivQtCommonLib::DbStatement> statements = deletes + inserts + updates;
    if (statements.isEmpty())
        return true;
    if (!dbService() || !dbService()->exec(statements, true)) {
        KIV_LOG_ERROR(QStringLiteral("updateGameEventSettings failed"));
        return false;
    }
    KIV_LOG_INFO(QStringLiteral("updateGameEventSettings succeed "));

    for (auto it = eventModes.cbegin(); it != eventModes.cend(); ++it) {
        // Nothing since the first loop has changed the defaults, so this test splits the events
        // exactly as the statements did.
        if (isDefaultChoice(it.key(), it.value()))
            removeGameEventModeId(gameId, it.key());
        else
            setGameEventModeId(gameId, it.key(), it.value());
    }
    for (auto it = eventEnables.cbegin(); it != eventEnables.cend(); ++it)
        game->setEventEnabled(it.key(), it.value());
    return true;
}

void InitKivAppOverwolfCacheService()
{
    if (!appInstance)
        appInstance = new KivAppOverwolfCacheService();
}

KivAppOverwolfCacheService *GetKivAppOverwolfCacheService()
{
    return appInstance;
}

void DisposeKivAppOverwolfCacheService()
{
    delete appInstance;
    // Clearing the pointer lets a later Init build a new instance instead of keeping a deleted
    // one.
    appInstance = nullptr;
}

} // namespace TavrimelApp
