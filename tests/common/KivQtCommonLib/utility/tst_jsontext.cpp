/*
 * Checks a search for repeated keys in JSON text and the parser that depends on it. Rows of raw
 * text go through findDuplicateJsonKey, which yields the byte offset of the repeated key's opening
 * quote, or -1 where no object repeats a key. A last test shows that jsonDocumentFromText turns
 * such text into a null document.
 */
#include "utility/jsontext.h"

#include <QJsonObject>
#include <QtTest>

using namespace KivQtCommonLib;

class JsonTextTest : public QObject
{
    Q_OBJECT

private slots:
    void duplicateKeys_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("offset");
        QTest::newRow("unique") << QByteArray("{\"a\":1,\"b\":{\"a\":2},\"c\":[{\"a\":3},{\"a\":4}]}") << -1;
        // Counting from 0, the second "a" opens its quote at byte 15, after the 15 bytes of
        // {"a":[1],"b":2, before it.
        QTest::newRow("twice") << QByteArray("{\"a\":[1],\"b\":2,\"a\":3}") << 15;
        QTest::newRow("twice, inner object") << QByteArray("[1,{\"x\":{\"a\":{},\"a\":{}}}]") << 16;
        QTest::newRow("same key in sibling objects") << QByteArray("[{\"a\":1},{\"a\":2}]") << -1;
        QTest::newRow("after a closed inner object") << QByteArray("{\"a\":{\"b\":1},\"b\":2,\"a\":3}") << 19;
        QTest::newRow("escaped spelling") << QByteArray("{\"a\":1,\"\\u0061\":2}") << 7;
        QTest::newRow("escaped quote") << QByteArray("{\"a\\\"\":1,\"a\\u0022\":2}") << 9;
        // Keys are compared decoded, but offsets count raw bytes: é takes two, which gives 8 here,
        // not 7.
        QTest::newRow("raw and escaped UTF-8") << QByteArray("{\"\xc3\xa9\":1,\"\\u00e9\":2}") << 8;
        QTest::newRow("braces and commas in values") << QByteArray("{\"a\":\"}{,\\\"a\\\":\",\"b\":\"a\"}") << -1;
        QTest::newRow("string values equal to a key") << QByteArray("{\"a\":\"a\",\"b\":[\"a\",\"a\"]}") << -1;
        QTest::newRow("case differs") << QByteArray("{\"a\":1,\"A\":2}") << -1;
        // The second key never closes its quote, so it is not reported.
        QTest::newRow("unterminated") << QByteArray("{\"a\":1,\"a") << -1;
        QTest::newRow("not JSON") << QByteArray("set_power on") << -1;
    }

    void duplicateKeys()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, offset);
        QCOMPARE(findDuplicateJsonKey(text), offset);
    }

    void documentOfDuplicateKeysIsNull()
    {
        QVERIFY(jsonDocumentFromText("{\"a\":[1,2],\"a\":{}}").isNull());
        QCOMPARE(jsonDocumentFromText("{\"a\":[1,2]}").object().value("a").toArray().size(), 2);
        QVERIFY(jsonDocumentFromText("{").isNull());
    }
};

QTEST_GUILESS_MAIN(JsonTextTest)

#include "tst_jsontext.moc"
