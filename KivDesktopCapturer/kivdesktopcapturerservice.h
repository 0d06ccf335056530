#pragma once

#include "capturerplugins.h"
#include "daemonconnection.h"
#include "platform/kivserviceprocessrunner.h"
#include "sharedmemory/qtheartbeatattachedprocess.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <memory>
#include <optional>

namespace KivQtCommonLib {
class LocalSocket;
class LocalSocketServer;
class QtSharedMemoryHelper;
class QtThreadTimer;
class RunClock;
} // namespace KivQtCommonLib

namespace KivDesktopCapturer {

class DesktopInfoRunMgr;

// The capture program: follows the application mode that the desktop program publishes in
// KIV_APP_MODE (bit 2 desktop capture, bit 4 audio capture), serves the screen list on
// KIV_SCREENINFOS and the live spectrum on KIV_AUDIOSPECTRUM, asks KIV_DESKTOPCAPTURERECT for the
// capture settings, and ends itself (exit code 0, supervision starts it again) when the desktop
// program's heartbeat is lost, when the daemon connection check fails for the fourth time, or
// when the screens change.
class KivDesktopCapturerService : public KivQtCommonLib::QtHeartBeatAttachedProcess, public KivServiceProcessRunner
{
    Q_OBJECT

public:
    static const QString ServiceName;

    // The program keeps these; tests make them short.
    struct Timing
    {
        // How long the last valid application mode stays in force.
        int appModeValidityMs = 30000;
        int checkIntervalMs = 500;
        int screenInfosPushMs = 1000;
        int spectrumListenMs = 3000;
        int screenCheckPasses = 101;
        // The log writers' moment for the last lines before the logger goes.
        int logFlushPauseMs = 1000;
        // The clock the application mode's age is read on; null: the steady clock.
        KivQtCommonLib::RunClock *clock = nullptr;
    };

    struct PlugIns
    {
        std::unique_ptr<DaemonConnection> daemon;
        std::unique_ptr<CapturerFactory> capturers;
    };

    KivDesktopCapturerService(int argc, char **argv);
    KivDesktopCapturerService(int argc, char **argv, const Timing &timing, PlugIns plugIns);
    ~KivDesktopCapturerService() override;

    void start() override;
    void stop() override;

    bool isStopped() const { return stopped; }
    int applicationMode() const { return appMode; }
    bool isDesktopCaptureWanted() const;
    bool isAudioCaptureWanted() const;
    int daemonCheckFailures() const { return daemonCheckFailedCount; }
    DesktopCapturerBase *currentDesktopCapturer() const { return desktopCapturer.get(); }
    SpeakerCapturerBase *currentSpeakerCapturer() const { return speakerCapturer.get(); }

    // A slot of the heartbeat base.
    void onParentHeartBeatTimeout() override;

public slots:
    void onCheckElapsed();
    void onNeedSendSpectrumData(const QByteArray &bytes);
    void onNeedSendScreenInfos();
    void onNeedRestartApp();
    void onNeedSendDesktopSettingsRequest();

protected:
    QCoreApplication *createApplication(int &argc, char **argv) override;

private:
    void checkSpeakCapturer();
    void stopSpeakCapturer();
    void checkDesktopCapturer();
    void pushScreenInfos();
    void readAppMode();
    void failDaemonCheck();
    bool isCaptureWanted(int modeBit) const;
    qint64 nowMs() const;
    qint64 appModeAgeMs() const { return nowMs() - appModeSinceMs.value_or(0); }
    void releaseDesktopCapturer();

    const Timing timing;
    const std::unique_ptr<DaemonConnection> daemon;
    const std::unique_ptr<CapturerFactory> capturers;
    bool loggerCreated = false;

    bool stopped = true;
    std::unique_ptr<KivQtCommonLib::QtSharedMemoryHelper> appModeMemory;
    // When the application mode last came in force, on the timing's clock; none while stopped.
    std::optional<qint64> appModeSinceMs;
    std::unique_ptr<KivQtCommonLib::QtThreadTimer> checkTimer;
    int appMode = 1;
    int daemonCheckFailedCount = 0;
    std::unique_ptr<SpeakerCapturerBase> speakerCapturer;
    std::unique_ptr<KivQtCommonLib::LocalSocketServer> spectrumServer;
    std::unique_ptr<QElapsedTimer> spectrumListenTimer;
    std::unique_ptr<DesktopInfoRunMgr> desktopInfoRunMgr;
    std::unique_ptr<KivQtCommonLib::LocalSocketServer> screenInfosServer;
    std::unique_ptr<QElapsedTimer> screenInfosTimer;
    std::unique_ptr<DesktopCapturerBase> desktopCapturer;
    std::unique_ptr<KivQtCommonLib::LocalSocket> desktopRectSocket;
    quint8 speakerCheckCount = 0;
};

} // namespace KivDesktopCapturer
