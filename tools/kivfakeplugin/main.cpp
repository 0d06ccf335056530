// kivfakeplugin: stands in for a third-party plug-in of the suite in tests and demos.
//
//   kivfakeplugin --name NAME
//
// Beats the heartbeat "KIV_PLUGIN_HEARTBEAT_NAME" every 500 ms until SIGTERM or SIGINT arrives or
// standard input ends, then writes the stop mark and exits with 0.

#include "platform/stdinwatcher.h"
#include "platform/terminationsignals.h"
#include "sharedmemory/qtsharedmemoryheartbeat.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kivfakeplugin"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Beats a plug-in heartbeat until SIGTERM or the end of stdin."));
    parser.addHelpOption();
    const QCommandLineOption nameOption(QStringLiteral("name"), QStringLiteral("The plug-in's configured name."),
                                        QStringLiteral("NAME"));
    parser.addOption(nameOption);
    parser.process(app);
    const QString name = parser.value(nameOption).trimmed();
    if (name.isEmpty()) {
        QTextStream(stderr) << "kivfakeplugin: --name NAME is required" << Qt::endl;
        return 2;
    }

    KivQtCommonLib::Platform::TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &KivQtCommonLib::Platform::TerminationSignals::terminationRequested, &app,
                     &QCoreApplication::quit);
    StdinWatcher stdinWatcher;
    QObject::connect(&stdinWatcher, &StdinWatcher::closed, &app, &QCoreApplication::quit);

    const QString heartbeatName = QStringLiteral("KIV_PLUGIN_HEARTBEAT_") + name;
    int result = 0;
    {
        // Its destructor writes the stop mark.
        KivQtCommonLib::QtSharedMemoryHeartBeatSender heartbeat(heartbeatName, true);
        QTextStream(stdout) << "kivfakeplugin beating " << heartbeatName << Qt::endl;
        result = QCoreApplication::exec();
    }
    return result;
}
