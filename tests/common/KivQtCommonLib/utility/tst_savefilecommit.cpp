/*
 * Commits a QSaveFile through commitSaveFile with different sync functions and checks that the
 * file is replaced exactly when the sync succeeds. Each data row supplies a sync, the expected
 * result and the expected error text. The test writes old content, saves new content over it, then
 * compares the file, the error, the directory listing and the log, which is captured from
 * initTestCase on.
 */
#include "logcapture.h"
#include "testfiles.h"
#include "utility/savefilecommit.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

using KivQtCommonLib::FileDataSync;
using KivTest::readFile;
using KivTest::writeFile;

// QTest::addColumn and QFETCH need the sync type registered as a metatype before it can be a
// column.
Q_DECLARE_METATYPE(FileDataSync)

namespace {

// A device that loses the data: what fdatasync reports after a write-back error.
bool failingSync(qintptr, QString &error)
{
    error = QString::fromLocal8Bit(std::strerror(EIO));
    return false;
}

bool succeedingSync(qintptr descriptor, QString &)
{
    return descriptor >= 0;
}

} // namespace

class TstSaveFileCommit : public QObject
{
    Q_OBJECT

private:
    LogCapture log;
    QTemporaryDir dir;

private slots:
    void initTestCase() { QVERIFY(log.start()); }

    void commitFollowsTheSync_data()
    {
        QTest::addColumn<FileDataSync>("sync");
        QTest::addColumn<bool>("committed");
        QTest::addColumn<QString>("reason");
        QTest::newRow("device error") << FileDataSync(failingSync) << false
                                      << QString::fromLocal8Bit(std::strerror(EIO));
        QTest::newRow("synced") << FileDataSync(succeedingSync) << true << QString();
        QTest::newRow("the system's sync") << FileDataSync(nullptr) << true << QString();
    }

    void commitFollowsTheSync()
    {
        QFETCH(FileDataSync, sync);
        QFETCH(bool, committed);
        QFETCH(QString, reason);
        // Each row works on its own file, "device error" on "device-error". No row's name is
        // contained in another's, which the substring filter below relies on to count 1.
        const QString path = dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        QVERIFY(writeFile(path, "old content"));
        log.clear();

        QSaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("new content"), qint64(11));
        QString error;
        QCOMPARE(KivQtCommonLib::commitSaveFile(file, error, sync), committed);

        QCOMPARE(readFile(path), committed ? QByteArray("new content") : QByteArray("old content"));
        QCOMPARE(error, reason);
        // No temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QFileInfo(path).fileName()).size(), 1);
        // A failed commit logs one error that names the path and carries the reason; a successful
        // one logs none for it.
        QCOMPARE(log.count(path, QtLog::LevelError), committed ? 0 : 1);
        if (!committed)
            QCOMPARE(log.count(reason, QtLog::LevelError), 1);
    }
};

QTEST_GUILESS_MAIN(TstSaveFileCommit)
#include "tst_savefilecommit.moc"
