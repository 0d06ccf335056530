/*
 * Declares the daemon section of the configuration as XML items: one each for the web server, the
 * TCP server and the Chroma setting, and a service item that owns these three. Each item names its
 * tag and comment and fills its fields in readAttributes, after which callers read them through
 * the service item's getters. The three inner items write no attributes; the service item passes
 * writing on to them.
 */
#pragma once

#include "basexmlconfigitem.h"

namespace KivQtCommonLib {

// The daemon host's WebSocket server; read for the host, not acted on by the programs.
class KivDaemonWebServerConfig : public BaseXmlConfigItem
{
    Q_OBJECT

public:
    int serverPort() const { return m_serverPort; }
    bool isSecureMode() const { return m_isSecureMode; }

protected:
    QString tagName() override { return QStringLiteral("WebSocketServer"); }
    QString comment() override { return QStringLiteral("WebSocketServer configuration"); }
    void readAttributes(const QDomElement &element) override;
    void writeAttributes(QDomDocument &, QDomElement &) override {}

private:
    int m_serverPort = 0;
    bool m_isSecureMode = false;
};

// The daemon host's TCP endpoint for the connection library.
class KivDaemonTcpServerConfig : public BaseXmlConfigItem
{
    Q_OBJECT

public:
    static constexpr quint16 DefaultPort = 25255;

    // The port as read, with no upper limit applied here; endpointPort() gives the one to listen
    // on.
    int serverPort() const { return m_serverPort; }
    // The port the endpoint listens on: the setting's, or DefaultPort without a valid one.
    quint16 endpointPort() const
    {
        // The range is tested before the cast, since quint16 would wrap: 70000 would turn into
        // 4464 instead of falling back to 25255. An unset port is 0 and falls back as well, while
        // 8080 is returned as it is.
        return m_serverPort > 0 && m_serverPort <= 65535 ? quint16(m_serverPort) : DefaultPort;
    }

protected:
    QString tagName() override { return QStringLiteral("TcpServer"); }
    QString comment() override { return QStringLiteral("TcpServer configuration"); }
    void readAttributes(const QDomElement &element) override;
    void writeAttributes(QDomDocument &, QDomElement &) override {}

private:
    int m_serverPort = 0;
};

// What the daemon host does with Chroma zones that carry no colour.
class KivDaemonChromaConfig : public BaseXmlConfigItem
{
    Q_OBJECT

public:
    // The numbers are those written in the XML, so changing one changes the meaning of existing
    // files.
    enum ZeroMode { ZeroNormal = 0, ZeroPowerOff = 1, ZeroIgnore = 2 };

    int zeroMode() const { return m_zeroMode; }

protected:
    QString tagName() override { return QStringLiteral("Chroma"); }
    QString comment() override { return QStringLiteral("Chroma configuration ZeroMode(0:normal 1:poweroff 2:ignore)"); }
    void readAttributes(const QDomElement &element) override;
    void writeAttributes(QDomDocument &, QDomElement &) override {}

private:
    int m_zeroMode = ZeroNormal;
};

class KivDaemonServiceConfig : public BaseXmlConfigItem
{
    Q_OBJECT

public:
    KivDaemonServiceConfig();
    ~KivDaemonServiceConfig() override;

    // The pointers stay owned by this item and end with it; callers must not delete them.
    KivDaemonWebServerConfig *webServerConfig() const { return m_webServerConfig; }
    KivDaemonTcpServerConfig *tcpServerConfig() const { return m_tcpServerConfig; }
    KivDaemonChromaConfig *chromaConfig() const { return m_chromaConfig; }

protected:
    QString tagName() override { return QStringLiteral("KivDaemonService"); }
    QString comment() override { return QStringLiteral("KivDaemon backend configuration"); }
    void readAttributes(const QDomElement &element) override;
    void writeAttributes(QDomDocument &document, QDomElement &element) override;

private:
    KivDaemonWebServerConfig *m_webServerConfig;
    KivDaemonTcpServerConfig *m_tcpServerConfig;
    KivDaemonChromaConfig *m_chromaConfig;
};

} // namespace KivQtCommonLib
