/*
 * Runs the program's own log writer and the shared one against real files and checks what ends up
 * on disk. Most tests follow one path: fill a temporary folder, make a writer in an inner block,
 * append records, let the block end, then read the files. The end of the block matters, because
 * the destructor writes out what is still queued; reading earlier could miss records. The helpers
 * fix a record's source, line and name, so that whole line endings can be compared. Tests of an
 * unusable path leave the temporary folder for the core log's folder and remove their files there
 * themselves.
 */
#include "logsharedwriter.h"
#include "logtestsupport.h"
#include "logwriter.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

using namespace QtLog;

namespace {

LogRecord record(int level, const QString &text)
{
    return LogRecord::now(QStringLiteral("f.cpp"), 7, QStringLiteral("Hub"), level, text);
}

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

// Files of one folder are told apart by their creation order; give each its own millisecond.
void createFiles(const QString &folder, const QStringList &names, const QByteArray &content = "old\n")
{
    // The pause after each file sets its time apart from the next one's. The further pause at the
    // end does the same for the file a writer creates afterwards, which has to count as the
    // newest.
    for (const QString &name : names) {
        LogTest::writeFile(folder + QLatin1Char('/') + name, content);
        QThread::msleep(3);
    }
    QThread::msleep(3);
}

int sequenceOf(const QString &line)
{
    // The space after the digits is part of the match, so a number cut off at the end of a line
    // gives -1 instead of a smaller number that looks valid. Texts that are read back this way
    // must therefore have a space after the number.
    static const QRegularExpression seq(QStringLiteral("seq (\\d+) "));
    const QRegularExpressionMatch match = seq.match(line);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

class TestLogWriter : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_tmp;

    LoggerConfig config(const QString &name, int level = 3) const
    {
        LoggerConfig config;
        config.enabled = true;
        config.level = level;
        config.name = name;
        config.path = m_tmp->path();
        return config;
    }

    // Sorted by name, so files whose names differ in their date and time come oldest first.
    // Folders and pipes are left out by the filter.
    QStringList files(const QString &pattern) const
    {
        return QDir(m_tmp->path()).entryList({pattern}, QDir::Files, QDir::Name);
    }

private slots:
    // Runs before every test and every data row. Replacing the pointer destroys the former folder
    // with its files, so no row sees what another one wrote.
    void init() { m_tmp = std::make_unique<QTemporaryDir>(); }

    void levelsAndLineFormat()
    {
        {
            // The threshold is 3: level 2 is refused, 3 itself is taken, and 7 is taken although
            // no level has that number. The return value tells at once whether a record was
            // accepted, before it is written.
            LogWriter writer(config(QStringLiteral("Lv"), 3));
            QVERIFY(!writer.appendRecord(record(2, QStringLiteral("info refused"))));
            QVERIFY(writer.appendRecord(record(3, QStringLiteral("warn kept"))));
            QVERIFY(writer.appendRecord(record(7, QStringLiteral("beyond fatal"))));
            // The new threshold must hold for the very next record: level 1 would have been
            // refused under 3 and passes under 0.
            writer.setLevel(0);
            QVERIFY(writer.appendRecord(record(1, QStringLiteral("debug after change"))));
        }
        const QStringList lines = LogTest::readFolderLines(m_tmp->path());
        QCOMPARE(lines.size(), 3);
        // The whole line is matched, from the date with its milliseconds to the end of the text,
        // with four spaces between the fields. The record's name Hub does not appear in the
        // program's own log.
        const QRegularExpression format(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}    警告    f\\.cpp\\(7\\)    warn kept$"));
        QVERIFY2(format.match(lines[0]).hasMatch(), qPrintable(lines[0]));
        // A level without a name is written as "none" and the record is kept.
        QVERIFY(lines[1].endsWith(QStringLiteral("    none    f.cpp(7)    beyond fatal")));
        QVERIFY(lines[2].endsWith(QStringLiteral("    调试    f.cpp(7)    debug after change")));
    }

    void textStaysOnItsLine()
    {
        {
            LogWriter writer(config(QStringLiteral("One"), 3));
            QVERIFY(writer.appendRecord(
                record(3, QStringLiteral("a\r\n2099-01-01 00:00:00.000    ERROR    x\tb%1c%2").arg(QChar(0x1b)).arg(QChar(0x2028)))));
        }
        const QStringList lines = LogTest::readFolderLines(m_tmp->path());
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].endsWith(QStringLiteral("    a\\r\\n2099-01-01 00:00:00.000    ERROR    x\\tb\\x1bc\\u2028")),
                 qPrintable(lines[0]));
    }

    void disabledWriterRefuses()
    {
        // Level 0 and a record of level 5 leave the enabled flag as the one reason for the
        // refusal.
        LoggerConfig disabled = config(QStringLiteral("Off"), 0);
        disabled.enabled = false;
        LogWriter writer(disabled);
        QVERIFY(!writer.appendRecord(record(5, QStringLiteral("x"))));
    }

    void longLineCutting_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("pairAtCut");
        QTest::addColumn<QList<int>>("pieces");
        // Lengths count UTF-16 units of the whole formatted line, prefix included. 2500 gives two
        // full pieces of 1024 and the remaining 452.
        QTest::newRow("2500 characters") << 2500 << false << QList<int>{1024, 1024, 452};
        // A line of exactly 1024 must not be followed by an empty piece; the same holds for 2048
        // below.
        QTest::newRow("exactly the flush size") << 1024 << false << QList<int>{1024};
        QTest::newRow("one below") << 1023 << false << QList<int>{1023};
        QTest::newRow("twice the flush size") << 2048 << false << QList<int>{1024, 1024};
        // The emoji takes two units, 1024 and 1025 of the line. A cut after 1024 would part them
        // and leave two invalid halves, so the first piece ends at 1023 and the pair makes up the
        // second.
        QTest::newRow("surrogate pair kept whole") << 1025 << true << QList<int>{1023, 2};
    }

    void longLineCutting()
    {
        QFETCH(int, total);
        QFETCH(bool, pairAtCut);
        QFETCH(QList<int>, pieces);
        LogRecord longRecord = record(3, QString());
        // The prefix is measured on the same record with its text still empty, so the text can be
        // sized to bring the line to the wanted total, whatever the length of the level's name.
        const int prefix = LogWriter::formatLine(longRecord).size();
        if (pairAtCut)
            longRecord.text = QString(1023 - prefix, QLatin1Char('x')) + QString::fromUtf8("\xF0\x9F\x98\x80");
        else
            longRecord.text = QString(total - prefix, QLatin1Char('y'));
        // Confirms the sizing before anything is written; a wrong total would make the expected
        // pieces meaningless.
        QCOMPARE(LogWriter::formatLine(longRecord).size(), total);
        {
            LogWriter writer(config(QStringLiteral("Cut")));
            QVERIFY(writer.appendRecord(longRecord));
            // A second record shows that the last piece is ended properly and the next line does
            // not run on from it.
            QVERIFY(writer.appendRecord(record(3, QStringLiteral("next"))));
        }
        QStringList lines = LogTest::readFolderLines(m_tmp->path());
        QVERIFY(lines.takeLast().endsWith(QStringLiteral("next")));
        QList<int> lengths;
        for (const QString &line : qAsConst(lines))
            lengths << line.size();
        QCOMPARE(lengths, pieces);
        // Joined again, the pieces must give the uncut line: nothing is lost, repeated or inserted
        // at the cuts.
        QCOMPARE(lines.join(QString()), LogWriter::formatLine(longRecord));
    }

    void sameDayReuse_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<int>("existingSize");
        QTest::addColumn<bool>("reused");
        const QString yesterday = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyyMMdd"));
        // With the limit set to 1000 bytes, a file of 10 has room and one of 1000 is already full.
        // Yesterday's file is small too, so its date alone decides against it.
        QTest::newRow("small file of today") << QStringLiteral("Run_%1000001.log").arg(today()) << 10 << true;
        QTest::newRow("full file of today") << QStringLiteral("Run_%1000001.log").arg(today()) << 1000 << false;
        QTest::newRow("file of yesterday") << QStringLiteral("Run_%1235959.log").arg(yesterday) << 10 << false;
    }

    void sameDayReuse()
    {
        QFETCH(QString, existing);
        QFETCH(int, existingSize);
        QFETCH(bool, reused);
        // One line of exactly existingSize bytes with its line feed: size 10 gives nine letters
        // and the feed.
        const QByteArray oldContent = QByteArray(existingSize - 1, 'o') + '\n';
        createFiles(m_tmp->path(), {existing}, oldContent);
        LoggerConfig settings = config(QStringLiteral("Run"), 0);
        // Level 0 also lets the writer's opening line through, which the last check looks for.
        settings.maxByteLen = 1000;
        {
            LogWriter writer(settings);
            QVERIFY(writer.appendRecord(record(2, QStringLiteral("this run"))));
        }
        const QStringList existingLines = LogTest::readLines(m_tmp->path() + QLatin1Char('/') + existing);
        QCOMPARE(files(QStringLiteral("Run_*.log")).size(), reused ? 1 : 2);
        // A reused file holds its old line, the opening line of this run and the record, three in
        // all. A file passed over keeps just its old line.
        QCOMPARE(existingLines.size(), reused ? 3 : 1);
        const QStringList written = LogTest::readFolderLines(m_tmp->path());
        QVERIFY(written.last().endsWith(QStringLiteral("this run")));
        // A run opens with a line that ends in 103 asterisks. Tests that keep the level at 3 count
        // no such line.
        QVERIFY(written[written.size() - 2].endsWith(QString(103, QLatin1Char('*'))));
    }

    void pruning_data()
    {
        QTest::addColumn<int>("maxFileCount");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("remaining");
        QStringList ten;
        for (int i = 0; i < 10; ++i)
            ten << QStringLiteral("P_2020010100000%1.log").arg(i);
        // The limit includes the file the new writer creates: ten old files and the new one make
        // eleven, so the oldest goes and nine old ones stay.
        QTest::newRow("ten files, limit ten") << 10 << ten << QStringList(ten.mid(1));
        // Pother.log goes as well, so a file belongs to the name by its beginning alone, without
        // the underscore. Q_1.log begins otherwise and stays. Even at limit zero the writer still
        // gets its own file.
        QTest::newRow("limit zero deletes every file of the name")
            << 0 << QStringList(ten.mid(0, 4) + QStringList{QStringLiteral("Pother.log"), QStringLiteral("Q_1.log")})
            << QStringList{QStringLiteral("Q_1.log")};
        // Two old files and the new one just reach the limit of three, so none is deleted.
        QTest::newRow("below the limit") << 3 << QStringList(ten.mid(0, 2)) << QStringList(ten.mid(0, 2));
    }

    void pruning()
    {
        QFETCH(int, maxFileCount);
        QFETCH(QStringList, existing);
        QFETCH(QStringList, remaining);
        createFiles(m_tmp->path(), existing);
        LoggerConfig settings = config(QStringLiteral("P"));
        settings.maxFileCount = maxFileCount;
        {
            // No record is needed: making the writer and ending it is enough for its file to be
            // created and the old ones to be pruned.
            LogWriter writer(settings);
        }
        QStringList left = files(QStringLiteral("*.log"));
        const QString created = QStringLiteral("P_%1").arg(today());
        const int before = left.size();
        // The writer's file is named by the clock and cannot be listed in the data. It is told by
        // today's date, which the old files of 2020 do not have, and taken out before the
        // comparison.
        left.erase(std::remove_if(left.begin(), left.end(), [&](const QString &n) { return n.startsWith(created); }),
                   left.end());
        QCOMPARE(before - left.size(), 1);
        QCOMPARE(left, remaining);
    }

    // Roll-overs within one second reopen the same time-named file, so this runs a few seconds:
    // until the writer has named enough files by its clock, however slowly the records go.
    void rotationKeepsOpenFile_data()
    {
        QTest::addColumn<int>("maxFileCount");
        QTest::addColumn<int>("filesLeft");
        // After a roll-over, limit three leaves two files, whereas pruning at the start leaves
        // three. Limit one still leaves the file being written.
        QTest::newRow("limit one") << 1 << 1;
        QTest::newRow("limit three") << 3 << 2;
    }

    void rotationKeepsOpenFile()
    {
        QFETCH(int, maxFileCount);
        QFETCH(int, filesLeft);
        LoggerConfig settings = config(QStringLiteral("Rot"));
        // A record with its padding takes about 350 bytes, so roughly six of them fill a file.
        settings.maxByteLen = 2000;
        settings.maxFileCount = maxFileCount;
        int lastSeq = -1;
        {
            LogWriter writer(settings);
            const QString padding(300, QLatin1Char('p'));
            // One more file than the limit keeps: the oldest were pruned.
            QSet<QString> named;
            QDeadlineTimer bound(KIV_TRY_TIMEOUT_MS * 3);
            // The set must grow to one name more than the limit: two names for limit one, four for
            // limit three. It also remembers files that have been deleted since, which a count of
            // the folder would miss.
            while (named.size() <= maxFileCount) {
                QVERIFY2(!bound.hasExpired(), qPrintable(QStringLiteral("the writer named only %1 files").arg(named.size())));
                ++lastSeq;
                QVERIFY(writer.appendRecord(record(3, QStringLiteral("seq %1 %2").arg(lastSeq).arg(padding))));
                // Gives the writer's thread time to write and to roll over, and spreads the
                // records over several seconds so that the clock yields new names.
                QThread::msleep(40);
                for (const QString &name : files(QStringLiteral("Rot*.log")))
                    named.insert(name);
            }
        }
        const QStringList names = files(QStringLiteral("Rot*.log"));
        QCOMPARE(names.size(), filesLeft);
        // The last file is the open one and may be of any size. Those before it were left because
        // they were full, so they must have reached the limit.
        for (int i = 0; i + 1 < names.size(); ++i)
            QVERIFY(QFileInfo(m_tmp->path() + QLatin1Char('/') + names[i]).size() >= settings.maxByteLen);
        const QStringList lines = LogTest::readFolderLines(m_tmp->path(), QStringLiteral("Rot*.log"));
        QVERIFY(!lines.isEmpty());
        // Earlier files were pruned, the open one kept to the last record.
        QVERIFY(sequenceOf(lines.first()) > 0);
        // The numbers are checked backwards from the last record. With lastSeq 25 and ten lines,
        // the first line must be 16 and the last 25, so a gap, a repeat or a lost last record
        // shows.
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(sequenceOf(lines[i]), lastSeq - (lines.size() - 1 - i));
    }

    void disposeDrainsQueue_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::newRow("own log") << false;
        QTest::newRow("shared log") << true;
    }

    void disposeDrainsQueue()
    {
        QFETCH(bool, shared);
        constexpr int count = 5000;
        {
            // Held by the base class, so both kinds of writer go through the same steps and are
            // ended through the base pointer.
            std::unique_ptr<LogWriterBase> writer;
            if (shared)
                writer = std::make_unique<LogSharedWriter>(SharedLoggerConfig{config(QStringLiteral("Drain"))});
            else
                writer = std::make_unique<LogWriter>(LoggerConfig{config(QStringLiteral("Drain"))});
            // Records are queued without a pause and the writer is ended right after the last one,
            // so many may still be waiting then. All must be written, in order.
            for (int i = 0; i < count; ++i)
                QVERIFY(writer->appendRecord(record(3, QStringLiteral("seq %1 ").arg(i))));
        }
        const QStringList lines = LogTest::readFolderLines(m_tmp->path());
        QCOMPARE(lines.size(), count);
        // Deviations are summed up and compared once, so a failure tells how many lines are out of
        // place instead of stopping at the first.
        int misplaced = 0;
        for (int i = 0; i < count; ++i)
            misplaced += sequenceOf(lines[i]) != i;
        QCOMPARE(misplaced, 0);
    }

    void sharedDayFileAndContinuations()
    {
        const QString dayFile = QStringLiteral("S_%1.log").arg(today());
        // The day file already stands at the limit of 1000 bytes, so the writer must go on in the
        // continuation numbered 1.
        createFiles(m_tmp->path(), {dayFile}, QByteArray(999, 'o') + '\n');
        SharedLoggerConfig settings{config(QStringLiteral("S"))};
        settings.maxByteLen = 1000;
        const QString first = m_tmp->path() + QStringLiteral("/S_%1_1.log").arg(today());
        {
            LogSharedWriter writer(settings);
            // Two of these lines stay below 1000 bytes and the third passes it. All three belong
            // to the same file, because a file is left only after it has reached the limit.
            for (int i = 0; i < 3; ++i)
                QVERIFY(writer.appendRecord(record(3, QStringLiteral("seq %1 %2").arg(i).arg(QString(400, 'a')))));
            // The writer works in its own thread, so the test waits for the size on disk before it
            // appends the record meant for the next file.
            QTRY_VERIFY(QFileInfo(first).size() >= 1000);
            // The writer moves on at its next pass.
            QTest::qWait(200);
            QVERIFY(writer.appendRecord(record(4, QStringLiteral("seq 3 last"))));
        }
        QCOMPARE(LogTest::readLines(first).size(), 3);
        const QStringList second = LogTest::readLines(m_tmp->path() + QStringLiteral("/S_%1_2.log").arg(today()));
        QCOMPARE(second.size(), 1);
        // Lines of the shared log carry the name Hub between the level and the source, which tells
        // programs writing to the same file apart.
        QVERIFY2(second[0].endsWith(QStringLiteral("    错误    Hub    f.cpp(7)    seq 3 last")), qPrintable(second[0]));
        // The full day file was neither extended nor replaced.
        QCOMPARE(QFileInfo(m_tmp->path() + QLatin1Char('/') + dayFile).size(), 1000);
    }

    // A pipe in the day file's place is passed over at once: an open that waits for a reader would
    // hold the writer, and its owner's stop, for good.
    void aPipeInTheDayFilesPlaceIsPassedOver()
    {
        const QString dayFile = m_tmp->path() + QStringLiteral("/P_%1.log").arg(today());
        QCOMPARE(::mkfifo(QFile::encodeName(dayFile).constData(), 0600), 0);
        // The writer is made and ended inside the function, so its return proves that neither the
        // opening nor the wait for the thread hung.
        const auto writeOne = [this] {
            LogSharedWriter writer(SharedLoggerConfig{config(QStringLiteral("P"))});
            writer.appendRecord(record(3, QStringLiteral("beside the pipe")));
        };
        QVERIFY2(KivTest::returnsWithoutWriter(dayFile, writeOne, 30000),
                 "the shared writer waited on the pipe in its day file's place");
        // The pipe is still there and has not been replaced by a file.
        QVERIFY(QFileInfo(dayFile).exists() && !QFileInfo(dayFile).isFile());
        // The record is not lost: it goes to the first continuation, as it does when the day file
        // is full.
        const QStringList lines = LogTest::readLines(m_tmp->path() + QStringLiteral("/P_%1_1.log").arg(today()));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].endsWith(QStringLiteral("beside the pipe")), qPrintable(lines[0]));
    }

    void unusablePathFallsBack_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::newRow("empty path") << true;
        QTest::newRow("path below a file") << false;
    }

    void unusablePathFallsBack()
    {
        QFETCH(bool, empty);
        // A file stands where the path needs a folder, so the folder Logs below it cannot be
        // created, whatever rights the test has.
        const QString blocker = m_tmp->path() + QStringLiteral("/blocker");
        QVERIFY(LogTest::writeFile(blocker, "x"));
        // The fallback folder is not temporary and may be used by other runs. The process id and
        // the row's value keep the names apart, so that exactly one file matches below.
        const QString name = QStringLiteral("Fallback%1_%2").arg(QCoreApplication::applicationPid()).arg(empty);
        LoggerConfig settings = config(name);
        settings.path = empty ? QString() : blocker + QStringLiteral("/Logs");
        const QString fallback = QDir(coreLogFolder()).absolutePath();
        {
            LogWriter writer(settings);
            QCOMPARE(writer.path(), fallback);
            QVERIFY(writer.appendRecord(record(3, QStringLiteral("kept"))));
        }
        const QStringList written = QDir(fallback).entryList({name + QStringLiteral("_*.log")}, QDir::Files);
        QCOMPARE(written.size(), 1);
        const QString file = fallback + QLatin1Char('/') + written[0];
        const QStringList lines = LogTest::readLines(file);
        // Removed before the checks that follow, since a failing one returns from the test and
        // would leave the file behind.
        QFile::remove(file);
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].endsWith(QStringLiteral("kept")));
        // The switch is not silent: the core log must say that the path cannot be used.
        QVERIFY(LogTest::coreLogText().contains(QStringLiteral("日志路径不可用")));
    }

    // A writer named as the program, in the fallback folder, prunes its own files, not the core log.
    void fallbackPruningKeepsTheCoreLog()
    {
        // The writer's name is the core log's own base name, so the core log begins with the name
        // that pruning looks for.
        LoggerConfig settings = config(QFileInfo(coreLogFilePath()).completeBaseName());
        settings.path.clear();
        settings.maxFileCount = 1;
        {
            LogWriter writer(settings);
            QVERIFY(writer.appendRecord(record(3, QStringLiteral("pruned"))));
        }
        {
            // The second writer starts with the first one's file present and a limit of one, so it
            // has to prune while the core log lies in the same folder.
            LogWriter writer(settings);
        }
        const QStringList own = QDir(coreLogFolder()).entryList({settings.name + QStringLiteral("_*.log")}, QDir::Files);
        for (const QString &file : own)
            QFile::remove(coreLogFolder() + file);
        QVERIFY(QFileInfo::exists(coreLogFilePath()));
        QVERIFY(LogTest::coreLogText().contains(QStringLiteral("日志路径不可用")));
    }
};

QTEST_GUILESS_MAIN(TestLogWriter)
#include "tst_logwriter.moc"
