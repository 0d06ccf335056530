#pragma once

#include "kivudpcommandtranslator.h"
#include "tavrimellightinfo.h"

#include <QJsonArray>
#include <QMutex>
#include <QString>

#include <map>
#include <vector>

namespace KivDaemonLib {

// The state last commanded to each light type of one light, and the corrections to send when
// the light reports another state. Sends nothing itself.
class KivLightReapply
{
public:
    // -1: nothing commanded.
    struct Status
    {
        int power = -1;
        int bright = -1;
        int rgb = -1;
        int ct = -1;
        int checkCount = 0; // checks since the last change
    };
    using Command = KivUdpCommandTranslator::Command;

    // Records what a set command asks of the light; a colour temperature in `params` is brought
    // within the light's limits in `record`.
    void commanded(const QString &method, QJsonArray &params, const Tavrimel::TavrimelInfo &record);
    // The same for one record of the command's light type, held by the caller.
    static void update(const QString &method, QJsonArray &params, const Tavrimel::TavrimelInfo &record,
                       Status &status);
    // Commanded values are forgotten; the check counts stay.
    void forget();
    std::vector<int> lightTypes() const;
    // Whether a check could still send a correction or clear a value: a record that holds
    // nothing commanded only counts its checks.
    bool hasCommandedValues() const;
    // One check of a light type against the state the light reports in `record`: true with the
    // correction to send in `out`. `did` names the light in the logs.
    bool check(int lightType, const Tavrimel::TavrimelInfo &record, const QString &did, Command &out);

    // 1 on, 0 off, -1 nothing commanded.
    int commandedPower(int lightType) const;
    // Lays the commanded state over the reported one.
    void overlay(Tavrimel::TavrimelInfo &record) const;
    bool status(int lightType, Status &out) const;

private:
    mutable QMutex mutex;
    std::map<int, Status> statuses;
};

} // namespace KivDaemonLib
