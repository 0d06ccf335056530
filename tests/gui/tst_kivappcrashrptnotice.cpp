/*
 * Runs the export of crash files and logs into a zip, and the notices shown for a crash, a refused
 * private folder, unreadable settings or a port in use, checking files, log lines, box texts and
 * geometry. Export tests fill a resources folder, start the task and wait for its finish signal;
 * two of them use its planned signal to change files between listing and copying. Notice tests
 * register a handler with whenModalShown() before the dialog opens, and the handler acts as the
 * user. The tests share the English translator, the two temporary folders and the recording file
 * shower. The target folder isn't emptied in between, so each export has its own zip name.
 */
#include "kivappcommon/kivappkittestsupport.h"
#include "logcapture.h"
#include "testfiles.h"

#include "appshell/kivappcrashexporttask.h"
#include "appshell/kivappcrashrptnoticedialog.h"
#include "appshell/kivappshelldialogs.h"
#include "kivappcommon/kivmessagebox.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivapprunmgr/kivappportcheck.h"
#include "platform/kivappfileshower.h"
#include "platform/kivapprecordingfileshower.h"

#include "screenshots.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

#include <sys/stat.h>

using namespace TavrimelApp;

// The helpers sit in a plain private section because Qt Test would run them as tests if they were
// private slots. A function ending in _data is not a test either: it supplies the rows for the
// test of the same name.
class TestKivAppCrashRptNotice : public QObject
{
    Q_OBJECT

private:
    // The label's text laid out in lines as the label wraps it.
    static std::unique_ptr<QTextLayout> wrappedAsShown(QLabel *label)
    {
        // A QLabel doesn't tell where it breaks its lines, so the text is laid out again with the
        // label's own font, alignment and width. The layout is returned by pointer since it can't
        // be copied and its QTextLine objects refer back to it.
        auto layout = std::make_unique<QTextLayout>(label->text(), label->font());
        QTextOption option(label->alignment());
        option.setWrapMode(QTextOption::WordWrap);
        layout->setTextOption(option);
        layout->beginLayout();
        // createLine() gives an invalid line once the text is used up. Each line needs its width
        // set before the next is created, because the width decides how much text it takes.
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine())
            line.setLineWidth(label->contentsRect().width());
        layout->endLayout();
        return layout;
    }

    // How many lines of the wrapped label its first left-to-right run (the path) takes.
    static int firstIsolateLines(QLabel *label)
    {
        const QString text = label->text();
        // U+2066 opens a left-to-right isolate and U+2069 closes it; the notices put these marks
        // around a path. Text without the pair counts as 0 lines, so a test that expects 1 also
        // fails when the marks are missing.
        const int first = text.indexOf(QChar(0x2066));
        const int last = text.indexOf(QChar(0x2069));
        if (first < 0 || last < first)
            return 0;
        const auto layout = wrappedAsShown(label);
        return layout->lineForTextPosition(last).lineNumber() - layout->lineForTextPosition(first).lineNumber() + 1;
    }

    // Whether the line holding the first left-to-right run is no wider than the label.
    static bool firstIsolateFits(QLabel *label)
    {
        const int first = label->text().indexOf(QChar(0x2066));
        if (first < 0)
            return false;
        // naturalTextWidth() is the space the text really takes and can exceed the line's set
        // width when there is no place to break. A path can thus count as one line and still run
        // past the label, which firstIsolateLines() can't tell.
        return wrappedAsShown(label)->lineForTextPosition(first).naturalTextWidth() <= label->contentsRect().width();
    }

    // crashrpt with `crashFiles` files and Logs with `logFiles` files, of `fileSize` bytes each.
    void makeResources(int crashFiles, int logFiles, int fileSize)
    {
        // Each call starts from an empty folder, so files, links and work folders left by an
        // earlier test don't enter the next export.
        QDir(resources.path()).removeRecursively();
        QDir().mkpath(resources.path());
        const QByteArray content(fileSize, 'r');
        // makeResources(3, 1, n) gives crashrpt/dump0 to dump2 with a report.dmp each, and
        // Logs/app0.log. A QVERIFY that fails in this helper marks the test as failed but returns
        // just from the helper; the calling test goes on.
        for (int i = 0; i < crashFiles; ++i)
            QVERIFY(KivTest::writeFile(resources.filePath(QStringLiteral("crashrpt/dump%1/report.dmp").arg(i)), content));
        for (int i = 0; i < logFiles; ++i)
            QVERIFY(KivTest::writeFile(resources.filePath(QStringLiteral("Logs/app%1.log").arg(i)), content));
    }

    QString resourcesPath() const { return resources.path(); }

    // Counts visible boxes over all widgets of the application. A closed box may exist for a while
    // before it is deleted, so mere existence would count too many.
    static int openBoxes()
    {
        int open = 0;
        for (QWidget *widget : QApplication::allWidgets())
            open += qobject_cast<KivMessageBox *>(widget) && widget->isVisible() ? 1 : 0;
        return open;
    }

    // Joins the texts of all labels without a separator. It suits a search for one label's text,
    // not a comparison with the whole.
    static QString boxText(KivMessageBox *box)
    {
        QString text;
        for (QLabel *label : box->findChildren<QLabel *>())
            text += label->text();
        return text;
    }

private slots:
    // Qt Test runs this before the first test. English is installed for the whole run, since
    // several tests look for English wording; those that need another language install it on top,
    // as the translator installed last is asked first.
    void initTestCase()
    {
        initAppFont();
        QVERIFY(translator.load(QStringLiteral(":/i18n/TavrimelApp_en.qm")));
        QCoreApplication::installTranslator(&translator);
        QVERIFY(resources.isValid() && target.isValid());
        // Takes the place of the program's file shower, so opening the folder is recorded in the
        // shared object and no file manager starts. cleanupTestCase() withdraws it before this
        // object, and the shower in it, is destroyed.
        setAppFileShower(&shower);
    }

    void cleanupTestCase() { setAppFileShower(nullptr); }

    void proposedName()
    {
        // Every part is padded to a fixed width: 2024 01 02, then 03 04 05, then 006 for the
        // milliseconds. Names made at different times therefore sort by time.
        const QDateTime time(QDate(2024, 1, 2), QTime(3, 4, 5, 6));
        QCOMPARE(KivAppCrashExportTask::proposedFileName(time), QStringLiteral("export20240102030405006.zip"));
    }

    void exportPacksStoredEntriesWithProgressInItsRanges()
    {
        makeResources(3, 1, 1024 * 1024);
        KivAppCrashExportTask task;
        task.setResourcesPath(resourcesPath());
        task.setTarget(target.path(), QStringLiteral("report.zip"));
        QList<int> progress;
        // The queued connection appends the values in this object's thread, wherever the task
        // emits them, so the list needs no lock. It also means that values arrive later than they
        // are sent, and the test has to wait for the last.
        connect(&task, &KivAppCrashExportTask::progressChanged, this, [&progress](uchar value) { progress << value; },
                Qt::QueuedConnection);
        QSignalSpy finished(&task, &KivAppCrashExportTask::finish);
        task.start();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QVERIFY(finished.first().first().toBool());
        // Waits for 100 even though finish has arrived, as the queued values may still be on their
        // way. The conditional keeps last() from being called on an empty list.
        QTRY_COMPARE(progress.isEmpty() ? 0 : progress.last(), 100);

        // Copy reports 0-49, packing 50-98, then 100, never going back.
        QCOMPARE(progress.size(), 2 * 4 + 1);
        // Values 0 to 3 belong to copying and 4 to 7 to packing. Index 8 is the closing 100, whose
        // value was checked above, so here it is merely compared with the one before it.
        for (int i = 0; i < progress.size(); ++i) {
            if (i > 0)
                QVERIFY(progress.at(i) >= progress.at(i - 1));
            if (i < 4)
                QVERIFY(progress.at(i) <= 49);
            else if (i < 8)
                QVERIFY(progress.at(i) >= 50 && progress.at(i) <= 98);
        }

        QProcess unzip;
        // The -v listing names each entry's method: Stored for uncompressed data and a word
        // beginning with Defl for deflated. Four stored entries and no deflated one cover all
        // files made above. The test needs the unzip program on the search path.
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-v"), target.filePath(QStringLiteral("report.zip"))});
        QVERIFY(unzip.waitForFinished(10000));
        const QString listing = QString::fromUtf8(unzip.readAllStandardOutput());
        QCOMPARE(listing.count(QStringLiteral("Stored")), 4);
        QCOMPARE(listing.count(QStringLiteral("Defl")), 0);
        QVERIFY(listing.contains(QStringLiteral("crashrpt/dump0/report.dmp")));
        QVERIFY(listing.contains(QStringLiteral("Logs/app0.log")));
        QVERIFY(!QFileInfo::exists(resources.filePath(QStringLiteral("temp/report"))));
    }

    // The copy tells where each folder's files begin and end, and names a file that went between
    // the listing and its copy; the rest is packed.
    void copyLogTellsFoldersAndAVanishedFile()
    {
        makeResources(1, 2, 10);
        // Capturing begins before the task starts, so the first "start copy" line can't be missed.
        LogCapture log;
        QVERIFY(log.start());
        KivAppCrashExportTask task;
        task.setResourcesPath(resourcesPath());
        task.setTarget(target.path(), QStringLiteral("logged.zip"));
        const QString gone = resources.filePath(QStringLiteral("Logs/app1.log"));
        // The direct connection runs the removal inside the emission, after the files are listed
        // and before the task goes on to copy. With a queued one the copy could get to the file
        // first.
        connect(&task, &KivAppCrashExportTask::planned, this, [gone] { QFile::remove(gone); }, Qt::DirectConnection);
        QSignalSpy finished(&task, &KivAppCrashExportTask::finish);
        task.start();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QVERIFY(finished.first().first().toBool());
        // The expected line is compared whole, including the full-width colon U+FF1A and the space
        // at its end.
        const QString vanished = QStringLiteral("KivAppCrashExportTask copyFile[%1] failed\uFF1Afile not exist. ").arg(gone);
        QStringList copyLines;
        // Other log lines of the export are left out. The folder lines contain "copy" between
        // spaces; the failure line says copyFile[ and is caught by its beginning instead.
        for (const QString &line : log.lines()) {
            if (line.contains(QStringLiteral(" copy ")) || line.startsWith(QStringLiteral("KivAppCrashExportTask copy")))
                copyLines << line;
        }
        // The order matters here: the failure has to stand between the start and the finish of the
        // log files, the folder it belongs to. The export still ended with true, since one missing
        // file doesn't spoil the rest.
        QCOMPARE(copyLines, QStringList({QStringLiteral("start copy crash files"), QStringLiteral("finish copy crash files"),
                                         QStringLiteral("start copy log files"), vanished,
                                         QStringLiteral("finish copy log files")}));
        QCOMPARE(log.count(vanished, QtLog::LevelError), 1);
        QCOMPARE(task.skippedEntries(), QStringList{QStringLiteral("Logs/app1.log: gone")});
    }

    void nameWithoutBaseLeavesTheRestOfTemp()
    {
        makeResources(1, 1, 10);
        // The file stands for something else kept in temp. A name that is nothing but an extension
        // has no base for a work folder, so a path formed from it would be temp itself, and
        // clearing that away would take this file along.
        QVERIFY(KivTest::writeFile(resources.filePath(QStringLiteral("temp/keep.txt")), "keep"));
        KivAppCrashExportTask task;
        task.setResourcesPath(resourcesPath());
        task.setTarget(target.path(), QStringLiteral(".zip"));
        QSignalSpy finished(&task, &KivAppCrashExportTask::finish);
        task.start();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QVERIFY(finished.first().first().toBool());
        QVERIFY(QFile::exists(resources.filePath(QStringLiteral("temp/keep.txt"))));
        // Comparing the full listing also shows that the export left nothing of its own in temp.
        QCOMPARE(QDir(resources.filePath(QStringLiteral("temp"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{QStringLiteral("keep.txt")});
    }

    void emptyFoldersAndUnwritableTarget()
    {
        // Not even the resources folder exists now, so the first run has neither files to read nor
        // a folder to write to. It has to end with finish(false) and not hang.
        QDir(resources.path()).removeRecursively();
        KivAppCrashExportTask task;
        task.setResourcesPath(resourcesPath());
        task.setTarget(target.filePath(QStringLiteral("missing/folder")), QStringLiteral("x.zip"));
        QList<int> progress;
        connect(&task, &KivAppCrashExportTask::progressChanged, this, [&progress](uchar value) { progress << value; },
                Qt::QueuedConnection);
        QSignalSpy finished(&task, &KivAppCrashExportTask::finish);
        task.start();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QVERIFY(!finished.first().first().toBool());

        // The same task is started again with a folder that exists. The spy is cleared so that a
        // count of 1 and first() refer to the second run; having no files to pack is a success and
        // still reaches 100.
        task.setTarget(target.path(), QStringLiteral("empty.zip"));
        finished.clear();
        task.start();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QVERIFY(finished.first().first().toBool());
        QTRY_COMPARE(progress.isEmpty() ? 0 : progress.last(), 100);
    }

    // Names and kinds a damaged or hostile Logs folder may hold: nothing outside the resources
    // folder is read, removed or overwritten, only regular files are packed, and the export ends
    // within its size bound.
    void hostileEntriesStayInsideTheirFolder()
    {
        // The resources folder is placed one level down, so the test owns the folders around it
        // and can look there for anything read or changed.
        QTemporaryDir around;
        QVERIFY(around.isValid());
        const QString res = around.filePath(QStringLiteral("res"));
        QVERIFY(QDir().mkpath(res + QStringLiteral("/Logs")) && QDir().mkpath(res + QStringLiteral("/crashrpt")));
        const QString marker = around.filePath(QStringLiteral("outside/thesis.txt"));
        QVERIFY(KivTest::writeFile(marker, "the user's own file"));
        QVERIFY(KivTest::writeFile(around.filePath(QStringLiteral("private/secret.txt")), "private"));
        const QString logs = res + QStringLiteral("/Logs/");
        // With a backslash taken for a separator and ".." resolved, the first names reach the marker
        // from the work folder "res/temp/<name>/Logs" and from "res/Logs".
        const QStringList traversal = {QStringLiteral("..\\..\\..\\..\\outside\\thesis.txt"),
                                       QStringLiteral("..\\..\\outside\\thesis.txt"),
                                       QStringLiteral("\\tmp\\absolute.txt"), QStringLiteral("C:\\absolute.txt")};
        // On Linux a backslash is an ordinary character in a file name, so each of these makes one
        // file directly in Logs.
        for (const QString &name : traversal)
            QVERIFY(KivTest::writeFile(logs + name, "log line"));
        // The four links differ in kind: to a folder, to a file, to itself, and to the folder that
        // holds it. The last would make a walk that follows links go round without end.
        QVERIFY(QFile::link(around.filePath(QStringLiteral("private")), logs + QStringLiteral("private")));
        QVERIFY(QFile::link(around.filePath(QStringLiteral("private/secret.txt")), logs + QStringLiteral("secret.log")));
        QVERIFY(QFile::link(logs + QStringLiteral("loop"), logs + QStringLiteral("loop")));
        QVERIFY(QFile::link(res + QStringLiteral("/Logs"), logs + QStringLiteral("again")));
        // A named pipe blocks whoever opens it for reading until a writer comes. A copy that
        // didn't look at the file's kind first would hang here, and the wait below would run out.
        QCOMPARE(::mkfifo(QFile::encodeName(logs + QStringLiteral("pipe.log")).constData(), 0600), 0);
        QFile large(logs + QStringLiteral("large.log"));
        // resize() sets the length without writing data, so a 64 MiB file costs next to no time.
        // It is far above the bound of 1024 * 1024 bytes given to setLimits() below.
        QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(64 * 1024 * 1024));
        large.close();

        KivAppCrashExportTask task;
        task.setResourcesPath(res);
        task.setTarget(target.path(), QStringLiteral("hostile.zip"));
        task.setLimits(1024 * 1024, 60000);
        QSignalSpy finished(&task, &KivAppCrashExportTask::finish);
        task.start();
        QVERIFY2(finished.wait(60000), "the export of a hostile Logs folder did not end");
        QVERIFY(finished.first().first().toBool());

        QCOMPARE(KivTest::readFile(marker), QByteArray("the user's own file"));
        // An entry name taken for an absolute path would have written here, outside all of the
        // test's folders.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/absolute.txt")));
        QVERIFY(!QFileInfo::exists(res + QStringLiteral("/temp/hostile")));
        const QStringList skipped = task.skippedEntries();
        // Each entry left out is told with its path relative to the resources folder and its
        // reason. The link to a folder counts as one entry, as nothing beneath it is listed.
        for (const QString &left : {QStringLiteral("Logs/private: a symbolic link"), QStringLiteral("Logs/secret.log: a symbolic link"),
                                    QStringLiteral("Logs/loop: a symbolic link"), QStringLiteral("Logs/again: a symbolic link"),
                                    QStringLiteral("Logs/pipe.log: not a regular file"), QStringLiteral("Logs/large.log: size limit")})
            QVERIFY2(skipped.contains(left), qPrintable(left + QStringLiteral(" not among ") + skipped.join(QLatin1Char('|'))));

        QProcess unzip;
        // With -Z1 the program prints just the entry names, one to a line. They are sorted because
        // the order in the zip isn't what is tested.
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), target.filePath(QStringLiteral("hostile.zip"))});
        QVERIFY(unzip.waitForFinished(10000));
        QStringList listing = QString::fromUtf8(unzip.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        listing.sort();
        // Each backslash becomes an underscore while dots and the colon stay: "..\\..\\outside"
        // turns into ".._.._outside", a single name without a separator. The four renamed files
        // are the whole content of the zip.
        QCOMPARE(listing, QStringList({QStringLiteral("Logs/.._.._.._.._outside_thesis.txt"), QStringLiteral("Logs/.._.._outside_thesis.txt"),
                                       QStringLiteral("Logs/C:_absolute.txt"), QStringLiteral("Logs/_tmp_absolute.txt")}));
    }

    void swappedPartIsNotFollowed_data()
    {
        QTest::addColumn<QString>("swapped");
        // Each row swaps a part one level deeper, from the top folder to the file itself. A check
        // of the last part alone would pass the last row and miss the other three.
        QTest::newRow("the Logs folder") << QStringLiteral("Logs");
        QTest::newRow("a folder in Logs") << QStringLiteral("Logs/zzz");
        QTest::newRow("a folder below that") << QStringLiteral("Logs/zzz/deep");
        QTest::newRow("a file") << QStringLiteral("Logs/zzz/deep/secret.txt");
    }

    // Another user who may write into the shared Logs folder swaps a part of a listed path for a
    // link to the user's private folder between listing and copying: nothing is read through the
    // link, the rest is packed, the work folder is private and the zip its owner's alone.
    void swappedPartIsNotFollowed()
    {
        QFETCH(QString, swapped);
        QTemporaryDir around;
        QVERIFY(around.isValid());
        const QString res = around.filePath(QStringLiteral("res"));
        const QString mirror = around.filePath(QStringLiteral("private"));
        const QStringList files{QStringLiteral("Logs/top.log"), QStringLiteral("Logs/zzz/a.log"),
                                QStringLiteral("Logs/zzz/deep/secret.txt")};
        // Both trees have the same paths but different text. A swapped link therefore leads to a
        // file that exists, and reading through it would show in the zip as the word "private".
        for (const QString &file : files) {
            QVERIFY(KivTest::writeFile(res + QLatin1Char('/') + file, "log line"));
            QVERIFY(KivTest::writeFile(mirror + QLatin1Char('/') + file, "the user's private text"));
        }
        QVERIFY(QFile::setPermissions(mirror, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        KivAppCrashExportTask task;
        task.setResourcesPath(res);
        task.setTarget(target.path(), QStringLiteral("swapped.zip"));
        // Results of the hook are kept in variables and checked after the export, because a
        // QVERIFY inside the lambda would return from the lambda alone.
        bool swappedInTime = false;
        QString workDir;
        int workMode = -1;
        connect(&task, &KivAppCrashExportTask::planned, this, [&] {
            // The work folder exists just while the export runs, so its path and mode have to be
            // taken here. The mask 07777 keeps the permission and special bits and drops the file
            // type.
            workDir = task.workDir();
            struct stat status = {};
            if (::stat(QFile::encodeName(workDir).constData(), &status) == 0)
                workMode = int(status.st_mode & 07777);
            // The real part is moved out of the resources folder and a link takes its name. For
            // the row "Logs/zzz", that folder goes to moved and the link leads to
            // private/Logs/zzz.
            const QString part = res + QLatin1Char('/') + swapped;
            swappedInTime = QFile::rename(part, around.filePath(QStringLiteral("moved")))
                            && QFile::link(mirror + QLatin1Char('/') + swapped, part);
        }, Qt::DirectConnection);
        QSignalSpy finished(&task, &KivAppCrashExportTask::finish);
        task.start();
        QVERIFY2(finished.wait(60000), "the export with a swapped part did not end");
        QVERIFY(finished.first().first().toBool());
        QVERIFY(swappedInTime);
        // Access for the owner alone keeps other users from changing the copies before they are
        // packed. -1 would mean that the folder wasn't there when planned was emitted.
        QCOMPARE(workMode, 0700);
        // The work folder lies outside the resources folder, where others may write in this
        // scenario, and is gone when the task has finished.
        QVERIFY2(!workDir.startsWith(res), qPrintable(workDir));
        QVERIFY(!QFileInfo::exists(workDir));

        const QString zip = target.filePath(QStringLiteral("swapped.zip"));
        struct stat status = {};
        QCOMPARE(::stat(QFile::encodeName(zip).constData(), &status), 0);
        QCOMPARE(int(status.st_mode & 07777), 0600);
        QProcess unzip;
        // With -p the contents of all entries go to the output without their names, so the search
        // below sees file text alone.
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip});
        QVERIFY(unzip.waitForFinished(10000));
        const QByteArray packed = unzip.readAllStandardOutput();
        QVERIFY2(!packed.contains("private"), packed.constData());
        const QStringList skipped = task.skippedEntries();
        for (const QString &file : files) {
            // The slash after the swapped part keeps a neighbour with a longer name from counting
            // as beneath it. For "Logs/zzz" this is true for a.log and deep/secret.txt and false
            // for top.log.
            const bool behindLink = file == swapped || file.startsWith(swapped + QLatin1Char('/'));
            QCOMPARE(skipped.contains(file + QStringLiteral(": a symbolic link")), behindLink);
        }
        // Each packed file brings one "log line". With "Logs" swapped that is 3 - 3 = 0, with
        // "Logs/zzz" 1, and with the two deeper parts 2, so no file is both skipped and packed, or
        // neither.
        QCOMPARE(packed.count("log line"), int(files.size() - skipped.size()));
    }

    void cancelledSaveDialogStaysOnTheNotice()
    {
        KitDoubles doubles;
        KivAppCrashRptNoticeDialog dialog(1101);
        // exec() below blocks until the dialog closes, so everything the user would do has to be
        // registered beforehand and runs while the dialog is up.
        whenModalShown<KivAppCrashRptNoticeDialog>([](KivAppCrashRptNoticeDialog *content, AppDialog *) {
            // The answer is prepared before the click that opens the file dialog. An empty path
            // stands for Cancel, after which the notice must stay on its first page with no export
            // running.
            answerFileDialog(QString());
            content->onBtnExportClicked();
            QCOMPARE(content->currentPage(), 0);
            QVERIFY(!content->exportTask()->isRunning());
            content->onBtnExitClicked();
        });
        QCOMPARE(dialog.exec(nullptr), 1);
        // exec() returns 1 here just as it does after a restart in the next test, so the caller
        // learns of the choice through needRestart() alone.
        QVERIFY(!dialog.needRestart());
    }

    void exportThenShowTheFile()
    {
        KitDoubles doubles;
        makeResources(2, 2, 1000);
        const QString zip = target.filePath(QStringLiteral("notice.zip"));
        KivAppCrashRptNoticeDialog dialog(1101);
        // Set before the click, so that the export packs the test's files and not those of an
        // installed program.
        dialog.exportTask()->setResourcesPath(resourcesPath());
        whenModalShown<KivAppCrashRptNoticeDialog>([zip](KivAppCrashRptNoticeDialog *content, AppDialog *host) {
            answerFileDialog(zip);
            content->onBtnExportClicked();
            QCOMPARE(content->currentPage(), 1);
            // Escape during the export leaves the dialog and the export alone.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            // sendEvent() delivers the key at once, while the export page is still current. A
            // posted key could arrive after the export had ended.
            QApplication::sendEvent(host, &escape);
            QVERIFY(host->isVisible());
            QTRY_COMPARE_WITH_TIMEOUT(content->currentPage(), 2, 10000);
            content->onBtnOpenFolderClicked();
            content->onBtnRestartClicked();
        });
        QCOMPARE(dialog.exec(nullptr), 1);
        QVERIFY(dialog.needRestart());
        QVERIFY(QFile::exists(zip));
        // The list holds exactly one path, so opening the folder asked the shower once. The shower
        // is shared by the whole run, so an earlier test that showed a file would break this
        // comparison.
        QCOMPARE(shower.shown, QStringList{zip});
    }

    void deletingDuringAnExportStopsIt()
    {
        // 800 files of 20000 bytes, 16 MB in all, keep the export busy long enough for the dialog
        // to be deleted in the middle of it.
        makeResources(400, 400, 20000);
        const QString zip = target.filePath(QStringLiteral("stopped.zip"));
        auto *dialog = new KivAppCrashRptNoticeDialog(1200);
        // Called by hand because exec() would block; the dialog has to be on the heap so that the
        // test can choose the moment of its destruction.
        dialog->onDialogShowing();
        dialog->exportTask()->setResourcesPath(resourcesPath());
        answerFileDialog(zip);
        dialog->onBtnExportClicked();
        // Without this check an export that had already ended, or had not begun, would make the
        // test meaningless.
        QVERIFY(dialog->exportTask()->isRunning());
        delete dialog;
        // Nothing waits between the delete and these checks, so the destructor itself has to end
        // the work and clear away both the partial zip and the work folder.
        QVERIFY(!QFile::exists(zip));
        QVERIFY(!QFileInfo::exists(resources.filePath(QStringLiteral("temp/stopped"))));
    }

    void screenshotOfTheNotice()
    {
        KitDoubles doubles;
        TestMainWindow main;
        KivAppCrashRptNoticeDialog dialog(1101);
        whenModalShown<KivAppCrashRptNoticeDialog>([&main](KivAppCrashRptNoticeDialog *content, AppDialog *host) {
            QTest::qWait(100);
            // Grabbing a window doesn't include other windows above it, so the dialog is grabbed
            // on its own and painted over the picture. With the main window at (100, 50) and the
            // dialog at (300, 200) it goes to (200, 150).
            QImage image = main.window.grab().toImage();
            QPainter painter(&image);
            painter.drawPixmap(host->geometry().topLeft() - main.window.geometry().topLeft(), host->grab());
            // The painter has to let go of the image before it is saved.
            painter.end();
            QVERIFY(image.save(KivTest::screenshotPath(QStringLiteral("crash_notice.png"))));
            content->onBtnExitClicked();
        });
        QCOMPARE(dialog.exec(&main.window), 1);
    }

    // The notice of a refused private folder, as a user reads it in a few scripts and directions:
    // the program's own box, the reason in the user's language, the path whole on one line.
    void screenshotsOfRefusedFolderNotice()
    {
        KitDoubles doubles;
        KivQtCommonLib::Platform::Refusal refusal;
        refusal.path = QStringLiteral("/home/someone/.cache/kiv-runtime-desk.32LnAawWsb");
        refusal.cause = KivQtCommonLib::Platform::Refusal::OpenToOthers;
        refusal.mode = 0777;
        refusal.text = QStringLiteral("runtime folder %1 has mode 0777: group and others must have no access").arg(refusal.path);
        const QStringList codes{"en", "ar", "ja", "ru"};
        for (const QString &code : codes) {
            QTranslator language;
            QVERIFY(language.load(QStringLiteral(":/i18n/TavrimelApp_%1.qm").arg(code)));
            QCoreApplication::installTranslator(&language);
            // The expected label is looked up while the language is installed, from the context
            // the message box uses, so the test needs no translated word of its own.
            const QString ok = QCoreApplication::translate("TavrimelApp::KivMessageBox", "ok");
            QString shown;
            QString button;
            int pathLines = 0;
            bool answered = false;
            // No main window, as at start: the host shows the box whole, at its notice width.
            bool placed = false;
            whenModalShown<KivMessageBox>([&](KivMessageBox *box, AppDialog *host) {
                QLabel *text = nullptr;
                for (QLabel *label : box->findChildren<QLabel *>()) {
                    // The variable's name is the same in every translation, which makes it a mark
                    // to find the right label by. Without a match, shown stays empty and the
                    // checks further down fail.
                    if (label->text().contains(QStringLiteral("XDG_RUNTIME_DIR")))
                        text = label;
                }
                if (text) {
                    shown = text->text();
                    pathLines = firstIsolateLines(text);
                }
                button = box->acceptButton()->text();
                host->grab().save(KivTest::screenshotPath(QStringLiteral("private_folder_refused_%1.png").arg(code)));
                box->onBtnAcceptClicked();
                // This runs after the accept click, when the host may already be hidden.
                // isVisibleTo() asks whether the box would show along with its host, where
                // isVisible() would give false. The box's rectangle is mapped to the host to prove
                // that no edge is cut off.
                placed = host->isAncestorOf(box) && box->isVisibleTo(host) && box->width() == 560
                    && host->rect().contains(QRect(box->mapTo(host, QPoint(0, 0)), box->size()));
                answered = true;
            });
            KivAppShellDialogs().notePrivateFileRefused(refusal);
            // The checks wait for the handler to finish and not merely for the box to appear, as
            // it sets answered last.
            QTRY_VERIFY_WITH_TIMEOUT(answered, 20000);
            QVERIFY2(placed, qPrintable(code));
            QCoreApplication::removeTranslator(&language);

            // Word joiners keep the path from breaking at its slashes and hyphens; isolates keep
            // it left to right in a right-to-left sentence.
            const QString plain = QString(shown).remove(QRegularExpression(QStringLiteral("[\\x{2060}\\x{2066}\\x{2069}]")));
            QVERIFY2(plain.contains(refusal.path) && plain.contains(QStringLiteral("0777")), qPrintable(shown));
            QCOMPARE(pathLines, 1);
            QCOMPARE(button, ok);
            const bool english = code == QLatin1String("en");
            // The equality works both ways: English must contain the sentence and the other
            // languages must not, which catches a translation that falls back to the English text.
            QVERIFY2(english == plain.contains(QStringLiteral("Other users have access")), qPrintable(code + shown));
            QVERIFY2(english || !plain.startsWith(QLatin1String("Tavrimel Hub cannot")), qPrintable(code));
        }
    }

    // A settings path too long for the notice gives up folders in its middle: its start and its
    // file name stay, whole on one line, in a left-to-right and a right-to-left language.
    void longSettingsPathKeepsItsStartAndFileName()
    {
        KitDoubles doubles;
        const QString start = QStringLiteral("/home/a-user-with-a-rather-long-login-name/");
        // These folders lie in the middle of the path and are what has to give way. They are kept
        // apart so the test can check that they are gone as a whole.
        const QString middle = QStringLiteral("installs/tavrimel-hub-nightly-build-2026-12-16/bundle/");
        const QString path = start + QStringLiteral("projects/lighting-at-home/") + middle
            + QStringLiteral("Resources/Configs/appsettings.kiv");
        for (const QString &code : {QStringLiteral("en"), QStringLiteral("ar")}) {
            QTranslator language;
            QVERIFY(language.load(QStringLiteral(":/i18n/TavrimelApp_%1.qm").arg(code)));
            QCoreApplication::installTranslator(&language);
            QString shown;
            int pathLines = 0;
            bool fits = false;
            whenModalShown<KivMessageBox>([&](KivMessageBox *box, AppDialog *host) {
                for (QLabel *label : box->findChildren<QLabel *>()) {
                    if (label->text().contains(QChar(0x2066))) {
                        shown = label->text();
                        pathLines = firstIsolateLines(label);
                        // One line isn't enough: the path must also be no wider than the label,
                        // and the label must lie within the box.
                        fits = firstIsolateFits(label)
                            && box->rect().contains(QRect(label->mapTo(box, QPoint(0, 0)), label->size()));
                    }
                }
                host->grab().save(KivTest::screenshotPath(QStringLiteral("settings_unreadable_long_path_%1.png").arg(code)));
                box->onBtnAcceptClicked();
            });
            // The results are read right after this call without waiting, so it must not return
            // before the box has been shown and answered.
            KivAppShellDialogs().showSettingsUnreadable(path);
            QCoreApplication::removeTranslator(&language);

            const QString plain = QString(shown).remove(QRegularExpression(QStringLiteral("[\\x{2060}\\x{2066}\\x{2069}]")));
            // The ellipsis stands directly before the file name, so even Resources/Configs is
            // dropped, while the start up to the login folder is still there.
            QVERIFY2(plain.contains(start) && plain.contains(QStringLiteral("\u2026/appsettings.kiv")), qPrintable(plain));
            QVERIFY2(!plain.contains(middle), qPrintable(plain));
            QCOMPARE(pathLines, 1);
            QVERIFY2(fits, qPrintable(code));
        }
    }

    // A port taken and freed ten times is one notice, its text replaced in place; OK closes it
    // and nothing else; a crash notice closes it and nothing opens over the crash notice, which
    // only its own buttons answer.
    void portNoticeIsOneAndNeverOverTheCrashNotice()
    {
        KitDoubles doubles;
        TestMainWindow main;
        KivAppShellDialogs dialogs;
        // The cause identifies the port and stays the same through all ten messages; just the text
        // differs. Notices are kept apart by this key and not by their wording.
        const QString cause = QStringLiteral("port/UDP/1982");
        const auto message = [](int taking) { return QStringLiteral("UDP port 1982 is held (%1)").arg(taking); };
        int shown = 0;
        QString lastText;
        bool answered = false;
        whenModalShown<KivMessageBox>([&](KivMessageBox *box, AppDialog *host) {
            ++shown;
            // Message 0 opened the box, and 1 to 9 arrive while it is up, which makes ten. Events
            // are processed after each so that a second box, if one were opened, would be there to
            // be counted.
            for (int taking = 1; taking < 10; ++taking) {
                dialogs.notePortTaken(cause, message(taking));
                QCoreApplication::processEvents();
            }
            QCOMPARE(openBoxes(), 1);
            lastText = boxText(box);
            host->grab().save(KivTest::screenshotPath(QStringLiteral("port_notice.png")));
            box->onBtnAcceptClicked();
            answered = true;
        });
        dialogs.notePortTaken(cause, message(0));
        QTRY_VERIFY_WITH_TIMEOUT(answered, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(openBoxes(), 0, 10000);
        QCOMPARE(shown, 1);
        QVERIFY2(lastText.contains(message(9)), qPrintable(lastText));
        // After OK the same cause stays quiet although its text is new. It is told again once
        // closePortNotices() has reported the port free, as portTakenAgainIsToldAgain() shows.
        dialogs.notePortTaken(cause, message(10));
        QCoreApplication::processEvents();
        QCOMPARE(openBoxes(), 0);

        // A notice up when the crash notice comes is closed; one told meanwhile is not shown.
        int crashShown = 0;
        // The type is written out because the lambda registers itself again by name, which an auto
        // variable can't do in its own initializer.
        std::function<void(KivAppCrashRptNoticeDialog *, AppDialog *)> onCrash =
            [&](KivAppCrashRptNoticeDialog *content, AppDialog *host) {
                ++crashShown;
                dialogs.notePortTaken(QStringLiteral("port/UDP/38003"), message(11));
                QCoreApplication::processEvents();
                // Covers both rules at once: the port box that was open before is gone, and the
                // message just sent for another port opened nothing.
                QCOMPARE(openBoxes(), 0);
                if (crashShown == 1) {
                    // Closed from outside: no answer, so it comes again.
                    whenModalShown<KivAppCrashRptNoticeDialog>(onCrash);
                    // The handler for the next showing is registered before this, as rejecting may
                    // bring the notice up again at once. The second round ends it with the restart
                    // button, so crashShown reaches 2.
                    host->reject();
                } else {
                    content->onBtnRestartClicked();
                }
            };
        bool restart = false;
        bool crashAnswered = false;
        whenModalShown<KivMessageBox>([&](KivMessageBox *, AppDialog *) {
            whenModalShown<KivAppCrashRptNoticeDialog>(onCrash);
            // Called from inside the port notice's handler, so that box is really open when the
            // crash notice comes. The call returns once a button has answered it, and true stands
            // for restart.
            restart = dialogs.runCrashNotice(1101);
            crashAnswered = true;
        });
        dialogs.notePortTaken(QStringLiteral("port/UDP/38002"), message(10));
        QTRY_VERIFY_WITH_TIMEOUT(crashAnswered, 20000);
        QCOMPARE(crashShown, 2);
        QVERIFY(restart);
        QTRY_COMPARE_WITH_TIMEOUT(openBoxes(), 0, 10000);
    }

    // The notice of the discovery port held by another program of the user, on the X screen: its
    // text spans the box and ends with its last words.
    void portNoticeWithoutHolderOnScreen()
    {
        KitDoubles doubles;
        TestMainWindow main;
        QVERIFY(QTest::qWaitForWindowExposed(&main.window));
        // Just the fields of a port without a known holder are filled in; the text is then made by
        // the same code the program uses, so the label can be found by exact comparison.
        KivAppPortCheck::Port port;
        port.number = KivAppPortCheck::DiscoveryPort;
        port.udp = true;
        port.use = KivAppPortCheck::Use::Discovery;
        const QString message = KivAppPortCheck::message(port);
        QVERIFY2(message.endsWith(QStringLiteral("once the port is free.")), qPrintable(message));
        QString layout;
        bool answered = false;
        whenModalShown<KivMessageBox>([&](KivMessageBox *box, AppDialog *host) {
            QLabel *text = nullptr;
            for (QLabel *label : box->findChildren<QLabel *>())
                text = label->text() == message ? label : text;
            if (text) {
                // The margins are taken off the box's width to get the space its content can fill.
                // The label must use all of it and be at least as high as its wrapped text needs.
                const QMargins margins = box->layout()->contentsMargins();
                // The measurements are written down first and replaced by "whole" when they are
                // right. A failing comparison then prints the numbers, and an empty text means
                // that no label had the message.
                layout = QStringLiteral("text %1 x %2 px, needs %3 x %4")
                             .arg(text->width())
                             .arg(text->height())
                             .arg(box->width() - margins.left() - margins.right())
                             .arg(text->heightForWidth(text->width()));
                if (text->width() == box->width() - margins.left() - margins.right()
                    && text->height() >= text->heightForWidth(text->width()))
                    layout = QStringLiteral("whole");
            }
            QVERIFY(QTest::qWaitForWindowExposed(host));
            // Window 0 is the whole screen, so the picture shows the notice as it stands there,
            // unlike grab(), which renders the widget by itself. The wait above makes sure it has
            // been shown.
            QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(
                KivTest::screenshotPath(QStringLiteral("port_notice_without_holder_screen.png"))));
            box->onBtnAcceptClicked();
            answered = true;
        });
        KivAppShellDialogs dialogs;
        dialogs.notePortTaken(KivAppPortCheck::causeKey(port), message);
        QTRY_VERIFY_WITH_TIMEOUT(answered, 20000);
        QCOMPARE(layout, QStringLiteral("whole"));
    }

    // A port freed closes its notice; taken again it is a new taking, told again, one box at a
    // time, whether the earlier box was answered or closed by the freeing.
    void portTakenAgainIsToldAgain()
    {
        KitDoubles doubles;
        TestMainWindow main;
        KivAppShellDialogs dialogs;
        const QString cause = QStringLiteral("port/UDP/1982");
        const auto message = [](int taking) { return QStringLiteral("UDP port 1982 is held (taking %1)").arg(taking); };
        // Taking 0 is closed by the freeing, taking 1 by OK with the freeing told afterwards, and
        // taking 2 follows that. Both ways of closing are thus followed by a new taking that has
        // to be shown.
        for (int taking = 0; taking < 3; ++taking) {
            // The middle taking is answered by OK, then the port is freed; the others are freed while shown.
            const bool answered = taking == 1;
            QString shownText;
            int openWhenShown = 0;
            whenModalShown<KivMessageBox>([&](KivMessageBox *box, AppDialog *) {
                shownText = boxText(box);
                openWhenShown = openBoxes();
                if (answered)
                    box->onBtnAcceptClicked();
                else
                    dialogs.closePortNotices();
            });
            dialogs.notePortTaken(cause, message(taking));
            // shownText stays empty until the handler runs, which makes it the sign that this
            // taking was told. The count taken inside the handler shows that the earlier box was
            // gone by then.
            QTRY_VERIFY2_WITH_TIMEOUT(!shownText.isEmpty(), qPrintable(QStringLiteral("no notice of taking %1").arg(taking)), 20000);
            QVERIFY2(shownText.contains(message(taking)), qPrintable(shownText));
            QCOMPARE(openWhenShown, 1);
            // The next round has to start with no box open, or its count of 1 would fail on a
            // leftover.
            QTRY_COMPARE_WITH_TIMEOUT(openBoxes(), 0, 10000);
            // OK alone leaves the cause known as told, so the freeing has to be reported here for
            // the next taking to count as new.
            if (answered)
                dialogs.closePortNotices();
        }
    }

    // Every language's title stays within the notice: a long one shrinks instead of being cut.
    void titleFitsInEveryLanguage()
    {
        const QStringList codes{"ar", "en", "es", "fr", "ja", "ko", "ru", "zh_CN", "zh_TW"};
        for (const QString &code : codes) {
            QTranslator language;
            QVERIFY(language.load(QStringLiteral(":/i18n/TavrimelApp_%1.qm").arg(code)));
            QCoreApplication::installTranslator(&language);
            // The texts are set while the language is installed. It is removed right after, so
            // what is measured below is what the constructor put there.
            KivAppCrashRptNoticeDialog notice(1101);
            QCoreApplication::removeTranslator(&language);
            QLabel *title = nullptr;
            for (QLabel *label : notice.findChildren<QLabel *>()) {
                // The number in brackets is the same in every language, so the title can be found
                // without knowing its translation.
                if (label->text().endsWith(QStringLiteral("[1101]")))
                    title = label;
            }
            QVERIFY2(title, qPrintable(code));
            // A style sheet's font is applied when a widget is polished, which otherwise happens
            // at its first showing. Measured before that, the title would be given in the default
            // font.
            title->ensurePolished();
            // The limit leaves 16 pixels at each side, 32 in all, of the dialog's fixed width. The
            // width is taken for the text on one line, as a title should not wrap.
            QVERIFY2(title->fontMetrics().horizontalAdvance(title->text()) <= notice.dialogSize().width() - 2 * 16,
                     qPrintable(code + QLatin1Char(':') + title->text()));
        }
    }

private:
    // A member and not a local of initTestCase(), because a translator drops out of the
    // application when it is destroyed.
    QTranslator translator;
    QTemporaryDir resources;
    QTemporaryDir target;
    // Keeps the paths it was asked to show for the whole run; exportThenShowTheFile() relies on
    // being the one test that adds to it.
    KivAppRecordingFileShower shower;
};

QTEST_MAIN(TestKivAppCrashRptNotice)

#include "tst_kivappcrashrptnotice.moc"
