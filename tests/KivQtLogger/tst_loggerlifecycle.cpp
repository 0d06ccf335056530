/*
 * Drives the process-wide logger through creation, logging, a level change at run time and
 * disposal, using the same macros that programs use. Tests lay out a temporary installation,
 * create the instance from its config, log, and usually dispose of the instance before they read
 * the files back. Disposal comes first because it is the point by which earlier records must have
 * been written. There is a single instance per process, so each test has to end without one.
 */
#include "kivqtlogger.h"
#include "logtestsupport.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

using LogTest::loggerElement;
using LogTest::sharedElement;

namespace {

// Keeps what the logger passes to an external sink, so a test can compare it afterwards. The mutex
// guards the entries, so log() and entries() may be called from different threads.
class RecordingSink : public QtLog::IQtLoggerEx
{
public:
    struct Entry
    {
        std::string file;
        int line;
        int level;
        std::string text;
    };

    void log(const std::string &file, const int &line, const int &level, const std::string &text) override
    {
        QMutexLocker lock(&m_mutex);
        m_entries.push_back({file, line, level, text});
    }

    // Returns a copy taken under the lock, so the caller can read it without holding the mutex.
    std::vector<Entry> entries()
    {
        QMutexLocker lock(&m_mutex);
        return m_entries;
    }

private:
    QMutex m_mutex;
    std::vector<Entry> m_entries;
};

// A configuration folder laid out as shipped: Resources/Configs with logs in Resources/Logs.
struct Install
{
    // Declared first because members are initialised in declaration order and the paths below are
    // built from it. Its destructor removes the whole installation.
    QTemporaryDir tmp;
    QString configDir = tmp.path() + QStringLiteral("/Resources/Configs");
    QString logDir = tmp.path() + QStringLiteral("/Resources/Logs/TavrimelHub");
    QString sharedDir = tmp.path() + QStringLiteral("/Resources/Logs/Shared");

    // Enables both logs. Seen from Resources/Configs, "../Logs" leads to Resources/Logs, and the
    // logger name is added to give logDir. The shared path is used as written, which gives
    // sharedDir.
    bool configure(const QString &level, const QString &sharedLevel = QStringLiteral("Warn"))
    {
        return LogTest::writeConfig(configDir,
                                    sharedElement({{"LogName", "Shared"}, {"LogPath", "../Logs/Shared"}})
                                        + loggerElement("TavrimelHub", {{"EnableLogger", "true"},
                                                                        {"LogLevel", level},
                                                                        {"LogPath", "../Logs"},
                                                                        {"EnableSharedLog", "true"},
                                                                        {"SharedLogLevel", sharedLevel}}));
    }

    QStringList lines() const { return LogTest::readFolderLines(logDir); }
    QStringList sharedLines() const { return LogTest::readFolderLines(sharedDir); }
};

bool anyContains(const QStringList &lines, const QString &text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const QString &line) { return line.contains(text); });
}

} // namespace

class TestLoggerLifecycle : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test function and data row, also when a failed check ended it early, so the
    // next one starts without an instance. Disposing when there is none is allowed.
    void cleanup() { DisposeLoggerInstance(); }

    void createGetDispose()
    {
        QVERIFY(!GetLoggerInstance());
        Install install;
        QVERIFY(install.configure(QStringLiteral("Info")));
        QVERIFY(CreateLoggerInstance(install.configDir, QStringLiteral("TavrimelHub"), nullptr, QString()));
        // From here the config file is gone, so a creation that tried to read it would fail.
        QVERIFY(GetLoggerInstance());
        // A second creation reads nothing and reports the first instance.
        QVERIFY(QFile::remove(install.configDir + QStringLiteral("/Logger.config")));
        QVERIFY(CreateLoggerInstance(QStringLiteral("/nonexistent"), QStringLiteral("Other"), nullptr, QString()));
        KIV_LOG_INFO(QStringLiteral("hello"));
        KIV_LOG_DEBUG(QStringLiteral("below the level"));
        DisposeLoggerInstance();
        QVERIFY(!GetLoggerInstance());
        // Repeated on purpose: a second dispose must do nothing.
        DisposeLoggerInstance();

        const QStringList lines = install.lines();
        // The file holds a header line ending in 103 asterisks and then the info record. The debug
        // record is missing because the level is Info.
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].endsWith(QString(103, QLatin1Char('*'))));
        QVERIFY(lines[1].contains(QStringLiteral("    信息    ")));
        QVERIFY(lines[1].endsWith(QStringLiteral("    hello")));
        // With the instance disposed, creation really reads the config again. The file was removed
        // above, so it fails and must not leave a half-made instance behind.
        QVERIFY(!CreateLoggerInstance(install.configDir, QStringLiteral("TavrimelHub"), nullptr, QString()));
        QVERIFY(!GetLoggerInstance());
    }

    void sinkReceivesEverythingUnfiltered()
    {
        Install install;
        QVERIFY(install.configure(QStringLiteral("Error")));
        // The sink lives on this stack frame and the logger is given its address, so the logger is
        // disposed of before the sink goes out of scope.
        RecordingSink sink;
        QVERIFY(CreateLoggerInstance(install.configDir, QStringLiteral("TavrimelHub"), &sink, QString()));
        // A debug record, level 1, is far below the configured Error. It must reach the sink with
        // its file, line and non-ASCII text intact, while both log folders stay without a single
        // line, header included.
        GetLoggerInstance()->log(QStringLiteral("src/灯.cpp"), 12, 1, QStringLiteral("调试 text"));
        DisposeLoggerInstance();
        const auto entries = sink.entries();
        QCOMPARE(entries.size(), size_t(1));
        QCOMPARE(entries[0].file, std::string("src/灯.cpp"));
        QCOMPARE(entries[0].line, 12);
        QCOMPARE(entries[0].level, 1);
        QCOMPARE(entries[0].text, std::string("调试 text"));
        QVERIFY(install.lines().isEmpty());
        QVERIFY(install.sharedLines().isEmpty());
    }

    // Shows that levels are reread when VeskLogger.config changes, although the levels themselves
    // are in Logger.config. To change a level at run time, edit Logger.config first and touch the
    // watched file second.
    void levelChangeByTouchingWatchedFile()
    {
        Install install;
        QVERIFY(install.configure(QStringLiteral("Warn")));
        const QString watched = install.configDir + QStringLiteral("/VeskLogger.config");
        // The watched file is put in place before the logger is created.
        QVERIFY(LogTest::writeFile(watched, "<!-- -->\n"));
        QVERIFY(CreateLoggerInstance(install.configDir, QStringLiteral("TavrimelHub"), nullptr, QString()));

        KIV_LOG_DEBUG(QStringLiteral("refused before"));
        QVERIFY(install.configure(QStringLiteral("Debug"), QStringLiteral("Debug")));
        // Editing Logger.config alone is not watched.
        KIV_LOG_DEBUG(QStringLiteral("refused after edit"));
        QFile touch(watched);
        QVERIFY(touch.open(QIODevice::Append));
        touch.write("\n");
        touch.close();

        int probes = 0;
        // The moment at which the new levels take effect isn't known, and a probe logged before it
        // is refused for good. Each attempt therefore logs a fresh probe, gives the logger 100 ms
        // to write, and succeeds once both logs contain one.
        const auto probeWritten = [&] {
            KIV_LOG_DEBUG(QStringLiteral("probe %1").arg(++probes));
            QTest::qWait(100);
            return anyContains(install.lines(), QStringLiteral("probe"))
                   && anyContains(install.sharedLines(), QStringLiteral("probe"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(probeWritten(), 10000);
        DisposeLoggerInstance();
        // Checked after the dispose, when pending records are written. Neither refused message may
        // turn up later, so the new level doesn't apply to records logged before it.
        QVERIFY(!anyContains(install.lines() + install.sharedLines(), QStringLiteral("refused")));
    }

    void textBuiltOnlyAtTakenLevels_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<bool>("withSink");
        QTest::addColumn<QString>("built"); // one letter per level from debug to fatal, '-' when skipped

        const auto logger = [](const QString &enabled, const QString &level, const QString &shared,
                               const QString &sharedLevel) {
            return sharedElement({{"LogName", "Shared"}, {"LogPath", "../Logs/Shared"}})
                   + loggerElement("TavrimelHub", {{"EnableLogger", enabled},
                                                   {"LogLevel", level},
                                                   {"LogPath", "../Logs"},
                                                   {"EnableSharedLog", shared},
                                                   {"SharedLogLevel", sharedLevel}});
        };
        QTest::newRow("no logger") << QString() << false << "-----";
        QTest::newRow("own log at warn") << logger("true", "Warn", "false", "Debug") << false << "--WEF";
        // The lower of the two enabled levels decides: Error for the own log and Info for the
        // shared one means that text is built from info upwards.
        QTest::newRow("shared log lower") << logger("true", "Error", "true", "Info") << false << "-IWEF";
        QTest::newRow("both disabled") << logger("false", "Debug", "false", "Debug") << false << "-----";
        // The level of a disabled log doesn't count. The own log says Debug but is switched off,
        // so only the shared log's Fatal remains.
        QTest::newRow("only shared") << logger("false", "Debug", "true", "Fatal") << false << "----F";
        QTest::newRow("sink takes all") << logger("true", "Fatal", "false", "Fatal") << true << "DIWEF";
    }

    // A line below every taken level costs no text: its argument is never evaluated.
    void textBuiltOnlyAtTakenLevels()
    {
        QFETCH(QString, elements);
        QFETCH(bool, withSink);
        QFETCH(QString, built);
        Install install;
        RecordingSink sink;
        // The row without elements creates no logger at all, to check that the macros skip their
        // argument then as well.
        if (!elements.isEmpty()) {
            QVERIFY(LogTest::writeConfig(install.configDir, elements));
            QVERIFY(CreateLoggerInstance(install.configDir, QStringLiteral("TavrimelHub"), withSink ? &sink : nullptr,
                                         QString()));
        }
        QString seen;
        // The side effect is the measurement: a letter is added only when a macro evaluates its
        // argument.
        const auto text = [&seen](char letter) {
            seen += QLatin1Char(letter);
            return QStringLiteral("line");
        };
        const auto logAll = [&] {
            seen.clear();
            KIV_LOG_DEBUG(text('D'));
            KIV_LOG_INFO(text('I'));
            KIV_LOG_WARN(text('W'));
            KIV_LOG_ERROR(text('E'));
            KIV_LOG_FATAL(text('F'));
            return seen;
        };
        // The dashes only make the table readable. "--WEF" becomes "WEF", the sequence of letters
        // that logAll() should collect.
        QString expected = built;
        expected.remove(QLatin1Char('-'));
        QCOMPARE(logAll(), expected);
        DisposeLoggerInstance();
        // After the dispose no level is taken, so not one argument may be evaluated, whatever the
        // row had configured.
        QCOMPARE(logAll(), QString());
    }

    // Every record whose log call returned before the dispose began is written; calls racing
    // with the dispose neither crash nor corrupt the files.
    void disposeWhileThreadsLog()
    {
        constexpr int threadCount = 8;
        for (int round = 0; round < 3; ++round) {
            Install install;
            QVERIFY(install.configure(QStringLiteral("Info"), QStringLiteral("Info")));
            QVERIFY(CreateLoggerInstance(install.configDir, QStringLiteral("TavrimelHub"), nullptr, QString()));

            std::atomic<bool> running{true};
            std::vector<std::atomic<int>> completed(threadCount);
            std::vector<std::thread> threads;
            for (int t = 0; t < threadCount; ++t) {
                // -1 means that this thread has finished no record yet.
                completed[t].store(-1);
                threads.emplace_back([&, t] {
                    for (int i = 0; running.load(); ++i) {
                        KIV_LOG_INFO(QStringLiteral("t%1 seq %2 ").arg(t).arg(i));
                        // Stored only after the log call has returned, so a value of i says that
                        // records 0 to i of this thread were handed over.
                        completed[t].store(i);
                        // A short pause after every fourth record keeps the threads from flooding
                        // the log and varies their timing against the dispose.
                        if (i % 4 == 0)
                            std::this_thread::sleep_for(std::chrono::microseconds(100));
                    }
                });
            }
            QTest::qWait(100);
            std::vector<int> before(threadCount);
            // Taken before the dispose begins, so these numbers are a lower bound. Later records
            // may or may not be written, and the test accepts either.
            for (int t = 0; t < threadCount; ++t)
                before[t] = completed[t].load();
            DisposeLoggerInstance();
            // The threads go on logging for a while after the dispose, so calls also meet a logger
            // that is already gone.
            QTest::qWait(20);
            running.store(false);
            for (std::thread &thread : threads)
                thread.join();

            // The message ends in a space, and the pattern demands it at the end of the line. A
            // record cut off inside its number, such as "seq 12" from "seq 123 ", then doesn't
            // match and can't pass for another record.
            const QRegularExpression entry(QStringLiteral("    t(\\d+) seq (\\d+) $"));
            for (const QStringList &lines : {install.lines(), install.sharedLines()}) {
                std::vector<QVector<bool>> seen(threadCount);
                // One slot for each record that must be present: a snapshot of 41 gives 42 slots,
                // for 0 to 41. A thread with -1 gets none and can't fail.
                for (int t = 0; t < threadCount; ++t)
                    seen[t].fill(false, before[t] + 1);
                for (const QString &line : lines) {
                    const QRegularExpressionMatch match = entry.match(line);
                    if (!match.hasMatch())
                        continue;
                    const int t = match.captured(1).toInt();
                    const int seq = match.captured(2).toInt();
                    // Higher numbers belong to records that raced with the dispose, and they have
                    // no slot.
                    if (seq < seen[t].size())
                        seen[t][seq] = true;
                }
                // A slot that is still false is a record whose call had returned before the
                // dispose but which is missing from this log. The own and the shared log are
                // checked separately.
                for (int t = 0; t < threadCount; ++t)
                    QVERIFY2(!seen[t].contains(false), qPrintable(QStringLiteral("thread %1 lost a record").arg(t)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestLoggerLifecycle)
#include "tst_loggerlifecycle.moc"
