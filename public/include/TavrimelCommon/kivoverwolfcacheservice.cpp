/*
 * Loads the game-event tables into maps once and answers lookups from memory afterwards. The load
 * opens the database, runs the four loaders in turn and closes it again; each loader clears its
 * own map and refills it from one query. A lookup for a game's event starts at the game's own
 * choice, falls back to the event's default and ends at a mode record, with null where the chain
 * breaks. The maps own the records, so pointers handed out are borrowed and a reload makes them
 * dangle.
 */
#include "kivoverwolfcacheservice.h"

#include "database/sqlitedbservice.h"
#include "kivqtlogger.h"
#include "qtcommonlib.h"

#include <QDir>

namespace Tavrimel {

namespace {

const QString DbFolderName = QStringLiteral("overwolf");
const QString DbFileName = QStringLiteral("kivoverwolflocalcache.db3");

// Sets the loader's error text from its outcome; an exception counts as failure.
template <typename Load>
bool runLoader(const char *name, QString &error, Load &&load)
{
    // Each loader overwrites the text, so after a failed load it names the loader that stopped it,
    // such as "loadModeDatas failed ".
    try {
        const bool ok = load();
        error = QStringLiteral("%1 %2 ").arg(QLatin1String(name), ok ? QLatin1String("succeed") : QLatin1String("failed"));
        return ok;
    } catch (...) {
        error = QStringLiteral("%1 fatal ").arg(QLatin1String(name));
        return false;
    }
}

// One modelist row; the parameter comes only from the columns its type needs.
std::unique_ptr<KivOverwolfModeData> readModeRow(const QMap<QString, QVariant> &row)
{
    auto mode = std::make_unique<KivOverwolfModeData>();
    mode->setModeId(row.value(QStringLiteral("modeid")).toString());
    mode->setModeName(row.value(QStringLiteral("modename")).toString());
    mode->setModeLogo(row.value(QStringLiteral("modelogo")).toString());
    mode->setDefault(row.value(QStringLiteral("defaultmode")).toBool());

    // Tells a missing column from one holding zero, because value() alone would give 0 for both.
    const auto has = [&row](const char *column) { return row.contains(QLatin1String(column)); };
    const auto number = [&row](const char *column) { return row.value(QLatin1String(column)).toUInt(); };
    switch (row.value(QStringLiteral("modetype")).toInt()) {
    case TavrimelParamInfo::ParamMode_Rgb:
        // Colour and brightness are set together or not at all. The cast keeps the low 8 bits of
        // the brightness, so 100 stays 100 while 300 would become 44.
        if (has("rgb") && has("bright"))
            mode->setParam_rgb(number("rgb"), static_cast<uint8_t>(number("bright")));
        break;
    case TavrimelParamInfo::ParamMode_Ct:
        if (has("ct") && has("bright"))
            mode->setParam_ct(number("ct"), static_cast<uint8_t>(number("bright")));
        break;
    case TavrimelParamInfo::ParamMode_Cf:
        if (has("cf"))
            mode->setParam_cf(row.value(QStringLiteral("cf")).toString());
        break;
    // A type not handled here still yields a mode with its id, name, logo and default flag; only
    // the parameter is left as constructed.
    default:
        break;
    }
    return mode;
}

} // namespace

KivOverwolfCacheService::KivOverwolfCacheService(QObject *parent)
    : QObject(parent),
      folderPath(KivQtCommonLib::pathCombine(KivQtCommonLib::getAppDataPath(), DbFolderName)),
      fileName(DbFileName)
{
    // The header declares db ahead of both paths, so it is built here, once they have their
    // values. In the initializer list it would be made first, from strings not yet constructed.
    db = std::make_unique<KivQtCommonLib::SqliteDbService>(folderPath, fileName);
}

KivOverwolfCacheService::~KivOverwolfCacheService() = default;

bool KivOverwolfCacheService::loadCache()
{
    // A failed mkpath is only logged; the connection check below decides whether the load goes on.
    if (!QDir(folderPath).exists() && !QDir().mkpath(folderPath))
        KIV_LOG_ERROR(QStringLiteral("KivOverwolfCacheService load cache failed\uFF1Amkdir[%1] failed").arg(folderPath));

    bool ok = false;
    // Stays empty when the connection fails, since no loader has run by then.
    QString error;
    try {
        // The && chain skips the loaders after a failure, and the map of a skipped loader keeps
        // what it held before.
        ok = db->isDbConnect(false) && loadGameInfos(error) && loadEventInfos(error) && loadModeDatas(error)
             && loadGameEventModeDatas(error);
        if (ok)
            KIV_LOG_INFO(QStringLiteral("KivOverwolfCacheService load cache [succeed]"));
        else
            KIV_LOG_ERROR(QStringLiteral("KivOverwolfCacheService load cache failed\uFF1A%1").arg(error));
    } catch (...) {
        // The loaders turn their own exceptions into a false result, so this handler covers what
        // is thrown outside them, such as while connecting.
        KIV_LOG_ERROR(QStringLiteral("KivOverwolfCacheService load cache failed"));
        ok = false;
    }
    // Reached on success, failure and exception alike, because the handler above does not rethrow.
    db->closeDb();
    return ok;
}

bool KivOverwolfCacheService::loadGameInfos(QString &error)
{
    games.clear();
    return runLoader("loadGameInfos", error, [this] {
        // The join gives one row per game and event, so a game without a row in gameeventlist is
        // not loaded at all. The 6 passed to execQuery matches the six columns selected here and
        // must change with them.
        const QString sql = QStringLiteral("SELECT g.%1, g.%2, g.%3, g.%4, e.%5, e.%6 FROM %7 g, %8 e WHERE g.%1 = e.%1")
                                .arg(QStringLiteral("gameid"), QStringLiteral("gamename"),
                                     QStringLiteral("gamedisplayname"), QStringLiteral("gameinstalled"),
                                     QStringLiteral("event"), QStringLiteral("enable"), QStringLiteral("gamelist"),
                                     QStringLiteral("gameeventlist"));
        QList<QList<QVariant>> rows;
        if (!db->execQuery(sql, rows, 6, true))
            return false;
        for (const QList<QVariant> &row : qAsConst(rows)) {
            const int gameId = row.at(0).toInt();
            // The first row of a game creates its record and later rows only add events: three
            // rows for one game id give one record with three events.
            auto &game = games[gameId];
            if (!game)
                game = std::make_unique<KivOverwolfGameInfo>(gameId, row.at(1).toString(), row.at(2).toString(),
                                                             row.at(3).toBool());
            game->setEventEnabled(row.at(4).toString(), row.at(5).toBool());
        }
        return true;
    });
}

bool KivOverwolfCacheService::loadEventInfos(QString &error)
{
    eventDefaultModes.clear();
    return runLoader("loadEventInfos", error, [this] {
        const QString sql = QStringLiteral("SELECT %1, %2 FROM %3")
                                .arg(QStringLiteral("event"), QStringLiteral("defaultmode"), QStringLiteral("eventlist"));
        QList<QList<QVariant>> rows;
        if (!db->execQuery(sql, rows, 2, true))
            return false;
        for (const QList<QVariant> &row : qAsConst(rows)) {
            const QString event = row.at(0).toString();
            // With duplicate rows for an event the first one wins.
            if (!eventDefaultModes.contains(event))
                eventDefaultModes.insert(event, row.at(1).toString());
        }
        return true;
    });
}

bool KivOverwolfCacheService::loadModeDatas(QString &error)
{
    modes.clear();
    return runLoader("loadModeDatas", error, [this] {
        // Rows come keyed by column name, which is what lets readModeRow check whether a column is
        // there.
        QList<QMap<QString, QVariant>> rows;
        if (!db->execQueryAllColumn(QStringLiteral("modelist"), rows, true))
            return false;
        for (const QMap<QString, QVariant> &row : qAsConst(rows)) {
            std::unique_ptr<KivOverwolfModeData> mode = readModeRow(row);
            const QString id = mode->getModeId();
            // Unlike the event defaults, a repeated mode id replaces the earlier record, so the
            // last row wins.
            modes[id] = std::move(mode);
        }
        return true;
    });
}

bool KivOverwolfCacheService::loadGameEventModeDatas(QString &error)
{
    gameEventModes.clear();
    return runLoader("loadGameEventModeDatas", error, [this] {
        const QString sql = QStringLiteral("SELECT %1, %2, %3 FROM %4")
                                .arg(QStringLiteral("gameid"), QStringLiteral("event"), QStringLiteral("modeid"),
                                     QStringLiteral("gameeventmodelist"));
        QList<QList<QVariant>> rows;
        if (!db->execQuery(sql, rows, 3, true))
            return false;
        // Rows are kept without checking that the game or the mode exists; getGameEventModeData
        // makes both checks when it reads them.
        for (const QList<QVariant> &row : qAsConst(rows))
            gameEventModes[row.at(0).toInt()].insert(row.at(1).toString(), row.at(2).toString());
        return true;
    });
}

KivOverwolfGameInfo *KivOverwolfCacheService::getGameInfo(int gameId) const
{
    const auto it = games.find(gameId);
    return it == games.end() ? nullptr : it->second.get();
}

KivOverwolfModeData *KivOverwolfCacheService::getModeData(const QString &modeId) const
{
    const auto it = modes.find(modeId);
    return it == modes.end() ? nullptr : it->second.get();
}

// Goes from event to mode id to record, and gives null when the event has no default or its
// default mode was not loaded.
KivOverwolfModeData *KivOverwolfCacheService::getEventDefaultModeData(const QString &event) const
{
    const auto it = eventDefaultModes.constFind(event);
    return it == eventDefaultModes.constEnd() ? nullptr : getModeData(it.value());
}

KivOverwolfModeData *KivOverwolfCacheService::getGameEventModeData(int gameId, const QString &event) const
{
    if (!getGameInfo(gameId))
        return nullptr;
    const auto game = gameEventModes.constFind(gameId);
    if (game != gameEventModes.constEnd()) {
        const auto choice = game.value().constFind(event);
        if (choice != game.value().constEnd()) {
            // A choice naming a mode that is not loaded is passed over rather than returned as
            // null. If a game chose "m7" and modelist has no "m7", the event's default is used.
            if (KivOverwolfModeData *mode = getModeData(choice.value()))
                return mode;
        }
    }
    return getEventDefaultModeData(event);
}

void KivOverwolfCacheService::setGameEventModeId(int gameId, const QString &event, const QString &modeId)
{
    // Creates the game's inner map on first use and replaces an earlier choice for the same event.
    // The mode id is not checked here.
    gameEventModes[gameId].insert(event, modeId);
}

void KivOverwolfCacheService::removeGameEventModeId(int gameId, const QString &event)
{
    // Uses find rather than operator[], so that removing from a game without choices does not add
    // an empty entry for it.
    const auto game = gameEventModes.find(gameId);
    if (game != gameEventModes.end())
        game.value().remove(event);
}

QList<KivOverwolfGameInfo *> KivOverwolfCacheService::getGameInfos() const
{
    // The list is a fresh copy, but its pointers still belong to the map.
    QList<KivOverwolfGameInfo *> list;
    for (const auto &entry : games)
        list.append(entry.second.get());
    return list;
}

QList<KivOverwolfModeData *> KivOverwolfCacheService::getModeDatas() const
{
    QList<KivOverwolfModeData *> list;
    for (const auto &entry : modes)
        list.append(entry.second.get());
    return list;
}

} // namespace Tavrimel
