// The token session's rules on a clock the test moves: token retries, keep-alives, a silent
// light asked again and then given up, and what the light's answers change.

#include "kivudpsession.h"

#include <QtTest>

#include <atomic>

using KivDaemonLib::KivUdpSession;
using Step = KivUdpSession::Step;

namespace {

// Turns a step into a word, so that a failed comparison prints readable names instead of numbers.
QString stepName(Step step)
{
    // There is no default case. A value outside the cases falls through to the null string, which
    // equals none of the expected words, so the row fails.
    switch (step) {
    case Step::None: return QStringLiteral("none");
    case Step::KeepAlive: return QStringLiteral("keepAlive");
    case Step::RetokenSilent: return QStringLiteral("retokenSilent");
    case Step::RetokenRequested: return QStringLiteral("retokenRequested");
    case Step::Restart: return QStringLiteral("restart");
    case Step::Lost: return QStringLiteral("lost");
    }
    return QString();
}

} // namespace

// Qt Test runs each private slot as a test. It pairs rules_data with rules by name and calls rules
// once for each row.
class TestKivUdpSession : public QObject
{
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
    void keepAliveAnswersHoldTheSessionForever();
    void mayCommandNeedsEverything();
};

// A script of events, one word each: "start", "stop", "+N" (N ms pass), "token:T", "beat" (the
// light's heartbeat), "life" / "prop" (a sign of life, with the properties read), "error",
// "request" (a token request goes out), "step" (the periodic step; its answer is collected).
void TestKivUdpSession::rules_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QStringList>("steps");
    // The rows show the numbers in use: 0 before start and after stop, 1 while a token is asked
    // for, 2 while one is held.
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("kplAlive");
    QTest::addColumn<bool>("connected");

    // The limit must be passed, not just reached: 5000 ms gives none, 5001 ms asks again. The
    // request restarts the wait, so the next one is due at 10002 ms and not at 10001.
    QTest::newRow("token asked again each step while not given")
        << QStringList{"start", "+5000", "step", "+1", "step", "+5000", "step", "+1", "step"}
        << QStringList{"none", "retokenRequested", "none", "retokenRequested"} << 1 << false << false;
    QTest::newRow("a token held sends keep-alives")
        << QStringList{"start", "token:t", "prop", "+5000", "step", "+1", "step", "beat", "+5001", "step"}
        << QStringList{"none", "keepAlive", "keepAlive"} << 2 << true << true;
    // The keep-alive at 5001 ms is not answered. At 10001 ms the silence has passed 10000 ms, so
    // the session drops back to state 1 and no longer counts as connected.
    QTest::newRow("a silent light is asked for a token again")
        << QStringList{"start", "token:t", "prop", "+5001", "step", "+5000", "step"}
        << QStringList{"keepAlive", "retokenSilent"} << 1 << false << false;
    // At exactly 10000 ms the step still sends a keep-alive and the token stays held, while
    // isKplAlive is already false. The two limits differ by one millisecond.
    QTest::newRow("the retry limit is exclusive")
        << QStringList{"start", "token:t", "+10000", "step"} << QStringList{"keepAlive"} << 2 << false << false;
    // The step comes 18000 ms after the token but only 9000 ms after the sign of life, so the
    // silence limit is not reached. A sign of life without properties leaves those already read in
    // place.
    QTest::newRow("a sign of life holds the session without a heartbeat")
        << QStringList{"start", "token:t", "prop", "+9000", "life", "+9000", "step"} << QStringList{"keepAlive"} << 2
        << true << true;
    // Asking for a token again does not restart the minute: the request at 60000 ms is followed by
    // lost one millisecond later.
    QTest::newRow("silent for a minute: lost, even while a token is asked for")
        << QStringList{"start", "+60000", "step", "+1", "step"} << QStringList{"retokenRequested", "lost"} << 1
        << false << false;
    // Being lost goes before being silent, since 60001 ms is past both limits and the step answers
    // lost. The state stays 2.
    QTest::newRow("a lost light forgets its properties")
        << QStringList{"start", "token:t", "prop", "+60001", "step"} << QStringList{"lost"} << 2 << false << false;
    // The clock stands still in this row, so isKplAlive stays true even in state 0.
    QTest::newRow("idle asks for a restart")
        << QStringList{"step", "start", "stop", "step"} << QStringList{"restart", "restart"} << 0 << true << false;
    QTest::newRow("an error asks for a new token and the properties again")
        << QStringList{"start", "token:t", "prop", "error"} << QStringList{} << 1 << true << false;
    QTest::newRow("a token request forgets the properties")
        << QStringList{"start", "token:t", "prop", "request"} << QStringList{} << 2 << true << false;
    // The second token comes at 9001 ms. Had the stopwatches run on, the step at 14001 ms would
    // find more than 10000 ms of silence; instead it answers none, and the keep-alive follows 5001
    // ms after the new token.
    QTest::newRow("a later token restarts both stopwatches")
        << QStringList{"start", "token:a", "prop", "+5001", "step", "+4000", "token:b", "+5000", "step", "+1", "step"}
        << QStringList{"keepAlive", "none", "keepAlive"} << 2 << true << true;
}

void TestKivUdpSession::rules()
{
    QFETCH(QStringList, script);
    QFETCH(QStringList, steps);
    QFETCH(int, state);
    QFETCH(bool, kplAlive);
    QFETCH(bool, connected);

    std::atomic<qint64> now{1000};
    // The clock is captured by reference, so each change of now is seen at once. It is declared
    // before the session and therefore outlives it.
    KivUdpSession session([&now] { return now.load(); });
    QStringList seen;
    for (const QString &word : script) {
        if (word == QLatin1String("start"))
            session.start();
        else if (word == QLatin1String("stop"))
            session.stop();
        else if (word.startsWith(QLatin1Char('+')))
            now += word.mid(1).toLongLong();
        else if (word.startsWith(QLatin1String("token:")))
            session.tokenReceived(word.mid(6));
        else if (word == QLatin1String("beat"))
            session.heartBeat();
        else if (word == QLatin1String("life"))
            session.signOfLife(false);
        else if (word == QLatin1String("prop"))
            session.signOfLife(true);
        else if (word == QLatin1String("error"))
            session.lightError();
        else if (word == QLatin1String("request"))
            session.tokenRequested();
        else if (word == QLatin1String("step"))
            seen << stepName(session.step());
        else
            QFAIL(qPrintable(QStringLiteral("unknown word %1").arg(word)));
    }
    QCOMPARE(seen, steps);
    QCOMPARE(session.state(), state);
    QCOMPARE(session.isKplAlive(), kplAlive);
    QCOMPARE(session.isConnected(), connected);
}

// Every keep-alive answered: an hour of steps never asks for a token again.
void TestKivUdpSession::keepAliveAnswersHoldTheSessionForever()
{
    std::atomic<qint64> now{0};
    KivUdpSession session([&now] { return now.load(); });
    session.start();
    session.tokenReceived(QStringLiteral("t"));
    int keepAlives = 0;
    // 72000 passes of 50 ms make 3600000 ms. A pass at exactly 5000 ms sends nothing, so each
    // keep-alive falls on the pass at 5050 ms, which gives 712 whole rounds.
    for (int pass = 0; pass < 3600 * 20; ++pass) {
        now += 50;
        const Step step = session.step();
        QVERIFY2(step == Step::None || step == Step::KeepAlive, qPrintable(stepName(step)));
        if (step == Step::KeepAlive) {
            ++keepAlives;
            // Without this answer the silence would pass 10000 ms and the step would ask for a
            // token again.
            session.heartBeat();
        }
    }
    // A keep-alive once the step is passed: every 5050 ms with 50 ms passes.
    QCOMPARE(keepAlives, 3600 * 1000 / 5050);
    QCOMPARE(session.state(), int(KivUdpSession::StateTokenHeld));
}

void TestKivUdpSession::mayCommandNeedsEverything()
{
    std::atomic<qint64> now{0};
    KivUdpSession session([&now] { return now.load(); });
    session.start();
    // A token of blanks is held and the session counts as connected, yet commands stay barred
    // until a token with text replaces it.
    session.tokenReceived(QStringLiteral("  "));
    session.signOfLife(true);
    QVERIFY(session.isConnected());
    QVERIFY(!session.mayCommand()); // a blank token
    session.tokenReceived(QStringLiteral("t"));
    QVERIFY(session.mayCommand());
    // Exactly 10000 ms of silence already bars commands. One heartbeat lifts the bar, with no new
    // token or properties needed.
    now += 10000;
    QVERIFY(!session.mayCommand());
    session.heartBeat();
    QVERIFY(session.mayCommand());
    // Stopping bars commands but keeps the token text readable.
    session.stop();
    QVERIFY(!session.mayCommand());
    QCOMPARE(session.token(), QStringLiteral("t"));
}

QTEST_GUILESS_MAIN(TestKivUdpSession)
#include "tst_kivudpsession.moc"
