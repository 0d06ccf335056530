// TavrimelHub as the user runs it, whose daemon finds its light cache damaged: the daemon host
// keeps the damaged file aside and starts a fresh one, and the program tells the user once, on
// the screen.

#include "hubprocess.h"
#include "lightsimulator.h"
#include "screenshots.h"
#include "testlan.h"

#include <QDirIterator>
#include <QGuiApplication>
#include <QScreen>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int LongWaitMs = 90000;
const QString ToldLine = QStringLiteral("damaged light cache told to the user: [");

QString findFile(const QString &folder, const QString &name)
{
    QDirIterator it(folder, {name}, QDir::Files, QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The damage a disk or a killed writer leaves: pages overwritten, or no database at all.
bool damage(const QString &path, const QString &kind)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const qint64 size = file.size();
    if (kind == QLatin1String("garbage"))
        return file.resize(0) && file.write(QByteArray(8192, '\x5a')) == 8192;
    // Every page after the first, the table's among them.
    return size > 4096 && file.seek(4096) && file.write(QByteArray(int(size - 4096), '\xff')) == size - 4096;
}

QString integrity(const QString &path)
{
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            result = query.exec(QStringLiteral("PRAGMA quick_check")) && query.next() ? query.value(0).toString()
                                                                                       : query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return result;
}

// Pixels of the screen in the notice's amber: its text and frame (nothing else of the program's
// windows has that colour).
int noticePixels()
{
    const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    const QColor amber(255, 188, 109);
    constexpr int Tolerance = 8;
    int count = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            const QRgb pixel = screen.pixel(x, y);
            if (qAbs(qRed(pixel) - amber.red()) <= Tolerance && qAbs(qGreen(pixel) - amber.green()) <= Tolerance
                && qAbs(qBlue(pixel) - amber.blue()) <= Tolerance)
                ++count;
        }
    }
    return count;
}

// The lines of this run alone: runs of one day share a log file.
QString runLog(const HubTest::Hub &hub)
{
    const QString log = hub.log();
    const int start = log.indexOf(QStringLiteral("ProcessID：[%1]").arg(hub.pid()));
    return start < 0 ? QString() : log.mid(start);
}

// The copy a run's log names as told, empty when it told none.
QString toldCopy(const QString &log)
{
    const int at = log.indexOf(ToldLine);
    if (at < 0)
        return QString();
    const int start = at + ToldLine.size();
    return log.mid(start, log.indexOf(QLatin1Char(']'), start) - start);
}

} // namespace

class TstDamagedLightCacheE2e : public QObject
{
    Q_OBJECT

    KivTest::LightSimulator lights;

private slots:
    void initTestCase()
    {
        KIV_REQUIRE_TESTLAN();
        QVERIFY2(lights.start({QStringLiteral("--lights"), QStringLiteral("1")}), qPrintable(lights.lastError()));
    }

    void cleanupTestCase() { QVERIFY2(lights.stop(), qPrintable(lights.lastError())); }

    void toldOnceAndKept_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pages overwritten") << QStringLiteral("overwritten");
        QTest::newRow("no database") << QStringLiteral("garbage");
    }

    void toldOnceAndKept()
    {
        QFETCH(QString, kind);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        // A cache of the daemon's own making, with the light registered in it.
        QVERIFY(HubTest::registerLights(lights, home.path(), LongWaitMs));
        const QString cache = findFile(home.filePath(QStringLiteral("data")), QStringLiteral("kivlocalcache.db3"));
        QVERIFY2(!cache.isEmpty(), "the daemon's light cache");
        QVERIFY(damage(cache, kind));
        const QByteArray damaged = readAll(cache);
        const QString folder = home.filePath(QStringLiteral("bin"));
        QVERIFY(HubTest::copyProgramFolder(folder));

        {
            HubTest::Hub hub(folder, home.path());
            QVERIFY(hub.start());
            QVERIFY2(QTest::qWaitFor([&] { return runLog(hub).contains(ToldLine); }, LongWaitMs),
                     "the program to tell of the damaged light cache");
            // Drawn on a desktop without a compositing manager, while it stays (10 s); a line of
            // the notice alone has some hundreds of such pixels.
            int shown = 0;
            QTRY_VERIFY2_WITH_TIMEOUT((shown = noticePixels()) >= 1000,
                                      qPrintable(QStringLiteral("%1 pixels of the notice on the screen").arg(shown)), 10000);
            // The notice stays for seconds over the window that readiness brings up.
            QTRY_VERIFY_WITH_TIMEOUT(!HubTest::visibleWindows(QStringLiteral("Tavrimel Hub")).isEmpty(), LongWaitMs);
            QTest::qWait(1000);
            QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(
                KivTest::screenshotPath(QStringLiteral("damaged_light_cache_%1.png").arg(kind))));
            const QString kept = toldCopy(runLog(hub));
            QVERIFY2(kept.startsWith(cache + QStringLiteral(".damaged-")), qPrintable(kept));
            QCOMPARE(readAll(kept), damaged);
            QCOMPARE(integrity(cache), QStringLiteral("ok"));
            QVERIFY(hub.stop());
        }

        // The next start tells nothing: the notice comes before the scenes' start in one step.
        HubTest::Hub again(folder, home.path());
        QVERIFY(again.start());
        QVERIFY2(QTest::qWaitFor([&] { return runLog(again).contains(QStringLiteral("initTavrimelSceneRunMgr")); }, LongWaitMs),
                 "the second run to start its scenes");
        QVERIFY2(!runLog(again).contains(ToldLine), qPrintable(runLog(again)));
        QVERIFY(again.stop());
        QDir data(QFileInfo(cache).path());
        QCOMPARE(data.entryList({QStringLiteral("kivlocalcache.db3.damaged-*")}, QDir::Files).size(), 1);
    }
};

QTEST_MAIN(TstDamagedLightCacheE2e)
#include "tst_damagedlightcache_e2e.moc"
