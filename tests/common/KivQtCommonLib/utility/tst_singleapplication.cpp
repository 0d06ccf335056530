/*
 * Checks the life of a single-instance server within one process: the first check finds nothing
 * running and opens it, a second check then reports it running, and prepareStop closes it. The
 * slots share one application object and depend on running in declaration order, each building on
 * the server state the one before left.
 */
#include "socket/localsocket.h"
#include "utility/qtsingleapplication.h"

#include <QLocalSocket>
#include <QtTest>

#include <unistd.h>

using namespace KivQtCommonLib;

namespace {

bool serverAccepts(const QString &name)
{
    QLocalSocket socket;
    socket.connectToServer(LocalSocketServer::serverPath(name));
    return socket.waitForConnected(500);
}

} // namespace

class TestSingleApplication : public QObject
{
    Q_OBJECT

public:
    TestSingleApplication(QtSingleApplication &app, const QString &name) : app(app), name(name) {}

private:
    QtSingleApplication &app;
    QString name;

private slots:
    void firstCheckOpensServer()
    {
        QString message;
        QVERIFY(!app.checkSingleIsRunning(message));
        QCOMPARE(message, QStringLiteral("[%1]not running").arg(name));
        QVERIFY(serverAccepts(name));
    }

    void checkWhileServerRuns()
    {
        QString message;
        QVERIFY(app.checkSingleIsRunning(message));
        QCOMPARE(message, QStringLiteral("[%1]already running").arg(name));
    }

    void stopClosesServer()
    {
        app.prepareStop();
        QVERIFY(!serverAccepts(name));
    }
};

int main(int argc, char **argv)
{
    // The process id keeps test runs going on at the same time from meeting under one name.
    const QString name = QStringLiteral("KivTstSingleApp_%1").arg(qint64(::getpid()));
    QtSingleApplication app(argc, argv, name);
    TestSingleApplication test(app, name);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_singleapplication.moc"
