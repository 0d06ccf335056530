#pragma once

#include "kivdaemonconnectendpoint.h"
#include "kivdaemonrequestjson.h"
#include "kivdiscoverwindow.h"
#include "tavrimellight/tavrimellightinfo.h"
#include "utility/qtthreadrunmgr.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace KivQtCommonLib {
class QtSharedMemoryHelper;
}

namespace KivDaemonConnectLib {

class KivDaemonConnector;
class KivDaemonTcpConnector;

// Names and period of the run manager; the program keeps the defaults, tests use their own.
struct KivDaemonConnectSettings
{
    QString tcpPortBlock = QStringLiteral("KIVDAEMON_TCP_PORT");
    QString topologyBlock = QStringLiteral("KIV_GETTOPOlOGY");
    QString discoverStateBlock = QStringLiteral("KIV_DISCOVER_STATE");
    int passMs = 75;
    // The connector's rest after each connection attempt.
    int connectorRetryPauseMs = 1000;
    KivDiscoverWindow::Clock discoverClock;
};

// The settings of the run managers that Init_KivDaemonConnect makes from now on.
void setInitSettings(const KivDaemonConnectSettings &settings);

// The process's worker that finds the daemon host, keeps one connector to it, copies the
// published topology and, in the instance made for it, publishes the discovery window.
class KivDaemonConnectRunMgr : public KivQtCommonLib::QtThreadRunMgr
{
    Q_OBJECT

public:
    // Pass periods between two connection checks (one sleep, the worker wakes for checks only),
    // and connection checks between two endpoint reads while connected.
    static constexpr int PassesPerCheck = 11;
    static constexpr int ChecksPerEndpointRead = 11;

    explicit KivDaemonConnectRunMgr(bool writeDiscoverState, QObject *parent = nullptr);
    KivDaemonConnectRunMgr(bool writeDiscoverState, const KivDaemonConnectSettings &settings,
                           QObject *parent = nullptr);
    ~KivDaemonConnectRunMgr() override;

    bool checkLightToplogy();
    bool getTavrimelTopology(QList<Tavrimel::TavrimelInfo> &topology);
    // The daemon's light cache file while changes it accepted could not be saved; empty otherwise.
    QString unsavedLightCache();
    bool openDiscoverWindow(int seconds);
    bool isConnecting() const { return connecting.load(); }

    // Runs `use` with the connector under the connector lock; false (nothing run) without one.
    bool useConnector(const std::function<void(KivDaemonConnector &)> &use);

    // The connector's requests; dropped without a connector.
    void setPower(const QString &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, bool on,
                  Tavrimel::ETAVRIMEL_EFFECT effect, int duration);
    void setBright(const QString &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, quint8 bright,
                   Tavrimel::ETAVRIMEL_EFFECT effect, int duration);
    void setColorTemprature(const QString &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, unsigned int ct,
                            Tavrimel::ETAVRIMEL_EFFECT effect, int duration);
    void setRgbColor(const QString &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, unsigned int rgb,
                     Tavrimel::ETAVRIMEL_EFFECT effect, int duration);
    void setSceneRgbColor(const QString &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, unsigned int rgb,
                          quint8 bright, Tavrimel::ETAVRIMEL_EFFECT effect, int duration);
    void setSceneColorTemprature(const QString &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType, unsigned int ct,
                                 quint8 bright, Tavrimel::ETAVRIMEL_EFFECT effect, int duration);
    void setSceneColorFlow(const QString &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                           const Tavrimel::TavrimelCfInfo &flow);
    void startColorFlow(const QString &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                        const Tavrimel::TavrimelCfInfo &flow);
    void stopColorFlow(const QString &did, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType);
    void setName(const QString &did, const QString &name);
    void setIP(const QString &did, const QString &address);
    void setAllowCtrlFlag(const QString &did, int flags);
    void setRegisteredFlag(const QString &did, bool registered);
    void discoverDeviceByIP(const QString &address);
    void setSegmentRgbColor(const QString &did, const QList<unsigned int> &colors);
    void setSegmentRgbColorEX(const QString &did, const QList<LedRun> &runs);
    void setSegmentRgbColorEX(const QString &did, const QList<unsigned int> &colors, int ledsPerColor);
    void setMusicData(const QStringList &dids, int syncTick, int level, const QList<unsigned char> &spectrum);
    void activeFxMode(const QMap<QString, QList<Tavrimel::st_kivFxModeParam>> &modes);
    void deactiveFxMode(const QStringList &dids);
    // False (key untouched) without a connector or for a text that is no request.
    bool sendKivRequest_JsonValue(Tavrimel::IKivDaemonRequestClient *client, const char *request,
                                  char (&key)[32]);

    QString daemonIp();
    quint16 daemonPort();

protected:
    void onRunningElapsed(int *sleepMs) override;
    void onRunningEnd() override;

private:
    void checkDaemonConnect();
    void readTcpSetting();
    void disposeTcpConnector();
    void writeDiscoverStateToMemory();

    const KivDaemonConnectSettings settings;
    const bool writeDiscoverState;
    std::unique_ptr<KivQtCommonLib::QtSharedMemoryHelper> tcpPortMemory;
    std::unique_ptr<KivQtCommonLib::QtSharedMemoryHelper> topologyMemory;
    std::unique_ptr<KivQtCommonLib::QtSharedMemoryHelper> discoverStateMemory;

    QMutex connectorMutex;
    KivDaemonTcpConnector *tcpConnector = nullptr;
    std::atomic<bool> connecting{false};
    KivDaemonConnectEndpoint endpoint;
    KivDiscoverWindow discoverWindow;

    QMutex topologyMutex;
    QList<Tavrimel::TavrimelInfo> lightTopology;
    // The block's text that lightTopology was parsed from.
    QByteArray topologyText;
    QString unsavedCache;
    bool isTopologyInited = false;

    // Worker thread only.
    int connectCheckCount = 0;
    int runningCount = 0;
};

} // namespace KivDaemonConnectLib
