/*
 * Checks that the light cache keeps its records in an SQLite table and reads them back, also after
 * a locked or killed save. The tests fill the table through a cache or by hand, then look at it
 * through a new cache or through a second connection of their own. All share one database file
 * below a temporary data folder that main sets up, and the table is dropped before each test. The
 * same program, started with --save-loop, serves as the child process that gets killed in the
 * middle of saving.
 */
#include "lightsessionfactory.h"
#include "qtcommonlib.h"
#include "tavrimellocalcache.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <memory>
#include <vector>

using KivDaemonLib::TavrimelLocalCache;
using Tavrimel::TavrimelInfo;

namespace {

// A connection of its own to the cache file, as another process would have it.
class Observer
{
public:
    // The connection name is fixed, so only one Observer may exist at a time; a second would
    // replace the connection of the first.
    explicit Observer(const QString &file)
    {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.open();
    }
    ~Observer()
    {
        db.close();
        // Qt wants no handle to a connection left when it is removed, so the member is reset
        // first.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }

    bool exec(const QString &sql)
    {
        QSqlQuery query(db);
        return query.exec(sql);
    }

    // Gives each row as a map from column name to value, lowest id first, so value(0) is the light
    // with the smallest id. A failed query gives an empty list.
    QList<QVariantMap> rows()
    {
        QList<QVariantMap> result;
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("SELECT * FROM dbtavrimeltopology ORDER BY id")))
            return result;
        while (query.next()) {
            QVariantMap row;
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i)
                row.insert(record.fieldName(i), record.value(i));
            result.append(row);
        }
        return result;
    }

    int count()
    {
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("SELECT COUNT(*) FROM dbtavrimeltopology")) && query.next())
            return query.value(0).toInt();
        // Tells a failed query from an empty table, which gives 0.
        return -1;
    }

    QSqlDatabase db;
    const QString name = QStringLiteral("observer");
};

QString cacheFile()
{
    // Must name the same file that the cache opens, or the observer would look at a different
    // table.
    return KivQtCommonLib::pathCombine(KivQtCommonLib::pathCombine(KivQtCommonLib::getAppDataPath(),
                                                                   QStringLiteral("localcache")),
                                       QStringLiteral("kivlocalcache.db3"));
}

void resetTable()
{
    Observer observer(cacheFile());
    // The result is ignored, because before the first cache has run there may be nothing to drop.
    observer.exec(QStringLiteral("DROP TABLE IF EXISTS dbtavrimeltopology"));
}

// The values go in by position, so they must follow the column order of the table. The id also
// makes the name, so id 4 is called n4. Texts are not escaped and must hold no single quote. The
// rows count as registered, which several tests rely on.
QString rowInsert(int id, const QString &did, const QString &ip, int port, const QString &tessel = QStringLiteral("0"))
{
    return QStringLiteral("INSERT INTO dbtavrimeltopology VALUES (%1, '%2', 'n%1', '%3', %4, 'color', '%5', 0, '%6', "
                          "6500, 1700, 6500, 1700, 1, 1)")
        .arg(id)
        .arg(did, ip)
        .arg(port)
        .arg(QString::fromLatin1(KivTest::plainSupport()), tessel);
}

// Creates the table through a cache that saves nothing, then fills it by hand.
void writeRows(const QStringList &inserts)
{
    {
        TavrimelLocalCache cache;
        // A failed check leaves only this helper: the calling test is marked as failed but runs
        // on.
        QVERIFY(cache.save());
    }
    Observer observer(cacheFile());
    // One transaction for all inserts, since SQLite would otherwise commit each row by itself,
    // which is slow for the 1500 rows of the kill test.
    QVERIFY(observer.exec(QStringLiteral("BEGIN")));
    for (const QString &insert : inserts)
        QVERIFY2(observer.exec(insert), qPrintable(insert));
    QVERIFY(observer.exec(QStringLiteral("COMMIT")));
}

// The child of killedSaveKeepsTheRows: saves the whole table again and again until killed.
int saveLoop()
{
    // Ends only if loading fails, with exit code 2, which the parent can tell from being killed. A
    // new name in each round gives every call something to save.
    TavrimelLocalCache cache;
    if (!cache.load())
        return 2;
    QTextStream out(stdout);
    for (int round = 0;; ++round) {
        cache.setDeviceName(QStringLiteral("did0"), QStringLiteral("round %1").arg(round));
        // Printed after the first change has gone through, and flushed by endl, so the parent
        // starts its kill timer when saving is under way.
        if (round == 0)
            out << "saving" << Qt::endl;
    }
}

} // namespace

class TstTavrimelLocalCache : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetTable(); }

    void recordRoundTripsThroughAllColumns()
    {
        // Quotes, a placeholder mark and SQL text must all come back unchanged, which fails if the
        // name is ever pasted into a statement or a format string.
        const QString name = QStringLiteral("Anna's \"desk\" %1 lamp; DROP TABLE x --");
        {
            TavrimelLocalCache cache;
            cache.load();
            // The blanks around the device id are deliberate: the light must be found and stored
            // as "did-bg".
            auto session = KivTest::makeSession(QStringLiteral(" did-bg "), QStringLiteral("10.1.2.3"), 55443,
                                                QStringLiteral("tesselgrid"),
                                                QString::fromLatin1(KivTest::backgroundSupport()));
            QVERIFY(session);
            cache.appendLightLocalCache(session.get());
            QCOMPARE(session->getId(), quint16(1));
            TavrimelInfo read;
            QVERIFY(cache.getLightInfo(QStringLiteral("did-bg"), read));
            read.setPort(55500);
            read.setStripLength(40);
            read.setRotationAngle(90);
            read.setTesselTopology({1, 3, 2});
            read.getActionInfo(0)->setMinCt(2700);
            read.getActionInfo(0)->setMaxCt(6000);
            read.getActionInfo(1)->setMinCt(2000);
            read.getActionInfo(1)->setMaxCt(5000);
            cache.updateLightProps(read);
            QVERIFY(cache.setDeviceName(QStringLiteral("did-bg"), name));
            QVERIFY(cache.setAllowCtrlFlag(QStringLiteral("did-bg"), 5));
            QVERIFY(cache.setRegisteredFlag(QStringLiteral("did-bg"), true));
            // Nothing may still be waiting here, as the observer below reads the file directly.
            QVERIFY(!cache.isPersistPending());
        }
        {
            Observer observer(cacheFile());
            const QList<QVariantMap> rows = observer.rows();
            QCOMPARE(rows.size(), 1);
            const QVariantMap row = rows.first();
            QCOMPARE(row.size(), 15);
            // The column holds the rotation angle first and then the node types: 90 and {1, 3, 2}
            // become "90,1,3,2".
            QCOMPARE(row.value("tessel_topology").toString(), QStringLiteral("90,1,3,2"));
            QCOMPARE(row.value("name").toString(), name);
            QCOMPARE(row.value("did").toString(), QStringLiteral("did-bg"));
        }
        // A new cache knows only what the file holds, so everything below has been through the
        // table.
        TavrimelLocalCache cache;
        QVERIFY(cache.load());
        TavrimelInfo info;
        QVERIFY(cache.getLightInfo(QStringLiteral("did-bg"), info));
        QCOMPARE(info.getId(), quint16(1));
        QCOMPARE(QString::fromStdString(info.getName()), name);
        QCOMPARE(info.getIp(), std::string("10.1.2.3"));
        QCOMPARE(info.getPort(), quint16(55500));
        QCOMPARE(info.getModel(), std::string("tesselgrid"));
        QCOMPARE(info.getSupport(), std::string(KivTest::backgroundSupport()));
        QVERIFY(info.hasDeviceType(Tavrimel::DEVICE_TYPE_TESSEL));
        QVERIFY(info.hasLightType(Tavrimel::LIGHT_TYPE_BG));
        QCOMPARE(info.getStripLength(), 40);
        QCOMPARE(info.getRotationAngle(), 90);
        QCOMPARE(info.getTesselNodeCount(), 3);
        QCOMPARE(info.getTesselNode(1)->getType(), 3);
        QCOMPARE(info.getActionInfo(0)->getMinCt(), 2700u);
        QCOMPARE(info.getActionInfo(0)->getMaxCt(), 6000u);
        QCOMPARE(info.getActionInfo(1)->getMinCt(), 2000u);
        QCOMPARE(info.getActionInfo(1)->getMaxCt(), 5000u);
        QCOMPARE(info.getAllowCtrl(), 5);
        QVERIFY(info.isRegistered());
    }

    // A light without a background still fills the background columns, with 6500 and 1700, and its
    // topology is "0": angle 0 and no nodes.
    void singleRecordStoresDefaultBackgroundRange()
    {
        {
            TavrimelLocalCache cache;
            cache.load();
            auto session = KivTest::makeSession(QStringLiteral("did1"), QStringLiteral("10.1.2.4"), 55443,
                                                QStringLiteral("color"), QString::fromLatin1(KivTest::plainSupport()));
            cache.appendLightLocalCache(session.get());
        }
        Observer observer(cacheFile());
        const QVariantMap row = observer.rows().value(0);
        QCOMPARE(row.value("bg_max_ct").toInt(), 6500);
        QCOMPARE(row.value("bg_min_ct").toInt(), 1700);
        QCOMPARE(row.value("tessel_topology").toString(), QStringLiteral("0"));
        QCOMPARE(row.value("registered").toInt(), 0);
    }

    void rowsAreReadWithDefaults()
    {
        // Each row has one oddity: port 0, an angle without nodes, a piece that is no number, and
        // a device id that equals an earlier one once its blanks are trimmed.
        writeRows({rowInsert(3, QStringLiteral("a"), QStringLiteral("10.0.0.3"), 0),
                   rowInsert(7, QStringLiteral("b"), QStringLiteral("10.0.0.7"), 55000, QStringLiteral("45")),
                   rowInsert(5, QStringLiteral("c"), QStringLiteral("10.0.0.5"), 55443, QStringLiteral("30,2,x,1")),
                   rowInsert(9, QStringLiteral(" b "), QStringLiteral("10.0.0.9"), 1)});
        TavrimelLocalCache cache;
        QVERIFY(cache.load());
        TavrimelInfo info;
        QVERIFY(cache.getLightInfo(QStringLiteral("a"), info));
        // A stored port of 0 is read as 55443.
        QCOMPARE(info.getPort(), quint16(55443));
        QVERIFY(cache.getLightInfo(QStringLiteral("b"), info));
        QCOMPARE(info.getId(), quint16(9)); // the later row of one device id wins
        QVERIFY(cache.getLightInfo(QStringLiteral("c"), info));
        // "30,2,x,1" gives angle 30 and the node 2; the 1 behind the x is lost.
        QCOMPARE(info.getTesselNodeCount(), 1); // stops at the first piece that is no type
        QCOMPARE(info.getRotationAngle(), 30);
        QList<TavrimelInfo> registered;
        cache.getRegisteredLights(registered);
        // Four rows but three lights, as " b " and "b" are one.
        QCOMPARE(registered.size(), 3);

        auto session = KivTest::makeSession(QStringLiteral("new"), QStringLiteral("10.0.0.5"), 55443,
                                            QStringLiteral("color"), QString::fromLatin1(KivTest::plainSupport()));
        cache.appendLightLocalCache(session.get());
        // New ids follow the highest one in use, 9, and do not fill gaps such as 4.
        QCOMPARE(session->getId(), quint16(10));
        QVERIFY(cache.getLightInfo(QStringLiteral("c"), info));
        QCOMPARE(info.getIp(), std::string()); // the newcomer took the address
    }

    void knownLightTakesItsCachedIdentity()
    {
        writeRows({rowInsert(4, QStringLiteral("known"), QStringLiteral("10.0.0.4"), 55443),
                   rowInsert(6, QStringLiteral("other"), QStringLiteral("10.0.0.8"), 55443)});
        TavrimelLocalCache cache;
        QVERIFY(cache.load());
        // The known light turns up at the address stored for the other one. It must keep its id,
        // name and registration from the table, take over the address, and leave the other light
        // without one.
        auto session = KivTest::makeSession(QStringLiteral("known"), QStringLiteral("10.0.0.8"), 55443,
                                            QStringLiteral("color"), QString::fromLatin1(KivTest::plainSupport()));
        cache.appendLightLocalCache(session.get());
        QCOMPARE(session->getId(), quint16(4));
        QCOMPARE(QString::fromStdString(session->getInfo().getName()), QStringLiteral("n4"));
        QVERIFY(session->isRegistered());
        TavrimelInfo info;
        QVERIFY(cache.getLightInfo(QStringLiteral("other"), info));
        QCOMPARE(info.getIp(), std::string());
        QVERIFY(cache.getLightInfo(QStringLiteral("known"), info));
        QCOMPARE(info.getIp(), std::string("10.0.0.8"));
        Observer observer(cacheFile());
        // Rows are sorted by id, so the first is the known light with id 4; its new address must
        // already be in the file.
        QCOMPARE(observer.rows().value(0).value("ip").toString(), QStringLiteral("10.0.0.8"));
    }

    void wrappedIdSkipsIdsInUse()
    {
        writeRows({rowInsert(65535, QStringLiteral("last"), QStringLiteral("10.0.0.1"), 1),
                   rowInsert(0, QStringLiteral("zero"), QStringLiteral("10.0.0.2"), 1),
                   rowInsert(1, QStringLiteral("one"), QStringLiteral("10.0.0.3"), 1)});
        TavrimelLocalCache cache;
        QVERIFY(cache.load());
        auto session = KivTest::makeSession(QStringLiteral("wrapped"), QStringLiteral("10.0.0.9"), 1,
                                            QStringLiteral("color"), QString::fromLatin1(KivTest::plainSupport()));
        cache.appendLightLocalCache(session.get());
        // One past 65535 wraps to 0 in 16 bits. 0 and 1 are taken, so the next free id is 2.
        QCOMPARE(session->getId(), quint16(2));
        QVERIFY(!cache.isPersistPending());
    }

    // Every setter reports false for a device id the cache does not hold, and such a call must not
    // leave a save waiting.
    void unknownLightChangesNothing()
    {
        TavrimelLocalCache cache;
        cache.load();
        QVERIFY(!cache.setAllowCtrlFlag(QStringLiteral("none"), 1));
        QVERIFY(!cache.setDeviceIP(QStringLiteral("none"), QStringLiteral("10.0.0.1")));
        QVERIFY(!cache.setDeviceName(QStringLiteral("none"), QStringLiteral("x")));
        QVERIFY(!cache.setRegisteredFlag(QStringLiteral("none"), true));
        QVERIFY(!cache.isLightRegistered(QStringLiteral("none")));
        QVERIFY(!cache.isPersistPending());
    }

    void failedSaveKeepsRowsAndIsRetried()
    {
        writeRows({rowInsert(1, QStringLiteral("a"), QStringLiteral("10.0.0.1"), 55443),
                   rowInsert(2, QStringLiteral("b"), QStringLiteral("10.0.0.2"), 55443)});
        TavrimelLocalCache cache;
        // A short retry interval and a short wait for the lock keep the test quick.
        cache.setPersistInterval(200);
        cache.setBusyTimeout(100);
        QVERIFY(cache.load());
        Observer blocker(cacheFile());
        // The exclusive lock is held by the second connection, so the save of the cache cannot get
        // at the table until the COMMIT below.
        QVERIFY(blocker.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QVERIFY(!cache.isSaveFailing());
        // True although the save fails: the change is made in memory and stays pending.
        QVERIFY(cache.setDeviceName(QStringLiteral("a"), QStringLiteral("renamed")));
        QVERIFY(cache.isPersistPending());
        // The save ran on this thread and failed: told until a retry saves it.
        QVERIFY(cache.isSaveFailing());
        QVERIFY(blocker.exec(QStringLiteral("COMMIT")));
        // The failed save must not have removed the old rows.
        QCOMPARE(blocker.count(), 2);
        // Waiting this way runs the event loop, which the retry needs in order to happen.
        QTRY_VERIFY_WITH_TIMEOUT(!cache.isPersistPending(), 10000);
        QVERIFY(!cache.isSaveFailing());
        QCOMPARE(blocker.rows().value(0).value("name").toString(), QStringLiteral("renamed"));
        QCOMPARE(blocker.count(), 2);
    }

    // Five saving children at once, each on a copy of the table in a data folder of its own and
    // killed a different time after its first save; each copy is then loaded here in turn.
    void killedSaveKeepsTheRows()
    {
        // Enough rows to make one save last a while, so that a kill has a good chance of landing
        // inside it.
        const int lights = 1500;
        QStringList inserts;
        // Every light gets an address of its own: the last one, i = 1499, has 10.1.7.99.
        for (int i = 0; i < lights; ++i)
            inserts << rowInsert(i + 1, QStringLiteral("did%1").arg(i), QStringLiteral("10.1.%1.%2").arg(i / 200).arg(i % 200), 55443);
        writeRows(inserts);
        const QString home = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
        const QString ownFolder = QFileInfo(cacheFile()).path();
        const auto folderOf = [&](const QTemporaryDir &dir, int attempt) {
            // Puts the attempt's folder in place of the data home and keeps the rest of the path:
            // with home /h, /h/app/localcache becomes <attempt folder>/app/localcache. This holds
            // only while the cache file lies below XDG_DATA_HOME.
            return dir.filePath(QString::number(attempt)) + ownFolder.mid(home.size());
        };
        // Declared before the children, so on an early return the processes are destroyed before
        // their folders are deleted.
        QTemporaryDir homes;
        std::vector<std::unique_ptr<QProcess>> children;
        for (int attempt = 0; attempt < 5; ++attempt) {
            const QString folder = folderOf(homes, attempt);
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::copy(cacheFile(), folder + QStringLiteral("/kivlocalcache.db3")));
            auto child = std::make_unique<QProcess>();
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // The child keeps this value because main takes the --save-loop branch before it would
            // set a data home of its own.
            environment.insert(QStringLiteral("XDG_DATA_HOME"), homes.filePath(QString::number(attempt)));
            child->setProcessEnvironment(environment);
            QProcess *process = child.get();
            connect(process, &QProcess::readyReadStandardOutput, process, [process, attempt] {
                // The delays are 37, 74, 111, 148 and 185 ms after the first output, to hit
                // different points of a save. With the process as context, a timer does nothing
                // once its process object is gone.
                QTimer::singleShot(37 * (attempt + 1), process, [process] { process->kill(); });
            });
            child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-loop")});
            children.push_back(std::move(child));
        }
        // The event loop has to run here, or neither the output of the children nor the kill
        // timers would be handled.
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(children.cbegin(), children.cend(),
                                             [](const std::unique_ptr<QProcess> &c) { return c->state() == QProcess::NotRunning; }),
                                 60000);
        for (int attempt = 0; attempt < 5; ++attempt) {
            // A crash exit shows that the child was killed; one that failed to load would have
            // ended normally with code 2.
            QCOMPARE(children.at(size_t(attempt))->exitStatus(), QProcess::CrashExit);
            // The copy with what the killed save left beside it (a journal to roll back) takes the
            // place of this process's table.
            QVERIFY(QDir(ownFolder).removeRecursively());
            // The folder is moved as a whole because SQLite looks for the journal right beside the
            // database file.
            QVERIFY(QDir().rename(folderOf(homes, attempt), ownFolder));
            TavrimelLocalCache cache;
            QVERIFY(cache.load());
            QList<TavrimelInfo> registered;
            cache.getRegisteredLights(registered);
            // A save cut off between removing and rewriting rows would show up as a smaller
            // number.
            QCOMPARE(registered.size(), lights);
        }
    }
};

int main(int argc, char **argv)
{
    // Has to come first: the child must work in the data home its parent gave it, not in a new
    // temporary one.
    if (argc > 1 && qstrcmp(argv[1], "--save-loop") == 0) {
        QCoreApplication app(argc, argv);
        return saveLoop();
    }
    // Created first and so destroyed last, which keeps the folder until the test object and the
    // application are gone. The variable is set before anything asks for the data path, so the
    // tests stay out of the user's own cache.
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    QCoreApplication app(argc, argv);
    TstTavrimelLocalCache test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tavrimellocalcache.moc"
