/*
 * Drives the update check against a local HTTPS server and compares the outcome with what the user
 * would be offered. Most tests set a canned reply, point the updater at the server, run the check,
 * then look at its result, the recorded requests, the log or the download folder. The last tests
 * need no server: they feed reply text to the reader, or a description to the view that lays out
 * release notes. One log and one server serve the whole run, and only the recorded requests and
 * log lines are cleared between tests, so a test that relies on a reply or address sets its own.
 */
#include "updatetestsupport.h"

#include "logcapture.h"

#include "appshell/tavrimelappotainfoframe.h"
#include "kivappcommon/kivappfunctions.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QTest>

#include <algorithm>

using namespace TavrimelApp;

class TestTavrimelAppUpdater : public QObject
{
    Q_OBJECT

private:
    QString downloadMarker() const { return QDir(getDownloadPath()).filePath(QStringLiteral("old.exe")); }
    // An old installer and a file whose name starts with "." (a file manager's or a tool's).
    void plantDownload()
    {
        QVERIFY(KivTest::writeFile(downloadMarker(), "old installer"));
        // The folder itself has to disappear when a download is dropped, and it can't while this
        // hidden entry is still inside.
        QVERIFY(KivTest::writeFile(QDir(getDownloadPath()).filePath(QStringLiteral(".directory")), "[Desktop Entry]"));
    }

private slots:
    void initTestCase()
    {
        // If either start fails, Qt Test runs none of the test functions.
        QVERIFY(log.start());
        QVERIFY(fixture.start());
    }

    // Qt Test calls this before every test function and every data row, so exact counts such as
    // one request or one log line refer to the current row alone.
    void init()
    {
        fixture.server.requests.clear();
        log.clear();
    }

    void requestIsTheExactBodyWithLanguageHeader()
    {
        fixture.setCheckReply({{"valid", 1}, {"version", "1.3.2"}, {"digitalVersion", 20400}});
        QVERIFY(fixture.useUpdateUrl(fixture.server.url(QString())));
        QVERIFY(runUpdateCheck());
        // Checked before first(), which must not be called on an empty list.
        QCOMPARE(fixture.server.requests.size(), 1);
        const KivTest::HttpsServer::Request request = fixture.server.requests.first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/check"));
        // Compared byte for byte, so key order, the lack of spaces and the closing CRLF all count.
        QCOMPARE(request.body, QByteArray("{\"osType\":1,\"type\":5}\r\n"));
        QCOMPARE(request.headers.value("accept-language"), QByteArray("en"));
        QCOMPARE(request.headers.value("content-type"), QByteArray("application/json"));
        QCOMPARE(getTavrimelAppUpdater()->getVersionText(), QStringLiteral("1.3.2.20400"));
    }

    // The old download goes only when a good reply holds nothing newer. A refused or unreadable
    // reply leaves it in place. The fileSize column is compared only in offered rows; elsewhere
    // its 0 is a filler.
    void replyTable_data()
    {
        QTest::addColumn<QString>("appVersion");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<bool>("downloadKept");
        QTest::addColumn<qint64>("fileSize");

        // Wraps the fields in a successful envelope, where code is the string "200"; rows that
        // test the envelope itself write their reply out in full.
        const auto data = [](const QByteArray &fields) {
            return QByteArray("{\"code\":\"200\",\"errorMsg\":\"\",\"data\":{") + fields + "}}";
        };
        QTest::newRow("newer build") << "1.2.3.20301" << data("\"valid\":1,\"version\":\"1.3.2\",\"digitalVersion\":20400,"
                                                               "\"fileSize\":\"1234\",\"md5\":\"ab\",\"path\":\"p\"")
                                     << true << true << qint64(1234);
        // 20301 is not above the running 20301, so nothing is offered and the old download is
        // removed.
        QTest::newRow("same build") << "1.2.3.20301" << data("\"valid\":1,\"version\":\"1.2.3\",\"digitalVersion\":20301")
                                    << false << false << qint64(0);
        // A running version without a fourth part gives way to any build from 1 up, even when the
        // version text is equal.
        QTest::newRow("three-part version") << "1.2.3" << data("\"valid\":1,\"version\":\"1.2.3\",\"digitalVersion\":1")
                                            << true << true << qint64(0);
        // The build number decides: 9.9.9 looks newer than 1.2.3, yet build 0 means no update.
        QTest::newRow("digitalVersion 0") << "1.2.3" << data("\"valid\":1,\"version\":\"9.9.9\",\"digitalVersion\":0")
                                          << false << false << qint64(0);
        QTest::newRow("digitalVersion missing") << "1.2.3" << data("\"valid\":1,\"version\":\"9.9.9\"") << false << false
                                                << qint64(0);
        // Only a string is read as a size. A bare number gives 0, and the offer still stands.
        QTest::newRow("fileSize as number") << "1.2.3" << data("\"valid\":1,\"digitalVersion\":5,\"fileSize\":1234")
                                            << true << true << qint64(0);
        // 3000000000 is above 2147483647, the largest signed 32-bit value, so it reads as 0 like
        // an absent size and does not trip the bound.
        QTest::newRow("fileSize too large") << "1.2.3" << data("\"valid\":1,\"digitalVersion\":5,\"fileSize\":\"3000000000\"")
                                            << true << true << qint64(0);
        // An installer past the bound is refused with its record.
        QTest::newRow("fileSize at the bound") << "1.2.3" << data("\"valid\":1,\"digitalVersion\":5,\"fileSize\":\"536870912\"")
                                               << true << true << qint64(536870912);
        // The bound is 512 * 1024 * 1024 = 536870912 and is itself allowed; one byte more
        // withdraws the offer.
        QTest::newRow("fileSize past the bound") << "1.2.3"
                                                 << data("\"valid\":1,\"digitalVersion\":5,\"fileSize\":\"536870913\"")
                                                 << false << true << qint64(0);
        // Still fits a signed 32-bit integer, so unlike 3000000000 it is read as a size and
        // refused by the bound.
        QTest::newRow("fileSize 2^31-1") << "1.2.3" << data("\"valid\":1,\"digitalVersion\":5,\"fileSize\":\"2147483647\"")
                                         << false << true << qint64(0);
        QTest::newRow("fileSize -5") << "1.2.3" << data("\"valid\":1,\"digitalVersion\":5,\"fileSize\":\"-5\"") << false
                                     << true << qint64(0);
        QTest::newRow("valid 0") << "1.2.3" << data("\"valid\":0,\"digitalVersion\":5") << false << true << qint64(0);
        QTest::newRow("code as number") << "1.2.3" << QByteArray("{\"code\":200,\"data\":{\"valid\":1,\"digitalVersion\":5}}")
                                        << false << true << qint64(0);
        QTest::newRow("no data") << "1.2.3" << QByteArray("{\"code\":\"200\",\"errorMsg\":\"gone\"}") << false << true
                                 << qint64(0);
        QTest::newRow("not json") << "1.2.3" << QByteArray("<html>busy</html>") << false << true << qint64(0);
    }

    void replyTable()
    {
        QFETCH(QString, appVersion);
        QFETCH(QByteArray, reply);
        QFETCH(bool, offered);
        QFETCH(bool, downloadKept);
        QFETCH(qint64, fileSize);
        fixture.server.setReply("/check", {200, reply, true, false, -1});
        QVERIFY(fixture.useUpdateUrl(fixture.server.url(QString()), appVersion));
        plantDownload();
        QCOMPARE(runUpdateCheck(), offered);
        QCOMPARE(QFile::exists(downloadMarker()), downloadKept);
        // Checks the folder as well as the installer, which shows that the hidden file went too.
        QCOMPARE(QDir(getDownloadPath()).exists(), downloadKept);
        if (offered)
            QCOMPARE(getTavrimelAppUpdater()->getInfo().fileSize, fileSize);
        // The same answer from the check that waits for it.
        QCOMPARE(getTavrimelAppUpdater()->checkNeedUpdate(), offered);
        // The waiting check must leave no check running once it returns.
        QVERIFY(!getTavrimelAppUpdater()->isChecking());
    }

    // The server's errorMsg ends up between the brackets of the single error line, here "x".
    void codeAsNumberLogsRequestFailed()
    {
        fixture.server.setReply("/check", {200, "{\"code\":200,\"errorMsg\":\"x\",\"data\":{}}", true, false, -1});
        QVERIFY(fixture.useUpdateUrl(fixture.server.url(QString())));
        QVERIFY(!runUpdateCheck());
        QCOMPARE(log.count(QStringLiteral("TavrimelAppUpdater checkNeedUpdate failed : request failed[x]"), QtLog::LevelError), 1);
    }

    // The server's reply is logged by its start and its length, whatever its size.
    void largeReplyIsLoggedBounded()
    {
        const QByteArray padding(512 * 1024, 'p');
        // The padding stands before data, so the version can be found only if the whole reply is
        // parsed, not just the part that is logged.
        fixture.server.setReply("/check", {200, "{\"code\":\"200\",\"errorMsg\":\"\",\"pad\":\"" + padding +
                                                   "\",\"data\":{\"valid\":1,\"version\":\"1.3.2\",\"digitalVersion\":20400}}",
                                           true, false, -1});
        QVERIFY(fixture.useUpdateUrl(fixture.server.url(QString())));
        QVERIFY(runUpdateCheck());
        const QStringList lines = log.lines();
        int longest = 0;
        for (const QString &line : lines)
            longest = std::max(longest, int(line.size()));
        QVERIFY2(longest < 4096 + 512, qPrintable(QStringLiteral("a log line of %1 characters").arg(longest)));
        // The JSON around the padding is 35 characters before it and 62 after, 97 in all, so the
        // logged length is 524288 + 97 = 524385. Changing the reply text above changes the 97.
        QCOMPARE(log.count(QStringLiteral("(%1 characters)").arg(padding.size() + 97), QtLog::LevelInfo), 1);
    }

    // No answer says nothing about newer builds, so a timeout must not cost the user an installer
    // already downloaded.
    void silentServerTimesOutAndDeletesNothing()
    {
        fixture.server.setReply("/check", {200, QByteArray(), true, true, -1});
        QVERIFY(fixture.useUpdateUrl(fixture.server.url(QString())));
        plantDownload();
        QVERIFY(!runUpdateCheck());
        QCOMPARE(log.count(QStringLiteral("failed : timeout"), QtLog::LevelError), 1);
        QVERIFY(QFile::exists(downloadMarker()));
    }

    void plainHttpAndEmptyAddressAskNothing_data()
    {
        QTest::addColumn<QString>("baseUrl");
        // Data functions run after initTestCase(), so the server already has its port.
        QTest::newRow("http") << QStringLiteral("http://127.0.0.1:%1").arg(fixture.server.serverPort());
        QTest::newRow("no address") << QString();
    }

    void plainHttpAndEmptyAddressAskNothing()
    {
        QFETCH(QString, baseUrl);
        // This reply would be offered, so a false result can't come from the answer itself.
        fixture.setCheckReply({{"valid", 1}, {"digitalVersion", 99999}});
        QVERIFY(fixture.useUpdateUrl(baseUrl));
        QVERIFY(!runUpdateCheck());
        // Runs the event loop a little longer, so that a request sent late would still be
        // recorded.
        QTest::qWait(50);
        QVERIFY(fixture.server.requests.isEmpty());
    }

    void untrustedCertificateFails()
    {
        // A second server whose certificate the updater does not accept. Its reply would offer
        // build 99999, and its empty request list shows the connection ended before any request
        // was read.
        KivTest::HttpsServer stranger;
        QVERIFY(stranger.start());
        stranger.setReply("/check", {200, "{\"code\":\"200\",\"data\":{\"valid\":1,\"digitalVersion\":99999}}", true, false, -1});
        QVERIFY(fixture.useUpdateUrl(stranger.url(QString())));
        QVERIFY(!runUpdateCheck());
        QVERIFY(stranger.requests.isEmpty());
    }

    void versionTextWithoutRelease()
    {
        QVERIFY(fixture.useUpdateUrl(QString()));
        // With no address and no check run here, the text still has four parts; its last, 20302,
        // is one above the current build 20301.
        QCOMPARE(getTavrimelAppUpdater()->getVersionText(), QStringLiteral("1.0.0.20302"));
        QCOMPARE(getTavrimelAppUpdater()->getAppName(), QStringLiteral("Tavrimel Hub"));
        QCOMPARE(getTavrimelAppUpdater()->getCurrentBuild(), 20301);
    }

    void createTime_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("seconds");
        QTest::newRow("a time") << QByteArray("1704362400") << qint64(1704362400);
        QTest::newRow("missing") << QByteArray("null") << qint64(0);
        // Neither 1e300 nor -1e19 fits in 64 bits, and converting such a double to an integer is
        // undefined in C++, so the range has to be tested first. The reply as a whole still reads
        // as good.
        QTest::newRow("beyond any date") << QByteArray("1e300") << qint64(0);
        QTest::newRow("far before any date") << QByteArray("-1e19") << qint64(0);
    }

    void createTime()
    {
        QFETCH(QByteArray, value);
        QFETCH(qint64, seconds);
        TavrimelAppOtaInfo release;
        // The value goes in without quotes, so a row can supply a number or null.
        const QByteArray reply = "{\"code\":\"200\",\"data\":{\"valid\":1,\"createTime\":" + value + "}}";
        QVERIFY(TavrimelAppUpdater::readCheckReply(QString::fromUtf8(reply), release));
        QCOMPARE(release.createTime.toSecsSinceEpoch(), seconds);
    }

    void notes_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("notes");
        // English stands in for the missing language, not the French that is present. Entries are
        // trimmed and empty ones dropped, leaving two of three.
        QTest::newRow("json without the language") << R"({"fr":["Nouveau"],"en":[" New look ","","Faster"]})"
                                                   << QStringList{"New look", "Faster"};
        QTest::newRow("json without en either") << R"({"fr":["Nouveau"]})" << QStringList();
        QTest::newRow("plain lines") << "First\n\n  Third  " << QStringList{"First", "Third"};
        QTest::newRow("empty") << "" << QStringList();
        // Qt's reader would keep the replaced array for good.
        QTest::newRow("json with a key twice, as lines") << R"({"en":["a"],"en":["b"]})"
                                                         << QStringList{R"({"en":["a"],"en":["b"]})"};
    }

    void notes()
    {
        QFETCH(QString, description);
        QFETCH(QStringList, notes);
        TavrimelAppOtaInfoView view;
        view.setDescription(description, 400);
        QStringList texts;
        for (const auto &note : view.notes())
            texts << note.first;
        QCOMPARE(texts, notes);
        int lines = 0;
        for (const auto &note : view.notes())
            lines += note.second + 1;
        // Each note takes its wrapped lines plus one, and the view adds two more. Two one-line
        // notes give 2 + 2 + 2 = 6 line heights; no notes give 2.
        QCOMPARE(view.height(), (2 + lines) * view.lineHeight());
        QVERIFY(view.lineHeight() > 0 && view.lineHeight() <= 24);
    }

    void longNoteTakesSeveralLines()
    {
        TavrimelAppOtaInfoView view;
        // 200 letters without a space, so wrapping has to break inside the word.
        view.setDescription(QString(200, QLatin1Char('w')), 300);
        QCOMPARE(view.notes().size(), 1);
        QVERIFY(view.notes().first().second >= 3);
        // A second call replaces the earlier notes, so the first note is now the short one.
        view.setDescription(QStringLiteral("ok"), 300);
        QCOMPARE(view.notes().first().second, 1);
    }

private:
    // Declared before the fixture and so destroyed after it.
    LogCapture log;
    UpdateServerFixture fixture;
};

int main(int argc, char **argv)
{
    return KivTest::execWithPrivateDataHome<TestTavrimelAppUpdater, QApplication>(argc, argv);
}

#include "tst_tavrimelappupdater.moc"
