// Screenshots of every page and dialog in English, Arabic, Japanese and Korean, on a bare window
// manager and under a compositing manager. The tour (kiv_tour_hub.cpp) runs as the program, from
// a copy of the program folder, on this display inside the test LAN; its pictures are moved to
// screenshots/<language>-<none|xcompmgr>/<page>.png beside the tests' ones. It takes minutes, so
// it is no test of the suite: scripts/page-screenshots.sh runs it.

#include "hubprocess.h"
#include "screenshots.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int TourMs = 10 * 60 * 1000;

} // namespace

class PageTourRun : public QObject
{
    Q_OBJECT

private slots:
    void everyPageInFourLanguages()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString folder = home.filePath(QStringLiteral("bin"));
        QVERIFY(HubTest::copyProgramFolder(folder));
        QVERIFY(HubTest::installAsProgram(folder, QStringLiteral("kiv_tour_hub")));
        HubTest::Hub hub(folder, home.path());
        hub.process.setProcessEnvironment(HubTest::Hub::environment(home.path()));
        hub.process.setProcessChannelMode(QProcess::ForwardedChannels);
        hub.process.start(hub.program(), QStringList());
        QVERIFY(hub.process.waitForStarted(30000));
        hub.runPid = hub.process.processId();
        if (!hub.process.waitForFinished(TourMs)) {
            hub.process.kill();
            hub.process.waitForFinished(10000);
        }

        const QDir shots(home.filePath(QStringLiteral("screenshots")));
        for (const QString &name : shots.entryList({QStringLiteral("tour-report-*.txt")}, QDir::Files, QDir::Name)) {
            QFile report(shots.filePath(name));
            if (hub.process.exitCode() != 0 && report.open(QIODevice::ReadOnly))
                qInfo("%s", report.readAll().constData());
        }
        const QDir target(QFileInfo(KivTest::screenshotPath(QStringLiteral("tour"))).path());
        int pictures = 0;
        for (const QString &run : shots.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            QDir(target.filePath(run)).removeRecursively();
            QVERIFY(QDir().mkpath(target.filePath(run)));
            for (const QString &name : QDir(shots.filePath(run)).entryList({QStringLiteral("*.png")}, QDir::Files)) {
                QVERIFY(QFile::copy(shots.filePath(run + QLatin1Char('/') + name), target.filePath(run + QLatin1Char('/') + name)));
                ++pictures;
            }
        }
        QCOMPARE(hub.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(hub.process.exitCode(), 0);
        QVERIFY2(pictures > 0, "the tour saved no screenshot");
    }
};

int main(int argc, char **argv)
{
    qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(TourMs + 60000));
    QCoreApplication app(argc, argv);
    PageTourRun test;
    return QTest::qExec(&test, argc, argv);
}
#include "kiv_page_tour.moc"
