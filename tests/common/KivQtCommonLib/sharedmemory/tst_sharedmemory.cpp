#include "helperprocess.h"
#include "logcapture.h"

#include "platform/sharedblock.h"
#include "platform/userruntimefolder.h"
#include "sharedmemory/qtsharedmemoryhelper.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

using namespace KivQtCommonLib;
using ShmTest::HelperProcess;

namespace {

constexpr uid_t OtherUid = 65534;

// The segment under the name's key as the system has it; false when there is none.
bool segmentInfo(const QString &name, shmid_ds *info)
{
    const int id = ::shmget(key_t(Platform::SharedBlock::systemKey(name)), 0, 0);
    return id >= 0 && ::shmctl(id, IPC_STAT, info) == 0;
}

void removeSegment(const QString &name)
{
    const int id = ::shmget(key_t(Platform::SharedBlock::systemKey(name)), 0, 0);
    if (id >= 0)
        ::shmctl(id, IPC_RMID, nullptr);
}

// Makes a segment under the name's key as the user `owner` (another uid through a child that drops
// to it) with `mode`, holding `text`, and leaves it unattached as a squatter would.
bool squat(const QString &name, uid_t owner, mode_t mode, const char *text)
{
    const key_t key = key_t(Platform::SharedBlock::systemKey(name));
    const pid_t child = ::fork();
    if (child == 0) {
        if (owner != ::geteuid() && (::setresgid(owner, owner, owner) != 0 || ::setresuid(owner, owner, owner) != 0))
            ::_exit(2);
        const int id = ::shmget(key, 4096, IPC_CREAT | IPC_EXCL | int(mode));
        void *memory = id >= 0 ? ::shmat(id, nullptr, 0) : reinterpret_cast<void *>(-1);
        if (memory == reinterpret_cast<void *>(-1))
            ::_exit(3);
        std::strcpy(static_cast<char *>(memory), text);
        ::shmdt(memory);
        ::_exit(0);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

class TestSharedMemory : public QObject
{
    Q_OBJECT

private:
    int counter = 0;
    // A fresh block name for every case, unique across parallel test runs.
    QString nextName() { return ShmTest::uniqueName(QStringLiteral("KIV_TST_SHM_%1").arg(++counter)); }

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
        QByteArray data("unchanged");
        QString err;
        QVERIFY(!block.getSharedMemoryData(data, err, true));
        QCOMPARE(data, QByteArray("unchanged"));
        QVERIFY2(err.startsWith(QStringLiteral("read sharedmemory：[%1] failed：[attach failed] ").arg(name)),
                 qPrintable(err));
        QString text = QStringLiteral("old");
        QVERIFY(!block.getSharedMemory(text, err, true));
        QVERIFY(text.isEmpty());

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
        QTest::newRow("plain") << 0 << QStringList{QStringLiteral("hello")} << QStringLiteral("hello");
        QTest::newRow("blanks trimmed") << 0 << QStringList{QStringLiteral(" \t padded value \t")}
                                        << QStringLiteral("padded value");
        QTest::newRow("utf-8") << 0 << QStringList{QStringLiteral("Grüße 光")} << QStringLiteral("Grüße 光");
        QTest::newRow("shorter after longer")
            << 0 << QStringList{QStringLiteral("a much longer first value"), QStringLiteral("short")}
            << QStringLiteral("short");
        const QString longValue = QString(300, QLatin1Char('x')) + QStringLiteral("end");
        QTest::newRow("grows past created size") << 5 << QStringList{QStringLiteral("tiny"), longValue} << longValue;
    }

    void roundTripAcrossProcesses()
    {
        QFETCH(int, createSize);
        QFETCH(QStringList, writes);
        QFETCH(QString, expected);
        const QString name = nextName();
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

        QtSharedMemoryHelper reader(name);
        QString text;
        QString err;
        QVERIFY(reader.getSharedMemory(text, err, false));
        QCOMPARE(text, QStringLiteral("first"));

        QVERIFY(writer.command(QStringLiteral("write second")).startsWith(QLatin1String("ok ")));
        QVERIFY(reader.getSharedMemory(text, err, false));
        QCOMPARE(text, QStringLiteral("second"));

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
        QVERIFY(writer.getSharedMemory(text, err, false));
        QCOMPARE(readInOtherProcess(name), QStringLiteral("value:kept"));

        // Detaching the only holder ends the block before the read attaches again.
        QVERIFY(!writer.getSharedMemory(text, err, true));
        QVERIFY(text.isEmpty());
        QVERIFY(readInOtherProcess(name).startsWith(QLatin1String("fail ")));
    }

    // System V segments outlive a killed process; the next writer must take the name over.
    void newWriterRecoversBlockOfKilledWriter()
    {
        const QString name = nextName();
        HelperProcess writer;
        QVERIFY(writer.startHelper({QStringLiteral("hold"), name}));
        QCOMPARE(writer.nextLine(), QStringLiteral("ready"));
        QVERIFY(writer.command(QStringLiteral("write before the crash")).startsWith(QLatin1String("ok ")));
        writer.killHard();

        shmid_ds left {};
        QVERIFY(segmentInfo(name, &left));
        QCOMPARE(int(left.shm_nattch), 0);

        QtSharedMemoryHelper successor(name);
        QString err;
        QVERIFY2(successor.setSharedMemory(QStringLiteral("after"), err), qPrintable(err));
        QCOMPARE(readInOtherProcess(name), QStringLiteral("value:after"));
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
        const QString line = reader.nextLine();
        QVERIFY2(line.startsWith(QLatin1String("fail ")), qPrintable(line));
    }

    // Blocks are the user's alone: made 0600 under a key file in the private runtime folder.
    void blockIsPrivateToTheUser()
    {
        const QString name = nextName();
        QtSharedMemoryHelper writer(name);
        QString err;
        QVERIFY2(writer.setSharedMemory(QStringLiteral("mine"), err), qPrintable(err));
        shmid_ds info {};
        QVERIFY(segmentInfo(name, &info));
        QCOMPARE(int(info.shm_perm.mode & 0777), 0600);
        QCOMPARE(info.shm_perm.uid, ::geteuid());
        const QDir runtime(qEnvironmentVariable("XDG_RUNTIME_DIR"));
        const QStringList keyFiles = runtime.entryList({QStringLiteral("kivshm_%1_*").arg(name)}, QDir::Files);
        QCOMPARE(keyFiles.size(), 1);
        QCOMPARE(QFileInfo(runtime.filePath(keyFiles.first())).permissions() & (QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
    }

    // A block under our key that is not ours alone is neither read nor replaced, and the refusal
    // is logged.
    void foreignBlockIsRefused_data()
    {
        QTest::addColumn<bool>("otherUser");
        QTest::addColumn<int>("mode");
        QTest::newRow("another user's, open to all") << true << 0666;
        QTest::newRow("another user's, private") << true << 0600;
        QTest::newRow("ours, writable by others") << false << 0662;
        QTest::newRow("ours, writable by the group") << false << 0620;
    }

    void foreignBlockIsRefused()
    {
        QFETCH(bool, otherUser);
        QFETCH(int, mode);
        if (otherUser && ::geteuid() != 0)
            QSKIP("needs root to make a block as another user");
        LogCapture logs;
        QVERIFY(logs.start());
        const QString name = nextName();
        QVERIFY(squat(name, otherUser ? OtherUid : ::geteuid(), mode_t(mode), "FAKE value"));

        QtSharedMemoryHelper reader(name);
        QString text = QStringLiteral("old");
        QString err;
        QVERIFY(!reader.getSharedMemory(text, err, true));
        QVERIFY(text.isEmpty());
        QVERIFY2(err.contains(QLatin1String("refused")), qPrintable(err));

        QtSharedMemoryHelper writer(name);
        QVERIFY(!writer.setSharedMemory(QStringLiteral("ours"), err));
        QVERIFY2(err.startsWith(QStringLiteral("create sharedmemory[%1] failed：").arg(name)), qPrintable(err));
        QVERIFY2(err.contains(QLatin1String("refused")), qPrintable(err));

        const QString logged = QStringLiteral("shared memory block [%1] belongs to").arg(name);
        QCOMPARE(logs.lines().filter(logged).size(), 1);
        shmid_ds info {};
        QVERIFY(segmentInfo(name, &info));
        QCOMPARE(int(info.shm_perm.mode & 0777), mode);
        removeSegment(name);
    }

    // Without XDG_RUNTIME_DIR the folder is made 0700 in the temporary folder; one found there
    // that is not ours alone is what another user would have put there first, and is refused.
    void fallbackRuntimeFolder_data()
    {
        QTest::addColumn<QString>("prepared");
        QTest::addColumn<bool>("usable");
        QTest::newRow("missing") << QString() << true;
        QTest::newRow("ours, 0700") << QStringLiteral("0700") << true;
        QTest::newRow("ours, 0755") << QStringLiteral("0755") << false;
        QTest::newRow("ours, 0733") << QStringLiteral("0733") << false;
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
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString folder = temp.filePath(QStringLiteral("kiv-runtime-%1").arg(::geteuid()));
        const QByteArray path = QFile::encodeName(folder);
        if (prepared == QLatin1String("link")) {
            QVERIFY(QDir().mkdir(temp.filePath(QStringLiteral("elsewhere"))));
            QVERIFY(::chmod(QFile::encodeName(temp.filePath(QStringLiteral("elsewhere"))).constData(), 0700) == 0);
            QVERIFY(QFile::link(temp.filePath(QStringLiteral("elsewhere")), folder));
        } else if (prepared == QLatin1String("file")) {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (!prepared.isEmpty()) {
            QVERIFY(::mkdir(path.constData(), 0700) == 0);
            if (prepared == QLatin1String("other"))
                QVERIFY(::chown(path.constData(), OtherUid, OtherUid) == 0);
            else
                QVERIFY(::chmod(path.constData(), mode_t(prepared.toUInt(nullptr, 8))) == 0);
        }

        const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray savedTemp = qgetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temp.path()));
        QString found;
        QString reason;
        const bool ok = Platform::userRuntimeFolder(&found, &reason);
        QtSharedMemoryHelper writer(nextName());
        QString err;
        const bool written = writer.setSharedMemory(QStringLiteral("value"), err);
        writer.detachSharedMemory(err);
        qputenv("XDG_RUNTIME_DIR", savedRuntime);
        qputenv("TMPDIR", savedTemp);

        QCOMPARE(ok, usable);
        QCOMPARE(written, usable);
        if (usable) {
            QCOMPARE(found, folder);
            struct stat info {};
            QVERIFY(::lstat(path.constData(), &info) == 0);
            QCOMPARE(int(info.st_mode & 07777), 0700);
            QCOMPARE(info.st_uid, ::geteuid());
        } else {
            QVERIFY2(reason.contains(folder), qPrintable(reason));
            QVERIFY2(err.contains(folder), qPrintable(err));
        }
    }
};

QTEST_GUILESS_MAIN(TestSharedMemory)
#include "tst_sharedmemory.moc"
