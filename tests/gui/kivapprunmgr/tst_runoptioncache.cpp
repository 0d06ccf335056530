/*
 * Checks KivAppRunOptionCache and its editor caches by what they leave outside themselves: the
 * files under the app data folder, the log lines, and the shared memory blocks as a second process
 * reads them. A typical test seeds or edits a cache, destroys it so that its state is gone, then
 * loads a new one from the files and compares. The same executable also serves as its own helper:
 * main() looks at the first argument and runs a child mode instead of the tests, for work that
 * needs another process, fewer rights, a kill or a full disk. One block-reading child lives for
 * the whole run, while the saving children get a data home of their own so that they cannot touch
 * the files of the tests. The data folder and the captured log are emptied before each test row,
 * so log counts are counts for that row.
 */
#include "capturetestsupport.h"
#include "database/damagedcopyname.h"
#include "kivapprunmgr/kivappaudiocapturereditcache.h"
#include "kivapprunmgr/kivappchromagroupruncache.h"
#include "kivapprunmgr/kivappdesktopcapturerecteditcache.h"
#include "kivapprunmgr/kivappdesktopcapturerrectruncahce.h"
#include "kivapprunmgr/kivappdesktopcapturerlocalserver.h"
#include "kivapprunmgr/kivapprunoptioncache.h"
#include "logcapture.h"
#include "platform/sharedblock.h"
#include "testfiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTextStream>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace TavrimelApp;
using KivQtCommonLib::getAppDataPath;
using KivQtCommonLib::pathCombine;
namespace pt = proto_tavrimel;

namespace {

// The user and group id that Linux systems keep for "nobody". Root passes over permission bits, so
// a child that is to fail at writing has to become this user first.
constexpr int NobodyId = 65534;

QString runOptionPath()
{
    return pathCombine(getAppDataPath(), QStringLiteral("runoption.kivlocal"));
}

QString localCachePath(const QString &fileName)
{
    return pathCombine({getAppDataPath(), QStringLiteral("localcache"), fileName});
}

// Bytes that do not parse may leave some fields filled, so the mode is overwritten with -1. No
// test expects that as a mode, and a comparison of the mode then fails instead of passing on
// leftovers.
pt::protoKivAppRunOptionCache readRunOption(const QString &path = runOptionPath())
{
    pt::protoKivAppRunOptionCache message;
    const QByteArray bytes = KivTest::readFile(path);
    if (!message.ParseFromArray(bytes.constData(), bytes.size()))
        message.set_cache_appmode(-1);
    return message;
}

// Builds one zone holding one light, serialized as the chroma cache and the old run options field
// take it. The zone is given by number: 1 is read back as zone "B" in
// oldVersionFieldsAreReadNeverWritten.
QByteArray chromaList(int zone, const char *deviceId, std::initializer_list<int> segments)
{
    pt::protoChromaGroupDataList list;
    pt::protoChromaGroupData *group = list.add_cache_chromagroups();
    group->set_group_id(zone);
    pt::protoChromaGroupDeviceData *device = group->add_group_devices();
    device->set_device_id(deviceId);
    for (const int segment : segments)
        device->add_strip_num(segment);
    return serialized(list);
}

// Builds the line the block reader answers for a block of this size: the content is padded with
// zero bytes to the size, then written as hex. blockText(5, "1") gives "5 3100000000". The content
// must not be longer than the size.
QByteArray blockText(int size, const QByteArray &content)
{
    return QByteArray::number(size) + ' ' + (content + QByteArray(size - content.size(), '\0')).toHex();
}

// Child modes of this test program.

// Reads the block of each name on its input, one a line, and answers each with a line: its size
// and content in hex, or "-" when it is missing. "+NAME" holds the block as another reader would
// (answer "held" or "-"), "-NAME" lets it go again (answer "released").
int readBlocks()
{
    QTextStream in(stdin);
    // Attached blocks stay in this map between requests, so the hold lasts until "-NAME" erases
    // the entry or the input ends.
    std::map<QString, std::unique_ptr<KivQtCommonLib::Platform::SharedBlock>> held;
    // readLine() gives a null string at the end of the input but an empty one for an empty line,
    // so the loop ends when the parent closes its end of the pipe.
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine()) {
        QByteArray answer("-");
        if (line.startsWith(QLatin1Char('+'))) {
            auto block = std::make_unique<KivQtCommonLib::Platform::SharedBlock>(line.mid(1));
            if (block->attach(false)) {
                held[line.mid(1)] = std::move(block);
                answer = "held";
            }
        } else if (line.startsWith(QLatin1Char('-'))) {
            held.erase(line.mid(1));
            answer = "released";
        } else {
            // The answer goes out only once the block is let go: a test that goes on at once may
            // replace the block, which fails while another process still holds it.
            KivQtCommonLib::Platform::SharedBlock block(line);
            // The content is copied while the lock is held, so the answer shows one state of the
            // block and not a half-done write. lock() is tried only after attach() succeeded; if
            // either fails, the answer stays "-".
            if (block.attach(false) && block.lock()) {
                const QByteArray content(static_cast<const char *>(block.constData()), block.size());
                block.unlock();
                answer = QByteArray::number(block.size()) + ' ' + content.toHex();
            }
            block.detach();
        }
        std::printf("%s\n", answer.constData());
        // Standard output is a pipe here and thus fully buffered. Without the flush the answer
        // would stay in this process while the parent waits for it.
        std::fflush(stdout);
    }
    return 0;
}

// Saves the window geometry again and again until it is killed.
int saveInLoop()
{
    KivAppRunOptionCache cache;
    for (int i = 0;; ++i) {
        // Left and top are the same number in each save, so the parent can tell that the text it
        // finds comes from one save: "17,17,800,600" is whole, unequal first parts are not.
        cache.setWindowGeometry(QRect(i, i, 800, 600));
        // Told only after the first save has returned. The parent starts its kill timer on this
        // line, so even with a delay of 0 there is already a file to find.
        if (i == 0) {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
}

// Tries to change the stored settings without the right to write them.
int saveWithoutWriteAccess()
{
    // The group goes first: once the user id is given up, the process no longer has the right to
    // change its group. A run that is not root keeps its own user, and the folder permissions
    // alone stop it.
    if (geteuid() == 0 && (setgid(NobodyId) != 0 || setuid(NobodyId) != 0))
        return 2;
    KivAppRunOptionCache cache;
    // Differs from the start-up mode of a fresh cache, which is 1. Setting the same value would
    // not try to save at all.
    cache.setAppModeStartup(8);
    // The chroma cache does not write the file by itself on this path; its signal asks the run
    // option cache to do so. Neither attempt is checked here, since the parent judges by the files
    // afterwards.
    emit cache.getChromaGroupRunCache()->saveCache();
    return 0;
}

// Relative to the app data folder. The list gives the order of the sizes the full disk child
// prints, the rows of the damaged file test, and the least number of failed saves
// fullDiskKeepsEveryFile expects.
const QStringList CacheFiles{QStringLiteral("runoption.kivlocal"), QStringLiteral("localcache/kivdesktop.kivlocal"),
                             QStringLiteral("localcache/kivchroma.kivlocal"), QStringLiteral("localcache/kivaudio.kivlocal")};

// Changes every stored setting; `round` makes each save's content differ from the round before.
void changeEverySetting(KivAppRunOptionCache &cache, int round)
{
    // Round 1 stores "1,1,801,600" and round 2 "2,2,802,600", so the second round has something
    // new to save.
    cache.setWindowGeometry(QRect(round, round, 800 + round, 600));
    // Gives 2 in round 1 and 1 in round 2, so the speed changes between the two rounds.
    cache.setDesktopCaptureSpeed(1 + round % 2);
    cache.saveDesktopToLocal();
    cache.getChromaGroupRunCache()->parseFromProtoData(chromaList(1 + round, "light-1", {0, round}));
    cache.saveChromaToLocal();
    cache.saveAudioToLocal();
}

// A missing file has the size 0 in QFileInfo, so a "0" in the line stands for a file that is
// missing or empty. The parent looks for exactly that.
QString cacheFileSizes()
{
    QStringList sizes;
    for (const QString &name : CacheFiles)
        sizes << QString::number(QFileInfo(pathCombine(getAppDataPath(), name)).size());
    return sizes.join(QLatin1Char(' '));
}

// Saves every file on a small tmpfs of its own as the data home, fills it, then a cache loaded
// from those files saves every setting again. Prints the files' sizes before and after the
// filling, one line each, then the number of saves logged as failed.
int saveOnAFullDisk()
{
    const QByteArray home = qgetenv("XDG_DATA_HOME");
    // The order matters. The process first gets a mount namespace of its own, then marks its
    // mounts private so that nothing spreads back to the system, and only then puts the small
    // tmpfs over the data home. The mount goes away with the namespace when this process ends.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || mount("tmpfs", home.constData(), "tmpfs", 0, "size=256k,mode=0700") != 0) {
        std::perror("full disk: a private tmpfs needs root");
        return 2;
    }
    LogCapture log;
    if (!log.start())
        return 3;
    {
        // The scope ends the first cache before the sizes are taken. These saves still have room
        // and give the files that the full disk must not harm.
        KivAppRunOptionCache cache;
        changeEverySetting(cache, 1);
    }
    std::printf("%s\n", qPrintable(cacheFileSizes()));
    // The filler lies in the mounted data home, so it uses up the same 256 KiB the cache files
    // live on.
    if (!KivTest::fillUp(pathCombine(QString::fromLocal8Bit(home), QStringLiteral("filler"))))
        return 4;
    {
        KivAppRunOptionCache cache;
        // Loads what round 1 stored, so the saves that follow start from the stored settings and
        // differ from them by the round.
        cache.loadFromLocal();
        changeEverySetting(cache, 2);
    }
    // The sizes are taken again after the failed saves. The count covers the whole child run, with
    // the log started before the first save.
    std::printf("%s\n%d\n", qPrintable(cacheFileSizes()), log.count(QStringLiteral("gave up"), QtLog::LevelError));
    return 0;
}

// What a second process finds in the blocks: one child of this program reads them on request
// for the whole run.
class BlockReader
{
public:
    ~BlockReader()
    {
        // Closing the pipe is the child's signal to end: its read loop sees the end of the input
        // and returns. The kill is for a child that has not ended within ten seconds.
        child.closeWriteChannel();
        if (!child.waitForFinished(10000))
            child.kill();
    }

    // applicationFilePath() needs the application object, so this is called from initTestCase()
    // and not from the constructor of the test.
    bool start()
    {
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read-blocks")});
        return child.waitForStarted(30000);
    }

    // The block's size and content in hex, or empty when it is missing.
    QByteArray read(const QString &name)
    {
        // One line out, one line back. Answers are matched to requests by order alone, so a
        // request has to be answered before the next one is sent.
        child.write(name.toUtf8() + '\n');
        // Data can arrive in pieces, so readyRead alone does not mean a whole line is there. A
        // timeout gives the same empty result as a missing block.
        while (!child.canReadLine()) {
            if (!child.waitForReadyRead(30000))
                return QByteArray();
        }
        const QByteArray line = child.readLine().trimmed();
        return line == "-" ? QByteArray() : line;
    }

private:
    QProcess child;
};

// The form a test gives a cache file before the program reads it.
enum class FileForm { AsSaved, Hex, Raw };

} // namespace

// Lets QTest columns carry the enum through QVariant. The macro specialises a Qt template, so it
// has to stand at global scope, after the unnamed namespace is closed.
Q_DECLARE_METATYPE(FileForm)

class TestRunOptionCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void runOptionsRoundTrip();
    void windowGeometryText_data();
    void windowGeometryText();
    void shownTypeIsNeverSaved();
    void storedAppModeIsOneOfTheModes_data();
    void storedAppModeIsOneOfTheModes();
    void storedColoursAreCutToWhatALightUses_data();
    void storedColoursAreCutToWhatALightUses();
    void playingSettingsFilesRoundTrip_data();
    void playingSettingsFilesRoundTrip();
    void oldVersionFieldsAreReadNeverWritten();
    void emptyChromaFileTakesTheOldZones();
    void olderRectangleListKeepsItsAssignments_data();
    void olderRectangleListKeepsItsAssignments();
    void unreadableFilesLeaveTheOthersLoaded_data();
    void unreadableFilesLeaveTheOthersLoaded();
    void damagedFileIsKeptAsideAndTold_data();
    void damagedFileIsKeptAsideAndTold();
    void failedSaveKeepsThePreviousFile();
    void killedSaveLeavesAWholeFile();
    void fullDiskKeepsEveryFile();

    void appModeBlockWithoutFiles();
    void appModeIsPublishedAtOnce();
    void grownBlockHeldElsewhereIsWrittenOnceLetGo();
    void pcModeBlock_data();
    void pcModeBlock();
    void captureBlocksCarryTheCaches();
    void laterRequestReplacesTheEarlier();
    void listenCheckMakesTheServerListenAgain();
    void workerWritesWhileTheEditorsEdit();
    void screenListChangesReachTheCache();

private:
    std::unique_ptr<KivAppRunOptionCache> loadedCache();
    void waitForLogs(const QString &part, int level, int count);

    LogCapture m_log;
    CaptureTest::ConfigFolder m_configs;
    BlockReader m_blocks;
};

void TestRunOptionCache::initTestCase()
{
    QVERIFY(m_log.start());
    QVERIFY(m_blocks.start());
    QVERIFY(m_configs.useTemplates(CaptureTest::standardTemplates()));
    // KIV_SHIPPED_CONFIGS is a string literal set by the build and joined with the file name at
    // compile time. The shipped models are copied into the config folder of the test, so the tests
    // run with the real list.
    QVERIFY(m_configs.writeFile(QStringLiteral("audiocapturermodels.kiv"),
                                KivTest::readFile(QStringLiteral(KIV_SHIPPED_CONFIGS "/audiocapturermodels.kiv"))));
}

// Runs before each test function and each data row. Removing the data folder makes the next load
// start without files, and clearing the log makes counts start from zero. A folder that does not
// exist counts as removed.
void TestRunOptionCache::init()
{
    QVERIFY(QDir(getAppDataPath()).removeRecursively());
    m_log.clear();
}

// Stands for a program start: build the cache, then load the files, without starting the worker. A
// call whose result is dropped still does the load with its side effects, then destroys the cache
// at once.
std::unique_ptr<KivAppRunOptionCache> TestRunOptionCache::loadedCache()
{
    auto cache = std::make_unique<KivAppRunOptionCache>();
    cache->loadFromLocal();
    return cache;
}

// Counts from the last clear of the log and accepts more than asked, since the worker may log
// again before the check. A timeout records a failure and leaves only this helper; the caller goes
// on to its next line.
void TestRunOptionCache::waitForLogs(const QString &part, int level, int count)
{
    QTRY_VERIFY_WITH_TIMEOUT(m_log.count(part, level) >= count, 30000);
}

void TestRunOptionCache::runOptionsRoundTrip()
{
    {
        auto cache = loadedCache();
        // With no files there are still defined values: mode 1, a shown window and an empty
        // rectangle. Other tests rely on the 1 when they expect a lost or missing run options
        // file.
        QCOMPARE(cache->getAppModeStartup(), 1);
        QCOMPARE(cache->getMainWindowShowTypeStartup(), int(TavrimelApp::ShowTypeShown));
        QCOMPARE(cache->getWindowGeometry(), QRect(0, 0, 0, 0));
        cache->setAppModeStartup(4);
        cache->setMainWindowShowTypeStartup(TavrimelApp::ShowTypeMinimised);
        cache->setIsWindowMaxmum(true);
        // The accented letter makes the round trip cover text outside ASCII.
        cache->setSceneIdStartup(QStringLiteral("scène-7"));
        cache->setWindowGeometry(QRect(-5, 10, 800, 600));
    }
    // Five setters with new values make five saves, one for each. The load without files and the
    // end of the cache add none.
    QCOMPARE(m_log.countExact(QStringLiteral("KivAppRunOptionCache saveToLocal succeed")), 5);
    const pt::protoKivAppRunOptionCache stored = readRunOption();
    // The rectangle is kept as text in the order left, top, width, height, and negative positions
    // keep their sign.
    QCOMPARE(QString::fromStdString(stored.cache_windowgeometry()), QStringLiteral("-5,10,800,600"));

    auto cache = loadedCache();
    QCOMPARE(cache->getAppModeStartup(), 4);
    QCOMPARE(cache->getMainWindowShowTypeStartup(), int(TavrimelApp::ShowTypeMinimised));
    QVERIFY(cache->isWindowMaxmum());
    QCOMPARE(cache->getSceneIdStartup(), QStringLiteral("scène-7"));
    QCOMPARE(cache->getWindowGeometry(), QRect(-5, 10, 800, 600));
    // The stored values are the start-up ones. Loading does not make them the current ones: the
    // current mode is still 1 although 4 was stored, and the current show type is still none.
    QCOMPARE(cache->getAppMode(), 1);
    QCOMPARE(cache->getMainWindowShowType(), int(TavrimelApp::ShowTypeNone));
}

void TestRunOptionCache::windowGeometryText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("geometry");

    QTest::newRow("four parts") << "10,20,800,600" << QRect(10, 20, 800, 600);
    // A wrong number of parts, fewer or more than four, gives up the whole rectangle. A part that
    // is not a number costs only itself: "x,20,800,600" keeps 20, 800 and 600 and puts 0 for the
    // left.
    QTest::newRow("three parts") << "10,20,800" << QRect(0, 0, 0, 0);
    QTest::newRow("empty") << "" << QRect(0, 0, 0, 0);
    QTest::newRow("first not a number") << "x,20,800,600" << QRect(0, 20, 800, 600);
    QTest::newRow("five parts") << "1,2,3,4,5" << QRect(0, 0, 0, 0);
}

void TestRunOptionCache::windowGeometryText()
{
    pt::protoKivAppRunOptionCache stored;
    // Keeps the "empty" row from writing a file without any content, and 1 is a mode the load
    // accepts.
    stored.set_cache_appmode(1);
    QFETCH(QString, text);
    stored.set_cache_windowgeometry(text.toStdString());
    QVERIFY(KivTest::writeFile(runOptionPath(), serialized(stored)));
    QFETCH(QRect, geometry);
    QCOMPARE(loadedCache()->getWindowGeometry(), geometry);
}

void TestRunOptionCache::shownTypeIsNeverSaved()
{
    auto cache = std::make_unique<KivAppRunOptionCache>();
    cache->setMainWindowShowType(TavrimelApp::ShowTypeMinimised);
    // The start-up values set here are those the cache already has, so these two calls must not
    // save either. Together with the setters of the current values, no call in this test may
    // create the file.
    cache->setMainWindowShowTypeStartup(TavrimelApp::ShowTypeShown);
    cache->setAppModeStartup(1);
    cache->setAppMode(2);
    QCOMPARE(cache->getMainWindowShowType(), int(TavrimelApp::ShowTypeMinimised));
    QCOMPARE(cache->getAppMode(), 2);
    QVERIFY(!QFile::exists(runOptionPath()));
}

// A stored mode is published as the program's mode at the start, and the capture program runs
// every capture whose bit it carries: one that is none of the modes (6 asks for desktop and audio
// capture at once) is taken as nothing playing, and the log names it.
void TestRunOptionCache::storedAppModeIsOneOfTheModes_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("taken");

    // Being one bit is not enough and neither is being made of known bits: 6 is 2 and 4 together,
    // 3 is 1 and 2, and 16 is a single bit that belongs to no mode.
    QTest::newRow("desktop and audio bits") << 6 << 0;
    QTest::newRow("three") << 3 << 0;
    QTest::newRow("sixteen") << 16 << 0;
    QTest::newRow("negative") << -4 << 0;
    QTest::newRow("beyond the modes") << 2147483647 << 0;
    QTest::newRow("nothing") << 0 << 0;
    QTest::newRow("idle") << 1 << 1;
    QTest::newRow("desktop capture") << 2 << 2;
    QTest::newRow("audio capture") << 4 << 4;
    QTest::newRow("chroma") << 8 << 8;
    QTest::newRow("overwolf") << 32 << 32;
}

void TestRunOptionCache::storedAppModeIsOneOfTheModes()
{
    QFETCH(int, stored);
    QFETCH(int, taken);
    pt::protoKivAppRunOptionCache message;
    message.set_cache_appmode(stored);
    // Not an empty file, which reads as none.
    message.set_cache_appshowstyle(TavrimelApp::ShowTypeShown);
    QVERIFY(KivTest::writeFile(runOptionPath(), serialized(message)));

    auto cache = loadedCache();
    QCOMPARE(cache->getAppModeStartup(), taken);
    const QString warning =
        QStringLiteral("start-up app mode[%1] is none of the program's modes, taken as 0").arg(stored);
    // A stored 0 is taken as 0 and gives no warning, although it plays nothing, because nothing
    // was replaced.
    QCOMPARE(m_log.count(warning, QtLog::LevelWarn), stored == taken ? 0 : 1);
    cache->setAppMode(cache->getAppModeStartup());
    // The answer is "SIZE HEX", so the second word is the content. Only the text before the first
    // zero byte is compared, since the rest of the block is padding and its size is not the matter
    // here.
    const QByteArray block = QByteArray::fromHex(m_blocks.read(QStringLiteral("KIV_APP_MODE")).split(' ').value(1));
    QCOMPARE(block.left(block.indexOf('\0')), QByteArray::number(taken));
}

// A light's colours are copied with its record and drawn on every paint of its row; the capture
// program uses sixteen of them. A file with more keeps the first sixteen, and the log says so.
void TestRunOptionCache::storedColoursAreCutToWhatALightUses_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("kept");

    QTest::newRow("none") << 0 << 0;
    QTest::newRow("sixteen") << 16 << 16;
    QTest::newRow("seventeen") << 17 << 16;
    QTest::newRow("a hundred thousand") << 100000 << 16;
}

void TestRunOptionCache::storedColoursAreCutToWhatALightUses()
{
    QFETCH(int, stored);
    QFETCH(int, kept);
    pt::protoAudioCapturerDataCache message;
    message.set_captuere_speed(2);
    pt::protoAudioCapturerData *light = message.add_cache_audiocapturerdatas();
    light->set_device_id("L");
    light->set_captuere_mode(1);
    QList<int> first;
    for (int i = 0; i < stored; ++i) {
        // The product is made in 64 bits because the largest row goes past int: 99999 times
        // 0x010203 is over six thousand million. The mask keeps 24 bits. The first colours are 0,
        // 0x010203 and 0x020406, all different, so a wrong order or a wrong cut shows.
        const int rgb = int((qint64(i) * 0x010203) & 0xFFFFFF);
        light->add_list_rgbs(rgb);
        if (i < kept)
            first << rgb;
    }
    // The audio file is kept as hex text, unlike the chroma and desktop files, which hold the
    // message bytes themselves.
    QVERIFY(KivTest::writeFile(localCachePath(QStringLiteral("kivaudio.kivlocal")), serialized(message).toHex()));

    auto cache = loadedCache();
    const Tavrimel::KivAudioCapturerData *record = cache->getAudioCapturerEditCache()->findData(QStringLiteral("L"));
    QVERIFY(record);
    QCOMPARE(record->rgbList(), first);
    // The log names the number of colours found in the file, not the number kept: the row with 17
    // expects "has 17 colours".
    const QString warning =
        QStringLiteral("light[L] has %1 colours: the first 16 kept, the rest dropped").arg(stored);
    QCOMPARE(m_log.count(warning, QtLog::LevelWarn), stored > kept ? 1 : 0);
}

void TestRunOptionCache::playingSettingsFilesRoundTrip_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<FileForm>("rewriteAs");

    // AsSaved leaves the file alone. The other rows give each file the form it is not saved in,
    // raw bytes for audio and hex for chroma and desktop, as the load has to accept both.
    QTest::newRow("audio") << "kivaudio.kivlocal" << FileForm::AsSaved;
    QTest::newRow("audio as raw bytes") << "kivaudio.kivlocal" << FileForm::Raw;
    QTest::newRow("chroma") << "kivchroma.kivlocal" << FileForm::AsSaved;
    QTest::newRow("chroma as hex") << "kivchroma.kivlocal" << FileForm::Hex;
    QTest::newRow("desktop") << "kivdesktop.kivlocal" << FileForm::AsSaved;
    QTest::newRow("desktop as hex") << "kivdesktop.kivlocal" << FileForm::Hex;
}

void TestRunOptionCache::playingSettingsFilesRoundTrip()
{
    QFETCH(QString, fileName);
    const QString path = localCachePath(fileName);
    QByteArray audio, chroma, desktop;
    {
        auto cache = loadedCache();
        KivAppAudioCapturerEditCache *audioCache = cache->getAudioCapturerEditCache();
        audioCache->ensureDeviceCapturerData(QStringLiteral("L"));
        audioCache->setDeviceCapturerMode(QStringLiteral("M"), 3);
        audioCache->setCaptureSpeed(1);
        KivAppChromaGroupRunCache *chromaCache = cache->getChromaGroupRunCache();
        chromaCache->setDeviceRefChromaGroup(QStringLiteral("L"), {1, 2}, QStringLiteral("C"));
        // Edits to the zones and areas stay in memory until this signal asks the run option cache
        // to write them. The audio settings are expected in their file without such a signal.
        emit chromaCache->saveCache();
        KivAppDesktopCaptureRectEditCache *editCache = cache->getDesktopCapturerRectRunCache()->getEditCache();
        editCache->setDeviceRefRectValue(QStringLiteral("L"), {4}, QStringLiteral("B"));
        editCache->setDeviceEnabled(QStringLiteral("L"), true);
        cache->setDesktopCaptureSpeed(3);
        emit editCache->saveCache();

        // These are the message bytes before any file form is applied. They serve as the reference
        // for the files now and for the reloaded caches later.
        audio = audioCache->saveToLocal();
        chroma = chromaCache->saveToLocal();
        desktop = editCache->saveToLocal();
    }
    QCOMPARE(KivTest::readFile(localCachePath("kivaudio.kivlocal")), audio.toHex());
    QCOMPARE(KivTest::readFile(localCachePath("kivchroma.kivlocal")), chroma);
    QCOMPARE(KivTest::readFile(localCachePath("kivdesktop.kivlocal")), desktop);
    QFETCH(FileForm, rewriteAs);
    if (rewriteAs == FileForm::Hex)
        QVERIFY(KivTest::writeFile(path, KivTest::readFile(path).toHex()));
    else if (rewriteAs == FileForm::Raw)
        QVERIFY(KivTest::writeFile(path, QByteArray::fromHex(KivTest::readFile(path))));
    // Kept to show further down that the load read the file without writing it back in another
    // form.
    const QByteArray rewritten = KivTest::readFile(path);

    // The later check counts "load old version" lines, and the first load of this row should not
    // be part of that count.
    m_log.clear();
    auto cache = loadedCache();
    QCOMPARE(cache->getAudioCapturerEditCache()->saveToLocal(), audio);
    QCOMPARE(cache->getChromaGroupRunCache()->saveToLocal(), chroma);
    QCOMPARE(cache->getDesktopCapturerRectRunCache()->saveEditCache(), desktop);
    QCOMPARE(cache->getDesktopCaptureSpeed(), 3);
    // What was just loaded is the saved state, so neither editor may report unsaved changes.
    QVERIFY(!cache->getChromaGroupRunCache()->isCacheChanged());
    QVERIFY(!cache->getDesktopCapturerRectRunCache()->getEditCache()->isChanged());
    QCOMPARE(m_log.count(QStringLiteral("load old version"), QtLog::LevelWarn), 0);
    // Read as it is, not rewritten by the load; the next saves keep the settings, in the saved forms.
    QCOMPARE(KivTest::readFile(path), rewritten);
    // Whatever form the row gave the file, a save brings back the usual one: hex for audio, raw
    // bytes for the other two.
    cache->saveAudioToLocal();
    cache->saveChromaToLocal();
    cache->saveDesktopToLocal();
    QCOMPARE(KivTest::readFile(localCachePath("kivaudio.kivlocal")), audio.toHex());
    QCOMPARE(KivTest::readFile(localCachePath("kivchroma.kivlocal")), chroma);
    QCOMPARE(KivTest::readFile(localCachePath("kivdesktop.kivlocal")), desktop);
}

void TestRunOptionCache::oldVersionFieldsAreReadNeverWritten()
{
    pt::protoDesktopCaptureRectDataList oldRects;
    pt::protoDesktopCaptureRectData *rect = oldRects.add_cache_desktopcapturerects();
    rect->set_rect_name("A");
    pt::protoDesktopCaptureDeviceData *device = rect->add_rect_devices();
    device->set_device_id("L");
    device->add_strip_num(1);
    pt::protoKivAppRunOptionCache stored;
    stored.set_cache_appmode(2);
    stored.set_cache_desktopcapturespeed(3);
    // The old fields hold whole serialized lists inside the run options message, here one area
    // with a light and one zone with a light.
    stored.set_cache_desktopcapturerectlist(serialized(oldRects).toStdString());
    stored.set_cache_chromagroupdatalist(chromaList(1, "L", {2}).toStdString());
    QVERIFY(KivTest::writeFile(runOptionPath(), serialized(stored)));

    auto cache = loadedCache();
    QCOMPARE(cache->getAppModeStartup(), 2);
    QCOMPARE(cache->getDesktopCaptureSpeed(), 3);
    KivAppDesktopCaptureRectEditCache::StripMap devices;
    QVERIFY(cache->getDesktopCapturerRectRunCache()->getEditCache()->getRectRefDevices(QStringLiteral("A"), devices));
    QCOMPARE(devices, (KivAppDesktopCaptureRectEditCache::StripMap{{"L", {1}}}));
    KivAppChromaGroupRunCache::ZoneSegments zones;
    QVERIFY(cache->getChromaGroupRunCache()->getDeviceRefChromaGroups(QStringLiteral("L"), zones));
    QCOMPARE(zones, (KivAppChromaGroupRunCache::ZoneSegments{{"B", {2}}}));
    // The load itself moved the old settings into files of their own; nothing has asked for a save
    // yet.
    QVERIFY(QFile::exists(localCachePath("kivdesktop.kivlocal")));
    QCOMPARE(KivTest::readFile(localCachePath("kivchroma.kivlocal")), cache->getChromaGroupRunCache()->saveToLocal());

    // A changed start-up mode makes the run options save. What is written carries the new mode but
    // leaves the old fields at their defaults, so the settings now live in their own files alone.
    cache->setAppModeStartup(4);
    const pt::protoKivAppRunOptionCache saved = readRunOption();
    QCOMPARE(saved.cache_appmode(), 4);
    QCOMPARE(saved.cache_desktopcapturespeed(), 0);
    QVERIFY(saved.cache_desktopcapturerectlist().empty());
    QVERIFY(saved.cache_chromagroupdatalist().empty());

    // Once their own files hold the settings, the old fields no longer count.
    cache.reset();
    // A different light in a different zone, so that the load would visibly give "Z" if the old
    // field still counted.
    stored.set_cache_chromagroupdatalist(chromaList(3, "Z", {9}).toStdString());
    QVERIFY(KivTest::writeFile(runOptionPath(), serialized(stored)));
    // Emptied so that the comparison cannot pass on the answer of the earlier cache.
    zones.clear();
    QVERIFY(loadedCache()->getChromaGroupRunCache()->getDeviceRefChromaGroups(QStringLiteral("L"), zones));
    QCOMPARE(zones, (KivAppChromaGroupRunCache::ZoneSegments{{"B", {2}}}));
}

void TestRunOptionCache::olderRectangleListKeepsItsAssignments_data()
{
    QTest::addColumn<bool>("inDesktopFile");
    QTest::addColumn<FileForm>("form");
    QTest::newRow("old field of the run options") << false << FileForm::AsSaved;
    QTest::newRow("desktop file") << true << FileForm::AsSaved;
    QTest::newRow("desktop file as hex") << true << FileForm::Hex;
}

// An older list names an area of the main screen's template ("A") and one the template lacks
// ("Q"): the first keeps its light across restarts, the second is dropped.
void TestRunOptionCache::olderRectangleListKeepsItsAssignments()
{
    pt::protoDesktopCaptureRectDataList older;
    // Pairs of area name and light id. Both get the same size and strips, so the name is what
    // decides whether an assignment survives.
    for (const auto &entry : {std::make_pair("A", "L"), std::make_pair("Q", "M")}) {
        pt::protoDesktopCaptureRectData *rect = older.add_cache_desktopcapturerects();
        rect->set_rect_name(entry.first);
        rect->set_rect_width(640);
        rect->set_rect_height(1080);
        pt::protoDesktopCaptureDeviceData *device = rect->add_rect_devices();
        device->set_device_id(entry.second);
        device->add_strip_num(1);
        device->add_strip_num(2);
    }
    QFETCH(bool, inDesktopFile);
    QFETCH(FileForm, form);
    pt::protoKivAppRunOptionCache stored;
    stored.set_cache_appmode(2);
    if (inDesktopFile)
        QVERIFY(KivTest::writeFile(localCachePath("kivdesktop.kivlocal"),
                                   form == FileForm::Hex ? serialized(older).toHex() : serialized(older)));
    else
        stored.set_cache_desktopcapturerectlist(serialized(older).toStdString());
    QVERIFY(KivTest::writeFile(runOptionPath(), serialized(stored)));

    // The cache ends with each pass, so the second one is a true restart. It reads the desktop
    // file the first pass left, which must give the same result as the older list did.
    for (const char *start : {"first start", "restart"}) {
        auto cache = loadedCache();
        const KivAppDesktopCaptureRectEditCache *editCache = cache->getDesktopCapturerRectRunCache()->getEditCache();
        KivAppDesktopCaptureRectEditCache::StripMap devices;
        QVERIFY2(editCache->getRectRefDevices(QStringLiteral("A"), devices), start);
        QCOMPARE(devices, (KivAppDesktopCaptureRectEditCache::StripMap{{"L", {1, 2}}}));
        // The map still holds the light of "A" when "B" is asked for, so this also checks that the
        // call replaces its content. An area of the template without lights is a success with an
        // empty map, not a failure.
        for (const char *other : {"B", "C"}) {
            QVERIFY2(editCache->getRectRefDevices(QString::fromLatin1(other), devices), other);
            QVERIFY2(devices.isEmpty(), other);
        }
        // "M" was assigned to the dropped area only, so it must not remain as an enabled light.
        QCOMPARE(editCache->enabledDeviceIds(), QStringList{"L"});
        QVERIFY(!editCache->isChanged());
        QCOMPARE(KivTest::readFile(localCachePath("kivdesktop.kivlocal")),
                 cache->getDesktopCapturerRectRunCache()->saveEditCache());
    }
}

void TestRunOptionCache::emptyChromaFileTakesTheOldZones()
{
    pt::protoKivAppRunOptionCache stored;
    stored.set_cache_chromagroupdatalist(chromaList(0, "L", {5}).toStdString());
    QVERIFY(KivTest::writeFile(runOptionPath(), serialized(stored)));
    {
        // An empty message parses well and gives a cache without zones. Its saved bytes make a
        // file that exists and reads but assigns no light.
        KivAppChromaGroupRunCache empty;
        QVERIFY(empty.parseFromProtoData(QByteArray()));
        QVERIFY(KivTest::writeFile(localCachePath("kivchroma.kivlocal"), empty.saveToLocal()));
    }
    auto cache = loadedCache();
    // A zones file that assigns nothing does not hide the old field: its zones are taken and
    // written to the file during the load. A file with zones wins over the field, as
    // oldVersionFieldsAreReadNeverWritten checks.
    QVERIFY(cache->getChromaGroupRunCache()->isDeviceRefChromaGroup(QStringLiteral("L")));
    QCOMPARE(KivTest::readFile(localCachePath("kivchroma.kivlocal")), cache->getChromaGroupRunCache()->saveToLocal());
}

void TestRunOptionCache::unreadableFilesLeaveTheOthersLoaded_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");

    // The length 12 takes in the closing zero byte of the literal: three high bytes, eight
    // characters and the zero.
    const QByteArray garbage("\xff\xfe\xfd garbage", 12);
    QTest::newRow("run options corrupt") << "runoption.kivlocal" << garbage;
    QTest::newRow("run options missing") << "" << QByteArray();
    // Two bytes more than the largest cache file the load accepts, so the row sits just past the
    // limit.
    QTest::newRow("audio over 4 MiB") << "localcache/kivaudio.kivlocal"
                                      << QByteArray(int(KivAppRunOptionCache::MaxCacheFileBytes) + 2, '0');
}

// Each file loads on its own: one that cannot be read costs only its own settings.
void TestRunOptionCache::unreadableFilesLeaveTheOthersLoaded()
{
    QByteArray audio, chroma, desktop;
    {
        auto cache = loadedCache();
        cache->setAppModeStartup(8);
        cache->getAudioCapturerEditCache()->setDeviceCapturerMode(QStringLiteral("L"), 4);
        cache->getChromaGroupRunCache()->setDeviceRefChromaGroup(QStringLiteral("L"), {1}, QStringLiteral("D"));
        emit cache->getChromaGroupRunCache()->saveCache();
        cache->getDesktopCapturerRectRunCache()->getEditCache()->setDeviceRefRectValue(QStringLiteral("L"), {2},
                                                                                     QStringLiteral("C"));
        emit cache->getDesktopCapturerRectRunCache()->getEditCache()->saveCache();
        // Taken before the cache ends, to compare with what the second cache holds after one file
        // has been spoiled.
        audio = cache->getAudioCapturerEditCache()->saveToLocal();
        chroma = cache->getChromaGroupRunCache()->saveToLocal();
        desktop = cache->getDesktopCapturerRectRunCache()->saveEditCache();
    }
    QFETCH(QString, fileName);
    const QString path = pathCombine(getAppDataPath(), fileName);
    QFETCH(QByteArray, content);
    // The row without a file name removes the run options file; the others overwrite the file they
    // name.
    if (fileName.isEmpty())
        QVERIFY(QFile::remove(runOptionPath()));
    else
        QVERIFY(KivTest::writeFile(path, content));

    auto cache = loadedCache();
    const bool audioLost = fileName.contains(QLatin1String("kivaudio"));
    // For the audio row the reloaded settings must differ from the saved ones, for the others they
    // must be equal. Comparing the two answers covers both cases in one line.
    QCOMPARE(cache->getAudioCapturerEditCache()->saveToLocal() == audio, !audioLost);
    QCOMPARE(cache->getChromaGroupRunCache()->saveToLocal(), chroma);
    QCOMPARE(cache->getDesktopCapturerRectRunCache()->saveEditCache(), desktop);
    // A corrupt or missing run options file gives back the default 1; with the audio file spoiled,
    // the stored 8 is still there.
    QCOMPARE(cache->getAppModeStartup(), fileName.isEmpty() || fileName.startsWith("runoption") ? 1 : 8);
    if (fileName.startsWith(QLatin1String("runoption")))
        QCOMPARE(readRunOption().cache_appmode(), 1); // replaced by what the cache holds
}

void TestRunOptionCache::damagedFileIsKeptAsideAndTold_data()
{
    QTest::addColumn<QString>("fileName");
    for (const QString &name : CacheFiles)
        QTest::newRow(qPrintable(name)) << name;
}

// A file that does not parse is kept aside beside itself with its bytes, the user is told once
// where, and a new file that reads takes its place.
void TestRunOptionCache::damagedFileIsKeptAsideAndTold()
{
    QFETCH(QString, fileName);
    const QFileInfo file(pathCombine(getAppDataPath(), fileName));
    const QByteArray garbage("\xff\xfe\xfd garbage", 12);
    QVERIFY(KivTest::writeFile(file.filePath(), garbage));
    const QString toldLine = QStringLiteral("toast not shown, no widgets: Some of your settings could not be read.");
    loadedCache();
    // The test has no widgets, so the message to the user ends up in the log. The path in it
    // stands between U+2066 and U+2069, the Unicode marks that isolate left-to-right text, and is
    // cut out between them.
    const QStringList told = m_log.lines().filter(toldLine);
    QCOMPARE(told.size(), 1);
    // The path reads left to right in any language's sentence.
    const QString aside = told.first().section(QChar(0x2066), 1).section(QChar(0x2069), 0, 0);
    QCOMPARE(QFileInfo(aside).path(), file.path());
    // The name of the copy must be one the program itself can trace back to the original file, and
    // not just contain the word "damaged".
    QVERIFY2(KivQtCommonLib::DamagedCopyName::read(QFileInfo(aside).fileName(), file.fileName()), qPrintable(aside));
    QCOMPARE(KivTest::readFile(aside), garbage);
    QVERIFY(QFile::exists(file.filePath()));
    QVERIFY(KivTest::readFile(file.filePath()) != garbage);

    // The second start finds the new file, which reads, so it must neither tell the user again nor
    // make another copy.
    loadedCache();
    QCOMPARE(m_log.lines().filter(toldLine).size(), 1);
    // Both folders are searched, since the run options lie in the data folder and the other files
    // in localcache. One copy in total is expected, the one the user was told of.
    QStringList copies;
    for (const QString &folder : {getAppDataPath(), localCachePath(QString())})
        copies += QDir(folder).entryList({QStringLiteral("*.damaged-*")}, QDir::Files);
    QCOMPARE(copies, QStringList{QFileInfo(aside).fileName()});
}

void TestRunOptionCache::failedSaveKeepsThePreviousFile()
{
    const QString childHome = pathCombine(QDir::tempPath(), QStringLiteral("readonlyhome"));
    // Clears what an earlier run may have left, since this folder is not in the private data home.
    QDir(childHome).removeRecursively();
    const QString home = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    // Puts the data path of this process under the home of the child: the part after XDG_DATA_HOME
    // stays, the part before is replaced. This needs the app data path to begin with that
    // variable's value.
    const QString childData = childHome + getAppDataPath().mid(home.size());
    const QString childRunOption = pathCombine(childData, QStringLiteral("runoption.kivlocal"));
    const QString childChroma =
        pathCombine({childData, QStringLiteral("localcache"), QStringLiteral("kivchroma.kivlocal")});
    QVERIFY(KivTest::writeFile(childRunOption, "old options"));
    QVERIFY(KivTest::writeFile(childChroma, "old zones"));
    // Reading and entering stay allowed for everyone, as the child may run as another user and
    // still has to reach the files. Without the write bit no entry can be created, renamed or
    // removed in these folders.
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
        | QFile::ReadOther | QFile::ExeOther;
    // Climbs from localcache up to the child's home, taking the write right from each folder on
    // the way, so the child cannot save by replacing a folder higher up either.
    for (QString dir = QFileInfo(childChroma).path(); dir.startsWith(childHome); dir = QFileInfo(dir).path())
        QVERIFY(QFile::setPermissions(dir, readOnly));

    QVERIFY(KivTest::runSelfAsChild(QStringLiteral("--save-without-write-access"), childHome, nullptr));
    QCOMPARE(KivTest::readFile(childRunOption), QByteArray("old options"));
    QCOMPARE(KivTest::readFile(childChroma), QByteArray("old zones"));
    // Gives the owner the write right back, so that the next run can remove the folder.
    for (QString dir = QFileInfo(childChroma).path(); dir.startsWith(childHome); dir = QFileInfo(dir).path())
        QFile::setPermissions(dir, readOnly | QFile::WriteOwner);
}

// One saving child per delay, all at once, each in a data folder of its own and killed that long
// after its first save.
void TestRunOptionCache::killedSaveLeavesAWholeFile()
{
    const QList<int> delaysMs{0, 1, 3, 7, 15, 40, 100};
    // Declared before the children, so it is destroyed after them: the processes are gone before
    // their folders are removed.
    QTemporaryDir homes;
    QVERIFY(homes.isValid());
    const QString home = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < delaysMs.size(); ++i) {
        auto child = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), homes.filePath(QString::number(i)));
        child->setProcessEnvironment(environment);
        QProcess *process = child.get();
        const int delayMs = delaysMs.at(i);
        // The first output is the "ready" line, so the delay counts from a finished save and not
        // from the start of the process. SIGKILL cannot be caught, so the child stops wherever it
        // is in a save, with no cleanup.
        connect(process, &QProcess::readyReadStandardOutput, process, [process, delayMs] {
            QTimer::singleShot(delayMs, process, [process] { ::kill(pid_t(process->processId()), SIGKILL); });
        });
        child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--save-in-loop")});
        children.push_back(std::move(child));
    }
    // The macro keeps the event loop running while it waits, which the output signal and the kill
    // timers need to work at all.
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(children.cbegin(), children.cend(),
                                         [](const std::unique_ptr<QProcess> &c) { return c->state() == QProcess::NotRunning; }),
                             60000);
    for (int i = 0; i < delaysMs.size(); ++i) {
        // A child that ended by itself would prove nothing about an interrupted save, so the end
        // by a signal is checked first.
        QCOMPARE(children.at(size_t(i))->exitStatus(), QProcess::CrashExit);

        const QString childData = homes.filePath(QString::number(i)) + getAppDataPath().mid(home.size());
        const pt::protoKivAppRunOptionCache stored = readRunOption(pathCombine(childData, QStringLiteral("runoption.kivlocal")));
        // readRunOption() gives -1 for a file that does not parse, so a 1 here means the file was
        // whole.
        QCOMPARE(stored.cache_appmode(), 1);
        const QStringList parts = QString::fromStdString(stored.cache_windowgeometry()).split(QLatin1Char(','));
        QCOMPARE(parts.size(), 4);
        // Any of the saves may be the last whole one, so the numbers are not known, but both come
        // from the same round of the child's loop.
        QCOMPARE(parts.at(0), parts.at(1));
        QCOMPARE(parts.mid(2), (QStringList{"800", "600"}));
    }
}

// A full disk: every save fails, is logged, and leaves its file as it was.
void TestRunOptionCache::fullDiskKeepsEveryFile()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QByteArray output;
    QVERIFY(KivTest::runSelfAsChild(QStringLiteral("--save-on-a-full-disk"), home.path(), &output));
    const QStringList lines = QString::fromLocal8Bit(output).split(QLatin1Char('\n'));
    // Three lines, each ended by a line break, give four parts with an empty last one.
    QCOMPARE(lines.size(), 4);
    // The line is split first so that "0" matches a whole size and not a digit of one such as 10.
    // It makes sure there were real files to lose.
    QVERIFY2(!lines.at(0).split(QLatin1Char(' ')).contains(QStringLiteral("0")), qPrintable(lines.at(0)));
    QCOMPARE(lines.at(1), lines.at(0));
    // At least one failed save for each file. More are fine, since a setter may save its file by
    // itself before the explicit save.
    QVERIFY2(lines.at(2).toInt() >= CacheFiles.size(), qPrintable(lines.at(2)));
}

void TestRunOptionCache::appModeBlockWithoutFiles()
{
    auto cache = loadedCache();
    cache->setAppMode(cache->getAppModeStartup());
    // Without files the start-up mode is 1, and its single digit is padded with zero bytes to the
    // five bytes of the block.
    QCOMPARE(m_blocks.read(QStringLiteral("KIV_APP_MODE")), blockText(5, "1"));
}

void TestRunOptionCache::appModeIsPublishedAtOnce()
{
    KivAppRunOptionCache cache;
    // The worker is not started, so the setter itself has to write the block.
    cache.setAppMode(4);
    QCOMPARE(m_blocks.read(QStringLiteral("KIV_APP_MODE")), blockText(5, "4"));
    cache.setAppMode(123456);
    // Six digits no longer fit five bytes, so the block is replaced by one of exactly six, with no
    // zero byte at the end.
    QCOMPARE(m_blocks.read(QStringLiteral("KIV_APP_MODE")), blockText(6, "123456"));
    cache.setAppMode(32);
    // The block does not shrink again. The shorter text leaves no digits of the longer one behind:
    // the rest is zero.
    QCOMPARE(m_blocks.read(QStringLiteral("KIV_APP_MODE")), blockText(6, "32"));
}

// A longer mode needs a larger block, which cannot replace one another process still holds; the
// failure is logged, and the worker writes the mode at the first request after the holder has
// let go (the run manager's watchdog asks once a second).
void TestRunOptionCache::grownBlockHeldElsewhereIsWrittenOnceLetGo()
{
    KivAppRunOptionCache cache;
    cache.start();
    // The worker lets every block go once as it begins.
    waitForLogs(QStringLiteral("releaseAllSharedMemory finish"), QtLog::LevelDebug, 1);
    cache.setAppMode(4);
    // From here on the child keeps the five-byte block attached, which stops it from being
    // replaced by a larger one.
    QCOMPARE(m_blocks.read(QStringLiteral("+KIV_APP_MODE")), QByteArray("held"));
    // Counted before the call, so that the check asks for one new warning and not for a total.
    const int failures = m_log.lines(QtLog::LevelWarn).size();
    cache.setAppMode(123456);
    QCOMPARE(m_log.lines(QtLog::LevelWarn).size(), failures + 1);
    QCOMPARE(m_blocks.read(QStringLiteral("-KIV_APP_MODE")), QByteArray("released"));
    // The false asks for the mode blocks without the capture blocks, as
    // laterRequestReplacesTheEarlier shows. It is the worker that does this write, hence the wait
    // that follows.
    cache.writeSharedMemory(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_blocks.read(QStringLiteral("KIV_APP_MODE")), blockText(6, "123456"), 30000);
    cache.stop();
}

void TestRunOptionCache::pcModeBlock_data()
{
    QTest::addColumn<bool>("sleep");
    QTest::addColumn<bool>("monitorOn");
    QTest::addColumn<bool>("lidOpen");
    QTest::addColumn<QByteArray>("block");

    // A state that is true adds two bytes and one that is false adds none. All three need six
    // bytes and so a block larger than the usual five.
    QTest::newRow("none") << false << false << false << blockText(5, QByteArray());
    QTest::newRow("monitor on") << false << true << false << blockText(5, QByteArray("\x10\x01", 2));
    QTest::newRow("all") << true << true << true << blockText(6, QByteArray("\x08\x01\x10\x01\x18\x01", 6));
}

void TestRunOptionCache::pcModeBlock()
{
    KivAppRunOptionCache cache;
    QFETCH(bool, sleep);
    cache.setIsSystemSleep(sleep);
    QFETCH(bool, monitorOn);
    cache.setIsMonitorOn(monitorOn);
    QFETCH(bool, lidOpen);
    cache.setIsLidOpen(lidOpen);
    QVERIFY(cache.isSystemSleep() == sleep);
    cache.start();
    // Goes through the signal and not through a direct call, so its connection to the write
    // request is covered too.
    emit cache.needWriteSharedMemory(false);
    waitForLogs(QStringLiteral("writePCModeToMemory"), QtLog::LevelDebug, 1);
    QFETCH(QByteArray, block);
    QCOMPARE(m_blocks.read(QStringLiteral("KIV_PC_MODE")), block);
    // setAppMode() was not called here: the worker publishes the mode the cache starts with.
    QCOMPARE(m_blocks.read(QStringLiteral("KIV_APP_MODE")), blockText(5, "1"));
    cache.stop();
    // Stopping lets the blocks go. With no other process holding it, the block is missing and the
    // reader gives an empty answer.
    QCOMPARE(m_blocks.read(QStringLiteral("KIV_PC_MODE")), QByteArray());
}

void TestRunOptionCache::captureBlocksCarryTheCaches()
{
    auto cache = loadedCache();
    KivAppAudioCapturerEditCache *audio = cache->getAudioCapturerEditCache();
    // Forty lights make the audio text longer than 2046 bytes, which the check below confirms. The
    // block then has the exact size of the text, while the short chroma text is padded with zeros
    // to 2046.
    for (int i = 0; i < 40; ++i)
        audio->ensureDeviceCapturerData(QStringLiteral("light-%1").arg(i));
    cache->getChromaGroupRunCache()->setDeviceRefChromaGroup(QStringLiteral("L"), {1, 2, 3}, QStringLiteral("A"));
    const QByteArray audioHex = audio->saveToLocal().toHex();
    const QByteArray chromaHex = cache->getChromaGroupRunCache()->saveToLocal().toHex();
    QVERIFY(audioHex.size() > 2046);

    cache->start();
    cache->writeSharedMemory(true);
    // Only the audio line is awaited although both blocks are read, so the test counts on the
    // chroma block being written before it.
    waitForLogs(QStringLiteral("write audio capture data["), QtLog::LevelDebug, 1);
    QCOMPARE(m_blocks.read(QStringLiteral("KIV_AUDIOCAPTUREDATA")), blockText(audioHex.size(), audioHex));
    QCOMPARE(m_blocks.read(QStringLiteral("KIV_CHROMAGROUPDATA")), blockText(2046, chromaHex));
}

void TestRunOptionCache::laterRequestReplacesTheEarlier()
{
    KivAppRunOptionCache cache;
    // Both requests come before the worker exists. They are not queued: the second takes the place
    // of the first, so there is one write, and it leaves out the capture blocks the first had
    // asked for.
    cache.writeSharedMemory(true);
    cache.writeSharedMemory(false);
    cache.start();
    waitForLogs(QStringLiteral("writePCModeToMemory"), QtLog::LevelDebug, 1);
    // Stopped before the counting, so that no further write can change the numbers.
    cache.stop();
    QCOMPARE(m_log.count(QStringLiteral("writePCModeToMemory"), QtLog::LevelDebug), 1);
    QCOMPARE(m_log.count(QStringLiteral("write chroma group"), QtLog::LevelDebug), 0);
    QCOMPARE(m_log.count(QStringLiteral("write audio capture data"), QtLog::LevelDebug), 0);
}

void TestRunOptionCache::listenCheckMakesTheServerListenAgain()
{
    KivAppRunOptionCache cache;
    // Set before the start, and short enough for the server to be found again within the usual
    // five seconds of QTRY_VERIFY.
    cache.setListenCheckInterval(100);
    const QString serverName = QStringLiteral("KIV_DESKTOPCAPTURERECT");
    QVERIFY(!KivQtCommonLib::LocalSocketServer::isServerAlive(serverName));
    cache.start();
    QTRY_VERIFY(KivQtCommonLib::LocalSocketServer::isServerAlive(serverName));
    // Closes the server behind the cache's back. Nothing tells the cache to open it again; its
    // periodic check has to notice.
    InitKivAppDesktopCapturerLocalServer()->close();
    QVERIFY(!KivQtCommonLib::LocalSocketServer::isServerAlive(serverName));
    QTRY_VERIFY(KivQtCommonLib::LocalSocketServer::isServerAlive(serverName));
}

void TestRunOptionCache::workerWritesWhileTheEditorsEdit()
{
    auto cache = loadedCache();
    cache->start();
    KivAppAudioCapturerEditCache *audio = cache->getAudioCapturerEditCache();
    KivAppChromaGroupRunCache *chroma = cache->getChromaGroupRunCache();
    const QString writeLine = QStringLiteral("write chroma group[");
    const auto writes = [&] { return m_log.count(writeLine, QtLog::LevelDebug); };
    // The edits go on until the worker has written meanwhile, however slow the machine (bounded).
    const QDeadlineTimer deadline(30000);
    // At least 300 rounds. If the worker has not written twice by then, the edits go on until it
    // has or until the deadline passes.
    for (int i = 0; i < 300 || (writes() < 2 && !deadline.hasExpired()); ++i) {
        // Seventeen ids come back again and again, so lights are edited, removed and added anew
        // while the worker may be reading them.
        const QString light = QStringLiteral("light-%1").arg(i % 17);
        audio->setDeviceCapturerMode(light, 1 + i % 4);
        if (i % 5 == 0)
            audio->removeDevice(light);
        // Some rounds name the same segment twice, such as {3, 3} for i = 3, so repeated segments
        // are part of the load as well.
        chroma->setDeviceRefChromaGroup(light, {i % 30, i % 7}, chroma->zoneNames().at(i % 4));
        if (i % 3 == 0)
            chroma->rollBackCache();
        // Asks for the capture blocks too, which makes the worker read the same data this thread
        // is changing.
        emit cache->needWriteSharedMemory(true);
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    const int before = writes();
    QVERIFY2(before > 1, "the worker did not write while the editors edited");
    // Counted first: the worker may write before this thread reads the count again.
    cache->writeSharedMemory(true);
    // Shows that the worker is still alive and answering after all the edits, before it is
    // stopped.
    waitForLogs(writeLine, QtLog::LevelDebug, before + 1);
    cache->stop();
}

// The cache tells of a new screen list once, as its desktop capture edit cache does.
void TestRunOptionCache::screenListChangesReachTheCache()
{
    KivAppRunOptionCache cache;
    QSignalSpy changes(&cache, &KivAppRunOptionCache::screenRectChanged);
    KivAppDesktopCaptureRectEditCache *editCache = cache.getDesktopCaptureEditCache();
    const QRect screen(0, 0, 1920, 1080);
    // The message goes straight to the slot, so no socket is involved. The first list is news, the
    // same list again is not, and a second screen is news once more.
    editCache->onReciveScreenInfoSocketData(CaptureTest::screenListMessage({screen}));
    QCOMPARE(changes.count(), 1);
    editCache->onReciveScreenInfoSocketData(CaptureTest::screenListMessage({screen}));
    QCOMPARE(changes.count(), 1);
    editCache->onReciveScreenInfoSocketData(CaptureTest::screenListMessage({screen, QRect(1920, 0, 1280, 1024)}));
    QCOMPARE(changes.count(), 2);
}

int main(int argc, char **argv)
{
    // The child modes are picked out before the private data home is set up, so a child keeps the
    // XDG_DATA_HOME its parent gave it. Each mode needs only a QCoreApplication.
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("--read-blocks")) {
        QCoreApplication app(argc, argv);
        return readBlocks();
    }
    if (mode == QLatin1String("--save-on-a-full-disk")) {
        QCoreApplication app(argc, argv);
        return saveOnAFullDisk();
    }
    if (mode == QLatin1String("--save-in-loop") || mode == QLatin1String("--save-without-write-access")) {
        QCoreApplication app(argc, argv);
        return mode == QLatin1String("--save-in-loop") ? saveInLoop() : saveWithoutWriteAccess();
    }
    return KivTest::execWithPrivateDataHome<TestRunOptionCache>(argc, argv);
}

#include "tst_runoptioncache.moc"
