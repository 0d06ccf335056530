/*
 * Checks how a light's discovery reply is split into a first line and headers, written back as
 * text, and judged fit for use. Parsing is lenient: it keeps whatever it can read, and isReply and
 * checkRequiredHeaders then decide in turn whether the message is a reply at all and whether its
 * headers will do. The rest covers reading address and port from a Location text, and the bounds
 * put on the name and model a light sends.
 */
#include "tavrimeldiscovermsg.h"

#include <QtTest>

using KivDaemonLib::TavrimelDiscoverMsg;

namespace {
// Five headers, one of them with no value. The line break at the end must not count as a sixth.
const QByteArray fullReply = "HTTP/1.1 200 OK\r\n"
                             "id: 0x000000000abc\r\n"
                             "name:\r\n"
                             "support: get_prop set_power chroma\r\n"
                             "model: color4\r\n"
                             "Location: tavrimel://10.77.0.11:55443\r\n";
}

class TestTavrimelDiscoverMsg : public QObject
{
    Q_OBJECT

private slots:
    void parsesStatusLineAndHeaders();
    void headerSpacingAndCase();
    void firstOccurrenceCounts();
    void notAReply_data();
    void notAReply();
    void requiredHeaders_data();
    void requiredHeaders();
    void location_data();
    void location();
    void parseReplacesContent();
    void hostileNamesAreBounded_data();
    void hostileNamesAreBounded();
};

void TestTavrimelDiscoverMsg::parsesStatusLineAndHeaders()
{
    TavrimelDiscoverMsg msg;
    msg.parseFromByteArray(fullReply);
    QCOMPARE(msg.getFirstLine(), QStringLiteral("HTTP/1.1 200 OK"));
    QCOMPARE(msg.getHeaderCount(), 5);
    // Starts with other text, to show that a header present without a value returns true and
    // clears the variable.
    QString value = QStringLiteral("untouched");
    QVERIFY(msg.getHeaderValue(QStringLiteral("name"), value));
    QCOMPARE(value, QString());
    // The name asked for is trimmed before the lookup, and the value keeps its own colons because
    // a line is split at the first one only.
    QVERIFY(msg.getHeaderValue(QStringLiteral(" Location "), value));
    QCOMPARE(value, QStringLiteral("tavrimel://10.77.0.11:55443"));
    QVERIFY(msg.isReply());
    QString error;
    QVERIFY(msg.checkRequiredHeaders(error));
    QVERIFY(error.isEmpty());

    QByteArray text;
    QVERIFY(msg.toByteArray(text));
    // The text is written from the parsed parts and is not a copy of the input: the space after
    // each colon is gone and so is the final line break.
    QCOMPARE(text, QByteArray("HTTP/1.1 200 OK\r\nid:0x000000000abc\r\nname:\r\nsupport:get_prop set_power chroma\r\n"
                              "model:color4\r\nLocation:tavrimel://10.77.0.11:55443"));
}

void TestTavrimelDiscoverMsg::headerSpacingAndCase()
{
    TavrimelDiscoverMsg msg;
    // The id line has blanks around both name and value, and the last line has no colon and is
    // dropped, which leaves two headers.
    msg.parseFromByteArray("S\r\nmodel:color4\r\nid :  x:y:z  \r\nno colon here\r\n");
    QCOMPARE(msg.getHeaderCount(), 2);
    QString value;
    QVERIFY(msg.getHeaderValue(QStringLiteral("model"), value));
    QCOMPARE(value, QStringLiteral("color4"));
    QVERIFY(msg.getHeaderValue(QStringLiteral("id"), value));
    QCOMPARE(value, QStringLiteral("x:y:z"));
    value = QStringLiteral("kept");
    // Header names are case-sensitive, and a failed lookup leaves the caller's variable as it was.
    QVERIFY(!msg.getHeaderValue(QStringLiteral("Model"), value));
    QCOMPARE(value, QStringLiteral("kept"));
}

void TestTavrimelDiscoverMsg::firstOccurrenceCounts()
{
    TavrimelDiscoverMsg msg;
    msg.parseFromByteArray("S\r\nid: first\r\nid: second");
    QString value;
    QVERIFY(msg.getHeaderValue(QStringLiteral("id"), value));
    QCOMPARE(value, QStringLiteral("first"));
    QByteArray text;
    QVERIFY(msg.toByteArray(text));
    // Both id lines are kept and written back in order; just the lookup settles on the first.
    QCOMPARE(text, QByteArray("S\r\nid:first\r\nid:second"));
}

void TestTavrimelDiscoverMsg::notAReply_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<int>("headerCount");
    QTest::newRow("empty") << QByteArray() << QString() << 0;
    // Lines end at CR LF alone. Without one the whole text, its line feeds included, is the first
    // line and there are no headers, so it is not a reply.
    QTest::newRow("lf only") << QByteArray("HTTP/1.1 200 OK\nid: 1\nmodel: x\n")
                             << QStringLiteral("HTTP/1.1 200 OK\nid: 1\nmodel: x\n") << 0;
    // The header is still read and counted, but a message without a first line is not a reply.
    QTest::newRow("empty first line") << QByteArray("\r\nid: 1") << QString() << 1;
}

void TestTavrimelDiscoverMsg::notAReply()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, firstLine);
    QFETCH(int, headerCount);
    TavrimelDiscoverMsg msg;
    msg.parseFromByteArray(data);
    QCOMPARE(msg.getFirstLine(), firstLine);
    QCOMPARE(msg.getHeaderCount(), headerCount);
    QVERIFY(!msg.isReply());
    QByteArray text = "untouched";
    // A message that is not a reply is not written out either, and the caller's buffer is left
    // untouched.
    QVERIFY(!msg.toByteArray(text));
    QCOMPARE(text, QByteArray("untouched"));
}

void TestTavrimelDiscoverMsg::requiredHeaders_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("error");
    // A search request passes isReply, since that does not look at what the first line says. It is
    // the missing headers that turn it away.
    QTest::newRow("own search request")
        << QByteArray("M-SEARCH * HTTP/1.1\r\nHOST: 239.255.255.250:1982\r\nMAN: \"ssdp:discover\"\r\n"
                      "ST: tavrimel_light\r\n")
        << QStringLiteral("parseFromDiscoverMsg [failed] [M-SEARCH * HTTP/1.1\r\nHOST:239.255.255.250:1982\r\n"
                          "MAN:\"ssdp:discover\"\r\nST:tavrimel_light] lack attributes: id, support, model, Location");
    // The missing names are listed in the check's own order, not the message's. Neither Location2
    // nor location stands in for Location, as names must match whole and in case.
    QTest::newRow("model and Location missing")
        << QByteArray("S\r\nLocation2: x\r\nsupport: chroma\r\nid: 7\r\nlocation: y")
        << QStringLiteral("parseFromDiscoverMsg [failed] [S\r\nLocation2:x\r\nsupport:chroma\r\nid:7\r\nlocation:y] "
                          "lack attributes: model, Location");
    // Only the id and what follows the address vary, so each row below has a single thing wrong.
    const auto reply = [](const char *id, const char *port) {
        return QByteArray("HTTP/1.1 200 OK\r\nid:") + id + "\r\nsupport: chroma\r\nmodel: color\r\nLocation: tavrimel://10.0.0.5"
               + port;
    };
    // The error quotes the message as it is written back, without blanks after the colons. All
    // three texts go into one arg call, which fills the places in a single pass and does not
    // search inserted text for more.
    const auto failure = [](const char *id, const char *port, const char *problem) {
        return QStringLiteral("parseFromDiscoverMsg [failed] [HTTP/1.1 200 OK\r\nid:%1\r\nsupport:chroma\r\nmodel:color\r\n"
                              "Location:tavrimel://10.0.0.5%2] %3")
            .arg(QLatin1String(id), QLatin1String(port), QLatin1String(problem));
    };
    QTest::newRow("empty id") << reply(" ", ":55443") << failure("", ":55443", "invalid id");
    QTest::newRow("id with a comma") << reply("0x1,0x2", ":55443") << failure("0x1,0x2", ":55443", "invalid id");
    // A lone line feed does not end a header line, so it lands inside the id and has to be refused
    // there.
    QTest::newRow("id with a line break") << reply("0x1\n2", ":55443") << failure("0x1\n2", ":55443", "invalid id");
    QTest::newRow("no port") << reply("0x1", "") << failure("0x1", "", "invalid Location port");
    // 70000 is above 65535, the largest port, and is refused just as a missing port is.
    QTest::newRow("port too big") << reply("0x1", ":70000") << failure("0x1", ":70000", "invalid Location port");
}

void TestTavrimelDiscoverMsg::requiredHeaders()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, error);
    TavrimelDiscoverMsg msg;
    msg.parseFromByteArray(data);
    // Checked first to show that these messages get past isReply and fail on their headers.
    QVERIFY(msg.isReply());
    QString text;
    QVERIFY(!msg.checkRequiredHeaders(text));
    QCOMPARE(text, error);
}

void TestTavrimelDiscoverMsg::location_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::newRow("tavrimel") << "tavrimel://192.168.1.23:55443" << "192.168.1.23" << 55443;
    QTest::newRow("other scheme of 11") << "abcdefgh://192.168.1.23:55443" << "192.168.1.23" << 55443;
    QTest::newRow("scheme of 7") << "http://192.168.1.23:55443" << "168.1.23" << 55443;
    QTest::newRow("no port") << "tavrimel://10.0.0.5" << "10.0.0.5" << 0;
    QTest::newRow("port not a number") << "tavrimel://10.0.0.5:abc" << "10.0.0.5" << 0;
    QTest::newRow("port too big") << "tavrimel://10.0.0.5:70000" << "10.0.0.5" << 0;
    QTest::newRow("negative port") << "tavrimel://10.0.0.5:-1" << "10.0.0.5" << 0;
    // Blanks around the address are trimmed, and of the parts after it only the first is read as
    // the port.
    QTest::newRow("further parts") << "tavrimel:// 10.0.0.5:80:90 " << "10.0.0.5" << 80;
    QTest::newRow("too short") << "tavrimel" << "" << 0;
}

void TestTavrimelDiscoverMsg::location()
{
    QFETCH(QString, location);
    QFETCH(QString, address);
    QFETCH(int, port);
    QString readAddress;
    // Starts at 1, so that a port of 0 can only come from the call.
    quint16 readPort = 1;
    TavrimelDiscoverMsg::readLocation(location, readAddress, readPort);
    QCOMPARE(readAddress, address);
    QCOMPARE(int(readPort), port);
}

void TestTavrimelDiscoverMsg::parseReplacesContent()
{
    TavrimelDiscoverMsg msg;
    msg.parseFromByteArray(fullReply);
    msg.parseFromByteArray("only a line");
    QCOMPARE(msg.getFirstLine(), QStringLiteral("only a line"));
    QCOMPARE(msg.getHeaderCount(), 0);
}

void TestTavrimelDiscoverMsg::hostileNamesAreBounded_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("kept");
    constexpr int most = TavrimelDiscoverMsg::MaxLightTextChars;
    // The run of t makes the text longer than the limit whatever the limit is. It is all ASCII, so
    // cutting bytes and cutting characters come to the same.
    const QByteArray markup = "<img src=\"nothing.png\" width=\"30000\" height=\"30000\"> and some text " + QByteArray(most, 't');
    QTest::newRow("markup kept as text, cut") << markup << QString::fromUtf8(markup.left(most));
    QTest::newRow("link") << QByteArray("<a href=\"x\">y</a>") << QStringLiteral("<a href=\"x\">y</a>");
    QTest::newRow("60000 characters") << QByteArray(60000, 'n') << QString(most, QLatin1Char('n'));
    // The literal is split because a hex escape would otherwise take the following letters a, b
    // and c as further digits.
    QTest::newRow("right-to-left mark kept") << QByteArray("\xe2\x80\x8f" "abc") << QStringLiteral("\u200Fabc");
    // Each of the two invalid bytes becomes one replacement character.
    QTest::newRow("invalid UTF-8") << QByteArray("a\xff\xfe" "b") << QStringLiteral("a\uFFFD\uFFFDb");
    // The length is given because the NUL would otherwise end the text. Of the 10 bytes the NUL,
    // the escape and the tab go; the printable rest of the escape sequence stays, which leaves 7
    // characters.
    QTest::newRow("NUL and controls dropped") << QByteArray("a\0b\x1b[2Jc\td", 10) << QStringLiteral("ab[2Jcd");
    QTest::newRow("line separator dropped") << QByteArray("a\xe2\x80\xa8" "b") << QStringLiteral("ab");
    // The last character takes two UTF-16 units, so the text is one unit over the limit. A plain
    // cut would keep half of the pair; the whole character is dropped instead, one short of the
    // limit.
    QTest::newRow("no half surrogate at the cut") << QByteArray(most - 1, 'x') + QByteArray("\xf0\x9f\x92\xa1")
                                                 << QString(most - 1, QLatin1Char('x'));
}

// A light's name and model are kept bounded and without control characters; the rest is the
// light's own text.
void TestTavrimelDiscoverMsg::hostileNamesAreBounded()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, kept);
    TavrimelDiscoverMsg msg;
    // The same bytes go into name and model, with further headers after them, so the support check
    // below also shows that a bad name does not disturb the lines that follow.
    msg.parseFromByteArray("HTTP/1.1 200 OK\r\nid: 0x1\r\nname: " + name + "\r\nmodel: " + name
                           + "\r\nsupport: x\r\nLocation: tavrimel://10.77.0.11:55443\r\n");
    QString value;
    QVERIFY(msg.getHeaderValue(QStringLiteral("name"), value));
    QCOMPARE(value, kept);
    QVERIFY(msg.getHeaderValue(QStringLiteral("model"), value));
    QCOMPARE(value, kept);
    QVERIFY(msg.getHeaderValue(QStringLiteral("support"), value));
    QCOMPARE(value, QStringLiteral("x"));
}

QTEST_APPLESS_MAIN(TestTavrimelDiscoverMsg)
#include "tst_tavrimeldiscovermsg.moc"
