// The game-event store on a real SQLite file built from the fixture scripts: what loading makes
// of the tables, the lookups with their fallbacks, saving the user's choices, and failures.

#include "kivappoverwolfcacheservice.h"
#include "qtcommonlib.h"
#include "sqlscript.h"
#include "testfiles.h"

#include <QDir>
#include <QtTest>

#include <memory>

using namespace Tavrimel;
using namespace TavrimelApp;

using EventModes = QMap<QString, QString>;
using EventEnables = QMap<QString, bool>;

namespace {

// The text holds a single quote, double quotes, a semicolon and a comment mark, each of which
// changes an SQL statement when pasted in unescaped. The fixture must give game 104 an event with
// exactly this name, because quotedNamesRoundTrip() looks it up before it saves.
const QString Quoted = QStringLiteral("it's \"on\"; --");

// The scripts are read from the source tree, so KIV_SOURCE_DIR has to be set when the test runs.
QString fixturePath(const char *name)
{
    return QDir(qEnvironmentVariable("KIV_SOURCE_DIR")).filePath(QStringLiteral("tests/public/include/TavrimelCommon/")
                                                                 + QLatin1String(name));
}

// init() deletes this folder with everything in it, so the application data path must not be a
// real user's while these tests run.
QString storeFolder()
{
    return KivQtCommonLib::pathCombine(KivQtCommonLib::getAppDataPath(), QStringLiteral("overwolf"));
}

// The tests write and read this file directly while the store opens it by itself, so folder and
// file name must stay the same as the store's.
QString dbPath()
{
    return QDir(storeFolder()).filePath(QStringLiteral("kivoverwolflocalcache.db3"));
}

// The mode id an event of a game triggers, or "-" for none.
QString lookup(const KivOverwolfCacheService &store, int gameId, const QString &event)
{
    const KivOverwolfModeData *mode = store.getGameEventModeData(gameId, event);
    return mode ? mode->getModeId() : QStringLiteral("-");
}

// Reads the table past the store, one "event|modeid" string per row, so a save is checked against
// the file and not against the store's memory. Sorting by both columns gives duplicate events a
// fixed order.
QStringList choiceRows(int gameId)
{
    return KivTest::sqlRows(dbPath(), QStringLiteral("SELECT event, modeid FROM gameeventmodelist WHERE gameid = %1 "
                                                     "ORDER BY event, modeid")
                                          .arg(gameId));
}

// Sorting by the flag as well makes the two "kill" rows of game 101 come out as "kill|0", "kill|1"
// whatever order they were inserted in.
QStringList enableRows(int gameId)
{
    return KivTest::sqlRows(dbPath(), QStringLiteral("SELECT event, enable FROM gameeventlist WHERE gameid = %1 "
                                                     "ORDER BY event, enable")
                                          .arg(gameId));
}

// Each call gives a store of its own, apart from the application-wide instance that
// applicationInstance() tests. A second store on the same file therefore shows what was really
// written.
std::unique_ptr<KivAppOverwolfCacheService> newStore()
{
    return std::make_unique<KivAppOverwolfCacheService>();
}

} // namespace

// Most tests load a store, change something through it or behind its back in the file, then
// compare the store, the raw rows and often a second, newly loaded store.
class TestOverwolfStore : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before every test function and every data row, so dropped tables, triggers
    // and saved choices never reach the next case. The schema script has to run first, as the
    // fixture fills its tables.
    void init()
    {
        QDir(storeFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(storeFolder()));
        QString error;
        QVERIFY2(KivTest::runSqlScript(dbPath(), fixturePath("overwolf_schema.sql"), &error), qPrintable(error));
        QVERIFY2(KivTest::runSqlScript(dbPath(), fixturePath("overwolf_fixture.sql"), &error), qPrintable(error));
    }

    // A lookup takes the game's own choice if that mode exists, then the event's default, then
    // nothing. For game 101, "victory" has the choice "gone", which is no loaded mode, so the
    // default "flow" answers. The default counts only for an event the game has: "kill" defaults
    // to "red", yet games 999 and 103 get none.
    void lookups_data()
    {
        QTest::addColumn<int>("gameId");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("modeId");
        QTest::newRow("own choice") << 101 << "death" << "warm";
        QTest::newRow("own choice naming a missing mode: default") << 101 << "victory" << "flow";
        QTest::newRow("no choice: first eventlist row's default") << 101 << "kill" << "red";
        // Game 102 has the rows "kill|blue" and "kill|warm"; the one read last overwrites the
        // other.
        QTest::newRow("two choice rows: the later") << 102 << "kill" << "warm";
        QTest::newRow("default naming a missing mode") << 102 << "bomb" << "-";
        QTest::newRow("unknown game, known event") << 999 << "kill" << "-";
        QTest::newRow("game without events") << 103 << "kill" << "-";
        QTest::newRow("unknown event") << 101 << "nothing" << "-";
    }

    void lookups()
    {
        QFETCH(int, gameId);
        QFETCH(QString, event);
        QFETCH(QString, modeId);
        auto store = newStore();
        QVERIFY(store->loadCache());
        QCOMPARE(lookup(*store, gameId, event), modeId);
    }

    void loadedRecords()
    {
        auto store = newStore();
        QVERIFY(store->loadCache());

        QList<int> ids;
        for (const KivOverwolfGameInfo *game : store->getGameInfos())
            ids << game->getGameId();
        // The ids come out in ascending order. Game 103, the one without events in lookups_data(),
        // is not among the loaded games.
        QCOMPARE(ids, (QList<int>{101, 102, 104}));
        const KivOverwolfGameInfo *game = store->getGameInfo(101);
        QCOMPARE(game->getGameName(), QStringLiteral("league:legends"));
        QCOMPARE(game->getGameDisplayName(), QStringLiteral("League: Legends"));
        QVERIFY(game->isInstalled());
        QVERIFY(!store->getGameInfo(102)->isInstalled());
        // False lists every event of the game and true only the enabled ones. "kill" has two rows
        // in the table but appears once.
        QCOMPARE(game->getEventNames(false), (QStringList{"death", "kill", "victory"}));
        // The later of the two "kill" rows holds.
        QCOMPARE(game->getEventNames(true), QStringList{"victory"});
        QVERIFY(!game->isEventEnabled(QStringLiteral("kill")));
        // An event the game does not have counts as disabled; asking for it is no error.
        QVERIFY(!game->isEventEnabled(QStringLiteral("bomb")));

        QStringList modeIds;
        for (const KivOverwolfModeData *mode : store->getModeDatas())
            modeIds << mode->getModeId();
        QCOMPARE(modeIds, (QStringList{"blue", "flow", "off", "red", "warm"}));
        const KivOverwolfModeData *blue = store->getModeData(QStringLiteral("blue"));
        QCOMPARE(blue->getModeName(), QStringLiteral("Deep Blue"));
        QCOMPARE(blue->getModeLogo(), QStringLiteral("mode_deepblue"));
        QCOMPARE(blue->getParamMode(), int(TavrimelParamInfo::ParamMode_Rgb));
        // Colours are plain integers with blue in the lowest byte: 139 is 0x00008B, so red and
        // green are 0.
        QCOMPARE(blue->getRgb(), 139u);
        QCOMPARE(int(blue->getBright()), 40);
        QVERIFY(store->getModeData(QStringLiteral("red"))->isDefault());
        const KivOverwolfModeData *warm = store->getModeData(QStringLiteral("warm"));
        QCOMPARE(warm->getParamMode(), int(TavrimelParamInfo::ParamMode_Ct));
        QCOMPARE(warm->getCt(), 2700u);
        QCOMPARE(int(warm->getBright()), 70);
        const KivOverwolfModeData *flow = store->getModeData(QStringLiteral("flow"));
        QCOMPARE(flow->getParamMode(), int(TavrimelParamInfo::ParamMode_Cf));
        QCOMPARE(flow->getParam_cf(), QStringLiteral("0,1,500,1,16711680,100,500,2,2700,80"));
        QCOMPARE(store->getModeData(QStringLiteral("off"))->getParamMode(), int(TavrimelParamInfo::ParamMode_None));
    }

    // A mode gets its parameter only when the columns its type needs exist.
    void modeTypeNeedsItsColumns()
    {
        // The new table keeps type, rgb and ct but has no brightness, name or default column. Both
        // modes must still load, only without a parameter, because a colour or a temperature
        // without its brightness is not enough.
        QVERIFY(KivTest::execSql(dbPath(), {QStringLiteral("DROP TABLE modelist"),
                                            QStringLiteral("CREATE TABLE modelist (modeid TEXT, modetype INTEGER, rgb INTEGER, ct INTEGER)"),
                                            QStringLiteral("INSERT INTO modelist VALUES ('red', 1, 16711680, 0)"),
                                            QStringLiteral("INSERT INTO modelist VALUES ('warm', 2, 0, 2700)")}));
        auto store = newStore();
        QVERIFY(store->loadCache());
        for (const char *id : {"red", "warm"}) {
            const KivOverwolfModeData *mode = store->getModeData(QLatin1String(id));
            QVERIFY(mode);
            QCOMPARE(mode->getParamMode(), int(TavrimelParamInfo::ParamMode_None));
            QCOMPARE(mode->getModeName(), QString());
            QVERIFY(!mode->isDefault());
        }
    }

    void saves_data()
    {
        QTest::addColumn<EventModes>("modes");
        QTest::addColumn<EventEnables>("enables");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QStringList>("flags");
        QTest::addColumn<EventModes>("lookups");
        // These are the flags of game 101 as the fixture leaves them; rows that save no flags
        // expect them unchanged.
        const QStringList fixtureFlags{"death|0", "kill|0", "kill|1", "victory|1"};
        // "blue" is the default of "death", so the save removes "death|warm" and inserts nothing,
        // and the lookup then reaches "blue" through the default. "victory|gone" stays, since the
        // save touches only the events named in its map.
        QTest::newRow("default choice deletes the row")
            << EventModes{{"death", "blue"}} << EventEnables() << QStringList{"victory|gone"} << fixtureFlags
            << EventModes{{"death", "blue"}, {"kill", "red"}};
        QTest::newRow("new choice") << EventModes{{"kill", "flow"}} << EventEnables()
                                    << QStringList{"death|warm", "kill|flow", "victory|gone"} << fixtureFlags
                                    << EventModes{{"kill", "flow"}, {"death", "warm"}};
        // "red" differs from the default of "death" and is stored in place of "warm". "flow" is
        // the default of "victory", so the stale "gone" row goes and no new row is needed.
        QTest::newRow("choice replaced, missing one made default")
            << EventModes{{"death", "red"}, {"victory", "flow"}} << EventEnables() << QStringList{"death|red"}
            << fixtureFlags << EventModes{{"death", "red"}, {"victory", "flow"}};
        // The update matches on the event name, so both "kill" rows become 1; they are not merged
        // into one.
        QTest::newRow("flags") << EventModes() << EventEnables{{"death", true}, {"kill", true}, {"victory", false}}
                               << QStringList{"death|warm", "victory|gone"}
                               << QStringList{"death|1", "kill|1", "kill|1", "victory|0"} << EventModes{{"death", "warm"}};
        QTest::newRow("choices and flags together")
            << EventModes{{"kill", "warm"}} << EventEnables{{"death", true}}
            << QStringList{"death|warm", "kill|warm", "victory|gone"}
            << QStringList{"death|1", "kill|0", "kill|1", "victory|1"} << EventModes{{"kill", "warm"}};
    }

    // The database gets the rows; the saving store and a newly loaded one agree with it.
    void saves()
    {
        QFETCH(EventModes, modes);
        QFETCH(EventEnables, enables);
        QFETCH(QStringList, choices);
        QFETCH(QStringList, flags);
        QFETCH(EventModes, lookups);
        auto store = newStore();
        QVERIFY(store->loadCache());
        QVERIFY(store->updateGameEventSettings(101, modes, enables));
        QCOMPARE(choiceRows(101), choices);
        QCOMPARE(enableRows(101), flags);
        // Game 102 also has a "kill" event, so its rows would change if a save for game 101 forgot
        // to filter by game id.
        QCOMPARE(choiceRows(102), (QStringList{"kill|blue", "kill|warm"}));

        auto reloaded = newStore();
        QVERIFY(reloaded->loadCache());
        // The saving store answers from its memory and the reloaded one from the file. Checking
        // both catches a save that updates only one of them.
        for (const KivOverwolfCacheService *s : {static_cast<KivOverwolfCacheService *>(store.get()),
                                                 static_cast<KivOverwolfCacheService *>(reloaded.get())}) {
            for (auto it = lookups.cbegin(); it != lookups.cend(); ++it)
                QCOMPARE(lookup(*s, 101, it.key()), it.value());
            for (auto it = enables.cbegin(); it != enables.cend(); ++it)
                QCOMPARE(s->getGameInfo(101)->isEventEnabled(it.key()), it.value());
        }
    }

    void failedSaveChangesNothing_data()
    {
        QTest::addColumn<int>("gameId");
        QTest::addColumn<EventModes>("modes");
        QTest::newRow("unknown game") << 999 << EventModes{{"kill", "warm"}};
        // Deletes and the first insert have run when the trigger refuses the second insert.
        QTest::newRow("a refused statement") << 101 << EventModes{{"death", "red"}, {"kill", "boom"}};
    }

    void failedSaveChangesNothing()
    {
        QFETCH(int, gameId);
        QFETCH(EventModes, modes);
        // RAISE(ABORT) undoes only the refused statement and leaves the transaction open. The
        // earlier deletes and the insert for "death" therefore disappear only if the store rolls
        // back itself.
        QVERIFY(KivTest::execSql(dbPath(), {QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON gameeventmodelist "
                                                           "WHEN NEW.modeid = 'boom' BEGIN SELECT RAISE(ABORT, 'refused'); END")}));
        auto store = newStore();
        QVERIFY(store->loadCache());
        const QStringList choicesBefore = choiceRows(101);
        const QStringList flagsBefore = enableRows(101);

        // The flag for "death" goes along with the modes, so the checks below cover both tables
        // and the store's memory. It is 0 in the fixture, so a leaked change would show.
        QVERIFY(!store->updateGameEventSettings(gameId, modes, EventEnables{{"death", true}}));
        QCOMPARE(choiceRows(101), choicesBefore);
        QCOMPARE(enableRows(101), flagsBefore);
        QCOMPARE(lookup(*store, 101, QStringLiteral("death")), QStringLiteral("warm"));
        QCOMPARE(lookup(*store, 101, QStringLiteral("kill")), QStringLiteral("red"));
        QVERIFY(!store->getGameInfo(101)->isEventEnabled(QStringLiteral("death")));
    }

    // Nothing to store opens nothing: the file removed after loading does not come back.
    void emptySaveRunsNoStatement()
    {
        auto store = newStore();
        QVERIFY(store->loadCache());
        // SQLite creates a missing file when a connection first needs it, so a file that is still
        // absent after the save shows that no statement was run.
        QVERIFY(QFile::remove(dbPath()));
        QVERIFY(store->updateGameEventSettings(101, EventModes(), EventEnables()));
        QVERIFY(!QFile::exists(dbPath()));
    }

    void quotedNamesRoundTrip()
    {
        auto store = newStore();
        QVERIFY(store->loadCache());
        QCOMPARE(lookup(*store, 104, Quoted), QStringLiteral("red"));
        QVERIFY(store->updateGameEventSettings(104, EventModes{{Quoted, "warm"}}, EventEnables{{Quoted, true}}));
        QCOMPARE(choiceRows(104), QStringList{Quoted + QStringLiteral("|warm")});
        QCOMPARE(enableRows(104), QStringList{Quoted + QStringLiteral("|1")});
        // The count still matches the five tables of the schema, so no part of the quoted name ran
        // as a statement of its own.
        QCOMPARE(KivTest::sqlRows(dbPath(), QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'")),
                 QStringList{"5"});

        auto reloaded = newStore();
        QVERIFY(reloaded->loadCache());
        QCOMPARE(lookup(*reloaded, 104, Quoted), QStringLiteral("warm"));
        QVERIFY(reloaded->getGameInfo(104)->isEventEnabled(Quoted));
    }

    // Names with a character beyond U+FFFF come out of the store and go back into it whole.
    void namesBeyondTheBasicPlane()
    {
        // U+5DFFF is the pair D937 DFFF in UTF-16, and its second half is the very last low
        // surrogate. It catches a range check that stops one short, as well as code that handles
        // each half as a character.
        const QString event = QStringLiteral("kill \U0005DFFF");
        const QString modeId = QStringLiteral("m\U0001F600");
        const QString modeName = QStringLiteral("Blu\U0005DFFFe");
        QString error;
        // Pasting the names into the SQL works here because none of them holds a quote. The event
        // gets the default "red" and starts disabled, so both saved values below differ from what
        // was there. The mode's name and logo are the same text, which is why both are compared
        // with modeName.
        QVERIFY2(KivTest::execSql(dbPath(), {QStringLiteral("INSERT INTO eventlist VALUES ('%1', 'red')").arg(event),
                                             QStringLiteral("INSERT INTO gameeventlist VALUES (104, '%1', 0)").arg(event),
                                             QStringLiteral("INSERT INTO modelist VALUES ('%1', '%2', '%2', 0, 1, 255, 0, 60, '')")
                                                 .arg(modeId, modeName)},
                                  &error),
                 qPrintable(error));
        auto store = newStore();
        QVERIFY(store->loadCache());
        QCOMPARE(lookup(*store, 104, event), QStringLiteral("red"));
        QVERIFY(store->updateGameEventSettings(104, EventModes{{event, modeId}}, EventEnables{{event, true}}));
        QCOMPARE(choiceRows(104), QStringList{event + QLatin1Char('|') + modeId});

        auto reloaded = newStore();
        QVERIFY(reloaded->loadCache());
        const KivOverwolfModeData *mode = reloaded->getGameEventModeData(104, event);
        QVERIFY(mode);
        QCOMPARE(mode->getModeId(), modeId);
        QCOMPARE(mode->getModeName(), modeName);
        QCOMPARE(mode->getModeLogo(), modeName);
        QVERIFY(reloaded->getGameInfo(104)->isEventEnabled(event));
    }

    // A loader that fails empties its own map; the loaders after it keep what they had.
    void failingLoaderEndsTheLoad()
    {
        auto store = newStore();
        QVERIFY(store->loadCache());
        // The store already holds three games and all modes. Removing game 102 as well makes it
        // visible whether the games were read again before the modes failed.
        QVERIFY(KivTest::execSql(dbPath(), {QStringLiteral("DROP TABLE modelist"),
                                            QStringLiteral("DELETE FROM gamelist WHERE gameid = 102")}));
        QString error;
        QVERIFY(!store->loadModeDatas(error));
        QCOMPARE(error, QStringLiteral("loadModeDatas failed "));
        QVERIFY(!store->loadCache());
        // Two games instead of three show that the game loader ran first and that its result
        // stays, although the load as a whole reports failure.
        QCOMPARE(store->getGameInfos().size(), 2);
        QVERIFY(store->getModeDatas().isEmpty());

        auto fresh = newStore();
        QVERIFY(!fresh->loadCache());
        QCOMPARE(fresh->getGameInfos().size(), 2);
        QVERIFY(fresh->getModeDatas().isEmpty());
    }

    void lockedFileFailsTheLoad()
    {
        auto store = newStore();
        // The result is true only if the lock was taken and the load failed under it. QVERIFY
        // cannot be used inside, since it returns without a value from a function that must return
        // bool.
        const bool locked = KivTest::withSqliteFile(dbPath(), [&](QSqlDatabase &db) {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("BEGIN EXCLUSIVE")))
                return false;
            const bool loaded = store->loadCache();
            // The lock has to go before the same store tries again below; that second load shows
            // that a failed one does not spoil the store.
            query.exec(QStringLiteral("ROLLBACK"));
            return !loaded;
        });
        QVERIFY(locked);
        QVERIFY(store->getGameInfos().isEmpty());
        QVERIFY(store->loadCache());
    }

    void emptyFolderGetsNoTable()
    {
        QVERIFY(QDir(storeFolder()).removeRecursively());
        auto store = newStore();
        QVERIFY(!store->loadCache());
        QVERIFY(QDir(storeFolder()).exists());
        // sqlite_master lists everything a database defines, so no rows means that loading brought
        // the folder back but made no tables in it.
        QVERIFY(KivTest::sqlRows(dbPath(), QStringLiteral("SELECT name FROM sqlite_master")).isEmpty());
        QVERIFY(store->getGameInfos().isEmpty());
    }

    void applicationInstance()
    {
        // This holds only while no other test creates the shared instance, which is why they all
        // use newStore().
        QVERIFY(!GetKivAppOverwolfCacheService());
        InitKivAppOverwolfCacheService();
        KivAppOverwolfCacheService *instance = GetKivAppOverwolfCacheService();
        QVERIFY(instance);
        // A second init must keep the existing object; replacing it would leave earlier callers
        // with a dangling pointer and lose the state set on it.
        InitKivAppOverwolfCacheService();
        QCOMPARE(GetKivAppOverwolfCacheService(), instance);
        instance->setSelectedDeviceIds({QStringLiteral("0x1"), QStringLiteral("0x2")});
        QCOMPARE(instance->getSelectedDeviceIds(), (QStringList{"0x1", "0x2"}));
        DisposeKivAppOverwolfCacheService();
        QVERIFY(!GetKivAppOverwolfCacheService());
    }
};

int main(int argc, char **argv)
{
    // The private data home must be in place before the first init() runs, because that deletes
    // the store folder below the application data path.
    return KivTest::execWithPrivateDataHome<TestOverwolfStore>(argc, argv);
}

#include "tst_overwolfstore.moc"
