// The requests that the command exports build, byte for byte.

#include "kivdaemonrequestbuilder.h"

#include <QtTest>

using KivDaemonLib::KivDaemonRequestBuilder;
using namespace Tavrimel;
using LedRunTable = QList<QPair<uint, int>>;

// Both tests are table driven: requests() compares finished request text, and ledRuns() checks the
// LED encoding alone, so a failure there points at the bytes and not at the JSON around them.
class TestKivDaemonRequestBuilder : public QObject
{
    Q_OBJECT

private slots:
    void requests_data();
    void requests();
    void ledRuns_data();
    void ledRuns();
};

namespace {

// Frames the parameters as a single-node request with id 1 and a closing CRLF. The did is the
// trimmed one, whatever blanks the call had.
QByteArray expected(const char *method, const char *params, const char *did = "d1")
{
    return QByteArrayLiteral("{\"id\":1,\"method\":\"") + method + "\",\"nodes\":[{\"did\":\"" + did
           + "\",\"params\":" + params + "}]}\r\n";
}

// Each tuple becomes four numbers in the request, in constructor order, so 0xFF0000 shows up as
// 16711680 in the third place.
TavrimelCfInfo twoStepFlow()
{
    TavrimelCfInfo flow;
    flow.setCount(3);
    flow.setAction(1);
    flow.setTuples({TavrimelFlowTuple(500, 1, 0xFF0000, 100), TavrimelFlowTuple(800, 2, 2700, 50)});
    return flow;
}

// pixel_num is set on each mode although no expected text contains it, which proves that the
// builder leaves it out.
st_kivFxModeParam fxMode(const char *mode, int speed, int percent, std::vector<uint32_t> palette)
{
    st_kivFxModeParam param;
    param.mode = mode;
    param.speed = speed;
    param.percent = percent;
    param.palatte = std::move(palette);
    param.pixel_num = 12;
    return param;
}

} // namespace

// The requests are built while this table is filled, before requests() runs its first row.
void TestKivDaemonRequestBuilder::requests_data()
{
    QTest::addColumn<QByteArray>("built");
    QTest::addColumn<QByteArray>("text");

    // The last value does not fit a signed 32-bit integer; a signed conversion would print -1
    // instead of 4294967295.
    const unsigned int segments[] = {0xFF0000, 0x00FF00, 0xFFFFFFFF};
    const unsigned int leds[] = {0xFF0000, 0xFF0000, 0x00FF00};
    const st_kivFxModeParam modes[] = {fxMode("breath", 300, 0, {}), fxMode("wave", 0, 150, {0x0A0B0C, 0xFFFFFF}),
                                       fxMode("rain", 255, 100, {})};

    QTest::newRow("power, background, trimmed did and effect, duration kept")
        << KivDaemonRequestBuilder::setPower("  d1 ", ETAVRIMEL_LIGHTTYPE_BG, true, " smooth ", 30)
        << expected("bg_set_power", "[\"on\",\"smooth\",30]");
    // A null effect becomes an empty string, and a negative duration passes through unchanged.
    QTest::newRow("power off, main, null effect")
        << KivDaemonRequestBuilder::setPower("d1", ETAVRIMEL_LIGHTTYPE_MAIN, false, nullptr, -5)
        << expected("set_power", "[\"off\",\"\",-5]");
    // The call takes the effect before the duration, but the request carries the duration first
    // and the effect last.
    QTest::newRow("scene colour")
        << KivDaemonRequestBuilder::setSceneColor("d1", ETAVRIMEL_LIGHTTYPE_MAIN, 0xFF0000, 80, "sudden", 0)
        << expected("set_scene", "[\"color\",16711680,80,0,\"sudden\"]");
    // Brightness 500 is written as given; the builder does not cap it.
    QTest::newRow("scene colour temperature, background, brightness unbounded")
        << KivDaemonRequestBuilder::setSceneCT("d1", ETAVRIMEL_LIGHTTYPE_BG, 2700, 500, "smooth", 100)
        << expected("bg_set_scene", "[\"ct\",2700,500,100,\"smooth\"]");
    QTest::newRow("scene flow")
        << KivDaemonRequestBuilder::setSceneCF("d1", ETAVRIMEL_LIGHTTYPE_MAIN, twoStepFlow())
        << expected("set_scene", "[\"cf\",3,1,\"500,1,16711680,100,800,2,2700,50\"]");
    QTest::newRow("scene flow without steps")
        << KivDaemonRequestBuilder::setSceneCF("d1", ETAVRIMEL_LIGHTTYPE_MAIN, TavrimelCfInfo())
        << expected("set_scene", "[\"cf\",0,0,\"\"]");
    QTest::newRow("segments, a 32-bit colour stays unsigned")
        << KivDaemonRequestBuilder::setSegmentRgb("d1", segments, 3)
        << expected("set_segment_rgb", "[16711680,65280,4294967295]");
    QTest::newRow("segments, count below 1") << KivDaemonRequestBuilder::setSegmentRgb("d1", segments, 0)
                                              << expected("set_segment_rgb", "[]");
    // The count says 4, but without an array it must not be used to read anything.
    QTest::newRow("segments, no array") << KivDaemonRequestBuilder::setSegmentRgb("d1", nullptr, 4)
                                         << expected("set_segment_rgb", "[]");
    // Three colours with two LEDs each give six triples: four times FF0000, then twice 00FF00.
    // These 18 bytes make 24 base64 characters.
    QTest::newRow("LEDs, two per colour, equal neighbours not merged")
        << KivDaemonRequestBuilder::updateLeds("d1", leds, 3, 2)
        << expected("update_leds", "[\"/wAA/wAA/wAA/wAAAP8AAP8A\"]");
    // The run with count 0 is left out, so the bytes are 0A0B0C FFFFFF, which encode to CgsM and
    // ////.
    QTest::newRow("LEDs, runs") << KivDaemonRequestBuilder::updateLeds("d1", {{0x0A0B0C, 1}, {0x123456, 0}, {0xFFFFFF, 1}})
                                << expected("update_leds", "[\"CgsM////\"]");
    QTest::newRow("LEDs, no runs") << KivDaemonRequestBuilder::updateLeds("d1", {}) << expected("update_leds", "[\"\"]");
    // Speed 300 becomes 255 and percent 150 becomes 100. A zero speed, a zero percent and an empty
    // palette are left out altogether. The key "palatte" is spelled this way in the request, and
    // 0x0A0B0C is written as 658188.
    QTest::newRow("effect modes: speed capped, percent capped, palette, no pixel count")
        << KivDaemonRequestBuilder::activateFxMode("d1", modes, 3)
        << expected("activate_fx_mode", "[{\"mode\":\"breath\",\"speed\":255},"
                                        "{\"mode\":\"wave\",\"palatte\":[658188,16777215],\"percent\":100},"
                                        "{\"mode\":\"rain\",\"percent\":100,\"speed\":255}]");
    QTest::newRow("effect modes, count below 1") << KivDaemonRequestBuilder::activateFxMode("d1", modes, 0)
                                                  << expected("activate_fx_mode", "[]");
    QTest::newRow("effect modes off") << KivDaemonRequestBuilder::deactivateFxMode(" d9")
                                      << expected("deactivate_fx_mode", "[]", "d9");
}

void TestKivDaemonRequestBuilder::requests()
{
    QFETCH(QByteArray, built);
    QFETCH(QByteArray, text);
    QCOMPARE(built, text);
}

// Each LED takes three bytes, high byte first: 0x102030 gives 10 20 30.
void TestKivDaemonRequestBuilder::ledRuns_data()
{
    QTest::addColumn<LedRunTable>("runs");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("one LED") << LedRunTable{{0x102030, 1}} << QByteArray::fromHex("102030");
    // The run of -3 is skipped without affecting the next one, which still writes its two LEDs.
    QTest::newRow("negative count adds nothing")
        << LedRunTable{{0x102030, -3}, {0xA0B0C0, 2}} << QByteArray::fromHex("A0B0C0A0B0C0");
    QTest::newRow("bits above 24 ignored") << LedRunTable{{0xFF010203, 1}} << QByteArray::fromHex("010203");
}

void TestKivDaemonRequestBuilder::ledRuns()
{
    QFETCH(LedRunTable, runs);
    QFETCH(QByteArray, bytes);
    // The table holds plain Qt pairs, so the runs are rebuilt here in the builder's own list type.
    KivDaemonRequestBuilder::LedRuns list;
    for (const auto &run : runs)
        list.emplace_back(run.first, run.second);
    QCOMPARE(KivDaemonRequestBuilder::encodeLedRuns(list), bytes.toBase64());
}

// The builder's functions are static and need no event loop, so no application object is created.
QTEST_APPLESS_MAIN(TestKivDaemonRequestBuilder)
#include "tst_kivdaemonrequestbuilder.moc"
