// The system's requests to end a process become a Qt signal on the watcher's thread, in each of
// the suite's programs; a program that holds them from its start loses none made before it watches.

#include "platform/terminationsignals.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

using KivQtCommonLib::Platform::TerminationSignals;

namespace {

bool isBlocked(int signalNumber)
{
    sigset_t current;
    pthread_sigmask(SIG_SETMASK, nullptr, &current);
    return sigismember(&current, signalNumber) == 1;
}

const char HeldOnVariable[] = "KIV_TST_HELD_ON";

// The child: a watcher whose thread is held in the open of a pipe no one writes to, as a start
// held on a pipe where a file of its own should be.
int runHeldOnPipe(int &argc, char **argv)
{
    QCoreApplication application(argc, argv);
    TerminationSignals termination;
    TerminationSignals::setTakeBound(1);
    QTextStream(stdout) << (termination.isWatching() ? "watching" : "not watching") << Qt::endl;
    const int fd = ::open(qgetenv(HeldOnVariable).constData(), O_RDONLY);
    if (fd >= 0)
        ::close(fd);
    return 0;
}

} // namespace

class TstTerminationSignals : public QObject
{
    Q_OBJECT

private slots:
    // SIGTERM and SIGINT become a Qt signal while the watcher lives; the previous handler returns after.
    void terminationSignals()
    {
        struct sigaction before = {};
        ::sigaction(SIGTERM, nullptr, &before);
        {
            TerminationSignals termination;
            QVERIFY(termination.isWatching());
            QSignalSpy requests(&termination, &TerminationSignals::terminationRequested);
            ::raise(SIGTERM);
            ::raise(SIGINT);
            QTRY_COMPARE(requests.size(), 2);
            QCOMPARE(requests.at(0).first().toInt(), int(SIGTERM));
            QCOMPARE(requests.at(1).first().toInt(), int(SIGINT));
        }
        struct sigaction current = {};
        ::sigaction(SIGTERM, nullptr, &current);
        QVERIFY(current.sa_handler == before.sa_handler);
    }

    // A request the watcher's thread took leaves no bound running behind it.
    void takenRequestStopsTheBound()
    {
        TerminationSignals termination;
        QSignalSpy requests(&termination, &TerminationSignals::terminationRequested);
        ::raise(SIGTERM);
        QTRY_COMPARE(requests.size(), 1);
        QCOMPARE(::alarm(0), 0u);
    }

    // A thread held in a read never takes the request: the process ends anyway, with the
    // signal's exit code.
    void heldThreadStillEnds()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray pipe = QFile::encodeName(dir.filePath(QStringLiteral("pipe")));
        QCOMPARE(::mkfifo(pipe.constData(), 0600), 0);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(HeldOnVariable), QString::fromLocal8Bit(pipe));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY2(child.waitForStarted(20000), "step: start the child");
        QByteArray said;
        while (!said.contains('\n') && child.waitForReadyRead(20000))
            said += child.readAllStandardOutput();
        QVERIFY2(said.trimmed() == "watching", said.isEmpty() ? "step: the child's watcher" : said.constData());
        QCOMPARE(::kill(pid_t(child.processId()), SIGTERM), 0);
        QVERIFY2(child.waitForFinished(30000), "step: the held child ends after SIGTERM");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 128 + SIGTERM);
    }

    // One watcher per process: a second one does not take the handlers from the first.
    void secondWatcherRefused()
    {
        TerminationSignals first;
        TerminationSignals second;
        QVERIFY(first.isWatching());
        QVERIFY(!second.isWatching());
        QSignalSpy requests(&first, &TerminationSignals::terminationRequested);
        ::raise(SIGTERM);
        QTRY_COMPARE(requests.size(), 1);
    }

    // Held from the start, a request made before the watcher exists waits for it; the hold
    // returns with the watcher.
    void requestBeforeWatchingIsKept()
    {
        QVERIFY(!isBlocked(SIGTERM));
        TerminationSignals::holdUntilWatched();
        QVERIFY(isBlocked(SIGTERM) && isBlocked(SIGINT));
        ::raise(SIGTERM);
        {
            TerminationSignals termination;
            QVERIFY(!isBlocked(SIGTERM));
            QSignalSpy requests(&termination, &TerminationSignals::terminationRequested);
            QTRY_COMPARE(requests.size(), 1);
            QCOMPARE(requests.at(0).first().toInt(), int(SIGTERM));
        }
        QVERIFY(isBlocked(SIGTERM) && isBlocked(SIGINT));
        sigset_t handled;
        sigemptyset(&handled);
        sigaddset(&handled, SIGTERM);
        sigaddset(&handled, SIGINT);
        pthread_sigmask(SIG_UNBLOCK, &handled, nullptr);
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(HeldOnVariable))
        return runHeldOnPipe(argc, argv);
    QCoreApplication application(argc, argv);
    TstTerminationSignals test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_terminationsignals.moc"
