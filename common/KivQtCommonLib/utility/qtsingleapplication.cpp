/*
 * Decides by a local server's name whether another instance runs. A check that can connect reports
 * one; the first that cannot makes this process the server, so asking and taking the name are one
 * step. Later connections are accepted and dropped, since connecting is the whole message.
 */
#include "utility/qtsingleapplication.h"

#include "socket/localsocket.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>

namespace KivQtCommonLib {

QtSingleApplication::QtSingleApplication(int &argc, char **argv, const QString &name)
    : QApplication(argc, argv), name(name)
{
}

QtSingleApplication::~QtSingleApplication() { delete server; }

// Another instance has to answer all five rounds, at least 1.5 s each with the pauses, so one that
// is just closing can leave and this one takes over.
bool QtSingleApplication::checkSingleIsRunning(QString &message)
{
    constexpr int Attempts = 5;
    constexpr unsigned long AttemptPauseMs = 1000;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        if (!executecheck(message))
            return false;
        QThread::msleep(AttemptPauseMs);
    }
    return true;
}

bool QtSingleApplication::executecheck(QString &message)
{
    constexpr int ConnectWait = 500;
    constexpr unsigned long ConnectedPauseMs = 500;
    QLocalSocket socket;
    socket.connectToServer(LocalSocketServer::serverPath(name));
    if (socket.waitForConnected(ConnectWait)) {
        socket.disconnectFromServer();
        message = QStringLiteral("[%1]already running").arg(name);
        QThread::msleep(ConnectedPauseMs);
        return true;
    }
    // A "not running" result also starts listening, so that the next instance finds this one.
    newLocalServer();
    message = QStringLiteral("[%1]not running").arg(name);
    return false;
}

void QtSingleApplication::newLocalServer()
{
    delete server;
    server = new QLocalServer();
    // Has to be set before listen() to take effect.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &QtSingleApplication::newLocalConnection);
    const QString path = LocalSocketServer::serverPath(name);
    // The connect attempt failed before this, so a name in use is taken for a leftover, removed
    // and tried once more.
    if (!server->listen(path) && server->serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(path);
        server->listen(path);
    }
}

void QtSingleApplication::newLocalConnection()
{
    constexpr int ReadWaitMs = 1000;
    QLocalSocket *socket = server ? server->nextPendingConnection() : nullptr;
    if (!socket)
        return;
    // Ends early when the peer disconnects, as executecheck does at once.
    socket->waitForReadyRead(ReadWaitMs);
    delete socket;
}

void QtSingleApplication::prepareStop()
{
    if (!server)
        return;
    // Frees the name so a successor's check finds no server; the object itself stays until the
    // destructor.
    disconnect(server, &QLocalServer::newConnection, this, &QtSingleApplication::newLocalConnection);
    server->close();
    QLocalServer::removeServer(LocalSocketServer::serverPath(name));
}

} // namespace KivQtCommonLib
