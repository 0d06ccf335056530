/*
 * Drives a SQLite database service against real files in a temporary folder and compares its
 * return values, the rows it hands back and whether its connection is open. The SQLite tests build
 * a fresh service, usually create table t, run statements and read the names back in id order. The
 * last argument of the service calls decides what happens to the connection afterwards: true
 * closes it, false leaves it open for the next call. The folder path is set once before the tests,
 * and a shared counter keeps their files apart. Two further tests cover the process-wide service
 * and a MySQL service that gets no answer.
 */
#include "database/historydbservice.h"
#include "database/kivlocaldbservice.h"
#include "database/sqlitedbservice.h"
#include "qtcommonlib.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace KivQtCommonLib;

namespace {

// Exposes the connection state and lets a test run without transactions.
class TestSqliteDbService : public SqliteDbService
{
public:
    TestSqliteDbService(const QString &folder, const QString &fileName, bool transactions = true)
        : SqliteDbService(folder, fileName)
    {
        // Only false writes the flag; with the default argument the base class keeps its own
        // setting, so those tests see the service's normal behaviour.
        if (!transactions)
            mEnableTransaction = false;
    }
    // A null mSqlDb counts as closed, so this can be asked before the first connect and after
    // closeDb().
    bool isOpen() const { return mSqlDb && mSqlDb->isOpen(); }
};

// Reads in id order, so expectations do not depend on how rows are stored, and closes the
// connection afterwards. A failed query gives a one-element marker list, which cannot be mistaken
// for the empty list of an empty table.
QStringList names(DbServiceBase &db)
{
    QList<QList<QVariant>> rows;
    if (!db.execQuery(QStringLiteral("SELECT name FROM t ORDER BY id"), rows, 1, true))
        return {QStringLiteral("<query failed>")};
    QStringList result;
    for (const QList<QVariant> &row : rows)
        result << row.value(0).toString();
    return result;
}

} // namespace

class TstDbService : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir mTemp;
    // Two levels below the temporary folder and not created here, so the service has to make the
    // whole path itself.
    QString mFolder;
    // Incremented before use: the first test gets db1.db3, the next db2.db3. A data-driven test
    // takes a new number for each of its rows.
    int mFileCounter = 0;

    // Every test gets its own file and connection name.
    QString nextFile() { return QStringLiteral("db%1.db3").arg(++mFileCounter); }

    // Leaves the connection open. A failing QVERIFY returns from this helper only, so the calling
    // test goes on to its next statement.
    void createTable(DbServiceBase &db)
    {
        QVERIFY(db.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT NOT NULL)"), false));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(mTemp.isValid());
        mFolder = mTemp.filePath(QStringLiteral("nested/folder"));
    }

    void constructionTouchesNothingOnDisk()
    {
        const QString file = nextFile();
        TestSqliteDbService db(mFolder + QStringLiteral("/late"), file);
        QCOMPARE(db.dbType(), QStringLiteral("QSQLITE"));
        QVERIFY(!QFileInfo::exists(mFolder + QStringLiteral("/late")));
        // Connecting creates folder and file; true then closes the connection again, while the
        // file stays on disk.
        QVERIFY(db.isDbConnect(true));
        QVERIFY(QFileInfo::exists(mFolder + QStringLiteral("/late/") + file));
        QVERIFY(!db.isOpen());
        QVERIFY(db.isDbConnect(false));
        QVERIFY(db.isOpen());
        db.closeDb();
        QVERIFY(!db.isOpen());
    }

    // Up to the first dot both file names read "shared", so a connection name built from that stem
    // alone would be the same for both services. Different rows in each table show that neither
    // service reads the other's file.
    void servicesSharingAFileStemKeepTheirOwnConnections()
    {
        const QStringList before = QSqlDatabase::connectionNames();
        {
            // The inner block destroys both services before the connection names are compared with
            // the list taken at the start.
            TestSqliteDbService first(mFolder, QStringLiteral("shared.db3"));
            TestSqliteDbService second(mFolder, QStringLiteral("shared.backup.db3"));
            createTable(first);
            createTable(second);
            QVERIFY(first.exec(QStringLiteral("INSERT INTO t (name) VALUES (?)"), {QStringLiteral("a")}, false));
            QVERIFY(second.exec(QStringLiteral("INSERT INTO t (name) VALUES (?)"), {QStringLiteral("b")}, false));
            QCOMPARE(names(first), QStringList{QStringLiteral("a")});
            QCOMPARE(names(second), QStringList{QStringLiteral("b")});
        }
        // A deleted service releases its connection, so the next one on the file starts clean.
        QCOMPARE(QSqlDatabase::connectionNames(), before);
    }

    // The third statement repeats id 1 and breaks the primary key. Rows 1 and 2 were accepted
    // before it, so an empty table shows that they were rolled back.
    void transactionRollbackLeavesNothingApplied()
    {
        TestSqliteDbService db(mFolder, nextFile());
        createTable(db);
        QList<QString> statements{QStringLiteral("INSERT INTO t (id, name) VALUES (1, 'a')"),
                                  QStringLiteral("INSERT INTO t (id, name) VALUES (2, 'b')"),
                                  QStringLiteral("INSERT INTO t (id, name) VALUES (1, 'duplicate')")};
        QVERIFY(!db.exec(statements, false));
        QCOMPARE(names(db), QStringList());
        // The call passed false, yet the connection is closed: a failed statement list closes it
        // regardless of that argument.
        QVERIFY(!db.isOpen());
    }

    // The middle statement names a table that does not exist. The list still runs to its end, so
    // ids 1 and 3 are stored, but the result is false because one statement failed.
    void withoutTransactionTheOtherStatementsStay()
    {
        TestSqliteDbService db(mFolder, nextFile(), false);
        createTable(db);
        QList<QString> statements{QStringLiteral("INSERT INTO t (id, name) VALUES (1, 'a')"),
                                  QStringLiteral("INSERT INTO nowhere VALUES (1)"),
                                  QStringLiteral("INSERT INTO t (id, name) VALUES (3, 'c')")};
        QVERIFY(!db.exec(statements, false));
        QCOMPARE(names(db), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    }

    void emptyListSucceeds()
    {
        TestSqliteDbService db(mFolder, nextFile());
        QList<QString> none;
        QVERIFY(db.exec(none, true));
    }

    // Each text would change or break the statement if it were pasted into the SQL: a quote ends
    // the literal, %1 is a marker for QString::arg and ? looks like a placeholder. The last row
    // checks non-ASCII text.
    void boundValuesRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("quote") << QStringLiteral("Bob's lamp");
        QTest::newRow("placeholder") << QStringLiteral("%1 and %2");
        QTest::newRow("injection") << QStringLiteral("x'); DROP TABLE t; --");
        QTest::newRow("question mark") << QStringLiteral("why?");
        QTest::newRow("unicode") << QStringLiteral("客厅 灯");
    }

    void boundValuesRoundTrip()
    {
        QFETCH(QString, name);
        TestSqliteDbService db(mFolder, nextFile());
        createTable(db);
        QVERIFY(db.exec(QStringLiteral("INSERT INTO t (id, name) VALUES (?, ?)"), QVariantList{7, name}, false));
        // Row 8 starts with the same name as row 7 and is then doubled, "why?" becoming
        // "why?why?". The later search for the name therefore finds row 7 alone, which also proves
        // that the update ran after the insert.
        QList<DbStatement> more{DbStatement(QStringLiteral("INSERT INTO t (id, name) VALUES (?, ?)"), {8, name}),
                                DbStatement(QStringLiteral("UPDATE t SET name = ? WHERE id = ?"), {name + name, 8})};
        QVERIFY(db.exec(more, false));

        QList<QList<QVariant>> rows;
        QVERIFY(db.execQuery(QStringLiteral("SELECT id, name FROM t WHERE name = ?"), QVariantList{name}, rows, 2, true));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).at(0).toInt(), 7);
        QCOMPARE(rows.at(0).at(1).toString(), name);
        QCOMPARE(names(db), (QStringList{name, name + name}));
    }

    // The same insert text appears before and after a different statement, so values left over
    // from an earlier run would show up as wrong rows. The update marks only the rows present at
    // that moment: a and b get the "!", c and d come later and do not.
    void repeatedStatementsAreReboundEachTime()
    {
        TestSqliteDbService db(mFolder, nextFile());
        createTable(db);
        const QString insert = QStringLiteral("INSERT INTO t (id, name) VALUES (?, ?)");
        QList<DbStatement> statements{DbStatement(insert, {1, QStringLiteral("a")}),
                                      DbStatement(insert, {2, QStringLiteral("b")}),
                                      DbStatement(QStringLiteral("UPDATE t SET name = name || '!'")),
                                      DbStatement(insert, {3, QStringLiteral("c")}),
                                      DbStatement(insert, {4, QStringLiteral("d")})};
        QVERIFY(db.exec(statements, false));
        QCOMPARE(names(db), (QStringList{"a!", "b!", "c", "d"}));
    }

    void queryColumns()
    {
        TestSqliteDbService db(mFolder, nextFile());
        createTable(db);
        QVERIFY(db.exec(QStringLiteral("INSERT INTO t (id, name) VALUES (1, 'a'), (2, 'b')"), false));

        // Results are appended to what the list already holds: one kept row plus two records makes
        // three. Asking for 0 columns still adds one empty row for each record.
        QList<QList<QVariant>> rows{{QStringLiteral("kept")}};
        QVERIFY(db.execQuery(QStringLiteral("SELECT id FROM t"), rows, 0, false));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).at(0).toString(), QStringLiteral("kept"));
        QVERIFY(rows.at(1).isEmpty() && rows.at(2).isEmpty());

        rows.clear();
        // Asks for two columns from a one-column select. Each row still has two entries, the
        // second an invalid QVariant.
        QVERIFY(db.execQuery(QStringLiteral("SELECT id FROM t ORDER BY id"), rows, 2, false));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(1).at(0).toInt(), 2);
        QVERIFY(!rows.at(1).at(1).isValid());
    }

    void queryAllColumns()
    {
        TestSqliteDbService db(mFolder, nextFile());
        createTable(db);
        QVERIFY(db.exec(QStringLiteral("INSERT INTO t (id, name) VALUES (?, ?)"), QVariantList{5, QStringLiteral("e")}, false));
        QList<QMap<QString, QVariant>> rows;
        QVERIFY(db.execQueryAllColumn(QStringLiteral("t"), rows, true));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).value(QStringLiteral("id")).toInt(), 5);
        QCOMPARE(rows.at(0).value(QStringLiteral("name")).toString(), QStringLiteral("e"));
        QVERIFY(!db.isOpen());

        // Reopened first, so that the closed state checked below comes from the failed query and
        // not from the earlier call.
        QVERIFY(db.isDbConnect(false));
        QVERIFY(!db.execQueryAllColumn(QStringLiteral("missing"), rows, false));
        QVERIFY(!db.isOpen());
    }

    void folderThatCannotBeCreatedFailsEveryOperation()
    {
        // A plain file stands where the path needs a folder, so "blocker/sub" cannot be created.
        // Even SELECT 1, which needs no table, then fails.
        const QString blocker = mTemp.filePath(QStringLiteral("blocker"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        TestSqliteDbService db(blocker + QStringLiteral("/sub"), nextFile());
        QVERIFY(!db.isDbConnect(false));
        QVERIFY(!db.exec(QStringLiteral("CREATE TABLE x (a)"), false));
        QList<QList<QVariant>> rows;
        QVERIFY(!db.execQuery(QStringLiteral("SELECT 1"), rows, 1, false));
    }

    // Both threads share one service object. Each inserts 200 rows and counts its own after every
    // insert, so a lost or misplaced row shows at once: after i = 3 the count must be 4.
    void oneServiceFromTwoThreads()
    {
        TestSqliteDbService db(mFolder, nextFile());
        QVERIFY(db.exec(QStringLiteral("CREATE TABLE n (thread INTEGER, value INTEGER)"), false));
        const int perThread = 200;
        // Failures are counted because a QVERIFY in the lambda would only return from the lambda;
        // the test thread compares the total after both threads have ended.
        std::atomic<int> failures{0};
        auto work = [&](int thread) {
            for (int i = 0; i < perThread; ++i) {
                // True for i = 0, 50, 100 and 150, so each thread closes the shared connection
                // four times while the other may be about to use it.
                if (!db.exec(QStringLiteral("INSERT INTO n VALUES (?, ?)"), QVariantList{thread, i}, i % 50 == 0))
                    ++failures;
                QList<QList<QVariant>> rows;
                if (!db.execQuery(QStringLiteral("SELECT COUNT(*) FROM n WHERE thread = ?"), QVariantList{thread},
                                  rows, 1, false)
                    || rows.value(0).value(0).toInt() != i + 1)
                    ++failures;
            }
        };
        QThread *first = QThread::create(work, 1);
        QThread *second = QThread::create(work, 2);
        first->start();
        second->start();
        QVERIFY(first->wait(60000));
        QVERIFY(second->wait(60000));
        delete first;
        delete second;
        QCOMPARE(failures.load(), 0);
        QList<QList<QVariant>> rows;
        QVERIFY(db.execQuery(QStringLiteral("SELECT COUNT(*) FROM n"), rows, 1, true));
        QCOMPARE(rows.at(0).at(0).toInt(), 2 * perThread);
    }

    // Repeated gets return the same object, a second dispose in a row is harmless, and the service
    // can be set up again after disposal. The old pointer is not used once the service is
    // disposed.
    void processWideService()
    {
        DbServiceBase *db = getKivlocalDbService();
        QVERIFY(db);
        QCOMPARE(getKivlocalDbService(), db);
        QVERIFY(db->isDbConnect(true));
        QVERIFY(QFileInfo::exists(pathCombine({getAppDataPath(), QStringLiteral("localcache"),
                                               QStringLiteral("kivlocaldb.db3")})));
        DisposeKivlocalDbService();
        DisposeKivlocalDbService();
        InitKivlocalDbService();
        DbServiceBase *again = getKivlocalDbService();
        QVERIFY(again);
        QVERIFY(again->isDbConnect(true));
        DisposeKivlocalDbService();
    }

    // The driver name is known without a connection, while connecting and checking the same
    // setting both report false.
    void historyServiceWithoutServerFails()
    {
        DataBaseSetting setting{QStringLiteral("127.0.0.1"), 1, QStringLiteral("none"), QStringLiteral("u"),
                                QStringLiteral("p")};
        HistoryDbService db(setting);
        QCOMPARE(db.dbType(), QStringLiteral("QMYSQL"));
        QVERIFY(!db.isDbConnect(true));
        QVERIFY(!db.checkDbConnect(&setting));
    }
};

int main(int argc, char **argv)
{
    // processWideService writes below getAppDataPath(), so the data home in effect during this run
    // decides where its file lands.
    return KivTest::execWithPrivateDataHome<TstDbService>(argc, argv);
}

#include "tst_dbservice.moc"
