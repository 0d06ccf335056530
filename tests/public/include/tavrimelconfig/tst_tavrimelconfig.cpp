/*
 * Checks how TavrimelConfig and its sections read, bound and save appsettings.kiv, and how the
 * first start flag and the log switch are kept in INI files. Before each test init() empties the
 * log capture and the Configs folder, and cleanup() releases the singleton, so settings read by
 * one test do not reach the next. Tests either copy a fixture and load it whole, or hand one XML
 * element to a single item through readItem(), and then compare values and logged warnings. The
 * user settings store is placed once for the whole run and keeps its content between tests, so for
 * it the slot order matters.
 */
#include "kiv3rdpartyinterfacessetting.h"
#include "kivappotasetting.h"
#include "kivdaemonserviceconfig.h"
#include "kivdesktopcapturerconfig.h"
#include "kivprocessdaemonconfig.h"
#include "logcapture.h"
#include "platform/kivusersettingsstore.h"
#include "qtcommonlib.h"
#include "tavrimelconfig.h"
#include "testfiles.h"

#include <QDomDocument>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace KivQtCommonLib;

namespace {

// Path that updateCheckUrl() appends when the settings name no api of their own. With no url
// either, it is the whole result.
const QString DefaultApi = QStringLiteral("/v1/appupgrade/r/withoutAuth/latestfileLumendesk");

// Gives the ProcessName attributes in document order. A node without the attribute adds an empty
// string instead of being passed over, so the list is as long as the node list.
QStringList processNames(const KivProcessDaemonConfig *config)
{
    QStringList names;
    const QDomNodeList nodes = config->processNodes();
    for (int i = 0; i < nodes.size(); ++i)
        names.append(nodes.at(i).toElement().attribute(QStringLiteral("ProcessName")));
    return names;
}

// Flattens the settings into a list so that one QCOMPARE covers all ten. The order is a contract:
// DefaultSamples and the index column of sampleBounds_data() count positions in it, so
// hue_partion_num has to stay at index 2.
QList<int> sampleValues(const KivDesktopSampleSettings &s)
{
    return {s.sample_interval_horizontal, s.sample_interval_vertical, s.hue_partion_num, s.valid_sample_percent,
            s.weight_red, s.sample_limit_alpha, s.sample_limit_sat, s.sample_limit_value, s.base_sat, s.base_value};
}

const QList<int> DefaultSamples{2, 2, 12, 80, 3, 10, 25, 25, 20, 20};

// Hands one element to an item the way a settings file does.
void readItem(BaseXmlConfigItem &item, const QString &elementXml)
{
    // readFromParent() is given the parent, not the item's own element, so the text is wrapped in
    // a root. A failed QVERIFY marks the test as failed but returns from this helper alone; the
    // calling test goes on.
    QDomDocument document;
    QVERIFY(document.setContent(QStringLiteral("<root>%1</root>").arg(elementXml)));
    item.readFromParent(document.documentElement());
}

} // namespace

// Qt Test runs these slots in declaration order, with init() before and cleanup() after each test
// and each data row. logSwitchIsReadOnce() has to stay ahead of the other tests that store
// enableLog, as it expects that key to be unset.
class TestTavrimelConfig : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void configDirIsBesideTheResources();
    void fixtureValues();
    void missingAndEmptyFilesGiveDefaults_data();
    void missingAndEmptyFilesGiveDefaults();
    void sampleBounds_data();
    void sampleBounds();
    void captureRateBounds_data();
    void captureRateBounds();
    void rectTemplateValues_data();
    void rectTemplateValues();
    void updateCheckUrl_data();
    void updateCheckUrl();
    void singletonReadsOnce();
    void savedSettingsReadBack();
    void shippedSettingsLoadCleanly();
    void logSwitchIsReadOnce();
    void firstStartFlag();
    void firstStartFlagMovesWhenFolderUnwritable();
    void iniEntriesThatAreNoFile_data();
    void iniEntriesThatAreNoFile();
    void iniLinkedElsewhere();

private:
    // Declared outside the slots section, otherwise Qt Test would take it for a test.
    void useFixture(const QString &fixture);

    // Collects log lines by level. As init() clears it, a test can count warnings and be sure they
    // are its own.
    LogCapture m_log;
    // Holds the Configs folder, the user settings and the link targets. It is deleted with its
    // content when the test object goes.
    QTemporaryDir m_dir;
    QString m_configs;
};

void TestTavrimelConfig::initTestCase()
{
    // Makes QStandardPaths answer with separate test folders, so a run does not touch the settings
    // of the person who starts it. It has to come before code that asks for such a path.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    QVERIFY(m_log.start());
    m_configs = m_dir.filePath(QStringLiteral("Configs"));
    // Set once and not reset by init(). What a test stores under this folder is still there for
    // the next one.
    KivUserSettingsStore::setBaseFolder(m_dir.filePath(QStringLiteral("user")));
}

void TestTavrimelConfig::init()
{
    m_log.clear();
    QDir(m_configs).removeRecursively();
    QVERIFY(QDir().mkpath(m_configs));
    // Set again each time because some tests point the path elsewhere: at the default, at the
    // shipped settings or at a folder that does not exist.
    TavrimelConfig::setConfigDirPath(m_configs);
}

void TestTavrimelConfig::cleanup()
{
    // Runs after a failed test as well. Without it the next getInstance() would hand out the
    // configuration that an earlier test had loaded.
    TavrimelConfig::releaseInstance();
}

// Puts a fixture in place under the one name that is loaded, whatever the fixture itself is
// called. QFile::copy() does not overwrite, so a second call in the same test would fail.
void TestTavrimelConfig::useFixture(const QString &fixture)
{
    QVERIFY(QFile::copy(QStringLiteral(KIV_CONFIG_FIXTURES "/") + fixture,
                        pathCombine(m_configs, QStringLiteral("appsettings.kiv"))));
}

void TestTavrimelConfig::configDirIsBesideTheResources()
{
    // An empty path brings back the default, the Configs folder in the application's resources.
    // init() undoes this before the next test.
    TavrimelConfig::setConfigDirPath(QString());
    QCOMPARE(TavrimelConfig::configDirPath(), pathCombine(getAppResourcesPath(), QStringLiteral("Configs")));
}

void TestTavrimelConfig::fixtureValues()
{
    useFixture(QStringLiteral("appsettings.kiv"));
    // A local object, apart from the singleton, so getInstance() and its rule of reading once play
    // no part here.
    TavrimelConfig config;
    QVERIFY(config.load());

    const KivDaemonServiceConfig *daemon = config.daemonServiceConfig();
    QCOMPARE(daemon->webServerConfig()->serverPort(), 8080);
    QVERIFY(daemon->webServerConfig()->isSecureMode());
    QCOMPARE(daemon->tcpServerConfig()->serverPort(), 0);
    QCOMPARE(daemon->chromaConfig()->zeroMode(), int(KivDaemonChromaConfig::ZeroIgnore));

    QCOMPARE(processNames(config.processDaemonConfig()),
             QStringList({QStringLiteral("KivDaemonService"), QStringLiteral("KivDesktopCapturer")}));

    const Kiv3rdpartyInterfacesSetting *plugins = config.thirdPartyInterfacesSetting();
    QCOMPARE(plugins->interfaces().size(), 4);
    const Kiv3rdPartyInterfaceInfo *chroma = plugins->findInterface(8);
    QVERIFY(chroma);
    QCOMPARE(chroma->name, QStringLiteral("KivChroma"));
    QCOMPARE(chroma->title, QStringLiteral("Chroma"));
    QCOMPARE(chroma->icon, QStringLiteral("chroma.png"));
    QCOMPARE(chroma->shortcut, QStringLiteral("chroma_card.png"));
    QCOMPARE(chroma->cover_logo, QStringLiteral("chroma_cover.png"));
    QCOMPARE(chroma->url, QStringLiteral("https://example.invalid/chroma"));
    QCOMPARE(plugins->findInterface(32)->name, QStringLiteral("KivOverwolf"));
    // Id 0 is a normal key: an entry that carries it is found like the others, while the unknown
    // id 64 below gives null.
    QCOMPARE(plugins->findInterface(0)->name, QStringLiteral("Broken"));
    QVERIFY(!plugins->findInterface(64));

    const KivDesktopCapturerConfig *capturer = config.desktopCapturerConfig();
    // Differs from DefaultSamples at positions 0, 1, 2, 4 and 9. The other five, such as 80 at
    // position 3, equal the default, so this comparison does not tell whether they were read or
    // left alone.
    QCOMPARE(sampleValues(capturer->sampleSettings()), QList<int>({1, 5, 3, 80, 1, 10, 25, 25, 20, 30}));

    const QList<KivDesktopRectTemplate> &templates = capturer->rectTemplates();
    QCOMPARE(templates.size(), 3);
    // The name is kept with its blanks and not trimmed. The warnings checked at the end quote it
    // the same way.
    QCOMPARE(templates.at(0).name, QStringLiteral(" Edges "));
    QVERIFY(templates.at(0).isDefault);
    QCOMPARE(templates.at(0).rects, QList<QRect>({QRect(10, 20, 30, 40)}));
    QCOMPARE(templates.at(1).name, QStringLiteral("Halves"));
    QVERIFY(!templates.at(1).isDefault);
    QCOMPARE(templates.at(1).rects.size(), 2);
    // A template without rectangles still has its place in the list.
    QVERIFY(templates.at(2).rects.isEmpty());

    QCOMPARE(capturer->captureRates().keys(), QList<int>({1, 2}));
    QCOMPARE(capturer->captureRate(1).captureInterval, 50);
    QCOMPARE(capturer->captureRate(1).transferInterval, 75);
    QCOMPARE(capturer->captureRate(2).captureInterval, 50);
    QCOMPARE(capturer->captureRate(2).transferInterval, 50);
    // A type with no entry yields a fallback instead of an error: its type is -1, by which a
    // caller can tell it from a real rate, and its capture interval is 300.
    QCOMPARE(capturer->captureRate(3).type, -1);
    QCOMPARE(capturer->captureRate(3).captureInterval, 300);

    QCOMPARE(config.otaSetting()->url(), QStringLiteral("https://updates.example.invalid/"));
    // One slash at the end of the url is dropped before the path is added, as DefaultApi brings
    // its own. url() itself still returns the text with the slash.
    QCOMPARE(config.otaSetting()->updateCheckUrl(), QStringLiteral("https://updates.example.invalid") + DefaultApi);
    // Only the two dropped rectangles are told.
    const QStringList warnings = m_log.lines(QtLog::LevelWarn);
    QCOMPARE(warnings.size(), 2);
    QVERIFY2(warnings.at(0).contains(QStringLiteral("[ Edges ] DesktopRect[x=0 y=0 width=0 height=100]: width")),
             qPrintable(warnings.at(0)));
    // Two values of this rectangle are out of range, x=-1 and height=-2. The warning names x, the
    // first in the order x, y, width, height.
    QVERIFY2(warnings.at(1).contains(QStringLiteral("[ Edges ] DesktopRect[x=-1 y=5 width=50 height=-2]: x")),
             qPrintable(warnings.at(1)));
}

void TestTavrimelConfig::missingAndEmptyFilesGiveDefaults_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("loads");
    QTest::newRow("empty") << QStringLiteral("empty-appsettings.kiv") << true;
    // An empty fixture name means that no file is copied, so load() finds nothing in the folder
    // that init() has just made.
    QTest::newRow("missing") << QString() << false;
}

void TestTavrimelConfig::missingAndEmptyFilesGiveDefaults()
{
    QFETCH(QString, fixture);
    QFETCH(bool, loads);
    if (!fixture.isEmpty())
        useFixture(fixture);
    TavrimelConfig config;
    // The result tells a missing file from an empty one, but the values below are the same in both
    // cases. Callers can use the sections even after load() has returned false.
    QCOMPARE(config.load(), loads);
    QCOMPARE(config.daemonServiceConfig()->webServerConfig()->serverPort(), 0);
    QVERIFY(!config.daemonServiceConfig()->webServerConfig()->isSecureMode());
    QCOMPARE(config.daemonServiceConfig()->tcpServerConfig()->serverPort(), 0);
    QCOMPARE(config.daemonServiceConfig()->chromaConfig()->zeroMode(), 0);
    QCOMPARE(config.processDaemonConfig()->processNodes().size(), 0);
    QVERIFY(config.thirdPartyInterfacesSetting()->interfaces().isEmpty());
    QCOMPARE(sampleValues(config.desktopCapturerConfig()->sampleSettings()), DefaultSamples);
    QVERIFY(config.desktopCapturerConfig()->rectTemplates().isEmpty());
    QVERIFY(config.desktopCapturerConfig()->captureRates().isEmpty());
    QVERIFY(config.otaSetting()->url().isEmpty());
    QCOMPARE(config.otaSetting()->updateCheckUrl(), DefaultApi);
}

void TestTavrimelConfig::sampleBounds_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("text");
    // Position of the attribute in sampleValues(). It must be kept in step with that list by hand.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("expected");
    // Numbers below the lower bound are raised to it: 1 and 0 both become 3.
    QTest::newRow("hue 1") << QStringLiteral("hue_partion_num") << QStringLiteral("1") << 2 << 3;
    QTest::newRow("hue 0") << QStringLiteral("hue_partion_num") << QStringLiteral("0") << 2 << 3;
    // Text that is no number leaves the default of 12 and is not treated as 0, which would have
    // given 3.
    QTest::newRow("hue text keeps") << QStringLiteral("hue_partion_num") << QStringLiteral("many") << 2 << 12;
    QTest::newRow("hue 24") << QStringLiteral("hue_partion_num") << QStringLiteral("24") << 2 << 24;
    QTest::newRow("vertical 0") << QStringLiteral("sample_interval_vertical") << QStringLiteral("0") << 1 << 1;
    QTest::newRow("vertical 2") << QStringLiteral("sample_interval_vertical") << QStringLiteral("2") << 1 << 2;
    QTest::newRow("vertical 5") << QStringLiteral("sample_interval_vertical") << QStringLiteral("5") << 1 << 5;
    QTest::newRow("weight_red 0") << QStringLiteral("weight_red") << QStringLiteral("0") << 4 << 1;
    // This value has no lower bound, so 0 stays 0. It is still held to 100 at the top, as the row
    // for 101 shows.
    QTest::newRow("percent 0 unbounded") << QStringLiteral("valid_sample_percent") << QStringLiteral("0") << 3 << 0;
    // Highest values: what the sampling can use.
    QTest::newRow("hue 360") << QStringLiteral("hue_partion_num") << QStringLiteral("360") << 2 << 360;
    QTest::newRow("hue 361") << QStringLiteral("hue_partion_num") << QStringLiteral("361") << 2 << 360;
    QTest::newRow("hue 400") << QStringLiteral("hue_partion_num") << QStringLiteral("400") << 2 << 360;
    QTest::newRow("hue 2^31-1") << QStringLiteral("hue_partion_num") << QStringLiteral("2147483647") << 2 << 360;
    // One more than an int can hold, so it counts as unreadable and the default stays. The row
    // before it still fits an int and is lowered to 360.
    QTest::newRow("hue 2^31 keeps") << QStringLiteral("hue_partion_num") << QStringLiteral("2147483648") << 2 << 12;
    QTest::newRow("horizontal 40000") << QStringLiteral("sample_interval_horizontal") << QStringLiteral("40000") << 0
                                      << 32767;
    QTest::newRow("vertical 2^31-1") << QStringLiteral("sample_interval_vertical") << QStringLiteral("2147483647") << 1
                                     << 32767;
    QTest::newRow("percent 101") << QStringLiteral("valid_sample_percent") << QStringLiteral("101") << 3 << 100;
    QTest::newRow("weight_red 2^31-1") << QStringLiteral("weight_red") << QStringLiteral("2147483647") << 4 << 100;
    QTest::newRow("base_sat 8421505") << QStringLiteral("base_sat") << QStringLiteral("8421505") << 8 << 100;
    QTest::newRow("base_value 101") << QStringLiteral("base_value") << QStringLiteral("101") << 9 << 100;
    // Nothing caps this one: the largest int comes through unchanged, and no warning is expected.
    QTest::newRow("limit unbounded") << QStringLiteral("sample_limit_sat") << QStringLiteral("2147483647") << 6
                                     << 2147483647;
}

void TestTavrimelConfig::sampleBounds()
{
    QFETCH(QString, attribute);
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(int, expected);
    KivDesktopCapturerConfig config;
    readItem(config, QStringLiteral("<KivDesktopCapturer><DesktopCaptuer %1=\"%2\"/></KivDesktopCapturer>").arg(attribute, text));
    // Starts from all the defaults and changes one position, so a value that slips into the wrong
    // setting fails the comparison too.
    QList<int> values = DefaultSamples;
    values[index] = expected;
    QCOMPARE(sampleValues(config.sampleSettings()), values);
    // Tells whether a warning is due. 400 for the hue is above 360, and 360 is not the default, so
    // yes. 2147483648 is above the 12 it ends as, but 12 is the default, so it was ignored, not
    // lowered. Raised values, such as 0 to 3, are silent. The text is read as 64 bits because that
    // row does not fit an int.
    const bool lowered = text.toLongLong() > expected && expected != DefaultSamples.at(index);
    // Compares in both directions: the line must be there when the value was lowered and absent
    // otherwise. The second %3 is filled by the same arg() call, giving "hue_partion_num[400]
    // beyond 360, 360 taken".
    QCOMPARE(m_log.lines(QtLog::LevelWarn).join(QLatin1Char('\n')).contains(
                 QStringLiteral("DesktopCaptuer %1[%2] beyond %3, %3 taken").arg(attribute, text).arg(expected)),
             lowered);
}

void TestTavrimelConfig::captureRateBounds_data()
{
    QTest::addColumn<QString>("interval");
    QTest::addColumn<int>("expected");
    // 50 is the shortest interval. Smaller numbers, zero or negative included, are raised to it,
    // and larger ones such as 75 pass through.
    QTest::newRow("20") << QStringLiteral("20") << 50;
    QTest::newRow("50") << QStringLiteral("50") << 50;
    QTest::newRow("75") << QStringLiteral("75") << 75;
    QTest::newRow("-10") << QStringLiteral("-10") << 50;
    // Unreadable text also ends at 50, not at the 300 that captureRate() reports for a type it
    // does not have.
    QTest::newRow("unreadable") << QStringLiteral("soon") << 50;
}

void TestTavrimelConfig::captureRateBounds()
{
    QFETCH(QString, interval);
    QFETCH(int, expected);
    KivDesktopCapturerConfig config;
    // The type is -2 because -1 is what captureRate() returns when nothing matches, so getting -2
    // back proves that the entry was stored. Both intervals are filled from the same %1.
    readItem(config, QStringLiteral("<KivDesktopCapturer><DesktopCaptureRates>"
                                    "<DesktopCaptureRate type=\"-2\" captureInterval=\"%1\" transferInterval=\"%1\"/>"
                                    "</DesktopCaptureRates></KivDesktopCapturer>")
                         .arg(interval));
    QCOMPARE(config.captureRate(-2).type, -2);
    QCOMPARE(config.captureRate(-2).captureInterval, expected);
    QCOMPARE(config.captureRate(-2).transferInterval, expected);
}

void TestTavrimelConfig::rectTemplateValues_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QList<QRect>>("kept");
    // An empty text means that no warning at all may be logged. Otherwise it is the end of the one
    // line expected, starting with the values as they were written.
    QTest::addColumn<QString>("warning");
    const QList<QRect> none;
    QTest::newRow("within") << QStringLiteral("x=\"10\" y=\"20\" width=\"30\" height=\"40\"")
                            << QList<QRect>{QRect(10, 20, 30, 40)} << QString();
    // The bounds are inclusive: a position may be 0 and a size may be 100.
    QTest::newRow("whole screen") << QStringLiteral("x=\"0\" y=\"0\" width=\"100\" height=\"100\"")
                                  << QList<QRect>{QRect(0, 0, 100, 100)} << QString();
    // A position that is left out counts as 0. A size that is left out has no such default and
    // drops the rectangle, as the row without a height shows.
    QTest::newRow("no position") << QStringLiteral("width=\"5\" height=\"5\"") << QList<QRect>{QRect(0, 0, 5, 5)}
                                 << QString();
    QTest::newRow("width -5") << QStringLiteral("x=\"1\" y=\"1\" width=\"-5\" height=\"5\"") << none
                              << QStringLiteral("[x=1 y=1 width=-5 height=5]: width not from 1 to 100, dropped");
    QTest::newRow("width 0") << QStringLiteral("x=\"1\" y=\"1\" width=\"0\" height=\"5\"") << none
                             << QStringLiteral("[x=1 y=1 width=0 height=5]: width not from 1 to 100, dropped");
    QTest::newRow("no height") << QStringLiteral("x=\"1\" y=\"1\" width=\"5\"") << none
                               << QStringLiteral("[x=1 y=1 width=5 height=]: height not from 1 to 100, dropped");
    // Too large for an int. It is refused like any other value out of range, and the warning
    // quotes the original digits, not a converted number.
    QTest::newRow("x 99999999999") << QStringLiteral("x=\"99999999999\" y=\"0\" width=\"10\" height=\"10\"") << none
                                   << QStringLiteral("[x=99999999999 y=0 width=10 height=10]: x not from 0 to 100, dropped");
    QTest::newRow("x 2^31-1") << QStringLiteral("x=\"2147483647\" y=\"0\" width=\"1\" height=\"10\"") << none
                              << QStringLiteral("[x=2147483647 y=0 width=1 height=10]: x not from 0 to 100, dropped");
    QTest::newRow("y 101") << QStringLiteral("x=\"0\" y=\"101\" width=\"1\" height=\"10\"") << none
                           << QStringLiteral("[x=0 y=101 width=1 height=10]: y not from 0 to 100, dropped");
    QTest::newRow("height text") << QStringLiteral("x=\"0\" y=\"0\" width=\"1\" height=\"tall\"") << none
                                 << QStringLiteral("[x=0 y=0 width=1 height=tall]: height not from 1 to 100, dropped");
}

// Each rectangle value is a percent of the screen: one out of range, or no number, drops the
// rectangle with a warning naming its template and its values; the template stays.
void TestTavrimelConfig::rectTemplateValues()
{
    QFETCH(QString, attributes);
    QFETCH(QList<QRect>, kept);
    QFETCH(QString, warning);
    KivDesktopCapturerConfig config;
    readItem(config, QStringLiteral("<KivDesktopCapturer><DesktopRectTemplates><DesktopRectTemplate name=\"Edge\">"
                                    "<DesktopRect %1/></DesktopRectTemplate></DesktopRectTemplates></KivDesktopCapturer>")
                         .arg(attributes));
    // The template stays in the list even when its single rectangle is dropped.
    QCOMPARE(config.rectTemplates().size(), 1);
    QCOMPARE(config.rectTemplates().at(0).rects, kept);
    const QStringList warnings = m_log.lines(QtLog::LevelWarn);
    // For accepted rectangles the test ends here, after making sure that nothing was logged.
    if (warning.isEmpty()) {
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
        return;
    }
    QCOMPARE(warnings.size(), 1);
    // Joins the fixed start of the message with the row's text, so the whole line, with template
    // name, values and reason, is compared as one piece.
    QVERIFY2(warnings.at(0).contains(QStringLiteral("DesktopRectTemplate[Edge] DesktopRect") + warning),
             qPrintable(warnings.at(0)));
}

void TestTavrimelConfig::updateCheckUrl_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("padded with slash") << QStringLiteral("url=\" http://h.invalid/a/ \"") << QStringLiteral("http://h.invalid/a") + DefaultApi;
    // One slash is removed, not all of them. The one left over stands in front of the slash of
    // DefaultApi, so the result holds two in a row.
    QTest::newRow("two slashes lose one") << QStringLiteral("url=\"http://h.invalid//\"") << QStringLiteral("http://h.invalid/") + DefaultApi;
    QTest::newRow("own api") << QStringLiteral("url=\"http://h.invalid\" api=\" /check \"") << QStringLiteral("http://h.invalid/check");
    // An api made of blanks is trimmed to nothing and then counts as not given.
    QTest::newRow("blank api keeps default") << QStringLiteral("url=\"http://h.invalid\" api=\"  \"") << QStringLiteral("http://h.invalid") + DefaultApi;
    // The two parts are joined as they are. The url has lost its last slash and the api brings
    // none, so the host name runs straight into the word.
    QTest::newRow("api without separator") << QStringLiteral("url=\"http://h.invalid/\" api=\"check\"") << QStringLiteral("http://h.invalidcheck");
    QTest::newRow("nothing") << QString() << DefaultApi;
}

void TestTavrimelConfig::updateCheckUrl()
{
    QFETCH(QString, attributes);
    QFETCH(QString, expected);
    KivAppOtaSetting setting;
    readItem(setting, QStringLiteral("<KivAppOtaSetting %1/>").arg(attributes));
    QCOMPARE(setting.updateCheckUrl(), expected);
}

void TestTavrimelConfig::singletonReadsOnce()
{
    // The folder is still empty here, so the instance is made without a file. It is usable all the
    // same and holds no templates.
    TavrimelConfig *first = TavrimelConfig::getInstance();
    QVERIFY(first);
    QVERIFY(first->desktopCapturerConfig()->rectTemplates().isEmpty());

    useFixture(QStringLiteral("appsettings.kiv"));
    // Returns true for the instance that already exists, but does not read the file that has
    // arrived since: the pointer is the same and the templates are still empty.
    QVERIFY(TavrimelConfig::loadInstance());
    QCOMPARE(TavrimelConfig::getInstance(), first);
    QVERIFY(first->desktopCapturerConfig()->rectTemplates().isEmpty());
    QCOMPARE(TavrimelConfig::instanceProcessDaemonConfig(), first->processDaemonConfig());

    // Releasing is what makes the next call read the file. The pointer in first is not used after
    // this point, since its instance is gone.
    TavrimelConfig::releaseInstance();
    QVERIFY(TavrimelConfig::loadInstance());
    QCOMPARE(TavrimelConfig::getInstance()->desktopCapturerConfig()->rectTemplates().size(), 3);

    TavrimelConfig::releaseInstance();
    QFile::remove(pathCombine(m_configs, QStringLiteral("appsettings.kiv")));
    // The result reports that there was no file, yet an instance with default values exists
    // afterwards, so getInstance() does not return null.
    QVERIFY(!TavrimelConfig::loadInstance());
    QVERIFY(TavrimelConfig::getInstance());
}

void TestTavrimelConfig::savedSettingsReadBack()
{
    useFixture(QStringLiteral("appsettings.kiv"));
    {
        // Lives in its own block, so the object that saved is destroyed before the file is
        // examined and loaded again.
        TavrimelConfig config;
        QVERIFY(config.load());
        QVERIFY(config.save());
    }
    QFile file(pathCombine(m_configs, QStringLiteral("appsettings.kiv")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    QVERIFY(document.setContent(&file));
    const QDomElement root = document.documentElement();
    QCOMPARE(root.tagName(), QStringLiteral("Export"));
    QStringList comments;
    // Looks at the direct children of the root alone, in document order. The saved file has one
    // comment for each of the five sections, and their text and order are part of what is checked.
    for (QDomNode node = root.firstChild(); !node.isNull(); node = node.nextSibling()) {
        if (node.isComment())
            comments.append(node.nodeValue());
    }
    QCOMPARE(comments, QStringList({QStringLiteral("KivDaemon backend configuration"), QStringLiteral("KivProcessList"),
                                    QStringLiteral("support 3rdParty Interfaces"),
                                    QStringLiteral("KivDesktopCapturer configuration"), QStringLiteral("ota setting")}));

    TavrimelConfig back;
    QVERIFY(back.load());
    QCOMPARE(processNames(back.processDaemonConfig()),
             QStringList({QStringLiteral("KivDaemonService"), QStringLiteral("KivDesktopCapturer")}));
    // An attribute besides ProcessName must survive the save as well, so the process entries are
    // not cut down to their names.
    QCOMPARE(back.processDaemonConfig()->processNodes().at(1).toElement().attribute(QStringLiteral("ServiceName")),
             QStringLiteral("capturer"));
    QCOMPARE(back.daemonServiceConfig()->chromaConfig()->zeroMode(), 0);
}

void TestTavrimelConfig::shippedSettingsLoadCleanly()
{
    // Points at the real settings folder, not at a copy. This test must not call save(), which
    // would write there.
    TavrimelConfig::setConfigDirPath(QStringLiteral(KIV_SHIPPED_CONFIGS));
    TavrimelConfig config;
    QVERIFY(config.load());
    // A lowered sample value or a dropped rectangle would log a warning, so an empty list shows
    // that the shipped values were taken as written.
    QVERIFY2(m_log.lines(QtLog::LevelWarn).isEmpty(), qPrintable(m_log.lines(QtLog::LevelWarn).join('\n')));

    const QStringList names = processNames(config.processDaemonConfig());
    QCOMPARE(names.size(), 2);
    QVERIFY(names.contains(QStringLiteral("KivDaemonService")));
    QVERIFY(names.contains(QStringLiteral("KivDesktopCapturer")));
    const QDomNodeList nodes = config.processDaemonConfig()->processNodes();
    for (int i = 0; i < nodes.size(); ++i)
        QVERIFY(!BaseXmlConfigItem::isTrueText(nodes.at(i).toElement().attribute(QStringLiteral("IsService"))));

    const int port = config.daemonServiceConfig()->tcpServerConfig()->serverPort();
    QVERIFY(port > 0 && port < 65536);
    // The shipped values equal the built-in ones, so sampling works the same if the file is
    // missing. Changing one of the two means changing the other.
    QCOMPARE(sampleValues(config.desktopCapturerConfig()->sampleSettings()), DefaultSamples);

    const QList<KivDesktopRectTemplate> &templates = config.desktopCapturerConfig()->rectTemplates();
    QVERIFY(!templates.isEmpty());
    int defaults = 0;
    for (const KivDesktopRectTemplate &rectTemplate : templates) {
        defaults += rectTemplate.isDefault ? 1 : 0;
        QVERIFY(!rectTemplate.rects.isEmpty());
        // Rectangles are named by one character per screen slot: at most six per template.
        QVERIFY(rectTemplate.rects.size() <= 6);
        // Looks at position and size together, which the range of a single value does not cover:
        // x=50 with width=50 ends at 99 and fits, x=60 with width=50 ends at 109 and does not.
        for (const QRect &rect : rectTemplate.rects)
            QVERIFY(QRect(0, 0, 100, 100).contains(rect));
    }
    // Exactly one template may be marked as the default; none or two would both fail.
    QCOMPARE(defaults, 1);
    QCOMPARE(config.desktopCapturerConfig()->captureRates().keys(), QList<int>({1, 2, 3}));
    QVERIFY(config.otaSetting()->url().isEmpty());
}

void TestTavrimelConfig::logSwitchIsReadOnce()
{
    // The key must not have been stored before, which holds because this slot comes before the
    // others that write it.
    QVERIFY(KivUserSettingsStore::value(QStringLiteral("enableLog")).isEmpty());
    QVERIFY(KivUserSettingsStore::setValue(QStringLiteral("enableLog"), QStringLiteral("1")));
    QVERIFY(QFile::exists(m_dir.filePath(QStringLiteral("user/Tavrimel/TavrimelHub.ini"))));
    // The value is stored before this call, because the answer is kept from then on. The change to
    // 0 made straight in the store below therefore has no effect on it.
    QVERIFY(TavrimelConfig::isLogEnabled());

    QVERIFY(KivUserSettingsStore::setValue(QStringLiteral("enableLog"), QStringLiteral("0")));
    QVERIFY(TavrimelConfig::isLogEnabled());

    TavrimelConfig::setLogEnabled(false);
    QVERIFY(!TavrimelConfig::isLogEnabled());
    QCOMPARE(KivUserSettingsStore::value(QStringLiteral("enableLog")), QStringLiteral("0"));
    // The store already held 0 when the switch was turned off, so it is this step back to 1 that
    // proves that setLogEnabled() writes the store as well as the kept answer.
    TavrimelConfig::setLogEnabled(true);
    QVERIFY(TavrimelConfig::isLogEnabled());
    QCOMPARE(KivUserSettingsStore::value(QStringLiteral("enableLog")), QStringLiteral("1"));
}

void TestTavrimelConfig::firstStartFlag()
{
    const QString ini = pathCombine(m_configs, QStringLiteral("settings.ini"));
    QCOMPARE(TavrimelConfig::firstStartFilePath(), ini);
    // No settings.ini exists yet, and that counts as the first start.
    QVERIFY(TavrimelConfig::isFirstStart());

    TavrimelConfig::setFirstStart(false);
    QVERIFY(!TavrimelConfig::isFirstStart());
    TavrimelConfig::setFirstStart(true);
    QVERIFY(TavrimelConfig::isFirstStart());
    // Read with a QSettings of its own to fix the stored form, key firststart in group appsetting
    // as the number 1.
    QCOMPARE(QSettings(ini, QSettings::IniFormat).value(QStringLiteral("appsetting/firststart")).toInt(), 1);

    {
        // The block matters: QSettings writes pending changes when it is destroyed, so the file is
        // up to date before the flag is read below.
        QSettings other(ini, QSettings::IniFormat);
        other.remove(QStringLiteral("appsetting/firststart"));
        other.setValue(QStringLiteral("appsetting/other"), 1);
    }
    // A file without the key means that this is not the first start, unlike a missing file. The
    // other key is stored so that the file still has content.
    QVERIFY(!TavrimelConfig::isFirstStart());
}

void TestTavrimelConfig::firstStartFlagMovesWhenFolderUnwritable()
{
    // The folder is not created by naming it. As it cannot take the file, the path moves to the
    // application data folder.
    TavrimelConfig::setConfigDirPath(m_dir.filePath(QStringLiteral("not-created/Configs")));
    QCOMPARE(TavrimelConfig::firstStartFilePath(), pathCombine(getAppDataPath(), QStringLiteral("settings.ini")));
}

void TestTavrimelConfig::iniEntriesThatAreNoFile_data()
{
    QTest::addColumn<bool>("userStore");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("kind");
    // Two kinds of entry, two places for it and two stores give eight rows. The suffix .lock
    // stands for the lock file that QSettings uses beside an INI file.
    for (const QString &kind : {QStringLiteral("pipe"), QStringLiteral("folder")}) {
        for (const QString &suffix : {QString(), QStringLiteral(".lock")}) {
            QTest::addRow("user settings%s, %s", qPrintable(suffix), qPrintable(kind)) << true << suffix << kind;
            QTest::addRow("first start%s, %s", qPrintable(suffix), qPrintable(kind)) << false << suffix << kind;
        }
    }
}

// Where an INI file or its lock should be, an entry that is no file is neither read nor saved
// over, at once, with a log line: Qt would wait on a pipe there for good.
void TestTavrimelConfig::iniEntriesThatAreNoFile()
{
    QFETCH(bool, userStore);
    QFETCH(QString, suffix);
    QFETCH(QString, kind);
    const QString file = userStore ? KivUserSettingsStore::filePath() : TavrimelConfig::firstStartFilePath();
    const QString entry = file + suffix;
    // Removes an INI file left by an earlier test, mainly in the user store, which init() does not
    // empty. It would block the entry to be made, or spoil the check that no file appears.
    QFile::remove(file);
    QVERIFY(KivTest::makeOtherEntry(entry, kind));
    const bool lockOnly = !suffix.isEmpty();
    // Opening a pipe for reading waits until someone writes to it, so the calls run inside this
    // helper. The checks in the lambda return from the lambda alone, and the test then goes on
    // below.
    QVERIFY(KivTest::returnsWithoutWriter(entry, [&] {
        if (userStore) {
            QVERIFY(KivUserSettingsStore::value(QStringLiteral("enableLog")).isEmpty());
            QVERIFY(!KivUserSettingsStore::setValue(QStringLiteral("enableLog"), QStringLiteral("1")));
            QVERIFY(KivUserSettingsStore::value(QStringLiteral("enableLog")).isEmpty());
        } else {
            // The flag is still set after the attempt to clear it, because the write was refused
            // and nothing was remembered in its place.
            QVERIFY(TavrimelConfig::isFirstStart());
            TavrimelConfig::setFirstStart(false);
            QVERIFY(TavrimelConfig::isFirstStart());
        }
    }));
    QVERIFY(QFileInfo::exists(entry) && !QFileInfo(entry).isFile());
    // With the plain suffix the entry itself sits at this path. With the lock blocked, the refused
    // save must not have left a new INI file behind.
    QCOMPARE(QFileInfo::exists(file), !lockOnly);
    QCOMPARE(m_log.count(QStringLiteral("not saved"), QtLog::LevelError), 1);
    const int notRead = m_log.count(QStringLiteral("not read"), QtLog::LevelWarn)
                        + m_log.count(QStringLiteral("not read"), QtLog::LevelError);
    // Two reads are made, one before and one after the write, and each logs one line when the INI
    // path is no file. With just the lock blocked the INI file is absent, so there is nothing to
    // refuse. The level may be warning or error, hence the sum.
    QCOMPARE(notRead, lockOnly ? 0 : 2);
    // Removed by hand because the user store outlives init(), and the next row needs the place
    // free. A folder needs rmdir(), as QFile::remove() deletes files.
    QVERIFY(kind == QLatin1String("pipe") ? QFile::remove(entry) : QDir().rmdir(entry));
}

// A link is looked at as what it leads to: a file is read through it as before, a pipe is not.
void TestTavrimelConfig::iniLinkedElsewhere()
{
    const QString file = KivUserSettingsStore::filePath();
    const QString kept = m_dir.filePath(QStringLiteral("elsewhere/TavrimelHub.ini"));
    QFile::remove(file);
    // QSettings keeps keys that belong to no group under [General], so this is the form in which
    // enableLog is looked up.
    QVERIFY(KivTest::writeFile(kept, "[General]\nenableLog=1\n"));
    QVERIFY(QFile::link(kept, file));
    QCOMPARE(KivUserSettingsStore::value(QStringLiteral("enableLog")), QStringLiteral("1"));
    // Removes the link and leaves its target, which frees the name for the second link.
    QVERIFY(QFile::remove(file));

    const QString pipe = m_dir.filePath(QStringLiteral("elsewhere/pipe.ini"));
    QVERIFY(KivTest::makeOtherEntry(pipe, QStringLiteral("pipe")));
    QVERIFY(QFile::link(pipe, file));
    QVERIFY(KivTest::returnsWithoutWriter(pipe, [] {
        QVERIFY(KivUserSettingsStore::value(QStringLiteral("enableLog")).isEmpty());
        QVERIFY(!KivUserSettingsStore::setValue(QStringLiteral("enableLog"), QStringLiteral("0")));
    }));
    // The refused write must leave the link as it was, not put a regular file in its place.
    QVERIFY(QFileInfo(file).isSymLink());
    QVERIFY(QFile::remove(file) && QFile::remove(pipe));
}

// Creates a core application without a display, so the test can also run where no screen is
// present. The moc file below is needed because the Q_OBJECT class is declared in this source
// file.
QTEST_GUILESS_MAIN(TestTavrimelConfig)
#include "tst_tavrimelconfig.moc"
