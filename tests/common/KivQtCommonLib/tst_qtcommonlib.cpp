/*
 * Exercises the free functions of the common library: text and number parsing, path building,
 * fixed-width fields, JSON, message framing and file operations. Most checks are table driven: a
 * slot ending in _data fills rows, and the slot of the same name runs once for each row and
 * fetches its columns. Where several functions share a table, a text column picks the one to call.
 * initTestCase runs first and redirects the standard paths, which the folder checks depend on.
 * File tests work in a temporary folder of their own, so they leave nothing behind for each other.
 */
#include "qtcommonlib.h"
#include "socket/streammessagereader.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <limits>

#include <cmath>
#include <functional>

using namespace KivQtCommonLib;

namespace {

using KivTest::writeFile;
using KivTest::readFile;

// A folder beside the one deleted, holding "keep.txt", which links point into.
QString folderThatMustStay(const QTemporaryDir &dir)
{
    // Returns the path only when both the folder and its file were made, and a null string
    // otherwise, so callers test the result before they delete anything.
    const QString outside = dir.filePath("outside");
    return QDir().mkpath(outside) && writeFile(outside + "/keep.txt", "keep") ? outside : QString();
}

} // namespace

class TstQtCommonLib : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode moves the standard locations away from the user's real data. The two names
        // below become part of AppDataLocation, from which appFolders works out its expected path.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("KivTestOrg"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_qtcommonlib"));
    }

    void valueParsers_data()
    {
        // One table serves five parsers. Values travel as double because it holds each int, uint
        // and ushort exactly. The default differs from the expected value in the accepted rows, so
        // a parser that merely returned its default would be caught.
        QTest::addColumn<QString>("parser");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("defaultValue");
        QTest::addColumn<double>("expected");
        QTest::newRow("int plain") << "int" << "42" << 7.0 << 42.0;
        QTest::newRow("int negative") << "int" << "-3" << 7.0 << -3.0;
        // The whole text must be a number: "12abc" gives the default 7, not 12.
        QTest::newRow("int trailing junk") << "int" << "12abc" << 7.0 << 7.0;
        QTest::newRow("int empty") << "int" << "" << 7.0 << 7.0;
        // 3000000000 is above the int limit of 2147483647, so the default comes back instead of a
        // wrapped value. The uint row below takes 4000000000, which is under 4294967295.
        QTest::newRow("int too large") << "int" << "3000000000" << 7.0 << 7.0;
        QTest::newRow("int hex refused") << "int" << "0x10" << 7.0 << 7.0;
        QTest::newRow("uint plain") << "uint" << "4000000000" << 7.0 << 4000000000.0;
        QTest::newRow("uint negative") << "uint" << "-3" << 7.0 << 7.0;
        QTest::newRow("uint junk") << "uint" << "x" << 7.0 << 7.0;
        QTest::newRow("ushort max") << "ushort" << "65535" << 5.0 << 65535.0;
        QTest::newRow("ushort too large") << "ushort" << "70000" << 5.0 << 5.0;
        QTest::newRow("ushort negative") << "ushort" << "-1" << 5.0 << 5.0;
        QTest::newRow("double plain") << "double" << "2.5" << 1.0 << 2.5;
        QTest::newRow("double exponent") << "double" << "-1e3" << 1.0 << -1000.0;
        QTest::newRow("double junk") << "double" << "2.5x" << 1.0 << 1.0;
        QTest::newRow("float plain") << "float" << "0.25" << 1.0 << 0.25;
        // 1e60 is a valid double but far beyond the largest float, about 3.4e38; the parser gives
        // the default rather than infinity.
        QTest::newRow("float out of range") << "float" << "1e60" << 1.0 << 1.0;
        QTest::newRow("float empty") << "float" << "" << 1.0 << 1.0;
    }

    void valueParsers()
    {
        QFETCH(QString, parser);
        QFETCH(QString, text);
        QFETCH(double, defaultValue);
        QFETCH(double, expected);
        double actual = 0;
        if (parser == "int")
            actual = parseIntValue(text, int(defaultValue));
        else if (parser == "uint")
            actual = parseNonNegativeIntValue(text, uint(defaultValue));
        else if (parser == "ushort")
            actual = parseUShortValue(text, ushort(defaultValue));
        else if (parser == "double")
            actual = parseDoubletValue(text, defaultValue);
        else
            actual = double(parseFloatValue(text, float(defaultValue)));
        QCOMPARE(actual, expected);
    }

    void booleanParser_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("expected");
        QTest::newRow("TRUE") << "TRUE" << true;
        QTest::newRow("true") << "true" << true;
        QTest::newRow("True") << "True" << true;
        // Only the word "true" counts, in any of the tested spellings. "1" and "yes" are false,
        // and blanks are not trimmed.
        QTest::newRow("1") << "1" << false;
        QTest::newRow("yes") << "yes" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("leading blank") << " true" << false;
        QTest::newRow("false") << "false" << false;
    }

    void booleanParser()
    {
        QFETCH(QString, text);
        QFETCH(bool, expected);
        QCOMPARE(parseBooleanValue(text), expected);
    }

    void int64Range_data()
    {
        QTest::addColumn<double>("number");
        QTest::addColumn<bool>("fits");
        QTest::newRow("zero") << 0.0 << true;
        QTest::newRow("fraction") << -1.5 << true;
        // Doubles just below 2^63 are 1024 apart, so this is 2^63 - 1024, the last one that fits.
        // The next double is 2^63 itself, one more than the largest int64, and must be refused.
        QTest::newRow("largest below 2^63") << 9223372036854774784.0 << true;
        QTest::newRow("2^63") << 9223372036854775808.0 << false;
        QTest::newRow("-2^63") << -9223372036854775808.0 << true;
        // The lower bound is included: -2^63 is a valid int64. Below it doubles are 2048 apart, so
        // this value, -2^63 - 2048, is the first one out of range.
        QTest::newRow("below -2^63") << -9223372036854777856.0 << false;
        QTest::newRow("huge") << 4.4e121 << false;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false;
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false;
    }

    void int64Range()
    {
        QFETCH(double, number);
        QFETCH(bool, fits);
        QCOMPARE(fitsInt64(number), fits);
    }

    void nullOrEmpty()
    {
        QVERIFY(isStringNullOrEmpty(QString()));
        QVERIFY(isStringNullOrEmpty(QString("")));
        QVERIFY(!isStringNullOrEmpty(QString(" ")));
    }

    void pathCombineForms_data()
    {
        // "{cwd}" stands for the current working folder.
        QTest::addColumn<QString>("form");
        // The forms differ at the edges. "two" makes a relative result absolute and resolves "..",
        // so two empty parts give the working folder. "acc" leaves the result relative, drops a
        // leading slash and gives empty text for empty parts.
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two absolute") << "two" << QStringList{"/a", "b/c"} << "/a/b/c";
        QTest::newRow("two backslashes") << "two" << QStringList{"\\srv\\dir", "sub\\file.txt"} << "/srv/dir/sub/file.txt";
        QTest::newRow("two leading slash") << "two" << QStringList{"/a/", "/b"} << "/a/b";
        QTest::newRow("two relative") << "two" << QStringList{"a", "b"} << "{cwd}/a/b";
        // The joined text /a/b/../c/./d/ loses "b" to the "..", then the "." and the closing
        // slash, which leaves /a/c/d.
        QTest::newRow("two dot dot") << "two" << QStringList{"/a/b", "../c/./d/"} << "/a/c/d";
        QTest::newRow("two all empty") << "two" << QStringList{"", ""} << "{cwd}";
        QTest::newRow("list three") << "list" << QStringList{"/x", "y", "z.txt"} << "/x/y/z.txt";
        QTest::newRow("list doubled separators") << "list" << QStringList{"/x//", "//y"} << "/x/y";
        QTest::newRow("list empty") << "list" << QStringList{} << "";
        QTest::newRow("init three") << "init" << QStringList{"/p", "q", "r"} << "/p/q/r";
        QTest::newRow("acc leading slash dropped") << "acc" << QStringList{"/a//b", "c/"} << "a/b/c";
        QTest::newRow("acc backslashes") << "acc" << QStringList{"C:\\dir", "sub\\f"} << "C:/dir/sub/f";
        QTest::newRow("acc empty") << "acc" << QStringList{"", ""} << "";
    }

    void pathCombineForms()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, parts);
        QFETCH(QString, expected);
        // The working folder is known only at run time, so the placeholder is filled in here; rows
        // without it are unchanged.
        expected.replace("{cwd}", QDir::currentPath());
        QString actual;
        if (form == "two")
            actual = pathCombine(parts[0], parts[1]);
        else if (form == "list")
            actual = pathCombine(parts);
        else if (form == "init")
            actual = pathCombine({parts[0], parts[1], parts[2]});
        else
            actual = PathAcc::PathCombine(parts[0], parts[1]);
        QCOMPARE(actual, expected);
    }

    void emptyInitializerListGivesEmptyText()
    {
        // The type is written out because bare braces could also match another overload of
        // pathCombine.
        QCOMPARE(pathCombine(std::initializer_list<QString>{}), QString());
        QCOMPARE(parsePathSeparator("a\\b\\c"), QString("a/b/c"));
    }

    void appFolders()
    {
        const QString app = getAppPath();
        QCOMPARE(app, QCoreApplication::applicationDirPath());
        QCOMPARE(getAppResourcesPath(), app + "/Resources");
        QCOMPARE(getAppCrashRptPath(), app + "/Resources/crashrpt");
        // A second call must give the same path, without appending the folder again.
        QCOMPARE(getAppResourcesPath(), getAppResourcesPath());

        QString writable = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // AppDataLocation ends in the organisation and then the application name. Cutting at the
        // last slash drops the application name, so the expected folder lies directly under
        // KivTestOrg.
        writable = writable.left(writable.lastIndexOf('/'));
        QCOMPARE(getAppDataPath(), writable + "/Tavrimel Hub");
        // Confirms that test mode is in force, so the path is not the user's real data folder.
        QVERIFY(getAppDataPath().contains(".qttest"));
    }

    void firstCallsFromManyThreadsAgree()
    {
        // Qt Test runs slots in the order of declaration, and no earlier slot calls these two
        // functions directly. The threads are therefore meant to make the first calls, and to make
        // them at the same time.
        QList<QThread *> threads;
        QStringList results[8];
        // Each thread writes only to its own element of results, so no lock is needed. The threads
        // are created here but started in a separate loop, which lets their calls overlap.
        for (int i = 0; i < 8; ++i)
            threads << QThread::create([&results, i] { results[i] << PathAcc::GetCurrentAbsDir() << PathAcc::GetAppParentDir(); });
        for (QThread *thread : threads)
            thread->start();
        for (QThread *thread : threads) {
            // The wait must end before results is read; it also bounds the test to five seconds
            // for each thread.
            QVERIFY(thread->wait(5000));
            delete thread;
        }
        for (const QStringList &result : results)
            QCOMPARE(result, results[0]);
        // GetCurrentAbsDir ends in a slash and GetAppParentDir does not. The latter is the parent
        // of the working folder, not of the folder that holds the program.
        QCOMPARE(results[0][0], QDir::currentPath() + "/");
        QCOMPARE(results[0][1], QDir::cleanPath(QDir::currentPath() + "/.."));
        QCOMPARE(PathAcc::GetAppAbsDir(), QCoreApplication::applicationDirPath() + "/");
    }

    void fixedWidthFields_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("expectedField");
        // The length is passed explicitly because the literal contains zero bytes, at the first of
        // which QByteArray would otherwise stop.
        QTest::newRow("shorter") << QByteArray("abc") << 10 << QByteArray("abc\0\0\0\0\0\0\0", 10);
        QTest::newRow("equal") << QByteArray("abcdefghij") << 10 << QByteArray("abcdefghij");
        QTest::newRow("longer") << QByteArray("abcdefghijkl") << 10 << QByteArray("abcdefghij");
        // A width of zero or less means no fixed width: the data is copied whole, with neither
        // padding nor a closing zero.
        QTest::newRow("width 0") << QByteArray("abcd") << 0 << QByteArray("abcd");
        QTest::newRow("negative width") << QByteArray("ab") << -5 << QByteArray("ab");
        QTest::newRow("empty data") << QByteArray() << 4 << QByteArray("\0\0\0\0", 4);
        QTest::newRow("key 31 in 32") << QByteArray(31, 'k') << 32 << QByteArray(31, 'k') + QByteArray(1, '\0');
    }

    void fixedWidthFields()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, width);
        QFETCH(QByteArray, expectedField);
        // The number of bytes the call should write, which is not always width: for "width 0" it
        // is 4, the length of "abcd".
        const int room = expectedField.size();
        const char guard = '\x7f';

        for (int form = 0; form < 2; ++form) {
            // Four guard bytes follow the field. A write past its end, such as a closing zero
            // after a field that is exactly full, would change them and fail the check below.
            QByteArray buffer(room + 4, guard);
            if (form == 0)
                serilizeByteArrayToCharArray(data, buffer.data(), width);
            else
                parseStringToCharArray(QString::fromUtf8(data), buffer.data(), width);
            QCOMPARE(buffer.left(room), expectedField);
            QCOMPARE(buffer.mid(room), QByteArray(4, guard));
            // The two readers differ on padding: the byte array keeps the zeros, while the text
            // stops before them. For "abc" in a width of 10 that gives 10 bytes against 3
            // characters.
            QCOMPARE(serilizeCharArrayToByteArray(buffer.constData(), room), expectedField);
            QCOMPARE(parseCharArrayToString(buffer.constData(), room), QString::fromUtf8(data.left(room)));
        }
    }

    void fieldReadersWithoutData()
    {
        QCOMPARE(parseCharArrayToString(nullptr, 4), QString());
        QCOMPARE(serilizeCharArrayToByteArray("abc", 0), QByteArray());
        // Nothing can be compared here; the call passes by returning without writing through the
        // null pointer.
        parseStringToCharArray("abc", nullptr, 3);
    }

    void jsonWriter_data()
    {
        QTest::addColumn<QJsonObject>("object");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("empty") << QJsonObject() << QByteArray("{}\r\n");
        // QJsonObject keeps its keys sorted, so the output does not follow the order of insertion.
        // The text is compact and ends in \r\n, the mark at which takeStreamMessages splits.
        QTest::newRow("keys ascending") << QJsonObject{{"method", "set_power"}, {"id", 1}, {"b", true}}
                                        << QByteArray("{\"b\":true,\"id\":1,\"method\":\"set_power\"}\r\n");
        QTest::newRow("nested") << QJsonObject{{"params", QJsonArray{"on", 500}}, {"a", QJsonObject{{"z", 1}, {"y", "t x"}}}}
                                << QByteArray("{\"a\":{\"y\":\"t x\",\"z\":1},\"params\":[\"on\",500]}\r\n");
    }

    void jsonWriter()
    {
        QFETCH(QJsonObject, object);
        QFETCH(QByteArray, expected);
        QCOMPARE(serilizeJsonObjectToByteArray(object), expected);
    }

    void streamMessages_data()
    {
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<QList<QByteArray>>("messages");
        QTest::addColumn<QByteArray>("rest");
        QTest::newRow("nothing ended") << QByteArray("{\"id\":1") << QList<QByteArray>() << QByteArray("{\"id\":1");
        QTest::newRow("one") << QByteArray("{}\r\n") << QList<QByteArray>{"{}"} << QByteArray();
        QTest::newRow("two and a half") << QByteArray("a\r\nb\r\nc") << QList<QByteArray>{"a", "b"} << QByteArray("c");
        // A mark with nothing before it still yields a message, an empty one, so the reader of the
        // list must expect empty entries.
        QTest::newRow("empty message kept") << QByteArray("\r\na\r\n") << QList<QByteArray>{"", "a"} << QByteArray();
        QTest::newRow("lone line feed is no end") << QByteArray("a\nb\r") << QList<QByteArray>() << QByteArray("a\nb\r");
    }

    void streamMessages()
    {
        QFETCH(QByteArray, buffer);
        QFETCH(QList<QByteArray>, messages);
        QFETCH(QByteArray, rest);
        // The call changes its argument: finished messages leave the buffer without their \r\n,
        // and only the unfinished tail stays for the next read.
        QCOMPARE(takeStreamMessages(buffer), messages);
        QCOMPARE(buffer, rest);
    }

    void streamMessageEndSplitOverTwoReads()
    {
        // The \r must stay in the buffer when its \n has not arrived yet. If it were cut off, the
        // later "\nb" would never complete the mark and "a" would be lost.
        QByteArray buffer("a\r");
        QVERIFY(takeStreamMessages(buffer).isEmpty());
        buffer += "\nb";
        QCOMPARE(takeStreamMessages(buffer), QList<QByteArray>{"a"});
        QCOMPARE(buffer, QByteArray("b"));
    }

    void streamReaderKeepsATailUpToItsLimitAndDropsALongerOne()
    {
        // The limit of 8 applies to the unfinished tail. Starting dropped at -1 shows that the
        // reader writes the count even when it drops nothing.
        StreamMessageReader reader(8);
        int dropped = -1;
        QVERIFY(reader.take("12345678", &dropped).isEmpty());
        QCOMPARE(dropped, 0);
        // The tail of 8 bytes was kept and is completed by this read. The extra parentheses keep
        // the macro from splitting its arguments at the comma inside the braces.
        QCOMPARE(reader.take("\r\na\r\n", &dropped), (QList<QByteArray>{"12345678", "a"}));
        QCOMPARE(dropped, 0);

        // The finished "b" is still delivered although the 9 bytes after it exceed the limit; only
        // that tail is thrown away, and its size is reported.
        QCOMPARE(reader.take("b\r\n123456789", &dropped), QList<QByteArray>{"b"});
        QCOMPARE(dropped, 9);
        // Nothing of the dropped tail remains, so "c" arrives without any of it in front, and the
        // count is back to zero.
        QCOMPARE(reader.take("c\r\n", &dropped), QList<QByteArray>{"c"});
        QCOMPARE(dropped, 0);
    }

    void jsonReader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QJsonObject>("expected");
        // A failed parse must leave the caller's object as it was, so the rows that fail expect
        // the starting content.
        const QJsonObject untouched{{"untouched", true}};
        QTest::newRow("object") << QByteArray("{\"id\":3}") << true << QJsonObject{{"id", 3}};
        // The closing \r\n is accepted, so the output of the writer can be parsed without removing
        // it first.
        QTest::newRow("with frame") << QByteArray("{\"id\":3}\r\n") << true << QJsonObject{{"id", 3}};
        QTest::newRow("array") << QByteArray("[1,2]") << false << untouched;
        QTest::newRow("lone brace") << QByteArray("{") << false << untouched;
        QTest::newRow("empty") << QByteArray() << false << untouched;
        QTest::newRow("two objects") << QByteArray("{}{}") << false << untouched;
        // Qt would keep the first value of the key for ever.
        QTest::newRow("key twice") << QByteArray("{\"a\":[1],\"a\":2}") << false << untouched;
    }

    void jsonReader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, ok);
        QFETCH(QJsonObject, expected);
        QJsonObject object{{"untouched", true}};
        QCOMPARE(parseJsonObjectFromByteArray(bytes, object), ok);
        QCOMPARE(object, expected);
    }

    void hexAndBase64_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("hex");
        QTest::newRow("empty") << QByteArray() << "";
        QTest::newRow("text") << QByteArray("ok") << "6f6b";
        // Two lower-case digits for each byte: 0x0f becomes "0f", with its leading zero. The
        // length of 4 is needed because the first byte is zero.
        QTest::newRow("binary") << QByteArray("\x00\x0f\xa0\xff", 4) << "000fa0ff";
    }

    void hexAndBase64()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, hex);
        QCOMPARE(printHexadecimalByteArray(bytes), hex);
    }

    void hostAddresses()
    {
        const QStringList addresses = getHostIpAddressList();
        QVERIFY(addresses.contains("127.0.0.1"));
        // A colon occurs in IPv6 addresses but not in IPv4 ones, so the list holds IPv4 only,
        // loopback included.
        for (const QString &address : addresses)
            QVERIFY(!address.contains(':'));
    }

    void fileTests_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("exists");
        QTest::newRow("file") << "f.txt" << true;
        QTest::newRow("folder") << "sub" << true;
        QTest::newRow("missing") << "nothing" << false;
    }

    void fileTests()
    {
        QFETCH(QString, relative);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        QVERIFY(writeFile(dir.filePath("f.txt"), "x"));
        QVERIFY(QDir(dir.path()).mkdir("sub"));
        QCOMPARE(isFileExist(dir.filePath(relative)), exists);
        QVERIFY(!isFileExist(QString()));
    }

    void deleteDirRemovesTreeButNotLinkTargets()
    {
        QTemporaryDir dir;
        const QString outside = folderThatMustStay(dir);
        QVERIFY(!outside.isEmpty());

        const QString victim = dir.filePath("parent/victim");
        QVERIFY(QDir().mkpath(victim + "/a/b"));
        QVERIFY(writeFile(victim + "/a/b/f.txt", "x"));
        QVERIFY(writeFile(victim + "/g.txt", "y"));
        // Both links lead out of the folder to be deleted. If deleteDir followed them instead of
        // removing the links themselves, keep.txt would be lost.
        QVERIFY(QFile::link(outside, victim + "/linkdir"));
        QVERIFY(QFile::link(outside + "/keep.txt", victim + "/a/linkfile"));

        QVERIFY(deleteDir(victim));
        QVERIFY(!QFileInfo::exists(victim));
        // Only the named folder goes; its parent stays even though it is now empty.
        QVERIFY(QFileInfo::exists(dir.filePath("parent")));
        QCOMPARE(readFile(outside + "/keep.txt"), QByteArray("keep"));

        const QString link = dir.filePath("toplink");
        QVERIFY(QFile::link(outside, link));
        QVERIFY(deleteDir(link));
        // isSymLink looks at the link itself, whereas exists() would report on the target, which
        // is still there.
        QVERIFY(!QFileInfo(link).isSymLink());
        QCOMPARE(readFile(outside + "/keep.txt"), QByteArray("keep"));

        // A missing folder counts as success because the wanted state is already reached. An empty
        // path is refused.
        QVERIFY(deleteDir(dir.filePath("missing")));
        QVERIFY(!deleteDir(QString()));
    }

    // Names that start with "." (Linux's hidden entries), files and folders, go with the folder.
    void deleteDirRemovesDotEntries()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath("held");
        QVERIFY(QDir().mkpath(folder + "/.cache/.deeper"));
        QVERIFY(writeFile(folder + "/.hidden", "h"));
        QVERIFY(writeFile(folder + "/.cache/.deeper/.f", "f"));
        QVERIFY(writeFile(folder + "/shown", "s"));
        QVERIFY(deleteDir(folder));
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(QFileInfo::exists(dir.path()));
    }

    // A broken link, at the top or deeper, goes with the folder; a link out of the folder goes
    // as a link, and what it points to stays.
    void deleteDirRemovesBrokenLinks()
    {
        QTemporaryDir dir;
        const QString outside = folderThatMustStay(dir);
        QVERIFY(!outside.isEmpty());

        const QString victim = dir.filePath("victim");
        QVERIFY(QDir().mkpath(victim + "/sub"));
        // Neither "gone" was ever created, so these links lead nowhere. A deletion that skipped
        // entries whose target does not exist would leave them behind, and the folder could not be
        // removed.
        QVERIFY(QFile::link(dir.filePath("gone"), victim + "/broken"));
        QVERIFY(QFile::link(victim + "/sub/gone", victim + "/sub/broken"));
        QVERIFY(QFile::link(outside, victim + "/sub/out"));
        QVERIFY(QFile::link(outside + "/keep.txt", victim + "/keep"));

        QVERIFY(deleteDir(victim));
        // exists() follows links and is false for a broken one, so the second test is needed to
        // show that nothing at all is left under this name.
        QVERIFY(!QFileInfo(victim).exists() && !QFileInfo(victim).isSymLink());
        QCOMPARE(readFile(outside + "/keep.txt"), QByteArray("keep"));
        QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"keep.txt"});
    }

    void pathAccFileOperations()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath("src.txt");
        const QString target = dir.filePath("deep/er/dst.txt");
        QVERIFY(writeFile(source, "new"));

        // The folders deep/er do not exist yet; CopyFile creates them.
        QVERIFY(PathAcc::CopyFile(source, target, false));
        QCOMPARE(readFile(target), QByteArray("new"));
        QVERIFY(writeFile(target, "old"));
        // Without overwrite, an existing target gives true and keeps its content, here "old". The
        // result therefore does not tell the caller whether anything was copied.
        QVERIFY(PathAcc::CopyFile(source, target, false));
        QCOMPARE(readFile(target), QByteArray("old"));
        QVERIFY(PathAcc::CopyFile(source, target, true));
        QCOMPARE(readFile(target), QByteArray("new"));
        // Source and target are the same file, which must count as success even with overwrite.
        // The next two calls fail: one source is missing, the other is a folder.
        QVERIFY(PathAcc::CopyFile(source, source, true));
        QVERIFY(!PathAcc::CopyFile(dir.filePath("missing"), target, true));
        QVERIFY(!PathAcc::CopyFile(dir.path(), dir.filePath("x"), true));

        QVERIFY(PathAcc::CreateDirecotry(dir.filePath("m/n")));
        // Creating a folder that exists succeeds, but a path already taken by a file fails.
        QVERIFY(PathAcc::CreateDirecotry(dir.filePath("m/n")));
        QVERIFY(!PathAcc::CreateDirecotry(source));
        QVERIFY(PathAcc::RemoveDirectory(dir.filePath("m")));
        QVERIFY(!QFileInfo::exists(dir.filePath("m")));
        // Despite its name, RemoveDirectory also deletes a single file, so a wrong path here costs
        // data. A missing path again counts as success.
        QVERIFY(PathAcc::RemoveDirectory(source));
        QVERIFY(!QFileInfo::exists(source));
        QVERIFY(PathAcc::RemoveDirectory(dir.filePath("missing")));
    }
};

// The macro creates the application object before any slot runs; applicationDirPath, used in
// appFolders, needs it.
QTEST_MAIN(TstQtCommonLib)
#include "tst_qtcommonlib.moc"
