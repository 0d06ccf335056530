#pragma once

#include "kivappcommon/kivappwindowplacement.h"
#include "kivapprunmgr/ikivappdesktopcapturesettings.h"
#include "kivapprunmgr/ikivappplayingmodes.h"
#include "tavrimelappenums.h"
#include "tavrimeldevice/ikivappmodeholder.h"
#include "tavrimelscene/tavrimelscenestartup.h"
#include "database/damagedfilekeeper.h"
#include "utility/qtthreadrunmgr.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace KivQtCommonLib {
class QtSharedMemoryHelper;
}

namespace proto_tavrimel {
class protoKivAppRunOptionCache;
}

namespace TavrimelApp {

class KivAppAudioCapturerEditCache;
class KivAppChromaGroupRunCache;
class KivAppDesktopCapturerLocalServer;
class KivAppDesktopCapturerRectRunCahce;

// What must survive a restart or reach another process about what the program plays: the
// start-up options, the three live-mode caches with their files, and the shared-memory blocks
// that the capture program and the daemon host read. The object and its caches belong to the
// GUI thread; the worker only writes the blocks, from bytes the GUI thread hands over. The
// widgets that keep or read these options are handed the cache through its narrow interfaces.
class KivAppRunOptionCache : public KivQtCommonLib::QtThreadRunMgr,
                             public IKivAppWindowPlacementStore,
                             public IKivAppModeHolder,
                             public ITavrimelSceneStartupHolder,
                             public IKivAppSystemSleep,
                             public IKivAppDesktopCaptureSettings
{
    Q_OBJECT

public:
    static constexpr int ListenCheckIntervalMs = 5000;
    // A cache file larger than this is not read.
    static constexpr qint64 MaxCacheFileBytes = 4 * 1024 * 1024;

    KivAppRunOptionCache();
    ~KivAppRunOptionCache() override;

    int getAppMode() const override { return m_appMode.load(); }
    int getAppModeStartup() const { return m_appModeStartup; }
    // Show types as KivShowType numbers.
    int getMainWindowShowType() override { return m_mainWindowShowType.load(); }
    int getMainWindowShowTypeStartup() const { return m_mainWindowShowTypeStartup; }
    bool isWindowMaxmum() override { return m_windowMaxmum; }
    QRect getWindowGeometry() const override { return m_windowGeometry; }
    QString getSceneIdStartup() override { return m_sceneIdStartup; }
    bool isSystemSleep() const override { return m_isSystemSleep.load(); }
    bool isMonitorOn() const { return m_isMonitorOn.load(); }
    bool isLidOpen() const { return m_isLidOpen.load(); }
    KivAppAudioCapturerEditCache *getAudioCapturerEditCache() const { return m_audioCapturerEditCache; }
    KivAppDesktopCapturerRectRunCahce *getDesktopCapturerRectRunCache() const { return m_desktopCapturerRectRunCache; }
    KivAppChromaGroupRunCache *getChromaGroupRunCache() const { return m_chromaGroupRunCache; }
    KivAppDesktopCaptureRectEditCache *getDesktopCaptureEditCache() const override;
    int getDesktopCaptureSpeed() const override;

    // Publishes KIV_APP_MODE at once; not saved.
    void setAppMode(int mode) override;
    void setMainWindowShowType(int showType) override;
    void setAppModeStartup(int mode);
    void setMainWindowShowTypeStartup(int showType);
    void setIsWindowMaxmum(bool maximum) override;
    void setSceneIdStartup(const QString &sceneId) override;
    void setWindowGeometry(const QRect &geometry) override;
    // Published with the next write request.
    void setIsSystemSleep(bool on) { m_isSystemSleep.store(on); }
    void setIsMonitorOn(bool on) { m_isMonitorOn.store(on); }
    void setIsLidOpen(bool on) { m_isLidOpen.store(on); }
    void setDesktopCaptureSpeed(int speed) override;

    // Tests shorten the listen check; the program keeps ListenCheckIntervalMs.
    void setListenCheckInterval(int ms)
    {
        m_listenCheckIntervalMs.store(ms);
        wakeUp();
    }

signals:
    void needWriteSharedMemory(bool withCaptureData);
    void needCheckListen();
    // A shown playing cover redraws its maximise button on it.
    void windowMaxmumChanged(bool maximum);
    // The desktop capture edit cache's screen list changed.
    void screenRectChanged();

public slots:
    void loadFromLocal();
    bool loadDesktopFromLocal();
    bool loadChromaFromLocal();
    bool loadAudioFromLocal();
    void saveToLocal();
    void saveDesktopToLocal();
    void saveChromaToLocal();
    void saveAudioToLocal();
    // Asks the worker for one write of the blocks; a later request before it is served
    // replaces this one's argument.
    void writeSharedMemory(bool withCaptureData);
    bool loadLocalFileData(const QString &fileName, QByteArray &data);
    void savePlayingSettingsToLocal(const QByteArray &data, const QString &fileName, const QString &kind);

protected:
    void onRunningBegin() override;
    void onRunningElapsed(int *sleepMs) override;
    void onRunningEnd() override;

private:
    // One named block, made on its first write and released when the worker stops.
    struct SharedBlock
    {
        QString name;
        int minSize;
        std::unique_ptr<KivQtCommonLib::QtSharedMemoryHelper> memory;
    };

    bool checkFilePath(QString &error, const QString &folder, const QString &fileName);
    // Reads the file whole (MaxCacheFileBytes at most); a failure is logged after `failedText`.
    KivQtCommonLib::DamagedFileKeeper::Found readCacheFile(const QString &folder, const QString &fileName,
                                                           QByteArray &data, const QString &failedText);
    // False when the previous file stays (logged), or when the file could not be read and was
    // not kept aside.
    bool writeFileAtomically(const QString &path, const QByteArray &data, const QString &step);
    // Reads a file of ours and hands its bytes to `take`. One that is there but cannot be read or
    // taken goes to replaceUnreadableFile; false then and when there is no file.
    bool loadCacheFile(const QString &folder, const QString &fileName, const QString &failedText,
                       const QString &parseFailedText, const std::function<bool(const QByteArray &)> &take,
                       bool (KivAppRunOptionCache::*save)());
    bool loadPlayingSettings(const QString &fileName, const QString &step,
                             const std::function<bool(const QByteArray &)> &take, bool (KivAppRunOptionCache::*save)());
    // The file is kept aside whole and the user told, then `save` writes what the cache holds now;
    // its outcome is told too. One that cannot be kept aside is not saved over while the program runs.
    void replaceUnreadableFile(const QString &path, bool (KivAppRunOptionCache::*save)());
    // The desktop settings in their form, the current one or the older single list.
    bool takeDesktopSettings(const QByteArray &bytes);
    bool readRunOptionFile(proto_tavrimel::protoKivAppRunOptionCache &message);
    void takeRunOptions(const proto_tavrimel::protoKivAppRunOptionCache &message);
    void loadOldVersionDesktop(const proto_tavrimel::protoKivAppRunOptionCache &message);
    void loadOldVersionChroma(const proto_tavrimel::protoKivAppRunOptionCache &message);
    // The savers behind the slots; false when nothing was saved.
    bool saveRunOptions();
    bool writePlayingSettings(const QByteArray &data, const QString &fileName, const QString &kind);
    bool saveAudio();
    bool saveChroma();
    bool saveDesktop();

    // False when the write failed, which is logged (`what` and the error); the next write
    // request tries again.
    bool writeBlock(SharedBlock &block, const QByteArray &content, const QString &what);
    void writeAppModeToMemory();
    void writePCModeSharedMemory();
    // Both write the capture data taken for the worker's current pass.
    void writeAudioCaptureDataToMemory();
    void writeChromaGroupToMemory();
    void writeHexBlock(SharedBlock &block, const QByteArray &hexText, const QString &what);
    void releaseAllSharedMemory();
    void releaseSharedMemory(SharedBlock &block);

    const QString m_appDataPath;
    // Files that could not be read and could not be kept aside either.
    QSet<QString> m_notSavedOver;
    std::atomic<int> m_appMode{1};
    // Read by the run manager's watchdog.
    std::atomic<int> m_mainWindowShowType{0};
    bool m_windowMaxmum = false;
    QRect m_windowGeometry{0, 0, 0, 0};
    int m_appModeStartup = 1;
    int m_mainWindowShowTypeStartup = 1;
    QString m_sceneIdStartup;
    KivAppAudioCapturerEditCache *const m_audioCapturerEditCache;
    KivAppDesktopCapturerRectRunCahce *const m_desktopCapturerRectRunCache;
    KivAppChromaGroupRunCache *const m_chromaGroupRunCache;
    QPointer<KivAppDesktopCapturerLocalServer> m_localServer;

    QElapsedTimer m_checkListenTimer;
    std::atomic<int> m_listenCheckIntervalMs{ListenCheckIntervalMs};
    std::atomic<bool> m_isSystemSleep{false};
    std::atomic<bool> m_isMonitorOn{false};
    std::atomic<bool> m_isLidOpen{false};

    // The pending write request and the capture data serialised for it on the GUI thread.
    QMutex m_requestMutex;
    bool m_writeCaptureData = false;
    bool m_writePending = false;
    QByteArray m_audioCaptureHex;
    QByteArray m_chromaGroupHex;
    // The worker's copy of the capture data of the request it serves.
    QByteArray m_passAudioCaptureHex;
    QByteArray m_passChromaGroupHex;

    // KIV_APP_MODE is written by setAppMode on the GUI thread and by the worker.
    QMutex m_appModeMutex;
    SharedBlock m_appModeMemory;
    SharedBlock m_pcModeMemory;
    SharedBlock m_audioCaptureMemory;
    SharedBlock m_chromaGroupMemory;
};

} // namespace TavrimelApp
