/*
 * Keeps the start-up options and playing settings on disk and publishes the current modes and
 * capture data in shared memory. Settings files load through loadCacheFile, which sets a damaged
 * file aside and saves the state in memory in its place; saves end in writeFileAtomically.
 * Publishing is split between threads: writeSharedMemory serializes the data and leaves a request
 * under a mutex, and the worker's onRunningElapsed picks it up and fills the blocks. The app mode
 * is also written directly by its setter, so its block has a mutex of its own.
 */
#include "kivapprunoptioncache.h"

#include "kivappcommon/kivappdamagedfilenotice.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivappaudiocapturereditcache.h"
#include "kivappchromagroupruncache.h"
#include "kivappdesktopcapturerecteditcache.h"
#include "kivappdesktopcapturerlocalserver.h"
#include "kivappdesktopcapturerrectruncahce.h"
#include "kivapprunoptioncache.pb.h"
#include "kivprotobytes.h"
#include "kivqtlogger.h"
#include "kivrectspan.h"
#include "qtcommonlib.h"
#include "sharedmemory/qtsharedmemoryhelper.h"
#include "utility/savefilecommit.h"

#include <QDir>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>

using KivQtCommonLib::DamagedFileKeeper;
using Tavrimel::KivProtoBytes;

namespace TavrimelApp {

namespace {

const QString RunOptionFileName = QStringLiteral("runoption.kivlocal");
const QString LocalCacheFolder = QStringLiteral("localcache");
const QString DesktopFileName = QStringLiteral("kivdesktop.kivlocal");
const QString ChromaFileName = QStringLiteral("kivchroma.kivlocal");
const QString AudioFileName = QStringLiteral("kivaudio.kivlocal");
constexpr int SaveAttempts = 3;

// Runs one load or save step; anything it throws is logged with the step's fatal text.
template <typename Step>
bool runGuarded(const QString &fatalText, Step step)
{
    // A throw ends as false, the same answer as an ordinary failure, so callers have one result to
    // check.
    try {
        return step();
    } catch (...) {
        KIV_LOG_ERROR(fatalText);
        return false;
    }
}

QByteArray toBytes(const std::string &bytes)
{
    // Copies by length, so zero bytes inside a serialized list survive and the result does not
    // depend on the message staying alive.
    return QByteArray(bytes.data(), int(bytes.size()));
}

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

// Creates the three caches, hands the run cache to the local server and wires the signals. The
// shared-memory blocks start without a helper; writeBlock creates each one at its first write,
// with the number given here as the minimum size.
KivAppRunOptionCache::KivAppRunOptionCache()
    : m_appDataPath(KivQtCommonLib::getAppDataPath()),
      m_audioCapturerEditCache(new KivAppAudioCapturerEditCache()),
      m_desktopCapturerRectRunCache(new KivAppDesktopCapturerRectRunCahce()),
      m_chromaGroupRunCache(new KivAppChromaGroupRunCache()),
      m_appModeMemory{QStringLiteral("KIV_APP_MODE"), 5, nullptr},
      m_pcModeMemory{QStringLiteral("KIV_PC_MODE"), 5, nullptr},
      m_audioCaptureMemory{QStringLiteral("KIV_AUDIOCAPTUREDATA"), 5, nullptr},
      m_chromaGroupMemory{QStringLiteral("KIV_CHROMAGROUPDATA"), 2046, nullptr}
{
    KIV_LOG_INFO(QStringLiteral("KivLocalCache path[%1] file[%2]").arg(m_appDataPath, RunOptionFileName));
    m_audioCapturerEditCache->loadModels();
    m_localServer = InitKivAppDesktopCapturerLocalServer();
    m_localServer->setRunCache(m_desktopCapturerRectRunCache);

    // Direct connections: a save runs on the thread that emits saveCache and is finished, retries
    // included, before the emit returns.
    connect(m_audioCapturerEditCache, &KivAppAudioCapturerEditCache::saveCache, this,
            &KivAppRunOptionCache::saveAudioToLocal, Qt::DirectConnection);
    connect(m_desktopCapturerRectRunCache->getEditCache(), &KivAppDesktopCaptureRectEditCache::saveCache, this,
            &KivAppRunOptionCache::saveDesktopToLocal, Qt::DirectConnection);
    connect(m_desktopCapturerRectRunCache->getEditCache(), &KivAppDesktopCaptureRectEditCache::screenRectChanged, this,
            &KivAppRunOptionCache::screenRectChanged);
    connect(m_chromaGroupRunCache, &KivAppChromaGroupRunCache::saveCache, this,
            &KivAppRunOptionCache::saveChromaToLocal, Qt::DirectConnection);
    // Queued, because onRunningBegin and onRunningElapsed emit this from the worker, while
    // checkListen has to run in the server's own thread.
    connect(this, &KivAppRunOptionCache::needCheckListen, m_localServer.data(),
            &KivAppDesktopCapturerLocalServer::checkListen, Qt::QueuedConnection);
    // Queued as well, so the caches are serialized in this object's thread whichever thread emits
    // the signal.
    connect(this, &KivAppRunOptionCache::needWriteSharedMemory, this, &KivAppRunOptionCache::writeSharedMemory,
            Qt::QueuedConnection);
}

KivAppRunOptionCache::~KivAppRunOptionCache()
{
    // The worker must have ended before the caches it was handed bytes of go away.
    stopAndJoin();
    // The server was given the run cache in the constructor, so it has to let go of it before the
    // cache is deleted below.
    if (m_localServer)
        m_localServer->clearRunCache();
    DisposeKivAppDesktopCapturerLocalServer();
    // With the connections cut, a signal emitted while one cache is being deleted cannot start a
    // save or reach this half-destroyed object.
    disconnect(m_audioCapturerEditCache, nullptr, this, nullptr);
    disconnect(m_desktopCapturerRectRunCache->getEditCache(), nullptr, this, nullptr);
    disconnect(m_chromaGroupRunCache, nullptr, this, nullptr);
    delete m_audioCapturerEditCache;
    delete m_desktopCapturerRectRunCache;
    delete m_chromaGroupRunCache;
}

KivAppDesktopCaptureRectEditCache *KivAppRunOptionCache::getDesktopCaptureEditCache() const
{
    return m_desktopCapturerRectRunCache->getEditCache();
}

int KivAppRunOptionCache::getDesktopCaptureSpeed() const
{
    return m_desktopCapturerRectRunCache->getEditCache()->getCaptureSpeed();
}

// Publishes the running mode at once on the caller's thread, without waiting for the worker, and
// does so even when the mode is unchanged. This value is not written to disk; m_appModeStartup is
// the stored one.
void KivAppRunOptionCache::setAppMode(int mode)
{
    m_appMode.store(mode);
    writeAppModeToMemory();
    KIV_LOG_INFO(QStringLiteral("setAppMode[%1]").arg(mode));
}

// The running value, kept in memory; setMainWindowShowTypeStartup is the one that reaches the
// disk.
void KivAppRunOptionCache::setMainWindowShowType(int showType)
{
    if (showType == m_mainWindowShowType)
        return;
    m_mainWindowShowType = showType;
    KIV_LOG_INFO(QStringLiteral("setMainWindowShowType[%1]").arg(showType));
}

void KivAppRunOptionCache::setAppModeStartup(int mode)
{
    // An unchanged value returns early and costs no disk write; a changed one rewrites the entire
    // run-option file. If that save fails, the new value still stays in memory and goes out with
    // the next save that succeeds.
    if (mode == m_appModeStartup)
        return;
    m_appModeStartup = mode;
    saveToLocal();
    KIV_LOG_INFO(QStringLiteral("setAppModeStartup[%1]").arg(mode));
}

void KivAppRunOptionCache::setMainWindowShowTypeStartup(int showType)
{
    if (showType == m_mainWindowShowTypeStartup)
        return;
    m_mainWindowShowTypeStartup = showType;
    saveToLocal();
    KIV_LOG_INFO(QStringLiteral("setMainWindowShowTypeStartup[%1]").arg(showType));
}

void KivAppRunOptionCache::setIsWindowMaxmum(bool maximum)
{
    if (maximum == m_windowMaxmum)
        return;
    m_windowMaxmum = maximum;
    saveToLocal();
    KIV_LOG_INFO(QStringLiteral("setIsWindowMaxmum[%1]").arg(flagText(maximum)));
    // Emitted last, after the member is updated, so a listener that calls back with the same value
    // ends at the early return instead of looping.
    emit windowMaxmumChanged(maximum);
}

void KivAppRunOptionCache::setSceneIdStartup(const QString &sceneId)
{
    if (sceneId == m_sceneIdStartup)
        return;
    m_sceneIdStartup = sceneId;
    saveToLocal();
    KIV_LOG_INFO(QStringLiteral("setSceneIdStartup[%1]").arg(sceneId));
}

void KivAppRunOptionCache::setWindowGeometry(const QRect &geometry)
{
    if (geometry == m_windowGeometry)
        return;
    m_windowGeometry = geometry;
    saveToLocal();
    KIV_LOG_INFO(QStringLiteral("setWindowGeometry[x:%1 y:%2 width:%3 height:%4]")
                     .arg(geometry.x())
                     .arg(geometry.y())
                     .arg(geometry.width())
                     .arg(geometry.height()));
}

void KivAppRunOptionCache::setDesktopCaptureSpeed(int speed)
{
    m_desktopCapturerRectRunCache->getEditCache()->setCaptureSpeed(speed);
}

// Creates the folder with its parents when it is missing, for readers as well as savers. An empty
// fileName checks the folder alone, which is what savers need, since their file may not exist yet.
bool KivAppRunOptionCache::checkFilePath(QString &error, const QString &folder, const QString &fileName)
{
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        error = QStringLiteral("mkdir failed [%1]").arg(folder);
        return false;
    }
    if (fileName.isEmpty())
        return true;
    // Whatever is there is for the reader to judge: a folder or a link to nothing in the file's
    // place is no missing file, it is kept aside as one that cannot be read.
    const QFileInfo entry(KivQtCommonLib::pathCombine(folder, fileName));
    // exists() follows links and answers false for one that points to nothing, hence the separate
    // isSymLink test.
    if (!entry.exists() && !entry.isSymLink()) {
        error = QStringLiteral("no such file [%1]").arg(fileName);
        return false;
    }
    return true;
}

// Sorts a file into the three outcomes loadCacheFile acts on. A missing file, an empty one and a
// folder that cannot be made all come back as Nothing, which means no settings rather than damaged
// ones, so no copy is kept and the user is told nothing.
DamagedFileKeeper::Found KivAppRunOptionCache::readCacheFile(const QString &folder, const QString &fileName,
                                                             QByteArray &data, const QString &failedText)
{
    QString error;
    if (!checkFilePath(error, folder, fileName)) {
        KIV_LOG_ERROR(QStringLiteral("%1\uFF1A%2").arg(failedText, error));
        return DamagedFileKeeper::Found::Nothing;
    }
    const QString path = KivQtCommonLib::pathCombine(folder, fileName);
    const DamagedFileKeeper::Found found = DamagedFileKeeper::readWhole(path, MaxCacheFileBytes, data, error);
    if (found == DamagedFileKeeper::Found::Nothing)
        KIV_LOG_ERROR(QStringLiteral("%1\uFF1Aempty file [%2]").arg(failedText, path));
    else if (found == DamagedFileKeeper::Found::Unreadable)
        KIV_LOG_ERROR(QStringLiteral("%1\uFF1A%2 [%3]").arg(failedText, error, path));
    return found;
}

// Each attempt writes a new file beside the old one and puts it in place only when complete,
// so a failed or interrupted save leaves the previous content.
bool KivAppRunOptionCache::writeFileAtomically(const QString &path, const QByteArray &data, const QString &step)
{
    // A path gets here when its unreadable file could not be kept aside. Saving now would destroy
    // the one copy of those settings.
    if (m_notSavedOver.contains(path)) {
        KIV_LOG_ERROR(QStringLiteral("KivAppRunOptionCache %1 failed\uFF1A[%2] could not be read and is not saved over")
                          .arg(step, path));
        return false;
    }
    // Up to three tries follow each other without a pause on the caller's thread.
    for (int attempt = 1; attempt <= SaveAttempts; ++attempt) {
        // Declared inside the loop on purpose: a QSaveFile destroyed without a commit discards its
        // temporary file, so each retry starts afresh.
        QSaveFile file(path);
        QString error;
        if (!file.open(QIODevice::WriteOnly)) {
            KIV_LOG_ERROR(QStringLiteral("KivAppRunOptionCache %1 failed\uFF1Aopen file failed [%2]").arg(step, path));
        } else if (file.write(data) != data.size() || !KivQtCommonLib::commitSaveFile(file, error)) {
            // A short write never gets as far as commitSaveFile, so error is still empty and the
            // file's own error text is used instead.
            KIV_LOG_ERROR(QStringLiteral("KivAppRunOptionCache %1 failed\uFF1Awrite file failed [%2] %3")
                              .arg(step, path, error.isEmpty() ? file.errorString() : error));
        } else {
            KIV_LOG_DEBUG(QStringLiteral("KivAppRunOptionCache %1 succeed").arg(step));
            return true;
        }
        if (attempt < SaveAttempts)
            KIV_LOG_ERROR(QStringLiteral("KivAppRunOptionCache retry %1[%2]").arg(step, path));
    }
    const QFileInfo previous(path);
    KIV_LOG_ERROR((previous.exists() || previous.isSymLink()
                       ? QStringLiteral("KivAppRunOptionCache %1 gave up, the previous file stays [%2]")
                       : QStringLiteral("KivAppRunOptionCache %1 gave up, nothing is saved at [%2]"))
                      .arg(step, path));
    return false;
}

// The user hears of the copy before anything is saved in the file's place, and again when that
// save fails; the older copies go only once it succeeded.
void KivAppRunOptionCache::replaceUnreadableFile(const QString &path, bool (KivAppRunOptionCache::*save)())
{
    QString error;
    const QString kept = DamagedFileKeeper::keepAside(path, error);
    if (kept.isEmpty()) {
        // From here on writeFileAtomically refuses this path. Setters and saveCache signals still
        // change the state in memory but leave the file alone.
        m_notSavedOver.insert(path);
        KIV_LOG_ERROR(QStringLiteral("KivAppRunOptionCache [%1] cannot be read and could not be kept aside (%2): "
                                     "left as it is, nothing is saved over it")
                          .arg(path, error));
        KivAppDamagedFileNotice::tell(tr("Some of your settings could not be read from %1. The file stays as it is, "
                                         "and nothing is saved over it.")
                                          .arg(getLeftToRightText(path)));
        return;
    }
    KIV_LOG_WARN(QStringLiteral("KivAppRunOptionCache [%1] cannot be read: kept aside as [%2]").arg(path, kept));
    KivAppDamagedFileNotice::tell(
        tr("Some of your settings could not be read. The damaged file was kept as %1.").arg(getLeftToRightText(kept)));
    // Writes the state in memory at this point through the save function that belongs to this
    // file, so the next start finds a readable file and does not set another copy aside.
    if (!(this->*save)()) {
        // The path is not added to m_notSavedOver here: the damaged content is already kept
        // elsewhere, so any later save may still fill the place.
        KIV_LOG_ERROR(QStringLiteral("KivAppRunOptionCache [%1] kept aside as [%2], and the save in its place failed: "
                                     "nothing is saved there yet")
                          .arg(path, kept));
        KivAppDamagedFileNotice::tell(KivAppDamagedFileNotice::notSavedText(kept));
        return;
    }
    KIV_LOG_WARN(QStringLiteral("KivAppRunOptionCache [%1] saved in place of the damaged file").arg(path));
    DamagedFileKeeper::pruneCopies(path, kept);
}

// The common path of the four settings files. It returns true when take accepts the content;
// Nothing ends in false without further action. For example, an audio file that opens but does not
// parse is refused by take, kept aside by replaceUnreadableFile and replaced through saveAudio.
// The save argument must therefore write the same path that folder and fileName name.
bool KivAppRunOptionCache::loadCacheFile(const QString &folder, const QString &fileName, const QString &failedText,
                                         const QString &parseFailedText,
                                         const std::function<bool(const QByteArray &)> &take,
                                         bool (KivAppRunOptionCache::*save)())
{
    QByteArray content;
    switch (readCacheFile(folder, fileName, content, failedText)) {
    case DamagedFileKeeper::Found::Nothing:
        return false;
    case DamagedFileKeeper::Found::Unreadable:
        break;
    case DamagedFileKeeper::Found::Opened:
        if (take(content))
            return true;
        KIV_LOG_ERROR(QStringLiteral("%1\uFF1AParseFromArray failed").arg(parseFailedText));
        break;
    }
    replaceUnreadableFile(KivQtCommonLib::pathCombine(folder, fileName), save);
    // False even when the replacement was saved: nothing was loaded, and the desktop and chroma
    // loaders then turn to the older settings.
    return false;
}

// Hands out the raw bytes of a file in the localcache folder. With no parser and no save function
// to go with it, an unreadable file is only logged and stays where it is.
bool KivAppRunOptionCache::loadLocalFileData(const QString &fileName, QByteArray &data)
{
    return runGuarded(QStringLiteral("KivAppRunOptionCache load[%1] fatal").arg(fileName), [&] {
        return readCacheFile(KivQtCommonLib::pathCombine(m_appDataPath, LocalCacheFolder), fileName, data,
                             QStringLiteral("KivAppRunOptionCache load[%1] failed").arg(fileName))
            == DamagedFileKeeper::Found::Opened;
    });
}

// Adds the localcache folder and a guard of its own to loadCacheFile, so an exception while one
// settings file is loaded ends here and loadFromLocal goes on to the next.
bool KivAppRunOptionCache::loadPlayingSettings(const QString &fileName, const QString &step,
                                               const std::function<bool(const QByteArray &)> &take,
                                               bool (KivAppRunOptionCache::*save)())
{
    return runGuarded(QStringLiteral("KivAppRunOptionCache %1 fatal").arg(step), [&] {
        const QString folder = KivQtCommonLib::pathCombine(m_appDataPath, LocalCacheFolder);
        if (!loadCacheFile(folder, fileName, QStringLiteral("KivAppRunOptionCache load[%1] failed").arg(fileName),
                           QStringLiteral("KivAppRunOptionCache %1 failed").arg(step), take, save))
            return false;
        KIV_LOG_WARN(QStringLiteral("KivAppRunOptionCache %1 succeed").arg(step));
        return true;
    });
}

bool KivAppRunOptionCache::loadAudioFromLocal()
{
    return loadPlayingSettings(
        AudioFileName, QStringLiteral("loadAudioFromLocal"),
        [this](const QByteArray &content) {
            const QByteArray bytes = KivProtoBytes::decodeHexOrRaw(content);
            proto_tavrimel::protoAudioCapturerDataCache form;
            // The form is a trial parse: bytes that do not fit the message exactly are refused
            // before the edit cache is touched.
            return KivProtoBytes::parseExactly(form, bytes) && m_audioCapturerEditCache->parseFromProtoData(bytes);
        },
        &KivAppRunOptionCache::saveAudio);
}

bool KivAppRunOptionCache::loadChromaFromLocal()
{
    return loadPlayingSettings(
        ChromaFileName, QStringLiteral("loadChromaToLocal"),
        [this](const QByteArray &content) {
            const QByteArray bytes = KivProtoBytes::decodeHexOrRaw(content);
            proto_tavrimel::protoChromaGroupDataList form;
            // As with audio, the trial parse comes first, and a refusal by either step makes
            // loadCacheFile treat the file as damaged.
            if (!KivProtoBytes::parseExactly(form, bytes) || !m_chromaGroupRunCache->parseFromProtoData(bytes))
                return false;
            m_chromaGroupRunCache->onSaveCache();
            return true;
        },
        &KivAppRunOptionCache::saveChroma);
}

// Accepts two layouts, the present settings and the older list, told apart by formOf before either
// parser runs. It serves both the desktop file and the list carried by older run-option files. For
// the desktop file, false for any other layout leads to the file being kept aside.
bool KivAppRunOptionCache::takeDesktopSettings(const QByteArray &bytes)
{
    switch (KivAppDesktopCapturerRectRunCahce::formOf(bytes)) {
    case KivAppDesktopCapturerRectRunCahce::Form::Settings:
        return m_desktopCapturerRectRunCache->parseEditCache(bytes);
    case KivAppDesktopCapturerRectRunCahce::Form::OlderList:
        return m_desktopCapturerRectRunCache->parseFromProtoData(bytes);
    case KivAppDesktopCapturerRectRunCahce::Form::Neither:
        break;
    }
    return false;
}

bool KivAppRunOptionCache::loadDesktopFromLocal()
{
    return loadPlayingSettings(
        DesktopFileName, QStringLiteral("loadDesktopToLocal"),
        [this](const QByteArray &content) { return takeDesktopSettings(KivProtoBytes::decodeHexOrRaw(content)); },
        &KivAppRunOptionCache::saveDesktop);
}

bool KivAppRunOptionCache::readRunOptionFile(proto_tavrimel::protoKivAppRunOptionCache &message)
{
    const bool read = loadCacheFile(
        m_appDataPath, RunOptionFileName, QStringLiteral("KivAppRunOptionCache loadFromLocal failed"),
        QStringLiteral("KivAppRunOptionCache loadFromLocal failed"),
        [&message](const QByteArray &content) { return KivProtoBytes::parseExactly(message, content); },
        &KivAppRunOptionCache::saveRunOptions);
    // A failed parse can leave some fields filled. The old-version loaders use the message either
    // way, so it is emptied to keep them from taking half-read values.
    if (!read)
        message.Clear();
    return read;
}

// Sets the members directly instead of calling the setters, so loading neither writes the file
// back nor emits windowMaxmumChanged.
void KivAppRunOptionCache::takeRunOptions(const proto_tavrimel::protoKivAppRunOptionCache &message)
{
    m_appModeStartup = message.cache_appmode();
    // The run manager publishes this mode at the start; the capture program runs every capture
    // whose bit it carries.
    if (!isAppMode(m_appModeStartup)) {
        KIV_LOG_WARN(QStringLiteral("KivAppRunOptionCache start-up app mode[%1] is none of the program's modes, "
                                    "taken as 0")
                         .arg(m_appModeStartup));
        m_appModeStartup = AppModeNone;
    }
    m_mainWindowShowTypeStartup = message.cache_appshowstyle();
    m_sceneIdStartup = KivProtoBytes::toText(message.cache_sceneid());
    m_windowMaxmum = message.cache_windowmaxmum();
    // The text is "x,y,width,height", as saveRunOptions writes it: "100,50,1280,720" becomes
    // QRect(100, 50, 1280, 720). Any other number of parts, such as the single empty part of an
    // empty text, leaves the geometry as it was.
    const QStringList parts = KivProtoBytes::toText(message.cache_windowgeometry()).split(QLatin1Char(','));
    if (parts.size() == 4) {
        // An example of a refused rectangle: x = 2147483000 with width 1000 would end at
        // 2147484000, beyond the largest int, 2147483647. One bad axis is enough to drop all four
        // numbers.
        const int x = KivQtCommonLib::parseIntValue(parts.at(0), 0);
        const int y = KivQtCommonLib::parseIntValue(parts.at(1), 0);
        const int width = KivQtCommonLib::parseIntValue(parts.at(2), 0);
        const int height = KivQtCommonLib::parseIntValue(parts.at(3), 0);
        // A rectangle whose far edge passes the integer range is on no screen, and QRect's own
        // arithmetic on it overflows.
        if (Tavrimel::rectSpanFits(x, width) && Tavrimel::rectSpanFits(y, height))
            m_windowGeometry = QRect(x, y, width, height);
        else
            KIV_LOG_WARN(QStringLiteral("KivAppRunOptionCache window geometry[%1,%2 %3x%4] beyond the integer range, "
                                        "not taken")
                             .arg(x)
                             .arg(y)
                             .arg(width)
                             .arg(height));
    }
}

// Settings of older versions lived in the run-option file; they count while the desktop file
// gives no assignment.
void KivAppRunOptionCache::loadOldVersionDesktop(const proto_tavrimel::protoKivAppRunOptionCache &message)
{
    if (loadDesktopFromLocal() && !m_desktopCapturerRectRunCache->getEditCache()->isEmpty())
        return;
    KIV_LOG_WARN(QStringLiteral("load old version desktop capturer settings"));
    m_desktopCapturerRectRunCache->getEditCache()->setCaptureSpeed(message.cache_desktopcapturespeed());
    const QByteArray oldList = toBytes(message.cache_desktopcapturerectlist());
    if (!oldList.isEmpty())
        takeDesktopSettings(oldList);
    // Saved to the desktop file at once, because saveRunOptions builds a fresh message without
    // these old fields: the next run-option save drops them from their former place.
    saveDesktopToLocal();
}

void KivAppRunOptionCache::loadOldVersionChroma(const proto_tavrimel::protoKivAppRunOptionCache &message)
{
    // Same order as for the desktop settings: the chroma file first, and the run-option message
    // when that file fails to load or leaves the cache empty. The result is saved at once for the
    // same reason.
    if (loadChromaFromLocal() && !m_chromaGroupRunCache->isCacheEmpty())
        return;
    m_chromaGroupRunCache->parseFromProtoData(toBytes(message.cache_chromagroupdatalist()));
    m_chromaGroupRunCache->onSaveCache();
    saveChromaToLocal();
}

// Each playing-settings file is read on its own, also when the run-option file is missing or
// unreadable: a later save of one of them must not replace the stored settings with nothing.
void KivAppRunOptionCache::loadFromLocal()
{
    runGuarded(QStringLiteral("KivAppRunOptionCache loadFromLocal fatal"), [&] {
        proto_tavrimel::protoKivAppRunOptionCache message;
        // Read first, since the desktop and chroma loaders fall back on fields of this message.
        // When it cannot be read it arrives there empty, and they still try their own files.
        const bool runOptionRead = readRunOptionFile(message);
        if (runOptionRead)
            takeRunOptions(message);
        loadOldVersionDesktop(message);
        loadOldVersionChroma(message);
        // Audio has no older form in the run-option file, so nothing follows a failed load.
        loadAudioFromLocal();
        if (runOptionRead) {
            KIV_LOG_WARN(
                QStringLiteral("KivAppRunOptionCache loadFromLocal succeed [appMode:%1][mainWindowShowType:%2]")
                    .arg(m_appMode.load())
                    .arg(m_mainWindowShowType.load()));
        }
        // Reports the run-option file alone; a playing-settings file that failed to load does not
        // change the answer.
        return runOptionRead;
    });
}

// Builds the complete message from the start-up members each time, so a change to one option
// writes them all. The result is needed by replaceUnreadableFile; saveToLocal is the form for
// callers that do not use it.
bool KivAppRunOptionCache::saveRunOptions()
{
    return runGuarded(QStringLiteral("KivAppRunOptionCache saveToLocal fatal"), [&] {
        QString error;
        if (!checkFilePath(error, m_appDataPath, QString())) {
            KIV_LOG_ERROR(QStringLiteral("KivAppRunOptionCache saveToLocal failed\uFF1A%1").arg(error));
            return false;
        }
        proto_tavrimel::protoKivAppRunOptionCache message;
        message.set_cache_appmode(m_appModeStartup);
        message.set_cache_appshowstyle(m_mainWindowShowTypeStartup);
        message.set_cache_sceneid(KivProtoBytes::fromText(m_sceneIdStartup));
        message.set_cache_windowgeometry(KivProtoBytes::fromText(QStringLiteral("%1,%2,%3,%4")
                                                                     .arg(m_windowGeometry.x())
                                                                     .arg(m_windowGeometry.y())
                                                                     .arg(m_windowGeometry.width())
                                                                     .arg(m_windowGeometry.height())));
        message.set_cache_windowmaxmum(m_windowMaxmum);
        bool ok = false;
        const QByteArray bytes = KivProtoBytes::serialize(message, ok);
        if (!ok) {
            KIV_LOG_ERROR(QStringLiteral("KivAppRunOptionCache saveToLocal failed : SerializeToArray failed"));
            return false;
        }
        return writeFileAtomically(KivQtCommonLib::pathCombine(m_appDataPath, RunOptionFileName), bytes,
                                   QStringLiteral("saveToLocal"));
    });
}

void KivAppRunOptionCache::saveToLocal()
{
    saveRunOptions();
}

// The kind names the step in the log lines: "Audio" gives "saveAudioToLocal". The folder is
// checked on each save, so one deleted while the program runs is made again.
bool KivAppRunOptionCache::writePlayingSettings(const QByteArray &data, const QString &fileName, const QString &kind)
{
    const QString step = QStringLiteral("save%1ToLocal").arg(kind);
    return runGuarded(QStringLiteral("KivAppRunOptionCache %1 fatal").arg(step), [&] {
        KIV_LOG_DEBUG(step);
        const QString folder = KivQtCommonLib::pathCombine(m_appDataPath, LocalCacheFolder);
        QString error;
        if (!checkFilePath(error, folder, QString())) {
            KIV_LOG_ERROR(QStringLiteral("KivAppRunOptionCache %1 failed\uFF1A%2").arg(step, error));
            return false;
        }
        return writeFileAtomically(KivQtCommonLib::pathCombine(folder, fileName), data, step);
    });
}

void KivAppRunOptionCache::savePlayingSettingsToLocal(const QByteArray &data, const QString &fileName,
                                                      const QString &kind)
{
    writePlayingSettings(data, fileName, kind);
}

// Audio goes to disk as hex text, so bytes 0A 01 become "0a01", while chroma and desktop are
// written as their caches hand them over. The loaders pass all three through decodeHexOrRaw, which
// takes either form.
bool KivAppRunOptionCache::saveAudio()
{
    return writePlayingSettings(m_audioCapturerEditCache->saveToLocal().toHex(), AudioFileName,
                                QStringLiteral("Audio"));
}

bool KivAppRunOptionCache::saveChroma()
{
    return writePlayingSettings(m_chromaGroupRunCache->saveToLocal(), ChromaFileName, QStringLiteral("Chroma"));
}

bool KivAppRunOptionCache::saveDesktop()
{
    return writePlayingSettings(m_desktopCapturerRectRunCache->saveEditCache(), DesktopFileName,
                                QStringLiteral("Desktop"));
}

// The slot for the saveCache signal, which has no use for a result; saveAudio returns one because
// replaceUnreadableFile must know whether the save worked. The chroma and desktop pairs work the
// same way.
void KivAppRunOptionCache::saveAudioToLocal()
{
    saveAudio();
}

void KivAppRunOptionCache::saveChromaToLocal()
{
    saveChroma();
}

void KivAppRunOptionCache::saveDesktopToLocal()
{
    saveDesktop();
}

// Leaves a request for the worker instead of writing the blocks itself. The caches are serialized
// here, in the caller's thread, so the worker gets finished bytes and never reads the caches.
void KivAppRunOptionCache::writeSharedMemory(bool withCaptureData)
{
    QByteArray audioHex;
    QByteArray chromaHex;
    if (withCaptureData) {
        audioHex = m_audioCapturerEditCache->saveToLocal().toHex();
        chromaHex = m_chromaGroupRunCache->saveToLocal().toHex();
    }
    // Taken after the serializing, so the worker waits at most for a few assignments. The flag and
    // both texts change under one lock and are picked up as one set.
    QMutexLocker locker(&m_requestMutex);
    m_writeCaptureData = withCaptureData;
    m_audioCaptureHex = audioHex;
    m_chromaGroupHex = chromaHex;
    m_writePending = true;
    // Released before the wake-up, so the worker does not wake straight into a mutex that is still
    // held.
    locker.unlock();
    wakeUp();
}

void KivAppRunOptionCache::onRunningBegin()
{
    releaseAllSharedMemory();
    // Must run before the first onRunningElapsed: elapsed() on a QElapsedTimer that was not
    // started is undefined, and onRunningEnd leaves the timer invalid.
    m_checkListenTimer.start();
    emit needCheckListen();
    // The release took KIV_APP_MODE away from the capture program: put the mode back at once.
    writeAppModeToMemory();
}

void KivAppRunOptionCache::onRunningElapsed(int *sleepMs)
{
    // The test is strict, which is why the sleep below adds 1. With an interval of 1000 ms and 400
    // ms elapsed there is no check yet and the sleep is 601 ms. Right after a restart the sum of
    // 1001 is capped at 1000, and an interval of 0 still sleeps 1 ms.
    if (m_checkListenTimer.elapsed() > m_listenCheckIntervalMs.load()) {
        m_checkListenTimer.restart();
        emit needCheckListen();
    }
    // Requests wake the worker; otherwise it sleeps until the next listen check.
    *sleepMs = int(qBound<qint64>(1, m_listenCheckIntervalMs.load() + 1 - m_checkListenTimer.elapsed(),
                                  qMax(m_listenCheckIntervalMs.load(), 1)));
    bool withCaptureData = false;
    {
        QMutexLocker locker(&m_requestMutex);
        if (!m_writePending)
            return;
        // Cleared before the blocks are written, so a request that arrives during the writing sets
        // it again and is not swallowed.
        m_writePending = false;
        withCaptureData = m_writeCaptureData;
        // The worker takes its own copies under the lock and writes them after it is released, so
        // writeSharedMemory never has to wait for shared memory.
        m_passAudioCaptureHex = m_audioCaptureHex;
        m_passChromaGroupHex = m_chromaGroupHex;
    }
    // Both modes go out with every request; the chroma and audio blocks follow when the request
    // carried capture data.
    writeAppModeToMemory();
    writePCModeSharedMemory();
    if (withCaptureData) {
        emit needCheckListen();
        writeChromaGroupToMemory();
        writeAudioCaptureDataToMemory();
    }
}

void KivAppRunOptionCache::onRunningEnd()
{
    releaseAllSharedMemory();
    m_checkListenTimer.invalidate();
}

// Creates the block at its first use, or at the first use after a release. The helper is stored
// only once the creation succeeded, so after a failure the next write tries again.
bool KivAppRunOptionCache::writeBlock(SharedBlock &block, const QByteArray &content, const QString &what)
{
    QString error;
    if (!block.memory) {
        auto memory = std::make_unique<KivQtCommonLib::QtSharedMemoryHelper>(block.name);
        if (!memory->createSharedMemory(block.minSize, error)) {
            KIV_LOG_WARN(error);
            return false;
        }
        // On success the same string carries the helper's report, hence the info level.
        KIV_LOG_INFO(error);
        block.memory = std::move(memory);
    }
    if (block.memory->setSharedMemoryData(content, error))
        return true;
    KIV_LOG_WARN(what.isEmpty() ? error : QStringLiteral("%1 failed : %2").arg(what, error));
    return false;
}

// Called by setAppMode and by the worker, so the mutex keeps two writes, or a write and a release,
// apart. The mode is read inside the lock: if setAppMode stores 2 while the worker is still
// writing 1, the setter waits its turn and 2 is written last.
void KivAppRunOptionCache::writeAppModeToMemory()
{
    QMutexLocker locker(&m_appModeMutex);
    const int mode = m_appMode.load();
    const QByteArray text = QByteArray::number(mode);
    if (writeBlock(m_appModeMemory, text, QString()))
        KIV_LOG_DEBUG(QStringLiteral("writeAppModeToMemory appMode[%1] memoryData[%2]").arg(mode).arg(QString(text)));
}

void KivAppRunOptionCache::writePCModeSharedMemory()
{
    // Each flag is read once, so the block and the log line agree even if one changes in the
    // meantime.
    const bool sleep = m_isSystemSleep.load();
    const bool monitorOn = m_isMonitorOn.load();
    const bool lidOpen = m_isLidOpen.load();
    proto_tavrimel::protoKivAppPCModeData message;
    message.set_pcmode_issystemsleep(sleep);
    message.set_pcmode_ismonitoron(monitorOn);
    message.set_pcmode_islidopen(lidOpen);
    bool ok = false;
    const QByteArray bytes = KivProtoBytes::serialize(message, ok);
    if (!ok) {
        KIV_LOG_ERROR(QStringLiteral("KivAppRunOptionCache writePCModeSharedMemory failed : SerializeToArray failed"));
        return;
    }
    if (!writeBlock(m_pcModeMemory, bytes, QString()))
        return;
    KIV_LOG_DEBUG(QStringLiteral("writePCModeToMemory [isSystemSleep:%1] [isMonitorOn:%2] [isLidOpen:%3] memoryData[%4]")
                      .arg(flagText(sleep), flagText(monitorOn), flagText(lidOpen), QString::fromLatin1(bytes)));
}

void KivAppRunOptionCache::writeAudioCaptureDataToMemory()
{
    // Uses the worker's copy, not m_audioCaptureHex, which another thread may be replacing at this
    // moment.
    writeHexBlock(m_audioCaptureMemory, m_passAudioCaptureHex, QStringLiteral("write audio capture data"));
}

void KivAppRunOptionCache::writeChromaGroupToMemory()
{
    writeHexBlock(m_chromaGroupMemory, m_passChromaGroupHex, QStringLiteral("write chroma group"));
}

void KivAppRunOptionCache::writeHexBlock(SharedBlock &block, const QByteArray &hexText, const QString &what)
{
    if (writeBlock(block, hexText, what))
        KIV_LOG_DEBUG(QStringLiteral("%1[%2][%3] succeed").arg(what).arg(hexText.size()).arg(QString(hexText)));
}

void KivAppRunOptionCache::releaseSharedMemory(SharedBlock &block)
{
    if (!block.memory)
        return;
    QString text;
    if (block.memory->detachSharedMemory(text))
        KIV_LOG_INFO(text);
    else
        KIV_LOG_WARN(text);
    // Dropped even when the detach failed, so the next writeBlock starts with a new helper.
    block.memory.reset();
}

void KivAppRunOptionCache::releaseAllSharedMemory()
{
    KIV_LOG_DEBUG(QStringLiteral("releaseAllSharedMemory begin"));
    {
        // This block alone is locked, because setAppMode may be writing it from another thread.
        // The other three are written in onRunningElapsed, on the same worker that runs this
        // release.
        QMutexLocker locker(&m_appModeMutex);
        releaseSharedMemory(m_appModeMemory);
    }
    releaseSharedMemory(m_pcModeMemory);
    releaseSharedMemory(m_audioCaptureMemory);
    releaseSharedMemory(m_chromaGroupMemory);
    KIV_LOG_DEBUG(QStringLiteral("releaseAllSharedMemory finish"));
}

} // namespace TavrimelApp
