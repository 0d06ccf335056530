#pragma once

#include "ikivlightcommands.h"
#include "tavrimellight/tavrimellightinfo.h"
#include "utility/qtthreadrunmgr.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>

namespace TavrimelApp {

class IKivDeviceAppHost;
class TavrimelDeviceAppInfo;

// The program's one way to the light daemon: opens the connection library, watches that its
// worker stays alive, keeps one model per light the daemon ever reported (of lights never
// registered, only the newest MaxUnregisteredModels), refreshes the models from the published
// topology, tells when the light side is ready, and wraps the library's control functions for the
// pages.
class KivAppDaemonConnectRunMgr : public KivQtCommonLib::QtThreadRunMgr, public IKivLightCommands
{
    Q_OBJECT

public:
    // Tells whether the connection library's worker is alive; the library's own check by default.
    using LivenessCheck = std::function<bool()>;

    static constexpr int PassMs = 100;
    // A ready bridge refreshes once every this many passes.
    static constexpr int PassesPerReadyRefresh = 5;
    // Successful refreshes without any light after which the bridge is ready all the same.
    static constexpr int EmptyRefreshesBeforeReady = 6;
    // Consecutive failed liveness checks that re-create the library; later ones raise the notice.
    static constexpr int LivenessRecoveries = 6;
    static constexpr int CrashCodeLiveness = 1102;
    static constexpr int MaxLightNameLength = 100;
    // Models of lights never registered kept at most: as many as the daemon keeps of such lights.
    static constexpr int MaxUnregisteredModels = 1024;

    // A message that takes longer to read than the usual toast.
    static constexpr int UnsavedLightsToastSeconds = 10;

    // What the user is told while changes to the lights could not be saved in `file`.
    static QString unsavedLightsMessage(const QString &file);

    // `host` outlives the bridge and the models it makes; without one they use the host installed
    // at each call (getAppDeviceHost).
    explicit KivAppDaemonConnectRunMgr(IKivDeviceAppHost *host = nullptr, LivenessCheck livenessCheck = LivenessCheck());
    ~KivAppDaemonConnectRunMgr() override;

    bool isReady() const { return ready.load(); }

    // The model with this light id, in the topology or not; null when none.
    TavrimelDeviceAppInfo *findDeviceAppInfo(const QString &lightId);
    // Empties `list` and fills it with the models in the topology (only registered ones on request).
    void getDeviceAppInfoList(QList<TavrimelDeviceAppInfo *> &list, bool onlyRegistered);

    bool beginDiscover(int seconds);
    void discoverDeviceByIP(const QString &address);
    // False with the reason in `message` for an empty name or one of MaxLightNameLength units or more.
    bool setLightName(const QString &lightId, const QString &name, QString &message);

    // Control wrappers: each calls the library at once on the caller's thread and logs.
    void setPower(const QString &lightId, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, bool on,
                  Tavrimel::ETAVRIMEL_EFFECT effect, int duration) override;
    void setBright(const QString &lightId, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, uint8_t bright,
                   Tavrimel::ETAVRIMEL_EFFECT effect, int duration) override;
    void setColorRgb(const QString &lightId, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, uint32_t rgb,
                     Tavrimel::ETAVRIMEL_EFFECT effect, int duration) override;
    void setColorTemprature(const QString &lightId, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, uint32_t ct,
                            Tavrimel::ETAVRIMEL_EFFECT effect, int duration) override;
    void setScene_ColorRgb(const QString &lightId, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, uint32_t rgb,
                           uint8_t bright, Tavrimel::ETAVRIMEL_EFFECT effect, int duration) override;
    void setScene_ColorTemprature(const QString &lightId, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, uint32_t ct,
                                  uint8_t bright, Tavrimel::ETAVRIMEL_EFFECT effect, int duration) override;
    void setSceneColorFlow(const QString &lightId, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                           const Tavrimel::TavrimelCfInfo &flow) override;
    void setDeviceIP(const QString &lightId, const QString &address) override;
    void setAllowCtrlFlag(const QString &lightId, int flags);
    void setRegisteredFlag(const QString &lightId, bool registered);

    // One refresh: the liveness check, the topology read and applyTopology. The loop's work,
    // public so that a benchmark can time it on a bridge whose thread is stopped.
    void refreshTopology();
    // Brings the models in line with a topology and decides readiness, under deviceMutex.
    void applyTopology(std::list<Tavrimel::TavrimelInfo> topology);

    // Stops the thread for good: a refresh under way no longer re-opens the library.
    void shutdown();

protected:
    void onRunningElapsed(int *sleepMs) override;

private:
    void recoverLiveness();
    // Under deviceMutex: past MaxUnregisteredModels models of lights never registered, the oldest
    // that are out of the topology (so that no page lists them) leave the list; they are freed
    // on the program's thread once it is back in its event loop, where every reader of such a
    // model takes it and lets it go within one event.
    void dropUnregisteredModels();
    // Tells the user once each time the daemon's light cache starts failing to save.
    void tellUnsavedLights();

    QList<TavrimelDeviceAppInfo *> deviceAppInfoList;
    std::atomic<bool> ready{false};
    // Bridge thread only.
    uint8_t emptyTopologyCount = 0;
    uint8_t checkFailCount = 0;
    QString toldUnsavedCache;
    QMutex deviceMutex;

    IKivDeviceAppHost *const host;
    const LivenessCheck livenessCheck;
    QMutex reopenMutex;
    bool shuttingDown = false;
};

// The process's bridge. Init makes it when none exists: the library is opened (publishing
// discovery windows) before its thread starts. Dispose clears the pointer, stops the thread and
// closes the library; the bridge and its models stay allocated for the whole life of the next
// bridge (until the next Dispose or the program's end), so a model pointer a reader took before a
// sleep and wake does not dangle after it. Without `host` the bridge uses the installed one.
void InitTavrimelConnectRunMgr(IKivDeviceAppHost *host = nullptr,
                               KivAppDaemonConnectRunMgr::LivenessCheck livenessCheck =
                                   KivAppDaemonConnectRunMgr::LivenessCheck());
void DisposeTavrimelConnectRunMgr();
KivAppDaemonConnectRunMgr *GetTavrimelConnectRunMgr();
bool IsTavrimelConnectRunMgrReady();
// Without a bridge the list is left as it was.
void GetTavrimelDeviceAppInfoList(QList<TavrimelDeviceAppInfo *> &list, bool onlyRegistered);

} // namespace TavrimelApp
