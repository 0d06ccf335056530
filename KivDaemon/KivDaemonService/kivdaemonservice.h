#pragma once

#include "kivdaemonendpoint.h"
#include "kivdaemonpublisher.h"
#include "kivdaemonreplyrouter.h"
#include "kivdaemonserviceconfig.h"
#include "sharedmemory/qtheartbeatattachedprocess.h"

#include <QString>

// The daemon host: runs the daemon library on its own thread, serves its requests on the
// loopback endpoint, publishes the endpoint and the topology, and beats as "KivDaemonService".
class KivDaemonService : public KivQtCommonLib::QtHeartBeatAttachedProcess
{
    Q_OBJECT

public:
    static const QString heartBeatName;
    static constexpr quint16 defaultPort = KivQtCommonLib::KivDaemonTcpServerConfig::DefaultPort;

    KivDaemonService(int argc, char **argv);
    ~KivDaemonService() override;

    // The daemon-service port of the suite's settings when they name one, else the default.
    static quint16 configuredPort();

    bool start(quint16 port, QString &error);
    void stop();
    quint16 port() const;

signals:
    void quitRequested();

public slots:
    void onParentHeartBeatTimeout() override;

private:
    void requestQuit();
    void onRequest(quint64 connection, const QByteArray &request);
    static QByteArray currentTopology();

    KivDaemonEndpoint endpoint;
    KivDaemonReplyRouter router;
    KivDaemonPublisher publisher;
    bool running = false;
    bool quitAsked = false;
};
