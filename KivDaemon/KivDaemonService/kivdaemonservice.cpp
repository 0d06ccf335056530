#include "kivdaemonservice.h"

#include "kivdaemonlib.h"
#include "kivqtlogger.h"
#include "qtcommonlib.h"
#include "tavrimelconfig.h"

#include <QJsonObject>

#include <cstring>

const QString KivDaemonService::heartBeatName = QStringLiteral("KivDaemonService");

namespace {

const QString LoopbackAddress = QStringLiteral("127.0.0.1");

} // namespace

KivDaemonService::KivDaemonService(int argc, char **argv)
    : QtHeartBeatAttachedProcess(heartBeatName, argc, argv), publisher(&KivDaemonService::currentTopology)
{
    connect(&endpoint, &KivDaemonEndpoint::requestReceived, this, &KivDaemonService::onRequest);
    connect(&endpoint, &KivDaemonEndpoint::connectionClosed, &router, &KivDaemonReplyRouter::forgetConnection);
    connect(&router, &KivDaemonReplyRouter::replyReady, &endpoint, &KivDaemonEndpoint::send);
}

KivDaemonService::~KivDaemonService() { stop(); }

quint16 KivDaemonService::configuredPort()
{
    if (!KivQtCommonLib::TavrimelConfig::loadInstance())
        return defaultPort;
    const KivQtCommonLib::KivDaemonServiceConfig *config = KivQtCommonLib::TavrimelConfig::getInstance()->daemonServiceConfig();
    return config ? config->tcpServerConfig()->endpointPort() : defaultPort;
}

bool KivDaemonService::start(quint16 port, QString &error)
{
    if (running)
        return true;
    // Any local user can hold the configured port, even without listening on it: the clients
    // read the port from the private endpoint block, so a free one serves them as well.
    if (!endpoint.listen(port, error)) {
        KIV_LOG_WARN(QStringLiteral("KivDaemonService: %1, listening on a free port instead").arg(error));
        if (!endpoint.listen(0, error)) {
            KIV_LOG_ERROR(QStringLiteral("KivDaemonService start failed: %1").arg(error));
            return false;
        }
    }
    // The block is ours alone while we live: a second host of this user ends here, before it
    // touches the lights or what the first one published.
    if (!publisher.publishEndpoint(LoopbackAddress, endpoint.port(), error)) {
        KIV_LOG_ERROR(QStringLiteral("KivDaemonService start failed: %1").arg(error));
        endpoint.close();
        return false;
    }
    // The library's workers post to this thread, which runs the event loop.
    KivDaemonLib::Init_KivDaemon();
    running = true;
    publisher.start();
    startHeartBeat();
    KIV_LOG_INFO(QStringLiteral("KivDaemonService listening on %1:%2").arg(LoopbackAddress).arg(endpoint.port()));
    return true;
}

void KivDaemonService::stop()
{
    if (!running)
        return;
    running = false;
    endpoint.close();
    publisher.stop();
    KivDaemonLib::Dispose_KivDaemon();
    stopHeartBeat();
    KIV_LOG_INFO(QStringLiteral("KivDaemonService stopped"));
}

quint16 KivDaemonService::port() const { return endpoint.port(); }

void KivDaemonService::onParentHeartBeatTimeout() { requestQuit(); }

void KivDaemonService::requestQuit()
{
    if (quitAsked)
        return;
    quitAsked = true;
    emit quitRequested();
}

void KivDaemonService::onRequest(quint64 connection, const QByteArray &request)
{
    char key[32];
    std::memset(key, 0, sizeof(key));
    // The library takes the text up to its first zero byte; a request holding one is not what
    // it would see, so it gets the empty text, which it answers as a malformed request.
    const char *text = request.contains('\0') ? "" : request.constData();
    KivDaemonLib::SendKivRequest_JsonValue(&router, text, key);
    // A key still all zeros means the library dropped the request and will not answer.
    const QByteArray keyText(key, sizeof(key));
    if (keyText != QByteArray(sizeof(key), '\0'))
        router.track(keyText, connection);
}

// Unregistered lights are included, so that a discovery window can show them.
QByteArray KivDaemonService::currentTopology()
{
    QJsonObject topology;
    KivDaemonLib::GetTavrimelTopologyQ(topology, false);
    return KivQtCommonLib::serilizeJsonObjectToByteArray(topology);
}
