// The history database service against a MariaDB server of the test's own: a data folder made by
// mariadb-install-db in a temporary folder, TCP on loopback only (inside the test's private
// network), its socket in that folder, ended by its pid.

#include "database/historydbservice.h"
#include "testfiles.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <pwd.h>
#include <unistd.h>

using namespace KivQtCommonLib;

namespace {

// These three values go both into the server's start-up SQL and into the service's setting, so the
// two sides stay in step.
const QString kDatabase = QStringLiteral("history");
const QString kUser = QStringLiteral("kivhistory");
// Holds both kinds of quote and a space, so it has to survive the SQL escaping in start() and the
// login itself.
const QString kPassword = QStringLiteral("pa'ss \"word");

// With a folder list given, findExecutable looks only there and not in PATH. The result is empty
// when neither folder has the program.
QString findProgram(const QString &name)
{
    return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
}

// Uses the effective user, whose rights decide who owns the data folder. An account without a
// passwd entry gives an empty name.
QString currentUser()
{
    const passwd *entry = getpwuid(geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

// Listening on port 0 lets the system pick an unused port. The probe closes on return, which
// leaves the port for the server to bind; 0 means that listening failed.
quint16 freeLoopbackPort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

// Owns the server process and its folder. The destructor body stops the process before the members
// are destroyed, so the folder is not removed under a running server.
class PrivateMariaDb
{
public:
    ~PrivateMariaDb() { stop(); }

    // False with the reason; `missing` tells that the server programs are not installed.
    bool start(QString &error, bool &missing)
    {
        const QString installer = findProgram(QStringLiteral("mariadb-install-db"));
        const QString daemon = findProgram(QStringLiteral("mariadbd"));
        missing = installer.isEmpty() || daemon.isEmpty();
        if (missing) {
            error = QStringLiteral("mariadb-install-db or mariadbd not found (scripts/setup.sh installs mariadb-server)");
            return false;
        }
        if (!dir.isValid()) {
            error = QStringLiteral("no temporary folder");
            return false;
        }
        const QString data = dir.filePath(QStringLiteral("data"));
        const QString user = QStringLiteral("--user=") + currentUser();
        QProcess install;
        // Merged so that readAll() below also returns what the installer wrote to its error
        // output.
        install.setProcessChannelMode(QProcess::MergedChannels);
        // The server programs accept --no-defaults only as the first option; it keeps the
        // machine's own configuration files out of the run.
        install.start(installer, {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data, user,
                                  QStringLiteral("--auth-root-authentication-method=socket"),
                                  QStringLiteral("--skip-test-db")});
        // Covers a run longer than three minutes, a crash and a non-zero exit code. The exit code
        // means something only after a normal exit, so it is tested last.
        if (!install.waitForFinished(180000) || install.exitStatus() != QProcess::NormalExit || install.exitCode() != 0) {
            error = QStringLiteral("mariadb-install-db failed: ") + QString::fromLocal8Bit(install.readAll());
            return false;
        }

        // Run once at start-up, before connections are taken: the service's database and user.
        const QString init = dir.filePath(QStringLiteral("init.sql"));
        QString escaped = kPassword;
        // Backslashes are doubled before quotes are escaped. In the other order the backslash
        // added for pa'ss would itself be doubled, and the quote would end the SQL literal early.
        escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
        KivTest::writeFile(init, QStringLiteral("CREATE DATABASE IF NOT EXISTS %1;\n"
                                                "CREATE USER IF NOT EXISTS '%2'@'127.0.0.1' IDENTIFIED BY '%3';\n"
                                                "GRANT ALL ON %1.* TO '%2'@'127.0.0.1';\n")
                                     .arg(kDatabase, kUser, escaped)
                                     .toUtf8());
        tcpPort = freeLoopbackPort();
        log = dir.filePath(QStringLiteral("server.log"));
        // The socket path is taken relative to the working folder, which keeps it short.
        server.setWorkingDirectory(dir.path());
        server.setProcessChannelMode(QProcess::MergedChannels);
        // Both output channels go to a file, so logText() can read it while the server runs and
        // after it has ended.
        server.setStandardOutputFile(log);
        server.start(daemon, {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data, user,
                              QStringLiteral("--socket=mariadb.sock"), QStringLiteral("--bind-address=127.0.0.1"),
                              QStringLiteral("--port=%1").arg(tcpPort), QStringLiteral("--skip-name-resolve"),
                              QStringLiteral("--skip-log-bin"), QStringLiteral("--innodb-buffer-pool-size=16M"),
                              QStringLiteral("--init-file=") + init, QStringLiteral("--pid-file=mariadb.pid")});
        if (!server.waitForStarted(10000)) {
            error = QStringLiteral("mariadbd did not start: ") + server.errorString();
            return false;
        }
        return true;
    }

    // The server started by start(), ended by its pid with SIGTERM (a clean shutdown).
    void stop()
    {
        if (server.state() == QProcess::NotRunning)
            return;
        server.terminate();
        if (!server.waitForFinished(60000)) {
            server.kill();
            server.waitForFinished(10000);
        }
    }

    bool running() const { return server.state() == QProcess::Running; }
    quint16 port() const { return tcpPort; }
    QString logText() const { return QString::fromLocal8Bit(KivTest::readFile(log)); }

private:
    QTemporaryDir dir;
    QProcess server;
    QString log;
    quint16 tcpPort = 0;
};

// Call only after start() has chosen the port. Another password gives a setting that differs from
// the valid one in the login alone.
DataBaseSetting settingFor(const PrivateMariaDb &server, const QString &password = kPassword)
{
    return DataBaseSetting{QStringLiteral("127.0.0.1"), server.port(), kDatabase, kUser, password};
}

// Closes the connection after the query. A failure replaces the rows with a single marker row, so
// it does not pass for an empty result.
QList<QList<QVariant>> select(DbServiceBase &db, const QString &sql, const QVariantList &values, int columns)
{
    QList<QList<QVariant>> rows;
    if (!db.execQuery(sql, values, rows, columns, true))
        rows = {{QStringLiteral("<query failed>")}};
    return rows;
}

} // namespace

// The tests share one server and run in the order of declaration. Each table is created by a
// single test, so the names must stay different between tests.
class TstHistoryDbService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { server.stop(); }

    void connectsWithItsSetting();
    void boundValuesRoundTrip();
    void statementsRunAllOrNothing();
    // Has to stay the last test, because the server is not started again after it.
    void stoppedServerFailsCleanly();

private:
    PrivateMariaDb server;
};

void TstHistoryDbService::initTestCase()
{
    // A skip or failure in initTestCase() keeps the other tests from running, so they can rely on
    // a driver and a server. Missing programs lead to a skip, a server that will not start to a
    // failure.
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL")))
        QSKIP("Qt's MySQL driver is missing (scripts/setup.sh installs libqt5sql5-mysql)");
    QString error;
    bool missing = false;
    if (!server.start(error, missing)) {
        if (missing)
            QSKIP(qPrintable(error));
        QFAIL(qPrintable(error));
    }
    // Ready once it takes the service's login; a server that ended shows its log.
    HistoryDbService probe(settingFor(server));
    // The wait ends on a working login or when the server has exited, so a crash does not cost the
    // full two minutes. Either outcome makes ready true, which is why running() is tested again
    // below. Each try closes its connection, so the next one logs in afresh.
    const bool ready = QTest::qWaitFor([&] { return !server.running() || probe.isDbConnect(true); }, 120000);
    QVERIFY2(ready && server.running(), qPrintable(server.logText()));
}

void TstHistoryDbService::connectsWithItsSetting()
{
    DataBaseSetting setting = settingFor(server);
    DataBaseSetting wrong = settingFor(server, QStringLiteral("not the password"));
    {
        HistoryDbService db(setting);
        QCOMPARE(db.dbType(), QStringLiteral("QMYSQL"));
        QVERIFY(db.isDbConnect(true));
        QVERIFY(db.checkDbConnect(&setting));
        // The service itself holds the right password, so false here shows that the check logs in
        // with the setting it is given.
        QVERIFY(!db.checkDbConnect(&wrong));
    }
    QVERIFY(!HistoryDbService(wrong).isDbConnect(true));
}

// Values travel bound, never inside the statement: quotes, SQL and line breaks stay plain text.
void TstHistoryDbService::boundValuesRoundTrip()
{
    DataBaseSetting setting = settingFor(server);
    HistoryDbService db(setting);
    QVERIFY(db.exec(QStringLiteral("CREATE TABLE records (id INT PRIMARY KEY, name VARCHAR(200), "
                                   "amount BIGINT, ratio DOUBLE, seen DATETIME, note TEXT) CHARACTER SET utf8mb4"),
                    true));
    // Whole seconds, because a plain DATETIME column stores no fraction. The date is a leap day,
    // and one day later gives 1 March 2024.
    const QDateTime seen(QDate(2024, 2, 29), QTime(23, 59, 58));
    // 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992, so the amount
    // must travel as an integer. The ratios are exact in binary. The null string in the second row
    // has to arrive as SQL NULL.
    const QList<QVariantList> rows{
        {1, QStringLiteral("Anna's \"desk\" lamp"), Q_INT64_C(9007199254740993), 0.25, seen, QStringLiteral("a\nb")},
        {2, QStringLiteral("x'); DROP TABLE records; --"), -1, -1.5, seen.addDays(1), QVariant(QVariant::String)},
        {3, QStringLiteral("灯 ?"), 0, 0.0, seen, QStringLiteral("? and :name stay text")},
    };
    QList<DbStatement> inserts;
    for (const QVariantList &row : rows)
        inserts.append(DbStatement(QStringLiteral("INSERT INTO records VALUES (?, ?, ?, ?, ?, ?)"), row));
    QVERIFY(db.exec(inserts, true));

    for (const QVariantList &row : rows) {
        // The search binds the name and leaves it out of the result, so found columns 0 to 4 match
        // row entries 0, 2, 3, 4 and 5.
        const QList<QList<QVariant>> found = select(
            db, QStringLiteral("SELECT id, amount, ratio, seen, note FROM records WHERE name = ?"), {row[1]}, 5);
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0][0].toInt(), row[0].toInt());
        QCOMPARE(found[0][1].toLongLong(), row[2].toLongLong());
        QCOMPARE(found[0][2].toDouble(), row[3].toDouble());
        QCOMPARE(found[0][3].toDateTime(), row[4].toDateTime());
        // toString() is empty for both NULL and an empty text, so the null state is compared
        // separately.
        QCOMPARE(found[0][4].isNull(), row[5].isNull());
        QCOMPARE(found[0][4].toString(), row[5].toString());
    }
    // Of the amounts 9007199254740993, -1 and 0 only -1 is below zero.
    QCOMPARE(select(db, QStringLiteral("SELECT COUNT(*) FROM records WHERE amount < ?"), {0}, 1), (QList<QList<QVariant>>{{1}}));

    QList<QMap<QString, QVariant>> all;
    QVERIFY(db.execQueryAllColumn(QStringLiteral("records"), all, true));
    QCOMPARE(all.size(), 3);
    QCOMPARE(all[1].value(QStringLiteral("name")).toString(), rows[1][1].toString());
    // QMap sorts its keys, so the names come alphabetically and not in table order.
    QCOMPARE(all[0].keys(), (QStringList{"amount", "id", "name", "note", "ratio", "seen"}));
}

void TstHistoryDbService::statementsRunAllOrNothing()
{
    DataBaseSetting setting = settingFor(server);
    HistoryDbService db(setting);
    // Rollback needs an engine with transactions, so InnoDB is named here instead of relying on
    // the server's default.
    QVERIFY(db.exec(QStringLiteral("CREATE TABLE events (id INT PRIMARY KEY, what VARCHAR(50)) ENGINE=InnoDB"), true));
    const QString insert = QStringLiteral("INSERT INTO events VALUES (?, ?)");
    QVERIFY(db.exec(insert, {1, QStringLiteral("first")}, true));

    // The second statement repeats a key: neither is kept.
    QVERIFY(!db.exec(QList<DbStatement>{DbStatement(insert, {2, QStringLiteral("second")}),
                                        DbStatement(insert, {1, QStringLiteral("again")})},
                     true));
    QCOMPARE(select(db, QStringLiteral("SELECT id, what FROM events ORDER BY id"), {}, 2),
             (QList<QList<QVariant>>{{1, QStringLiteral("first")}}));

    // Inserting id 2 again succeeds only because the failed list above left no row with that key.
    QVERIFY(db.exec(QList<DbStatement>{DbStatement(insert, {2, QStringLiteral("second")}),
                                       DbStatement(QStringLiteral("UPDATE events SET what = ? WHERE id = ?"),
                                                   {QStringLiteral("changed"), 1})},
                    true));
    QCOMPARE(select(db, QStringLiteral("SELECT id, what FROM events ORDER BY id"), {}, 2),
             (QList<QList<QVariant>>{{1, QStringLiteral("changed")}, {2, QStringLiteral("second")}}));
}

// Last: the server goes away under an open service.
void TstHistoryDbService::stoppedServerFailsCleanly()
{
    DataBaseSetting setting = settingFor(server);
    HistoryDbService db(setting);
    // False keeps the connection open, so the server ends while the service still holds it.
    QVERIFY(db.isDbConnect(false));
    server.stop();
    QVERIFY(!db.isDbConnect(true));
    QList<QList<QVariant>> rows;
    QVERIFY(!db.execQuery(QStringLiteral("SELECT ?"), {1}, rows, 1, true));
    // The failed query adds no row to the caller's list.
    QVERIFY(rows.isEmpty());
    QVERIFY(!db.checkDbConnect(&setting));
}

// The run needs an application object for its processes and event waits, but no display.
QTEST_GUILESS_MAIN(TstHistoryDbService)
#include "tst_historydbservice.moc"
