// Save and load of a KivLocalCache table of 1,000 and 10,000 rows.
// Usage: bench_localcache [--small]   (--small: fewer repetitions, for CI)
#include "database/kivlocalcache.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace KivQtCommonLib;

namespace {

// Rows shaped like the light topology: an id, a few texts and numbers.
class BenchCache : public KivLocalCache
{
public:
    explicit BenchCache(int rows) : mRows(rows) {}
    // Set by parseRecords on a load; main compares it with the number of rows saved.
    int loadedRows = 0;

protected:
    QString tableName() override { return QStringLiteral("dbbenchcache"); }
    // The returned 6 is the number of columns in the SELECT; change both together.
    int selectSql(QString &sql) override
    {
        sql = QStringLiteral("SELECT id, did, name, model, fw, power FROM dbbenchcache");
        return 6;
    }
    // Only counts the rows, so the load time holds no conversion into objects of the program.
    void parseRecords(QList<QList<QVariant>> &rows) override { loadedRows = rows.size(); }
    QString createTableSql() override
    {
        // Both table sizes use this one name, so the statement has to accept a table that is
        // already there.
        return QStringLiteral("CREATE TABLE IF NOT EXISTS dbbenchcache (id INTEGER PRIMARY KEY, did TEXT, "
                              "name TEXT, model TEXT, fw INTEGER, power INTEGER)");
    }
    // Makes one statement per row with bound values, so the quotes in the name need no escaping.
    // Row 255 gets the did 0x00000000000000ff and power 1. The ids start at 0 on every save and
    // are the primary key, so a repeated save can succeed only once the rows of the previous one
    // are gone.
    bool insertSqls(QList<DbStatement> &sqls) override
    {
        const QString sql = QStringLiteral("INSERT INTO dbbenchcache VALUES (?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < mRows; ++i)
            sqls.append(DbStatement(sql, {i, QStringLiteral("0x%1").arg(i, 16, 16, QLatin1Char('0')),
                                          QStringLiteral("Light '%1'").arg(i), QStringLiteral("strip6"), 42, i % 2}));
        return true;
    }

private:
    int mRows;
};

struct Figures
{
    double median;
    double spread; // max - min
};

// Needs at least one sample. With 15 repeats the median is element 7, the true middle.
Figures summarise(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.back() - samples.front()};
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dataHome;
    // Qt on Linux takes its data folder from this variable. It is set before the application and
    // the cache exist, so lookups made later lead to the temporary folder.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    QCoreApplication app(argc, argv);
    const bool small = app.arguments().contains(QStringLiteral("--small"));
    const int repeats = small ? 3 : 15;

    std::printf("bench_localcache: repeats %d, hardware threads %d (one used)\n", repeats,
                QThread::idealThreadCount());
    for (const int rows : {1000, 10000}) {
        BenchCache cache(rows);
        std::vector<double> saves;
        std::vector<double> loads;
        // Save and load alternate, so each load reads what the save just before it wrote. Anything
        // set up only once falls into the first sample, where the median hardly notices it.
        for (int i = 0; i < repeats; ++i) {
            QElapsedTimer clock;
            clock.start();
            if (!cache.save()) {
                std::fprintf(stderr, "save failed\n");
                return 1;
            }
            saves.push_back(clock.nsecsElapsed() / 1e6);
            // Starts again from zero, so the load time does not contain the save.
            clock.restart();
            // The row count also catches a load that reports success but brings too few or too
            // many rows.
            if (!cache.load() || cache.loadedRows != rows) {
                std::fprintf(stderr, "load failed\n");
                return 1;
            }
            loads.push_back(clock.nsecsElapsed() / 1e6);
        }
        const Figures save = summarise(saves);
        const Figures load = summarise(loads);
        std::printf("rows %6d  save median %8.2f ms spread %7.2f ms  load median %8.2f ms spread %7.2f ms\n", rows,
                    save.median, save.spread, load.median, load.spread);
    }
    return 0;
}
