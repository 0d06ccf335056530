/*
 * Checks an HTTP client against a small server in the same thread. Each test sends a request to a
 * path that selects the server's behaviour, then compares the reply, the error text and, where it
 * matters, the request the server recorded. Waiting calls and asynchronous posts must agree on
 * answers, refusals, time-outs and the bound on reply length. Because client and server share a
 * thread, a call can finish only while events are processed. The last tests cover the event loop
 * class with a time limit on its own.
 */
#include "httprequest.h"
#include "logcapture.h"
#include "utility/qtrestfultools.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

using namespace KivQtCommonLib;

namespace {

using KivTest::HttpRequest;

// A small HTTP/1.1 server on 127.0.0.1: "/missing" answers 404, "/silent" never answers,
// "/sized/N" answers N bytes with their length, "/unsized/N" N bytes without a length (the end
// of the connection ends them), "/announced/N" announces N bytes and sends none; every other path
// answers 200 with "hello".
class LocalHttpServer : public QObject
{
    Q_OBJECT
public:
    // Every request read completely, in order of arrival. It is added before the answer is
    // written, so a test that has its reply finds its own request last.
    QList<HttpRequest> requests;

    // Port 0 lets the system pick a free port, so url() gives a usable address only after this has
    // succeeded.
    bool listen()
    {
        connect(&mServer, &QTcpServer::newConnection, this, &LocalHttpServer::onNewConnection);
        return mServer.listen(QHostAddress::LocalHost, 0);
    }
    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(mServer.serverPort()).arg(path);
    }

private slots:
    void onNewConnection()
    {
        // One signal may stand for several waiting connections, so all are taken.
        while (QTcpSocket *socket = mServer.nextPendingConnection()) {
            // The sockets stay until this object goes, even when closed. Their addresses, the keys
            // of mBuffers, are therefore not reused for a later connection.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        }
    }

private:
    void onReadyRead(QTcpSocket *socket)
    {
        // A request can arrive in several pieces. They gather here per socket, and nothing is
        // answered until takeHttpRequest finds a request in them.
        QByteArray &buffer = mBuffers[socket];
        buffer.append(socket->readAll());
        HttpRequest request;
        if (!KivTest::takeHttpRequest(buffer, &request))
            return;
        requests.append(request);
        // The request is recorded but the connection stays open without a byte, so the client has
        // nothing but its own time-out to end the wait.
        if (request.target.startsWith("/silent"))
            return;
        if (answerSized(socket, request.target))
            return;
        const bool missing = request.target.startsWith("/missing");
        const QByteArray body = missing ? QByteArray("not here") : QByteArray("hello");
        socket->write((missing ? QByteArray("HTTP/1.1 404 Not Found\r\n") : QByteArray("HTTP/1.1 200 OK\r\n"))
                      + "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size())
                      + "\r\n\r\n" + body);
    }

    // Answers the three paths that carry a size and returns true; for any other target it writes
    // nothing and returns false, and the caller answers. "/sized/5" splits into "", "sized" and
    // "5", hence the three parts.
    static bool answerSized(QTcpSocket *socket, const QByteArray &target)
    {
        const QList<QByteArray> parts = target.split('/');
        if (parts.size() != 3 || (parts.at(1) != "sized" && parts.at(1) != "unsized" && parts.at(1) != "announced"))
            return false;
        const int size = parts.at(2).toInt();
        if (parts.at(1) == "unsized") {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n"
                          + QByteArray(size, 'a'));
            // Closing is what ends a body without a length. disconnectFromHost first sends what is
            // still waiting to be written, so the body is not cut.
            socket->disconnectFromHost();
            return true;
        }
        // For "announced" the header promises the size and no body follows, so a client can refuse
        // such a reply on the header alone.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(size)
                      + "\r\n\r\n" + (parts.at(1) == "sized" ? QByteArray(size, 'a') : QByteArray()));
        return true;
    }

    QTcpServer mServer;
    QMap<QTcpSocket *, QByteArray> mBuffers;
};

} // namespace

class TstRestful : public QObject
{
    Q_OBJECT

private:
    LocalHttpServer mServer;
    LogCapture mLog;

    // Needs at least one recorded request. The reference points into the list, so it must not be
    // kept across another request.
    const HttpRequest &lastRequest() const { return mServer.requests.last(); }

private slots:
    void initTestCase()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QVERIFY(mLog.start());
        QVERIFY(mServer.listen());
    }

    // A waiting call on the GUI thread: the thread's other events run meanwhile (the server's too).
    void getOnTheGuiThread()
    {
        QVERIFY(QCoreApplication::instance()->inherits("QGuiApplication"));
        int served = 0;
        // A zero timer fires only when events are processed, so served becomes 1 only if the
        // waiting call runs them. Without that the server, in this same thread, could not answer
        // either.
        QTimer::singleShot(0, this, [&served] { ++served; });
        QtRestFulTool tool;
        QString reply;
        QString error;
        QVERIFY2(tool.tryGetRestFulInfo(mServer.url("/echo"), reply, error), qPrintable(error));
        QCOMPARE(reply, QStringLiteral("hello"));
        QCOMPARE(served, 1);
    }

    void sslFlagStartsFalse()
    {
        QtRestFulTool tool;
        QVERIFY(!tool.enableSSL());
        QVERIFY(tool.token().isEmpty());
    }

    void getBuildsTheQueryString_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("none") << "/echo" << QStringList() << QByteArray("/echo");
        QTest::newRow("two") << "/echo" << QStringList{"a", "1", "b", "2"} << QByteArray("/echo?a=1&b=2");
        // Characters with a meaning in a query must be encoded in keys and values: & would start a
        // new argument, # would end the query, and + may be read as a space. 灯 becomes its three
        // UTF-8 bytes, E7 81 AF.
        QTest::newRow("encoded") << "/echo" << QStringList{"q", "a b&c=d+e", "k#", "灯"}
                                 << QByteArray("/echo?q=a%20b%26c%3Dd%2Be&k%23=%E7%81%AF");
        // The URL has a query already, so the arguments are joined with & and not with a second
        // question mark.
        QTest::newRow("existing query") << "/echo?x=1" << QStringList{"a", "1"} << QByteArray("/echo?x=1&a=1");
    }

    void getBuildsTheQueryString()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, target);
        QList<RestFulArgData> args;
        // The flat list holds key and value in turn: {"a","1","b","2"} gives two arguments.
        for (int i = 0; i + 1 < arguments.size(); i += 2)
            args.append(RestFulArgData{arguments.at(i), arguments.at(i + 1)});
        QtRestFulTool tool;
        QString reply;
        QString error;
        QVERIFY(tool.tryGetRestFulInfo(mServer.url(path), args, reply, error));
        QCOMPARE(reply, QStringLiteral("hello"));
        // The error text is filled on success as well, with code 0. Callers must go by the
        // returned bool and not by an empty error.
        QVERIFY2(error.startsWith(QStringLiteral("ErrorCode[0] ErrorMessage[")), qPrintable(error));
        QCOMPARE(lastRequest().method, QByteArray("GET"));
        QCOMPARE(lastRequest().target, target);
        QCOMPARE(lastRequest().headers.value("content-type"), QByteArray("application/json"));
    }

    void postHeaders_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("withMap");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("plain") << QString() << false << QByteArray("application/json");
        QTest::newRow("map") << QString() << true << QByteArray("text/plain");
        // A token changes the content type too, and wins over the map: text/plain is given here
        // and the form type is sent.
        QTest::newRow("token") << QStringLiteral("t0k3n") << true << QByteArray("application/x-www-form-urlencoded");
    }

    void postHeaders()
    {
        QFETCH(QString, token);
        QFETCH(bool, withMap);
        QFETCH(QByteArray, contentType);
        QtRestFulTool tool;
        tool.setToken(token);
        QMap<QString, QString> headers;
        if (withMap) {
            headers.insert(QStringLiteral("Content-Type"), QStringLiteral("text/plain"));
            headers.insert(QStringLiteral("X-Client"), QStringLiteral("hub 1.0"));
        }
        const QByteArray body("{\"version\":\"1.2\"}");
        QString reply;
        QString error;
        QVERIFY(tool.tryPostRestFulInfo(mServer.url(QStringLiteral("/update")), body, headers, reply, error));
        QCOMPARE(reply, QStringLiteral("hello"));
        const HttpRequest &request = lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.body, body);
        QCOMPARE(request.headers.value("content-type"), contentType);
        QCOMPARE(request.headers.value("x-client"), withMap ? QByteArray("hub 1.0") : QByteArray());
        // The token is sent as the whole header value, with no scheme word before it. Without a
        // token the header is absent, which reads as an empty value here.
        QCOMPARE(request.headers.value("authorization"), token.toUtf8());
    }

    void missingContentFails()
    {
        QtRestFulTool tool;
        QString reply;
        QString error;
        QVERIFY(!tool.tryPostRestFulInfo(mServer.url(QStringLiteral("/missing")), QByteArray("{}"), reply, error));
        // A failed request still hands over the body the server sent with its refusal.
        QCOMPARE(reply, QStringLiteral("not here"));
        QVERIFY2(error.startsWith(QStringLiteral("ErrorCode[%1] ErrorMessage[").arg(QNetworkReply::ContentNotFoundError)),
                 qPrintable(error));
    }

    void freeFunctionSendsTheToken()
    {
        QString reply;
        QString error;
        // The function without a tool object takes the token as its last argument and sends it in
        // the same header.
        QVERIFY(tryGetRestFulInfo(mServer.url(QStringLiteral("/info")), {RestFulArgData{"id", "7"}}, reply, error,
                                  QStringLiteral("secret")));
        QCOMPARE(lastRequest().target, QByteArray("/info?id=7"));
        QCOMPARE(lastRequest().headers.value("authorization"), QByteArray("secret"));
    }

    void silentServerTimesOut()
    {
        QtRestFulTool tool;
        // Preset so that the last check can show that a time-out leaves the caller's reply as it
        // was.
        QString reply = QStringLiteral("untouched");
        QString error;
        QVERIFY(!tool.tryGetRestFulInfo(mServer.url(QStringLiteral("/silent")), reply, error));
        QCOMPARE(error, QStringLiteral("timeout"));
        QCOMPARE(reply, QStringLiteral("untouched"));
    }

    // The asynchronous post returns at once; its handler gets what the waiting call would
    // return: the answer, the server's refusal, or the time-out of a silent server.
    void asyncPost_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("errorStart");
        QTest::newRow("answer") << QStringLiteral("/update") << true << QStringLiteral("hello") << QStringLiteral("ErrorCode[0]");
        QTest::newRow("missing") << QStringLiteral("/missing") << false << QStringLiteral("not here")
                                 << QStringLiteral("ErrorCode[%1]").arg(QNetworkReply::ContentNotFoundError);
        QTest::newRow("silent") << QStringLiteral("/silent") << false << QString() << QStringLiteral("timeout");
    }

    void asyncPost()
    {
        QFETCH(QString, path);
        QFETCH(bool, ok);
        QFETCH(QString, reply);
        QFETCH(QString, errorStart);
        QtRestFulTool tool;
        int answers = 0;
        // Starts as the opposite of the expected value, so a handler that never sets it cannot
        // pass.
        bool gotOk = !ok;
        QString gotReply;
        QString gotError;
        tool.postRestFulInfoAsync(mServer.url(path), QByteArray("{}"), {}, [&](bool success, const QString &text, const QString &error) {
            ++answers;
            gotOk = success;
            gotReply = text;
            gotError = error;
        });
        // The handler must not run inside the post call itself; it is called later, from the event
        // loop.
        QCOMPARE(answers, 0);
        // The limit has to stay above the tool's own time-out, or the silent row would fail before
        // its handler is called.
        QVERIFY2(QTest::qWaitFor([&] { return answers > 0; }, 15000), "the handler's call");
        QCOMPARE(answers, 1);
        QCOMPARE(gotOk, ok);
        QCOMPARE(gotReply, reply);
        QVERIFY2(gotError.startsWith(errorStart), qPrintable(gotError));
    }

    // A reply is held whole in memory: one longer than the bound fails as soon as its announced
    // length or its bytes so far pass it, not after a time-out, and the log names it.
    void longReplyFails_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<bool>("ok");
        // 1048576 bytes, as the messages checked below spell out. A reply of exactly this length
        // is still accepted.
        const qint64 bound = QtRestFulTool::MaxReplyBytes;
        QTest::newRow("at the bound") << QStringLiteral("/sized/%1").arg(bound) << false << true;
        QTest::newRow("at the bound, unsized") << QStringLiteral("/unsized/%1").arg(bound) << false << true;
        // No body byte follows, so the refusal must come from the announced length.
        QTest::newRow("announced one byte over") << QStringLiteral("/announced/%1").arg(bound + 1) << false << false;
        QTest::newRow("sized over") << QStringLiteral("/sized/%1").arg(2 * bound) << false << false;
        // No length is announced, so the bytes must be counted as they arrive; the last one passes
        // the bound.
        QTest::newRow("unsized one byte over") << QStringLiteral("/unsized/%1").arg(bound + 1) << false << false;
        QTest::newRow("unsized far over") << QStringLiteral("/unsized/%1").arg(8 * bound) << false << false;
        QTest::newRow("unsized over, waiting call") << QStringLiteral("/unsized/%1").arg(bound + 1) << true << false;
        QTest::newRow("announced over, waiting call")
            << QStringLiteral("/announced/%1").arg(8 * bound) << true << false;
    }

    void longReplyFails()
    {
        QFETCH(QString, path);
        QFETCH(bool, waiting);
        QFETCH(bool, ok);
        // The log is shared by the whole class, so it is emptied for the count below to cover this
        // row alone.
        mLog.clear();
        QtRestFulTool tool;
        bool gotOk = !ok;
        QString gotReply;
        QString gotError;
        if (waiting) {
            gotOk = tool.tryGetRestFulInfo(mServer.url(path), gotReply, gotError);
        } else {
            int answers = 0;
            tool.postRestFulInfoAsync(mServer.url(path), QByteArray("{}"), {},
                                      [&](bool success, const QString &text, const QString &error) {
                                          ++answers;
                                          gotOk = success;
                                          gotReply = text;
                                          gotError = error;
                                      });
            QVERIFY2(QTest::qWaitFor([&] { return answers > 0; }, 15000), "the handler's call");
        }
        QCOMPARE(gotOk, ok);
        const QString refusal = QStringLiteral("reply longer than 1048576 bytes");
        // A refused reply is handed over empty, not cut at the bound. The body is plain ASCII, so
        // characters and bytes are equal in number.
        QCOMPARE(gotReply.size(), ok ? int(QtRestFulTool::MaxReplyBytes) : 0);
        // Holds when the refusal text appears exactly for the rows that must fail: an accepted
        // reply with that text fails, and so does a refusal with another one.
        QVERIFY2((gotError == refusal) == !ok, qPrintable(gotError));
        const QString logged =
            QStringLiteral("QtRestFulTool reply[%1] refused : longer than 1048576 bytes").arg(mServer.url(path));
        // One line per refusal, so a reply that passes the bound by many bytes must not log again
        // for each further piece.
        QCOMPARE(mLog.countExact(logged), ok ? 0 : 1);
    }

    // A tool that goes while its request is under way calls no handler.
    void asyncPostDroppedWithItsTool()
    {
        // Declared outside the block so that it outlives the tool and a late call would still be
        // seen.
        bool called = false;
        {
            QtRestFulTool tool;
            tool.postRestFulInfoAsync(mServer.url(QStringLiteral("/silent")), QByteArray("{}"), {},
                                      [&called](bool, const QString &, const QString &) { called = true; });
        }
        // Gives a handler call that was still queued when the tool went the chance to run and be
        // noticed.
        QCoreApplication::processEvents();
        QVERIFY(!called);
    }

    void eventLoopEndsByItself()
    {
        QtEventLoopEx loop(200);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(loop.exec(), 0);
        // The lower limit is 50 ms below the loop's 200, as a timer may fire slightly early. No
        // upper limit is set, since a busy machine can delay it.
        QVERIFY(clock.elapsed() >= 150);
    }

    void eventLoopCanBeLeftEarly()
    {
        QtEventLoopEx loop(60000);
        // Leaves the loop long before its own 60 seconds; exec must return the code given to exit,
        // not the 0 of a loop that ran out.
        QTimer::singleShot(10, &loop, [&loop] { loop.exit(7); });
        QCOMPARE(loop.exec(), 7);
    }
};

// Not the guiless variant used for the other tests: getOnTheGuiThread requires a QGuiApplication,
// which this macro creates when the test is built with Qt's GUI module.
QTEST_MAIN(TstRestful)

#include "tst_restful.moc"
