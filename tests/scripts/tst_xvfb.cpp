// scripts/xvfb.sh when the window manager never manages the screen: it ends that window manager
// by pid, starts it again twice, and then runs the command without one, or, when not even the
// display answers, fails at once naming its step. Stand-ins first on PATH play the programs
// that hang.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A program that never returns: it becomes the sleep, so ending it by pid ends it whole.
bool writeHangingProgram(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("#!/bin/sh\nexec sleep 600\n");
    file.close();
    return file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

class XvfbScriptTest : public QObject
{
    Q_OBJECT

private slots:
    void windowManagerNeverReady_data()
    {
        QTest::addColumn<QStringList>("hanging");
        QTest::addColumn<QString>("wmSeconds");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // As a test meets it: nothing answers, and the command's run ends in time with the step.
        QTest::newRow("openbox and xprop hang") << QStringList{"openbox", "xprop"} << QString() << 2
                                                << QStringLiteral("xvfb: step \"starting openbox\": the display");
        QTest::newRow("openbox hangs") << QStringList{"openbox"} << QStringLiteral("2") << 0
                                       << QStringLiteral("xvfb: running sh without a window manager");
    }

    void windowManagerNeverReady()
    {
        QFETCH(QStringList, hanging);
        QFETCH(QString, wmSeconds);
        QFETCH(int, exitCode);
        QFETCH(QString, message);

        QTemporaryDir fakes;
        QVERIFY(fakes.isValid());
        for (const QString &name : qAsConst(hanging))
            QVERIFY(writeHangingProgram(fakes.filePath(name)));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), fakes.path() + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.remove(QStringLiteral("KIV_XVFB_REPORT_AFTER"));
        if (!wmSeconds.isEmpty())
            env.insert(QStringLiteral("KIV_XVFB_WM_SECONDS"), wmSeconds);

        QProcess xvfb;
        xvfb.setProcessEnvironment(env);
        xvfb.start(QStringLiteral("bash"), {qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/scripts/xvfb.sh"),
                                            QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("echo ran")});
        const bool ended = xvfb.waitForFinished(60000);
        if (!ended) {
            // Its exit trap ends what it started.
            xvfb.terminate();
            if (!xvfb.waitForFinished(15000))
                xvfb.kill();
        }
        const QString output = QString::fromUtf8(xvfb.readAllStandardOutput());
        const QString errors = QString::fromUtf8(xvfb.readAllStandardError());
        QVERIFY2(ended, qPrintable(QStringLiteral("scripts/xvfb.sh did not return within 60 s: ") + errors));
        QVERIFY2(xvfb.exitStatus() == QProcess::NormalExit && xvfb.exitCode() == exitCode, qPrintable(errors));
        QVERIFY2(errors.contains(message), qPrintable(errors));
        QCOMPARE(output.contains(QLatin1String("ran")), exitCode == 0);
        QCOMPARE(errors.count(QLatin1String("does not manage the screen")), 3);
    }
};

QTEST_GUILESS_MAIN(XvfbScriptTest)
#include "tst_xvfb.moc"
