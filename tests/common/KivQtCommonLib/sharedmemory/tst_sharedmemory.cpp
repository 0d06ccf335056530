/*
 * Exercises named shared memory blocks: which values come back, who may hold or take over a name,
 * and which files under a name are refused. Most cases pair an object here with a helper program
 * on the same name, so that values really cross from one process to another. A block lives as long
 * as a process holds it, which is why writers are kept running until the reads are done. The
 * refusal cases plant files directly in the runtime folder and then check both the error texts and
 * what the refusal listener was told.
 */
#include "helperprocess.h"
#include "logcapture.h"
#include "testfiles.h"

#include "platform/sharedblock.h"
#include "platform/userruntimefolder.h"
#include "sharedmemory/qtsharedmemoryhelper.h"

#include <QDir>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

using namespace KivQtCommonLib;
using ShmTest::HelperProcess;

namespace {

// Stands for another user when files are planted; handing a file to this uid takes root, so those
// rows are skipped without it.
constexpr uid_t OtherUid = 65534;

QString blockFile(const QString &name) { return Platform::SharedBlock::filePath(name); }

// Plants what a squatter would leave under the name's file: a file of `owner` (another uid
// through a child that drops to it after making the file) with `mode`, holding `text`; a
// symbolic link to such a file; a FIFO; or a folder.
bool squat(const QString &name, const QString &kind, uid_t owner, mode_t mode, const char *text)
{
    const QByteArray path = QFile::encodeName(blockFile(name));
    // A FIFO and a folder get fixed modes and hold no text; owner, mode and text do not apply to
    // them.
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(path.constData(), 0600) == 0;
    if (kind == QLatin1String("folder"))
        return ::mkdir(path.constData(), 0700) == 0;
    // For a link the real file goes to the path with ".target" added, and just the link stands
    // under the block's name. The link is made first and points at nothing until the child has
    // made the target.
    const QByteArray target = kind == QLatin1String("link") ? path + ".target" : path;
    if (kind == QLatin1String("link") && ::symlink(target.constData(), path.constData()) != 0)
        return false;
    // Dropping to another uid cannot be taken back, so a child does it and the test keeps its own
    // rights. The child leaves through _exit, so that it runs none of the exit handlers copied
    // from the test program.
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(target.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        // The mode is set by fchmod because the one given to open is cut by the umask: with 022, a
        // wanted 0666 would become 0644. The owner is changed while the child still has the right
        // to do so.
        if (fd < 0 || ::fchown(fd, owner, owner) != 0 || ::fchmod(fd, mode) != 0)
            ::_exit(2);
        // The group ids go first, since a process that has given up uid 0 may no longer change
        // them. Real, effective and saved ids are all set, so none of the old ones remains.
        if (owner != ::geteuid() && (::setresgid(owner, owner, owner) != 0 || ::setresuid(owner, owner, owner) != 0))
            ::_exit(3);
        // The file is 4096 bytes long, the text followed by zeros. The text and its closing zero
        // must fit in that, as strcpy does not check.
        char block[4096] = {};
        std::strcpy(block, text);
        ::_exit(::write(fd, block, sizeof(block)) == ssize_t(sizeof(block)) ? 0 : 4);
    }
    int status = 0;
    // A failed fork gives -1 and ends the test here, before waitpid could take -1 to mean any
    // child. The child's exit codes 2, 3 and 4 all count as failure.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// System V segments that this process made, as the system lists them.
int systemSegmentsOfThisProcess()
{
    QFile list(QStringLiteral("/proc/sysvipc/shm"));
    // A system that offers no such list counts as having no segments.
    if (!list.open(QIODevice::ReadOnly))
        return 0;
    int found = 0;
    // The first line holds the column titles.
    list.readLine();
    while (!list.atEnd()) {
        // key shmid perms size cpid ...
        const QList<QByteArray> fields = list.readLine().simplified().split(' ');
        // Field 4 is the pid of the segment's maker. simplified() has removed the padding blanks,
        // so the split puts the key at 0 and cpid at 4.
        found += fields.size() > 4 && fields.at(4).toLongLong() == ::getpid() ? 1 : 0;
    }
    return found;
}

} // namespace

class TestSharedMemory : public QObject
{
    Q_OBJECT

private:
    int counter = 0;
    // A fresh block name for every case, unique across parallel test runs.
    QString nextName() { return ShmTest::uniqueName(QStringLiteral("KIV_TST_SHM_%1").arg(++counter)); }

    // Returns the reader's one line, "value:" with the text or "fail " with the error. The answer
    // for a helper that did not start begins with neither, so it cannot pass for an expected
    // result.
    static QString readInOtherProcess(const QString &name)
    {
        HelperProcess reader;
        if (!reader.startHelper({QStringLiteral("read"), name}))
            return QStringLiteral("start failed");
        return reader.nextLine();
    }

private slots:
    void missingBlockReadsNothing()
    {
        const QString name = nextName();
        QtSharedMemoryHelper block(name);
        // Both outputs start with something in them, to show how the two reads differ on failure:
        // the raw one leaves its output alone, the text one empties it.
        QByteArray data("unchanged");
        QString err;
        QVERIFY(!block.getSharedMemoryData(data, err, true));
        QCOMPARE(data, QByteArray("unchanged"));
        QVERIFY2(err.startsWith(QStringLiteral("read sharedmemory：[%1] failed：[attach failed] ").arg(name)),
                 qPrintable(err));
        QString text = QStringLiteral("old");
        QVERIFY(!block.getSharedMemory(text, err, true));
        QVERIFY(text.isEmpty());

        // Disposing of a name that has no block counts as success.
        QVERIFY(QtSharedMemoryHelper::disposeSharedMemory(name, err));
        QCOMPARE(err, QStringLiteral("dispose sharedmemory[%1] succeed").arg(name));
    }

    void createRejectsBadSize()
    {
        const QString name = nextName();
        QtSharedMemoryHelper block(name);
        QString err;
        QVERIFY(!block.createSharedMemory(0, err));
        QVERIFY2(err.startsWith(QStringLiteral("create sharedmemory[%1] failed：").arg(name)), qPrintable(err));
        // The refused size leaves the object usable: the same one then creates 8 bytes under the
        // same name.
        QVERIFY(block.createSharedMemory(8, err));
        QCOMPARE(err, QStringLiteral("create sharedmemory[%1] succeed").arg(name));
    }

    // Each row: the size the writer (another process) creates first, the values it writes in
    // order, and what a reader in this process gets back after the last one.
    void roundTripAcrossProcesses_data()
    {
        QTest::addColumn<int>("createSize");
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<QString>("expected");
        // A createSize of 0 means that no size is passed to the writer at all.
        QTest::newRow("plain") << 0 << QStringList{QStringLiteral("hello")} << QStringLiteral("hello");
        QTest::newRow("blanks trimmed") << 0 << QStringList{QStringLiteral(" \t padded value \t")}
                                        << QStringLiteral("padded value");
        QTest::newRow("utf-8") << 0 << QStringList{QStringLiteral("Grüße 光")} << QStringLiteral("Grüße 光");
        // Guards against the old value's tail: "short" written over the first value without ending
        // it would read as "shorth longer first value".
        QTest::newRow("shorter after longer")
            << 0 << QStringList{QStringLiteral("a much longer first value"), QStringLiteral("short")}
            << QStringLiteral("short");
        // 303 characters, far more than the 5 the block is first created with.
        const QString longValue = QString(300, QLatin1Char('x')) + QStringLiteral("end");
        QTest::newRow("grows past created size") << 5 << QStringList{QStringLiteral("tiny"), longValue} << longValue;
    }

    void roundTripAcrossProcesses()
    {
        QFETCH(int, createSize);
        QFETCH(QStringList, writes);
        QFETCH(QString, expected);
        const QString name = nextName();
        // The writer must live until the read below is done; without a holder the block would be
        // gone.
        HelperProcess writer;
        QStringList args{QStringLiteral("hold"), name};
        if (createSize > 0)
            args << QString::number(createSize);
        QVERIFY(writer.startHelper(args));
        QCOMPARE(writer.nextLine(), QStringLiteral("ready"));
        for (const QString &value : writes)
            QVERIFY(writer.command(QStringLiteral("write ") + value).startsWith(QLatin1String("ok ")));

        QtSharedMemoryHelper reader(name);
        QString text;
        QString err;
        QVERIFY2(reader.getSharedMemory(text, err, true), qPrintable(err));
        QCOMPARE(err, QStringLiteral("read sharedmemory[%1] succeed").arg(name));
        QCOMPARE(text, expected);
    }

    // A reader that holds the block does not make the writer's next value fail; only a value
    // that needs a larger block does, until the reader lets go.
    void writerRewritesWhileReaderHoldsBlock()
    {
        const QString name = nextName();
        HelperProcess writer;
        QVERIFY(writer.startHelper({QStringLiteral("hold"), name, QStringLiteral("16")}));
        QCOMPARE(writer.nextLine(), QStringLiteral("ready"));
        QVERIFY(writer.command(QStringLiteral("write first")).startsWith(QLatin1String("ok ")));

        // The reads with false keep this object attached between calls, and that is what makes it
        // a holder the writer has to cope with.
        QtSharedMemoryHelper reader(name);
        QString text;
        QString err;
        QVERIFY(reader.getSharedMemory(text, err, false));
        QCOMPARE(text, QStringLiteral("first"));

        QVERIFY(writer.command(QStringLiteral("write second")).startsWith(QLatin1String("ok ")));
        QVERIFY(reader.getSharedMemory(text, err, false));
        QCOMPARE(text, QStringLiteral("second"));

        // "first" and "second" fit into the 16 asked for at the start, but 40 characters do not.
        // The write then has to create a larger block, so its error is worded as a failed create.
        const QString longValue(40, QLatin1Char('y'));
        const QString refused = writer.command(QStringLiteral("write ") + longValue);
        QVERIFY2(refused.startsWith(QStringLiteral("fail create sharedmemory[%1] failed：").arg(name)),
                 qPrintable(refused));

        QVERIFY(reader.detachSharedMemory(err));
        QVERIFY(writer.command(QStringLiteral("write ") + longValue).startsWith(QLatin1String("ok ")));
        QCOMPARE(readInOtherProcess(name), QStringLiteral("value:") + longValue);
    }

    void writerKeepsBlockOnlyWithoutReattach()
    {
        const QString name = nextName();
        QtSharedMemoryHelper writer(name);
        QString err;
        QVERIFY(writer.setSharedMemory(QStringLiteral("kept"), err));
        QString text;
        // With false the read goes through the attachment the write left, so the block stays and
        // another process can read it too.
        QVERIFY(writer.getSharedMemory(text, err, false));
        QCOMPARE(readInOtherProcess(name), QStringLiteral("value:kept"));

        // Detaching the only holder ends the block before the read attaches again.
        QVERIFY(!writer.getSharedMemory(text, err, true));
        QVERIFY(text.isEmpty());
        QVERIFY(readInOtherProcess(name).startsWith(QLatin1String("fail ")));
    }

    // A block's file outlives a killed process; the next writer must take the name over.
    void newWriterRecoversBlockOfKilledWriter()
    {
        const QString name = nextName();
        HelperProcess writer;
        QVERIFY(writer.startHelper({QStringLiteral("hold"), name}));
        QCOMPARE(writer.nextLine(), QStringLiteral("ready"));
        QVERIFY(writer.command(QStringLiteral("write before the crash")).startsWith(QLatin1String("ok ")));
        writer.killHard();

        // Makes sure the case is the intended one: had the file gone with its writer, the
        // successor would simply be making a new block.
        QVERIFY(QFile::exists(blockFile(name)));

        QtSharedMemoryHelper successor(name);
        QString err;
        QVERIFY2(successor.setSharedMemory(QStringLiteral("after"), err), qPrintable(err));
        QCOMPARE(readInOtherProcess(name), QStringLiteral("value:after"));
    }

    // What a killed writer left is no longer true: a reader finds no block, and the file goes.
    void blockOfKilledWriterReadsAsAbsent()
    {
        const QString name = nextName();
        HelperProcess writer;
        QVERIFY(writer.startHelper({QStringLiteral("hold"), name}));
        QCOMPARE(writer.nextLine(), QStringLiteral("ready"));
        QVERIFY(writer.command(QStringLiteral("write 127.0.0.1:25255")).startsWith(QLatin1String("ok ")));
        // The value is readable while its writer lives, so the failure further down can be put
        // down to the writer's death.
        QCOMPARE(readInOtherProcess(name), QStringLiteral("value:127.0.0.1:25255"));
        writer.killHard();
        QVERIFY(QFile::exists(blockFile(name)));

        QtSharedMemoryHelper reader(name);
        QString text = QStringLiteral("old");
        QString err;
        QVERIFY(!reader.getSharedMemory(text, err, true));
        QVERIFY(text.isEmpty());
        // The failed read itself cleared the file away; no writer has touched the name since the
        // kill.
        QVERIFY(!QFile::exists(blockFile(name)));
        QVERIFY(readInOtherProcess(name).startsWith(QLatin1String("fail ")));
    }

    // A reader looking at the file just as a writer makes the block holds the file for a moment:
    // the block is made once it lets go. A block that a process keeps still stays its own.
    void readerPassingByDoesNotFailTheCreate()
    {
        const QString name = nextName();
        // The test plays the passing reader itself, with an empty file under the block's name and
        // a lock on it.
        int reader = ::open(QFile::encodeName(blockFile(name)).constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        QVERIFY(reader >= 0);
        // Zeroed because an F_OFD lock requires l_pid to be 0.
        struct flock holder {};
        holder.l_type = F_RDLCK;
        holder.l_whence = SEEK_SET;
        holder.l_start = 1;
        holder.l_len = 1;
        // This kind of lock belongs to the open file, not to the process, so it also stands in the
        // way of locks taken through another descriptor here. An ordinary lock would not conflict
        // within one process.
        QCOMPARE(::fcntl(reader, F_OFD_SETLK, &holder), 0);
        int pauses = 0;
        // The hook is called when create pauses before trying again. The first call closes the
        // descriptor, which drops the lock. Later calls must not close it again, as the number may
        // by then belong to another file.
        Platform::SharedBlock::setRetryPause([&] {
            if (++pauses == 1)
                ::close(reader);
        });
        // The hook refers to local variables, so it has to be taken out before they go, also when
        // a check fails and returns early.
        const auto restore = qScopeGuard([] { Platform::SharedBlock::setRetryPause(nullptr); });
        Platform::SharedBlock block(name);
        QVERIFY2(block.create(64), qPrintable(block.errorString()));
        // One pause means that the first try met the lock and the second succeeded.
        QCOMPARE(pauses, 1);

        // The first block is still held here and no pause will free it, so this create tries again
        // for a while and then reports that the name is taken.
        Platform::SharedBlock second(name);
        QVERIFY(!second.create(64));
        QCOMPARE(second.error(), Platform::SharedBlock::AlreadyExists);
        QVERIFY(pauses > 1);
    }

    void otherUserCannotReadBlock()
    {
        if (!ShmTest::canRunAsNobody())
            QSKIP("needs root and setpriv to run a reader as another user");
        const QString name = nextName();
        QtSharedMemoryHelper writer(name);
        QString err;
        QVERIFY(writer.setSharedMemory(QStringLiteral("private"), err));
        HelperProcess reader;
        QVERIFY(reader.startHelper({QStringLiteral("read"), name}, true));
        // The reader has to answer with a failure; a helper that says nothing does not pass.
        const QString line = reader.nextLine();
        QVERIFY2(line.startsWith(QLatin1String("fail ")), qPrintable(line));
    }

    // Blocks are the user's alone: files made 0600 in the private runtime folder, and no System
    // V segment, whose keys all users share.
    void blockIsPrivateToTheUser()
    {
        const QString name = nextName();
        QtSharedMemoryHelper writer(name);
        QString err;
        QVERIFY2(writer.setSharedMemory(QStringLiteral("mine"), err), qPrintable(err));
        const QString path = blockFile(name);
        // The case relies on the test being run with XDG_RUNTIME_DIR set.
        QCOMPARE(QFileInfo(path).path(), qEnvironmentVariable("XDG_RUNTIME_DIR"));
        struct stat info {};
        // lstat looks at the entry itself, so a symbolic link would not pass for the file it
        // points to.
        QVERIFY(::lstat(QFile::encodeName(path).constData(), &info) == 0);
        QVERIFY(S_ISREG(info.st_mode));
        QCOMPARE(int(info.st_mode & 0777), 0600);
        QCOMPARE(info.st_uid, ::geteuid());
        QCOMPARE(systemSegmentsOfThisProcess(), 0);
        // The last holder to let go removes the file.
        QVERIFY(writer.detachSharedMemory(err));
        QVERIFY(!QFile::exists(path));
    }

    // A file under the block's name that is not a plain file of ours alone is neither read nor
    // replaced, and the refusal is logged.
    void foreignBlockIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("otherUser");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("cause");
        // The owner is judged before the mode: this file is open to all as well, yet the cause is
        // its owner.
        QTest::newRow("another user's, open to all") << "file" << true << 0666 << int(Platform::Refusal::OtherOwner);
        QTest::newRow("another user's, private") << "file" << true << 0600 << int(Platform::Refusal::OtherOwner);
        // In 0662 the group's 6 and the others' 2 both include the write bit; in 0620 below the
        // group alone has it.
        QTest::newRow("ours, writable by others") << "file" << false << 0662 << int(Platform::Refusal::OpenToOthers);
        QTest::newRow("ours, writable by the group") << "file" << false << 0620 << int(Platform::Refusal::OpenToOthers);
        // The target is ours with mode 0600 and would do as a block, so the link alone is the
        // reason for the refusal.
        QTest::newRow("a link to ours") << "link" << false << 0600 << int(Platform::Refusal::SymbolicLink);
        QTest::newRow("a FIFO") << "fifo" << false << 0600 << int(Platform::Refusal::NotAPlainFile);
        QTest::newRow("a folder") << "folder" << false << 0700 << int(Platform::Refusal::NotAPlainFile);
    }

    void foreignBlockIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(bool, otherUser);
        QFETCH(int, mode);
        QFETCH(int, cause);
        if (otherUser && ::geteuid() != 0)
            QSKIP("needs root to make a block as another user");
        LogCapture logs;
        QVERIFY(logs.start());
        // The cause the program words for its user, with the file's owner and mode.
        QList<Platform::Refusal> told;
        Platform::setRefusalListener([&told](const Platform::Refusal &refusal) { told << refusal; });
        const auto forget = qScopeGuard([] { Platform::setRefusalListener(nullptr); });
        const QString name = nextName();
        const QString path = blockFile(name);
        QVERIFY(squat(name, kind, otherUser ? OtherUid : ::geteuid(), mode_t(mode), "FAKE value"));
        // Taken before the block classes touch the name, to compare with the state after both
        // refusals.
        struct stat planted {};
        QVERIFY(::lstat(QFile::encodeName(path).constData(), &planted) == 0);

        QtSharedMemoryHelper reader(name);
        QString text = QStringLiteral("old");
        QString err;
        QVERIFY(!reader.getSharedMemory(text, err, true));
        QVERIFY(text.isEmpty());
        QVERIFY2(err.contains(QLatin1String("refused")) && err.contains(path), qPrintable(err));

        QtSharedMemoryHelper writer(name);
        QVERIFY(!writer.setSharedMemory(QStringLiteral("ours"), err));
        QVERIFY2(err.startsWith(QStringLiteral("create sharedmemory[%1] failed：").arg(name)), qPrintable(err));
        QVERIFY2(err.contains(QLatin1String("refused")), qPrintable(err));

        // The read and the write were both refused, yet there is one log line and one call of the
        // listener: the same refusal is not reported twice.
        QCOMPARE(logs.lines().filter(QStringLiteral("shared memory block [%1]").arg(name)).size(), 1);
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().path, path);
        QCOMPARE(int(told.first().cause), cause);
        // Owner and mode are compared for plain files alone; the other rows check just the path
        // and the cause.
        if (kind == QLatin1String("file")) {
            QCOMPARE(told.first().owner, qint64(otherUser ? OtherUid : ::geteuid()));
            QCOMPARE(told.first().mode, mode);
        }
        // The same inode shows that the entry was not replaced, and the unchanged mode and size
        // show that it was neither repaired nor resized.
        struct stat after {};
        QVERIFY(::lstat(QFile::encodeName(path).constData(), &after) == 0);
        QCOMPARE(after.st_ino, planted.st_ino);
        QCOMPARE(after.st_mode, planted.st_mode);
        QCOMPARE(after.st_size, planted.st_size);
        // Exists in the link row alone; elsewhere this does nothing and the result is not checked.
        QFile::remove(path + QStringLiteral(".target"));
        // QFile::remove does not remove folders, so rmdir takes over in that row. A link is
        // removed itself, not its target.
        QVERIFY(QFile::remove(path) || QDir().rmdir(path));
    }

    // Without XDG_RUNTIME_DIR the folder is made 0700 in the user's own cache folder; one found
    // there that is not ours alone is refused, and the listener hears which folder and why.
    void fallbackRuntimeFolder_data()
    {
        QTest::addColumn<QString>("prepared");
        QTest::addColumn<bool>("usable");
        QTest::newRow("missing") << QString() << true;
        QTest::newRow("ours, 0700") << QStringLiteral("0700") << true;
        // Others may not write to this folder, but being able to look into it is enough for a
        // refusal.
        QTest::newRow("ours, 0755") << QStringLiteral("0755") << false;
        QTest::newRow("ours, 0733") << QStringLiteral("0733") << false;
        QTest::newRow("ours, 0777") << QStringLiteral("0777") << false;
        QTest::newRow("another user's") << QStringLiteral("other") << false;
        QTest::newRow("a link to ours") << QStringLiteral("link") << false;
        QTest::newRow("a file") << QStringLiteral("file") << false;
    }

    void fallbackRuntimeFolder()
    {
        QFETCH(QString, prepared);
        QFETCH(bool, usable);
        if (prepared == QLatin1String("other") && ::geteuid() != 0)
            QSKIP("needs root to give a folder to another user");
        QTemporaryDir cache;
        QVERIFY(cache.isValid());
        // Must equal the name the runtime folder code builds, or the prepared folder would never
        // be looked at; the usable rows check this by comparing the two paths.
        const QString folder = cache.filePath(QStringLiteral("kiv-runtime-%1").arg(QSysInfo::machineHostName()));
        const QByteArray path = QFile::encodeName(folder);
        QVERIFY(KivTest::prepareFolder(folder, prepared));

        QStringList told;
        // Adds two entries for a refusal, path and text, which is why the check at the end expects
        // a list of two.
        Platform::setRefusalListener([&told](const Platform::Refusal &refusal) { told << refusal.path << refusal.text; });
        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray savedCache = qgetenv("XDG_CACHE_HOME");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
        QString found;
        QString reason;
        // The folder is asked for here directly and again by the write below, so a refusal has at
        // least two chances to be told.
        const bool ok = Platform::userRuntimeFolder(&found, &reason);
        QtSharedMemoryHelper writer(nextName());
        QString err;
        const bool written = writer.setSharedMemory(QStringLiteral("value"), err);
        // The result is ignored, since in the refused rows nothing was written and there is
        // nothing to let go of.
        writer.detachSharedMemory(err);
        // Everything global is put back before the first check: a failing QCOMPARE returns at once
        // and would leave the later cases with the changed environment and a listener that refers
        // to a dead list.
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        qputenv("XDG_CACHE_HOME", savedCache);
        Platform::setRefusalListener(nullptr);

        QCOMPARE(ok, usable);
        QCOMPARE(written, usable);
        if (usable) {
            QCOMPARE(found, folder);
            struct stat info {};
            QVERIFY(::lstat(path.constData(), &info) == 0);
            // The mask 07777 takes in the set-id and sticky bits too, so the mode must be 0700 and
            // nothing more.
            QCOMPARE(int(info.st_mode & 07777), 0700);
            QCOMPARE(info.st_uid, ::geteuid());
            QVERIFY(told.isEmpty());
        } else {
            QVERIFY2(reason.contains(folder), qPrintable(reason));
            // The folder's refusal reaches whoever writes a block, through the error text of the
            // write.
            QVERIFY2(err.contains(folder), qPrintable(err));
            // Told once, however often the folder is asked for.
            QCOMPARE(told, QStringList({folder, reason}));
        }
    }
};

QTEST_GUILESS_MAIN(TestSharedMemory)
#include "tst_sharedmemory.moc"
