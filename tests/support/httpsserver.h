#pragma once

// A small HTTPS server on 127.0.0.1 for tests: its certificate is made with openssl in a folder
// of the test, and each path answers as the test sets it (body, missing length, stall, silence).

#include "httprequest.h"

#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>

namespace KivTest {

class HttpsServer : public QTcpServer
{
public:
    using Request = HttpRequest;
    struct Reply
    {
        int status = 200;
        QByteArray body;
        bool sendLength = true;
        // Answer nothing at all.
        bool silent = false;
        // Send only this many bytes of the body, then keep the connection open until
        // resumeStalled (-1: all).
        int stallAfter = -1;
    };

    // Makes the key and certificate and listens on a free port of 127.0.0.1.
    bool start()
    {
        if (!dir.isValid())
            return false;
        const QString key = dir.filePath(QStringLiteral("key.pem"));
        const QString cert = dir.filePath(QStringLiteral("cert.pem"));
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::ForwardedChannels);
        openssl.start(
            QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
             QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
             QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
             QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-batch")});
        // A key takes well under a second; a loaded machine gets a minute.
        if (!openssl.waitForFinished(60000)) {
            qWarning("openssl did not make the test certificate within 60 s");
            return false;
        }
        QFile keyFile(key);
        QFile certFile(cert);
        if (openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0
            || !keyFile.open(QIODevice::ReadOnly) || !certFile.open(QIODevice::ReadOnly))
            return false;
        privateKey = QSslKey(&keyFile, QSsl::Rsa);
        certificate = QSslCertificate(&certFile);
        return !privateKey.isNull() && !certificate.isNull() && listen(QHostAddress::LocalHost);
    }

    // Makes the process trust this server's certificate, as a system CA would.
    void trust() const
    {
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(config);
    }

    QString url(const QString &path) const
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }

    void setReply(const QByteArray &path, const Reply &reply) { replies.insert(path, reply); }

    // Sends the rest of every stalled reply and closes its connection.
    void resumeStalled()
    {
        for (const Stalled &reply : qAsConst(stalled)) {
            if (!reply.socket)
                continue;
            reply.socket->write(reply.rest);
            reply.socket->disconnectFromHost();
        }
        stalled.clear();
    }

    // Closes every open connection (a stalled one included).
    void dropConnections()
    {
        for (const QPointer<QSslSocket> &socket : qAsConst(sockets)) {
            if (socket)
                socket->abort();
        }
    }

    QList<Request> requests;
    QSslCertificate certificate;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        sockets.append(socket);
        socket->setLocalCertificate(certificate);
        socket->setPrivateKey(privateKey);
        auto *buffer = new QByteArray();
        QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            handle(socket, *buffer);
        });
        QObject::connect(socket, &QSslSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
        socket->startServerEncryption();
    }

private:
    void handle(QSslSocket *socket, QByteArray &buffer)
    {
        Request request;
        if (!takeHttpRequest(buffer, &request))
            return;
        requests.append(request);

        const Reply reply = replies.value(request.target, Reply{404, QByteArray("missing"), true, false, -1});
        if (reply.silent)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Type: application/json\r\n";
        if (reply.sendLength)
            head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head);
        if (reply.stallAfter >= 0) {
            socket->write(reply.body.left(reply.stallAfter));
            stalled.append({socket, reply.body.mid(reply.stallAfter)});
            return;
        }
        socket->write(reply.body);
        socket->disconnectFromHost();
    }

    struct Stalled
    {
        QPointer<QSslSocket> socket;
        QByteArray rest;
    };

    QTemporaryDir dir;
    QList<Stalled> stalled;
    QSslKey privateKey;
    QMap<QByteArray, Reply> replies;
    QList<QPointer<QSslSocket>> sockets;
};

} // namespace KivTest
