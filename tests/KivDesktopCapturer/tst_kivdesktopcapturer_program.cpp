// The capture program as supervision runs it, on a private X display.

#include "kivapprunoptioncache.pb.h"
#include "kivprotobytes.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The result begins with a slash, which makes QLocalSocket use it as the full path of the socket
// instead of looking the name up in the temporary folder.
QString runtimePath(const QString &name)
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QLatin1Char('/') + name;
}

// Everything the program logged in this run, after its own process-id line.
QString logOfRun(qint64 pid)
{
    // The closing bracket is part of the mark, so process 432 doesn't match the line of process
    // 4321. The colon is the full-width one, which is why the log is decoded as UTF-8 before the
    // search.
    const QString marker = QStringLiteral("ProcessID\uFF1A[%1]").arg(pid);
    QDirIterator files(QCoreApplication::applicationDirPath() + QStringLiteral("/Resources/Logs"),
                       {QStringLiteral("KivDesktopCapturer_*.log")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        const int at = text.indexOf(marker);
        if (at >= 0)
            return text.mid(at);
    }
    // No file holds this process's line. The callers look for text in the result, so an empty one
    // fails their checks.
    return QString();
}

// True only if xrandr started, ended within 10 s and returned 0; a missing xrandr makes
// waitForFinished() false. Its own messages go to the test's output.
bool runXrandr(const QStringList &args)
{
    QProcess xrandr;
    xrandr.setProcessChannelMode(QProcess::ForwardedChannels);
    xrandr.start(QStringLiteral("xrandr"), args);
    return xrandr.waitForFinished(10000) && xrandr.exitStatus() == QProcess::NormalExit && xrandr.exitCode() == 0;
}

} // namespace

// Each test starts a program of its own. The mode change comes last because it leaves the display
// at 1280x720, while the screen list test expects 1920x1080.
class TestKivDesktopCapturerProgram : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir configHome;
    QProcess program;
    // Kept from the start on, because QProcess::processId() is 0 once the process has ended, and
    // the log is searched after that.
    qint64 pid = 0;

    void startProgram()
    {
        // Built on the inherited environment, so the program still finds the X display; just the
        // configuration folder is replaced, by the one initTestCase() fills.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome.path());
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/KivDesktopCapturer"), {QStringLiteral("-e")});
        QVERIFY(program.waitForStarted(10000));
        pid = program.processId();
    }

    // The first screen list the program pushes to a new client.
    QByteArray firstScreenList()
    {
        // The program opens its server some time after its start, so connecting is tried again for
        // up to 20 s. An empty result stands for no connection or no whole list.
        QLocalSocket client;
        const bool connected = QTest::qWaitFor(
            [&] {
                client.connectToServer(runtimePath(QStringLiteral("KIV_SCREENINFOS")));
                return client.waitForConnected(100);
            },
            20000);
        if (!connected)
            return QByteArray();
        QByteArray read;
        // A list may arrive in pieces. The loop ends at the first end mark, or when 5 s pass
        // without data or the link closes.
        while (!read.contains("\r\n") && client.waitForReadyRead(5000))
            read += client.readAll();
        // Reading "0a0b\r\n0c" gives "0a0b"; what follows the mark is dropped.
        const int end = read.indexOf("\r\n");
        return end < 0 ? QByteArray() : read.left(end);
    }

    void verifyEndedWithZero(int waitMs)
    {
        QVERIFY2(program.waitForFinished(waitMs), "the program did not end");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }

private slots:
    void initTestCase()
    {
        // The per-user log switch on, so the program writes its log beside itself.
        QDir().mkpath(configHome.filePath(QStringLiteral("Tavrimel")));
        // The folder is made first because QFile creates none. The file is closed when this
        // function returns, so the text is on disk before a program starts.
        QFile settings(configHome.filePath(QStringLiteral("Tavrimel/TavrimelHub.ini")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[General]\nenableLog=1\n");
    }

    void cleanup()
    {
        // Reached with a running program when a test failed midway. It is killed so that the next
        // test can use the same QProcess and the program's socket name again.
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
    }

    void pushesTheScreenListAndStopsOnSigterm()
    {
        startProgram();
        const QByteArray message = firstScreenList();
        // The hex text of the list, before its end mark.
        QVERIFY2(Tavrimel::KivProtoBytes::isHexText(message), message.constData());
        proto_tavrimel::protoScreenInfosList list;
        QVERIFY(Tavrimel::KivProtoBytes::parse(list, QByteArray::fromHex(message)));
        QCOMPARE(list.info_mainscreenid(), 0);
        QCOMPARE(list.info_screenrects_size(), 1);
        const proto_tavrimel::protoScreenRect &screen = list.info_screenrects(0);
        QCOMPARE(QRect(screen.rect_location_x(), screen.rect_location_y(), screen.rect_width(), screen.rect_height()),
                 QRect(0, 0, 1920, 1080));

        program.terminate();
        verifyEndedWithZero(20000);
        // Searched after the process has ended, when its last lines have been written.
        QVERIFY(logOfRun(pid).contains(QStringLiteral("KivDesktopCapturer stopped")));
    }

    void aScreenModeChangeEndsTheProgram()
    {
        startProgram();
        // Once the list arrives the watcher has learnt the screens.
        QVERIFY(!firstScreenList().isEmpty());
        // The mode line gives a 74.25 MHz clock and totals of 1650 by 750: 74250000 / (1650 * 750)
        // = 60 Hz. The mode has to be created, then added to the output, and only then can it be
        // selected.
        const QString mode = QStringLiteral("kivtest1280x720");
        QVERIFY(runXrandr({QStringLiteral("--newmode"), mode, QStringLiteral("74.25"), QStringLiteral("1280"),
                           QStringLiteral("1390"), QStringLiteral("1430"), QStringLiteral("1650"), QStringLiteral("720"),
                           QStringLiteral("725"), QStringLiteral("730"), QStringLiteral("750")}));
        QVERIFY(runXrandr({QStringLiteral("--addmode"), QStringLiteral("screen"), mode}));
        QVERIFY(runXrandr({QStringLiteral("--output"), QStringLiteral("screen"), QStringLiteral("--mode"), mode}));
        // The watcher looks about every 5 s.
        verifyEndedWithZero(20000);
        // The exit code doesn't tell why the program ended; these two lines tie it to the screen
        // change.
        const QString log = logOfRun(pid);
        QVERIFY(log.contains(QStringLiteral("check screenchanged restart desktopcapturer app")));
        QVERIFY(log.contains(QStringLiteral("needRestartApp")));
    }
};

// This process needs no window system of its own; the program it starts is the one that uses the
// display.
QTEST_GUILESS_MAIN(TestKivDesktopCapturerProgram)
#include "tst_kivdesktopcapturer_program.moc"
