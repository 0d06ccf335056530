// The name a damaged database is kept aside under is read back by the program that tells the
// user of it, possibly a later version than the one that wrote it.

#include "database/damagedcopyname.h"

#include <QtTest>

using KivQtCommonLib::DamagedCopyName;

class TstDamagedCopyName : public QObject
{
    Q_OBJECT

private slots:
    void nameIsReadBack_data();
    void nameIsReadBack();
    void otherNamesAreNoCopies_data();
    void otherNamesAreNoCopies();
    void unusedForSkipsTakenNames();
    void unusedForNumbersAfterTheNewest();
};

namespace {

const QString FileName = QStringLiteral("kivlocalcache.db3");

// A fixed day, so the date part of every expected name is 20261214.
QDateTime at(int hour, int minute, int second)
{
    return QDateTime(QDate(2026, 12, 14), QTime(hour, minute, second));
}

} // namespace

void TstDamagedCopyName::nameIsReadBack_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");

    // Number 0 adds nothing to the name; from 1 on the number follows after a hyphen.
    QTest::newRow("first of its second") << FileName << at(8, 0, 0) << 0 << QStringLiteral("kivlocalcache.db3.damaged-20261214-080000");
    QTest::newRow("second of its second") << FileName << at(23, 59, 59) << 1
                                          << QStringLiteral("kivlocalcache.db3.damaged-20261214-235959-1");
    QTest::newRow("many of its second") << FileName << at(0, 0, 1) << 10 << QStringLiteral("kivlocalcache.db3.damaged-20261214-000001-10");
    // The file name is taken as it is, with its folders and a space, and the suffix is put behind
    // it.
    QTest::newRow("a path") << QStringLiteral("/data/scenes/scene info.db3") << at(8, 0, 0) << 0
                            << QStringLiteral("/data/scenes/scene info.db3.damaged-20261214-080000");
}

void TstDamagedCopyName::nameIsReadBack()
{
    QFETCH(QString, fileName);
    QFETCH(QDateTime, time);
    QFETCH(int, number);
    QFETCH(QString, name);

    DamagedCopyName copy;
    // Names hold whole seconds. 08:00:00.999 is written as 080000 and read back as 08:00:00.000,
    // so the comparison below uses the time without the added milliseconds.
    copy.time = time.addMSecs(999);
    copy.number = number;
    QCOMPARE(copy.of(fileName), name);
    const std::optional<DamagedCopyName> read = DamagedCopyName::read(name, fileName);
    QVERIFY(read);
    QCOMPARE(read->time, time);
    QCOMPARE(read->number, number);
}

void TstDamagedCopyName::otherNamesAreNoCopies_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("the file itself") << FileName;
    QTest::newRow("another file's copy") << QStringLiteral("kivapplocalcache.db3.damaged-20261214-080000");
    // A journal begins just like its copy. Read as a copy, it would be counted as one beside the
    // file it belongs to.
    QTest::newRow("a journal beside a copy") << QStringLiteral("kivlocalcache.db3.damaged-20261214-080000-journal");
    QTest::newRow("a write-ahead log beside a numbered copy") << QStringLiteral("kivlocalcache.db3.damaged-20261214-080000-2-wal");
    QTest::newRow("no time") << QStringLiteral("kivlocalcache.db3.damaged-yesterday");
    QTest::newRow("a digit too many") << QStringLiteral("kivlocalcache.db3.damaged-20261214-0800001");
    // Eight digits, but the month is 13: the digits must also form a real date.
    QTest::newRow("a day no calendar has") << QStringLiteral("kivlocalcache.db3.damaged-20261314-080000");
    // Number 0 is written without a suffix, so this form is never produced. Accepting it, or 01
    // below, would give one copy two names.
    QTest::newRow("number 0") << QStringLiteral("kivlocalcache.db3.damaged-20261214-080000-0");
    QTest::newRow("leading zero") << QStringLiteral("kivlocalcache.db3.damaged-20261214-080000-01");
    QTest::newRow("negative number") << QStringLiteral("kivlocalcache.db3.damaged-20261214-080000--1");
    // The digits are well formed but exceed what an int holds, about 2.1 billion, so the
    // conversion fails and the name is refused.
    QTest::newRow("number beyond int") << QStringLiteral("kivlocalcache.db3.damaged-20261214-080000-99999999999");
    QTest::newRow("empty") << QString();
}

void TstDamagedCopyName::otherNamesAreNoCopies()
{
    QFETCH(QString, name);
    QVERIFY(!DamagedCopyName::read(name, FileName));
}

// Two files damaged within one second keep two copies.
void TstDamagedCopyName::unusedForSkipsTakenNames()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(FileName);
    const QString first = DamagedCopyName::unusedFor(path, at(8, 0, 0));
    QCOMPARE(first, path + QStringLiteral(".damaged-20261214-080000"));
    // Creates the file, because a name counts as taken by what exists in the folder.
    QFile taken(first);
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    QCOMPARE(DamagedCopyName::unusedFor(path, at(8, 0, 0)), first + QStringLiteral("-1"));
    // Numbering starts anew with each second: the next one is free and gets no number.
    QCOMPARE(DamagedCopyName::unusedFor(path, at(8, 0, 1)), path + QStringLiteral(".damaged-20261214-080001"));
}

// Copies removed since leave gaps; a new copy is numbered after those still there, so the names
// keep the order the copies were made in.
void TstDamagedCopyName::unusedForNumbersAfterTheNewest()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(FileName);
    const QString second = path + QStringLiteral(".damaged-20261214-080000");
    // The name without a number and those from 1 to 4, except 2, are free, yet the answer must be
    // 6, one past the highest. The 9 belongs to the following second and must not raise it.
    for (const QString &name : {second + QStringLiteral("-2"), second + QStringLiteral("-5"),
                                path + QStringLiteral(".damaged-20261214-080001-9")}) {
        QFile taken(name);
        QVERIFY(taken.open(QIODevice::WriteOnly));
    }
    QCOMPARE(DamagedCopyName::unusedFor(path, at(8, 0, 0)), second + QStringLiteral("-6"));
    // A second without copies gets the plain name, whatever numbers earlier seconds have reached.
    QCOMPARE(DamagedCopyName::unusedFor(path, at(8, 0, 2)), path + QStringLiteral(".damaged-20261214-080002"));
}

QTEST_APPLESS_MAIN(TstDamagedCopyName)
#include "tst_damagedcopyname.moc"
