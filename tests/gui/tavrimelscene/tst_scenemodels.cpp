// Scene templates: reading "scenemodels.kiv" and turning its records into templates.

#include "kivappcommon/kivappfunctions.h"
#include "logcapture.h"
#include "tavrimelconfig.h"
#include "tavrimelscene/kivscenemodelsetting.h"
#include "tavrimelscene/tavrimelscenemodelinfo.h"
#include "testfiles.h"

#include <QDomDocument>
#include <QFile>
#include <QtTest>

using namespace TavrimelApp;

namespace {

// The records of one "KivSceneModels" element holding `models`, in the given language.
QList<KivSceneModelItem> readModels(const QString &models, const QString &lang)
{
    // The setting searches for its "KivSceneModels" element below the element it is given, so the
    // fragment is wrapped and the root passed in. The root's own name does not matter:
    // catalogueLifetime() uses a different one.
    QDomDocument document;
    document.setContent(QStringLiteral("<Configs><KivSceneModels>%1</KivSceneModels></Configs>").arg(models));
    KivSceneModelSetting setting(lang);
    setting.readFromParent(document.documentElement());
    return setting.items();
}

TavrimelSceneModelInfo templateOf(const KivSceneModelItem &item)
{
    TavrimelSceneModelInfo model;
    model.initFromSetting(item);
    return model;
}

} // namespace

class TstSceneModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void parameter_data();
    void parameter();
    void display_data();
    void display();
    void modelsComeInFileOrder();
    void shippedFileLoads();
    void catalogueLifetime();

private:
    LogCapture logs;
};

void TstSceneModels::initTestCase()
{
    QVERIFY(logs.start());
}

// The mode column uses 0 for none, 1 colour, 2 colour temperature, 3 flow, 4 power on and 5 power
// off. With powerMode 3 the attributes decide the mode: ct goes before rgb, and cf counts where
// neither is given. The value column is the colour temperature in mode 2 and the colour in the
// other modes.
void TstSceneModels::parameter_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("bright");
    QTest::addColumn<uint>("value");
    // #FF8000 is 255 * 65536 + 128 * 256 = 16744448, the same number the next row writes in
    // decimal.
    QTest::newRow("hex colour") << R"(powerMode="3" bright="80" rgb="#FF8000")" << 1 << 80 << 16744448u;
    QTest::newRow("decimal colour") << R"(powerMode="3" bright="80" rgb="16744448")" << 1 << 80 << 16744448u;
    // An unreadable colour counts as absent, not as black, and the brightness beside it is dropped
    // too.
    QTest::newRow("bad hex colour is none") << R"(powerMode="3" bright="80" rgb="#XYZ")" << 0 << 0 << 0u;
    QTest::newRow("ct beats rgb") << R"(powerMode="3" bright="60" ct="4000" rgb="#FF0000")" << 2 << 60 << 4000u;
    QTest::newRow("flow without ct and rgb") << R"(powerMode="3" cf="0,1,500,1,255,100")" << 3 << 0 << 0u;
    QTest::newRow("nothing set") << R"(powerMode="3" bright="60")" << 0 << 0 << 0u;
    QTest::newRow("no powerMode") << R"(bright="60" ct="4000")" << 0 << 0 << 0u;
    QTest::newRow("unknown powerMode") << R"(powerMode="7" ct="4000")" << 0 << 0 << 0u;
    // Power mode 1 settles the result alone, so the ct beside it is ignored.
    QTest::newRow("power off") << R"(powerMode="1" ct="4000")" << 5 << 0 << 0u;
    QTest::newRow("power on") << R"(powerMode="2")" << 4 << 0 << 0u;
    // 300 is 256 + 44, so 44 remains; the value is not clamped to 100.
    QTest::newRow("bright keeps its low byte") << R"(powerMode="3" bright="300" ct="4000")" << 2 << 44 << 4000u;
    QTest::newRow("bad bright is 0") << R"(powerMode="3" bright="x" ct="4000")" << 2 << 0 << 4000u;
}

void TstSceneModels::parameter()
{
    QFETCH(QString, attributes);
    QFETCH(int, mode);
    QFETCH(int, bright);
    QFETCH(uint, value);
    const QList<KivSceneModelItem> items =
        readModels(QStringLiteral(R"(<KivSceneModel name="m" logo=":/l.png" %1/>)").arg(attributes), "en");
    QCOMPARE(items.size(), 1);
    const TavrimelSceneModelInfo model = templateOf(items.first());
    // A template holds a parameter for light type 0 alone, whichever attributes are set.
    QCOMPARE(model.getLightTypes(), QList<int>{0});
    const TavrimelSceneParamInfo *param = model.getParam(0);
    QCOMPARE(param->getParamMode(), mode);
    QCOMPARE(int(param->getBright()), bright);
    QCOMPARE(mode == 2 ? param->getCt() : param->getRgb(), value);
    QCOMPARE(model.getLogo(), QStringLiteral(":/l.png"));
}

// Language codes match without regard to case: "EN" answers "en" and "zh_tw" answers "zh_TW". The
// zh_tw entry also sits inside an extra element, so the search goes below the direct children.
// "fr" has no entry and falls back to the name.
void TstSceneModels::display_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("display");
    QTest::newRow("upper-case attribute") << "en" << "Reading";
    QTest::newRow("mixed case") << "zh_CN" << QStringLiteral("阅读");
    QTest::newRow("attribute in lower case") << "zh_TW" << QStringLiteral("閱讀");
    QTest::newRow("no display: the name") << "fr" << "read";
}

void TstSceneModels::display()
{
    QFETCH(QString, lang);
    QFETCH(QString, display);
    const QList<KivSceneModelItem> items = readModels(QStringLiteral(
        R"(<KivSceneModel name="read" powerMode="2">)"
        R"(<KivSceneModelDisplay lang="EN" display="Reading"/>)"
        R"(<KivSceneModelDisplay lang="zh_CN" display="阅读"/>)"
        R"(<Extra><KivSceneModelDisplay lang="zh_tw" display="閱讀"/></Extra>)"
        R"(</KivSceneModel>)"), lang);
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.first().display, display);
    QCOMPARE(templateOf(items.first()).getModelDisplayName(), display);
    QCOMPARE(templateOf(items.first()).getModelName(), QStringLiteral("read"));
}

void TstSceneModels::modelsComeInFileOrder()
{
    // Model b sits one level deeper than a and c, yet keeps its place in document order.
    const QList<KivSceneModelItem> items = readModels(
        R"(<KivSceneModel name="a"/><Group><KivSceneModel name="b"/></Group><KivSceneModel name="c"/>)", "en");
    QStringList names;
    for (const KivSceneModelItem &item : items)
        names << item.name;
    QCOMPARE(names, (QStringList{"a", "b", "c"}));
    // -1 marks a record without powerMode, which parameter_data() expects to become mode 0.
    QCOMPARE(items.first().powerMode, int8_t(-1));
}

// The file shipped beside the programs, in every interface language.
void TstSceneModels::shippedFileLoads()
{
    for (const int langId : getAppLangIdList()) {
        KivSceneModelSettingConfig config(getAppLangCode(langId));
        // Cleared for each language, so a warning counts against the load that caused it.
        logs.clear();
        QVERIFY(config.load());
        QCOMPARE(logs.lines(QtLog::LevelWarn), QStringList());
        const QList<KivSceneModelItem> &items = config.setting()->items();
        QVERIFY(items.size() >= 6);
        for (const KivSceneModelItem &item : items) {
            const TavrimelSceneModelInfo model = templateOf(item);
            QVERIFY2(model.getParam(0)->getParamMode() != 0, qPrintable(item.name));
            QVERIFY2(QFile::exists(model.getLogo()), qPrintable(model.getLogo()));
            QVERIFY(!item.display.isEmpty());
            // 1033 is English, where the display text may equal the name. In the other languages
            // an equal text means that the entry is missing and the name was used instead.
            if (langId != 1033)
                QVERIFY2(item.display != item.name, qPrintable(item.name));
        }
    }
}

// A null catalogue means not loaded, which differs from loaded and empty: after a failed load the
// list exists without entries and still has to be disposed.
void TstSceneModels::catalogueLifetime()
{
    QVERIFY(!getSceneModels());
    QTemporaryDir configs;
    KivQtCommonLib::TavrimelConfig::setConfigDirPath(configs.path());
    QVERIFY(KivTest::writeFile(configs.filePath("scenemodels.kiv"),
                               R"(<x><KivSceneModels><KivSceneModel name="only" powerMode="2"/></KivSceneModels></x>)"));
    QVERIFY(loadSceneModels());
    QCOMPARE(getSceneModels()->size(), 1);
    disposeSceneModels();
    QVERIFY(!getSceneModels());

    QVERIFY(QFile::remove(configs.filePath("scenemodels.kiv")));
    QVERIFY(!loadSceneModels());
    QVERIFY(getSceneModels() && getSceneModels()->isEmpty());
    disposeSceneModels();
    // The temporary folder is deleted when this method returns, so the shared path must stop
    // pointing to it.
    KivQtCommonLib::TavrimelConfig::setConfigDirPath(QString());
}

// No GUI application is created, so code under test here must do without widgets and pixmaps.
QTEST_GUILESS_MAIN(TstSceneModels)
#include "tst_scenemodels.moc"
