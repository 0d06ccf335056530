/*
 * Tests a file-backed SQLite cache by driving a small subclass of it through saving, loading,
 * failing and recovering from damage. The subclass supplies the table's SQL and turns rows into
 * plain records, which the tests compare with what they saved. Most cases save through one
 * short-lived cache and load through another, so the data has to travel through the file. All
 * cases share that one file and run in declaration order: the first ones need it absent and then
 * without a table, while later ones save their own starting rows.
 */
#include "database/kivlocalcache.h"
#include "qtcommonlib.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using namespace KivQtCommonLib;

namespace {

struct Record
{
    int id;
    QString name;
    bool operator==(const Record &other) const { return id == other.id && name == other.name; }
};

class TestCache : public KivLocalCache
{
public:
    QList<Record> records;
    // Filled by parseRecords alone, so it stays apart from the records to save and a load can't
    // pass by echoing its input.
    QList<Record> loaded;
    bool refuseInserts = false;

protected:
    QString tableName() override { return QStringLiteral("dbtestcache"); }

    int selectSql(QString &sql) override
    {
        sql = QStringLiteral("SELECT id, name FROM dbtestcache ORDER BY id");
        // Matches the two columns selected; parseRecords reads each row at index 0 and 1 in the
        // same order.
        return 2;
    }

    void parseRecords(QList<QList<QVariant>> &rows) override
    {
        // Without this, a second load on the same cache would append to the first one's rows, and
        // oneCacheSavesAndLoadsAgain would fail.
        loaded.clear();
        for (const QList<QVariant> &row : rows)
            loaded.append(Record{row.at(0).toInt(), row.at(1).toString()});
    }

    QString createTableSql() override
    {
        // The primary key is what makes a repeated id fail, which failedSaveKeepsThePreviousRows
        // uses to break a save part way.
        return QStringLiteral("CREATE TABLE IF NOT EXISTS dbtestcache (id INTEGER PRIMARY KEY, name TEXT NOT NULL)");
    }

    bool insertSqls(QList<DbStatement> &sqls) override
    {
        if (refuseInserts)
            return false;
        for (const Record &record : records)
            sqls.append(DbStatement(QStringLiteral("INSERT INTO dbtestcache (id, name) VALUES (?, ?)"),
                                    {record.id, record.name}));
        return true;
    }
};

// Ids run from offset upward, so sets with distant offsets share no row: (3, 100) gives 100, 101
// and 102.
QList<Record> someRecords(int count, int offset = 0)
{
    QList<Record> records;
    for (int i = 0; i < count; ++i)
        records.append(Record{i + offset, QStringLiteral("light '%1' %2").arg(i + offset)});
    return records;
}

// One cache at a time: a second service on the same connection name disables the first.
bool saveFresh(const QList<Record> &records, bool refuseInserts = false)
{
    TestCache cache;
    cache.records = records;
    cache.refuseInserts = refuseInserts;
    return cache.save();
}

// An empty list can mean an empty table or a failed load; pass ok to tell them apart.
QList<Record> loadFresh(bool *ok = nullptr)
{
    TestCache cache;
    const bool loadedOk = cache.load();
    if (ok)
        *ok = loadedOk;
    return cache.loaded;
}

// Reads the file on a connection of its own, as another process would see it.
int rowsOnDisk(const QString &file)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("observer"));
    db.setDatabaseName(file);
    // Stays -1 when the file can't be opened or the table can't be read, so a failure never looks
    // like an empty table.
    int count = -1;
    if (db.open()) {
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("SELECT COUNT(*) FROM dbtestcache")) && query.next())
            count = query.value(0).toInt();
    }
    db.close();
    // removeDatabase needs every handle and query on the connection gone: the query ended with its
    // block, and this drops the last handle. Otherwise Qt warns that the connection is still in
    // use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("observer"));
    return count;
}

} // namespace

class TstKivLocalCache : public QObject
{
    Q_OBJECT

private:
    QString mFile;

private slots:
    void initTestCase()
    {
        TestCache cache;
        QCOMPARE(cache.fileName(), QStringLiteral("kivlocalcache.db3"));
        QCOMPARE(cache.filePath(), pathCombine(getAppDataPath(), QStringLiteral("localcache")));
        mFile = pathCombine(cache.filePath(), cache.fileName());
        // Creating a cache and asking for its paths must not create the file.
        QVERIFY(!QFile::exists(mFile));
    }

    // Has to run before any case that saves, since it needs the table to be missing. The load
    // fails but still leaves a database file behind.
    void loadWithoutTableFails()
    {
        bool ok = true;
        QVERIFY(loadFresh(&ok).isEmpty());
        QVERIFY(!ok);
        QVERIFY(QFile::exists(mFile));
    }

    void saveThenLoadRoundTrips()
    {
        const QList<Record> records = someRecords(25);
        QVERIFY(saveFresh(records));
        bool ok = false;
        QCOMPARE(loadFresh(&ok), records);
        QVERIFY(ok);
    }

    void saveReplacesTheWholeTable()
    {
        const QList<Record> records = someRecords(3, 100);
        QVERIFY(saveFresh(records));
        QCOMPARE(loadFresh(), records);
        // Saving no records is a real save: it empties the table, and the load after it succeeds
        // with zero rows.
        QVERIFY(saveFresh({}));
        bool ok = false;
        QVERIFY(loadFresh(&ok).isEmpty());
        QVERIFY(ok);
    }

    void oneCacheSavesAndLoadsAgain()
    {
        TestCache cache;
        cache.records = someRecords(4);
        QVERIFY(cache.save());
        QVERIFY(cache.load());
        QCOMPARE(cache.loaded, cache.records);
        // Leaves ids 1 to 3, so a row 0 surviving from the first save would show up in the
        // comparison.
        cache.records.removeFirst();
        QVERIFY(cache.save());
        QVERIFY(cache.load());
        QCOMPARE(cache.loaded, cache.records);
    }

    void failedSaveKeepsThePreviousRows_data()
    {
        QTest::addColumn<bool>("refuseInserts");
        QTest::addColumn<int>("duplicateAt");
        QTest::newRow("insert statements refused") << true << -1;
        QTest::newRow("insert fails half way") << false << 5;
        QTest::newRow("last insert fails") << false << 9;
    }

    void failedSaveKeepsThePreviousRows()
    {
        QFETCH(bool, refuseInserts);
        QFETCH(int, duplicateAt);
        const QList<Record> previous = someRecords(7, 50);
        QVERIFY(saveFresh(previous));
        QList<Record> records = someRecords(10);
        // Record 0 already has id 0, so the copy collides with it: with 5, five inserts succeed
        // before the sixth fails; with 9, only the last of ten fails.
        if (duplicateAt >= 0)
            records[duplicateAt].id = 0;
        QVERIFY(!saveFresh(records, refuseInserts));
        QCOMPARE(loadFresh(), previous);
        // A separate connection sees only committed rows, so this also proves that the failed save
        // left nothing half done in the file.
        QCOMPARE(rowsOnDisk(mFile), previous.size());
    }

    void saveFailsWhenTheFolderCannotBeMade()
    {
        TestCache cache;
        cache.records = someRecords(2);
        const QString folder = cache.filePath();
        const QString moved = folder + QStringLiteral(".moved");
        QVERIFY(QDir().rename(folder, moved));
        // A plain file in the folder's place keeps the folder from being created.
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Results are kept and checked only after the folder is back, because a failing QVERIFY
        // leaves the function at once and would strand the later cases without their folder.
        const bool saved = cache.save();
        const bool loaded = cache.load();
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().rename(moved, folder));
        QVERIFY(!saved);
        QVERIFY(!loaded);
    }

    void damagedFileIsKeptAsideAndReplaced_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("pages overwritten") << "overwritten";
        QTest::newRow("a schema format SQLite does not read") << "format";
        QTest::newRow("grown past its pages") << "grown";
    }

    // A damaged file is renamed aside with its bytes as they were, the cache starts empty in a
    // fresh file that works, and the damage is reported once.
    void damagedFileIsKeptAsideAndReplaced()
    {
        QFETCH(QString, damage);
        // Enough rows to spread the table over many pages, so that cutting or overwriting a third
        // of the file hits real data.
        QVERIFY(saveFresh(someRecords(2000)));
        QFile file(mFile);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        if (damage == QLatin1String("truncated")) {
            QVERIFY(file.resize(size / 3));
        } else if (damage == QLatin1String("garbage")) {
            QVERIFY(file.resize(0));
            file.write(QByteArray(8192, '\x5a'));
        } else if (damage == QLatin1String("format")) {
            // The header's schema format number, 1 to 4.
            QVERIFY(file.seek(47));
            file.write("\x09", 1);
        } else if (damage == QLatin1String("grown")) {
            QVERIFY(file.seek(size));
            file.write(QByteArray(100, '\x5a'));
        } else {
            // Overwrites from one half to five sixths of the file, leaving the header and the file
            // size intact.
            QVERIFY(file.seek(size / 2));
            file.write(QByteArray(int(size / 3), '\xff'));
        }
        file.close();
        const QByteArray damaged = KivTest::readFile(mFile);

        const QDir folder = QFileInfo(mFile).dir();
        // Copies set aside by earlier data rows remain in the folder, so the check below expects
        // one more than before, not exactly one.
        const QStringList asideBefore = folder.entryList({QStringLiteral("kivlocalcache.db3.damaged-*")}, QDir::Files);
        TestCache cache;
        QVERIFY(!cache.load());
        QVERIFY(cache.loaded.isEmpty());
        const QString aside = cache.damagedCopy();
        QVERIFY2(aside.startsWith(mFile + QStringLiteral(".damaged-")), qPrintable(aside));
        QCOMPARE(KivTest::readFile(aside), damaged);
        QCOMPARE(folder.entryList({QStringLiteral("kivlocalcache.db3.damaged-*")}, QDir::Files).size(), asideBefore.size() + 1);

        cache.records = someRecords(3);
        QVERIFY(cache.save());
        QVERIFY(cache.load());
        QVERIFY(cache.damagedCopy().isEmpty());
        QCOMPARE(cache.loaded, someRecords(3));
    }

    // A sound file, even one another connection holds busy, is never moved.
    void soundOrBusyFileStays()
    {
        QVERIFY(saveFresh(someRecords(5)));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        db.setDatabaseName(mFile);
        QVERIFY(db.open());
        {
            QSqlQuery lock(db);
            QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            TestCache cache;
            cache.setBusyTimeout(10);
            // The result is left unchecked: what matters is that a lock held elsewhere is not
            // taken for damage.
            cache.load();
            QVERIFY(cache.damagedCopy().isEmpty());
            QVERIFY(QFile::exists(mFile));
            QVERIFY(lock.exec(QStringLiteral("ROLLBACK")));
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
        TestCache cache;
        QVERIFY(cache.load());
        QVERIFY(cache.damagedCopy().isEmpty());
        QCOMPARE(cache.loaded, someRecords(5));
    }
};

// Needs a data folder without an earlier cache file, or initTestCase fails.
int main(int argc, char **argv)
{
    return KivTest::execWithPrivateDataHome<TstKivLocalCache>(argc, argv);
}

#include "tst_kivlocalcache.moc"
