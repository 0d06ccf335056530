// KivDaemonService: hosts the light daemon library for the suite's programs.
//
//   KivDaemonService [-e] [-ptavrimel::PARENT]
//
// It serves the daemon's JSON requests on 127.0.0.1 (the TcpServer port of appsettings.kiv,
// else 25255), publishes "127.0.0.1:PORT" in KIVDAEMON_TCP_PORT and the topology in
// KIV_GETTOPOlOGY, and ends on SIGTERM or SIGINT, when its parent's heartbeat stops, or when a
// light session can bind no port at all (its supervisor then starts a fresh one).
// "-e" runs it as a plain process, which is the only way it runs here.

#include "kivdaemonservice.h"
#include "kivqtlogger.h"
#include "platform/terminationsignals.h"
#include "tavrimelconfig.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(KivDaemonService::heartBeatName);

    const bool logging = KivQtCommonLib::TavrimelConfig::isLogEnabled()
                         && CreateLoggerInstance(KivQtCommonLib::TavrimelConfig::configDirPath(),
                                                 KivDaemonService::heartBeatName, nullptr, QString());

    KivQtCommonLib::Platform::TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &KivQtCommonLib::Platform::TerminationSignals::terminationRequested, &app,
                     [](int signalNumber) {
        KIV_LOG_WARN(QStringLiteral("KivDaemonService received signal %1, stopping").arg(signalNumber));
        QCoreApplication::quit();
    });

    int result = 1;
    {
        KivDaemonService service(argc, argv);
        QObject::connect(&service, &KivDaemonService::quitRequested, &app, &QCoreApplication::quit);
        QString error;
        QTextStream out(stdout);
        if (service.start(KivDaemonService::configuredPort(), error)) {
            out << "KivDaemonService listening on 127.0.0.1:" << service.port() << Qt::endl;
            result = QCoreApplication::exec();
            service.stop();
        } else {
            QTextStream(stderr) << "KivDaemonService: " << error << Qt::endl;
        }
    }
    KivQtCommonLib::TavrimelConfig::releaseInstance();
    if (logging)
        DisposeLoggerInstance();
    return result;
}
