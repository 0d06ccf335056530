#pragma once

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

namespace TavrimelApp {

// The ports of this machine that the suite needs and another user holds: the daemon endpoint's
// TCP port, the lights' discovery port and the registered lights' session ports. The suite
// cannot take such a port back, only tell the user: each is reported once while it stays taken.
class KivAppPortCheck
{
public:
    enum class Use { DaemonEndpoint, Discovery, LightSession };
    struct Port
    {
        quint16 number = 0;
        bool udp = false;
        Use use = Use::DaemonEndpoint;
        // Whose it is, for a taken port.
        qint64 uid = -1;
    };
    // The uid of another user's socket on a port (TCP: a listener), or -1.
    using HolderLookup = std::function<qint64(bool udp, quint16 port)>;

    // Fixed by the lights' protocol and the daemon host.
    static constexpr quint16 DiscoveryPort = 1982;
    static constexpr int SessionPortBase = 38000;

    // Without a lookup the kernel's socket tables are asked.
    explicit KivAppPortCheck(HolderLookup lookup = {});

    // The ports the suite needs with the daemon endpoint on endpointPort and these light ids.
    static QList<Port> neededPorts(quint16 endpointPort, const QList<quint16> &lightIds);
    // The ports among `needed` that another user holds now and did not at the last check.
    QList<Port> newlyTaken(const QList<Port> &needed);

    // What the user is told about a taken port, translated; and the line for the log.
    static QString message(const Port &taken);
    static QString logText(const Port &taken);

private:
    HolderLookup lookup;
    QSet<quint32> taken;
};

// Tells of a port found taken; raised from the watchdog's thread, so receivers connect queued.
class KivAppPortNotice : public QObject
{
    Q_OBJECT

signals:
    void portTaken(const QString &message);
};

} // namespace TavrimelApp
