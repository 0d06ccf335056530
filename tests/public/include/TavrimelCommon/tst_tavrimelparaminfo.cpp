// The light action parameter: defaults, the setters, the flow text both ways and comparison.

#include "tavrimelparaminfo.h"

#include <QJsonArray>
#include <QtTest>

#include <memory>

// Exercises a light action parameter that holds one mode at a time: a colour, a colour
// temperature, a flow of timed steps, or power on or off. Expected flows are built straight from
// step tuples by one helper, while another goes through the text parser, so the two routes can be
// held against each other. Steps are compared as text, which also makes a failing row readable.
// Both types are declared as metatypes because the data functions pass them through QVariant
// columns that QFETCH reads back.
Q_DECLARE_METATYPE(Tavrimel::TavrimelCfInfo)
Q_DECLARE_METATYPE(Tavrimel::TavrimelParamInfo)

using namespace Tavrimel;

namespace {

using Step = TavrimelFlowTuple;

// Fills the info through its setters and never touches the text parser, so the expected side of a
// row does not depend on the parsing under test.
TavrimelCfInfo flow(int count, int action, std::vector<Step> steps)
{
    TavrimelCfInfo cf;
    cf.setCount(count);
    cf.setAction(action);
    cf.setTuples(steps);
    return cf;
}

// Steps as comparable text.
QString stepsText(const TavrimelCfInfo &cf)
{
    // An info without steps gives an empty string, and each step becomes one bracketed group, as
    // in "(500 1 255 100)".
    QStringList parts;
    for (const Step &step : cf.getTuples())
        parts << QStringLiteral("(%1 %2 %3 %4)").arg(step.duration).arg(step.mode).arg(step.value).arg(step.bright);
    return parts.join(QLatin1Char(' '));
}

TavrimelParamInfo flowParam(const QString &text)
{
    TavrimelParamInfo param;
    param.setParam_cf(text);
    return param;
}

} // namespace

class TestTavrimelParamInfo : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void settersClearWhatTheirModeDoesNotUse();
    void copiesAreDeepAndDestroyThroughTheBase();
    void limitColorTemperature_data();
    void limitColorTemperature();
    void flowTextWriting_data();
    void flowTextWriting();
    void flowTextReading_data();
    void flowTextReading();
    void flowTextRoundTrip();
    void isEqual_data();
    void isEqual();
};

// A fresh parameter has mode 0 but not zero values: brightness 50, colour 255 and temperature
// 1700. clearParam() leaves a different state, so the two must not be swapped for each other.
void TestTavrimelParamInfo::defaults()
{
    const TavrimelParamInfo param;
    QCOMPARE(param.getParamMode(), 0);
    QCOMPARE(param.getBright(), uint8_t(50));
    QCOMPARE(param.getRgb(), 255u);
    QCOMPARE(param.getCt(), 1700u);
    QCOMPARE(param.getCfInfo().getCount(), 0);
    QCOMPARE(param.getCfInfo().getAction(), 0);
    QCOMPARE(param.getCfInfo().getTupleCount(), 0);
    QVERIFY(!param.isValidParam_cf());
}

void TestTavrimelParamInfo::settersClearWhatTheirModeDoesNotUse()
{
    // One object runs through all the modes, so that every setter meets leftovers of the one
    // before it and has to erase them.
    TavrimelParamInfo param;
    param.setParam_rgb(0x123456, 70);
    QCOMPARE(param.getParamMode(), 1);
    QCOMPARE(param.getRgb(), 0x123456u);
    QCOMPARE(param.getBright(), uint8_t(70));
    QCOMPARE(param.getCt(), 0u);

    param.setParam_ct(4000, 30);
    QCOMPARE(param.getParamMode(), 2);
    QCOMPARE(param.getCt(), 4000u);
    QCOMPARE(param.getBright(), uint8_t(30));
    QCOMPARE(param.getRgb(), 0u);

    // A header without steps still switches to mode 3 and is written back with its trailing comma,
    // yet it does not count as a valid flow.
    param.setParam_cf(QStringLiteral("0,0,"));
    QCOMPARE(param.getParamMode(), 3);
    QCOMPARE(param.getBright(), uint8_t(0));
    QCOMPARE(param.getCt(), 0u);
    QVERIFY(!param.isValidParam_cf());
    QCOMPARE(param.getParam_cf(), QStringLiteral("0,0,"));

    // One complete step is enough to make the flow valid. Switching to power on must then drop
    // that step, or the old flow would still look usable.
    param.setParam_cf(QStringLiteral("1,2,500,1,255,100"));
    QVERIFY(param.isValidParam_cf());
    param.setParam_powerOn();
    QCOMPARE(param.getParamMode(), 4);
    QCOMPARE(param.getCfInfo().getTupleCount(), 0);
    QVERIFY(!param.isValidParam_cf());
    param.setParam_powerOff();
    QCOMPARE(param.getParamMode(), 5);
    QCOMPARE(param.getBright(), uint8_t(0));

    // Brightness can be changed alone: the mode stays at 5, power off, while the value goes from 0
    // to 90.
    param.setBright(90);
    QCOMPARE(param.getParamMode(), 5);
    QCOMPARE(param.getBright(), uint8_t(90));

    // Clearing brings mode, brightness and colour to 0, not back to the constructed 50 and 255.
    param.clearParam();
    QCOMPARE(param.getParamMode(), 0);
    QCOMPARE(param.getBright(), uint8_t(0));
    QCOMPARE(param.getRgb(), 0u);
}

// Scene and game-mode records derive from the parameter and are deleted through it.
void TestTavrimelParamInfo::copiesAreDeepAndDestroyThroughTheBase()
{
    struct Derived : TavrimelParamInfo
    {
        explicit Derived(bool *gone) : gone(gone) {}
        ~Derived() override { *gone = true; }
        bool *gone;
    };
    // The flag is declared before the owner and so outlives it, since the derived destructor
    // writes through the pointer.
    bool gone = false;
    std::unique_ptr<TavrimelParamInfo> owned = std::make_unique<Derived>(&gone);
    owned->setParam_cf(QStringLiteral("3,1,500,1,255,100"));

    // Copying through the base takes only the parameter part of the derived object. The source is
    // then parsed anew, so steps shared between the two would show up as a changed text in the
    // copy.
    TavrimelParamInfo copy(*owned);
    owned->parseParam_cf(QStringLiteral("0,0,100,2,3000,10"));
    QCOMPARE(copy.getParam_cf(), QStringLiteral("3,1,500,1,255,100"));
    TavrimelParamInfo assigned;
    // Assignment gets the same check the other way round: the source turns to power on and loses
    // its flow, and the target must keep mode 3 and its step.
    assigned = copy;
    copy.setParam_powerOn();
    QCOMPARE(assigned.getParamMode(), 3);
    QCOMPARE(assigned.getParam_cf(), QStringLiteral("3,1,500,1,255,100"));

    // Deletion runs through a base pointer, so the flag is set only because the base destructor is
    // virtual.
    owned.reset();
    QVERIFY(gone);
}

void TestTavrimelParamInfo::limitColorTemperature_data()
{
    QTest::addColumn<uint>("ct");
    QTest::addColumn<uint>("maxCt");
    QTest::addColumn<uint>("minCt");
    QTest::addColumn<uint>("expected");
    QTest::newRow("below the range") << 1600u << 6500u << 1700u << 1700u;
    QTest::newRow("above the range") << 7000u << 6500u << 1700u << 6500u;
    QTest::newRow("inside") << 4000u << 6500u << 1700u << 4000u;
    QTest::newRow("on the maximum") << 6500u << 6500u << 1700u << 6500u;
    // With crossed limits the maximum decides: 5000 is above 3000 and becomes 3000, and it is not
    // raised to the minimum of 4000 afterwards.
    QTest::newRow("maximum below minimum: maximum first") << 5000u << 3000u << 4000u << 3000u;
}

void TestTavrimelParamInfo::limitColorTemperature()
{
    QFETCH(uint, ct);
    QFETCH(uint, maxCt);
    QFETCH(uint, minCt);
    QFETCH(uint, expected);
    // The value goes in through the temperature setter, so mode 2 and brightness 40 are known
    // beforehand and the limiting must leave both alone.
    TavrimelParamInfo param;
    param.setParam_ct(ct, 40);
    param.limitColorTemperature(maxCt, minCt);
    QCOMPARE(param.getCt(), expected);
    QCOMPARE(param.getBright(), uint8_t(40));
    QCOMPARE(param.getParamMode(), 2);
}

void TestTavrimelParamInfo::flowTextWriting_data()
{
    QTest::addColumn<TavrimelCfInfo>("cf");
    QTest::addColumn<QString>("text");
    // The text is count, action and then four numbers for each step. Without steps the comma after
    // the action remains.
    QTest::newRow("no steps") << flow(0, 0, {}) << QStringLiteral("0,0,");
    QTest::newRow("two steps") << flow(0, 1, {Step(500, 1, 16711680, 100), Step(500, 2, 2700, 80)})
                               << QStringLiteral("0,1,500,1,16711680,100,500,2,2700,80");
    QTest::newRow("default step") << flow(4, 2, {Step()}) << QStringLiteral("4,2,50,1,1,1");
}

// The stored steps are exactly the step list the light commands carry.
void TestTavrimelParamInfo::flowTextWriting()
{
    QFETCH(TavrimelCfInfo, cf);
    QFETCH(QString, text);
    TavrimelParamInfo param = flowParam(text);
    QCOMPARE(param.getParam_cf(), text);
    QCOMPARE(stepsText(param.getCfInfo()), stepsText(cf));

    // The command array carries count, action and the joined steps as its first three elements.
    // Putting commas between them must give the parameter's own text; with no steps the third is
    // empty, which yields "0,0,".
    QJsonArray command;
    ParseTavrimelCfInfoToJson(cf, command);
    QCOMPARE(text, QStringLiteral("%1,%2,%3").arg(command.at(0).toInt()).arg(command.at(1).toInt()).arg(command.at(2).toString()));
}

void TestTavrimelParamInfo::flowTextReading_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("steps");
    // Rows that start from this text show what survives a second parse; rows with an empty start
    // show the reading alone.
    const QString old = QStringLiteral("7,1,100,2,3000,10");
    QTest::newRow("empty text") << old << QString() << 0 << 0 << QString();
    // Fewer than three parts count as no flow at all, so the 5 is not taken as the count and the
    // old step goes too.
    QTest::newRow("two parts") << old << QStringLiteral("5,1") << 0 << 0 << QString();
    // Here the header is taken over, 2 and 1, but three numbers do not make a step, so the step
    // from the earlier text stays.
    QTest::newRow("no full step keeps the old steps") << old << QStringLiteral("2,1,500,1,255") << 2 << 1
                                                      << QStringLiteral("(100 2 3000 10)");
    QTest::newRow("trailing part ignored") << QString() << QStringLiteral("0,0,500,1,255,100,300") << 0 << 0
                                           << QStringLiteral("(500 1 255 100)");
    // The action -1 also comes out as 0, just like the letters.
    QTest::newRow("not numbers read as 0") << QString() << QStringLiteral("x,-1,a,b,c,d") << 0 << 0
                                           << QStringLiteral("(0 0 0 0)");
    // 65536 is one more than 16 bits hold and comes out as 0; the next row shows that 65535 still
    // passes.
    QTest::newRow("duration above 16 bits") << QString() << QStringLiteral("1,0,65536,1,255,100") << 1 << 0
                                            << QStringLiteral("(0 1 255 100)");
    // 300 does not fit in 8 bits, and 300 - 256 leaves 44.
    QTest::newRow("brightness keeps its low byte") << QString() << QStringLiteral("1,0,65535,2,6500,300") << 1 << 0
                                                   << QStringLiteral("(65535 2 6500 44)");
    QTest::newRow("new steps replace old ones") << old << QStringLiteral("3,2,1,1,1,1,2,2,2,2") << 3 << 2
                                                << QStringLiteral("(1 1 1 1) (2 2 2 2)");
}

void TestTavrimelParamInfo::flowTextReading()
{
    QFETCH(QString, before);
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(int, action);
    QFETCH(QString, steps);
    // The object already went through one parse, so the second call shows both what is replaced
    // and what is kept. The mode is 3 even when the new text is empty.
    TavrimelParamInfo param = flowParam(before);
    param.parseParam_cf(text);
    QCOMPARE(param.getParamMode(), 3);
    QCOMPARE(param.getCfInfo().getCount(), count);
    QCOMPARE(param.getCfInfo().getAction(), action);
    QCOMPARE(stepsText(param.getCfInfo()), steps);
}

void TestTavrimelParamInfo::flowTextRoundTrip()
{
    const QString text = QStringLiteral("0,1,500,1,16711680,100,500,2,2700,80");
    const TavrimelParamInfo param = flowParam(text);
    QVERIFY(param.isValidParam_cf());
    QCOMPARE(flowParam(param.getParam_cf()).getParam_cf(), text);
}

void TestTavrimelParamInfo::isEqual_data()
{
    QTest::addColumn<TavrimelParamInfo>("a");
    QTest::addColumn<TavrimelParamInfo>("b");
    QTest::addColumn<bool>("equal");
    const auto rgb = [](uint32_t color, uint8_t bright) {
        TavrimelParamInfo p;
        p.setParam_rgb(color, bright);
        return p;
    };
    const auto ct = [](uint32_t kelvin, uint8_t bright) {
        TavrimelParamInfo p;
        p.setParam_ct(kelvin, bright);
        return p;
    };
    TavrimelParamInfo on1;
    on1.setParam_powerOn();
    // The copy differs from the first in brightness only; setBright() leaves the power-on mode in
    // place.
    TavrimelParamInfo on2 = on1;
    on2.setBright(77);
    TavrimelParamInfo off;
    off.setParam_powerOff();
    QTest::newRow("same colour") << rgb(0xFF0000, 50) << rgb(0xFF0000, 50) << true;
    QTest::newRow("other colour") << rgb(0xFF0000, 50) << rgb(0x00FF00, 50) << false;
    QTest::newRow("other colour brightness") << rgb(0xFF0000, 50) << rgb(0xFF0000, 51) << false;
    QTest::newRow("same temperature") << ct(3000, 10) << ct(3000, 10) << true;
    QTest::newRow("other temperature") << ct(3000, 10) << ct(3100, 10) << false;
    // The same number 3000 stands in both, so only the mode and the field it belongs to tell them
    // apart.
    QTest::newRow("colour vs temperature") << rgb(3000, 10) << ct(3000, 10) << false;
    QTest::newRow("same flow") << flowParam("1,0,500,1,255,100") << flowParam("1,0,500,1,255,100") << true;
    QTest::newRow("flow count differs") << flowParam("1,0,500,1,255,100") << flowParam("2,0,500,1,255,100") << false;
    QTest::newRow("power on, brightness aside") << on1 << on2 << true;
    QTest::newRow("power on vs off") << on1 << off << false;
    QTest::newRow("nothing vs colour") << TavrimelParamInfo() << rgb(1, 1) << false;
}

void TestTavrimelParamInfo::isEqual()
{
    QFETCH(TavrimelParamInfo, a);
    QFETCH(TavrimelParamInfo, b);
    QFETCH(bool, equal);
    // Compared both ways, because a check that looks only at the mode of its own side could give
    // two different answers.
    QCOMPARE(a.isEqual(b), equal);
    QCOMPARE(b.isEqual(a), equal);
}

QTEST_GUILESS_MAIN(TestTavrimelParamInfo)
#include "tst_tavrimelparaminfo.moc"
