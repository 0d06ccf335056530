#pragma once

#include "capturerplugins.h"
#include "common/daemonexports.h"
#include "desktop/desktoprgbcalculatetask.h"
#include "desktop/platform/screengrabber.h"
#include "socket/streammessagereader.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMutex>
#include <QSet>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <list>
#include <memory>

namespace KivDesktopCapturer {

class DesktopGrabHelper;
class DesktopInfoRunMgr;

// The program keeps these; tests make them short.
struct DesktopCapturerTiming
{
    int passMs = 100;
    // Settings are asked for only once the capturer is this old.
    int requestDelayMs = 2000;
    // The effect mode is sent again to every captured LED light after this long.
    int reactivateMs = 3000;
    // All passes busy at least this long end the program.
    int stuckPassMs = 500;
};

// Desktop capture while the service has it started: keeps the screen grabber running, takes the
// capture rectangles and speed from the desktop program, puts the LED lights allowed into desktop
// capture into the "direct" effect mode, starts a colour pass per grabbed frame and sends the
// colours. Missing settings and stuck passes end the program, for supervision to start it again.
class DesktopCapturer : public DesktopCapturerBase
{
    Q_OBJECT

public:
    using Timing = DesktopCapturerTiming;
    using ScreenGrabberFactory = std::function<std::unique_ptr<ScreenGrabber>()>;

    static constexpr int PassTaskCount = 3;
    static constexpr int MaxUnansweredRequests = 6;
    // A settings message is far smaller; a stream that never ends one is dropped.
    static constexpr int MaxPendingSettingsBytes = 1024 * 1024;

    // Without a screen watcher the grabber starts with no screens; without a grabber factory it
    // grabs the system's screens.
    explicit DesktopCapturer(DesktopInfoRunMgr *screenWatcher, QObject *parent = nullptr,
                             DaemonExports &exports = DaemonExports::library(), const Timing &timing = Timing(),
                             ScreenGrabberFactory grabbers = nullptr);
    ~DesktopCapturer() override;

    // The two steps of a settings message.
    bool setCaptureSpeed(int rateType);
    bool setDesktopCaptureRect(const QByteArray &hexText);

    int captureRateType() const { return rateType; }
    int captureInterval() const { return captureIntervalMs; }
    int transferInterval() const { return transferIntervalMs; }
    bool hasSettings() const { return settingsReceived.load(); }
    QStringList activeDeviceIds() const;
    // The grabber's period; -1 while no grabber runs.
    int grabInterval() const;

public slots:
    void onReciveLocalSocketData(QByteArray bytes) override;
    void calculateDesktopRgb();
    // An idle pass task; it lives until capture stops.
    DesktopRgbCalculateTask *getTaskCache();
    void onDesktopCaptureTaskFinished();
    void onDesktopCaptureFinished(const CaptureCommands &commands, const LightRecords &records);

protected:
    void onRunningBegin() override;
    void onRunningElapsed(int *sleepMs) override;
    void onRunningEnd() override;

private:
    // getTaskCache's work, shared so that an end of capture cannot free the task while a pass
    // starts on it.
    std::shared_ptr<DesktopRgbCalculateTask> takeIdleTask();
    void handleSettingsMessage(const QByteArray &message);
    // The two halves of setDesktopCaptureRect: the pass tasks' rectangles (false when they do not
    // parse or hold none), then the grabber's.
    bool takeCaptureRects(const QByteArray &hexText, QList<QRect> &grabRects);
    void updateGrabRects(const QList<QRect> &grabRects);
    void clearPassTasks();
    std::list<Tavrimel::TavrimelInfo> readTopology();

    DesktopInfoRunMgr *const screenWatcher;
    DaemonExports &exports;
    const Timing timing;
    const ScreenGrabberFactory grabbers;
    QThreadPool rectPool;

    // Guards the grabber pointer, the pass tasks and the captured lights.
    mutable QMutex mutex;
    DesktopGrabHelper *grabber = nullptr;
    QList<std::shared_ptr<DesktopRgbCalculateTask>> passTasks;
    QStringList activeDevices;

    int rateType = -1;
    int captureIntervalMs = 300;
    int transferIntervalMs = 300;
    QElapsedTimer reactivateTimer;
    QElapsedTimer requestTimer;
    std::atomic<bool> settingsReceived{false};
    // Requests since the last accepted settings.
    std::atomic<int> requestCount{0};
    KivQtCommonLib::StreamMessageReader settingsReader{MaxPendingSettingsBytes};
    // Lights logged as not capturable, each once.
    QSet<QString> uncolorableLights;
};

} // namespace KivDesktopCapturer
