// What is at the path of a file of ours, read as the loaders read it, and the copies kept of one
// that could not be read: whole, with their journals, and no more than the newest few.

#include "database/damagedcopyname.h"
#include "database/damagedfilekeeper.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using KivQtCommonLib::DamagedCopyName;
using KivQtCommonLib::DamagedFileKeeper;

namespace {

const QString FileName = QStringLiteral("kivdesktop.kivlocal");

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString copyAt(const QString &path, int hour, int number)
{
    DamagedCopyName copy;
    copy.time = QDateTime(QDate(2026, 12, 14), QTime(hour, 0));
    copy.number = number;
    return copy.of(path);
}

} // namespace

class TstDamagedFileKeeper : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void whatIsThere_data();
    void whatIsThere();
    void moreThanItsSizeIsReadToTheLimit();
    void keptWholeWithItsJournals();
    void aFolderIsKeptAsItIs();
    void newestCopiesStay();
    void theCopyJustMadeStaysWhenTheClockWentBack();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
};

void TstDamagedFileKeeper::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    path = dir->filePath(FileName);
}

void TstDamagedFileKeeper::whatIsThere_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("found");
    QTest::newRow("nothing") << "" << int(DamagedFileKeeper::Found::Nothing);
    QTest::newRow("an empty file") << "empty" << int(DamagedFileKeeper::Found::Nothing);
    QTest::newRow("a file") << "file" << int(DamagedFileKeeper::Found::Opened);
    QTest::newRow("a file at the limit") << "limit" << int(DamagedFileKeeper::Found::Opened);
    QTest::newRow("a file past the limit") << "past" << int(DamagedFileKeeper::Found::Unreadable);
    QTest::newRow("a folder") << "folder" << int(DamagedFileKeeper::Found::Unreadable);
    QTest::newRow("a link to a file") << "link" << int(DamagedFileKeeper::Found::Unreadable);
    QTest::newRow("a link to itself") << "loop" << int(DamagedFileKeeper::Found::Unreadable);
    QTest::newRow("a pipe") << "pipe" << int(DamagedFileKeeper::Found::Unreadable);
}

// Nothing there reads as no file; anything else that is no readable file within the limit does
// not read, without waiting on it.
void TstDamagedFileKeeper::whatIsThere()
{
    QFETCH(QString, entry);
    const QString elsewhere = dir->filePath(QStringLiteral("elsewhere"));
    QVERIFY(write(elsewhere, "settings"));
    const QByteArray name = QFile::encodeName(path);
    if (entry == QLatin1String("empty"))
        QVERIFY(write(path, QByteArray()));
    else if (entry == QLatin1String("file"))
        QVERIFY(write(path, "settings"));
    else if (entry == QLatin1String("limit"))
        QVERIFY(write(path, QByteArray(64, 's')));
    else if (entry == QLatin1String("past"))
        QVERIFY(write(path, QByteArray(65, 's')));
    else if (entry == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    else if (entry == QLatin1String("link"))
        QVERIFY(QFile::link(elsewhere, path));
    else if (entry == QLatin1String("loop"))
        QVERIFY(QFile::link(path, path));
    else if (entry == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    QByteArray data;
    QString error;
    QFETCH(int, found);
    QCOMPARE(int(DamagedFileKeeper::readWhole(path, 64, data, error)), found);
    QCOMPARE(error.isEmpty(), found != int(DamagedFileKeeper::Found::Unreadable));
    if (found == int(DamagedFileKeeper::Found::Opened))
        QCOMPARE(data, read(path));
}

// A file may hold more than its size said when it was opened (it grew meanwhile): it is read on
// to the limit. The kernel's files say 0 and are made as they are read.
void TstDamagedFileKeeper::moreThanItsSizeIsReadToTheLimit()
{
    const QString grown = QStringLiteral("/proc/self/cmdline");
    const QByteArray whole = read(grown);
    QVERIFY(QFileInfo(grown).size() < whole.size());
    QByteArray data;
    QString error;
    QCOMPARE(int(DamagedFileKeeper::readWhole(grown, whole.size(), data, error)),
             int(DamagedFileKeeper::Found::Opened));
    QCOMPARE(data, whole);
    QCOMPARE(int(DamagedFileKeeper::readWhole(grown, whole.size() - 1, data, error)),
             int(DamagedFileKeeper::Found::Unreadable));
}

void TstDamagedFileKeeper::keptWholeWithItsJournals()
{
    QVERIFY(write(path, "damaged"));
    QVERIFY(write(path + QStringLiteral("-journal"), "its journal"));
    QString error;
    const QString kept = DamagedFileKeeper::keepAside(path, error, {QStringLiteral("-journal"), QStringLiteral("-wal")});
    QVERIFY2(DamagedCopyName::read(QFileInfo(kept).fileName(), FileName), qPrintable(kept));
    QCOMPARE(read(kept), QByteArray("damaged"));
    QCOMPARE(read(kept + QStringLiteral("-journal")), QByteArray("its journal"));
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    QVERIFY(!QFileInfo::exists(kept + QStringLiteral("-wal")));
}

void TstDamagedFileKeeper::aFolderIsKeptAsItIs()
{
    QVERIFY(QDir().mkpath(path));
    QVERIFY(write(QDir(path).filePath(QStringLiteral("inside")), "a user's"));
    QString error;
    const QString kept = DamagedFileKeeper::keepAside(path, error);
    QCOMPARE(read(QDir(kept).filePath(QStringLiteral("inside"))), QByteArray("a user's"));
    QVERIFY(!QFileInfo::exists(path));
}

// The older copies go with their journals; other files of the folder stay.
void TstDamagedFileKeeper::newestCopiesStay()
{
    QStringList copies;
    for (int hour = 1; hour <= 5; ++hour) {
        copies << copyAt(path, hour, hour % 2);
        QVERIFY(write(copies.last(), QByteArray::number(hour)));
        QVERIFY(write(copies.last() + QStringLiteral("-journal"), "journal"));
    }
    QVERIFY(QDir().mkpath(copyAt(path, 0, 0)));
    const QString other = dir->filePath(QStringLiteral("kivchroma.kivlocal.damaged-20261214-000000"));
    QVERIFY(write(other, "another file's"));
    DamagedFileKeeper::pruneCopies(path, copies.last(), {QStringLiteral("-journal")});
    QStringList left = QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QStringList expected{QFileInfo(other).fileName()};
    for (const QString &copy : copies.mid(copies.size() - DamagedFileKeeper::KeptCopies))
        expected << QFileInfo(copy).fileName() << QFileInfo(copy).fileName() + QStringLiteral("-journal");
    left.sort();
    expected.sort();
    QCOMPARE(left, expected);
}

void TstDamagedFileKeeper::theCopyJustMadeStaysWhenTheClockWentBack()
{
    QStringList copies;
    for (int hour = 10; hour <= 14; ++hour) {
        copies << copyAt(path, hour, 0);
        QVERIFY(write(copies.last(), "older"));
    }
    const QString justKept = copyAt(path, 1, 0);
    QVERIFY(write(justKept, "newest"));
    DamagedFileKeeper::pruneCopies(path, justKept);
    QVERIFY(QFileInfo::exists(justKept));
    for (const QString &copy : copies)
        QCOMPARE(QFileInfo::exists(copy), copies.indexOf(copy) >= copies.size() - (DamagedFileKeeper::KeptCopies - 1));
}

QTEST_APPLESS_MAIN(TstDamagedFileKeeper)
#include "tst_damagedfilekeeper.moc"
