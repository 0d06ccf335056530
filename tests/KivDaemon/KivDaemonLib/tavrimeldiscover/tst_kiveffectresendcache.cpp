// The effect-mode commands waiting for the light's answer: when they go again, when they are
// given up, and what settles them.

#include "kiveffectresendcache.h"
#include "logcapture.h"

#include <QtTest>

using KivDaemonLib::KivEffectResendCache;

// Drives the cache by hand: time is counted in calls of pass(), so no test has to wait. Message
// ids are simply the running number of the send.
class TestKivEffectResendCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(logs.start()); }
    // QTest calls init before each data row, so the warnings counted in passes() belong to that
    // row alone.
    void init() { logs.clear(); }
    void effectMethods();
    void passes_data();
    void passes();
    void answers_data();
    void answers();

private:
    LogCapture logs;
};

// The whole name has to match: the variant with the bg_ prefix is not an effect method.
void TestKivEffectResendCache::effectMethods()
{
    QVERIFY(KivEffectResendCache::isEffectMethod("activate_fx_mode"));
    QVERIFY(KivEffectResendCache::isEffectMethod("deactivate_fx_mode"));
    QVERIFY(!KivEffectResendCache::isEffectMethod("bg_activate_fx_mode"));
    QVERIFY(!KivEffectResendCache::isEffectMethod("set_power"));
}

// Each pass gives the methods it sends again, joined by ",": "" for none.
void TestKivEffectResendCache::passes_data()
{
    QTest::addColumn<QStringList>("sends"); // "method:param" before the first pass
    // Pass numbers count from 1, which leaves 0 free to mean never.
    QTest::addColumn<int>("sendAgainBeforePass"); // 0: no second send
    QTest::addColumn<QString>("againParam");
    QTest::addColumn<QStringList>("passes");
    QTest::addColumn<int>("left");

    // Twelve passes without an answer: the command goes out again at passes 3, 6 and 9, and at
    // pass 12 it is dropped instead of sent.
    const QStringList unanswered{"", "", "activate_fx_mode", "", "", "activate_fx_mode", "", "",
                                 "activate_fx_mode", "", "", ""};
    QTest::newRow("unanswered: three resends, given up at the twelfth pass")
        << QStringList{"activate_fx_mode:a"} << 0 << QString() << unanswered << 0;
    // Sent again just before pass 3, the command is still due at pass 3, because an identical send
    // does not reset its count.
    QTest::newRow("the same command again keeps its count")
        << QStringList{"activate_fx_mode:a"} << 3 << "a" << QStringList{"", "", "activate_fx_mode"} << 1;
    // New parameters before pass 3 make it a new command. Passes 3, 4 and 5 are its first three,
    // so it goes again at pass 5.
    QTest::newRow("other parameters start the count again")
        << QStringList{"activate_fx_mode:a"} << 3 << "b" << QStringList{"", "", "", "", "activate_fx_mode"} << 1;
    // Only the newer of the two opposite commands is kept, so the light is not pushed back into
    // the mode it was told to leave.
    QTest::newRow("a deactivate replaces the activate")
        << QStringList{"activate_fx_mode:a", "deactivate_fx_mode:"} << 0 << QString()
        << QStringList{"", "", "deactivate_fx_mode"} << 1;
}

void TestKivEffectResendCache::passes()
{
    QFETCH(QStringList, sends);
    QFETCH(int, sendAgainBeforePass);
    QFETCH(QString, againParam);
    QFETCH(QStringList, passes);
    QFETCH(int, left);
    KivEffectResendCache cache;
    int id = 0;
    QString lastMethod;
    QJsonArray lastParams;
    for (const QString &send : sends) {
        lastMethod = send.section(QLatin1Char(':'), 0, 0);
        // Everything after the first colon is the parameter. "deactivate_fx_mode:" has none, and
        // then an empty array is sent rather than one holding an empty string.
        const QString param = send.section(QLatin1Char(':'), 1);
        lastParams = param.isEmpty() ? QJsonArray() : QJsonArray{param};
        cache.sent(++id, lastMethod, lastParams);
    }
    QStringList seen;
    for (int pass = 1; pass <= passes.size(); ++pass) {
        if (pass == sendAgainBeforePass) {
            lastParams = QJsonArray{againParam};
            cache.sent(++id, lastMethod, lastParams);
        }
        QStringList methods;
        for (const KivEffectResendCache::Command &command : cache.pass()) {
            // A resend has to carry the parameters of the latest send, "b" and not "a" in the
            // third row.
            QCOMPARE(command.second, lastParams);
            methods << command.first;
        }
        seen << methods.join(QLatin1Char(','));
    }
    QCOMPARE(seen, passes);
    QCOMPARE(cache.size(), left);
    // The warning marks a command that was given up, so it is expected once when nothing is left
    // and not at all in the other rows.
    QCOMPARE(logs.count("checkCommandNeedResend [method:activate_fx_mode] timeout", QtLog::LevelWarn), left == 0 ? 1 : 0);
}

void TestKivEffectResendCache::answers_data()
{
    QTest::addColumn<QStringList>("sends");
    // Refers to the place in sends, counted from 1, since answers() numbers its messages that way.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("settled");
    QTest::addColumn<int>("left");

    QTest::newRow("its answer settles it") << QStringList{"activate_fx_mode:a"} << 1 << true << 0;
    // Both sends are the same command, so a late answer to the first settles it as well as one to
    // the second.
    QTest::newRow("an answer to any of its sends") << QStringList{"activate_fx_mode:a", "activate_fx_mode:a"} << 1
                                                   << true << 0;
    // Message 1 carried "a", which "b" has since replaced. Its answer says nothing about "b", so
    // the command keeps waiting.
    QTest::newRow("not a send with older parameters")
        << QStringList{"activate_fx_mode:a", "activate_fx_mode:b"} << 1 << false << 1;
    QTest::newRow("not another message") << QStringList{"activate_fx_mode:a"} << 7 << false << 1;
    // The answer to the activate must not settle the deactivate that took its place.
    QTest::newRow("not the replaced opposite") << QStringList{"activate_fx_mode:a", "deactivate_fx_mode:"} << 1
                                               << false << 1;
}

void TestKivEffectResendCache::answers()
{
    QFETCH(QStringList, sends);
    QFETCH(int, answer);
    QFETCH(bool, settled);
    QFETCH(int, left);
    KivEffectResendCache cache;
    int id = 0;
    for (const QString &send : sends) {
        const QString param = send.section(QLatin1Char(':'), 1);
        cache.sent(++id, send.section(QLatin1Char(':'), 0, 0), param.isEmpty() ? QJsonArray() : QJsonArray{param});
    }
    // An answer that settles nothing must also remove nothing, which the size check after it
    // confirms.
    QCOMPARE(cache.answered(answer), settled);
    QCOMPARE(cache.size(), left);
}

QTEST_GUILESS_MAIN(TestKivEffectResendCache)
#include "tst_kiveffectresendcache.moc"
