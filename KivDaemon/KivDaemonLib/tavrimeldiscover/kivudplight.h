#pragma once

#include "kiveffectresendcache.h"
#include "kivcommandlight.h"
#include "kivlightreapply.h"
#include "kivlightrecord.h"
#include "kivudpsession.h"
#include "socket/udpdatareceiver.h"
#include "tavrimellightinfo.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace KivDaemonLib {

class TavrimelDiscoverMsg;

// The command channel to one light: its socket loop, wired to the token session, the effect
// resend cache, the re-apply of the commanded state and the command translation.
class KivUdpLight : public KivQtCommonLib::UdpDataReceiver, public KivCommandLight
{
    Q_OBJECT

public:
    static constexpr quint16 commandPort = 55444;
    static constexpr int localPortBase = 38000;
    static constexpr int keepAliveInterval = 10;

    using Clock = KivUdpSession::Clock;
    using SwitchStatus = KivLightReapply::Status;

    // Periods of the session; tests shorten them, the program keeps these.
    struct Timing
    {
        int stepMs = 5000;       // token request retry and keep-alive step
        int kplRetryMs = 10000;  // silence after which the token is requested again
        int kplLostMs = 60000;   // silence after which the light counts as gone
        int resendPassMs = 100;  // resend and re-apply pass
    };

    enum State {
        StateIdle = KivUdpSession::StateIdle,
        StateTokenRequested = KivUdpSession::StateTokenRequested,
        StateTokenHeld = KivUdpSession::StateTokenHeld
    };

    KivUdpLight();
    ~KivUdpLight() override;

    void setTiming(const Timing &timing);
    // Before the session starts; without a clock, the steady clock.
    void setClock(Clock clock);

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

    // A copy of the light's record as it is now (the TCP session writes into the record itself),
    // and a change of it.
    Tavrimel::TavrimelInfo getInfo() const;
    void updateInfo(const std::function<void(Tavrimel::TavrimelInfo &)> &change);
    // The record shared with the light's TCP session, which writes the reported state into it.
    std::shared_ptr<KivLightRecord> sharedRecord() const { return record; }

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
    // Records what a set command asks of the light; a colour temperature in `params` is brought
    // within the light's limits.
    void updateSwitchStatus(const QString &method, QJsonArray &params);
    // The same rules applied to one given record of a light type.
    void updateSwitchStatus(const QString &method, QJsonArray &params, SwitchStatus *status);

    int sendMsg_command(QString method, const QJsonArray &params) override;

    // Re-apply bookkeeping as tests and logs see it: -1 means nothing commanded.
    bool getSwitchStatus(int lightType, SwitchStatus &out) const;
    int pendingEffectCommands() const;

signals:
    void on_sendMsg_command_set(const QString &dev_id);
    // Binding has failed for good; the process's event loop is asked to exit as well.
    void socketError();

protected slots:
    void onDataRecived(const QByteArray recv_data, const QHostAddress sendAddress, quint16 sendPort) override;

protected:
    void socketRun() override;
    void initSocket() override;
    virtual void checkSwitchStatus(int lightType);
    int nextPassDueMs() const override;

private:
    using Command = KivUdpCommandTranslator::Command;

    bool acquireToken();
    void sendKplMsg();
    void parseUdpSupport();
    void sendMessage(int id, const QString &method, const QJsonArray &params, bool withToken);
    void sendTranslated(const Command &command);
    void checkCommandNeedResend();
    // The effect commands waiting for the light's answer, kept in the resend cache.
    void updateCommandCache(int msgId, const QString &method, const QJsonArray &params);
    void removeCommandCache(const QString &method);
    bool checkCommandIsReponse(int msgId);
    bool handleTokenReply(const QJsonObject &object, const QString &text);
    void handleHeartBeat(const QByteArray &data, const QString &text);
    QString tagDidName() const;
    QString tagIdName() const;

    const std::shared_ptr<KivLightRecord> record;
    QString did;
    QString name;
    QString ip;
    QString model;
    QString support;
    int udpType = 2;
    mutable QMutex fieldMutex; // did, name, ip, model, support, udpType

    KivUdpSession session;
    KivEffectResendCache effects;
    KivLightReapply reapply;

    Clock clock;            // set before the start; read by the socket thread
    qint64 resendMark = 0;  // socket thread only
    std::atomic<int> resendPassMs;
    int bindFailCount = 0; // socket thread only
};

} // namespace KivDaemonLib
