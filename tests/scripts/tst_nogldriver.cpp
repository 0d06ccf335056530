// A window shown on the test display loads no OpenGL driver, in the environment every windowed
// test gets and in a program that scripts/xvfb.sh alone starts (the page tour, the benchmarks).
// Qt's xcb platform would ask GLX for each top-level window's visual; Mesa's driver for Xvfb then
// leaks once per process and is unloaded before the leak check, whose report names whatever
// library lies at its address by then, so that no suppression can match it. Nothing of the suite
// draws with OpenGL.

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QWidget>
#include <QtTest>

#include <cstdio>
#include <cstring>

namespace {

// The child's way of running: show a window, print the GL libraries then mapped, one a line.
constexpr char ShowAndListArgument[] = "--show-and-list-gl-drivers";

// Mapped files that are a GL vendor library or driver, or Qt's xcb GL integration that loads
// them. Qt's GUI library itself links glvnd's dispatch libraries (libGL, libGLX, libGLdispatch),
// which load no driver until a visual or a context is asked for.
QStringList mappedGlDrivers()
{
    static const QRegularExpression driver(QStringLiteral(
        "/(xcbglintegrations/[^/]+|libGLX_[^/]+|libEGL[^/]*|[^/]+_dri\\.so[^/]*|libgallium[^/]*|libglapi[^/]*)$"));
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot read /proc/self/maps")};
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QString path = QString::fromUtf8(line.mid(qMax(0, line.indexOf('/'))));
        if (line.contains('/') && driver.match(path).hasMatch() && !found.contains(path))
            found << path;
    }
    return found;
}

// What the drivers list says once a top-level window is shown; empty when none was loaded.
QStringList driversAfterShowingAWindow(QString *failure)
{
    QWidget window;
    window.resize(320, 200);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        *failure = QStringLiteral("the window was not exposed on %1").arg(QGuiApplication::platformName());
        return {};
    }
    return mappedGlDrivers();
}

int showAndList()
{
    QString failure;
    const QStringList drivers = driversAfterShowingAWindow(&failure);
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        return 1;
    }
    std::printf("%s", qPrintable(drivers.join(QLatin1Char('\n'))));
    return 0;
}

} // namespace

class NoGlDriverTest : public QObject
{
    Q_OBJECT

private slots:
    void windowOfATest()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QString failure;
        const QStringList drivers = driversAfterShowingAWindow(&failure);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(drivers.isEmpty(), qPrintable(QStringLiteral("GL libraries mapped: ") + drivers.join(QStringLiteral(", "))));
    }

    // Only what scripts/xvfb.sh sets: the caller's platform and GL choice are not the program's.
    void windowOfAProgramOnTheDisplayScript()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_XCB_GL_INTEGRATION"));
        env.remove(QStringLiteral("DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral("bash"), {qEnvironmentVariable("KIV_SOURCE_DIR") + QStringLiteral("/scripts/xvfb.sh"),
                                               QCoreApplication::applicationFilePath(),
                                               QString::fromLatin1(ShowAndListArgument)});
        const bool ended = program.waitForFinished(60000);
        if (!ended) {
            program.kill();
            program.waitForFinished(10000);
        }
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(ended, qPrintable(QStringLiteral("scripts/xvfb.sh with a window did not end within 60 s: ") + errors));
        // Before the exit code: a driver's leak fails the program's exit too.
        const QString drivers = QString::fromUtf8(program.readAllStandardOutput());
        QVERIFY2(drivers.isEmpty(), qPrintable(QStringLiteral("GL libraries mapped: ") + drivers));
        QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, qPrintable(errors));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], ShowAndListArgument) == 0)
        return showAndList();
    NoGlDriverTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_nogldriver.moc"
