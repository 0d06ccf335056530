// scripts/demo.sh as a user runs it, on a virtual display and for a bounded time: the whole suite
// reaches the simulated lights, leaves its screenshots and the run's logs, and ends with no
// program of the suite left running.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class DemoScriptTest : public QObject
{
    Q_OBJECT

private slots:
    void runsTheSuiteWithLightsAndEndsCleanly()
    {
        if (geteuid() != 0)
            QSKIP("the demo's test LAN needs root");
        QTemporaryDir shots;
        QVERIFY(shots.isValid());
        QProcess demo;
        demo.setProcessChannelMode(QProcess::MergedChannels);
        demo.start(QStringLiteral("bash"), {qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/scripts/demo.sh"),
                                            QStringLiteral("--xvfb"), QStringLiteral("--seconds"), QStringLiteral("3"),
                                            QStringLiteral("--shots"), shots.path(), QCoreApplication::applicationDirPath()});
        const bool ended = demo.waitForFinished(240000);
        const QString output = QString::fromUtf8(demo.readAll());
        if (!ended)
            demo.kill();
        QVERIFY2(ended && demo.exitCode() == 0, qPrintable(output));
        for (const char *line : {"the lights show in My Lights", "ended cleanly"})
            QVERIFY2(output.contains(QLatin1String(line)), qPrintable(output));

        // Each screenshot shows the whole virtual display, and more than its bare background.
        for (const char *name : {"01-window", "02-lights", "03-changed", "04-end"}) {
            const QImage shot(shots.filePath(QStringLiteral("demo-%1.png").arg(QLatin1String(name))));
            QVERIFY2(shot.size() == QSize(1920, 1080), name);
            QVERIFY2(shot.pixel(960, 540) != shot.pixel(0, 0), name);
        }

        QDir logs(shots.filePath(QStringLiteral("logs/TavrimelHub")));
        const QStringList files = logs.entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Time);
        QVERIFY2(!files.isEmpty(), qPrintable(logs.path()));
        QFile log(logs.filePath(files.constFirst()));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("TavrimelHub stopped"));
    }
};

QTEST_GUILESS_MAIN(DemoScriptTest)
#include "tst_demo.moc"
