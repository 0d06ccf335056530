/*
 * Pins down how IniConfigFile and CsvConfigFile read, change and write their text, and what they
 * report when that fails. Most tests work on strings through LoadFromContent and SaveToContent,
 * with lines() building the text; the rest go through Load and Save on paths in a shared temporary
 * folder. Expected results are written out as exact lines, so a change in order, spacing or the
 * handling of comments shows up at once. Error texts are compared too, which makes them part of
 * the tested behaviour.
 */
#include "utility/csvconfigfile.h"
#include "utility/iniconfigfile.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using KivQtCommonLib::CsvConfigFile;
using KivQtCommonLib::IniConfigFile;

namespace {

using KivTest::readFile;

// Each item ends in a line break, so {"a", "b"} gives a, break, b, break. An empty list gives
// empty text and not a lone line break, which would be a blank line.
QString lines(const QStringList &list)
{
    return list.isEmpty() ? QString() : list.join('\n') + '\n';
}

} // namespace

class TstIniAndCsv : public QObject
{
    Q_OBJECT

private:
    // Shared by all the slots, so each uses file names of its own.
    QTemporaryDir dir;

private slots:
    void iniRoundTrip_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("written");
        // The key ends at the first equals sign and both sides are trimmed, so "b = 2 = 3" becomes
        // "b=2 = 3". A line without an equals sign is kept like a comment, in front of the item
        // that follows it.
        QTest::newRow("comments kept") << QStringList{"a=1", "#note", "[s]", "b = 2 = 3", "junk", "c=4"}
                                       << QStringList{"a=1", "#note", "[s]", "b=2 = 3", "junk", "c=4"};
        QTest::newRow("blank lines dropped") << QStringList{"", "  x = 1  ", "", "[t]", "", "y=2"}
                                             << QStringList{"x=1", "[t]", "y=2"};
        // Sections are written in the order of their first appearance, and later items join the
        // existing section. The comment belongs to the header below it, so it moves along to the
        // front of the one [s] that is written.
        QTest::newRow("repeated header continues section")
            << QStringList{"[s]", "a=1", "[u]", "u=1", "#again", "[s]", "b=2"}
            << QStringList{"#again", "[s]", "a=1", "b=2", "[u]", "u=1"};
        QTest::newRow("equals first is a comment") << QStringList{"=x", "k=v"} << QStringList{"=x", "k=v"};
        // Comments are kept with the line that follows them, so one at the end of the text has
        // nothing to hold on to and is lost.
        QTest::newRow("trailing comments dropped") << QStringList{"k=v", "#end"} << QStringList{"k=v"};
        // An empty section takes the comment above its header with it.
        QTest::newRow("section without items dropped") << QStringList{"#c", "[empty]", "[full]", "k=v"}
                                                        << QStringList{"[full]", "k=v"};
        QTest::newRow("duplicate keys kept") << QStringList{"k=1", "k=2"} << QStringList{"k=1", "k=2"};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }

    void iniRoundTrip()
    {
        QFETCH(QStringList, input);
        QFETCH(QStringList, written);
        IniConfigFile ini;
        QVERIFY(IniConfigFile::LoadFromContent(ini, lines(input)));
        // Starting with text in content shows that SaveToContent appends and does not clear what
        // is there.
        QString content = "kept\n";
        QVERIFY(IniConfigFile::SaveToContent(ini, content));
        QCOMPARE(content, "kept\n" + lines(written));
    }

    void iniLookups()
    {
        IniConfigFile ini;
        QVERIFY(IniConfigFile::LoadFromContent(ini, lines({"a=1", "#note", "[s]", "b = 2 = 3", "junk", "c=4", "c=5"})));
        QString value;
        // Without a section name the lookup goes to the items above the first header.
        QVERIFY(ini.GetValue("a", value));
        QCOMPARE(value, QString("1"));
        QVERIFY(ini.GetValue("s", "b", value));
        QCOMPARE(value, QString("2 = 3"));
        // With c=4 and c=5 both present, the first one wins.
        QVERIFY(ini.GetValue("s", "c", value));
        QCOMPARE(value, QString("4"));
        // A missing key in an existing section still returns true and sets value to null, while a
        // missing section returns false and leaves value alone. Callers have to check both the
        // result and the value.
        QVERIFY(ini.GetValue("s", "missing", value));
        QVERIFY(value.isNull());
        value = "untouched";
        QVERIFY(!ini.GetValue("nosection", "a", value));
        QCOMPARE(value, QString("untouched"));

        // Only the first of the two c items is removed, so the next lookup finds 5. The line
        // "junk" stood in front of the removed item and disappears with it, as the saved text
        // below shows.
        ini.RemoveItem("s", "c");
        QVERIFY(ini.GetValue("s", "c", value));
        QCOMPARE(value, QString("5"));
        ini.SetItem("s", "b", "new");
        ini.SetItem("a", "2");
        QString content;
        QVERIFY(IniConfigFile::SaveToContent(ini, content));
        QCOMPARE(content, lines({"a=2", "#note", "[s]", "b=new", "c=5"}));
    }

    void iniFile()
    {
        const QString path = dir.filePath("settings.ini");
        IniConfigFile ini(path);
        ini.SetItem("net", "port", "55443");
        ini.SetItem("net", "host", "a=b");
        // SetItem creates the section and RemoveItem empties it again. An empty section is not
        // written, so after the reload its lookup returns false.
        ini.SetItem("gone", "x", "1");
        ini.RemoveItem("gone", "x");
        QVERIFY(ini.Save());
        QCOMPARE(readFile(path), QByteArray("[net]\nport=55443\nhost=a=b\n"));

        IniConfigFile reread(path);
        QVERIFY(reread.Load());
        QString value;
        QVERIFY(reread.GetValue("net", "host", value));
        QCOMPARE(value, QString("a=b"));
        QVERIFY(!reread.GetValue("gone", "x", value));

        IniConfigFile copy(reread);
        QVERIFY(copy.GetValue("net", "port", value));
        QCOMPARE(value, QString("55443"));
    }

    void fileErrors_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("error");
        QTest::newRow("load empty path") << "" << false << "file path is null";
        QTest::newRow("save empty path") << "" << true << "file path is null";
        QTest::newRow("load missing") << "missing.txt" << false << "file open failed";
        QTest::newRow("save missing folder") << "nofolder/x.txt" << true << "file open failed";
    }

    void fileErrors()
    {
        QFETCH(QString, path);
        QFETCH(bool, save);
        QFETCH(QString, error);
        // The empty path is passed on unchanged, because joining it to the folder would give a
        // path that is no longer empty.
        const QString fullPath = path.isEmpty() ? path : dir.filePath(path);
        IniConfigFile ini(fullPath);
        CsvConfigFile csv(fullPath, true);
        QVERIFY(ini.GetLastError().isNull());
        QCOMPARE(save ? ini.Save() : ini.Load(), false);
        QCOMPARE(save ? csv.Save() : csv.Load(), false);
        QCOMPARE(ini.GetLastError(), error);
        QCOMPARE(csv.GetLastError(), error);
    }

    // An entry that is no regular file is refused at once, never read: a pipe there would wait.
    void otherEntryRefused_data()
    {
        KivTest::addOtherEntryRows();
    }

    void otherEntryRefused()
    {
        // The row's tag goes into the name, so each row has its own entry in the shared folder.
        const QString path = dir.filePath(QStringLiteral("other_%1").arg(QTest::currentDataTag()));
        QVERIFY(KivTest::makeRowEntry(path));
        IniConfigFile ini(path);
        CsvConfigFile csv(path, true);
        bool loaded = true;
        // The second Load runs only if the first one returned false, as it should. Since loaded
        // starts as true, the check below also proves that the calls finished.
        QVERIFY(KivTest::returnsWithoutWriter(path, [&] { loaded = ini.Load() || csv.Load(); }));
        QVERIFY(!loaded);
        QVERIFY2(ini.GetLastError().startsWith("file open failed"), qPrintable(ini.GetLastError()));
        QVERIFY2(csv.GetLastError().startsWith("file open failed"), qPrintable(csv.GetLastError()));
    }

    void copiesStartWithoutError()
    {
        IniConfigFile failed;
        QVERIFY(!failed.Load());
        // A copy does not take over the error of its source. Assignment does not touch the
        // target's own error either, so the message of the failed Save is still there afterwards.
        IniConfigFile copy(failed);
        QVERIFY(copy.GetLastError().isNull());
        IniConfigFile target;
        QVERIFY(!target.Save());
        target = IniConfigFile();
        QCOMPARE(target.GetLastError(), QString("file path is null"));
    }

    void csvLoad_data()
    {
        QTest::addColumn<bool>("hasTitle");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<QStringList>>("rows");
        // Blank lines give no row, but an empty cell between two commas is kept as an empty
        // string.
        QTest::newRow("with title") << true << lines({"a,b,c", "1,2,3", "", "4,,6"}) << true << QStringList{"a", "b", "c"}
                                    << QList<QStringList>{{"1", "2", "3"}, {"4", "", "6"}};
        QTest::newRow("without title") << false << lines({"a,b", "x,,y"}) << true << QStringList{}
                                       << QList<QStringList>{{"a", "b"}, {"x", "", "y"}};
        // With a title expected, the first line has to be it. An empty one is an error and is not
        // skipped in favour of the next line.
        QTest::newRow("empty title line") << true << lines({"", "1,2"}) << false << QStringList{} << QList<QStringList>{};
        QTest::newRow("empty first line without title") << false << lines({"", "1,2"}) << true << QStringList{}
                                                        << QList<QStringList>{{"1", "2"}};
        // Quotes have no special meaning and cells are not trimmed: the text is cut at both commas
        // into "a and b" and c with its spaces.
        QTest::newRow("no quoting") << false << lines({"\"a,b\", c "}) << true << QStringList{}
                                    << QList<QStringList>{{"\"a", "b\"", " c "}};
        QTest::newRow("empty text with title") << true << QString() << false << QStringList{} << QList<QStringList>{};
    }

    void csvLoad()
    {
        QFETCH(bool, hasTitle);
        QFETCH(QString, content);
        QFETCH(bool, ok);
        QFETCH(QStringList, titles);
        QFETCH(QList<QStringList>, rows);
        CsvConfigFile csv(hasTitle);
        QCOMPARE(CsvConfigFile::LoadFromContent(csv, content), ok);
        if (!ok) {
            QCOMPARE(csv.GetLastError(), QString("can not find the title line"));
            return;
        }
        QCOMPARE(csv.GetTitles(), titles);
        QCOMPARE(csv.Size(), rows.size());
        for (int i = 0; i < rows.size(); ++i) {
            QStringList row;
            QVERIFY(csv.GetRow(i, row));
            QCOMPARE(row, rows[i]);
        }
        QStringList row;
        // Valid rows run from 0 to Size() - 1, so the first index past the end and -1 are both
        // refused.
        QVERIFY(!csv.GetRow(rows.size(), row));
        QVERIFY(!csv.GetRow(-1, row));
    }

    void csvCellsAndRows()
    {
        CsvConfigFile csv(true);
        // The first row has two cells under three titles. Column c exists as a title but not as a
        // cell there, so reading it gives null and SetValue returns false.
        QVERIFY(CsvConfigFile::LoadFromContent(csv, lines({"a,b,c", "1,2", "4,5,6"})));
        QCOMPARE(csv.GetValue(0, "b"), QString("2"));
        QVERIFY(csv.GetValue(0, "c").isNull());
        QVERIFY(csv.GetValue(0, 2).isNull());
        QVERIFY(csv.GetValue(5, 0).isNull());
        QVERIFY(csv.GetValue(0, "nosuch").isNull());
        QVERIFY(!csv.SetValue(0, "c", "x"));
        QVERIFY(!csv.SetValue(0, 2, "x"));
        QVERIFY(csv.SetValue(1, "c", "60"));
        QCOMPARE(csv.GetValue(1, 2), QString("60"));

        // The rows start as 1,2 and 4,5,60. Adding 7,8,9, inserting 0 in front and last at index
        // Size() gives five rows; index 99 changes nothing in either call, and RemoveRow(1) then
        // takes out 1,2. Short rows are written as they are, without padding.
        csv.AddRow({"7", "8", "9"});
        csv.InsertRow(0, {"0"});
        csv.InsertRow(csv.Size(), {"last"});
        csv.InsertRow(99, {"ignored"});
        csv.RemoveRow(99);
        csv.RemoveRow(1);
        QString content;
        QVERIFY(CsvConfigFile::SaveToContent(csv, content));
        QCOMPARE(content, lines({"a,b,c", "0", "4,5,60", "7,8,9", "last"}));

        CsvConfigFile untitled(false);
        QVERIFY(CsvConfigFile::LoadFromContent(untitled, lines({"a,b"})));
        // The cell holds the text a, but without a title line there are no column names to find it
        // by.
        QVERIFY(untitled.GetValue(0, "a").isNull());
        QVERIFY(!untitled.SetValue(0, "a", "x"));
    }

    void csvFileRoundTripAndReload()
    {
        const QString path = dir.filePath("table.csv");
        CsvConfigFile csv(path, true);
        QVERIFY(CsvConfigFile::LoadFromContent(csv, lines({"name,ip", "desk,192.0.2.10"})));
        QVERIFY(csv.Save());
        QCOMPARE(readFile(path), QByteArray("name,ip\ndesk,192.0.2.10\n"));

        CsvConfigFile reread(path, true);
        QVERIFY(reread.Load());
        // Loading a second time replaces the rows and titles. If it appended, Size() below would
        // be 2.
        QVERIFY(reread.Load());
        QCOMPARE(reread.GetTitles(), QStringList({"name", "ip"}));
        QCOMPARE(reread.Size(), 1);
        QCOMPARE(reread.GetValue(0, "ip"), QString("192.0.2.10"));
        QVERIFY(reread.HasTitle());

        QFile crlf(dir.filePath("crlf.csv"));
        QVERIFY(crlf.open(QIODevice::WriteOnly));
        // The file is opened without text mode, so these exact bytes are written. The carriage
        // return has to be dropped on loading, or the last title would not equal b and the lookup
        // by name would fail.
        crlf.write("a,b\r\n1,2\r\n");
        crlf.close();
        CsvConfigFile windows(crlf.fileName(), true);
        QVERIFY(windows.Load());
        QCOMPARE(windows.GetTitles(), QStringList({"a", "b"}));
        QCOMPARE(windows.GetValue(0, "b"), QString("2"));
    }
};

QTEST_GUILESS_MAIN(TstIniAndCsv)
#include "tst_iniandcsv.moc"
