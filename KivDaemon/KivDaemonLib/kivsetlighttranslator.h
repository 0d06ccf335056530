#pragma once

#include <QJsonObject>
#include <QString>

namespace KivDaemonLib {

class IKivDaemonLightBackend;

// Turns the compact "set.light" node ("set", "adjust", "toggle", "flow") into light commands
// for the node's light.
class KivSetLightTranslator
{
public:
    explicit KivSetLightTranslator(IKivDaemonLightBackend &backend);

    void handleSetLightNode(const QJsonObject &node);
    void sendColorFlow(const QString &did, const QJsonObject &flow);

    // One "start_cf" step text of a flow tuple; empty for a tuple that makes no step.
    static QString flowStepText(const QJsonObject &tuple);

private:
    void sendSet(const QString &did, const QJsonObject &set, int duration);
    void sendAdjust(const QString &did, const QJsonObject &adjust);
    void sendToggle(const QString &did);

    IKivDaemonLightBackend &backend;
};

} // namespace KivDaemonLib
