#include "database/kivlocalcache.h"
#include "qtcommonlib.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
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
    QList<Record> loaded;
    bool refuseInserts = false;

protected:
    QString tableName() override { return QStringLiteral("dbtestcache"); }

    int selectSql(QString &sql) override
    {
        sql = QStringLiteral("SELECT id, name FROM dbtestcache ORDER BY id");
        return 2;
    }

    void parseRecords(QList<QList<QVariant>> &rows) override
    {
        loaded.clear();
        for (const QList<QVariant> &row : rows)
            loaded.append(Record{row.at(0).toInt(), row.at(1).toString()});
    }

    QString createTableSql() override
    {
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
    int count = -1;
    if (db.open()) {
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("SELECT COUNT(*) FROM dbtestcache")) && query.next())
            count = query.value(0).toInt();
    }
    db.close();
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
        QVERIFY(!QFile::exists(mFile));
    }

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
        if (duplicateAt >= 0)
            records[duplicateAt].id = 0;
        QVERIFY(!saveFresh(records, refuseInserts));
        QCOMPARE(loadFresh(), previous);
        QCOMPARE(rowsOnDisk(mFile), previous.size());
    }

    void saveFailsWhenTheFolderCannotBeMade()
    {
        TestCache cache;
        cache.records = someRecords(2);
        const QString folder = cache.filePath();
        const QString moved = folder + QStringLiteral(".moved");
        QVERIFY(QDir().rename(folder, moved));
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const bool saved = cache.save();
        const bool loaded = cache.load();
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().rename(moved, folder));
        QVERIFY(!saved);
        QVERIFY(!loaded);
    }
};

int main(int argc, char **argv)
{
    return KivTest::execWithPrivateDataHome<TstKivLocalCache>(argc, argv);
}

#include "tst_kivlocalcache.moc"
