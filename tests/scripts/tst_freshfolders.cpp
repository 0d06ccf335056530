// scripts/fresh-folders.sh, which every test runs through: the private folders start empty with
// their modes, and a folder in the shared /tmp that another user made first, or a link, is
// refused before the test runs.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

struct Run
{
    // Stays at -1 when the script does not return in time, which matches neither the 0 nor the 1
    // that the tests expect.
    int exitCode = -1;
    QString errors;
    bool commandRan = false;
};

// Runs the script on `dir` with a command that leaves a mark beside it.
Run runFreshFolders(const QString &dir, const QString &mark)
{
    QProcess script;
    script.start(QStringLiteral("bash"), {qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/scripts/fresh-folders.sh"),
                                          dir, QStringLiteral("touch"), mark});
    Run run;
    if (!script.waitForFinished(30000)) {
        script.kill();
        // Gives the killed bash up to 5 s to be reaped before its QProcess is destroyed.
        script.waitForFinished(5000);
        run.errors = QStringLiteral("scripts/fresh-folders.sh did not return within 30 s");
        return run;
    }
    run.exitCode = script.exitCode();
    run.errors = QString::fromLocal8Bit(script.readAllStandardError());
    // The script's command is a touch of this path, so the file appears only if the script got as
    // far as running it. Each test passes a path in a new temporary folder, so an older mark
    // cannot be mistaken for this run's.
    run.commandRan = QFileInfo::exists(mark);
    return run;
}

} // namespace

class FreshFoldersTest : public QObject
{
    Q_OBJECT

private slots:
    void leftoversAreRemovedAndModesSet()
    {
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString dir = base.filePath(QStringLiteral("private"));
        QVERIFY(QDir().mkpath(dir + QStringLiteral("/runtime")));
        // Lies one level down, so the check covers nested leftovers and not just the folder's top
        // level.
        QFile leftover(dir + QStringLiteral("/runtime/old-block"));
        QVERIFY(leftover.open(QIODevice::WriteOnly));
        leftover.close();

        const Run run = runFreshFolders(dir, base.filePath(QStringLiteral("ran")));
        QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
        QVERIFY(run.commandRan);
        QVERIFY(!QFileInfo::exists(leftover.fileName()));
        // Qt keeps one hex digit each for owner, current user, group and others. The mask 0x7777
        // covers all four and the expected flags add up to 0x7700, so any right for group or
        // others fails the comparison.
        QCOMPARE(QFileInfo(dir + QStringLiteral("/runtime")).permissions() & 0x7777,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
                     | QFileDevice::WriteUser | QFileDevice::ExeUser);
        QVERIFY(QFileInfo(dir + QStringLiteral("/tmp")).permissions() & QFileDevice::WriteOther);
    }

    void foreignOrLinkedFolderIsRefused_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("another user's folder") << false;
        QTest::newRow("a link") << true;
    }

    void foreignOrLinkedFolderIsRefused()
    {
        QFETCH(bool, link);
        QTemporaryDir base;
        QVERIFY(base.isValid());
        const QString target = base.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(target));
        // In the link row the target stays the test user's own folder, so being a link is the only
        // ground left for a refusal.
        QString dir = target;
        if (link) {
            dir = base.filePath(QStringLiteral("private"));
            QVERIFY(QFile::link(target, dir));
        } else {
            // Skips this row alone; the link row needs no root.
            if (::geteuid() != 0)
                QSKIP("making a folder another user's needs root");
            QVERIFY(::chown(QFile::encodeName(target).constData(), 65534, 65534) == 0);
        }
        // Must still be there afterwards, also behind the link: a refusal may not empty the folder
        // first.
        QFile kept(target + QStringLiteral("/kept"));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.close();

        const Run run = runFreshFolders(dir, base.filePath(QStringLiteral("ran")));
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(QStringLiteral("belongs to another user or is a link")), qPrintable(run.errors));
        QVERIFY(!run.commandRan);
        QVERIFY(QFileInfo::exists(kept.fileName()));
    }
};

QTEST_GUILESS_MAIN(FreshFoldersTest)
#include "tst_freshfolders.moc"
