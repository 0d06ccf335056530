// The ".kivog" settings file: what reading accepts, what writing produces, and export and import
// through the game editor's rows with a file chooser that answers for the user.

#include "kiv3rdparty/kivoverwolfgameeventconfig.h"
#include "kiv3rdparty/kivoverwolfgameeventtransfer.h"
#include "kiv3rdparty/platform/kivfilechooser.h"
#include "kivappcommon/kivapptoastwidget.h"
#include "kivappoverwolfcacheservice.h"
#include "kivoverwolfmodedata.h"
#include "qtcommonlib.h"
#include "sqlscript.h"
#include "testfiles.h"

#include <QApplication>
#include <QDomDocument>
#include <QTemporaryDir>
#include <QtTest>


using namespace TavrimelApp;
using Tavrimel::KivOverwolfModeData;

namespace {

// A file's root in the shape the program writes it, and the whole file with its declaration.
QByteArray kivogRoot(const QString &gameId, const QString &events, const QString &modes)
{
    // The values go in unescaped, which lets a test close and reopen a section or pass a character
    // reference through an argument. The three-argument arg() replaces all places in one pass, so
    // a percent sign inside a value is not taken for another place marker.
    return QStringLiteral("<Export ExportTime=\"Thu Jan 4 10:00:00 2024\" Version=\"1.0.0.0\" gameid=\"%1\">\n"
                          "    <events>%2</events>\n    <modes>%3</modes>\n</Export>\n")
        .arg(gameId, events, modes)
        .toUtf8();
}

// The declaration is added here and not in kivogRoot() because a document type has to stand
// between the declaration and the root; the entity expansion case builds such a file from
// kivogRoot() directly.
QByteArray kivog(const QString &gameId, const QString &events, const QString &modes)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + kivogRoot(gameId, events, modes);
}

// The enable value is free text, not a bool, so that readingRules() can try spellings such as
// "true" and "no".
QString eventXml(const QString &id, const QString &mode, const QString &enable)
{
    return QStringLiteral("<event eventid=\"%1\" modeid=\"%2\" enable=\"%3\"/>").arg(id, mode, enable);
}

// Attributes are written even when their value is empty: leaving out the logo gives modelogo="",
// not a missing attribute.
QString modeXml(const QString &id, const QString &name, const QString &logo = QString(), const QString &isDefault = "FALSE")
{
    return QStringLiteral("<mode modeid=\"%1\" modename=\"%2\" modelogo=\"%3\" isdefault=\"%4\"/>").arg(id, name, logo, isDefault);
}

// Two events, each with a mode of its own, one enabled and one not. import_data() edits copies of
// this by replacing the exact texts gameid="101" and "</events>", so a change in how the helpers
// spell these would leave the copies unedited.
const QByteArray ValidFile = kivog("101", eventXml("kill", "flow", "TRUE") + eventXml("death", "blue", "FALSE"),
                                   modeXml("flow", "Flow", "mode_flow") + modeXml("blue", "Blue", "mode_blue"));

// An event row of the game editor.
struct TestRow : IKivOverwolfEventRow
{
    TestRow(const QString &event, const QString &mode, bool checked) : event(event), mode(mode), checked(checked) {}
    QString eventId() const override { return event; }
    QString modeId() const override { return mode; }
    void setModeId(const QString &id) override
    {
        mode = id;
        // Counts calls, not differences: setting the id the row already has still adds one, which
        // is how import() can tell that a row was left alone.
        ++modeChanges;
    }
    bool isEventChecked() const override { return checked; }
    void setEventChecked(bool on) override { checked = on; }
    // Puts a row into one comparable string: event kill with mode flow, checked, gives
    // "kill|flow|1".
    QString state() const { return QStringLiteral("%1|%2|%3").arg(event, mode).arg(checked ? 1 : 0); }

    QString event;
    QString mode;
    bool checked;
    int modeChanges = 0;
};

// Answers every question with one path (empty: the user cancels) and keeps what it was asked.
struct AnsweringChooser : IKivFileChooser
{
    QString getSaveFileName(QWidget *, const QString &title, const QString &proposed, const QString &filter) override
    {
        // Each question adds three entries, so a size of 3 in a test means that the chooser was
        // asked exactly once.
        asked << title << proposed << filter;
        return answer;
    }
    QString getOpenFileName(QWidget *, const QString &title, const QString &folder, const QString &filter) override
    {
        asked << title << folder << filter;
        return answer;
    }
    QString answer;
    QStringList asked;
};

QString toastText()
{
    // With no toast the result is an empty string, so callers can compare texts without a null
    // check. A test that must tell "no toast" from "toast without text" has to ask getAppToast()
    // itself.
    return getAppToast() ? getAppToast()->text() : QString();
}

QString storeDbPath()
{
    // The path is worked out anew on each call from the current data folder. initTestCase() fills
    // the database here before the store is loaded, and storeRows() later reads the same file
    // behind the store's back.
    return KivQtCommonLib::pathCombine(KivQtCommonLib::getAppDataPath(), QStringLiteral("overwolf/kivoverwolflocalcache.db3"));
}

} // namespace

// Checks the settings file at two levels: the config class on its own, fed with bytes that
// readFile() puts on disk, and the transfer class, which joins the store, the rows and a chooser.
// Tests share one temporary folder and one store loaded from fixture scripts. Expected texts, mode
// names and game ids such as 101 therefore depend on those fixtures. Most table-driven cases build
// their input with the XML helpers above, while the round trips let the config class write the
// file and then read it with a new object.
class TestKivOgFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Created once in initTestCase() and used by the later tests, which hold only raw pointers to
    // it and to the modes and games it returns. It has to outlive them, so it is reset in
    // cleanupTestCase() and nowhere earlier.
    std::unique_ptr<KivAppOverwolfCacheService> m_store;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Writes the bytes to one fixed name, overwritten by the next call, and loads them. The result
    // of loadFromUser() is dropped and the config is returned even when loading failed, so callers
    // judge it by isValid().
    std::unique_ptr<KivOverwolfGameEventConfig> readFile(const QByteArray &content)
    {
        const QString file = path(QStringLiteral("read.kivog"));
        KivTest::writeFile(file, content);
        auto config = std::make_unique<KivOverwolfGameEventConfig>(file);
        config->loadFromUser();
        return config;
    }

    QStringList storeRows() const
    {
        // Reads the database file directly instead of asking the store, so the result shows what
        // is on disk. Both queries are sorted, which makes two snapshots equal whenever the rows
        // are equal, whatever order they were stored in.
        return KivTest::sqlRows(storeDbPath(), QStringLiteral("SELECT gameid, event, modeid FROM gameeventmodelist "
                                                              "ORDER BY gameid, event, modeid"))
               + KivTest::sqlRows(storeDbPath(), QStringLiteral("SELECT gameid, event, enable FROM gameeventlist "
                                                                "ORDER BY gameid, event, enable"));
    }

private slots:
    void initTestCase()
    {
        // KIV_SOURCE_DIR has to name the source tree. If it is unset, the path becomes relative to
        // the working folder and the scripts are looked for there.
        const QString fixtures = QDir(qEnvironmentVariable("KIV_SOURCE_DIR")).filePath(QStringLiteral("tests/public/include/TavrimelCommon"));
        // The folder has to exist before the scripts run, since the database file is created
        // inside it.
        QVERIFY(QDir().mkpath(QFileInfo(storeDbPath()).absolutePath()));
        QVERIFY(KivTest::runSqlScript(storeDbPath(), fixtures + QStringLiteral("/overwolf_schema.sql")));
        QVERIFY(KivTest::runSqlScript(storeDbPath(), fixtures + QStringLiteral("/overwolf_fixture.sql")));
        // The store is created only after the schema and the fixture rows are in place, because
        // loadCache() reads them.
        m_store = std::make_unique<KivAppOverwolfCacheService>();
        QVERIFY(m_store->loadCache());
    }

    void cleanupTestCase()
    {
        m_store.reset();
        disposeAppToast();
    }

    // Runs before each test function and also before each data row. Without it a toast from the
    // row before could satisfy a toastText() check, or break exportCancelled(), which expects
    // none.
    void init() { disposeAppToast(); }

    void validity_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("valid");
        QTest::newRow("complete") << ValidFile << true;
        QTest::newRow("gameid 0") << kivog("0", eventXml("kill", "flow", "TRUE"), modeXml("flow", "Flow")) << false;
        QTest::newRow("gameid not a number") << kivog("abc", eventXml("kill", "flow", "TRUE"), modeXml("flow", "Flow")) << false;
        QTest::newRow("no events element")
            << QByteArray("<Export gameid=\"101\"><modes>" + modeXml("flow", "Flow").toUtf8() + "</modes></Export>") << false;
        // The added text closes the section and opens a second one, so the file stays well-formed
        // and differs from a good one only in having two events elements. The next case does the
        // same for modes.
        QTest::newRow("two events elements")
            << kivog("101", eventXml("kill", "flow", "TRUE") + "</events><events>", modeXml("flow", "Flow")) << false;
        QTest::newRow("two modes elements")
            << kivog("101", eventXml("kill", "flow", "TRUE"), modeXml("flow", "Flow") + "</modes><modes>") << false;
        // One event lacks its event id and the other its mode id, so no usable event is left in
        // the file.
        QTest::newRow("events without ids") << kivog("101", eventXml("", "flow", "TRUE") + eventXml("kill", "", "TRUE"),
                                                     modeXml("flow", "Flow"))
                                            << false;
        QTest::newRow("modes without names") << kivog("101", eventXml("kill", "flow", "TRUE"), modeXml("flow", "")) << false;
        // Validity does not compare the two sections: an event whose mode is absent still counts.
        // readingRules() shows the effect, a null result when that event is looked up.
        QTest::newRow("events naming missing modes") << kivog("101", eventXml("kill", "nowhere", "TRUE"), modeXml("flow", "Flow"))
                                                     << true;
        // The only mode stands in another element while modes itself is empty, and the file is
        // still accepted: the modes element must be there, but a mode is not required to be inside
        // it.
        QTest::newRow("mode outside modes")
            << QByteArray("<Export gameid=\"101\"><events>" + eventXml("kill", "flow", "TRUE").toUtf8()
                          + "</events><modes/><other>" + modeXml("flow", "Flow").toUtf8() + "</other></Export>")
            << true;
        // Only the game id and the sections below decide; the tag name of the root is not checked,
        // although writing uses Export.
        QTest::newRow("other root name") << QByteArray("<Whatever gameid=\"7\"><events>" + eventXml("k", "m", "TRUE").toUtf8()
                                                       + "</events><modes>" + modeXml("m", "M").toUtf8() + "</modes></Whatever>")
                                         << true;
        QTest::newRow("another program's XML")
            << QByteArray("<?xml version=\"1.0\"?><TavrimelHub><KivProcessList/></TavrimelHub>") << false;
        QTest::newRow("not XML") << QByteArray("gameid=101 events modes") << false;
        // No name is read changed: a character XML cannot carry makes the file damaged.
        QTest::newRow("lone surrogate reference")
            << kivog("101", eventXml("kill", "flow", "TRUE"), modeXml("flow", "Fl&#xDFFF;ow")) << false;
        // In UTF-16 the pair D83D DE00 means U+1F600, but XML takes each reference as one
        // character by itself, and a surrogate is not an XML character. The accepted spelling of
        // the same character is in charactersBeyondTheBasicPlane_data().
        QTest::newRow("surrogate pair of references")
            << kivog("101", eventXml("kill", "flow", "TRUE"), modeXml("flow", "Fl&#xD83D;&#xDE00;ow")) << false;
        QTest::newRow("non-character reference")
            << kivog("101", eventXml("kill", "flow", "TRUE"), modeXml("flow", "Fl&#xFFFE;ow")) << false;
        QTest::newRow("reference beyond the last code point")
            << kivog("101", eventXml("kill", "flow", "TRUE"), modeXml("flow", "Fl&#x110000;ow")) << false;
        QTest::newRow("empty") << QByteArray() << false;
        QByteArray large = ValidFile;
        // The padding is an XML comment in an otherwise good file, so size is the only ground for
        // refusal. The filling alone is MaxFileSize bytes, which puts the whole file above the
        // limit.
        large.insert(large.indexOf("<events>"), "<!--" + QByteArray(KivOverwolfGameEventConfig::MaxFileSize, 'x') + "-->");
        QTest::newRow("over 1 MiB") << large << false;
        // Ten levels of sixteen references: 16^10 copies of the first entity if expanded.
        QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE Export [<!ENTITY a \"aaaaaaaaaaaaaaaa\">";
        // Each entity repeats the one before it sixteen times: b holds sixteen of a, c holds 256,
        // and k holds 16^10. As a is itself sixteen characters long, a full expansion would be
        // 16^11 characters from a file of a few kilobytes.
        for (char level = 'b'; level <= 'k'; ++level)
            laughs += QByteArray("<!ENTITY ") + level + " \"" + (QByteArray("&") + char(level - 1) + ';').repeated(16) + "\">";
        // kivogRoot() is used because the text already has its declaration. The reference to k
        // stands in an event id, so a parser that expands entities in attribute values would meet
        // it while reading the event.
        laughs += "]>" + kivogRoot("101", eventXml("&k;", "flow", "TRUE"), modeXml("flow", "Flow"));
        QTest::newRow("entity expansion") << laughs << false;
    }

    void validity()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, valid);
        const auto config = readFile(content);
        QCOMPARE(config->isValid(), valid);
    }

    void gameIdRange_data()
    {
        QTest::addColumn<QString>("gameid");
        QTest::addColumn<bool>("valid");
        // A 64-bit column, since 4294967295 does not fit a signed 32-bit integer and a wrapped
        // value has to show up as a difference.
        QTest::addColumn<qint64>("read");
        QTest::newRow("above the signed range") << "2147483648" << true << Q_INT64_C(2147483648);
        QTest::newRow("largest unsigned") << "4294967295" << true << Q_INT64_C(4294967295);
        // 4294967296 is 2^32 and would become 0 if cut to 32 bits, while -1 would become
        // 4294967295 if taken as unsigned. Both have to be refused, and the id then reads as 0.
        QTest::newRow("beyond 32 bits") << "4294967296" << false << Q_INT64_C(0);
        QTest::newRow("negative") << "-1" << false << Q_INT64_C(0);
    }

    // Any id but 0 reads on, whole: none wraps to a negative id or to 0.
    void gameIdRange()
    {
        QFETCH(QString, gameid);
        QFETCH(bool, valid);
        QFETCH(qint64, read);
        const auto config = readFile(kivog(gameid, eventXml("kill", "flow", "TRUE"), modeXml("flow", "Flow")));
        QCOMPARE(config->isValid(), valid);
        QCOMPARE(config->getGameId(), read);
    }

    // Checks the return value of loadFromUser() as well, which readFile() drops. A folder and a
    // missing path both have to give false and leave the config invalid.
    void notAFile()
    {
        KivOverwolfGameEventConfig folder(m_dir.path());
        QVERIFY(!folder.loadFromUser());
        QVERIFY(!folder.isValid());
        KivOverwolfGameEventConfig missing(path(QStringLiteral("missing.kivog")));
        QVERIFY(!missing.loadFromUser());
        QVERIFY(!missing.isValid());
    }

    // Covers duplicates and odd values in one file. For an event or mode id given twice the first
    // entry wins: kill stays with flow although a second kill names blue, and flow keeps the name
    // Flow, not Second. The enable value is compared without regard to case, so "true" turns kill
    // on, while "no" leaves death off.
    void readingRules()
    {
        const auto config = readFile(kivog("102",
                                           eventXml("kill", "flow", "true") + eventXml("kill", "blue", "TRUE")
                                               + eventXml("death", "blue", "no") + eventXml("bomb", "nowhere", "TRUE"),
                                           modeXml("flow", "Flow", "mode_flow", "TRUE") + modeXml("flow", "Second")
                                               + modeXml("blue", "Blue")));
        QVERIFY(config->isValid());
        QCOMPARE(config->getGameId(), qint64(102));
        bool enable = false;
        const KivOverwolfModeData *kill = config->getEventMode(QStringLiteral("kill"), &enable);
        QVERIFY(kill);
        QVERIFY(enable);
        QCOMPARE(kill->getModeId(), QStringLiteral("flow"));
        QCOMPARE(kill->getModeName(), QStringLiteral("Flow"));
        QCOMPARE(kill->getModeLogo(), QStringLiteral("mode_flow"));
        QVERIFY(kill->isDefault());
        // The file has no attribute for this value, so 0 is what a mode read from a file carries.
        QCOMPARE(kill->getParamMode(), 0);
        QVERIFY(config->getEventMode(QStringLiteral("death"), &enable));
        QVERIFY(!enable);
        // Set to true before two lookups that find nothing, bomb with its missing mode and
        // victory, which is not in the file. The last check then shows that a failed lookup leaves
        // the caller's variable as it was.
        enable = true;
        QVERIFY(!config->getEventMode(QStringLiteral("bomb"), &enable));
        QVERIFY(!config->getEventMode(QStringLiteral("victory"), &enable));
        QVERIFY(enable);
    }

    void charactersBeyondTheBasicPlane_data()
    {
        QTest::addColumn<QString>("nameInFile");
        QTest::addColumn<uint>("character");
        // The low 16 bits of 0x5DFFF are DFFF, which taken alone would be a surrogate. A reader
        // that looks at those bits only would refuse this valid character. The leading zero in the
        // reference is allowed too.
        QTest::newRow("plane 5 reference") << QStringLiteral("Blu&#x05DFFF;e") << 0x5DFFFu;
        QTest::newRow("decimal reference") << QStringLiteral("Blu&#128512;e") << 0x1F600u;
        QTest::newRow("last code point") << QStringLiteral("Blu&#x10FFFF;e") << 0x10FFFFu;
        QTest::newRow("written as is") << QStringLiteral("Blu\U0001F600e") << 0x1F600u;
    }

    // A name read whole is exported whole and reads back the same.
    void charactersBeyondTheBasicPlane()
    {
        QFETCH(QString, nameInFile);
        QFETCH(uint, character);
        // fromUcs4() turns the one code point into two UTF-16 units, so the expected name is six
        // units long. Code that cuts or filters by single units would damage it.
        const QString name = QStringLiteral("Blu") + QString::fromUcs4(&character, 1) + QStringLiteral("e");
        // The same text serves as name and logo, so both attributes are checked for the same
        // treatment.
        const auto config = readFile(kivog("103", eventXml("kill", "blue", "TRUE"), modeXml("blue", nameInFile, nameInFile)));
        QVERIFY(config->isValid());
        bool enable = false;
        const KivOverwolfModeData *kill = config->getEventMode(QStringLiteral("kill"), &enable);
        QVERIFY(kill);
        QCOMPARE(kill->getModeName(), name);
        QCOMPARE(kill->getModeLogo(), name);

        // The second half writes the mode just read through a new config and loads it with a
        // third, so the comparison covers the escaping on output as well as the reading.
        const QString file = path(QStringLiteral("beyond.kivog"));
        KivOverwolfGameEventConfig copy(file);
        copy.setGameId(103);
        copy.setEventMode(QStringLiteral("kill"), kill, true);
        QVERIFY(copy.save());
        KivOverwolfGameEventConfig back(file);
        QVERIFY(back.loadFromUser());
        QCOMPARE(back.getEventMode(QStringLiteral("kill"), &enable)->getModeName(), name);
    }

    void writtenShapeAndRoundTrip()
    {
        const QString file = path(QStringLiteral("written.kivog"));
        KivOverwolfGameEventConfig config(file);
        config.setGameId(101);
        // A copy, so that the renaming below changes only this object and not the mode held by the
        // store.
        KivOverwolfModeData warm(*m_store->getModeData(QStringLiteral("warm")));
        config.setEventMode(QStringLiteral("victory"), m_store->getModeData(QStringLiteral("flow")), true);
        config.setEventMode(QStringLiteral("death"), &warm, false);
        config.setEventMode(QStringLiteral("kill"), m_store->getModeData(QStringLiteral("off")), true);
        // A second record under a known id does not replace the stored copy.
        warm.setModeName(QStringLiteral("Renamed"));
        // For the event itself the second call does count: death goes from disabled to enabled and
        // still appears once. In the file it therefore has enable=TRUE together with the old name
        // Warm.
        config.setEventMode(QStringLiteral("death"), &warm, true);
        QVERIFY(config.save());

        // Parsed with QDomDocument and not with the config class, so that an error shared by its
        // writer and its reader cannot hide.
        QDomDocument document;
        QVERIFY(document.setContent(KivTest::readFile(file)));
        const QDomElement root = document.documentElement();
        QCOMPARE(root.tagName(), QStringLiteral("Export"));
        QCOMPARE(root.attribute(QStringLiteral("gameid")), QStringLiteral("101"));
        QCOMPARE(root.attribute(QStringLiteral("Version")), QStringLiteral("1.0.0.0"));
        QVERIFY(!root.attribute(QStringLiteral("ExportTime")).isEmpty());
        QStringList written;
        // Flattens the file into a list: each section's tag name, followed by one line for each
        // element in it. The order of sections and elements is kept, so the comparison below
        // checks that as well.
        for (QDomElement section = root.firstChildElement(); !section.isNull(); section = section.nextSiblingElement()) {
            written << section.tagName();
            for (QDomElement item = section.firstChildElement(); !item.isNull(); item = item.nextSiblingElement()) {
                const QDomNamedNodeMap attributes = item.attributes();
                QStringList pairs;
                for (int i = 0; i < attributes.size(); ++i)
                    pairs << attributes.item(i).nodeName() + '=' + attributes.item(i).nodeValue();
                // Attribute order has no meaning in XML and the map promises none, so the pairs
                // are sorted to make the text comparable.
                pairs.sort();
                written << item.tagName() + ' ' + pairs.join(' ');
            }
        }
        // Events were set as victory, death, kill but are expected by id: death, kill, victory.
        // Modes are sorted the same way, and a mode without a logo still gets an empty modelogo
        // attribute.
        QCOMPARE(written, (QStringList{"events", "event enable=TRUE eventid=death modeid=warm",
                                       "event enable=TRUE eventid=kill modeid=off",
                                       "event enable=TRUE eventid=victory modeid=flow", "modes",
                                       "mode isdefault=FALSE modeid=flow modelogo=mode_flow modename=Flow",
                                       "mode isdefault=FALSE modeid=off modelogo= modename=Off",
                                       "mode isdefault=FALSE modeid=warm modelogo=mode_warm modename=Warm"}));

        KivOverwolfGameEventConfig back(file);
        QVERIFY(back.loadFromUser());
        QVERIFY(back.isValid());
        QCOMPARE(back.getGameId(), qint64(101));
        bool enable = false;
        QCOMPARE(back.getEventMode(QStringLiteral("death"), &enable)->getModeName(), QStringLiteral("Warm"));
        QVERIFY(enable);
    }

    void proposedName_data()
    {
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("plain") << "Dota 2" << "Dota 2 20240102030405.kivog";
        // The colon turns into a space and the space after it stays, which gives two spaces in a
        // row: "League: Legends" becomes "League  Legends".
        QTest::newRow("colons") << "League: Legends" << "League  Legends 20240102030405.kivog";
        QTest::newRow("slash") << "Counter/Strike:GO" << "Counter Strike GO 20240102030405.kivog";
    }

    void proposedName()
    {
        QFETCH(QString, displayName);
        QFETCH(QString, proposed);
        // A date and time with single digits throughout, so the expected 20240102030405 also shows
        // that each part is padded with a zero.
        const QDateTime time(QDate(2024, 1, 2), QTime(3, 4, 5));
        QCOMPARE(KivOverwolfGameEventTransfer::proposedFileName(displayName, time), proposed);
    }

    void exportWritesTheRows()
    {
        AnsweringChooser chooser;
        chooser.answer = path(QStringLiteral("export.kivog"));
        TestRow kill(QStringLiteral("kill"), QStringLiteral("red"), true);
        TestRow death(QStringLiteral("death"), QStringLiteral("warm"), false);
        // The store has no mode for this row. The export still succeeds, and the event is left out
        // of the file instead of being written with an id that nothing describes.
        TestRow unknown(QStringLiteral("victory"), QStringLiteral("gone"), true);
        KivOverwolfGameEventTransfer transfer(m_store.get(), &chooser);
        QVERIFY(transfer.exportSettings(nullptr, *m_store->getGameInfo(101), {&kill, &death, &unknown}));

        QCOMPARE(chooser.asked.size(), 3);
        QCOMPARE(chooser.asked.at(0), QStringLiteral("导出文件"));
        // The transfer puts the current time into the name, so only the start and the end can be
        // compared. The start has two spaces because of the colon in the game's display name.
        QVERIFY(chooser.asked.at(1).startsWith(QStringLiteral("League  Legends ")));
        QVERIFY(chooser.asked.at(1).endsWith(QStringLiteral(".kivog")));
        QCOMPARE(chooser.asked.at(2), QStringLiteral("配置文件(*kivog)"));
        QCOMPARE(toastText(), QStringLiteral("导出成功"));

        KivOverwolfGameEventConfig written(chooser.answer);
        QVERIFY(written.loadFromUser());
        QCOMPARE(written.getGameId(), qint64(101));
        bool enable = false;
        QCOMPARE(written.getEventMode(QStringLiteral("kill"), &enable)->getModeId(), QStringLiteral("red"));
        QVERIFY(enable);
        QCOMPARE(written.getEventMode(QStringLiteral("death"), &enable)->getModeId(), QStringLiteral("warm"));
        QVERIFY(!enable);
        QVERIFY(!written.getEventMode(QStringLiteral("victory"), &enable));
    }

    void exportCancelled()
    {
        AnsweringChooser chooser;
        TestRow kill(QStringLiteral("kill"), QStringLiteral("red"), true);
        KivOverwolfGameEventTransfer transfer(m_store.get(), &chooser);
        // The chooser's answer was never set, so it counts as cancelled. The call returns false
        // just as a failure does; the difference for the user is that no toast appears.
        QVERIFY(!transfer.exportSettings(nullptr, *m_store->getGameInfo(101), {&kill}));
        QCOMPARE(chooser.asked.size(), 3);
        QVERIFY(!getAppToast());
    }

    void failedExportKeepsTheOldFile()
    {
        AnsweringChooser chooser;
        chooser.answer = path(QStringLiteral("existing.kivog"));
        QVERIFY(KivTest::writeFile(chooser.answer, "old"));
        TestRow kill(QStringLiteral("kill"), QStringLiteral("red"), true);
        KivOverwolfGameEventTransfer transfer(m_store.get(), &chooser);
        // Declared outside the block so that it outlives the limit, and set to true so that the
        // check below passes only if the export really returned false.
        bool exported = true;
        {
            // The limit object lives for the export call alone. The file is read and the toast
            // checked after it is gone, so neither is affected by it.
            KivTest::FileSizeLimit limit(64);
            exported = transfer.exportSettings(nullptr, *m_store->getGameInfo(101), {&kill});
        }
        QVERIFY(!exported);
        // The earlier content has to survive whole: a failed write may neither empty the file nor
        // leave a part of the new one.
        QCOMPARE(KivTest::readFile(chooser.answer), QByteArray("old"));
        QCOMPARE(toastText(), QStringLiteral("导出失败"));
    }

    void import_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QStringList>("rows");
        // The states import() gives its three rows before the transfer runs. They have to be kept
        // in step with the rows created there, or cases that change nothing would fail.
        const QStringList untouched{"kill|red|0", "death|blue|1", "victory|flow|1"};
        // The file names kill, death and an added bomb. No row exists for bomb, so it is skipped;
        // victory is not in the file and keeps its state; death already has blue and only loses
        // its check mark. ValidFile is copied first because replace() works in place.
        QTest::newRow("imported")
            << QByteArray(ValidFile).replace("</events>", eventXml("bomb", "blue", "TRUE").toUtf8() + "</events>")
            << int(KivOverwolfGameEventTransfer::ImportResult::Imported) << "导入成功"
            << QStringList{"kill|flow|1", "death|blue|0", "victory|flow|1"};
        // The file brings the description of the mode along, so the row can take an id the store
        // does not know. The store's tables stay as they were, which import() checks for each
        // case.
        QTest::newRow("mode the store lacks is taken over")
            << kivog("101", eventXml("kill", "custom", "FALSE"), modeXml("custom", "Custom", "mode_custom"))
            << int(KivOverwolfGameEventTransfer::ImportResult::Imported) << "导入成功"
            << QStringList{"kill|custom|0", "death|blue|1", "victory|flow|1"};
        // Counts as imported, success toast included, although the only event cannot be applied
        // and no row changes.
        QTest::newRow("events naming missing modes") << kivog("101", eventXml("kill", "nowhere", "TRUE"), modeXml("flow", "Flow"))
                                                     << int(KivOverwolfGameEventTransfer::ImportResult::Imported)
                                                     << "导入成功" << untouched;
        QTest::newRow("another game") << QByteArray(ValidFile).replace("gameid=\"101\"", "gameid=\"102\"")
                                      << int(KivOverwolfGameEventTransfer::ImportResult::GameMismatch)
                                      << "游戏不匹配，导入失败，请检查后重试" << untouched;
        // Both ids are valid but would turn negative as signed 32-bit numbers. The expected result
        // is a mismatch and not a refusal, which shows that they are read as real ids and compared
        // with 101 in full.
        for (const char *id : {"2147483648", "4294967295"})
            QTest::newRow(id) << QByteArray(ValidFile).replace("gameid=\"101\"", QByteArray("gameid=\"") + id + '"')
                              << int(KivOverwolfGameEventTransfer::ImportResult::GameMismatch)
                              << "游戏不匹配，导入失败，请检查后重试" << untouched;
        QTest::newRow("not valid") << QByteArray("<Export gameid=\"101\"/>")
                                   << int(KivOverwolfGameEventTransfer::ImportResult::Refused)
                                   << "文件导入失败，请检查后重试" << untouched;
    }

    void import()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, result);
        QFETCH(QString, toast);
        QFETCH(QStringList, rows);
        AnsweringChooser chooser;
        chooser.answer = path(QStringLiteral("import.kivog"));
        QVERIFY(KivTest::writeFile(chooser.answer, content));
        TestRow kill(QStringLiteral("kill"), QStringLiteral("red"), false);
        TestRow death(QStringLiteral("death"), QStringLiteral("blue"), true);
        TestRow victory(QStringLiteral("victory"), QStringLiteral("flow"), true);
        // Taken before the transfer is even created, so the comparison at the end covers
        // everything it does to the database.
        const QStringList before = storeRows();

        KivOverwolfGameEventTransfer transfer(m_store.get(), &chooser);
        // The result is compared as int because the data table stores it that way, which saves
        // registering the enum as a meta type.
        QCOMPARE(int(transfer.importSettings(nullptr, 101, {&kill, &death, &victory})), result);
        QCOMPARE((QStringList{kill.state(), death.state(), victory.state()}), rows);
        QCOMPARE(toastText(), toast);
        // The middle entry is the start folder, passed as an empty string. Comparing the whole
        // list also proves that there was just one question, even when the import is refused.
        QCOMPARE(chooser.asked, (QStringList{"选择文件", QString(), "配置文件(*kivog)"}));
        // A row takes a mode only when it differs from its own.
        QCOMPARE(death.modeChanges, 0);
        QCOMPARE(storeRows(), before);
    }

    void importRefusesWithoutReading_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("result");
        QTest::newRow("cancelled") << QString() << int(KivOverwolfGameEventTransfer::ImportResult::Cancelled);
        QTest::newRow("a folder") << "." << int(KivOverwolfGameEventTransfer::ImportResult::Refused);
    }

    void importRefusesWithoutReading()
    {
        QFETCH(QString, answer);
        QFETCH(int, result);
        AnsweringChooser chooser;
        // The dot in the table stands for the test's temporary folder, an existing path that is
        // not a file; it is never passed on as a relative path.
        chooser.answer = answer == QLatin1String(".") ? m_dir.path() : answer;
        TestRow kill(QStringLiteral("kill"), QStringLiteral("red"), false);
        KivOverwolfGameEventTransfer transfer(m_store.get(), &chooser);
        QCOMPARE(int(transfer.importSettings(nullptr, 101, {&kill})), result);
        QCOMPARE(kill.state(), QStringLiteral("kill|red|0"));
        // Ties the toast to the answer: cancelling stays silent, while choosing a folder has to
        // show a message.
        QCOMPARE(toastText().isEmpty(), answer.isEmpty());
    }
};

int main(int argc, char **argv)
{
    // QApplication is named because the toast and the chooser's parent are widgets. The data
    // folder has to be settled before the tests start, since storeDbPath() and the store both work
    // below it.
    return KivTest::execWithPrivateDataHome<TestKivOgFile, QApplication>(argc, argv);
}

#include "tst_kivogfile.moc"
