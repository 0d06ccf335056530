// TavrimelHub as the user runs it, with the daemon host listed as a service and the list of
// services unreadable: the window comes, a notice names the file, the daemon host runs as the
// program's child, the log says the cause once and the file stays as it was.

#include "hubprocess.h"
#include "processdaemon/platform/kivuserserviceregistry.h"
#include "screenshots.h"
#include "testlan.h"
#include "unusableentry.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

constexpr int LongWaitMs = 90000;
const QString DaemonHost = QStringLiteral("KivDaemonService");

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The shipped settings with the daemon host listed as a service.
QByteArray settingsWithServiceHost()
{
    QString settings = QString::fromUtf8(
        readAll(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Resources/Configs/appsettings.kiv"))));
    settings.replace(QRegularExpression(QStringLiteral("(ProcessName=\"%1\"[^>]*)IsService=\"false\"").arg(DaemonHost)),
                     QStringLiteral("\\1IsService=\"true\" ServiceName=\"%1\"").arg(DaemonHost));
    return settings.toUtf8();
}

// The lines of this run alone: runs of one day share a log file.
QString runLog(const HubTest::Hub &hub)
{
    const QString log = hub.log();
    const int start = log.indexOf(QStringLiteral("ProcessID：[%1]").arg(hub.pid()));
    return start < 0 ? QString() : log.mid(start);
}

// The process's visible windows, by xdotool.
QStringList visibleWindowsOf(qint64 pid)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                            QStringLiteral("--pid"), QString::number(pid)});
    search.waitForFinished(10000);
    return QString::fromUtf8(search.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TstUnreadableServiceListE2e : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { KIV_REQUIRE_TESTLAN(); }

    void windowAndNotice_data() { KivTest::addUnusableRows(); }

    void windowAndNotice()
    {
        QFETCH(QString, damage);
        // The program runs as this test's user; the service manager's test reads it without root's
        // override.
        if (damage == QLatin1String("noaccess") && geteuid() == 0)
            QSKIP("root reads a file of mode 000");
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString folder = home.filePath(QStringLiteral("bin"));
        QVERIFY(HubTest::copyProgramFolder(folder, settingsWithServiceHost()));
        const QString list = home.filePath(QStringLiteral("data/Tavrimel Hub/kivservices.json"));
        QVERIFY(KivTest::makeUnusable(list, damage, "{\n    \"services\": [\n    ]\n}\n",
                                      KivUserServiceRegistry::MaxFileBytes));
        const QString before = KivTest::entryState(list);

        HubTest::Hub hub(folder, home.path());
        QVERIFY(hub.start());
        const QString told = QStringLiteral("unreadable service list [%1] told to the user: service[%2] runs as a child")
                                 .arg(list, DaemonHost);
        QVERIFY2(QTest::qWaitFor([&] { return runLog(hub).contains(told); }, LongWaitMs),
                 "the program to tell of the unreadable service list");
        // Readiness brings the window up, behind the notice.
        QTRY_VERIFY_WITH_TIMEOUT(runLog(hub).contains(QStringLiteral("onAppReadyed")), LongWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!HubTest::visibleWindows(QStringLiteral("Tavrimel Hub")).isEmpty(), LongWaitMs);
        // The notice stays over the window until the user closes it.
        QTRY_VERIFY_WITH_TIMEOUT(visibleWindowsOf(hub.pid()).size() >= 2, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(hub.childPid(DaemonHost) != 0, 10000);
        QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(
            KivTest::screenshotPath(QStringLiteral("unreadable_service_list_%1.png").arg(damage))));

        const QString log = runLog(hub);
        QCOMPARE(log.count(QStringLiteral("open SCM failed")), 1);
        QCOMPARE(log.count(QStringLiteral("install service")), 0);
        QVERIFY(hub.stop());
        QCOMPARE(KivTest::entryState(list), before);
    }
};

QTEST_MAIN(TstUnreadableServiceListE2e)
#include "tst_unreadableservicelist_e2e.moc"
