#pragma once

#include "kivcommandlight.h"
#include "kivlightrecord.h"
#include "sharedstopwatch.h"
#include "socket/tcpclient.h"
#include "tavrimellightinfo.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

namespace KivDaemonLib {

// The property channel to one light: reads the light's properties at intervals, applies the
// notifications the light sends on its own and relays clients' read requests to the light.
class KivTcpLight : public KivQtCommonLib::TCPClient, public KivCommandLight
{
    Q_OBJECT

public:
    static constexpr int localPortBase = 42000;
    static constexpr int maxCheckFailCount = 10;
    static constexpr int maxBindFailCount = 3;
    // A line longer than this without "\r\n" is no message of a light.
    static constexpr int maxMessageBytes = 64 * 1024;

    // Check periods; tests shorten them, the program keeps these.
    struct Timing
    {
        int fastCheckMs = 1500;
        int checkMs = 15000;
    };

    // The record is shared with the light's UDP session; it must hold the light's address and
    // internal id.
    explicit KivTcpLight(const std::shared_ptr<KivLightRecord> &record);
    ~KivTcpLight() override;

    void setTiming(const Timing &timing);

    QString getDid() const;
    void checkLightProp(bool fast);
    void sendMsg_checkLightProp();
    int sendMsg_command(QString method, const QJsonArray &params) override;

    // The parameter list of a property check for a light of these types.
    static QStringList checkPropNames(int deviceType, int lightType);

    bool isFastCheck() const { return fastCheck.load(); }
    bool isReadFailed() const { return readFailed.load(); }
    int getCheckFailCount() const { return checkFailCount.load(); }

signals:
    void reciveLightPropResult(QString reviceId);

protected slots:
    void onSocketReadReady(QByteArray recv_data) override;
    void onSocketConnected() override;

protected:
    bool bindClientPort() override;
    void printWarnLog(QString text) override;

    void readResult_getProp(const QJsonArray &result);
    void readResult_props(const QJsonObject &params);
    static void readActionProps(const QJsonArray &result, int &position, Tavrimel::TavrimelActionInfo *action);
    static bool readActionProp(const QJsonObject &params, const QString &key, Tavrimel::ETAVRIMEL_LIGHTTYPE lightType,
                               Tavrimel::TavrimelActionInfo *action);
    // Stores the module types the text lists into the light's record and returns them.
    std::vector<int> parseTesselTopology(const QString &text);
    // The same into a record the caller is already changing (inside a record update).
    static void parseTesselTopology(const QString &text, Tavrimel::TavrimelInfo &info);

private:
    KivTcpLight(const Tavrimel::TavrimelInfo &info, std::shared_ptr<KivLightRecord> record);

    static std::vector<int> tesselTypes(const QString &text);

    void runCheck();
    void handleMessage(const QByteArray &line);
    void handleAnswer(const QJsonObject &object, const QString &text);
    QString tag() const;

    const std::shared_ptr<KivLightRecord> record;
    const QString did;
    const int iid;
    SharedStopwatch checkTimer;
    std::atomic<bool> forceCheck{true};
    std::atomic<bool> fastCheck{false};
    std::atomic<bool> readFailed{false};
    std::atomic<int> checkFailCount{0};
    std::atomic<int> fastCheckMs;
    std::atomic<int> checkMs;
    int bindFailCount = 0;   // socket thread only
    QByteArray readBuffer;   // socket thread only
};

} // namespace KivDaemonLib
