/*
 * Runs the capture service as a repeated check, by default every 500 ms. Each check reads the
 * application mode from shared memory, tests the daemon connection, then starts or stops the
 * speaker and desktop capturers to fit the mode and pushes the screen list. The mode carries an
 * age, so captures end when it is no longer renewed. start() and stop() are guarded by the stopped
 * flag; stop() removes the capturers before the connection, sockets and screen watcher that serve
 * them.
 */
#include "kivdesktopcapturerservice.h"

#include "audio/audiofrequencyspectrumhelper.h"
#include "desktop/desktopinforunmgr.h"
#include "kivqtlogger.h"
#include "platform/largeblocks.h"
#include "qtcommonlib.h"
#include "sharedmemory/qtsharedmemoryhelper.h"
#include "socket/localsocket.h"
#include "tavrimelconfig.h"
#include "tavrimelconfig/tavrimelappenums.h"
#include "utility/eventloopexit.h"
#include "utility/qprocessex.h"
#include "utility/qtthreadtimer.h"
#include "utility/runclock.h"

#include <QApplication>
#include <QThread>

#include <algorithm>

namespace KivDesktopCapturer {

using namespace KivQtCommonLib;

const QString KivDesktopCapturerService::ServiceName = QStringLiteral("KivDesktopCapturer");

namespace {

// With 2, the passes after a start count 0 to 1, then 1 to 2, and the third compares the device
// ids: about every 1.5 s at the default 500 ms interval.
constexpr int SpeakerChecksBetweenCompares = 2;
constexpr int DaemonFailuresBeforeExit = 3;
constexpr unsigned long RestartPauseMs = 50;
const QByteArray DesktopSettingsRequest("KIV_DESKTOPCAPTURE_REQUEST");
const QByteArray ScreenInfosEnd("\r\n");

QString banner(const QString &what)
{
    const QString stars(36, QLatin1Char('*'));
    return QStringLiteral("%1 %2 %3 %1").arg(stars, KivDesktopCapturerService::ServiceName, what);
}

} // namespace

// A null plug-in is replaced by the program's own one. Both stay until the object is destroyed, so
// a start() after stop() initialises the same daemon connection again.
KivDesktopCapturerService::KivDesktopCapturerService(int argc, char **argv, const Timing &timing, PlugIns plugIns)
    : QtHeartBeatAttachedProcess(ServiceName, argc, argv),
      KivServiceProcessRunner(argc, argv, ServiceName),
      timing(timing),
      daemon(plugIns.daemon ? std::move(plugIns.daemon) : DaemonConnection::createLibraryConnection()),
      capturers(plugIns.capturers ? std::move(plugIns.capturers) : CapturerFactory::createProgramCapturers())
{
}

KivDesktopCapturerService::KivDesktopCapturerService(int argc, char **argv)
    : KivDesktopCapturerService(argc, argv, Timing(), PlugIns())
{
}

KivDesktopCapturerService::~KivDesktopCapturerService() { stop(); }

QCoreApplication *KivDesktopCapturerService::createApplication(int &argc, char **argv)
{
    return new QApplication(argc, argv);
}

void KivDesktopCapturerService::start()
{
    if (!stopped)
        return;
    stopped = false;
    if (TavrimelConfig::isLogEnabled())
        loggerCreated = CreateLoggerInstance(TavrimelConfig::configDirPath(), ServiceName, nullptr, QString());
    KIV_LOG_ERROR(banner(QStringLiteral("started")));
    KIV_LOG_INFO(QStringLiteral("ProcessID\uFF1A[%1]").arg(QProcessEx::GetCurrentPid()));

    startHeartBeat();

    screenInfosTimer = std::make_unique<QElapsedTimer>();
    screenInfosTimer->start();
    screenInfosServer = std::make_unique<LocalSocketServer>(QStringLiteral("KIV_SCREENINFOS"));
    screenInfosServer->checkListen();

    desktopInfoRunMgr = std::make_unique<DesktopInfoRunMgr>(nullptr, nullptr, timing.screenCheckPasses);
    // Queued, because onNeedRestartApp() calls stop(), which destroys the sender; a direct call
    // would do that from inside the sender's own signal.
    connect(desktopInfoRunMgr.get(), &DesktopInfoRunMgr::screenChanged, this,
            &KivDesktopCapturerService::onNeedRestartApp, Qt::QueuedConnection);
    desktopInfoRunMgr->start(QThread::InheritPriority);

    daemon->init();

    // The capturer receives a plain pointer to the screen watcher, so stop() must release the
    // capturer before the watcher.
    desktopCapturer.reset(capturers->createDesktopCapturer(desktopInfoRunMgr.get()));
    desktopRectSocket = std::make_unique<LocalSocket>(QStringLiteral("KIV_DESKTOPCAPTURERECT"));
    if (desktopCapturer) {
        connect(desktopRectSocket.get(), &LocalSocket::reciveSocketData, desktopCapturer.get(),
                &DesktopCapturerBase::onReciveLocalSocketData);
        connect(desktopCapturer.get(), &DesktopCapturerBase::needSendCapturerRequest, this,
                &KivDesktopCapturerService::onNeedSendDesktopSettingsRequest);
    }
    KIV_LOG_INFO(QStringLiteral("init LocalSocket"));
    desktopRectSocket->checkConnectStatus();

    if (!appModeMemory)
        appModeMemory = std::make_unique<QtSharedMemoryHelper>(QStringLiteral("KIV_APP_MODE"));
    // The age starts now; without a start time appModeAgeMs() would count from zero on the clock.
    if (!appModeSinceMs)
        appModeSinceMs = nowMs();
    if (!checkTimer) {
        checkTimer = std::make_unique<QtThreadTimer>();
        connect(checkTimer.get(), &QtThreadTimer::timeout, this, &KivDesktopCapturerService::onCheckElapsed);
        checkTimer->start(timing.checkIntervalMs);
    }

    spectrumServer = std::make_unique<LocalSocketServer>(QStringLiteral("KIV_AUDIOSPECTRUM"));
    spectrumServer->checkListen();
    spectrumListenTimer = std::make_unique<QElapsedTimer>();
    spectrumListenTimer->start();
}

void KivDesktopCapturerService::stop()
{
    if (stopped)
        return;
    stopped = true;
    // The capturers end first: their last requests (leaving the lights' live modes) still need
    // the daemon connection.
    stopSpeakCapturer();
    releaseDesktopCapturer();
    daemon->dispose();
    spectrumServer.reset();
    if (checkTimer) {
        // A timeout that is already queued can still arrive after this; onCheckElapsed() drops it
        // because stopped is set.
        checkTimer->disconnect(this);
        checkTimer.reset();
    }
    appModeMemory.reset();
    appModeSinceMs.reset();
    spectrumListenTimer.reset();
    if (desktopRectSocket) {
        desktopRectSocket.reset();
        KIV_LOG_INFO(QStringLiteral("release LocalSocket"));
    }
    if (desktopInfoRunMgr) {
        desktopInfoRunMgr->disconnect(this);
        desktopInfoRunMgr->stop();
        desktopInfoRunMgr.reset();
    }
    screenInfosServer.reset();
    screenInfosTimer.reset();
    stopHeartBeat();
    KIV_LOG_ERROR(banner(QStringLiteral("stopped")));
    // A negative pause counts as 0; cast unclamped, -1 would become a huge unsigned wait.
    QThread::msleep(static_cast<unsigned long>(std::max(timing.logFlushPauseMs, 0)));
    // A logger that another part of the process made is that part's to dispose.
    if (loggerCreated) {
        DisposeLoggerInstance();
        loggerCreated = false;
    }
}

void KivDesktopCapturerService::releaseDesktopCapturer()
{
    if (!desktopCapturer)
        return;
    if (desktopRectSocket)
        desktopRectSocket->disconnect(desktopCapturer.get());
    desktopCapturer->disconnect(this);
    desktopCapturer.reset();
}

void KivDesktopCapturerService::onParentHeartBeatTimeout()
{
    stop();
    QProcessEx::ExitCurrentProcess();
}

bool KivDesktopCapturerService::isCaptureWanted(int modeBit) const
{
    // The age must be strictly below the limit: with the default 30000 ms a mode counts at 29999
    // and no longer at 30000. Without a start time, as after stop(), nothing is wanted whatever
    // bits appMode still holds.
    return appModeSinceMs && (appMode & modeBit) != 0 && appModeAgeMs() < timing.appModeValidityMs;
}

qint64 KivDesktopCapturerService::nowMs() const
{
    return (timing.clock ? timing.clock : KivQtCommonLib::steadyRunClock())->nowMs();
}

bool KivDesktopCapturerService::isDesktopCaptureWanted() const { return isCaptureWanted(TavrimelApp::CtrlFlagDesktopCapture); }

bool KivDesktopCapturerService::isAudioCaptureWanted() const { return isCaptureWanted(TavrimelApp::CtrlFlagAudioCapture); }

void KivDesktopCapturerService::onCheckElapsed()
{
    if (stopped || !appModeMemory)
        return;
    readAppMode();
    // A failed check ends the pass here, so capturers are neither started nor stopped and the
    // screen list is not pushed until a later pass finds the daemon again.
    if (!daemon->checkState()) {
        failDaemonCheck();
        return;
    }
    if (desktopRectSocket)
        desktopRectSocket->checkConnectStatus();
    checkSpeakCapturer();
    checkDesktopCapturer();
}

// Three outcomes: a non-zero mode is stored and its age restarts; text that parses to 0 leaves
// mode and age as they are; an unreadable or empty memory does too, until the mode is older than
// its validity.
void KivDesktopCapturerService::readAppMode()
{
    QString text;
    QString error;
    const bool read = appModeMemory->getSharedMemory(text, error, true);
    if (read && !text.isEmpty()) {
        const int mode = parseUShortValue(text, 0);
        if (mode == 0) {
            KIV_LOG_WARN(QStringLiteral("KivDesktopCapturerService check app mode error : memoryData is invalid"));
            return;
        }
        appMode = mode;
        appModeSinceMs = nowMs();
        return;
    }
    KIV_LOG_WARN(QStringLiteral("KivDesktopCapturerService check app mode error : %1")
                     .arg(read ? QStringLiteral("memoryData is null") : error));
    // isCaptureWanted() already refuses the mode at exactly the limit; this clears the stored
    // value on the first failed read past it.
    if (appModeAgeMs() > timing.appModeValidityMs) {
        appModeSinceMs = nowMs();
        appMode = 0;
    }
}

void KivDesktopCapturerService::failDaemonCheck()
{
    KIV_LOG_ERROR(QStringLiteral("KivDaemonConnectLib Check_DaemonConnectState Fatal"));
    // Failures count over the whole life of the process: the fourth one ends it.
    if (daemonCheckFailedCount >= DaemonFailuresBeforeExit) {
        KIV_LOG_ERROR(QStringLiteral("KivDaemonConnectLib Check_DaemonConnectState failed, exit the service."));
        requestEventLoopExit(0);
    }
    ++daemonCheckFailedCount;
    // Closing and opening again gives the next pass a new connection for checkState() to test.
    daemon->dispose();
    daemon->init();
}

void KivDesktopCapturerService::checkSpeakCapturer()
{
    if (spectrumListenTimer->elapsed() > timing.spectrumListenMs) {
        spectrumServer->checkListen();
        spectrumListenTimer->restart();
    }
    if (!isAudioCaptureWanted()) {
        stopSpeakCapturer();
        return;
    }
    if (!speakerCapturer) {
        capturers->getAudioDeviceList();
        bool noOutput = false;
        // A null result is tried again on the next pass, so with no output device the message goes
        // out on each such pass while audio is wanted.
        speakerCapturer.reset(capturers->createDefaultSpeakerCapturer(noOutput));
        if (!speakerCapturer) {
            // The spectrum's readers tell the user, instead of a spectrum that never moves; while
            // the sound server has not answered yet there is nothing to tell.
            if (noOutput)
                onNeedSendSpectrumData(AudioFrequencySpectrumHelper::noSoundSourceMessage());
            return;
        }
        connect(speakerCapturer.get(), &SpeakerCapturerBase::needSendSpectrumData, this,
                &KivDesktopCapturerService::onNeedSendSpectrumData);
        speakerCapturer->start(QThread::InheritPriority);
        KIV_LOG_WARN(QStringLiteral("start speaker device capture [id:%1 name:%2]")
                         .arg(speakerCapturer->deviceId(), speakerCapturer->deviceName()));
        speakerCheckCount = 0;
        return;
    }
    // The default device is compared on every third pass.
    if (speakerCheckCount < SpeakerChecksBetweenCompares) {
        ++speakerCheckCount;
        return;
    }
    const QString defaultId = capturers->defaultSpeakerId();
    // A null id is no reason to stop, and the running capture is kept. After a change the capturer
    // is only removed here; the next pass finds none and asks for one on the new default, and its
    // start sets the count back to 0.
    if (!defaultId.isNull() && defaultId != speakerCapturer->deviceId()) {
        KIV_LOG_WARN(QStringLiteral("checkSpeakCapturer changed from [%1] to [%2]").arg(speakerCapturer->deviceId(), defaultId));
        stopSpeakCapturer();
    } else {
        speakerCheckCount = 0;
    }
}

void KivDesktopCapturerService::stopSpeakCapturer()
{
    if (!speakerCapturer)
        return;
    KIV_LOG_WARN(QStringLiteral("stop speaker device capture [id:%1 name:%2]")
                     .arg(speakerCapturer->deviceId(), speakerCapturer->deviceName()));
    speakerCapturer->disconnect(this);
    speakerCapturer->stop();
    speakerCapturer.reset();
    // After the reset, so that the blocks the capturer freed on destruction can be given back too.
    returnFreedHeapPages();
}

void KivDesktopCapturerService::checkDesktopCapturer()
{
    // Comes before the test for a capturer, since the screen list is served without one too. The
    // limit must be exceeded: checks exactly 500 ms apart find 500, then 1000, and push on the
    // third at 1500.
    if (screenInfosTimer->elapsed() > timing.screenInfosPushMs) {
        screenInfosTimer->restart();
        pushScreenInfos();
    }
    if (!desktopCapturer)
        return;
    const bool wanted = isDesktopCaptureWanted();
    // The capturer object is kept between captures; only its run starts and ends. The running
    // state is asked on each pass, so a capturer that ended by itself is started again while the
    // mode wants it.
    if (wanted && !desktopCapturer->isRunning()) {
        desktopCapturer->start(QThread::InheritPriority);
        onNeedSendDesktopSettingsRequest();
        KIV_LOG_WARN(QStringLiteral("start desktop capture"));
    } else if (!wanted && desktopCapturer->isRunning()) {
        desktopCapturer->stop();
        returnFreedHeapPages();
        KIV_LOG_WARN(QStringLiteral("stop desktop capture"));
    }
}

void KivDesktopCapturerService::onNeedSendScreenInfos() { pushScreenInfos(); }

void KivDesktopCapturerService::pushScreenInfos()
{
    if (!desktopInfoRunMgr || !screenInfosServer)
        return;
    screenInfosServer->checkListen();
    QByteArray payload;
    if (desktopInfoRunMgr->writeScreenInfosToMemory(payload))
        screenInfosServer->sendSocket(payload + ScreenInfosEnd);
}

void KivDesktopCapturerService::onNeedSendDesktopSettingsRequest()
{
    // Without a connection the request is dropped, not kept; the next one comes with a new start
    // of the capture or from the capturer's needSendCapturerRequest.
    if (!desktopRectSocket || !desktopRectSocket->checkConnectStatus())
        return;
    desktopRectSocket->sendSocketData(DesktopSettingsRequest);
    KIV_LOG_DEBUG(QStringLiteral("SendDesktopSettingsRequest"));
}

void KivDesktopCapturerService::onNeedSendSpectrumData(const QByteArray &bytes)
{
    if (spectrumServer)
        spectrumServer->sendSocket(bytes);
}

void KivDesktopCapturerService::onNeedRestartApp()
{
    KIV_LOG_ERROR(QStringLiteral("needRestartApp"));
    stop();
    QThread::msleep(RestartPauseMs);
    requestEventLoopExit(0);
}

} // namespace KivDesktopCapturer
