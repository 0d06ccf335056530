// The whole suite as a user runs it. This test prepares a clean user folder and a copy of the
// program folder in which TavrimelHub is the journey program (the real program's entry with a
// journey driving its windows, see kiv_journey_hub.cpp), runs it on this display inside the
// test LAN, and checks what can only be seen from outside: its exit, its children and its log.

#include "hubprocess.h"
#include "screenshots.h"

#include "kiv3rdparty/fakeplugin.h"
#include "pulseaudioserver.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int JourneyMs = 20 * 60 * 1000;
// The name the shipped settings give the Chroma plug-in.
const QString ChromaPlugin = QStringLiteral("RazerChroma");

} // namespace

class TstJourneyE2e : public QObject
{
    Q_OBJECT

private slots:
    void journey()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString folder = home.filePath(QStringLiteral("bin"));
        QVERIFY(HubTest::copyProgramFolder(folder));
        QVERIFY(HubTest::installAsProgram(folder, QStringLiteral("kiv_journey_hub")));
        QDir().mkpath(home.filePath(QStringLiteral("tmp")));
        HubTest::Hub hub(folder, home.path());
        QProcessEnvironment env = HubTest::Hub::environment(home.path());
        env.insert(QStringLiteral("TMPDIR"), home.filePath(QStringLiteral("tmp")));

        // The sound the capture program hears, and the plug-in the third-party page shows, both in
        // the environment the program gets.
        KivTest::PulseAudioServer sound;
        QVERIFY2(sound.start(), qPrintable(sound.lastError()));
        PluginTest::FakePlugin plugin;
        plugin.process.setProcessEnvironment(env);
        QVERIFY2(plugin.start(ChromaPlugin), "the fake plug-in did not start beating within a minute");

        hub.process.setProcessEnvironment(env);
        hub.process.setProcessChannelMode(QProcess::ForwardedChannels);
        hub.process.start(hub.program(), QStringList());
        QVERIFY(hub.process.waitForStarted(30000));
        hub.runPid = hub.process.processId();
        const QMap<qint64, QString> seen = waitForEnd(hub);

        // Screenshots go to the copy's own folder; they belong with the other tests' ones.
        const QDir shots(home.filePath(QStringLiteral("screenshots")));
        // One report per pass of the program (it restarts itself twice on the way); with a failed
        // run, the end of each program's log says what the suite did meanwhile.
        const bool failed = hub.process.exitStatus() != QProcess::NormalExit || hub.process.exitCode() != 0;
        for (const QString &name : shots.entryList({QStringLiteral("journey-report-*.txt")}, QDir::Files, QDir::Name)) {
            QFile report(shots.filePath(name));
            if (failed && report.open(QIODevice::ReadOnly))
                qInfo("%s", report.readAll().constData());
        }
        if (failed)
            printLogEnds(QDir(folder).filePath(QStringLiteral("Resources/Logs")));
        for (const QString &name : shots.entryList({QStringLiteral("journey-*.png")}, QDir::Files)) {
            QFile::remove(KivTest::screenshotPath(name));
            QFile::copy(shots.filePath(name), KivTest::screenshotPath(name));
        }
        QCOMPARE(hub.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(hub.process.exitCode(), 0);

        // Step 11 seen from outside: no child left, the log ends with the stop banner.
        QVERIFY(!seen.isEmpty());
        for (auto child = seen.cbegin(); child != seen.cend(); ++child)
            QVERIFY2(!QFile::exists(QStringLiteral("/proc/%1").arg(child.key())), qPrintable(child.value()));
        const QStringList lines = hub.log().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(!lines.isEmpty());
        QVERIFY2(lines.last().contains(QStringLiteral("TavrimelHub stopped")), qPrintable(lines.last()));
        QVERIFY(plugin.end(SIGTERM));
        QVERIFY(sound.stop());
    }

private:
    static constexpr int LogEndLines = 150;

    // The end of each log, without the lines every pass repeats; the whole logs are kept beside
    // the screenshots, for a failure that only a loaded machine shows.
    static void printLogEnds(const QString &logsFolder)
    {
        QDir kept(KivTest::screenshotPath(QStringLiteral("journey-logs")));
        kept.removeRecursively();
        QDirIterator files(logsFolder, {QStringLiteral("*.log")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = file.readAll();
            QDir().mkpath(kept.path());
            QFile copy(kept.filePath(QFileInfo(file.fileName()).fileName()));
            if (copy.open(QIODevice::WriteOnly))
                copy.write(text);
            QList<QByteArray> lines;
            for (const QByteArray &line : text.split('\n')) {
                if (!line.contains("get.topology request") && !line.contains("checkHeartBeat error"))
                    lines << line;
            }
            qInfo("--- last lines of %s (all of it in %s) ---", qPrintable(file.fileName()), qPrintable(kept.path()));
            for (int i = qMax(0, lines.size() - LogEndLines); i < lines.size(); ++i)
                qInfo("%s", lines.at(i).constData());
        }
    }

    // Every child the run has had (ids are rarely reused in one run), gathered until it ends.
    static QMap<qint64, QString> waitForEnd(HubTest::Hub &hub)
    {
        QMap<qint64, QString> seen;
        QDeadlineTimer deadline(JourneyMs);
        while (!hub.process.waitForFinished(200) && !deadline.hasExpired())
            seen.insert(hub.children());
        if (hub.process.state() != QProcess::NotRunning) {
            hub.process.kill();
            hub.process.waitForFinished(10000);
        }
        return seen;
    }
};

int main(int argc, char **argv)
{
    // The journey is one long test function.
    qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(JourneyMs + 60000));
    QCoreApplication app(argc, argv);
    TstJourneyE2e test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_journey_e2e.moc"
