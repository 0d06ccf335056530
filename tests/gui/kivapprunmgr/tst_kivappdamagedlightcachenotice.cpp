// Copies of the light cache that the daemon host kept aside are told of once, the newest first,
// and never the journals beside them or anything else in the folder, whatever lies where the
// program remembers them.

#include "database/damagedcopyname.h"
#include "fileaccessoverride.h"
#include "kivapprunmgr/kivappdamagedlightcachenotice.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappcommon/kivapptoastwidget.h"
#include "screenshots.h"
#include "testfiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using TavrimelApp::KivAppDamagedLightCacheNotice;

namespace {

// Name of the file in which the notice remembers what it has told. The tests plant it beside the
// copies, and expect the same name to be tried in the folder above when the first place fails.
const QString MarkerName = QStringLiteral("kivlocalcache.db3.told");

// Also serves as the probe for a folder that must not be writable, so a failed open has to come
// back as false instead of ending the test here.
bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

// Takes a QByteArray so that bytes after an embedded NUL are written too; a count short of the
// full size is a failure.
bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A step of a start, on a thread of its own that reads and writes files as their modes say, root
// too. False when it waited on the pipe at `pipe`.
bool runAsAStart(const std::function<void()> &step, const QString &pipe)
{
    // Capturing the step by reference is sound only because both ways out of this function wait
    // for the thread first.
    std::future<void> done = std::async(std::launch::async, [&step] {
        // Lives inside the lambda, so it covers the step and ends with it, on the thread that runs
        // the step.
        const KivTest::WithoutFileAccessOverride noOverride;
        step();
    });
    // Opening a pipe to read blocks until a writer comes. Without this bound, a start that opens a
    // pipe lying at the marker's place would hang the whole run instead of failing one row.
    if (done.wait_for(std::chrono::seconds(30)) == std::future_status::ready)
        return true;
    // Its other end, opened and closed, ends the open that waits; the read after it finds no writer.
    const int writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
    // With O_NONBLOCK this open fails at once when nobody has the pipe open for reading, or when
    // nothing lies at the path; there is then no descriptor to close.
    if (writer >= 0)
        ::close(writer);
    // The step still writes to locals of the caller, so it has to be over before this returns.
    done.wait();
    return false;
}

// What lies at the marker's place before the first start. FolderReadOnly takes write permission
// from the folder of the copies; NothingWritable takes it from the folder above as well, so
// neither place can hold a marker.
enum class Marker { Missing, Garbage, LaterName, OlderCopyNamed, NewCopyNamed, Folder, Pipe, FolderReadOnly, NothingWritable };
// What the notice adds about remembering: nothing, the two places it tried, or those two places
// and the warning that it will tell the user again.
enum class Note { None, RememberedAbove, ToldAgain };

} // namespace

// Needed for addColumn and QFETCH to carry the enums in a QVariant. The macro specialises a Qt
// template, so it has to stand outside the anonymous namespace and ahead of the first use as a
// column.
Q_DECLARE_METATYPE(Marker)
Q_DECLARE_METATYPE(Note)

class TstKivAppDamagedLightCacheNotice : public QObject
{
    Q_OBJECT

private slots:
    void newestUntoldCopyIsTakenOnce_data();
    void newestUntoldCopyIsTakenOnce();
    void aLaterCopyIsToldAgain();
    void olderUntoldCopiesAreNamedWithTheNewest_data();
    void olderUntoldCopiesAreNamedWithTheNewest();
    void aNewCopyIsToldOnceWhateverTheMarker_data();
    void aNewCopyIsToldOnceWhateverTheMarker();
    void toastNamesTheCopyBesideAnotherNotice();
    // Runs after each test function and each data row, so that a toast left by one is not there
    // when the next shows its own text.
    void cleanup() { TavrimelApp::disposeAppToast(); }
};

void TstKivAppDamagedLightCacheNotice::newestUntoldCopyIsTakenOnce_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("marker");
    QTest::addColumn<QString>("expected");

    // Both names differ only in their time, a being the older; the rows below rely on that order.
    const QString a = QStringLiteral("kivlocalcache.db3.damaged-20261201-101010");
    const QString b = QStringLiteral("kivlocalcache.db3.damaged-20261214-080000");
    QTest::newRow("nothing kept") << QStringList{QStringLiteral("kivlocalcache.db3")} << QString() << QString();
    QTest::newRow("one copy") << QStringList{QStringLiteral("kivlocalcache.db3"), a} << QString() << a;
    // The newer copy is created first, so picking the file that was made last would wrongly give
    // a.
    QTest::newRow("the newest of two") << QStringList{b, a} << QString() << b;
    // The numbers at the end count as numbers: compared as text, "-10" would sort before "-2" and
    // the wrong copy would be taken.
    QTest::newRow("same second, numbered")
        << QStringList{b, b + QStringLiteral("-2"), b + QStringLiteral("-10")} << QString() << b + QStringLiteral("-10");
    // The journals bear the later time of b, yet a is expected, so they must be left out before
    // the newest is chosen.
    QTest::newRow("journals are no copies")
        << QStringList{a, b + QStringLiteral("-journal"), b + QStringLiteral("-wal"), b + QStringLiteral("-shm")} << QString() << a;
    // Three near misses: a word in place of the time, another file's name in front, and a time of
    // seven digits.
    QTest::newRow("other names")
        << QStringList{QStringLiteral("kivlocalcache.db3.damaged-yesterday"), QStringLiteral("kivapplocalcache.db3.damaged-20261214-080000"),
                       QStringLiteral("kivlocalcache.db3.damaged-20261214-0800001")}
        << QString() << QString();
    // A marker with the bare name of b covers the older a too: nothing is left to tell.
    QTest::newRow("told already") << QStringList{a, b} << b << QString();
    QTest::newRow("newer than the marker") << QStringList{a, b} << a << b;
    // The marker outlives the copy it names. Since a is older than b, it stays untold even though
    // b is gone.
    QTest::newRow("told one removed since") << QStringList{a} << b << QString();
    QTest::newRow("marker not ours") << QStringList{a} << QStringLiteral("<b>anything</b>") << a;
}

void TstKivAppDamagedLightCacheNotice::newestUntoldCopyIsTakenOnce()
{
    QFETCH(QStringList, files);
    QFETCH(QString, marker);
    QFETCH(QString, expected);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const QString &name : files)
        QVERIFY(touch(folder.filePath(name)));
    // Written as a bare name with no line end, the older form of the marker.
    if (!marker.isEmpty()) {
        QFile file(folder.filePath(QStringLiteral("kivlocalcache.db3.told")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(marker.toUtf8());
    }

    KivAppDamagedLightCacheNotice notice(folder.path());
    // filePath() of an empty name gives the folder's own path, so a row that expects nothing has
    // to be compared with an empty string instead.
    QCOMPARE(notice.takeUntold(), expected.isEmpty() ? QString() : folder.filePath(expected));
    QCOMPARE(notice.takeUntold(), QString());
    // A fresh object stands for the next start of the program: it is given only the folder, so
    // what was told must have been remembered outside the first object.
    QCOMPARE(KivAppDamagedLightCacheNotice(folder.path()).takeUntold(), QString());
    // The copies stay where the daemon host put them.
    for (const QString &name : files)
        QVERIFY2(QFile::exists(folder.filePath(name)), qPrintable(name));
}

void TstKivAppDamagedLightCacheNotice::aLaterCopyIsToldAgain()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString first = folder.filePath(QStringLiteral("kivlocalcache.db3.damaged-20261214-080000"));
    QVERIFY(touch(first));
    KivAppDamagedLightCacheNotice notice(folder.path());
    QCOMPARE(notice.takeUntold(), first);
    // Same second as the first copy, but numbered: "-1" ranks after the plain name, so it counts
    // as a later copy. The notice object is the same one, so it has to look at the folder anew at
    // each call.
    const QString second = folder.filePath(QStringLiteral("kivlocalcache.db3.damaged-20261214-080000-1"));
    QVERIFY(touch(second));
    QCOMPARE(notice.takeUntold(), second);
    QCOMPARE(notice.takeUntold(), QString());
}

// Copies kept at more than one damaged start while the program did not run are each told once:
// the newest names the older ones not told.
void TstKivAppDamagedLightCacheNotice::olderUntoldCopiesAreNamedWithTheNewest_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QByteArray>("marker");
    QTest::addColumn<QStringList>("older");
    const QString a = QStringLiteral("kivlocalcache.db3.damaged-20261213-080000");
    const QString b = QStringLiteral("kivlocalcache.db3.damaged-20261214-080000");
    const QString c = QStringLiteral("kivlocalcache.db3.damaged-20261215-080000");
    // The older copies are expected newest first: with c as the newest, the text names b and then
    // a.
    QTest::newRow("none told") << QStringList{a, b, c} << QByteArray() << QStringList{b, a};
    // This marker has a heading line and then a told copy on a line of its own. Only a is listed,
    // so c is told as the newest and b as the earlier one.
    QTest::newRow("the oldest told") << QStringList{a, b, c}
                                     << QByteArray("# copies of kivlocalcache.db3 told\n" + a.toUtf8() + '\n')
                                     << QStringList{b};
    QTest::newRow("one copy") << QStringList{c} << QByteArray() << QStringList();
}

void TstKivAppDamagedLightCacheNotice::olderUntoldCopiesAreNamedWithTheNewest()
{
    QFETCH(QStringList, files);
    QFETCH(QByteArray, marker);
    QFETCH(QStringList, older);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const QString &name : files)
        QVERIFY(touch(folder.filePath(name)));
    if (!marker.isEmpty())
        QVERIFY(write(folder.filePath(MarkerName), marker));

    const QString notice = KivAppDamagedLightCacheNotice(folder.path()).takeNotice();
    // The rows list their files from oldest to newest, so the last one is the copy the notice must
    // open with.
    QVERIFY2(notice.startsWith(KivAppDamagedLightCacheNotice::message(folder.filePath(files.last()))), qPrintable(notice));
    QStringList named;
    for (const QString &name : older)
        named << TavrimelApp::getLeftToRightText(folder.filePath(name));
    const QString olderText = QStringLiteral("Earlier damaged files were kept as %1.").arg(named.join(QStringLiteral(", ")));
    // Checked in both directions, so the row with a single copy fails if the sentence appears with
    // no names in it.
    QCOMPARE(notice.contains(QStringLiteral("Earlier damaged files")), !older.isEmpty());
    if (!older.isEmpty())
        QVERIFY2(notice.endsWith(olderText), qPrintable(notice));
    // One notice settles all the copies it named: the older ones must not come up as the newest
    // untold at the next start.
    QCOMPARE(KivAppDamagedLightCacheNotice(folder.path()).takeNotice(), QString());
}

void TstKivAppDamagedLightCacheNotice::aNewCopyIsToldOnceWhateverTheMarker_data()
{
    QTest::addColumn<Marker>("marker");
    // Number of starts, counted from the first, at which the notice is due: 0 is silent at both, 1
    // speaks at the first only, 2 speaks at both.
    QTest::addColumn<int>("toldAtStarts");
    QTest::addColumn<Note>("note");
    QTest::newRow("missing") << Marker::Missing << 1 << Note::None;
    QTest::newRow("garbage") << Marker::Garbage << 1 << Note::None;
    QTest::newRow("a later name, of 2099") << Marker::LaterName << 1 << Note::None;
    QTest::newRow("older form, naming an older copy") << Marker::OlderCopyNamed << 1 << Note::None;
    QTest::newRow("older form, naming the new copy") << Marker::NewCopyNamed << 0 << Note::None;
    // A folder with something in it can be neither replaced by renaming a file over it nor removed
    // by a plain rmdir, so the marker has to go elsewhere.
    QTest::newRow("a folder holding a file") << Marker::Folder << 1 << Note::RememberedAbove;
    QTest::newRow("a pipe") << Marker::Pipe << 1 << Note::RememberedAbove;
    QTest::newRow("its folder cannot be written") << Marker::FolderReadOnly << 1 << Note::RememberedAbove;
    // Nowhere to remember it: the user hears it will come again.
    QTest::newRow("nothing can be written") << Marker::NothingWritable << 2 << Note::ToldAgain;
}

// Two starts after the daemon host kept a new copy beside an older one.
void TstKivAppDamagedLightCacheNotice::aNewCopyIsToldOnceWhateverTheMarker()
{
    QFETCH(Marker, marker);
    QFETCH(int, toldAtStarts);
    QFETCH(Note, note);
    QTemporaryDir above;
    QVERIFY(above.isValid());
    // A folder inside the temporary one, so that the folder above it also belongs to the test and
    // can be made read-only.
    const QString folder = above.filePath(QStringLiteral("localcache"));
    QVERIFY(QDir().mkpath(folder));
    const QString older = QStringLiteral("kivlocalcache.db3.damaged-20261201-101010");
    KivQtCommonLib::DamagedCopyName kept;
    // The present time keeps the new copy earlier than the marker of 2099, which must not silence
    // it.
    kept.time = QDateTime::currentDateTime();
    const QString copy = QDir(folder).filePath(kept.of(QStringLiteral("kivlocalcache.db3")));
    QVERIFY(touch(QDir(folder).filePath(older)));
    QVERIFY(touch(copy));
    const QString markerPath = QDir(folder).filePath(MarkerName);
    const QString abovePath = above.filePath(MarkerName);
    switch (marker) {
    case Marker::Missing:
        break;
    case Marker::Garbage:
        // The length is given because the text holds a NUL, at which a plain C string would end:
        // 15 characters of markup, the line end, the NUL and 0xff make 18.
        QVERIFY(write(markerPath, QByteArray("<b>anything</b>\n\0\xff", 18)));
        break;
    case Marker::LaterName:
        QVERIFY(write(markerPath, "kivlocalcache.db3.damaged-20991231-235959"));
        break;
    case Marker::OlderCopyNamed:
        QVERIFY(write(markerPath, older.toUtf8()));
        break;
    case Marker::NewCopyNamed:
        QVERIFY(write(markerPath, QFileInfo(copy).fileName().toUtf8()));
        break;
    case Marker::Folder:
        QVERIFY(QDir().mkpath(markerPath));
        QVERIFY(write(QDir(markerPath).filePath(QStringLiteral("note.txt")), "a user's"));
        break;
    case Marker::Pipe:
        // Whoever opens this to read waits for a writer that never comes, which runAsAStart
        // reports as a start that waited.
        QCOMPARE(::mkfifo(QFile::encodeName(markerPath).constData(), 0600), 0);
        break;
    case Marker::NothingWritable:
        // The folder above keeps its search permission, so the folder inside can still be reached
        // for the change that follows.
        QVERIFY(QFile::setPermissions(above.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        Q_FALLTHROUGH();
    case Marker::FolderReadOnly:
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        break;
    }
    // QTemporaryDir can empty the folders only when they are writable again. The guard is declared
    // after it and so runs before its removal, also when a failed check returns early from here
    // on.
    const auto restoreModes = qScopeGuard([&] {
        QFile::setPermissions(above.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    // Makes sure the modes really bind the thread a start runs on. If they did not, as for root
    // with its override, these two rows would check nothing.
    if (marker == Marker::FolderReadOnly || marker == Marker::NothingWritable) {
        bool writable = true;
        QVERIFY(runAsAStart([&] { writable = touch(QDir(folder).filePath(QStringLiteral("probe"))); }, markerPath));
        QVERIFY2(!writable, "the folder can still be written");
    }

    const QString told = KivAppDamagedLightCacheNotice::message(copy);
    for (int start = 1; start <= 2; ++start) {
        QString notice;
        QVERIFY2(runAsAStart([&] { notice = KivAppDamagedLightCacheNotice(folder).takeNotice(); }, markerPath),
                 qPrintable(QStringLiteral("start %1 waited on the marker").arg(start)));
        // With toldAtStarts at 1, start 1 must speak and start 2 must be empty; at 0 both must be
        // empty.
        if (start > toldAtStarts) {
            QVERIFY2(notice.isEmpty(), qPrintable(QStringLiteral("told again at start %1: %2").arg(start).arg(notice)));
            continue;
        }
        QVERIFY2(notice.startsWith(told), qPrintable(QStringLiteral("start %1: %2").arg(start).arg(notice)));
        // Where it could not be remembered, the notice says so, with the places it was tried at.
        QCOMPARE(notice.contains(TavrimelApp::getLeftToRightText(markerPath)), note != Note::None);
        // Both places are named as soon as the first one fails, even if the second one worked;
        // only the sentence checked next tells the two cases apart.
        QCOMPARE(notice.contains(TavrimelApp::getLeftToRightText(abovePath)), note != Note::None);
        QCOMPARE(notice.contains(QStringLiteral("tell you again")), note == Note::ToldAgain);
    }
    // What was there and not the program's stays as it was.
    if (marker == Marker::Folder)
        QCOMPARE(KivTest::readFile(QDir(markerPath).filePath(QStringLiteral("note.txt"))), QByteArray("a user's"));
    if (marker == Marker::Pipe) {
        // lstat looks at the entry without opening it, so it does not wait as an open would, and
        // shows whether the pipe was replaced by a plain file.
        struct stat entry {};
        QVERIFY(::lstat(QFile::encodeName(markerPath).constData(), &entry) == 0 && S_ISFIFO(entry.st_mode));
    }
    QVERIFY(QFileInfo::exists(QDir(folder).filePath(older)));
    QVERIFY(QFileInfo::exists(copy));
}

void TstKivAppDamagedLightCacheNotice::toastNamesTheCopyBesideAnotherNotice()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString copy = folder.filePath(QStringLiteral("kivlocalcache.db3.damaged-20261214-080000"));
    QVERIFY(touch(copy));
    TavrimelApp::showAppToastFor(QStringLiteral("Your scenes could not be read."), TavrimelApp::AppToastWarning, 10);
    // The first notice has to be on the screen before the second comes, or there would be nothing
    // to join it to.
    QTRY_VERIFY(TavrimelApp::getAppToast()->isVisible());

    QVERIFY(KivAppDamagedLightCacheNotice(folder.path()).tell());
    const QString shown = TavrimelApp::getAppToast()->text();
    // The line end is part of the check: the new notice is added below the standing one and does
    // not replace it.
    QVERIFY2(shown.startsWith(QStringLiteral("Your scenes could not be read.\n")), qPrintable(shown));
    QVERIFY2(shown.endsWith(KivAppDamagedLightCacheNotice::message(copy)), qPrintable(shown));
    // The path reads left to right in any language's sentence.
    QVERIFY(shown.contains(TavrimelApp::getLeftToRightText(copy)));
    // However long the path, the notice stays on the screen, wrapped.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(screen.contains(TavrimelApp::getAppToast()->geometry()),
             qPrintable(QStringLiteral("%1 px wide on a screen of %2").arg(TavrimelApp::getAppToast()->width()).arg(screen.width())));
    const QLabel *label = TavrimelApp::getAppToast()->findChild<QLabel *>();
    // heightForWidth is the height the wrapped text needs at the label's present width; a lower
    // label would cut off its last lines.
    QVERIFY2(label->height() >= label->heightForWidth(label->width()), "every line of the notice shown");
    QVERIFY(TavrimelApp::getAppToast()->grab().save(KivTest::screenshotPath(QStringLiteral("damaged_notices_toast.png"))));
    // tell() remembers as takeNotice() does, so a new object for the same folder has nothing more
    // to show.
    QVERIFY(!KivAppDamagedLightCacheNotice(folder.path()).tell());

    // A short message keeps to one line.
    const QString shortText = QStringLiteral("The export is done");
    TavrimelApp::showAppToastFor(shortText, TavrimelApp::AppToastWarning, 10);
    // A label wider than the text's advance holds it without a break. The pointer found above is
    // used again, which works only while the toast keeps the same label for a new text.
    QVERIFY2(label->width() > QFontMetrics(label->font()).horizontalAdvance(shortText),
             qPrintable(QStringLiteral("%1 px for the text").arg(label->width())));
}

// The toast is a widget, so this needs the main function that creates a QApplication.
QTEST_MAIN(TstKivAppDamagedLightCacheNotice)
#include "tst_kivappdamagedlightcachenotice.moc"
