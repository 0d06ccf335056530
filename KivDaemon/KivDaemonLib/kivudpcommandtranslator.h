#pragma once

#include "tavrimellightinfo.h"

#include <QJsonArray>
#include <QString>

namespace KivDaemonLib {

// Turns one set command for a light's UDP session into the command the light takes, by the
// light's record: "toggle" becomes a power command, scenes follow the light and device types.
// Refusals are logged; nothing is sent here.
class KivUdpCommandTranslator
{
public:
    struct Command
    {
        QString method;
        QJsonArray params;
    };

    // `record` is the light's record and must outlive the translator; `did` names it in the logs.
    KivUdpCommandTranslator(const Tavrimel::TavrimelInfo &record, const QString &did);

    // 2 (the background light) for a "bg_" method, else 0.
    static int lightTypeOf(const QString &method);

    // `commandedPower` is the last power commanded for the method's light type (1 on, 0 off,
    // -1 none), which a toggle follows before the reported one. False when the command is refused.
    bool translate(const QString &method, const QJsonArray &params, int commandedPower, Command &out) const;

    bool setPower(bool on, const QString &effect, int duration, int lightType, Command &out) const;
    bool setSceneColor(quint32 color, quint8 bright, const QString &effect, int duration, int lightType,
                       Command &out) const;
    bool setSceneCt(int ct, quint8 bright, const QString &effect, int duration, int lightType, Command &out) const;
    bool toggle(int lightType, int commandedPower, Command &out) const;

private:
    const Tavrimel::TavrimelInfo &record;
    const QString did;
};

} // namespace KivDaemonLib
