// Loading the game-event store, which every opening of the plug-in's option dialog waits for:
// 500 games of 40 events, 200 modes and 5,000 choices (--small: a tenth of each).

#include "kivoverwolfcacheservice.h"
#include "qtcommonlib.h"
#include "sqlscript.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// How much the store holds. Events come from a shared pool twice as large as eventsPerGame, so 40
// per game means 80 distinct events.
struct Size
{
    int games;
    int eventsPerGame;
    int modes;
    int choices;
};

// Rows with plausible spread: every event has a default mode, choices cycle over games and events.
bool fillStore(const QString &dbPath, const Size &size)
{
    if (!KivTest::runSqlScript(dbPath, QStringLiteral(OVERWOLF_SCHEMA)))
        return false;
    return KivTest::withSqliteFile(dbPath, [&](QSqlDatabase &db) {
        // One transaction for all rows. Outside of one, SQLite commits every insert separately,
        // and the full size has over 20,000 rows for the games' events alone.
        db.transaction();
        QSqlQuery query(db);
        const auto insert = [&query](const QString &sql, const QVariantList &values) {
            // A statement is prepared only when its text differs from the last one, so runs of
            // rows for one table reuse it. At full size the game loop prepares twice per game,
            // 1,000 times rather than 20,500.
            if (query.lastQuery() != sql)
                query.prepare(sql);
            for (int i = 0; i < values.size(); ++i)
                query.bindValue(i, values.at(i));
            return query.exec();
        };
        // Padded to three digits, so mode 7 becomes mode007. Every table that refers to a mode
        // goes through here, which keeps the keys equal.
        const auto modeId = [](int i) { return QStringLiteral("mode%1").arg(i, 3, 10, QLatin1Char('0')); };
        const auto eventName = [](int i) { return QStringLiteral("event_%1").arg(i); };
        bool ok = true;
        // After the first failed insert ok stays false and the remaining loops run without
        // touching the database.
        for (int m = 0; m < size.modes; ++m)
            ok = ok && insert(QStringLiteral("INSERT INTO modelist VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              {modeId(m), QStringLiteral("Mode %1").arg(m), QStringLiteral("logo_%1").arg(m), m == 0,
                               1 + m % 3, 0x10203 * m, 1700 + m * 20, 1 + m % 100,
                               QStringLiteral("0,1,500,1,16711680,100,500,2,2700,80")});
        // Modes are handed out in turn: at full size the 80 events use the first 80 of 200 modes,
        // with --small each of the 20 modes serves four events.
        for (int e = 0; e < size.eventsPerGame * 2; ++e)
            ok = ok && insert(QStringLiteral("INSERT INTO eventlist VALUES (?, ?)"), {eventName(e), modeId(e % size.modes)});
        for (int g = 0; g < size.games; ++g) {
            ok = ok && insert(QStringLiteral("INSERT INTO gamelist VALUES (?, ?, ?, ?)"),
                              {1000 + g, QStringLiteral("game%1").arg(g), QStringLiteral("Game Number %1").arg(g), g % 2});
            // Each game takes a window of the pool, shifted by one from the game before and
            // wrapping at its end: game 50 has event_50 to event_79, then event_0 to event_9.
            for (int e = 0; e < size.eventsPerGame; ++e)
                ok = ok && insert(QStringLiteral("INSERT INTO gameeventlist VALUES (?, ?, ?)"),
                                  {1000 + g, eventName((g + e) % (size.eventsPerGame * 2)), (g + e) % 3 != 0});
        }
        // The three columns step at different rates. At full size choice 501 belongs to game 1001,
        // event_21 and mode107.
        for (int c = 0; c < size.choices; ++c)
            ok = ok && insert(QStringLiteral("INSERT INTO gameeventmodelist VALUES (?, ?, ?)"),
                              {1000 + c % size.games, eventName(c % (size.eventsPerGame * 2)), modeId((c * 7) % size.modes)});
        // The statement is released before the commit, and the commit is left out when an insert
        // failed.
        query.finish();
        return ok && db.commit();
    });
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dataHome;
    // Set before the data path is asked for below, so that the store is built under the temporary
    // folder.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    QCoreApplication app(argc, argv);
    // Recognised only as the first argument.
    const bool small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
    const Size size = small ? Size{50, 40, 20, 500} : Size{500, 40, 200, 5000};
    // Odd counts, so the median is a real middle sample: index 10 of 21, index 2 of 5.
    const int rounds = small ? 5 : 21;

    const QString folder = KivQtCommonLib::pathCombine(KivQtCommonLib::getAppDataPath(), QStringLiteral("overwolf"));
    QDir().mkpath(folder);
    if (!fillStore(QDir(folder).filePath(QStringLiteral("kivoverwolflocalcache.db3")), size)) {
        std::fprintf(stderr, "cannot build the store\n");
        return 1;
    }

    Tavrimel::KivOverwolfCacheService store(nullptr);
    std::vector<double> ms;
    // One service object is used throughout, so the rounds after the first time a reload over data
    // already held.
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        if (!store.loadCache()) {
            std::fprintf(stderr, "loadCache failed\n");
            return 1;
        }
        ms.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    // The amounts read back stand beside the amounts written, so a load that got only part of the
    // store shows in the output.
    std::printf("store: %d games x %d events, %d modes, %d choices; loaded %d games, %d modes\n", size.games,
                size.eventsPerGame, size.modes, size.choices, store.getGameInfos().size(), store.getModeDatas().size());
    std::printf("hardware threads %d (the load runs on one)\n", QThread::idealThreadCount());
    std::printf("loadCache  median %.1f ms  (min %.1f, max %.1f; %d rounds; target: median under 100 ms at full size)\n",
                ms[ms.size() / 2], ms.front(), ms.back(), rounds);
    return 0;
}
