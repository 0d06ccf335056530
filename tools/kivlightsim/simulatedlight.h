#pragma once

#include "faultswitches.h"
#include "lightconfig.h"
#include "lightrecorder.h"
#include "lightstate.h"

#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QTimer>

class LightTcpConnection;
class QTcpServer;
class QUdpSocket;

// One light: its command port (UDP 55444) and property port (TCP) on its own address, its
// session token, its state, its fault switches and its records.
class SimulatedLight : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 kCommandPort = 55444;

    SimulatedLight(const LightConfig &config, QObject *parent);

    bool start(const QString &recordsFolder, QString *error);

    QHostAddress address() const { return config.address; }
    quint16 port() const { return config.port; }
    QString did() const { return config.did; }

    // A datagram that reached the search port for this light (to the group or to its address).
    void onSearch(const QByteArray &datagram, const QHostAddress &from, quint16 fromPort);

    bool setFault(const QString &name, const QJsonValue &value, QString *error);
    // Moves the light's sockets to another address and TCP port; later search replies name them.
    bool moveTo(const QHostAddress &address, quint16 port, QString *error);
    // Changes properties as the light itself would, and notifies its TCP peers.
    bool setOwnProperties(const QJsonObject &properties, QString *error);

    QJsonObject describe() const;
    QJsonObject stateJson() const { return state.toJson(); }
    QJsonArray records(int from, int *next) const { return recorder.since(from, next); }

signals:
    void moved(SimulatedLight *light, const QHostAddress &previous);

private:
    static QByteArray encode(const QJsonObject &message);
    static QByteArray errorAnswer(const QJsonValue &id, const QString &message);

    bool openSockets(const QHostAddress &address, quint16 port, QString *error);
    bool listenTcp(QString *error);
    void dropConnections();
    QByteArray searchReply() const;
    void onUdpReadyRead();
    QByteArray answerUdp(const QByteArray &datagram);
    QByteArray answerTcp(const QByteArray &line);
    QByteArray runCommand(const QJsonValue &id, const QString &method, const QJsonArray &params);
    void onNewConnection();
    void onTcpLine(LightTcpConnection *connection, const QByteArray &line);
    void notifyChanges(const QJsonObject &before);
    void updateFlowTimers();
    void onFlowEnded(bool background);

    LightConfig config;
    QSet<QString> supported;
    LightState state;
    FaultSwitches faults;
    LightRecorder recorder;
    QString token;
    QUdpSocket *udp = nullptr;
    QTcpServer *tcp = nullptr;
    QList<LightTcpConnection *> connections;
    QTimer mainFlowTimer;
    QTimer bgFlowTimer;
    int timedFlows[2] = {0, 0}; // the flow generation each timer runs for
};
