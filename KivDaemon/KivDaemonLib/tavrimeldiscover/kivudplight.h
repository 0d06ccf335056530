#pragma once

#include "kivcommandlight.h"
#include "socket/udpdatareceiver.h"
#include "tavrimellightinfo.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QMutex>
#include <QString>

#include <atomic>
#include <map>
#include <vector>

namespace KivDaemonLib {

class TavrimelDiscoverMsg;

// A stopwatch that one thread may restart while others read it.
class SharedStopwatch
{
public:
    SharedStopwatch();
    void restart();
    qint64 elapsed() const;

private:
    QElapsedTimer clock;
    std::atomic<qint64> mark{0};
};

// The command channel to one light: acquires a session token, sends the light its set
// commands with it, keeps the session alive, resends unacknowledged effect commands and
// re-applies a commanded state the light did not take.
class KivUdpLight : public KivQtCommonLib::UdpDataReceiver, public KivCommandLight
{
    Q_OBJECT

public:
    static constexpr quint16 commandPort = 55444;
    static constexpr int localPortBase = 38000;
    static constexpr int keepAliveInterval = 10;

    // Periods of the session; tests shorten them, the program keeps these.
    struct Timing
    {
        int stepMs = 5000;       // token request retry and keep-alive step
        int kplRetryMs = 10000;  // silence after which the token is requested again
        int kplLostMs = 60000;   // silence after which the light counts as gone
        int resendPassMs = 100;  // resend and re-apply pass
    };

    enum State { StateIdle = 0, StateTokenRequested = 1, StateTokenHeld = 2 };

    KivUdpLight();
    ~KivUdpLight() override;

    void setTiming(const Timing &timing);

    bool parseFromDiscoverMsg(const TavrimelDiscoverMsg &msg, QString &error);
    bool isSupportUdp(QString &error);
    void startLight();
    void stopLight();
    // The first half of stopLight: tells the session to stop and returns at once; false when it
    // was not running. stopLight then waits for it.
    bool askStopLight();
    bool checkLightState();
    void reviceKplMsg(bool alreadyGetProp);
    void updateDiscoverInfo(const Tavrimel::TavrimelInfo &other);
    void updateUserInfo(const Tavrimel::TavrimelInfo &other);
    void setAllowCtrl(int allowCtrl);
    void setId(quint16 id);
    void setRegistered(bool registered);
    void setName(const QString &name);

    // The record is shared with the light's TCP session; writers and readers that are not
    // this session hold getInfoMutex() while they touch it.
    Tavrimel::TavrimelInfo *getInfo();
    QMutex *getInfoMutex();
    QString getIp() const;
    QString getDid() const;
    QString getName() const;
    quint16 getPort() const;
    quint16 getId() const;
    int getState() const;
    int getUdpType() const;
    bool isStarted() const;
    bool isAlreadyGetProp() const;
    bool isKplAlive() const;
    bool isRegistered() const;
    bool isUdpConnected() const;
    bool isAllowSendCmd() const;
    bool getLightInfo(Tavrimel::TavrimelInfo &out) const;

    // Set-command path.
    void ctrlMsg_command_set(const QString &method, const QJsonArray &params);
    void sendMsg_command_set(const QString &method, const QJsonArray &params);
    void sendCtrlMsg_set_power(bool on, const QString &effect, int duration, int lightType);
    void sendCtrlMsg_set_scene_color(quint32 color, quint8 bright, const QString &effect, int duration,
                                     int lightType);
    void sendCtrlMsg_set_scene_ct(int ct, quint8 bright, const QString &effect, int duration, int lightType);
    void sendCtrlMsg_toggle(int lightType);

    int sendMsg_command(const QString &method, const QJsonArray &params) override;

    // Re-apply bookkeeping as tests and logs see it: -1 means nothing commanded.
    struct SwitchStatus
    {
        int power = -1;
        int bright = -1;
        int rgb = -1;
        int ct = -1;
        int checkCount = 0;
    };
    bool getSwitchStatus(int lightType, SwitchStatus &out) const;
    int pendingEffectCommands() const;

signals:
    void on_sendMsg_command_set(const QString &dev_id);
    void socketError();

protected:
    void socketRun() override;
    int nextPassDueMs() const override;
    void initSocket() override;
    void onDataRecived(const QByteArray &recv_data, const QHostAddress &sendAddress, quint16 sendPort) override;
    virtual void checkSwitchStatus(int lightType);

private:
    struct CommandCache
    {
        std::vector<int> msgIds;
        QString method;
        QJsonArray params;
        quint8 resendCount = 0;
    };

    bool acquireToken();
    void sendKplMsg();
    void parseUdpSupport();
    void sendMessage(int id, const QString &method, const QJsonArray &params, bool withToken);
    void updateSwitchStatus(const QString &method, QJsonArray &params, SwitchStatus &status);
    int clampCt(const QString &method, int ct) const;
    void updateCommandCache(int id, const QString &method, const QJsonArray &params);
    void removeCommandCache(const QString &method);
    bool checkCommandIsReponse(int id);
    void checkCommandNeedResend();
    bool handleTokenReply(const QJsonObject &object, const QString &text);
    void handleHeartBeat(const QByteArray &data, const QString &text);
    QString tagDidName() const;
    QString tagIdName() const;
    QString currentToken() const;

    Tavrimel::TavrimelInfo info;
    QString did;
    QString name;
    QString ip;
    QString model;
    QString token;
    QString support;
    int udpType = 2;
    mutable QMutex fieldMutex; // did, name, ip, model, token, support, udpType

    std::atomic<bool> started{false};
    std::atomic<int> state{StateIdle};
    std::atomic<bool> alreadyGetProp{false};
    SharedStopwatch stateTimer;
    SharedStopwatch kplTimer;
    QElapsedTimer resendTimer; // socket thread only

    std::atomic<int> stepMs;
    std::atomic<int> kplRetryMs;
    std::atomic<int> kplLostMs;
    std::atomic<int> resendPassMs;

    std::map<int, SwitchStatus> switchStatus;
    mutable QMutex statusMutex; // switchStatus and info
    std::map<QString, CommandCache> commandCache;
    mutable QMutex cacheMutex;
    int bindFailCount = 0; // socket thread only
};

} // namespace KivDaemonLib
