/*
 * Checks what may be written to a log about a message. maskTokenForLog must replace the token's
 * value and leave the rest of the text as it was, and messageSummaryForLog must reduce a message
 * to its method and length. Both are driven by rows of input and exact expected output.
 */
#include "utility/logmask.h"

#include <QtTest>

using namespace KivQtCommonLib;

class LogMaskTest : public QObject
{
    Q_OBJECT

private slots:
    void masksTokenValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("command") << "{\"id\":3,\"method\":\"set_power\",\"params\":[\"on\"],\"token\":\"c0ffee42\"}"
                                 << "{\"id\":3,\"method\":\"set_power\",\"params\":[\"on\"],\"token\":\"***\"}";
        // The value holds an escaped quote, so masking must run on to the real closing quote or
        // def would leak; the spaces around the colon stay.
        QTest::newRow("nested with spaces") << "{\"params\": {\"token\" : \"abc\\\"def\"}, \"x\":1}"
                                            << "{\"params\": {\"token\" : \"***\"}, \"x\":1}";
        // A number is masked as a quoted string, which keeps the line valid JSON.
        QTest::newRow("bare value") << "{\"token\":12345,\"id\":1}" << "{\"token\":\"***\",\"id\":1}";
        QTest::newRow("two tokens") << "{\"token\":\"a\"} {\"token\":\"b\"}" << "{\"token\":\"***\"} {\"token\":\"***\"}";
        QTest::newRow("no token") << "{\"method\":\"get_prop\",\"params\":[\"power\"]}"
                                  << "{\"method\":\"get_prop\",\"params\":[\"power\"]}";
        QTest::newRow("word only") << "lost token, need retry" << "lost token, need retry";
    }

    void masksTokenValues()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(maskTokenForLog(text), masked);
        QCOMPARE(maskTokenForLog(text.toUtf8()), masked);
    }

    void summaryNamesMethodAndLength_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("summary");
        // The length counts the line end too: 35 characters of JSON plus \r\n give 37.
        QTest::newRow("json line") << QByteArray("{\"method\":\"set_bright\",\"token\":\"t\"}\r\n")
                                   << QStringLiteral("method:set_bright length:37");
        QTest::newRow("no method") << QByteArray("{\"id\":1}") << QStringLiteral("length:8");
        QTest::newRow("not json") << QByteArray("M-SEARCH * HTTP/1.1\r\n") << QStringLiteral("length:21");
    }

    void summaryNamesMethodAndLength()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, summary);
        QCOMPARE(messageSummaryForLog(message), summary);
    }
};

QTEST_GUILESS_MAIN(LogMaskTest)
#include "tst_logmask.moc"
