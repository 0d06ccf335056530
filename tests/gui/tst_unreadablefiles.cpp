// Every file of the user's that the suite reads, damaged as disks, killed writers, editors and
// other users damage them: after a start and a save its bytes are still whole in its folder and
// the user was told where. The program's own classes read and save them, on real files.

#include "capturetestsupport.h"
#include "database/damagedcopyname.h"
#include "database/damagedfilekeeper.h"
#include "fileaccessoverride.h"
#include "kivappcommon/kivappdamagedfilenotice.h"
#include "kivapprunmgr/kivappaudiocapturereditcache.h"
#include "kivapprunmgr/kivappchromagroupruncache.h"
#include "kivapprunmgr/kivappdamagedlightcachenotice.h"
#include "kivapprunmgr/kivappdesktopcapturerecteditcache.h"
#include "kivapprunmgr/kivappdesktopcapturerrectruncahce.h"
#include "kivapprunmgr/kivapprunoptioncache.h"
#include "kivprotobytes.h"
#include "logcapture.h"
#include "tavrimellocalcache.h"
#include "tavrimelscene/tavrimelsceneinfo.h"
#include "tavrimelscene/tavrimelscenerunmgr.h"
#include "testfiles.h"

#include <QDirIterator>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace TavrimelApp;
using KivQtCommonLib::DamagedFileKeeper;
using KivQtCommonLib::getAppDataPath;
using KivQtCommonLib::pathCombine;
using Tavrimel::KivProtoBytes;
namespace pt = proto_tavrimel;

namespace {

// The switches over this type split the values two ways: makeUserFile() and startAndSave() name
// the two databases and leave the settings files to default, while stillReads() names the settings
// files and leaves the databases to default. A new value has to be placed in both kinds.
enum class StoredFile { RunOption, Desktop, Chroma, Audio, SceneStore, LightCache };
// The values up to Truncated change the content until stillReads() refuses it. Grown only adds
// length, and NoAccess and FolderInPlace keep the bytes, so the test itself then changes the
// file's mode or puts a folder there.
enum class Damage { FlipAtStart, FlipInMiddle, FlipNearEnd, ZeroedMiddle, Truncated, Grown, NoAccess, FolderInPlace };

// The tests take a logged warning with this text as the sign that the user was told, so it has to
// stay equal to what the program logs.
const QString ToldPrefix = QStringLiteral("damaged file told to the user: ");

QString localCache(const QString &name)
{
    return pathCombine({getAppDataPath(), QStringLiteral("localcache"), name});
}

// There is no default branch, so a compiler that checks switches over enums can point out a value
// without a path.
QString pathOf(StoredFile file)
{
    switch (file) {
    case StoredFile::RunOption:
        return pathCombine(getAppDataPath(), QStringLiteral("runoption.kivlocal"));
    case StoredFile::Desktop:
        return localCache(QStringLiteral("kivdesktop.kivlocal"));
    case StoredFile::Chroma:
        return localCache(QStringLiteral("kivchroma.kivlocal"));
    case StoredFile::Audio:
        return localCache(QStringLiteral("kivaudio.kivlocal"));
    case StoredFile::SceneStore:
        return localCache(QStringLiteral("kivapplocalcache.db3"));
    case StoredFile::LightCache:
        return localCache(QStringLiteral("kivlocalcache.db3"));
    }
    return QString();
}

bool isDatabase(StoredFile file)
{
    return file == StoredFile::SceneStore || file == StoredFile::LightCache;
}

// SQLite's page size, which the stores keep.
constexpr int DatabasePageBytes = 4096;

// The settings a user made: every settings file of the program holds some.
void makeSettings()
{
    // One cache object makes all four settings files, whichever of them a test is about. Two
    // lights with different values go into the desktop, chroma and audio settings, so those files
    // hold more than a single entry.
    KivAppRunOptionCache cache;
    cache.loadFromLocal();
    cache.setAppModeStartup(4);
    cache.setWindowGeometry(QRect(10, 20, 800, 600));
    cache.setSceneIdStartup(QStringLiteral("scène-7"));
    cache.setIsWindowMaxmum(true);
    KivAppDesktopCaptureRectEditCache *desktop = cache.getDesktopCaptureEditCache();
    desktop->setDeviceRefRectValue(QStringLiteral("light-1"), {0, 1, 2}, QStringLiteral("A"));
    desktop->setDeviceRefRectValue(QStringLiteral("light-2"), {3}, QStringLiteral("C"));
    desktop->setDeviceEnabled(QStringLiteral("light-1"), true);
    desktop->setDeviceEnabled(QStringLiteral("light-2"), true);
    cache.setDesktopCaptureSpeed(2);
    // The test emits the object's own signal, as an edit would, instead of calling a save. The
    // edits come first, so a save made on the signal has them.
    emit desktop->saveCache();
    KivAppChromaGroupRunCache *chroma = cache.getChromaGroupRunCache();
    chroma->setDeviceRefChromaGroup(QStringLiteral("light-1"), {1, 2}, QStringLiteral("A"));
    chroma->setDeviceRefChromaGroup(QStringLiteral("light-2"), {0}, QStringLiteral("D"));
    emit chroma->saveCache();
    KivAppAudioCapturerEditCache *audio = cache.getAudioCapturerEditCache();
    audio->setDeviceCapturerMode(QStringLiteral("light-1"), 2);
    audio->setDeviceCapturerMode(QStringLiteral("light-2"), 3);
    cache.saveAudioToLocal();
}

std::unique_ptr<TavrimelSceneInfo> sceneNamed(const QString &name)
{
    // The raw pointer from the factory is owned by the unique_ptr from here on, so the caller of
    // sceneNamed() frees the scene when its result goes out of scope.
    std::unique_ptr<TavrimelSceneInfo> scene(TavrimelSceneInfo::createTavrimelSceneInfo());
    scene->setName(name);
    auto *action = new TavrimelSceneActionInfo;
    Tavrimel::TavrimelParamInfo on;
    on.setParam_powerOn();
    action->setParam(0, on);
    action->setDeviceId(QStringLiteral("light-1"));
    scene->appendActionInfo(action);
    return scene;
}

bool appendScene(const QString &name)
{
    // One call is a whole life of the scene manager: set up, one scene appended, disposed. Two
    // calls in a row are therefore two starts on the same store, the second reading what the first
    // left.
    if (!initTavrimelSceneRunMgr())
        return false;
    // The temporary scene lives to the end of this statement, which covers the call. The result is
    // stored so that the manager is disposed of whether or not the append worked.
    const bool appended = getTavrimelSceneRunMgr()->appendTavrimelSceneInfo(*sceneNamed(name));
    disposeTavrimelSceneRunMgr();
    return appended;
}

// Statements on a database file through a connection of the test's own.
bool runSql(const QString &path, const QStringList &statements, const std::function<bool(QSqlQuery &)> &check = {})
{
    // The connection name is fixed, so a check must not call runSql() again: the inner call would
    // replace the connection that the outer one is still using.
    const QString name = QStringLiteral("test-own");
    bool ok = true;
    {
        // The connection and query live in a block of their own because Qt wants no object to
        // refer to a connection when removeDatabase() is called; otherwise it warns that the
        // connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        // After the first failure the short circuit skips the remaining statements, and the check
        // as well.
        for (const QString &sql : statements)
            ok = ok && query.exec(sql);
        // The check gets the same query object with the rows of the last statement still unread.
        // rowsOf() depends on that; stillReads() passes no statements and runs its own.
        ok = ok && (!check || check(query));
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool makeLights()
{
    {
        // The program's class makes the file and its tables, so the schema is the program's own.
        // Its object is gone before the test's connection opens the same file to add rows.
        KivDaemonLib::TavrimelLocalCache cache;
        if (!cache.save())
            return false;
    }
    QStringList rows;
    for (int id : {1, 2}) {
        // The single arg() call replaces all the %1 marks in the row, so id 2 gives 'light-2' and
        // 'Lamp 2'. No columns are named, so the values must keep the number and order of the
        // table's columns.
        rows << QStringLiteral("INSERT INTO dbtavrimeltopology VALUES (%1, 'light-%1', 'Lamp %1', '10.0.0.%1', 55443, "
                               "'color', 'get_prop set_power set_bright', 0, '0', 6500, 1700, 6500, 1700, 1, 1)")
                    .arg(id);
    }
    return runSql(pathOf(StoredFile::LightCache), rows);
}

bool makeUserFile(StoredFile file)
{
    switch (file) {
    case StoredFile::SceneStore:
        return appendScene(QStringLiteral("Evening")) && appendScene(QStringLiteral("Reading"));
    case StoredFile::LightCache:
        return makeLights();
    default:
        makeSettings();
        // makeSettings() reports nothing, so the file's size is what shows that the one under test
        // was written.
        return QFileInfo(pathOf(file)).size() > 0;
    }
}

// The program starts, reads the file and saves it.
void startAndSave(StoredFile file)
{
    // The results of loads and saves are dropped on purpose of the callers' checks: these look at
    // the log and at the files left in the folder. For the scene store, a start also adds one
    // scene, which later shows in the rows.
    switch (file) {
    case StoredFile::SceneStore:
        appendScene(QStringLiteral("After the start"));
        return;
    case StoredFile::LightCache: {
        {
            // The inner block ends the cache object's life before the notice below looks for
            // copies that were kept aside.
            KivDaemonLib::TavrimelLocalCache cache;
            cache.load();
            cache.save();
        }
        // The light cache is read by a class of the daemon, and telling the user is a separate
        // step by a class of the program. Tests that look for a notice about this file need this
        // call.
        KivAppDamagedLightCacheNotice().tell();
        return;
    }
    default: {
        KivAppRunOptionCache cache;
        // The load comes before the saves, so what is written back is what was read. An undamaged
        // file must come out with the same bytes, which linkedFileIsReadAndSavedThrough() checks.
        cache.loadFromLocal();
        cache.saveToLocal();
        cache.saveDesktopToLocal();
        cache.saveChromaToLocal();
        cache.saveAudioToLocal();
        return;
    }
    }
}

// Whether the file's own reader takes these bytes, judged apart from the program: protobuf's
// parse of its message (the desktop settings marked valid, the audio settings as hex text), or
// SQLite's quick check with the file as long as its pages.
bool stillReads(StoredFile file, const QByteArray &bytes, const QString &scratch)
{
    // The tests use this judgement in both directions: to find damage that really makes a file
    // unreadable, and afterwards to prove that the file in its place reads. The scratch path is
    // used for databases alone and is overwritten by each such call.
    switch (file) {
    case StoredFile::RunOption: {
        pt::protoKivAppRunOptionCache message;
        return KivProtoBytes::parse(message, bytes);
    }
    case StoredFile::Desktop: {
        pt::protoDesktopCapturerScreenDataCache message;
        // A parse that succeeds is not enough here: bytes that parse without the valid mark count
        // as unreadable.
        return KivProtoBytes::parse(message, bytes) && message.cache_isvalid();
    }
    case StoredFile::Chroma: {
        pt::protoChromaGroupDataList message;
        return KivProtoBytes::parse(message, bytes);
    }
    case StoredFile::Audio: {
        pt::protoAudioCapturerDataCache message;
        // The text is checked before decoding because QByteArray::fromHex() skips characters that
        // are not hex digits: "0azz12" would decode just like "0a12", and the damage would go
        // unnoticed.
        return KivProtoBytes::isHexText(bytes) && KivProtoBytes::parse(message, QByteArray::fromHex(bytes));
    }
    default:
        // SQLite opens paths, not byte arrays, so the bytes go to a file first. If that cannot be
        // written, the answer is the same as for unreadable bytes.
        if (!KivTest::writeFile(scratch, bytes))
            return false;
        return runSql(scratch, {}, [&scratch](QSqlQuery &query) {
            const auto value = [&query](const QString &sql) {
                return query.exec(sql) && query.next() ? query.value(0) : QVariant();
            };
            // quick_check looks at the structure, and the product looks at the length: 5 pages of
            // 4096 bytes must be a file of exactly 20480 bytes, so a tail of extra bytes or a
            // missing end is refused too.
            return value(QStringLiteral("PRAGMA quick_check")).toString() == QLatin1String("ok")
                && value(QStringLiteral("PRAGMA page_count")).toLongLong()
                       * value(QStringLiteral("PRAGMA page_size")).toLongLong()
                == QFileInfo(scratch).size();
        });
    }
}

// The first one-bit flip at or after `from` (then from the start) that the reader no longer takes.
bool flipToUnreadable(StoredFile file, QByteArray &bytes, int from, const QString &scratch)
{
    // The position wraps round: with 100 bytes and a start at 75, bytes 75 to 99 are tried, then 0
    // to 74. Empty input skips the loop and gives false.
    for (int n = 0; n < bytes.size(); ++n) {
        const int at = (from + n) % bytes.size();
        for (int bit = 0; bit < 8; ++bit) {
            // On success the flipped bit stays in the caller's array, which is how the damaged
            // bytes get out.
            bytes[at] = char(bytes.at(at) ^ (1 << bit));
            if (!stillReads(file, bytes, scratch))
                return true;
            // The same XOR a second time restores the bit, so no more than one bit ever differs
            // from the original, and a false result leaves the bytes unchanged.
            bytes[at] = char(bytes.at(at) ^ (1 << bit));
        }
    }
    return false;
}

// The damaged bytes; empty for the damages that leave the bytes as they are.
QByteArray damaged(StoredFile file, Damage damage, QByteArray bytes, const QString &scratch)
{
    // The bytes come by value, so the caller's copy is untouched. An empty result means that no
    // flip or cut made the reader refuse the file, and the test then fails with its own message
    // rather than running on a file that is fine.
    const int size = bytes.size();
    switch (damage) {
    case Damage::FlipAtStart:
    case Damage::FlipInMiddle:
    case Damage::FlipNearEnd: {
        // For a database of 20480 bytes the starts are 0, 10240 and 15360; moved back to the head
        // of their pages, the last two become 8192 and 12288.
        int from = damage == Damage::FlipAtStart ? 0 : damage == Damage::FlipInMiddle ? size / 2 : size * 3 / 4;
        // In a database, at the head of a page: most flips in a page's rows or free space leave
        // it a database that reads.
        if (isDatabase(file))
            from -= from % DatabasePageBytes;
        return flipToUnreadable(file, bytes, from, scratch) ? bytes : QByteArray();
    }
    case Damage::ZeroedMiddle:
        // The length stays the same: of 100 bytes, the 50 from index 25 to 74 become zero, and
        // both ends keep their content.
        bytes.replace(size / 4, size / 2, QByteArray(size / 2, '\0'));
        return bytes;
    case Damage::Truncated:
        // Cut at a field's or a page's end, a file may still read: the longest head of at most
        // half the file that does not.
        for (int cut = size / 2; cut > 0; --cut) {
            // For 100 bytes the heads of 50, 49, 48 and so on are tried, and the first one refused
            // is returned. The empty head is not tried.
            if (!stillReads(file, bytes.left(cut), scratch))
                return bytes.left(cut);
        }
        return QByteArray();
    case Damage::Grown:
        // Adding the whole limit to a file that already has content puts it past the limit
        // whatever its size was. The original bytes stay at the front.
        return bytes + QByteArray(int(KivAppRunOptionCache::MaxCacheFileBytes), 'x');
    case Damage::NoAccess:
    case Damage::FolderInPlace:
        return bytes;
    }
    return QByteArray();
}

// The path the user was told a copy of `path` was kept at, from the last such notice.
QString toldCopyOf(const LogCapture &log, const QString &path)
{
    // The prefix holds the full path, so a notice about another of the files in the same log is
    // passed over.
    const QString copyPrefix = path + QStringLiteral(".damaged-");
    QString told;
    for (const QString &line : log.lines(QtLog::LevelWarn)) {
        if (!line.contains(ToldPrefix))
            continue;
        // Paths read left to right in any language's sentence.
        const QString inside = line.section(QChar(0x2066), 1).section(QChar(0x2069), 0, 0);
        // The path in the notice stands between the Unicode marks U+2066 and U+2069, and the text
        // between them is what is compared. There is no break, so a later match replaces an
        // earlier one; with no match the result stays empty.
        if (inside.startsWith(copyPrefix))
            told = inside;
    }
    return told;
}

// A row for each file.
void addFileRows()
{
    QTest::addColumn<StoredFile>("file");
    QTest::newRow("run options") << StoredFile::RunOption;
    QTest::newRow("desktop") << StoredFile::Desktop;
    QTest::newRow("chroma") << StoredFile::Chroma;
    QTest::newRow("audio") << StoredFile::Audio;
    QTest::newRow("scene store") << StoredFile::SceneStore;
    QTest::newRow("light cache") << StoredFile::LightCache;
}

// The first column of every row a query on a database file gives.
QStringList rowsOf(const QString &path, const QString &sql)
{
    // A query that fails leaves the list empty, so a comparison with expected rows fails as well,
    // without a separate error path.
    QStringList rows;
    runSql(path, {sql}, [&rows](QSqlQuery &query) {
        while (query.next())
            rows << query.value(0).toString();
        return true;
    });
    return rows;
}

ino_t inodeOf(const QString &path)
{
    // stat() follows links, so for a link this is the inode of the file it names. A result of 0
    // means that nothing could be looked up.
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

mode_t modeOf(const QString &path)
{
    // This follows links too, and it does not open the file, so asking about a pipe cannot block.
    // Callers mask the result with S_IFMT to get the kind of file.
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode : 0;
}

QStringList copiesOf(const QString &path)
{
    const QFileInfo file(path);
    QStringList copies;
    // QDir::System is needed because QDir leaves out pipes and links to nothing without it, and a
    // link kept aside may be just that.
    for (const QString &name : file.dir().entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (KivQtCommonLib::DamagedCopyName::read(name, file.fileName()))
            copies << file.dir().filePath(name);
    }
    return copies;
}

// Another process of this test, on a full disk, prints what the user was told there, then the
// copies that hold a damaged file whole.
int startOnAFullDisk();
// The light cache is absent because the child process drives the settings cache and the scene
// manager, and neither step there opens that file.
const QList<StoredFile> FullDiskFiles{StoredFile::RunOption, StoredFile::Desktop, StoredFile::Chroma,
                                      StoredFile::Audio, StoredFile::SceneStore};
// These prefixes are the agreement between the child, which prints them, and
// fullDiskTellsNothingWasSaved(), which searches for them. What the user was told is printed
// without a prefix.
const char *const KeptWholePrefix = "kept whole: ";
const char *const InPlacePrefix = "in place: ";
const char *const LogPrefix = "log: ";
const char *const NotSavedLogText = "the save in its place failed: nothing is saved there yet";

} // namespace

// Test data columns store their values in QVariant, which needs both enums declared as metatypes.
// The macro has to stand at global scope, so it comes after the unnamed namespace has closed.
Q_DECLARE_METATYPE(StoredFile)
Q_DECLARE_METATYPE(Damage)

class TstUnreadableFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void unreadableFileIsKeptWholeAndTold_data();
    void unreadableFileIsKeptWholeAndTold();
    void linkedFileIsReadAndSavedThrough_data();
    void linkedFileIsReadAndSavedThrough();
    void linkToWhatCannotBeReadIsKeptAside_data();
    void linkToWhatCannotBeReadIsKeptAside();
    void thirtyDamagedStartsKeepTheNewestCopies_data();
    void thirtyDamagedStartsKeepTheNewestCopies();
    void aFolderKeptAsideOutlivesLaterDamagedStarts_data();
    void aFolderKeptAsideOutlivesLaterDamagedStarts();
    void aDamagedLightCacheIsToldWhateverTheMarker_data();
    void aDamagedLightCacheIsToldWhateverTheMarker();
    void fullDiskTellsNothingWasSaved();
    void olderDesktopFormStillLoads();
    void audioHexWithWhiteSpaceReads_data();
    void audioHexWithWhiteSpaceReads();

private:
    LogCapture m_log;
    CaptureTest::ConfigFolder m_configs;
    QTemporaryDir m_scratch;
};

void TstUnreadableFiles::initTestCase()
{
    QVERIFY(m_log.start());
    QVERIFY(m_scratch.isValid());
    QVERIFY(m_configs.useTemplates(CaptureTest::standardTemplates()));
    QVERIFY(m_configs.writeFile(QStringLiteral("audiocapturermodels.kiv"),
                                KivTest::readFile(QStringLiteral(KIV_SHIPPED_CONFIGS "/audiocapturermodels.kiv"))));
}

void TstUnreadableFiles::init()
{
    // QtTest calls init() before each data row as well as before each test function, so no row
    // sees files, copies or notices from the one before.
    QVERIFY(QDir(getAppDataPath()).removeRecursively());
    m_log.clear();
}

void TstUnreadableFiles::unreadableFileIsKeptWholeAndTold_data()
{
    QTest::addColumn<StoredFile>("file");
    QTest::addColumn<Damage>("damage");
    const QList<QPair<const char *, StoredFile>> files{
        {"run options", StoredFile::RunOption}, {"desktop", StoredFile::Desktop},
        {"chroma", StoredFile::Chroma},         {"audio", StoredFile::Audio},
        {"scene store", StoredFile::SceneStore}, {"light cache", StoredFile::LightCache}};
    const QList<QPair<const char *, Damage>> damages{
        {"bit flip at the start", Damage::FlipAtStart}, {"bit flip in the middle", Damage::FlipInMiddle},
        {"bit flip near the end", Damage::FlipNearEnd}, {"middle zeroed", Damage::ZeroedMiddle},
        {"cut in the middle", Damage::Truncated},    {"grown past 4 MiB", Damage::Grown},
        {"mode 000", Damage::NoAccess},                 {"a folder in its place", Damage::FolderInPlace}};
    // The two lists are multiplied: 6 files with 8 damages give 48 rows. A file or a damage added
    // to its list is tested against the whole other list.
    for (const auto &file : files) {
        for (const auto &damage : damages)
            QTest::addRow("%s, %s", file.first, damage.first) << file.second << damage.second;
    }
}

void TstUnreadableFiles::unreadableFileIsKeptWholeAndTold()
{
    QFETCH(StoredFile, file);
    QFETCH(Damage, damage);
    const QString path = pathOf(file);
    QVERIFY(makeUserFile(file));
    const QByteArray bytes = damaged(file, damage, KivTest::readFile(path), m_scratch.filePath(QStringLiteral("oracle")));
    QVERIFY2(!bytes.isEmpty(), "no damage of this kind makes the file unreadable");
    // The other damages leave the form alone: the bytes are past the size, or out of reach.
    if (damage != Damage::Grown && damage != Damage::NoAccess && damage != Damage::FolderInPlace)
        QVERIFY2(!stillReads(file, bytes, m_scratch.filePath(QStringLiteral("oracle"))), "the damage leaves it readable");
    // For a folder in the file's place, the bytes go to a file inside that folder. Finding them
    // there later shows that the folder was kept with its content, not merely its name.
    QString held = path;
    if (damage == Damage::FolderInPlace) {
        QVERIFY(QFile::remove(path));
        held = pathCombine(path, QStringLiteral("inside"));
    }
    QVERIFY(KivTest::writeFile(held, bytes));
    // Making the file has already run the program's classes, so the log is emptied to leave the
    // start below as the sole source of notices.
    m_log.clear();
    if (damage == Damage::NoAccess) {
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        // Root may read a file whatever its mode, which would make this row meaningless. The guard
        // lasts to the end of this block, so the start has to run inside it, and the failed open
        // below proves that the file is out of reach.
        const KivTest::WithoutFileAccessOverride noOverride;
        QVERIFY2(noOverride.isActive() || geteuid() != 0, "root keeps reading a file of mode 000");
        QVERIFY2(!QFile(path).open(QIODevice::ReadOnly), "the file can still be opened");
        startAndSave(file);
    } else {
        startAndSave(file);
    }

    const QString told = toldCopyOf(m_log, path);
    QVERIFY2(!told.isEmpty(), "the user was not told of a kept copy");
    const QString kept = damage == Damage::FolderInPlace ? pathCombine(told, QStringLiteral("inside")) : told;
    // A copy of the file with mode 000 may still have that mode, so the owner's rights are given
    // back before its bytes are compared.
    QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QVERIFY2(KivTest::readFile(kept) == bytes, qPrintable(kept));
    // Exactly one copy may exist, and it must be the one the user was told of: no second copy and
    // no notice about a path that is not there.
    QCOMPARE(copiesOf(path), QStringList{told});
    // A new file that reads is in the damaged one's place.
    QVERIFY(stillReads(file, KivTest::readFile(path), m_scratch.filePath(QStringLiteral("oracle"))));
}

void TstUnreadableFiles::linkedFileIsReadAndSavedThrough_data()
{
    addFileRows();
}

// Settings kept in a folder of the user's own and linked where the program looks for them.
void TstUnreadableFiles::linkedFileIsReadAndSavedThrough()
{
    QFETCH(StoredFile, file);
    const QString path = pathOf(file);
    QVERIFY(makeUserFile(file));
    const QByteArray made = KivTest::readFile(path);
    QTemporaryDir own;
    const QString target = own.filePath(QFileInfo(path).fileName());
    QVERIFY(KivTest::writeFile(target, made) && QFile::remove(path) && QFile::link(target, path));
    // The target's inode is noted to tell a file that was replaced from one that was left alone or
    // written in place, since the content is expected to be the same.
    const ino_t before = inodeOf(target);
    m_log.clear();
    startAndSave(file);

    // The link must survive the save. A save that put its new file at the link's own path would
    // leave the user's linked file behind with old settings.
    QVERIFY(QFileInfo(path).isSymLink());
    QCOMPARE(QFileInfo(path).symLinkTarget(), target);
    QVERIFY2(copiesOf(path).isEmpty(), qPrintable(copiesOf(path).join(' ')));
    QCOMPARE(m_log.lines().filter(ToldPrefix).size(), 0);
    switch (file) {
    case StoredFile::SceneStore:
        // Two scenes come from makeUserFile() and the third from startAndSave(), so this shows at
        // once that the old rows were read through the link and the new one written through it.
        QCOMPARE(rowsOf(target, QStringLiteral("SELECT name FROM dbtavrimelsceneinfo ORDER BY name")),
                 (QStringList{"After the start", "Evening", "Reading"}));
        break;
    case StoredFile::LightCache:
        QCOMPARE(rowsOf(target, QStringLiteral("SELECT COUNT(*) FROM dbtavrimeltopology")), QStringList{"2"});
        break;
    default:
        // Saved anew, with the settings it was read with.
        QVERIFY(inodeOf(target) != before);
        QCOMPARE(KivTest::readFile(target), made);
        break;
    }
}

void TstUnreadableFiles::linkToWhatCannotBeReadIsKeptAside_data()
{
    QTest::addColumn<StoredFile>("file");
    QTest::addColumn<QString>("to");
    const QList<QPair<const char *, StoredFile>> files{
        {"run options", StoredFile::RunOption}, {"desktop", StoredFile::Desktop},
        {"scene store", StoredFile::SceneStore}, {"light cache", StoredFile::LightCache}};
    for (const auto &file : files) {
        for (const char *to : {"nothing", "a pipe", "a folder", "a device"})
            QTest::addRow("%s, a link to %s", file.first, to) << file.second << QString::fromLatin1(to);
    }
}

// The link itself is kept aside, what it names stays as it is, and a file of the program's own
// takes its place.
void TstUnreadableFiles::linkToWhatCannotBeReadIsKeptAside()
{
    QFETCH(StoredFile, file);
    QFETCH(QString, to);
    const QString path = pathOf(file);
    QVERIFY(makeUserFile(file));
    QVERIFY(QFile::remove(path));
    QTemporaryDir own;
    // For "nothing" the target is never created, so the link dangles. The other cases make
    // something at this path or point at a device.
    QString target = own.filePath(QStringLiteral("elsewhere"));
    if (to == QLatin1String("a pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    else if (to == QLatin1String("a folder"))
        QVERIFY(KivTest::writeFile(pathCombine(target, QStringLiteral("note.txt")), "a user's"));
    else if (to == QLatin1String("a device"))
        target = QStringLiteral("/dev/null");
    // In the pipe case nobody writes to the pipe, so a start that simply opened it for reading
    // would wait there and the test would not end.
    QVERIFY(QFile::link(target, path));
    m_log.clear();
    startAndSave(file);

    const QString told = toldCopyOf(m_log, path);
    QVERIFY2(!told.isEmpty(), "the user was not told of a kept copy");
    QCOMPARE(copiesOf(path), QStringList{told});
    // The copy must be the link itself, still naming the same target, and not a copy of what the
    // target holds.
    QCOMPARE(QFile::symLinkTarget(told), target);
    // A link to nothing must not have been written through either, as that would have created a
    // file in the user's folder.
    if (to == QLatin1String("nothing"))
        QVERIFY(!QFileInfo::exists(target));
    else if (to == QLatin1String("a pipe"))
        QCOMPARE(modeOf(target) & S_IFMT, mode_t(S_IFIFO));
    else if (to == QLatin1String("a folder"))
        QCOMPARE(KivTest::readFile(pathCombine(target, QStringLiteral("note.txt"))), QByteArray("a user's"));
    QVERIFY(!QFileInfo(path).isSymLink());
    QVERIFY(stillReads(file, KivTest::readFile(path), m_scratch.filePath(QStringLiteral("oracle"))));
}

void TstUnreadableFiles::thirtyDamagedStartsKeepTheNewestCopies_data()
{
    addFileRows();
}

void TstUnreadableFiles::thirtyDamagedStartsKeepTheNewestCopies()
{
    QFETCH(StoredFile, file);
    const QString path = pathOf(file);
    QList<QByteArray> damages;
    for (int start = 1; start <= 30; ++start) {
        // The number makes the bytes of each start different, so a kept copy can be traced to the
        // start that made it.
        damages << QByteArray("\xff\xfe damaged before start ") + QByteArray::number(start);
        QVERIFY(KivTest::writeFile(path, damages.last()));
        startAndSave(file);
        // The limit is checked after every start, not just at the end, so the folder may not grow
        // past it in between either.
        QVERIFY2(copiesOf(path).size() <= DamagedFileKeeper::KeptCopies, qPrintable(copiesOf(path).join(' ')));
    }
    QList<QByteArray> kept;
    for (const QString &copy : copiesOf(path))
        kept << KivTest::readFile(copy);
    std::sort(kept.begin(), kept.end());
    // If the limit were 5, mid(25) would take the damages of starts 26 to 30. Both lists are
    // sorted because the comparison is about which copies remain, not about the order in which
    // they are listed.
    QList<QByteArray> newest = damages.mid(damages.size() - DamagedFileKeeper::KeptCopies);
    std::sort(newest.begin(), newest.end());
    QCOMPARE(kept, newest);
}

void TstUnreadableFiles::aFolderKeptAsideOutlivesLaterDamagedStarts_data()
{
    thirtyDamagedStartsKeepTheNewestCopies_data();
}

// A folder holding a user's note in the file's place is kept aside, and the copies of later
// damaged starts never take it with them when the oldest go.
void TstUnreadableFiles::aFolderKeptAsideOutlivesLaterDamagedStarts()
{
    QFETCH(StoredFile, file);
    const QString path = pathOf(file);
    QVERIFY(KivTest::writeFile(pathCombine(path, QStringLiteral("note.txt")), "a user's note"));
    startAndSave(file);
    const QString folder = toldCopyOf(m_log, path);
    QVERIFY2(!folder.isEmpty(), "the user was not told of the folder kept aside");
    // Two starts more than the limit force the oldest file copies to be dropped at least twice,
    // while the folder is older than all of them.
    for (int start = 1; start <= DamagedFileKeeper::KeptCopies + 2; ++start) {
        QVERIFY(KivTest::writeFile(path, QByteArray("\xff\xfe damaged before start ") + QByteArray::number(start)));
        startAndSave(file);
        QCOMPARE(KivTest::readFile(pathCombine(folder, QStringLiteral("note.txt"))), QByteArray("a user's note"));
    }
    QStringList copies = copiesOf(path);
    // The folder is taken out of the list before counting: the full number of file copies must
    // remain beside it, so it does not use up one of their places.
    QVERIFY(copies.removeOne(folder));
    QCOMPARE(copies.size(), DamagedFileKeeper::KeptCopies);
    for (const QString &copy : copies)
        QVERIFY2(QFileInfo(copy).isFile(), qPrintable(copy));
}

void TstUnreadableFiles::aDamagedLightCacheIsToldWhateverTheMarker_data()
{
    QTest::addColumn<QString>("marker");
    QTest::newRow("a later name, of 2099") << "later";
    QTest::newRow("a pipe") << "pipe";
    QTest::newRow("a folder") << "folder";
}

// The daemon host keeps a damaged light cache aside at two starts; each copy is told once.
void TstUnreadableFiles::aDamagedLightCacheIsToldWhateverTheMarker()
{
    QFETCH(QString, marker);
    const QString path = pathOf(StoredFile::LightCache);
    const QString markerPath = localCache(QStringLiteral("kivlocalcache.db3.told"));
    // init() has removed the data folder, so the folder for the marker has to be made again before
    // anything is put in it.
    QVERIFY(QDir().mkpath(localCache(QString())));
    // This marker names a copy later than any the test will make. A notice that just compared
    // names with the marker would take the new copies for old ones and stay silent.
    if (marker == QLatin1String("later"))
        QVERIFY(KivTest::writeFile(markerPath, "kivlocalcache.db3.damaged-20991231-235959"));
    else if (marker == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(markerPath).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkpath(markerPath));
    QStringList told;
    for (int start = 1; start <= 2; ++start) {
        QVERIFY(KivTest::writeFile(path, QByteArray("\xff\xfe damaged before start ") + QByteArray::number(start)));
        m_log.clear();
        startAndSave(StoredFile::LightCache);
        told << toldCopyOf(m_log, path);
        // The copy told now must differ from those of earlier starts: at start 2, mid(0, 1) holds
        // the one from start 1.
        QVERIFY2(!told.last().isEmpty() && !told.mid(0, told.size() - 1).contains(told.last()),
                 qPrintable(QStringLiteral("start %1 told [%2]").arg(start).arg(told.join(QStringLiteral("] [")))));
        // A start with nothing new kept tells nothing.
        m_log.clear();
        // No start comes before this call, so there is no new copy, and telling the last one again
        // would be a repeat.
        KivAppDamagedLightCacheNotice().tell();
        QVERIFY2(toldCopyOf(m_log, path).isEmpty(), qPrintable(toldCopyOf(m_log, path)));
    }
    QVERIFY(QFileInfo::exists(markerPath));
}

// The damaged files are kept on a full disk; the saves in their places fail, and the user hears
// that nothing was saved there yet.
void TstUnreadableFiles::fullDiskTellsNothingWasSaved()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment configs;
    configs.insert(QStringLiteral("KIV_TEST_CONFIGS"), m_configs.path());
    QByteArray output;
    QVERIFY(KivTest::runSelfAsChild(QStringLiteral("--start-on-a-full-disk"), home.path(), &output, configs, 120000));
    const QStringList told = QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The child has another data home, so the part of this process's path after XDG_DATA_HOME is
    // put behind the child's home. With a data home of /a and a data path of /a/App, the child's
    // is its home followed by /App.
    const QString dataPath = home.path() + getAppDataPath().mid(qEnvironmentVariable("XDG_DATA_HOME").size());
    // Passing the placeholder as the path gives the notice's fixed text on both sides of it, so
    // whole lines can be compared without repeating the sentence here.
    const QString notSaved = KivAppDamagedFileNotice::notSavedText(QStringLiteral("%1"));
    const QString notSavedStart = notSaved.section(QStringLiteral("%1"), 0, 0);
    const QString notSavedEnd = notSaved.section(QStringLiteral("%1"), 1);
    for (const StoredFile file : FullDiskFiles) {
        const QString path = dataPath + pathOf(file).mid(getAppDataPath().size());
        const QString copy = path + QStringLiteral(".damaged-");
        const auto keptLine = std::find_if(told.cbegin(), told.cend(), [&](const QString &line) {
            return line.contains(QStringLiteral("could not be read. The damaged file was kept as \u2066") + copy);
        });
        QVERIFY2(keptLine != told.cend(), qPrintable(path + "\n" + told.join('\n')));
        const QString keptCopy = keptLine->section(QChar(0x2066), 1).section(QChar(0x2069), 0, 0);
        // The search begins at the line about the kept copy, so the word that nothing was saved
        // has to come after it, not before.
        const bool notSavedTold = std::any_of(keptLine, told.cend(), [&](const QString &line) {
            return line == notSavedStart + keptCopy + notSavedEnd;
        });
        // What the cache held after the failed read may take no room at all (the Chroma zones are
        // made only after it): that save succeeds, and nothing more is told.
        const bool saved = told.contains(QLatin1String(InPlacePrefix) + path);
        // Exactly one of the two must hold: either the file is in its place, or the user was told
        // that it is not. Silence about a failed save fails here, and so does a false alarm.
        QVERIFY2(notSavedTold != saved, qPrintable(keptCopy + "\n" + told.join('\n')));
        if (file == StoredFile::RunOption || file == StoredFile::SceneStore)
            QVERIFY2(!saved, qPrintable(path));
        if (!saved && file != StoredFile::SceneStore) {
            QVERIFY2(std::any_of(told.cbegin(), told.cend(), [&](const QString &line) {
                         return line.startsWith(QLatin1String(LogPrefix)) && line.contains(keptCopy)
                             && line.contains(QLatin1String(NotSavedLogText));
                     }),
                     qPrintable(keptCopy));
        }
        QVERIFY2(told.contains(QLatin1String(KeptWholePrefix) + keptCopy), qPrintable(keptCopy + "\n" + told.join('\n')));
    }
    QVERIFY2(told.filter(QStringLiteral("a new one")).isEmpty(), qPrintable(told.join('\n')));
}

// The desktop settings file as an older version left it: the single list of absolute rectangles,
// written here byte for byte: A (0, 0, 640, 1080) with light "L" on segments 1 and 2.
void TstUnreadableFiles::olderDesktopFormStillLoads()
{
    const QByteArray older = QByteArray::fromHex("0a120a014120800a28f01032070a014c12020204");
    pt::protoDesktopCaptureRectDataList check;
    QVERIFY(KivProtoBytes::parse(check, older));
    // The written bytes are checked with the older message first, so a mistake in them shows here
    // and not as a fault in the program's loading.
    QCOMPARE(check.cache_desktopcapturerects(0).rect_devices(0).strip_num_size(), 2);
    QVERIFY(KivTest::writeFile(pathOf(StoredFile::Desktop), older));
    KivAppRunOptionCache cache;
    cache.loadFromLocal();
    KivAppDesktopCaptureRectEditCache::StripMap devices;
    QVERIFY(cache.getDesktopCaptureEditCache()->getRectRefDevices(QStringLiteral("A"), devices));
    QCOMPARE(devices, (KivAppDesktopCaptureRectEditCache::StripMap{{"L", {1, 2}}}));
    // An older form is not damage: it must load without being kept aside and without a notice.
    QVERIFY(copiesOf(pathOf(StoredFile::Desktop)).isEmpty());
    QCOMPARE(m_log.lines().filter(ToldPrefix).size(), 0);
}

void TstUnreadableFiles::audioHexWithWhiteSpaceReads_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("a line end") << QByteArray() << QByteArray("\n");
    QTest::newRow("a Windows line end") << QByteArray() << QByteArray("\r\n");
    QTest::newRow("blanks and tabs around") << QByteArray(" \t") << QByteArray("  \n\n");
}

void TstUnreadableFiles::audioHexWithWhiteSpaceReads()
{
    makeSettings();
    const QString path = pathOf(StoredFile::Audio);
    const QByteArray hex = KivTest::readFile(path);
    QVERIFY(KivProtoBytes::isHexText(hex));
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QVERIFY(KivTest::writeFile(path, before + hex + after));
    m_log.clear();
    KivAppRunOptionCache cache;
    cache.loadFromLocal();
    // The settings that were read are turned back into bytes and compared with the hex text
    // without the added white space, so a load that quietly fell back to other settings would
    // show.
    QCOMPARE(cache.getAudioCapturerEditCache()->saveToLocal().toHex(), hex);
    QVERIFY(copiesOf(path).isEmpty());
    QCOMPARE(m_log.lines().filter(ToldPrefix).size(), 0);
}

namespace {

int startOnAFullDisk()
{
    const QByteArray home = qgetenv("XDG_DATA_HOME");
    // The order matters: the process first gets its own mount namespace, then mounts in it are
    // made private so they do not spread to the rest of the system, and then the small tmpfs
    // covers the data home. The namespace ends with the process, so nothing is unmounted here.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || mount("tmpfs", home.constData(), "tmpfs", 0, "size=512k,mode=0700") != 0) {
        std::perror("full disk: a private tmpfs needs root");
        // The return values 2 to 8 differ by step, so the exit code tells which part of the
        // preparation or start failed.
        return 2;
    }
    KivQtCommonLib::TavrimelConfig::setConfigDirPath(qEnvironmentVariable("KIV_TEST_CONFIGS"));
    if (!KivQtCommonLib::TavrimelConfig::loadInstance())
        return 3;
    LogCapture log;
    if (!log.start())
        return 4;
    // The files are made and damaged while there is still room; the disk is filled after that and
    // before the load, so the failure meets the start and not the preparation.
    makeSettings();
    if (!appendScene(QStringLiteral("Evening")))
        return 5;
    QTemporaryDir scratch;
    QMap<QString, QByteArray> damages;
    for (const StoredFile file : FullDiskFiles) {
        const QByteArray bytes =
            damaged(file, Damage::Truncated, KivTest::readFile(pathOf(file)), scratch.filePath(QStringLiteral("oracle")));
        damages.insert(pathOf(file), bytes);
        if (bytes.isEmpty() || !KivTest::writeFile(pathOf(file), bytes))
            return 6;
    }
    if (!KivTest::fillUp(pathCombine(QString::fromLocal8Bit(home), QStringLiteral("filler"))))
        return 7;
    {
        // This side calls the load and no save, so a file found in its place later was put there
        // during the load or the object's life.
        KivAppRunOptionCache cache;
        cache.loadFromLocal();
    }
    // A damaged store on a full disk must still let the manager start; a failure here is reported
    // as a failed run.
    if (!initTavrimelSceneRunMgr())
        return 8;
    disposeTavrimelSceneRunMgr();
    for (const QString &line : log.lines(QtLog::LevelWarn)) {
        // Everything up to the prefix is cut off, so the parent gets the bare sentence and can
        // compare it whole.
        if (line.contains(ToldPrefix))
            std::printf("%s\n", line.section(ToldPrefix, 1).toUtf8().constData());
    }
    for (const QString &line : log.lines(QtLog::LevelError)) {
        if (line.contains(NotSavedLogText))
            std::printf("%s%s\n", LogPrefix, line.toUtf8().constData());
    }
    for (auto it = damages.cbegin(); it != damages.cend(); ++it) {
        // SQLite leaves an empty file where it could not write a database: nothing is saved.
        if (QFileInfo(it.key()).size() > 0 || (QFileInfo::exists(it.key()) && !it.key().endsWith(".db3")))
            std::printf("%s%s\n", InPlacePrefix, it.key().toUtf8().constData());
        for (const QString &copy : copiesOf(it.key())) {
            // A copy is reported only when all its bytes match, so one cut short by the full disk
            // is missing from the output and the parent fails.
            if (KivTest::readFile(copy) == it.value())
                std::printf("%s%s\n", KeptWholePrefix, copy.toUtf8().constData());
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The child's run is recognised before QtTest or a private data home comes in, because it has
    // to use the data home its parent chose for it.
    if (argc > 1 && qstrcmp(argv[1], "--start-on-a-full-disk") == 0) {
        QCoreApplication app(argc, argv);
        return startOnAFullDisk();
    }
    return KivTest::execWithPrivateDataHome<TstUnreadableFiles>(argc, argv);
}

#include "tst_unreadablefiles.moc"
