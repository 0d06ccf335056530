/*
 * Loads the daemon's web server, TCP server and Chroma settings and holds them together. The
 * service item passes its own element to each of three child items as their parent, and the
 * children's readAttributes then fill their fields. The children live as long as the service item.
 */
#include "kivdaemonserviceconfig.h"

namespace KivQtCommonLib {

void KivDaemonWebServerConfig::readAttributes(const QDomElement &element)
{
    m_serverPort = nonNegativeAttribute(element, QStringLiteral("ServerPort"), 0);
    m_isSecureMode = flagAttribute(element, QStringLiteral("IsSecureMode"));
}

void KivDaemonTcpServerConfig::readAttributes(const QDomElement &element)
{
    m_serverPort = nonNegativeAttribute(element, QStringLiteral("ServerPort"), 0);
}

void KivDaemonChromaConfig::readAttributes(const QDomElement &element)
{
    m_zeroMode = nonNegativeAttribute(element, QStringLiteral("ZeroMode"), ZeroNormal);
}

KivDaemonServiceConfig::KivDaemonServiceConfig()
    : m_webServerConfig(new KivDaemonWebServerConfig()),
      m_tcpServerConfig(new KivDaemonTcpServerConfig()),
      m_chromaConfig(new KivDaemonChromaConfig())
{
}

KivDaemonServiceConfig::~KivDaemonServiceConfig()
{
    // The children are created without a QObject parent, so Qt does not delete them.
    delete m_webServerConfig;
    delete m_tcpServerConfig;
    delete m_chromaConfig;
}

void KivDaemonServiceConfig::readAttributes(const QDomElement &element)
{
    m_webServerConfig->readFromParent(element);
    m_tcpServerConfig->readFromParent(element);
    m_chromaConfig->readFromParent(element);
}

void KivDaemonServiceConfig::writeAttributes(QDomDocument &document, QDomElement &element)
{
    // The children's own writeAttributes are empty, so they add no port, flag or mode here.
    m_webServerConfig->writeToParent(document, element);
    m_tcpServerConfig->writeToParent(document, element);
    m_chromaConfig->writeToParent(document, element);
}

} // namespace KivQtCommonLib
