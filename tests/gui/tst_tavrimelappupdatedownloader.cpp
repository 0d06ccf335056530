/*
 * Runs the update downloader and its dialog against a local test server and checks the file on
 * disk, the signals, the log and the warning text. A test sets the server's reply, starts a
 * download directly or through the dialog, and then looks at the download folder that the tests
 * share. Dialog tests queue their callbacks before calling exec, because exec blocks until one of
 * them, or a finished download, closes the dialog. Cases that need a full disk start this same
 * program again with a flag, which main handles before the test runner. The init slot clears the
 * request list and restores the plain reply before a test, so stalls set up by one do not reach
 * the next.
 */
#include "updatetestsupport.h"

#include "appshell/tavrimelappupdatedialog.h"
#include "appshell/tavrimelappotainfoframe.h"
#include "appshell/tavrimelappupdatedownloader.h"
#include "kivappcommon/kivappkittestsupport.h"
#include "kivappcommon/kivapppushbutton.h"
#include "kivappcommon/kivmessagebox.h"
#include "logcapture.h"

#include "screenshots.h"
#include "testfiles.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include <sched.h>
#include <sys/mount.h>

using namespace TavrimelApp;

namespace {

// The lines of a box's text; an Arabic line's direction marks are no part of what it says.
QStringList boxLines(KivMessageBox *box)
{
    // Starts empty and is replaced by the text of a word-wrapped label, so the last such label
    // found wins. A box without one gives a list holding one empty string, not an empty list.
    QString text;
    for (const QLabel *label : box->findChildren<QLabel *>())
        text = label->wordWrap() ? label->text() : text;
    // The removed characters open and close a right-to-left run. Left in, they would make an
    // Arabic line differ from the plain translation it is compared with.
    text.remove(QChar(0x2067)).remove(QChar(0x2069));
    return text.split(QLatin1Char('\n'));
}

// The box over the dialog as the screen shows it, saved under `name`; true when the box's text
// takes no more height than its label has.
bool saveBoxScreenshot(KivMessageBox *box, AppDialog *boxHost, AppDialog *dialogHost, const QString &name)
{
    // Picks the last word-wrapped label, by the same rule as boxLines, so the measured label is
    // the one whose lines are compared.
    QLabel *text = nullptr;
    for (QLabel *label : box->findChildren<QLabel *>())
        text = label->wordWrap() ? label : text;
    if (!text || !QTest::qWaitForWindowExposed(boxHost))
        return false;
    // Lets pending paint and layout events run first; the grab copies what is on the screen and
    // would otherwise show a half-drawn box.
    QApplication::processEvents();
    // The area spans both windows, since the box is a window of its own and may reach past the
    // dialog's edges.
    const QRect area = dialogHost->geometry().united(boxHost->geometry());
    const QImage image = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    // The wrapped text needs heightForWidth at the label's present width; if that is more than the
    // label's height, lines are cut off. The label must also lie inside the box. Either failure
    // gives false even though the picture has been saved.
    return image.save(KivTest::screenshotPath(name)) && text->heightForWidth(text->width()) <= text->height()
           && box->rect().contains(text->geometry());
}

using DialogStep = std::function<void(TavrimelAppUpdateDialog *)>;

// The plain step used when a test needs no fault brought about after the click.
void clickDownload(TavrimelAppUpdateDialog *content)
{
    content->onBtnDownloadClicked();
}

// Clicks Download in the update dialog of `info` (or runs `click`, which does and brings a fault
// about): the warning's lines when one came and after it the first page with its button ready for
// another try, else none. A named screenshot is taken of the warning.
QStringList downloadWarning(const TavrimelAppOtaInfo &info, const DialogStep &click = clickDownload,
                            const QString &screenshot = QString())
{
    TavrimelAppUpdateDialog dialog(info);
    QStringList lines;
    // Starts true when no screenshot is asked for, so that the final check then depends on the
    // dialog alone.
    bool shown = screenshot.isEmpty();
    bool offeredAgain = false;
    whenModalShown<TavrimelAppUpdateDialog>([&](TavrimelAppUpdateDialog *content, AppDialog *dialogHost) {
        // Queued before the click, because a refused download can raise its box while the click is
        // still running, and nobody would then be there to close it.
        whenModalShown<KivMessageBox>([&, content, dialogHost](KivMessageBox *box, AppDialog *boxHost) {
            // A box of another type is accepted as well but leaves the list empty, so the caller
            // sees that no warning came.
            if (box->type() == 1)
                lines = boxLines(box);
            if (!screenshot.isEmpty())
                shown = saveBoxScreenshot(box, boxHost, dialogHost, screenshot);
            // The screenshot and the lines are taken before this, while the box is still up.
            box->onBtnAcceptClicked();
            // Read from a zero timer and not right after the accept, so that this callback returns
            // first and the dialog can act on the closed box. With content as the context object,
            // the timer is dropped if the dialog goes away earlier.
            QTimer::singleShot(0, content, [&, content] {
                offeredAgain = content->currentPage() == 0 && content->updateButton()->isClickable();
                content->reject();
            });
        });
        click(content);
    });
    // Rejecting gives 0. A download that succeeds closes the dialog with 1, so a fault that did
    // not take effect ends here as an empty list.
    const bool closed = dialog.exec(nullptr) == 0;
    if (!shown)
        qWarning("the screenshot %s was not taken, or the box's text did not fit", qPrintable(screenshot));
    // All conditions fold into one result: a warning that came but left the button dead, or whose
    // picture failed, counts as no warning.
    return closed && offeredAgain && shown ? lines : QStringList();
}

bool downloadWarnsAndOffersAgain(const TavrimelAppOtaInfo &info)
{
    return !downloadWarning(info).isEmpty();
}

// Makes 300000 bytes in a fixed pattern: 0, 7, 14 and so on, with byte 36 being 252 % 251 = 1. The
// pattern repeats after 251 bytes, which shares no factor with usual block sizes, so a lost or
// swapped block changes the content. The size is well above the 1000-byte stall and the 4096-byte
// write limit used below.
QByteArray installerBytes()
{
    QByteArray bytes;
    for (int i = 0; i < 300000; ++i)
        bytes.append(static_cast<char>(i * 7 % 251));
    return bytes;
}

// Gives lower-case hex; verifiedDownloadKeepsTheFile turns it to upper case to show that the
// comparison ignores case.
QString md5Of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

// This is 262144 bytes. installerNeedingMoreRoom asks for one byte more, the smallest need that
// cannot fit.
constexpr qint64 NoRoomBytes = 256 * 1024;

// Puts a file system of NoRoomBytes of its own at the data home, seen by this process alone.
bool mountNoRoomHome()
{
    // The data home must be set and exist as a folder by now, since it is the mount point.
    const QByteArray home = qgetenv("XDG_DATA_HOME");
    const QByteArray options = "size=" + QByteArray::number(NoRoomBytes) + ",mode=0700";
    // The order matters. The process first gets its own mount namespace, then marks the whole tree
    // private so that nothing spreads back to the system, and only then mounts. A step that fails
    // stops the chain, and perror reports its error. The mount goes away with the namespace when
    // the process ends, so nothing unmounts it.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || mount("tmpfs", home.constData(), "tmpfs", 0, options.constData()) != 0) {
        std::perror("no room: a private tmpfs needs root");
        return false;
    }
    return true;
}

// A record that is acceptable in all but its size, 262145 bytes, so that the lack of room is what
// refuses it. Both child modes use it.
TavrimelAppOtaInfo installerNeedingMoreRoom()
{
    TavrimelAppOtaInfo info;
    // Nothing may be asked of this address: the refusal comes first.
    info.path = QStringLiteral("https://127.0.0.1:1/files/setup.exe");
    info.md5 = md5Of("setup");
    info.fileSize = NoRoomBytes + 1;
    return info;
}

// On a file system of NoRoomBytes of its own as the data home, starts the download of an
// installer that needs more. Prints whether it started, whether the download folder holds a
// file, and the number of "not enough free space" lines.
int downloadWithoutRoom()
{
    // Mounted before anything is written to the data home, since files put there earlier would be
    // hidden under the new file system. Exit codes 2 and 3 tell the parent which preparation
    // failed.
    if (!mountNoRoomHome())
        return 2;
    LogCapture log;
    if (!log.start())
        return 3;
    TavrimelAppUpdateDownloader downloader;
    const TavrimelAppOtaInfo info = installerNeedingMoreRoom();
    const bool started = downloader.startDownload(info.path, info.md5, info.fileSize);
    // A folder that was created but left empty does not count as written.
    const bool written = QDir(getDownloadPath()).exists() && !QDir(getDownloadPath()).isEmpty();
    // The expected line is "0 0 1": not started, no file, one error logged.
    // noRoomRefusesTheDownload compares it exactly, so other output on this stream would break
    // that test.
    std::printf("%d %d %d\n", started, written, log.count(QStringLiteral("not enough free space"), QtLog::LevelError));
    return 0;
}

// The same in the update dialog, in the language KIV_TEST_LANG names: prints the warning's lines,
// one a line, and saves a screenshot of it named after the language.
int dialogWithoutRoom()
{
    if (!mountNoRoomHome())
        return 2;
    initAppFont();
    // An unset variable reads as 0, so the parent has to pass a language; the tests pass 1033 for
    // English and 1025 for Arabic.
    const int langId = qEnvironmentVariableIntValue("KIV_TEST_LANG");
    // Has to stay alive until the warning has been shown, as the texts are looked up while the
    // dialog runs.
    ShownAppLanguage language(langId);
    if (!language.loaded())
        return 3;
    // An empty list prints nothing and still exits with 0. The parent notices by the number of
    // lines it reads, not by the exit code.
    const QStringList lines = downloadWarning(
        installerNeedingMoreRoom(), clickDownload, QStringLiteral("update_failed_no_room_%1.png").arg(getAppLangCode(langId)));
    for (const QString &line : lines)
        std::printf("%s\n", line.toUtf8().constData());
    return 0;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for its namesake. The tests share one download folder that no common step
// empties, so a test may find the installer an earlier one kept.
class TestTavrimelAppUpdateDownloader : public QObject
{
    Q_OBJECT

    // A version from the server holding markup shows as its text in the dialog's heading.
    void markupVersionIsShownAsText()
    {
        fixture.setCheckReply({{"valid", 1},
                               {"version", "<img src=\"nothing.png\" width=\"30000\" height=\"30000\">"},
                               {"digitalVersion", 20400},
                               {"description", "<a href=\"https://example.invalid/\">notes</a>"}});
        QVERIFY(fixture.useUpdateUrl(fixture.server.url(QString())));
        QVERIFY(runUpdateCheck());
        KitDoubles doubles;
        TestMainWindow main;
        TavrimelAppUpdateDialog dialog(getTavrimelAppUpdater()->getInfo());
        QStringList richLabels;
        bool headingFound = false;
        whenModalShown<TavrimelAppUpdateDialog>([&](TavrimelAppUpdateDialog *content, AppDialog *host) {
            for (const QLabel *label : host->findChildren<QLabel *>()) {
                if (!label->text().contains(QStringLiteral("<img")) && !label->text().contains(QStringLiteral("<a href")))
                    continue;
                headingFound = headingFound || label->text().contains(QStringLiteral("nothing.png"));
                if (label->textFormat() != Qt::PlainText)
                    richLabels << label->text();
            }
            content->reject();
        });
        QCOMPARE(dialog.exec(&main.window), 0);
        QVERIFY(headingFound);
        QVERIFY2(richLabels.isEmpty(), qPrintable(richLabels.join(QLatin1Char('\n'))));
    }

private:
    // The warning of the update dialog when a download meets `fault`.
    QStringList faultyDownloadWarning(const QString &fault)
    {
        // Starts from a record that would download without trouble, and the branches spoil one
        // thing in it. An unknown fault name therefore leads to a successful download and an empty
        // list, which fails the caller's comparison.
        TavrimelAppOtaInfo info;
        info.path = fixture.server.url(QStringLiteral("/files/setup.exe"));
        info.md5 = md5Of(installer);
        info.fileSize = installer.size();
        DialogStep click = clickDownload;
        // Declared out here because the limit is set inside the click but must hold until the
        // write has failed and the warning has been read.
        std::unique_ptr<KivTest::FileSizeLimit> limit;
        const QString folder = getDownloadPath();
        if (fault == QLatin1String("http")) {
            // Points at the port of the running server, so the refusal cannot be blamed on an
            // address where nobody listens.
            info.path = QStringLiteral("http://127.0.0.1:%1/files/setup.exe").arg(fixture.server.serverPort());
        } else if (fault == QLatin1String("size 0")) {
            info.fileSize = 0;
        } else if (fault == QLatin1String("size 2^31-1")) {
            info.fileSize = 2147483647;
        } else if (fault == QLatin1String("folder is a file")) {
            // The folder has to go before a file can take its name. The message returned on
            // failure then shows up in the caller's comparison, in place of an unexplained empty
            // list.
            if (!QDir(folder).removeRecursively() || !KivTest::writeFile(folder, "not a folder"))
                return {QStringLiteral("the download folder could not be replaced by a file")};
        } else if (fault == QLatin1String("write refused")) {
            // The server stops after 1000 bytes, which gives a fixed moment to act. Once those
            // bytes are on disk the limit is set to 4096 and the server goes on, so the write that
            // would carry the file past 4096 bytes is the one refused.
            serveInstaller(true, 1000);
            click = [this, &limit](TavrimelAppUpdateDialog *content) {
                content->onBtnDownloadClicked();
                QTRY_COMPARE(QFileInfo(downloadedPath()).size(), qint64(1000));
                limit = std::make_unique<KivTest::FileSizeLimit>(4096);
                fixture.server.resumeStalled();
            };
        } else if (fault == QLatin1String("connection dropped")) {
            // The reply announces 300000 bytes and stops at 1000. Waiting for them on disk makes
            // sure the connection drops in the middle of the body and not before the reply.
            serveInstaller(true, 1000);
            click = [this](TavrimelAppUpdateDialog *content) {
                content->onBtnDownloadClicked();
                QTRY_COMPARE(QFileInfo(downloadedPath()).size(), qint64(1000));
                fixture.server.dropConnections();
            };
        } else if (fault == QLatin1String("stalled")) {
            serveInstaller(true, 1000);
            click = [](TavrimelAppUpdateDialog *content) {
                // Set before the click, because the click starts the download. The values are
                // small to keep the test short.
                content->downloader()->setStallTimings(20, 200);
                content->onBtnDownloadClicked();
            };
        } else if (fault == QLatin1String("not found")) {
            info.path = fixture.server.url(QStringLiteral("/files/missing.exe"));
        } else if (fault == QLatin1String("wrong md5")) {
            info.md5 = md5Of("something else");
        } else if (fault == QLatin1String("more than announced")) {
            // The server still sends all 300000 bytes, and the MD5 is that of the whole file, so
            // the size is the one thing that disagrees.
            info.fileSize = 1000;
        }
        const QStringList lines = downloadWarning(info, click);
        // Lifted as soon as the warning is in, so that later writes of this process are not cut
        // short.
        limit.reset();
        // Replies still held by a stall are closed here, so that they do not linger into the next
        // test.
        fixture.server.dropConnections();
        // Frees the name again; later downloads need a folder there.
        if (fault == QLatin1String("folder is a file"))
            QFile::remove(folder);
        return lines;
    }

    // The file takes the last part of the address as its name, so this matches addresses ending in
    // setup.exe.
    QString downloadedPath() const { return QDir(getDownloadPath()).filePath(QStringLiteral("setup.exe")); }

    // Runs one download to its end; the finished flag, or false when it never finished.
    bool download(TavrimelAppUpdateDownloader &downloader, const QString &md5, qint64 size, QList<int> *progress = nullptr)
    {
        // Both spies are set up before the start, so that progress sent from within startDownload
        // is recorded too.
        QSignalSpy finished(&downloader, &TavrimelAppUpdateDownloader::downloadFinished);
        QSignalSpy updates(&downloader, &TavrimelAppUpdateDownloader::progressUpdate);
        if (!downloader.startDownload(fixture.server.url(QStringLiteral("/files/setup.exe")), md5, size))
            return false;
        // The wait counts signals that arrive after it begins, so it relies on startDownload
        // returning before the download finishes. The limit is 10 seconds.
        if (!finished.wait(10000))
            return false;
        // Copied after the end, so the list is complete. A download that was refused or never
        // finished leaves it untouched.
        if (progress) {
            for (const QList<QVariant> &args : qAsConst(updates))
                progress->append(args.first().toInt());
        }
        return finished.first().first().toBool();
    }

    // With stallAfter at -1 the reply is sent in one go. With 1000 the server holds back after
    // that many bytes until resumeStalled or dropConnections is called. The reply stays in force
    // until the next call.
    void serveInstaller(bool sendLength = true, int stallAfter = -1)
    {
        fixture.server.setReply("/files/setup.exe", {200, installer, sendLength, false, stallAfter});
    }

private slots:
    void initTestCase()
    {
        initAppFont();
        // The warnings are compared with English sentences, so this translation has to be in place
        // before a dialog is built.
        QVERIFY(translator.load(QStringLiteral(":/i18n/TavrimelApp_en.qm")));
        QCoreApplication::installTranslator(&translator);
        QVERIFY(fixture.start());
        QVERIFY(log.start());
        installer = installerBytes();
    }

    // Runs before each test row. Tests that expect one request, or none, rely on the list being
    // empty here.
    void init()
    {
        fixture.server.requests.clear();
        serveInstaller();
    }

    void verifiedDownloadKeepsTheFile()
    {
        TavrimelAppUpdateDownloader downloader;
        QList<int> progress;
        // The upper-case MD5 must match as well, since a record may carry its hex digits in either
        // case.
        QVERIFY(download(downloader, md5Of(installer).toUpper(), installer.size(), &progress));
        QCOMPARE(downloader.getFilePath(), downloadedPath());
        QCOMPARE(KivTest::readFile(downloadedPath()), installer);
        QCOMPARE(progress.first(), 0);
        QCOMPARE(progress.last(), 100);
        QVERIFY(!downloader.isDownloading());
    }

    void failedChecksDeleteTheFile_data()
    {
        QTest::addColumn<QString>("md5");
        QTest::addColumn<qint64>("size");
        // The rows fail one check at a time: 300001 bytes announced with the right MD5, then the
        // right size with another MD5. The last row shows that leaving the MD5 empty does not
        // switch off the size check.
        QTest::newRow("size") << md5Of(installerBytes()) << qint64(installerBytes().size() + 1);
        QTest::newRow("md5") << md5Of("something else") << qint64(installerBytes().size());
        QTest::newRow("empty md5, wrong size") << QString() << qint64(installerBytes().size() + 1);
    }

    void failedChecksDeleteTheFile()
    {
        QFETCH(QString, md5);
        QFETCH(qint64, size);
        TavrimelAppUpdateDownloader downloader;
        QList<int> progress;
        QVERIFY(!download(downloader, md5, size, &progress));
        QVERIFY(!QFile::exists(downloadedPath()));
        // After a failed check the progress goes back to 0 and does not stay at the last
        // percentage reached.
        QCOMPARE(progress.last(), 0);
    }

    // A record without an MD5 takes any file of the announced size.
    void emptyMd5ChecksTheSizeAlone()
    {
        TavrimelAppUpdateDownloader downloader;
        QVERIFY(download(downloader, QString(), installer.size()));
        QCOMPARE(KivTest::readFile(downloadedPath()), installer);
    }

    void progressWithoutTotalUsesTheRecordSize()
    {
        // Without a length Qt reports -1 as the total. A percentage worked out from that would be
        // negative, which the range check below catches; with the record's size, 150000 of 300000
        // bytes is 50.
        serveInstaller(false);
        TavrimelAppUpdateDownloader downloader;
        QList<int> progress;
        QVERIFY(download(downloader, md5Of(installer), installer.size(), &progress));
        for (int value : qAsConst(progress))
            QVERIFY(value >= 0 && value <= 100);
        QCOMPARE(progress.last(), 100);
    }

    void moreDataThanAnnouncedIsRefused()
    {
        TavrimelAppUpdateDownloader downloader;
        // The MD5 is right for the whole 300000 bytes, so the announced 1000 is what makes this
        // fail.
        QVERIFY(!download(downloader, md5Of(installer), 1000));
        QVERIFY(!QFile::exists(downloadedPath()));
    }

    // A size past the bound is refused before anything is asked or written, and the dialog says
    // the update failed.
    void sizesPastTheBoundAreRefusedBeforeAnyByte_data()
    {
        // The rows lie on both sides of the allowed range: one past the upper bound, the largest
        // 32-bit signed value, zero and a negative number.
        QTest::addColumn<qint64>("size");
        QTest::newRow("bound + 1") << TavrimelAppOtaInfo::MaxFileSize + 1;
        QTest::newRow("2^31-1") << qint64(2147483647);
        QTest::newRow("0") << qint64(0);
        QTest::newRow("-5") << qint64(-5);
    }

    void sizesPastTheBoundAreRefusedBeforeAnyByte()
    {
        QFETCH(qint64, size);
        log.clear();
        TavrimelAppUpdateDownloader downloader;
        QVERIFY(!downloader.startDownload(fixture.server.url(QStringLiteral("/files/setup.exe")), md5Of(installer), size));
        QVERIFY(!downloader.isDownloading());
        // No file may be there beforehand for this to mean anything;
        // moreDataThanAnnouncedIsRefused, which runs just before, ends with the file gone.
        QVERIFY(!QFile::exists(downloadedPath()));
        // Counted before the dialog below tries the same size, as that attempt could log the line
        // again.
        QCOMPARE(log.count(QStringLiteral("size[%1] not from 1 to %2").arg(size).arg(TavrimelAppOtaInfo::MaxFileSize),
                           QtLog::LevelError),
                 1);

        TavrimelAppOtaInfo info;
        info.path = fixture.server.url(QStringLiteral("/files/setup.exe"));
        info.md5 = md5Of(installer);
        info.fileSize = size;
        QVERIFY(downloadWarnsAndOffersAgain(info));
        // Checked after both attempts, so it covers the direct start and the dialog.
        QVERIFY(fixture.server.requests.isEmpty());
        QVERIFY(!QFile::exists(downloadedPath()));
    }

    // A write the disk refuses ends the download there: the part file goes, the failure is
    // logged, and the rest of the reply is not waited for.
    void failedWriteEndsTheDownload()
    {
        serveInstaller(true, 1000);
        log.clear();
        TavrimelAppUpdateDownloader downloader;
        QSignalSpy finished(&downloader, &TavrimelAppUpdateDownloader::downloadFinished);
        QVERIFY(downloader.startDownload(fixture.server.url(QStringLiteral("/files/setup.exe")), md5Of(installer),
                                         installer.size()));
        // Waits until the first 1000 bytes have reached the disk, so that the limit meets a
        // download already under way.
        QTRY_COMPARE(QFileInfo(downloadedPath()).size(), qint64(1000));
        {
            // The braces end the limit before the checks that follow. Of the 299000 bytes still to
            // come, the file can take 3096 before a write fails.
            KivTest::FileSizeLimit limit(4096);
            fixture.server.resumeStalled();
            QVERIFY2(finished.wait(10000), "the download did not end within 10 s of the failed write");
        }
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(!downloader.isDownloading());
        QVERIFY(!QFile::exists(downloadedPath()));
        QCOMPARE(log.count(QStringLiteral("write file failed [%1]").arg(downloadedPath()), QtLog::LevelError), 1);
        // The cut-off file is also shorter than announced, but the cause must be logged as the
        // failed write and not as a wrong size.
        QCOMPARE(log.count(QStringLiteral("filesize error"), QtLog::LevelError), 0);
    }

    // Without room for the announced size the download does not start.
    void noRoomRefusesTheDownload()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QByteArray output;
        // Needs a process of its own, because the small file system is mounted over the data home
        // and would hide the folder the other tests use.
        QVERIFY(KivTest::runSelfAsChild(QStringLiteral("--download-without-room"), home.path(), &output));
        QCOMPARE(output, QByteArray("0 0 1\n"));
    }

    void stallEndsTheDownload()
    {
        serveInstaller(true, 1000);
        TavrimelAppUpdateDownloader downloader;
        downloader.setStallTimings(50, 300);
        QVERIFY(!download(downloader, md5Of(installer), installer.size()));
        // The helper also gives false when its 10 seconds run out, but the partial file would then
        // still be there. Its absence shows that the downloader gave up by itself.
        QVERIFY(!QFile::exists(downloadedPath()));
        fixture.server.dropConnections();
    }

    void cancelDeletesThePartialFile()
    {
        serveInstaller(true, 1000);
        TavrimelAppUpdateDownloader downloader;
        QVERIFY(downloader.startDownload(fixture.server.url(QStringLiteral("/files/setup.exe")), md5Of(installer),
                                         installer.size()));
        QTRY_VERIFY(QFileInfo(downloadedPath()).size() > 0 || QFile::exists(downloadedPath()));
        // Waits for the request to arrive, so that the cancel hits a running transfer and not one
        // still connecting.
        QTRY_COMPARE(fixture.server.requests.size(), 1);
        downloader.cancelDownload();
        // No events are processed between the cancel and these checks, so the state and the file
        // must be settled when cancelDownload returns.
        QVERIFY(!downloader.isDownloading());
        QVERIFY(!QFile::exists(downloadedPath()));
        fixture.server.dropConnections();
    }

    void leftoverInstallerIsReplaced()
    {
        QVERIFY(KivTest::writeFile(downloadedPath(), "old"));
        // A second file with another name shows that the start clears the whole folder, not just
        // the name it is about to use.
        QVERIFY(KivTest::writeFile(QDir(getDownloadPath()).filePath(QStringLiteral("other.bin")), "x"));
        TavrimelAppUpdateDownloader downloader;
        QVERIFY(download(downloader, md5Of(installer), installer.size()));
        QCOMPARE(downloader.getFilePath(), downloadedPath());
        QVERIFY(!QFile::exists(QDir(getDownloadPath()).filePath(QStringLiteral("other.bin"))));
    }

    // A pipe at the installer's name never holds the start: the name is freed as a leftover's is,
    // and one put there after that is refused by the open itself.
    void pipeAtTheInstallersNameDoesNotHoldTheStart()
    {
        // The name must be free before the pipe can be made there.
        QFile::remove(downloadedPath());
        QVERIFY(KivTest::makeOtherEntry(downloadedPath(), QStringLiteral("pipe")));
        TavrimelAppUpdateDownloader downloader;
        // Kept apart from the helper's result: that one says the call came back in time, this one
        // that the download succeeded.
        bool downloaded = false;
        QVERIFY2(KivTest::returnsWithoutWriter(downloadedPath(),
                                               [&] { downloaded = download(downloader, md5Of(installer), installer.size()); }),
                 "the download waited on the pipe at the installer's name");
        QVERIFY(downloaded);
        QCOMPARE(KivTest::readFile(downloadedPath()), installer);
    }

    void badAddressesAreRefused_data()
    {
        QTest::addColumn<QString>("path");
        // Neither address ends in a usable file name: one ends in "..", which joined to the
        // download folder would mean its parent, and the other in nothing.
        QTest::newRow("dot dot") << QStringLiteral("/files/..");
        QTest::newRow("folder") << QStringLiteral("/files/");
    }

    void badAddressesAreRefused()
    {
        QFETCH(QString, path);
        TavrimelAppUpdateDownloader downloader;
        QVERIFY(!downloader.startDownload(fixture.server.url(path), md5Of(installer), installer.size()));
        QVERIFY(!downloader.startDownload(
            QStringLiteral("http://127.0.0.1:%1/files/setup.exe").arg(fixture.server.serverPort()), md5Of(installer),
            installer.size()));
        QVERIFY(!downloader.isDownloading());
        // Gives a request sent by mistake time to arrive. Without the pause the list would be
        // empty whether or not something had been sent.
        QTest::qWait(50);
        QVERIFY(fixture.server.requests.isEmpty());
    }

    void dialogDownloadsOnceAndHandsTheInstallerOver()
    {
        TavrimelAppOtaInfo info;
        info.version = QStringLiteral("1.3.2");
        info.digitalVersion = 20400;
        info.path = fixture.server.url(QStringLiteral("/files/setup.exe"));
        info.md5 = md5Of(installer);
        info.fileSize = installer.size();
        TavrimelAppUpdateDialog dialog(info);
        // The callback does not close the dialog; the finished download does, which is why exec
        // returns 1. The second click comes while the first download runs and must not cause a
        // second request.
        whenModalShown<TavrimelAppUpdateDialog>([](TavrimelAppUpdateDialog *content, AppDialog *) {
            content->onBtnDownloadClicked();
            content->onBtnDownloadClicked();
            QVERIFY(!content->updateButton()->isClickable());
            QCOMPARE(content->currentPage(), 1);
        });
        QCOMPARE(dialog.exec(nullptr), 1);
        clearAppExit();
        QCOMPARE(fixture.server.requests.size(), 1);
        QCOMPARE(getUpdateAppPath(), downloadedPath());
        QVERIFY(QFile::exists(downloadedPath()));
    }

    void dialogFailureWarnsAndOffersAgain()
    {
        TavrimelAppOtaInfo info;
        info.path = fixture.server.url(QStringLiteral("/files/setup.exe"));
        // The size is right, so the download runs to its end and fails at the MD5 check.
        info.md5 = md5Of("wrong");
        info.fileSize = installer.size();
        QVERIFY(downloadWarnsAndOffersAgain(info));
    }

    // The warning keeps its general word and adds on a second line the cause the downloader knows.
    void warningSaysWhy_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("cause");
        // Shared by the dropped, stalled and not-found rows: the causes differ, but the user is
        // told the same. The MD5 and size mismatches share the next text in the same way.
        const QString broken = QStringLiteral("The download from the update server did not complete.");
        const QString mismatch = QStringLiteral("The downloaded file does not match the announced update.");
        QTest::newRow("plain http") << "http" << "The update's download address is not valid.";
        QTest::newRow("size 0") << "size 0" << "The update's announced size, 0 bytes, is not between 1 byte and 512 MB.";
        QTest::newRow("size 2^31-1") << "size 2^31-1"
                                     << "The update's announced size, 2,147,483,647 bytes, is not between 1 byte and "
                                        "512 MB.";
        // The two figures come from 262145 bytes needed and at most 262144 free; one decimal is
        // enough to show them apart.
        QTest::newRow("no room") << "no room"
                                 << "Not enough free space in the download folder: 0.3 MB needed, 0.2 MB free.";
        QTest::newRow("download folder is a file") << "folder is a file" << "The download folder cannot be written to.";
        QTest::newRow("write refused") << "write refused" << "Writing the update to the download folder failed.";
        QTest::newRow("connection dropped") << "connection dropped" << broken;
        QTest::newRow("stalled") << "stalled" << broken;
        QTest::newRow("not found") << "not found" << broken;
        QTest::newRow("wrong md5") << "wrong md5" << mismatch;
        QTest::newRow("more than announced") << "more than announced" << mismatch;
    }

    void warningSaysWhy()
    {
        QFETCH(QString, fault);
        QFETCH(QString, cause);
        QStringList lines;
        // This fault needs the small file system and so runs in a child process; the others run
        // here, in the language installed by initTestCase.
        if (fault == QLatin1String("no room")) {
            QTemporaryDir home;
            QVERIFY(home.isValid());
            QByteArray output;
            QProcessEnvironment english;
            english.insert(QStringLiteral("KIV_TEST_LANG"), QStringLiteral("1033"));
            QVERIFY(KivTest::runSelfAsChild(QStringLiteral("--dialog-without-room"), home.path(), &output, english));
            // Skipping empty parts drops the piece after the last line break, leaving exactly the
            // printed lines.
            lines = QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        } else {
            lines = faultyDownloadWarning(fault);
        }
        // Comparing the whole list also rules out a third line or a warning without a cause.
        QCOMPARE(lines, QStringList({QStringLiteral("The update failed. Please try again."), cause}));
        QVERIFY(!QFile::exists(downloadedPath()));
    }

    // The box of a download refused for want of room, in English and in Arabic: read in
    // build-test/screenshots/update_failed_no_room_*.png. The Arabic text is the translation, its
    // figures in the language's own digits.
    void noRoomWarningScreenshots_data()
    {
        QTest::addColumn<int>("langId");
        QTest::addColumn<QString>("cause");
        QTest::newRow("English") << 1033 << "Not enough free space in the download folder: 0.3 MB needed, 0.2 MB free.";
        QTest::newRow("Arabic") << 1025
                                << QString::fromUtf8("لا توجد مساحة خالية كافية في مجلد التنزيل: المطلوب ٠٫٣ ميغابايت، "
                                                     "والمتاح ٠٫٢ ميغابايت.");
    }

    void noRoomWarningScreenshots()
    {
        QFETCH(int, langId);
        QFETCH(QString, cause);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment language;
        language.insert(QStringLiteral("KIV_TEST_LANG"), QString::number(langId));
        QByteArray output;
        QVERIFY(KivTest::runSelfAsChild(QStringLiteral("--dialog-without-room"), home.path(), &output, language));
        const QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Guards the access to the second line. The child prints nothing when the picture was not
        // saved or the text did not fit its label, so this check covers those cases too.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(1), cause);
    }

    void closingDuringDownloadAsks()
    {
        // The stall keeps the download running for as long as the questions are being answered.
        serveInstaller(true, 1000);
        TavrimelAppOtaInfo info;
        info.path = fixture.server.url(QStringLiteral("/files/setup.exe"));
        info.md5 = md5Of(installer);
        info.fileSize = installer.size();
        TavrimelAppUpdateDialog dialog(info);
        int questions = 0;
        whenModalShown<TavrimelAppUpdateDialog>([&questions](TavrimelAppUpdateDialog *content, AppDialog *) {
            content->onBtnDownloadClicked();
            // Queued before reject is called, since the question opens from within that call.
            // Declining it must leave the download running.
            whenModalShown<KivMessageBox>([&questions, content](KivMessageBox *box, AppDialog *) {
                ++questions;
                box->onBtnRejectClicked();
                // The second attempt to close waits for a zero timer, so that this callback
                // returns and the first question can go away before another is asked.
                QTimer::singleShot(0, content, [&questions, content] {
                    QVERIFY(content->downloader()->isDownloading());
                    whenModalShown<KivMessageBox>([&questions](KivMessageBox *box, AppDialog *) {
                        ++questions;
                        // Agreeing this time cancels the download and closes the dialog, so exec
                        // gives 0 and the partial file is gone.
                        box->onBtnAcceptClicked();
                    });
                    content->reject();
                });
            });
            content->reject();
        });
        QCOMPARE(dialog.exec(nullptr), 0);
        QCOMPARE(questions, 2);
        QVERIFY(!dialog.downloader()->isDownloading());
        QVERIFY(!QFile::exists(downloadedPath()));
        fixture.server.dropConnections();
    }

    void screenshotWithNotes()
    {
        fixture.setCheckReply({{"valid", 1},
                               {"version", "1.3.2"},
                               {"digitalVersion", 20400},
                               {"description", "Scenes start faster after a restart\nNew colour flows for the desk "
                                               "lamp, with smoother steps between colours\nFixes for lights that "
                                               "dropped off the network"}});
        QVERIFY(fixture.useUpdateUrl(fixture.server.url(QString())));
        QVERIFY(runUpdateCheck());
        // The run manager's state of a shown main window: without it the host sits centred on the screen.
        KitDoubles doubles;
        TestMainWindow main;
        TavrimelAppUpdateDialog dialog(getTavrimelAppUpdater()->getInfo());
        QRect frame;
        // Starts at a value that cannot equal wantedHeight, so a callback that leaves early
        // because a widget was not found fails the comparison below.
        int notesHeight = -1;
        int wantedHeight = 0;
        int drawnHeight = 0;
        bool notesFitWidth = false;
        whenModalShown<TavrimelAppUpdateDialog>([&](TavrimelAppUpdateDialog *content, AppDialog *host) {
            // Lets the layout settle before sizes and positions are read.
            QTest::qWait(100);
            // Measured from the main window's corner, so the expected position does not depend on
            // where the window sits on the screen.
            frame = QRect(host->dialogFrame()->mapToGlobal(QPoint(0, 0)) - main.window.geometry().topLeft(),
                          host->dialogFrame()->size());
            const auto *notes = content->findChild<TavrimelAppOtaInfoFrame *>();
            const QScrollArea *area = content->findChild<QScrollArea *>();
            if (!notes || !area) {
                content->reject();
                return;
            }
            const TavrimelAppOtaInfoView *view = notes->view();
            const int h = view->lineHeight();
            // One line height to start with, then note.second + 1 line heights for a note. With a
            // height of 20 and values 1, 2 and 1 that is 20 + 40 + 60 + 40 = 160.
            drawnHeight = h;
            for (const auto &note : view->notes())
                drawnHeight += (note.second + 1) * h;
            // One more line height is left below the notes, 180 in that example, unless the frame
            // around them is taller.
            wantedHeight = std::max(drawnHeight + h, notes->height());
            notesHeight = view->height();
            notesFitWidth = view->width() <= area->viewport()->width();
            // A grab of the main window does not contain the dialog, which is a window of its own,
            // so the two are painted into one picture at their real offset.
            QImage image = main.window.grab().toImage();
            QPainter painter(&image);
            painter.drawPixmap(host->geometry().topLeft() - main.window.geometry().topLeft(), host->grab());
            // Ends the painting before the image is saved.
            painter.end();
            QVERIFY(image.save(KivTest::screenshotPath(QStringLiteral("update_dialog.png"))));
            content->reject();
        });
        QCOMPARE(dialog.exec(&main.window), 0);
        // The dialog frame must be centred in the 1200 by 800 window: (1200 - 608) / 2 = 296 and
        // (800 - 549) / 2 = 125, the half pixel being dropped by integer division.
        QCOMPARE(frame, QRect((1200 - 608) / 2, (800 - 549) / 2, 608, 549));
        // The notes view is as high as the frame at least, and every note lies inside it.
        QCOMPARE(notesHeight, wantedHeight);
        QVERIFY(drawnHeight <= notesHeight);
        QVERIFY(notesFitWidth);
    }

private:
    // Installing a translator does not hand over ownership, so it is a member and lives as long as
    // the tests do.
    QTranslator translator;
    LogCapture log;
    UpdateServerFixture fixture;
    // Built once in initTestCase; both the served body and the file expected on disk.
    QByteArray installer;
};

// The child flags are looked at first, so they never reach the test runner as unknown arguments.
// The download alone needs no widgets and runs under a QCoreApplication, while the dialog needs a
// full QApplication. The returned code becomes the child's exit code.
int main(int argc, char **argv)
{
    if (argc > 1 && QByteArray(argv[1]) == "--download-without-room") {
        QCoreApplication app(argc, argv);
        return downloadWithoutRoom();
    }
    if (argc > 1 && QByteArray(argv[1]) == "--dialog-without-room") {
        QApplication app(argc, argv);
        return dialogWithoutRoom();
    }
    return KivTest::execWithPrivateDataHome<TestTavrimelAppUpdateDownloader, QApplication>(argc, argv);
}

#include "tst_tavrimelappupdatedownloader.moc"
