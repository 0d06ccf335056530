#pragma once

#include "tavrimellight/tavrimellightinfo.h"

#include <QDeadlineTimer>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace TavrimelApp {

class IKivDeviceAppHost;

// The program's model of one light: its own copy of the light record, refreshed by the daemon
// bridge, plus what the user changed here and the topology has not confirmed yet (a power
// command, a name, the control and registration flags). Read from any thread: every accessor
// hands out copies under the model's lock; signals go out from the updating thread.
class TavrimelDeviceAppInfo : public QObject
{
    Q_OBJECT

public:
    // A power command the topology has not confirmed within this time counts as lost.
    static constexpr int PendingPowerLifetimeMs = 5000;
    static constexpr int RemoveSettleMs = 30;

    // `host` hears of a removed light and shows the toasts; it outlives the model. Without one the
    // model uses the host installed at each call (getAppDeviceHost).
    explicit TavrimelDeviceAppInfo(const Tavrimel::TavrimelInfo &info, QObject *parent = nullptr,
                                   IKivDeviceAppHost *host = nullptr);
    ~TavrimelDeviceAppInfo() override;

    QString getDeviceId() const { return deviceId; }
    QString getModel() const;
    QString getLogo() const { return logo; }
    QString getLogoOnline() const { return logoOnline; }
    QString getLogoOffline() const { return logoOffline; }
    QString getDisplayName() const;
    QStringList getSupportList() const;
    Tavrimel::TavrimelInfo getTavrimelInfo() const;
    // The background record for light type 2 (empty when the light has none), else the main record.
    std::optional<Tavrimel::TavrimelActionInfo> getActionInfo(int lightType) const;
    // "80%" (or "on") / "off" for a connected light with a record, else "off-line".
    QString getActionText(const std::optional<Tavrimel::TavrimelActionInfo> &action, bool brightForm) const;
    QString getStatusText() const;
    static QString getLightTypeName(int lightType);
    int getSegmentCount() const;

    bool isConnected() const;
    bool isTesselDevice() const;
    bool isPelinDevice() const;
    bool isSegmentDevice() const;
    bool isSupportDesktopCapture() const;
    bool isSupportMusicData() const;
    bool isSupportLedsUpdate() const;
    bool isRegistered() const;
    // Registered at some time of the model's life: the bridge then keeps the model as long as it lives.
    bool wasEverRegistered() const;
    // Registered here and in the daemon's last topology.
    bool isRegistrationConfirmed() const;
    bool isPowerOn() const;
    bool isInTopology() const;
    bool isNewAdded() const;
    bool hasAllowCtrlFlag(int flags) const;
    bool isSameDevice(const TavrimelDeviceAppInfo *other) const;
    bool hasDeviceId(const std::string &id) const { return did == id; }
    const std::string &deviceIdText() const { return did; }

    void setInTopology(bool on);
    void setNewAdded(bool on);
    // The local half of a power command; the caller sends the command through the bridge.
    void switchPower(bool on, int lightType);
    void setAllowCtrlFlag(int flags, bool on);
    // Adds (true) or removes (false) the light; removing takes it out of every store. Nothing
    // is done while the bridge is not ready.
    void setRegistered(bool add);
    bool setLightName(const QString &name, QString &message);
    // Takes a fresh record of this light from the topology; false when the bridge is not ready
    // or the record is another light's.
    bool updateFromInfo(const Tavrimel::TavrimelInfo &info);

signals:
    void actionInfoChanged();
    void connectedStatusChanged();
    void deviceNameChanged();

private:
    struct PendingPower
    {
        bool on = false;
        QDeadlineTimer expiry;
    };

    QString displayNameLocked() const;
    bool takeNameLocked(const std::string &freshName);
    void holdPendingPowerLocked(const Tavrimel::TavrimelInfo &info, std::vector<Tavrimel::TavrimelActionInfo> &actions);
    QString actionTextLocked(const Tavrimel::TavrimelActionInfo *action, bool brightForm) const;

    IKivDeviceAppHost *const host;
    // The light id never changes, so it is kept outside the lock.
    const std::string did;
    const QString deviceId;
    QString logo;
    QString logoOnline;
    QString logoOffline;

    mutable QMutex infoMutex;
    Tavrimel::TavrimelInfo tavrimelInfo;
    QStringList supportList;
    bool inTopology = true;
    // The registered flag of the daemon's last topology record.
    bool topologyRegistered = false;
    bool everRegistered = false;
    QString localName;
    QMap<int, PendingPower> pendingPower;
    bool newAdded = false;
};

// "Back Light" for light type 2, else "Main Light".
QString getLightTypeName(int lightType);

} // namespace TavrimelApp
