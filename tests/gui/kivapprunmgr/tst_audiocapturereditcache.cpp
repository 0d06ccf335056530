/*
 * Tests a cache of audio capture settings, which holds a mode, a chosen colour model and a colour
 * list for each light, plus one capture speed. The models are read from audiocapturermodels.kiv in
 * the folder that TavrimelConfig points at. Each test builds its own cache, calls loadModels() and
 * only then edits, comparing the dump() text and the number of saveCache signals. The config
 * folder and the language are shared by the whole process, so tests that switch the folder point
 * it back to the fixture, and cleanup() resets the language.
 */
#include "capturetestsupport.h"
#include "kivappcommon/kivappfunctions.h"
#include "kivapprunmgr/kivappaudiocapturereditcache.h"
#include "logcapture.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

using namespace TavrimelApp;
namespace pt = proto_tavrimel;

namespace {

constexpr int English = 1033;
constexpr int French = 1036;

// Each odd entry serves one check: "#zz" is no colour, the twelve-digit value is longer than a
// colour, m1 stands in both groups with different colours, and some names lack the language asked
// for.
const QByteArray FixtureModels = R"(<?xml version="1.0" encoding="utf-8"?>
<Models>
  <KivAudioCaptureModelGroup name="g1" en="Group one" fr="Groupe un">
    <KivAudioCaptureModel name="m1" en="Model one">
      <KivAudioCaptureRgb rgb="#FF0000"/>
      <KivAudioCaptureRgb rgb="#zz"/>
      <KivAudioCaptureRgb rgb="0x00ff00"/>
    </KivAudioCaptureModel>
    <KivAudioCaptureModel name="m2">
      <KivAudioCaptureRgb rgb="112233445566"/>
    </KivAudioCaptureModel>
  </KivAudioCaptureModelGroup>
  <KivAudioCaptureModelGroup name="g2" en="Group two">
    <KivAudioCaptureModel name="m1"><KivAudioCaptureRgb rgb="0000ff"/></KivAudioCaptureModel>
  </KivAudioCaptureModelGroup>
</Models>
)";

// "L:mode=3 g1/m1 ff0000,00ff00" for every record, by light id.
QString dump(const KivAppAudioCapturerEditCache &cache)
{
    QStringList records;
    for (const auto *data : cache.datas()) {
        QStringList rgbs;
        // Padding to six digits keeps leading zeros, so 0x0000FF prints as 0000ff.
        for (const int rgb : data->rgbList())
            rgbs << QStringLiteral("%1").arg(rgb, 6, 16, QLatin1Char('0'));
        // A light without a model prints both names and the colours as empty, which is why such
        // records end in "/ " with a blank.
        records << QStringLiteral("%1:mode=%2 %3/%4 %5")
                       .arg(data->deviceId())
                       .arg(data->captureMode())
                       .arg(data->rgbModelGroup(), data->rgbModel(), rgbs.join(QLatin1Char(',')));
    }
    return records.join(QLatin1Char(';'));
}

// Runs "mode L 3", "model L g1 m1", "ensure L", "remove L" and "speed 3" in order.
void runOperations(KivAppAudioCapturerEditCache &cache, const QStringList &operations)
{
    // Every operation must carry the arguments its word needs, as at() asserts on a missing one.
    // An unknown word fails the test but returns from this helper only.
    for (const QString &operation : operations) {
        const QStringList words = operation.split(QLatin1Char(' '));
        if (words.at(0) == QLatin1String("mode"))
            cache.setDeviceCapturerMode(words.at(1), words.at(2).toInt());
        else if (words.at(0) == QLatin1String("model"))
            cache.setDeviceRgbModel(words.at(1), words.at(2), words.at(3));
        else if (words.at(0) == QLatin1String("ensure"))
            cache.ensureDeviceCapturerData(words.at(1));
        else if (words.at(0) == QLatin1String("remove"))
            cache.removeDevice(words.at(1));
        else if (words.at(0) == QLatin1String("speed"))
            cache.setCaptureSpeed(words.at(1).toInt());
        else
            QFAIL(qPrintable(operation));
    }
}

} // namespace

class TestAudioCapturerEditCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs after every test and data row, so the French of one test does not reach the next.
    void cleanup() { initAppLang(English); }

    void shippedModelsLoadCleanlyInEveryLanguage();
    void fixtureModelsAndDisplayNames();
    void editsSaveOnlyRealChanges_data();
    void editsSaveOnlyRealChanges();
    void choosingTheHeldModelKeepsItsColours();
    void withoutModelsEnsureCreatesABareRecord();

private:
    LogCapture m_log;
    // The temporary folder goes away with this member, so it has to live as long as the config
    // path points at it.
    CaptureTest::ConfigFolder m_configs;
};

// No rectangle templates are needed here. The call is made because it also points TavrimelConfig
// at the folder that then receives the model file.
void TestAudioCapturerEditCache::initTestCase()
{
    QVERIFY(m_log.start());
    QVERIFY(m_configs.useTemplates(QString()));
    QVERIFY(m_configs.writeFile(QStringLiteral("audiocapturermodels.kiv"), FixtureModels));
}

// Counts the colour elements in the raw text of the shipped file and compares that with the
// colours loaded, so an entry dropped by the loader shows even if nothing was logged.
void TestAudioCapturerEditCache::shippedModelsLoadCleanlyInEveryLanguage()
{
    const QString shipped = QStringLiteral(KIV_SHIPPED_CONFIGS "/audiocapturermodels.kiv");
    const int colourElements = QString::fromUtf8(KivTest::readFile(shipped))
                                   .count(QRegularExpression(QStringLiteral("<KivAudioCaptureRgb ")));
    QVERIFY(colourElements > 0);
    KivQtCommonLib::TavrimelConfig::setConfigDirPath(QStringLiteral(KIV_SHIPPED_CONFIGS));
    for (const int langId : getAppLangIdList()) {
        initAppLang(langId);
        // Cleared for each language, so that a warning found below belongs to this load.
        m_log.clear();
        KivAppAudioCapturerEditCache cache;
        cache.loadModels();
        QCOMPARE(m_log.lines(QtLog::LevelWarn), QStringList());
        QVERIFY(!cache.modelsConfig().groups().empty());
        int colours = 0;
        for (const auto &group : cache.modelsConfig().groups()) {
            // Checks localName because displayName() gives the plain name when a translation is
            // absent and would hide the gap.
            QVERIFY2(!group->localName.isEmpty(), qPrintable(group->name + getAppLangCode(langId)));
            QVERIFY(!group->models.empty());
            for (const auto &model : group->models) {
                QVERIFY2(!model->localName.isEmpty(), qPrintable(model->name + getAppLangCode(langId)));
                QVERIFY(!model->rgbs.isEmpty());
                colours += model->rgbs.size();
            }
        }
        QCOMPARE(colours, colourElements);
    }
    KivQtCommonLib::TavrimelConfig::setConfigDirPath(m_configs.path());
}

void TestAudioCapturerEditCache::fixtureModelsAndDisplayNames()
{
    initAppLang(French);
    KivAppAudioCapturerEditCache cache;
    cache.loadModels();
    QCOMPARE(cache.getModelGroupNames(), (QStringList{"g1", "g2"}));

    const KivAppAudioCapturerModel *model = cache.findModel(QStringLiteral("g1"), QStringLiteral("m1"));
    QVERIFY(model);
    // Three elements give two colours: "#zz" is skipped, while the "#" and "0x" prefixes are both
    // accepted.
    QCOMPARE(model->rgbs, (QList<int>{0xFF0000, 0x00FF00}));
    QCOMPARE(model->colors, (QList<QColor>{QColor(255, 0, 0), QColor(0, 255, 0)}));
    // Only the low 24 bits of 112233445566 remain, which gives 0x445566.
    QCOMPARE(cache.findModel(QStringLiteral("g1"), QStringLiteral("m2"))->rgbs, QList<int>{0x445566});
    QCOMPARE(cache.findModel(QStringLiteral("g2"), QStringLiteral("m1"))->rgbs, QList<int>{0x0000FF});
    QVERIFY(!cache.findModel(QStringLiteral("g3"), QStringLiteral("m1")));

    QCOMPARE(cache.findModelGroup(QStringLiteral("g1"))->displayName(), QStringLiteral("Groupe un"));
    // g2 has an English name but no French one. The fallback is the plain name, not the English
    // text.
    QCOMPARE(cache.findModelGroup(QStringLiteral("g2"))->displayName(), QStringLiteral("g2"));
    QCOMPARE(model->displayName(), QStringLiteral("m1"));
}

void TestAudioCapturerEditCache::editsSaveOnlyRealChanges_data()
{
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<int>("saves");
    QTest::addColumn<QString>("records");

    QTest::newRow("same mode twice") << QStringList{"mode L 3", "mode L 3"} << 1 << "L:mode=3 / ";
    // Mode 2 is also what a new record starts with, yet this saves once because the record itself
    // is new.
    QTest::newRow("default mode on a new light") << QStringList{"mode L 2"} << 1 << "L:mode=2 / ";
    QTest::newRow("model") << QStringList{"model L g1 m1"} << 1 << "L:mode=2 g1/m1 ff0000,00ff00";
    QTest::newRow("same model twice") << QStringList{"model L g1 m1", "model L g1 m1"} << 1
                                      << "L:mode=2 g1/m1 ff0000,00ff00";
    // A model is told apart by group and name together, so moving from g1/m1 to g2/m1 is a real
    // change and brings the other colours.
    QTest::newRow("same model id in another group") << QStringList{"model L g1 m1", "model L g2 m1"} << 2
                                                    << "L:mode=2 g2/m1 0000ff";
    QTest::newRow("unknown group") << QStringList{"model L g9 m1"} << 0 << "";
    QTest::newRow("unknown model") << QStringList{"model L g1 m9"} << 0 << "";
    // A new record gets the first model of the first group. The second call finds the record and
    // saves nothing.
    QTest::newRow("ensure") << QStringList{"ensure L", "ensure L"} << 1 << "L:mode=2 g1/m1 ff0000,00ff00";
    QTest::newRow("ensure keeps settings") << QStringList{"mode L 4", "ensure L"} << 1 << "L:mode=4 / ";
    // Four operations give three saves, since the second removal finds no light.
    QTest::newRow("remove") << QStringList{"mode L 1", "mode M 3", "remove L", "remove L"} << 3 << "M:mode=3 / ";
    // The speed starts at 2, so only the step to 3 saves. It belongs to no light and creates no
    // record.
    QTest::newRow("speed") << QStringList{"speed 2", "speed 3", "speed 3"} << 1 << "";
}

void TestAudioCapturerEditCache::editsSaveOnlyRealChanges()
{
    KivAppAudioCapturerEditCache cache;
    cache.loadModels();
    // Attached after loadModels(), so only signals from the operations are counted.
    QSignalSpy saved(&cache, &KivAppAudioCapturerEditCache::saveCache);
    QFETCH(QStringList, operations);
    runOperations(cache, operations);
    QFETCH(int, saves);
    QCOMPARE(saved.count(), saves);
    QFETCH(QString, records);
    QCOMPARE(dump(cache), records);
}

// The stored colour 123456 differs from the colours of g1/m1. Choosing the model the light already
// has must not put the model's own colours over it.
void TestAudioCapturerEditCache::choosingTheHeldModelKeepsItsColours()
{
    KivAppAudioCapturerEditCache cache;
    cache.loadModels();
    pt::protoAudioCapturerDataCache stored;
    pt::protoAudioCapturerData *data = stored.add_cache_audiocapturerdatas();
    data->set_device_id("L");
    data->set_captuere_mode(2);
    data->set_rgb_modelgroup("g1");
    data->set_rgb_model("m1");
    data->add_list_rgbs(0x123456);
    QVERIFY(cache.parseFromProtoData(serialized(stored)));

    QSignalSpy saves(&cache, &KivAppAudioCapturerEditCache::saveCache);
    cache.setDeviceRgbModel(QStringLiteral("L"), QStringLiteral("g1"), QStringLiteral("m1"));
    QCOMPARE(saves.count(), 0);
    QCOMPARE(dump(cache), QStringLiteral("L:mode=2 g1/m1 123456"));
}

void TestAudioCapturerEditCache::withoutModelsEnsureCreatesABareRecord()
{
    KivQtCommonLib::TavrimelConfig::setConfigDirPath(QStringLiteral("/nonexistent"));
    KivAppAudioCapturerEditCache cache;
    cache.loadModels();
    // Put back before the first check, because a failing check returns at once and would leave the
    // wrong folder to later tests.
    KivQtCommonLib::TavrimelConfig::setConfigDirPath(m_configs.path());
    QVERIFY(cache.getModelGroupNames().isEmpty());

    QSignalSpy saves(&cache, &KivAppAudioCapturerEditCache::saveCache);
    runOperations(cache, {"ensure L", "model L g1 m1"});
    // Without models, "ensure" still adds a record in mode 2 but does not save it, unlike the same
    // call with models loaded. The "model" operation finds no group and changes nothing.
    QCOMPARE(saves.count(), 0);
    QCOMPARE(dump(cache), QStringLiteral("L:mode=2 / "));
}

QTEST_GUILESS_MAIN(TestAudioCapturerEditCache)
#include "tst_audiocapturereditcache.moc"
