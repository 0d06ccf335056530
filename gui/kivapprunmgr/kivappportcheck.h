#pragma once

#include <QList>
#include <QObject>
#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace TavrimelApp {

// The ports of this machine that the suite needs and cannot move away from: the lights' discovery
// port (the daemon endpoint and the lights' sessions move to free ports). The suite cannot take
// such a port back, only tell the user: each is reported once while it stays taken, also when no
// holder shows. Only a failed bind of our own looks up the holder, once per taking, on a thread of
// its own and within a bound on the program's clock (appClock).
class KivAppPortCheck
{
public:
    enum class Use { DaemonEndpoint, Discovery };
    struct Port
    {
        quint16 number = 0;
        bool udp = false;
        Use use = Use::DaemonEndpoint;
        // Whose it is, for a taken port: -1 when no other user's socket shows.
        qint64 uid = -1;
        // The lookup of the holder did not answer within its bound.
        bool holderUnknown = false;
    };
    // The uid of another user's socket on a port (TCP: a listener), or -1.
    using HolderLookup = std::function<qint64(bool udp, quint16 port)>;
    // Whether a socket of ours may bind the port now, sharing it with our own user's sockets.
    using BindProbe = std::function<bool(bool udp, quint16 port)>;

    // Fixed by the lights' protocol.
    static constexpr quint16 DiscoveryPort = 1982;

    // Without a lookup the kernel's socket diagnostics are asked; without a probe a socket is bound.
    explicit KivAppPortCheck(HolderLookup lookup = {}, BindProbe probe = {});

    // The ports the suite needs and cannot move away from.
    static QList<Port> neededPorts();
    // The ports among `needed` that are taken now, and told, and were not at the last check.
    QList<Port> newlyTaken(const QList<Port> &needed);
    // How many of the ports of the last check are taken in a way that is told.
    int takenCount() const;

    // What the user is told about a taken port, translated; and the line for the log.
    static QString message(const Port &taken);
    static QString logText(const Port &taken);
    // The cause a notice of this port stands for.
    static QString causeKey(const Port &taken);

private:
    struct HolderQuery;

    static bool isTold(const Port &taken);
    void lookUpHolder(Port &taken);

    HolderLookup lookup;
    BindProbe probe;
    // Ports whose bind failed at the last check, with the holder found then.
    QHash<quint32, Port> busy;
    // The latest lookup, which may still run after its bound.
    std::shared_ptr<HolderQuery> query;
};

// Tells of a port found taken; raised from the watchdog's thread, so receivers connect queued.
class KivAppPortNotice : public QObject
{
    Q_OBJECT

signals:
    // One notice per cause: a later message of the same cause replaces the earlier one.
    void portTaken(const QString &cause, const QString &message);
    // None of the ports is taken any more.
    void portsFree();
};

} // namespace TavrimelApp
