// What is at the path of a file of ours, read as the loaders read it, and the copies kept of one
// that could not be read: whole, with their journals, and no more than the newest few.

#include "database/damagedcopyname.h"
#include "database/damagedfilekeeper.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using KivQtCommonLib::DamagedCopyName;
using KivQtCommonLib::DamagedFileKeeper;

namespace {

const QString FileName = QStringLiteral("kivdesktop.kivlocal");

// True only if the file took all the bytes. It is closed, and so flushed, on return, before the
// test goes on to read or move it.
bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives an empty array, so comparing with text that is not empty also
// proves that the file exists.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A local socket bound at a path, as a program listening there leaves it.
class Socket
{
public:
    // Closing the descriptor does not remove the entry from the folder; that goes with the
    // temporary folder.
    ~Socket()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // A name that fills sun_path completely is refused as well, because a zero must follow it. The
    // zero comes from the initialization of the address, as only the name's own bytes are copied.
    bool bind(const QByteArray &name)
    {
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        if (size_t(name.size()) >= sizeof address.sun_path)
            return false;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        // Stored in the member before it is checked, so the destructor closes it even if the bind
        // fails.
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        return fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }

private:
    int fd = -1;
};

// Gives a copy's name a chosen age, so that pruning can be tested without waiting: hour 3 and
// number 1 end in 20261214-030000-1.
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
    void anEntrySwappedUnderTheReader();
    void moreThanItsSizeIsReadToTheLimit();
    void keptWholeWithItsJournals();
    void aFolderIsKeptAsItIs();
    void newestCopiesStay();
    void theCopyJustMadeStaysWhenTheClockWentBack();
    void anEntryNoFileOutlivesLaterDamagedStarts_data();
    void anEntryNoFileOutlivesLaterDamagedStarts();
    void aLinkCopyGoesAsALink_data();
    void aLinkCopyGoesAsALink();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
};

// Runs before every test and every data row, so entries and copies of one row are gone before the
// next.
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
    // An empty file counts as no file at all, not as a damaged one, and gives no error.
    QTest::newRow("an empty file") << "empty" << int(DamagedFileKeeper::Found::Nothing);
    QTest::newRow("a file") << "file" << int(DamagedFileKeeper::Found::Opened);
    // The limit in this test is 64 bytes: a file of 64 is read and one of 65 is not.
    QTest::newRow("a file at the limit") << "limit" << int(DamagedFileKeeper::Found::Opened);
    QTest::newRow("a file past the limit") << "past" << int(DamagedFileKeeper::Found::Unreadable);
    QTest::newRow("a folder") << "folder" << int(DamagedFileKeeper::Found::Unreadable);
    QTest::newRow("a link to a file") << "link" << int(DamagedFileKeeper::Found::Opened);
    QTest::newRow("a link to a link to a file") << "link twice" << int(DamagedFileKeeper::Found::Opened);
    QTest::newRow("a link to itself") << "loop" << int(DamagedFileKeeper::Found::Unreadable);
    // A link to nothing is not the same as nothing: an entry does stand at the path, so it is
    // reported as unreadable.
    QTest::newRow("a link to nothing") << "dangling" << int(DamagedFileKeeper::Found::Unreadable);
    QTest::newRow("a link to a folder") << "link to folder" << int(DamagedFileKeeper::Found::Unreadable);
    QTest::newRow("a link to a pipe") << "link to pipe" << int(DamagedFileKeeper::Found::Unreadable);
    QTest::newRow("a link to a device") << "link to device" << int(DamagedFileKeeper::Found::Unreadable);
    QTest::newRow("a pipe") << "pipe" << int(DamagedFileKeeper::Found::Unreadable);
    QTest::newRow("a device") << "device" << int(DamagedFileKeeper::Found::Unreadable);
    QTest::newRow("a socket") << "socket" << int(DamagedFileKeeper::Found::Unreadable);
}

// Nothing there reads as no file; anything else that is no readable file within the limit does
// not read, without waiting on it.
void TstDamagedFileKeeper::whatIsThere()
{
    QFETCH(QString, entry);
    const QString elsewhere = dir->filePath(QStringLiteral("elsewhere"));
    // The target file and the pipe are made for every row, though only rows with links lead to
    // them.
    QVERIFY(write(elsewhere, "settings"));
    const QString pipe = dir->filePath(QStringLiteral("pipe"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QByteArray name = QFile::encodeName(path);
    // Declared outside the branches so that the socket is still open while the path is read.
    Socket socket;
    // One branch puts the row's entry at the path; for "nothing" none applies. The branch for the
    // device is entered only if making it fails, and then skips the row, since that usually takes
    // special rights. If it succeeds, the remaining comparison does not apply and the test goes
    // on.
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
    else if (entry == QLatin1String("link twice"))
        QVERIFY(QFile::link(elsewhere, path + QStringLiteral(".first")) && QFile::link(path + QStringLiteral(".first"), path));
    else if (entry == QLatin1String("loop"))
        QVERIFY(QFile::link(path, path));
    else if (entry == QLatin1String("dangling"))
        QVERIFY(QFile::link(dir->filePath(QStringLiteral("gone")), path));
    else if (entry == QLatin1String("link to folder"))
        QVERIFY(QFile::link(dir->path(), path));
    else if (entry == QLatin1String("link to pipe"))
        QVERIFY(QFile::link(pipe, path));
    else if (entry == QLatin1String("link to device"))
        QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
    else if (entry == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    else if (entry == QLatin1String("device") && ::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
        QSKIP("making a device needs the right to");
    else if (entry == QLatin1String("socket"))
        QVERIFY(socket.bind(name));
    QByteArray data;
    QString error;
    QFETCH(int, found);
    // Links are followed to what they lead to, so a link to a pipe must return just as promptly as
    // the pipe itself.
    QCOMPARE(int(DamagedFileKeeper::readWhole(path, 64, data, error)), found);
    // The error text is set exactly when the result is Unreadable; an absent or empty file must
    // leave it empty.
    QCOMPARE(error.isEmpty(), found != int(DamagedFileKeeper::Found::Unreadable));
    if (found == int(DamagedFileKeeper::Found::Opened))
        QCOMPARE(data, read(path));
}

// A file and a pipe take turns at the path, each put there in one step, while it is read: every
// read finds one or the other and none waits on the pipe.
void TstDamagedFileKeeper::anEntrySwappedUnderTheReader()
{
    const QByteArray file = QFile::encodeName(dir->filePath(QStringLiteral("file")));
    const QByteArray pipe = QFile::encodeName(dir->filePath(QStringLiteral("pipe")));
    // A second name for the next entry. It is renamed over the path in one step, so a reader never
    // meets a moment without an entry.
    const QByteArray staged = QFile::encodeName(dir->filePath(QStringLiteral("staged")));
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(write(QFile::decodeName(file), "settings"));
    QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
    // The path is filled before the threads start, so that the first read finds something too.
    QCOMPARE(::link(file.constData(), name.constData()), 0);
    constexpr int Reads = 4000;
    std::atomic<bool> stop{false};
    std::atomic<int> done{0};
    std::atomic<int> wrong{0};
    std::atomic<bool> readerEnded{false};
    std::thread swapper([&] {
        // The first turn must put the pipe, since the path starts as a link to the file. Renaming
        // one link of a file over another link of the same file does nothing and leaves both, so
        // the staged name would remain and the next link call would fail.
        for (bool putFile = false; !stop; putFile = !putFile) {
            if (::link(putFile ? file.constData() : pipe.constData(), staged.constData()) != 0
                || ::rename(staged.constData(), name.constData()) != 0)
                ++wrong;
        }
    });
    std::thread reader([&] {
        // The count goes up after a read has returned, so it stands still while a read is blocked,
        // and the wait below notices that.
        for (int read = 0; read < Reads && !stop; ++read, ++done) {
            QByteArray data;
            QString error;
            const DamagedFileKeeper::Found found = DamagedFileKeeper::readWhole(path, 64, data, error);
            // Two outcomes are right: the file with its full content, or an error that names the
            // pipe. The result Nothing leaves the error empty and so counts as wrong.
            if (found == DamagedFileKeeper::Found::Opened ? data != "settings"
                                                          : !error.contains(QStringLiteral("a pipe")))
                ++wrong;
        }
        // Set once no further read can block; until then the guard keeps offering a writer.
        readerEnded = true;
    });
    // A read that waits on the pipe is let go by a writer, so that the threads end either way.
    const auto release = qScopeGuard([&] {
        // The guard also runs when a check fails and returns early. Both threads must be joined
        // before they are destroyed, as destroying a running one ends the program.
        stop = true;
        while (!readerEnded) {
            // Without blocking, opening a pipe for writing succeeds only if a reader has it open
            // or waits to open it. That lets a waiting reader go on; otherwise the call fails at
            // once and the loop tries again.
            const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0)
                ::close(writer);
            std::this_thread::yield();
        }
        reader.join();
        swapper.join();
    });
    // Waits for a limited time, so a blocked read ends as a failed test with the number of reads
    // done, not as a hang.
    QTRY_VERIFY2(done == Reads, qPrintable(QStringLiteral("a read waited on the pipe after %1 reads").arg(done)));
    QCOMPARE(wrong.load(), 0);
}

// A file may hold more than its size said when it was opened (it grew meanwhile): it is read on
// to the limit. The kernel's files say 0 and are made as they are read.
void TstDamagedFileKeeper::moreThanItsSizeIsReadToTheLimit()
{
    // The command line of this very process: it is never empty, stays the same during the test,
    // and its size is given as 0.
    const QString grown = QStringLiteral("/proc/self/cmdline");
    const QByteArray whole = read(grown);
    // Makes sure the case is the intended one, with more content than the stated size.
    QVERIFY(QFileInfo(grown).size() < whole.size());
    QByteArray data;
    QString error;
    // The limit equals the true length and everything is read. One byte less must refuse the file,
    // so the limit is held against what is read and not against the stated size.
    QCOMPARE(int(DamagedFileKeeper::readWhole(grown, whole.size(), data, error)),
             int(DamagedFileKeeper::Found::Opened));
    QCOMPARE(data, whole);
    QCOMPARE(int(DamagedFileKeeper::readWhole(grown, whole.size() - 1, data, error)),
             int(DamagedFileKeeper::Found::Unreadable));
}

void TstDamagedFileKeeper::keptWholeWithItsJournals()
{
    QVERIFY(write(path, "damaged"));
    // Just one of the two journals named below exists. The missing one must neither fail the call
    // nor be created.
    QVERIFY(write(path + QStringLiteral("-journal"), "its journal"));
    QString error;
    const QString kept = DamagedFileKeeper::keepAside(path, error, {QStringLiteral("-journal"), QStringLiteral("-wal")});
    // The name must be readable as a copy of this file; otherwise later pruning would not
    // recognize it.
    QVERIFY2(DamagedCopyName::read(QFileInfo(kept).fileName(), FileName), qPrintable(kept));
    QCOMPARE(read(kept), QByteArray("damaged"));
    // The journal keeps its ending behind the copy's new name, so that the two still belong
    // together.
    QCOMPARE(read(kept + QStringLiteral("-journal")), QByteArray("its journal"));
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
    QVERIFY(!QFileInfo::exists(kept + QStringLiteral("-wal")));
}

void TstDamagedFileKeeper::aFolderIsKeptAsItIs()
{
    QVERIFY(QDir().mkpath(path));
    // The folder is not empty, so it has to be moved as a whole with its content.
    QVERIFY(write(QDir(path).filePath(QStringLiteral("inside")), "a user's"));
    QString error;
    const QString kept = DamagedFileKeeper::keepAside(path, error);
    QCOMPARE(read(QDir(kept).filePath(QStringLiteral("inside"))), QByteArray("a user's"));
    QVERIFY(!QFileInfo::exists(path));
}

// The older copies go with their journals; other files of the folder, and a folder kept aside,
// stay.
void TstDamagedFileKeeper::newestCopiesStay()
{
    QStringList copies;
    for (int hour = 1; hour <= 5; ++hour) {
        // The numbers alternate between 1 and 0, which mixes names with and without a number. The
        // age must come from the time first: hour 4 with number 0 is newer than hour 3 with number
        // 1.
        copies << copyAt(path, hour, hour % 2);
        QVERIFY(write(copies.last(), QByteArray::number(hour)));
        QVERIFY(write(copies.last() + QStringLiteral("-journal"), "journal"));
    }
    // The folder carries the oldest time, so it would be the first to go if it were counted among
    // the copies.
    QVERIFY(QDir().mkpath(copyAt(path, 0, 0)));
    // As old as the folder, but its name begins with another file's name, so it is none of this
    // file's copies.
    const QString other = dir->filePath(QStringLiteral("kivchroma.kivlocal.damaged-20261214-000000"));
    QVERIFY(write(other, "another file's"));
    DamagedFileKeeper::pruneCopies(path, copies.last(), {QStringLiteral("-journal")});
    QStringList left = QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QStringList expected{QFileInfo(other).fileName(), QFileInfo(copyAt(path, 0, 0)).fileName()};
    // The expected files are the last KeptCopies of the list, each with its journal; the journals
    // of the removed copies must be gone too.
    for (const QString &copy : copies.mid(copies.size() - DamagedFileKeeper::KeptCopies))
        expected << QFileInfo(copy).fileName() << QFileInfo(copy).fileName() + QStringLiteral("-journal");
    // Both lists are sorted, so the comparison does not depend on the order in which the folder is
    // listed.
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
    // By its name this copy is the oldest of all, though it was made last, as happens after the
    // clock was set back.
    const QString justKept = copyAt(path, 1, 0);
    QVERIFY(write(justKept, "newest"));
    // Passing the name of the copy just made is what protects it; by time alone it would be the
    // first to go.
    DamagedFileKeeper::pruneCopies(path, justKept);
    QVERIFY(QFileInfo::exists(justKept));
    // The protected copy takes one of the places, which leaves KeptCopies - 1 for the others. If
    // KeptCopies were 3, those of hours 13 and 14 would stay.
    for (const QString &copy : copies)
        QCOMPARE(QFileInfo::exists(copy), copies.indexOf(copy) >= copies.size() - (DamagedFileKeeper::KeptCopies - 1));
}

void TstDamagedFileKeeper::anEntryNoFileOutlivesLaterDamagedStarts_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("a folder holding a file") << "folder";
    QTest::newRow("a pipe") << "pipe";
}

// What a user may have put in the file's place is kept aside, and no later damaged start removes
// it or lets it stand for one of the copies that stay.
void TstDamagedFileKeeper::anEntryNoFileOutlivesLaterDamagedStarts()
{
    QFETCH(QString, entry);
    const QString note = QDir(path).filePath(QStringLiteral("note.txt"));
    if (entry == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
        QVERIFY(write(note, "a user's note"));
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    }
    QString error;
    // Keeping the entry aside moves it away from the path, which is then free for the files
    // written below.
    const QString kept = DamagedFileKeeper::keepAside(path, error);
    QVERIFY2(!kept.isEmpty(), qPrintable(error));
    DamagedFileKeeper::pruneCopies(path, kept);

    QStringList files;
    // Two rounds more than copies may stay, so pruning has to delete files while the user's entry
    // lies among them.
    for (int start = 1; start <= DamagedFileKeeper::KeptCopies + 2; ++start) {
        QVERIFY(write(path, "damaged at start " + QByteArray::number(start)));
        // Several rounds may fall within one second; the numbers in the names then keep the copies
        // in order.
        files << DamagedFileKeeper::keepAside(path, error);
        QVERIFY2(!files.last().isEmpty(), qPrintable(error));
        DamagedFileKeeper::pruneCopies(path, files.last());
        // Checked after every round, so the entry must survive each pruning and not merely the
        // last one.
        if (entry == QLatin1String("folder"))
            QCOMPARE(read(QDir(kept).filePath(QStringLiteral("note.txt"))), QByteArray("a user's note"));
        else
            QVERIFY(QFileInfo(kept).exists() && !QFileInfo(kept).isFile());
    }
    // Exactly the last KeptCopies files are left. Had the entry been counted among them, one file
    // fewer would remain.
    for (const QString &file : files)
        QCOMPARE(QFileInfo::exists(file), files.indexOf(file) >= files.size() - DamagedFileKeeper::KeptCopies);
}

void TstDamagedFileKeeper::aLinkCopyGoesAsALink_data()
{
    QTest::addColumn<bool>("toFolder");
    QTest::newRow("a link to a file") << false;
    QTest::newRow("a link to a folder holding a file") << true;
}

// The oldest copy is a link: the link goes, what it leads to stays whole.
void TstDamagedFileKeeper::aLinkCopyGoesAsALink()
{
    QFETCH(bool, toFolder);
    const QString target = dir->filePath(QStringLiteral("elsewhere"));
    // The file whose content must survive: the target itself, or a note inside it if the target is
    // a folder.
    const QString held = toFolder ? QDir(target).filePath(QStringLiteral("note.txt")) : target;
    if (toFolder)
        QVERIFY(QDir().mkpath(target));
    QVERIFY(write(held, "a user's"));
    // Hour 0 makes the link the oldest copy; the KeptCopies files made after it fill all the
    // places and push it out.
    const QString link = copyAt(path, 0, 0);
    QVERIFY(QFile::link(target, link));
    QStringList copies;
    for (int hour = 1; hour <= DamagedFileKeeper::KeptCopies; ++hour) {
        copies << copyAt(path, hour, 0);
        QVERIFY(write(copies.last(), "damaged"));
    }
    DamagedFileKeeper::pruneCopies(path, copies.last());
    // Asks about the entry itself rather than about what it leads to.
    QVERIFY(!QFileInfo(link).isSymLink());
    // Deleting through the link would have removed the target, or emptied the folder it leads to.
    QCOMPARE(read(held), QByteArray("a user's"));
    // Only the link was one too many, so no other copy may go with it.
    for (const QString &copy : copies)
        QVERIFY2(QFileInfo::exists(copy), qPrintable(copy));
}

QTEST_APPLESS_MAIN(TstDamagedFileKeeper)
#include "tst_damagedfilekeeper.moc"
