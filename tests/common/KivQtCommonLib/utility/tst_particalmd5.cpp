/*
 * Checks MD5 digests of strings and files against each other and against known values. Most tests
 * write a file or another entry into a shared temporary folder, hash it by path and compare the
 * result with the digest of the same bytes held in memory. A path without a regular file must give
 * the digest of no bytes instead of an error.
 */
#include "utility/particalmd5.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// MD5 of zero bytes. It is the expected result for empty text, a missing file and an entry that is
// not a regular file, and serves as a well-formed but wrong digest for "abc".
const std::string EmptyDigest = "d41d8cd98f00b204e9800998ecf8427e";

} // namespace

class TstParticalMD5 : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

private slots:
    void knownDigests_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("digest");
        QTest::newRow("empty") << QByteArray() << QByteArray(EmptyDigest.c_str());
        QTest::newRow("a") << QByteArray("a") << QByteArray("0cc175b9c0f1b6a831c399e269772661");
        QTest::newRow("abc") << QByteArray("abc") << QByteArray("900150983cd24fb0d6963f7d28e17f72");
        QTest::newRow("message digest") << QByteArray("message digest") << QByteArray("f96b697d7cb7938d525a2f31aaf161d0");
        QTest::newRow("alphabet") << QByteArray("abcdefghijklmnopqrstuvwxyz") << QByteArray("c3fcd3d76192e4007dfb496cca67e13b");
        // 80 bytes, more than the 64 of one MD5 block, so the state must carry over from one block
        // to the next.
        QTest::newRow("digits") << QByteArray("1234567890").repeated(8) << QByteArray("57edf4a22be3c955ac49da2e2107b67a");
        // An empty digest here means that no fixed value is compared; the row still requires text
        // and file to agree. Opening the file in text mode could change or cut these bytes on some
        // platforms.
        QTest::newRow("control bytes") << QByteArray("a\r\nb\n\x1a\r", 7) << QByteArray();
        // The explicit length is needed: without it QByteArray would stop at the zero byte and the
        // row would test empty text.
        QTest::newRow("zero byte") << QByteArray("\0x", 2) << QByteArray();
    }

    void knownDigests()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, digest);
        const std::string bytes = text.toStdString();
        const std::string fromText = ParticalMD5::CreateStringHash(bytes);
        QCOMPARE(fromText.size(), size_t(32));
        if (!digest.isEmpty())
            QCOMPARE(QByteArray::fromStdString(fromText), digest);

        // The file's bytes exactly as stored give the same digest as the text.
        const QString path = dir.filePath(QString("f_%1").arg(QTest::currentDataTag()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(text), qint64(text.size()));
        // Closing flushes the buffered bytes, which must be on disk before the file is opened
        // again by path.
        file.close();
        QCOMPARE(ParticalMD5::CreateFileHash(path.toStdString()), fromText);
        QVERIFY(ParticalMD5::VerifyFileHash(path.toStdString(), fromText));
    }

    void verification_data()
    {
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("lower case") << QByteArray("900150983cd24fb0d6963f7d28e17f72") << true;
        QTest::newRow("upper case") << QByteArray("900150983CD24FB0D6963F7D28E17F72") << true;
        // The expected digest is compared without trimming; letter case is the one difference the
        // rows accept.
        QTest::newRow("trailing blank") << QByteArray("900150983cd24fb0d6963f7d28e17f72 ") << false;
        QTest::newRow("31 characters") << QByteArray("900150983cd24fb0d6963f7d28e17f7") << false;
        QTest::newRow("other digest") << QByteArray(EmptyDigest.c_str()) << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void verification()
    {
        QFETCH(QByteArray, expected);
        QFETCH(bool, accepted);
        QCOMPARE(ParticalMD5::VerifyStringHash("abc", expected.toStdString()), accepted);
    }

    void missingFileCountsAsEmpty()
    {
        const std::string missing = dir.filePath("missing").toStdString();
        QCOMPARE(ParticalMD5::CreateFileHash(missing), EmptyDigest);
        QVERIFY(!ParticalMD5::VerifyFileHash(missing, "900150983cd24fb0d6963f7d28e17f72"));
        // The digest alone cannot tell a missing file from an empty one; a caller who needs to
        // know must check that the file exists.
        QVERIFY(ParticalMD5::VerifyFileHash(missing, EmptyDigest));
    }

    // What is not a regular file counts as empty too, at once: a pipe there is never read.
    void otherEntryCountsAsEmpty_data()
    {
        KivTest::addOtherEntryRows();
    }

    void otherEntryCountsAsEmpty()
    {
        const QString path = dir.filePath(QTest::currentDataTag());
        QVERIFY(KivTest::makeRowEntry(path));
        // Starts as an empty string, which differs from EmptyDigest, so the comparison below also
        // proves that the hash call ran and returned.
        std::string digest;
        QVERIFY(KivTest::returnsWithoutWriter(path, [&] { digest = ParticalMD5::CreateFileHash(path.toStdString()); }));
        QCOMPARE(digest, EmptyDigest);
    }

    void largeFileIsHashedWhole()
    {
        // Five chunks make 5 MiB, so a hash that stopped after a first read buffer would differ
        // from the digest of the whole text.
        const QByteArray chunk(1024 * 1024, 'z');
        const QString path = dir.filePath("large");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < 5; ++i)
            QCOMPARE(file.write(chunk), qint64(chunk.size()));
        file.close();
        QCOMPARE(ParticalMD5::CreateFileHash(path.toStdString()), ParticalMD5::CreateStringHash(chunk.repeated(5).toStdString()));
    }
};

QTEST_GUILESS_MAIN(TstParticalMD5)
#include "tst_particalmd5.moc"
