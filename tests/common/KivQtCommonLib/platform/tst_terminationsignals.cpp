// The system's requests to end a process become a Qt signal on the watcher's thread, in each of
// the suite's programs; a program that holds them from its start loses none made before it watches.

#include "platform/terminationsignals.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <pthread.h>

using KivQtCommonLib::Platform::TerminationSignals;

namespace {

bool isBlocked(int signalNumber)
{
    sigset_t current;
    pthread_sigmask(SIG_SETMASK, nullptr, &current);
    return sigismember(&current, signalNumber) == 1;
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

QTEST_GUILESS_MAIN(TstTerminationSignals)
#include "tst_terminationsignals.moc"
