/*
 * Checks FtpEngine's reply and listing parsers against tables of text, and drives FtpClient
 * against a real FTP server, a Python script run as a child process on 127.0.0.1. initTestCase has
 * to run first: it creates the server's root folder, starts the script, reads the port from its
 * first output line and fills mOption, from which the clients are built. The client tests put
 * files straight into the server root or a local folder, call the client, then compare what is on
 * disk at either end. One server and one root serve the whole run, so the tests keep to separate
 * names there.
 */
#include "platform/ftpengine.h"
#include "utility/ftpclient.h"
#include "testfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace KivQtCommonLib;

namespace {

// The same seed gives the same bytes on each run, so a failing transfer can be repeated. With
// random content, a lost, shifted or repeated block shows up in a plain comparison.
QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    // The array starts uninitialized, so the loop has to set all of its bytes.
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>(generator.bounded(256));
    return data;
}

using KivTest::writeFile;

// A file that cannot be opened yields a marker text, which keeps it apart from an empty file such
// as empty.txt, whose content is an empty array.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Relative path -> content of every file below a folder.
QMap<QString, QByteArray> treeOf(const QString &root)
{
    QMap<QString, QByteArray> tree;
    // Hidden files are included so that a stray dot file also breaks a comparison. Only files are
    // visited, so an empty folder leaves no trace in the map and needs a check of its own.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keys are relative to the root, so a server folder and a local folder with the same files
        // give equal maps: below the root up/tree, up/tree/sub/b.bin becomes sub/b.bin.
        tree.insert(QDir(root).relativeFilePath(path), readFile(path));
    }
    return tree;
}

} // namespace

// Qt Test calls the private slots as tests in the order of their declaration. A slot whose name
// ends in _data supplies the rows for the slot without that ending, which then runs once per row.
class TstFtpClient : public QObject
{
    Q_OBJECT

private:
    // Declared first and so destroyed last: the process object is gone before the folder it serves
    // is deleted.
    QTemporaryDir mTemp;
    QString mServerRoot;
    QProcess mServer;
    // Holds the working login. A test that needs another one changes a copy, since later tests
    // rely on this value.
    FtpOption mOption;
    int mCounter = 0;

    QString serverPath(const QString &relative) const { return mServerRoot + QLatin1Char('/') + relative; }
    // Each call moves on to a new numbered folder, local1/a.bin and then local2/a.bin, so
    // leftovers of one test or data row cannot affect the next. A test therefore calls this once
    // and keeps the result. The folder itself is not created here.
    QString localPath(const QString &name) { return mTemp.filePath(QStringLiteral("local%1/%2").arg(++mCounter).arg(name)); }

private slots:
    // Qt Test runs this before the tests and skips them if it fails, so a missing script or
    // interpreter is reported once and not again by each test.
    void initTestCase()
    {
        QVERIFY(mTemp.isValid());
        mServerRoot = mTemp.filePath(QStringLiteral("server"));
        QVERIFY(QDir().mkpath(mServerRoot));
        // With KIV_SOURCE_DIR unset the path starts at /tests, and the next check fails with that
        // path as its message.
        const QString script = qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/tests/common/KivQtCommonLib/utility/ftpserver.py");
        QVERIFY2(QFile::exists(script), qPrintable(script));
        // Nothing here reads the server's error output, and QProcess would otherwise keep
        // collecting it in memory.
        mServer.setStandardErrorFile(QProcess::nullDevice());
        mServer.start(QStringLiteral("/usr/bin/python3"), {script, mServerRoot, QStringLiteral("kiv"), QStringLiteral("pw")});
        QVERIFY(mServer.waitForStarted(10000));
        // canReadLine turns true only once a whole line has arrived, so the port number cannot be
        // read half finished. The macro keeps the event loop running meanwhile, which lets
        // QProcess take in the output.
        QTRY_VERIFY_WITH_TIMEOUT(mServer.canReadLine(), 15000);
        bool ok = false;
        // The first output line has to be the bare port number. Text that is no number clears ok,
        // and 0 is refused as well.
        const int port = mServer.readLine().trimmed().toInt(&ok);
        QVERIFY(ok && port > 0);
        mOption.host = QStringLiteral("127.0.0.1");
        mOption.port = port;
        mOption.userName = QStringLiteral("kiv");
        mOption.password = QStringLiteral("pw");
    }

    void cleanupTestCase()
    {
        // kill does not wait for the process to end. The wait that follows lets QProcess collect
        // it before the temporary folder is removed.
        mServer.kill();
        mServer.waitForFinished(5000);
    }

    // The last two numbers form the port, high byte first: 19,137 gives 19 * 256 + 137 = 5001 and
    // 4,1 gives 4 * 256 + 1 = 1025. The refused rows cover a wrong count, values outside 0 to 255,
    // an empty or non-numeric part, missing parentheses, and six valid bytes that add up to port
    // 0.
    void passiveReply_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("port");
        QTest::newRow("usual") << "Entering Passive Mode (192,168,1,2,19,137)." << true << 5001;
        QTest::newRow("spaces") << "Entering Passive Mode (10, 0, 0, 1, 4, 1)" << true << 1025;
        // The earlier pair (1,2) must not be taken for the address. The numbers come from the last
        // parentheses, where 0,21 gives port 21.
        QTest::newRow("last parentheses") << "Mode (1,2) (127,0,0,1,0,21)" << true << 21;
        QTest::newRow("no parentheses") << "Entering Passive Mode 192,168,1,2,19,137" << false << 0;
        QTest::newRow("unclosed") << "Entering Passive Mode (192,168,1,2,19,137" << false << 0;
        QTest::newRow("five numbers") << "(192,168,1,2,19)" << false << 0;
        QTest::newRow("seven numbers") << "(192,168,1,2,19,137,1)" << false << 0;
        QTest::newRow("above a byte") << "(192,168,1,2,256,1)" << false << 0;
        QTest::newRow("negative") << "(192,168,1,2,-1,1)" << false << 0;
        QTest::newRow("not a number") << "(192,168,1,2,x,1)" << false << 0;
        QTest::newRow("empty part") << "(192,168,,2,19,137)" << false << 0;
        QTest::newRow("port zero") << "(192,168,1,2,0,0)" << false << 0;
    }

    void passiveReply()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, port);
        quint16 parsed = 0;
        QCOMPARE(FtpEngine::parsePassiveReply(text, parsed), valid);
        // For a refused reply the test makes no demand on what parsed holds.
        if (valid)
            QCOMPARE(int(parsed), port);
    }

    // Two listing styles go through the same parser: Unix-like lines, where the first letter d
    // marks a folder, and DOS-like lines, where a folder has a DIR marker in the place of its size
    // and so reports size 0.
    void listLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isDir");
        QTest::addColumn<qint64>("size");
        QTest::newRow("file") << "-rw-r--r--   1 owner group 1234 Dec 14 05:36 a.txt" << true << "a.txt" << false << qint64(1234);
        QTest::newRow("folder") << "drwxr-xr-x   2 owner group 4096 Jan 01  2025 sub" << true << "sub" << true << qint64(4096);
        // Runs of spaces separate the columns, but inside the name they belong to it. Splitting
        // the line and joining the fields again with single spaces would lose the double space.
        QTest::newRow("spaces") << "-rw-r--r--   1 o g 7 Dec 14 05:36 my  file .txt" << true << "my  file .txt" << false << qint64(7);
        // Only the part before the arrow is the name, and a link is not reported as a folder.
        QTest::newRow("link") << "lrwxrwxrwx   1 o g 3 Dec 14 05:36 ln -> target" << true << "ln" << false << qint64(3);
        // Without the group column the size is the fourth field and no longer the fifth. A fixed
        // column count would read the month as the size.
        QTest::newRow("no group") << "-rw-r--r--   1 owner 99 Dec 14 05:36 b" << true << "b" << false << qint64(99);
        QTest::newRow("dos folder") << "12-14-26  05:36AM       <DIR>          sub" << true << "sub" << true << qint64(0);
        QTest::newRow("dos file") << "12-14-26  05:36PM                 5120 c.bin" << true << "c.bin" << false << qint64(5120);
        QTest::newRow("total") << "total 12" << false << "" << false << qint64(0);
        QTest::newRow("garbage") << "hello world" << false << "" << false << qint64(0);
    }

    void listLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, valid);
        FtpUrlInfo info;
        QCOMPARE(FtpEngine::parseListLine(line, info), valid);
        if (!valid)
            return;
        // QTEST compares the value with the column of that name in the current row.
        QTEST(info.name, "name");
        QTEST(info.isDir, "isDir");
        QTEST(info.size, "size");
    }

    void connectTest()
    {
        QVERIFY(FtpClient::ConnectTest(mOption));
        // The second attempt differs only in its password, so its failure shows that ConnectTest
        // really logs in and does more than open a connection.
        FtpOption wrong = mOption;
        wrong.password = QStringLiteral("nope");
        QVERIFY(!FtpClient::ConnectTest(wrong));
    }

    void treeUploadListSizeAndDownload()
    {
        const QString source = mTemp.filePath(QStringLiteral("tree"));
        // One name combines spaces, a quote, a non-ASCII character and %1, which a later
        // QString::arg call on a text that holds the name would replace.
        const QString quoted = QStringLiteral("Bob's %1 灯.txt");
        QMap<QString, QByteArray> files{
            {QStringLiteral("a.txt"), QByteArray("first file\n")},
            {QStringLiteral("empty.txt"), QByteArray()},
            {quoted, QByteArray("quoted name")},
            {QStringLiteral("sub/b.bin"), randomBytes(200 * 1024, 1)},
            {QStringLiteral("sub/deeper/c.txt"), QByteArray("deep")},
            {QStringLiteral("only/folders/here/d.txt"), QByteArray("nested")},
        };
        for (auto it = files.cbegin(); it != files.cend(); ++it)
            QVERIFY(writeFile(source + QLatin1Char('/') + it.key(), it.value()));
        QVERIFY(QDir().mkpath(source + QStringLiteral("/void")));

        FtpClient client(mOption);
        QVERIFY2(client.UploadDirectory(source, QStringLiteral("up/tree")), qPrintable(client.GetErrorMessage()));
        QCOMPARE(treeOf(serverPath(QStringLiteral("up/tree"))), files);
        // treeOf sees files only, so the empty folder needs its own check: UploadDirectory does
        // not create it on the server.
        QVERIFY(!QFileInfo::exists(serverPath(QStringLiteral("up/tree/void"))));

        QList<FtpFileInfo> entries;
        QVERIFY(client.ListObjects(QStringLiteral("up/tree"), entries));
        // A folder's listed size depends on the server, so it is stored as -1 and only the kind of
        // entry counts. The two files checked below are both 11 bytes long, a.txt because its line
        // break is counted.
        QMap<QString, QPair<bool, qint64>> listed;
        for (const FtpFileInfo &entry : entries)
            listed.insert(entry.name, qMakePair(entry.isDir, entry.isDir ? qint64(-1) : entry.size));
        QCOMPARE(listed.value(QStringLiteral("a.txt")), qMakePair(false, qint64(11)));
        QCOMPARE(listed.value(quoted), qMakePair(false, qint64(11)));
        QCOMPARE(listed.value(QStringLiteral("sub")), qMakePair(true, qint64(-1)));
        // The five are a.txt, empty.txt, the quoted name, sub and only. ListObjects returns the
        // direct children and does not descend.
        QCOMPARE(listed.size(), 5);

        QCOMPARE(client.GetFileSize(QStringLiteral("up/tree/sub/b.bin")), qint64(200 * 1024));
        qint64 total = 0;
        for (const QByteArray &data : files)
            total += data.size();
        // The sum covers the whole tree, 11 + 0 + 11 + 204800 + 4 + 6 = 204832 bytes, so
        // GetDirectorySize has to descend into the subfolders.
        QCOMPARE(client.GetDirectorySize(QStringLiteral("up/tree")), total);
        QVERIFY(client.IsExist(QStringLiteral("up/tree/sub"), true));
        QVERIFY(client.IsExist(QStringLiteral("up/tree/a.txt"), false));
        QVERIFY(!client.IsExist(QStringLiteral("up/tree/nothing.txt"), false));

        const QString target = mTemp.filePath(QStringLiteral("back"));
        QVERIFY2(client.DownloadDirectory(QStringLiteral("up/tree"), target, 0), qPrintable(client.GetErrorMessage()));
        // The comparison includes empty.txt, so DownloadDirectory has to bring back empty files
        // even though DownloadFile refuses a size of 0, as the next test shows.
        QCOMPARE(treeOf(target), files);
    }

    // A size of 0 cannot tell an empty file from a size the server could not give.
    void zeroByteFileIsNotDownloaded()
    {
        QVERIFY(writeFile(serverPath(QStringLiteral("zero.bin")), QByteArray()));
        const QString local = localPath(QStringLiteral("zero.bin"));
        FtpClient client(mOption);
        // The size 0 leads to the same message as the -1 of a file that does not exist, see
        // missingFilesFail.
        QCOMPARE(client.GetFileSize(QStringLiteral("zero.bin")), qint64(0));
        QVERIFY(!client.DownloadFile(QStringLiteral("zero.bin"), local, 0));
        QCOMPARE(client.GetErrorMessage(),
                 QStringLiteral("FTP server file size acquisition failed. The file may not exist"));
        QVERIFY(!QFileInfo::exists(local));
        QVERIFY(!QFileInfo::exists(local + QStringLiteral(".tmp")));
    }

    void downloadResumesAndRepairs_data()
    {
        QTest::addColumn<int>("partSize");
        QTest::addColumn<bool>("expectResume");
        QTest::newRow("resume partial") << 70000 << true;
        QTest::newRow("part larger than file") << 200000 << false;
    }

    void downloadResumesAndRepairs()
    {
        QFETCH(int, partSize);
        QFETCH(bool, expectResume);
        const QByteArray content = randomBytes(150000, 2);
        QVERIFY(writeFile(serverPath(QStringLiteral("resume.bin")), content));
        const QString local = localPath(QStringLiteral("resume.bin"));
        // A part of zeros shows whether the download kept it or fetched everything again.
        const QByteArray part(partSize, '\0');
        QVERIFY(writeFile(local + QStringLiteral(".tmp"), part));
        FtpClient client(mOption);
        QVERIFY2(client.DownloadFile(QStringLiteral("resume.bin"), local, 0), qPrintable(client.GetErrorMessage()));
        // With a part of 70000 bytes the result is 70000 zeros followed by the last 80000 bytes of
        // the content: the client resumes by the length of the part and keeps what it holds. A
        // part of 200000 bytes is longer than the file of 150000, so nothing of it is kept.
        const QByteArray expected = expectResume ? part + content.mid(partSize) : content;
        QCOMPARE(readFile(local), expected);
        QVERIFY(!QFileInfo::exists(local + QStringLiteral(".tmp")));
    }

    // The server reports 1000 bytes fewer than it sends, from the start or after a resume.
    void transferPastTheAnnouncedSizeFails_data()
    {
        QTest::addColumn<int>("partSize");
        QTest::newRow("fresh") << 0;
        QTest::newRow("resumed") << 30000;
    }

    void transferPastTheAnnouncedSizeFails()
    {
        QFETCH(int, partSize);
        const QByteArray content = randomBytes(100000, 4);
        // The part size goes into the name, so each row has its own file on the server.
        const QString name = QStringLiteral("understated%1.bin").arg(partSize);
        QVERIFY(writeFile(serverPath(name), content));
        const QString local = localPath(name);
        if (partSize > 0)
            QVERIFY(writeFile(local + QStringLiteral(".tmp"), content.left(partSize)));
        FtpClient client(mOption);
        // Confirms the setup before the download: 100000 - 1000 = 99000 bytes are announced, the
        // number that the error text has to name.
        QCOMPARE(client.GetFileSize(name), qint64(content.size() - 1000));
        QVERIFY(!client.DownloadFile(name, local, 0));
        QVERIFY2(client.GetErrorMessage().contains(QStringLiteral("more than its announced size[99000]")),
                 qPrintable(client.GetErrorMessage()));
        QVERIFY(!QFileInfo::exists(local));
        // The part has to go as well, since a later attempt would otherwise find it and try to
        // resume from it.
        QVERIFY(!QFileInfo::exists(local + QStringLiteral(".tmp")));
    }

    void completeLocalFileIsNotFetchedAgain()
    {
        QVERIFY(writeFile(serverPath(QStringLiteral("same.txt")), QByteArray("server")));
        const QString local = localPath(QStringLiteral("same.txt"));
        // Both contents are 6 bytes long but differ. That the local text survives shows that a
        // matching size is enough for DownloadFile to treat the file as complete.
        QVERIFY(writeFile(local, QByteArray("local!")));
        FtpClient client(mOption);
        QVERIFY(client.DownloadFile(QStringLiteral("same.txt"), local, 0));
        QCOMPARE(readFile(local), QByteArray("local!"));
    }

    void failedFinalRenameIsReported()
    {
        QVERIFY(writeFile(serverPath(QStringLiteral("blocked.txt")), QByteArray("data")));
        const QString local = localPath(QStringLiteral("blocked.txt"));
        // A complete part whose final name is taken by a folder cannot be renamed.
        QVERIFY(writeFile(local + QStringLiteral(".tmp"), QByteArray("data")));
        // The child folder x keeps the blocking folder from being empty, so a plain folder removal
        // could not clear the way either.
        QVERIFY(QDir().mkpath(local + QStringLiteral("/x")));
        FtpClient client(mOption);
        QVERIFY(!client.DownloadFile(QStringLiteral("blocked.txt"), local, 0));
        QVERIFY(!client.GetErrorMessage().isEmpty());
    }

    void throttledDownloadKeepsNearItsRate()
    {
        const int size = 300 * 1024;
        const QByteArray content = randomBytes(size, 3);
        QVERIFY(writeFile(serverPath(QStringLiteral("slow.bin")), content));
        const QString local = localPath(QStringLiteral("slow.bin"));
        FtpClient client(mOption);
        const int limit = 100; // 100 000 bytes a second
        QElapsedTimer clock;
        clock.start();
        QVERIFY2(client.DownloadFile(QStringLiteral("slow.bin"), local, limit), qPrintable(client.GetErrorMessage()));
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(readFile(local), content);
        // Only a lower bound: the limiter may never let the transfer run much faster.
        const qint64 floorMs = (size - 2 * limit * 100) * 1000 / (limit * 1000) / 2;
        QVERIFY2(elapsed >= floorMs, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    }

    void hostileListingNamesAreRefused()
    {
        QVERIFY(writeFile(serverPath(QStringLiteral("hostile/ok.txt")), QByteArray("fine")));
        FtpClient client(mOption);
        QList<FtpFileInfo> entries;
        QVERIFY(client.ListObjects(QStringLiteral("hostile"), entries));
        // The test puts a single file into this folder, and ListObjects has to return that one and
        // no other name.
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.at(0).name, QStringLiteral("ok.txt"));

        const QString parent = mTemp.filePath(QStringLiteral("hostiletarget"));
        const QString target = parent + QStringLiteral("/inside");
        QVERIFY2(client.DownloadDirectory(QStringLiteral("hostile"), target, 0), qPrintable(client.GetErrorMessage()));
        // The tree is read from the parent, one level above the target, so a file that landed
        // beside the inside folder would appear as an extra key and fail the comparison.
        QCOMPARE(treeOf(parent), (QMap<QString, QByteArray>{{QStringLiteral("inside/ok.txt"), QByteArray("fine")}}));
    }

    void uploadSkipsSameSizeAndReplacesOthers()
    {
        QVERIFY(writeFile(serverPath(QStringLiteral("replace/r.txt")), QByteArray("old content")));
        const QString local = localPath(QStringLiteral("r.txt"));
        QVERIFY(writeFile(local, QByteArray("new content")));
        FtpClient client(mOption);
        // Both texts are 11 bytes long, so UploadFile reports success and leaves the server's
        // content as it was. Equal size counts as already uploaded.
        QVERIFY(client.UploadFile(local, QStringLiteral("replace/r.txt")));
        QCOMPARE(readFile(serverPath(QStringLiteral("replace/r.txt"))), QByteArray("old content"));
        // Now 21 bytes stand against 11, so the sizes differ and the file is replaced.
        QVERIFY(writeFile(local, QByteArray("newer, longer content")));
        QVERIFY2(client.UploadFile(local, QStringLiteral("replace/r.txt")), qPrintable(client.GetErrorMessage()));
        QCOMPARE(readFile(serverPath(QStringLiteral("replace/r.txt"))), QByteArray("newer, longer content"));
        QVERIFY(!QFileInfo::exists(serverPath(QStringLiteral("replace/r.txt.tmp"))));
    }

    // A pipe in place of the local file is refused at once, never read, and nothing reaches the server.
    void uploadRefusesAPipe()
    {
        const QString local = localPath(QStringLiteral("pipe.txt"));
        QVERIFY(KivTest::makeOtherEntry(local, QStringLiteral("pipe")));
        FtpClient client(mOption);
        // Starts as true, so the check after the call holds only if UploadFile ran to its end and
        // returned false.
        bool uploaded = true;
        QVERIFY(KivTest::returnsWithoutWriter(local, [&] { uploaded = client.UploadFile(local, QStringLiteral("pipe/p.txt")); }));
        QVERIFY(!uploaded);
        QVERIFY2(client.GetErrorMessage().contains(QStringLiteral("open local file")), qPrintable(client.GetErrorMessage()));
        QVERIFY(!QFileInfo::exists(serverPath(QStringLiteral("pipe/p.txt"))));
    }

    // A pipe at the download's part file is refused at once, never written, and stays.
    void downloadRefusesAPipeAsItsPartFile()
    {
        QVERIFY(writeFile(serverPath(QStringLiteral("piped.bin")), QByteArray("data")));
        const QString local = localPath(QStringLiteral("piped.bin"));
        const QString part = local + QStringLiteral(".tmp");
        QVERIFY(KivTest::makeOtherEntry(part, QStringLiteral("pipe")));
        FtpClient client(mOption);
        bool downloaded = true;
        QVERIFY2(KivTest::returnsWithoutWriter(part, [&] { downloaded = client.DownloadFile(QStringLiteral("piped.bin"), local, 0); }),
                 "the download waited on the pipe at its part file");
        QVERIFY(!downloaded);
        QVERIFY2(client.GetErrorMessage().contains(QStringLiteral("a pipe, not a regular file")),
                 qPrintable(client.GetErrorMessage()));
        QVERIFY(!QFileInfo::exists(local));
        // Existing without being a regular file means that the pipe itself is still there, neither
        // deleted nor replaced by downloaded data.
        QVERIFY(QFileInfo(part).exists() && !QFileInfo(part).isFile());
    }

    // Nothing of this tree exists locally: file or folder can only come from the listing.
    void removeUsesTheServerListing()
    {
        QVERIFY(writeFile(serverPath(QStringLiteral("rm/file.txt")), QByteArray("x")));
        // FTP deletes files with DELE and folders with RMD, so Remove has to know the kind of an
        // entry to pick the right command. An empty folder is enough to test the second one.
        QVERIFY(QDir().mkpath(serverPath(QStringLiteral("rm/folder"))));
        FtpClient client(mOption);
        QVERIFY2(client.Remove(QStringLiteral("rm/file.txt")), qPrintable(client.GetErrorMessage()));
        QVERIFY(!QFileInfo::exists(serverPath(QStringLiteral("rm/file.txt"))));
        QVERIFY2(client.Remove(QStringLiteral("rm/folder")), qPrintable(client.GetErrorMessage()));
        QVERIFY(!QFileInfo::exists(serverPath(QStringLiteral("rm/folder"))));
        QVERIFY(!client.Remove(QStringLiteral("rm/none.txt")));
    }

    // A parent that cannot be listed still lets its file be deleted.
    void removeWithoutParentListing()
    {
        QVERIFY(writeFile(serverPath(QStringLiteral("unlisted/gone.txt")), QByteArray("x")));
        FtpClient client(mOption);
        QList<FtpFileInfo> entries;
        // Checks the precondition: listing this folder fails, so Remove cannot learn from it what
        // kind of entry it is given.
        QVERIFY(!client.ListObjects(QStringLiteral("unlisted"), entries));
        QVERIFY2(client.Remove(QStringLiteral("unlisted/gone.txt")), qPrintable(client.GetErrorMessage()));
        QVERIFY(!QFileInfo::exists(serverPath(QStringLiteral("unlisted/gone.txt"))));
        // The lack of a listing must not turn a failed delete into a success.
        QVERIFY(!client.Remove(QStringLiteral("unlisted/none.txt")));
        QVERIFY(!client.GetErrorMessage().isEmpty());
    }

    void lineBreaksCannotSmuggleCommands()
    {
        QVERIFY(writeFile(serverPath(QStringLiteral("keep.txt")), QByteArray("keep")));
        FtpClient client(mOption);
        // A line break ends an FTP command, so this path sent as it stands would arrive as two
        // commands. The false result alone would prove little, since absent.txt does not exist;
        // keep.txt still being on disk is what shows that the second line was not carried out.
        QVERIFY(!client.Remove(QStringLiteral("absent.txt\r\nDELE keep.txt")));
        QVERIFY(QFileInfo::exists(serverPath(QStringLiteral("keep.txt"))));
    }

    void missingFilesFail()
    {
        // One client goes through all the failures, so each has to replace the message of the one
        // before.
        FtpClient client(mOption);
        // A missing file gives -1, as opposed to the 0 of an empty one, and a missing folder does
        // the same in GetDirectorySize.
        QCOMPARE(client.GetFileSize(QStringLiteral("no/such.file")), qint64(-1));
        QVERIFY(!client.DownloadFile(QStringLiteral("no/such.file"), localPath(QStringLiteral("x")), 0));
        QCOMPARE(client.GetErrorMessage(),
                 QStringLiteral("FTP server file size acquisition failed. The file may not exist"));
        QVERIFY(!client.UploadFile(mTemp.filePath(QStringLiteral("absent.txt")), QStringLiteral("absent.txt")));
        QCOMPARE(client.GetErrorMessage(), QStringLiteral("The file to upload does not exist"));
        QVERIFY(!client.UploadDirectory(mTemp.filePath(QStringLiteral("absent")), QStringLiteral("absent")));
        QCOMPARE(client.GetErrorMessage(),
                 QStringLiteral("The directory[%1] to upload does not exist").arg(mTemp.filePath(QStringLiteral("absent"))));
        QCOMPARE(client.GetDirectorySize(QStringLiteral("no/such/dir")), qint64(-1));
    }
};

// The tests need no GUI, but QProcess needs the event loop that comes with the QCoreApplication
// created here.
QTEST_GUILESS_MAIN(TstFtpClient)

#include "tst_ftpclient.moc"
