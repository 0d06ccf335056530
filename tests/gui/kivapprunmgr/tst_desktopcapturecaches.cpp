/*
 * Tests the two caches behind desktop capture. The edit cache keeps, for each screen, rectangle
 * templates in percent, the light segments assigned to them and the selected template. The run
 * cache hands out that edit cache and turns its committed state into rectangles in absolute
 * pixels. Tests feed screen lists in as socket bytes, assign segments and emit saveCache to
 * commit, after which the run cache announces cacheChanged. The known lights come from a bridge
 * set up once for the suite, and the templates from a settings folder that init() rewrites before
 * every test.
 */
#include "capturetestsupport.h"
#include "kivapprunmgr/kivappdesktopcapturerecteditcache.h"
#include "kivapprunmgr/kivappdesktopcapturerrectruncahce.h"
#include "logcapture.h"
#include "tavrimeldevice/kivappdaemonconnectrunmgr.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace TavrimelApp;
using CaptureTest::rectTemplate;
using CaptureTest::screenListMessage;
using StripMap = KivAppDesktopCaptureRectEditCache::StripMap;
namespace pt = proto_tavrimel;

namespace {

using Screens = QList<QRect>;

const Screens OneScreen{{0, 0, 1920, 1080}};

Screens repeated(int count, const QRect &rect)
{
    return QVector<QRect>(count, rect).toList();
}
// The second screen lies to the left of the first, so its x is negative and placement has to cope
// with that.
const Screens TwoScreens{{0, 0, 1920, 1080}, {-1920, 0, 1920, 1080}};

// "0:1[A B C] 2[A B] sel=1" per screen: every template with its rectangle names, and the choice.
QString dumpNames(const KivAppDesktopCaptureRectEditCache &cache)
{
    QStringList screens;
    for (const int index : cache.screenIndexes()) {
        const KivAppDesktopCapturerScreenData *screen = cache.screenData(index);
        QStringList parts{QString::number(index) + QLatin1Char(':')};
        for (auto it = screen->templates().cbegin(); it != screen->templates().cend(); ++it)
            parts << QStringLiteral("%1[%2]").arg(it.key(), QStringList(it->keys()).join(QLatin1Char(' ')));
        // Nothing follows "sel=" when no template is selected.
        parts << QStringLiteral("sel=") + screen->selectedTemplate();
        screens << parts.join(QLatin1Char(' '));
    }
    return screens.join(QStringLiteral("; "));
}

// "0/1/A:L=0,1" for every rectangle of every template of every screen that has a light.
QString dumpAssignments(const KivAppDesktopCaptureRectEditCache &cache)
{
    QStringList entries;
    for (const int index : cache.screenIndexes()) {
        const KivAppDesktopCapturerScreenData *screen = cache.screenData(index);
        // Walks all templates, not just the selected one, so lights left on a template that is not
        // in use show up as well.
        for (auto templ = screen->templates().cbegin(); templ != screen->templates().cend(); ++templ) {
            for (const auto *rect : templ.value()) {
                for (auto it = rect->devices().cbegin(); it != rect->devices().cend(); ++it) {
                    QStringList segments;
                    for (const int segment : it.value())
                        segments << QString::number(segment);
                    entries << QStringLiteral("%1/%2/%3:%4=%5")
                                   .arg(index)
                                   .arg(templ.key(), rect->getName(), it.key(), segments.join(QLatin1Char(',')));
                }
            }
        }
    }
    return entries.join(QLatin1Char(' '));
}

// "A(0,0,633,1080)" for every rectangle of the absolute list.
QString dumpRunRects(const KivAppDesktopCapturerRectRunCahce &cache)
{
    QStringList rects;
    for (const auto *rect : cache.rects()) {
        const QRect r = rect->rect();
        rects << QStringLiteral("%1(%2,%3,%4,%5)")
                     .arg(rect->getName())
                     .arg(r.x())
                     .arg(r.y())
                     .arg(r.width())
                     .arg(r.height());
    }
    return rects.join(QLatin1Char(' '));
}

// One assignment as the editor makes it: on screen `screen`, segments of `light` to `rect`.
struct Assignment
{
    int screen;
    QString light;
    QList<int> segments;
    QString rect;
};

// The cache assigns to its current screen, so the screen has to be set before each assignment.
// Screen 0 is current again at the end, and later calls do not depend on the last entry.
void assign(KivAppDesktopCaptureRectEditCache &cache, const QList<Assignment> &assignments)
{
    for (const Assignment &a : assignments) {
        cache.setCurrentScreenIndex(a.screen);
        cache.setDeviceRefRectValue(a.light, a.segments, a.rect);
    }
    cache.setCurrentScreenIndex(0);
}

void receiveScreens(KivAppDesktopCaptureRectEditCache &cache, const Screens &screens, int mainScreen = 0)
{
    // The message is complete with its line end, so the cache can handle it within this one call.
    cache.onReciveScreenInfoSocketData(screenListMessage(screens, mainScreen));
}

} // namespace

// Lets the test data tables hold this type as a column. It has to stand outside any namespace and
// before the first use of the column.
Q_DECLARE_METATYPE(QList<Assignment>)

class TestDesktopCaptureCaches : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before every test and data row, so templates set by one row are gone for the next.
    void init() { QVERIFY(m_configs.useTemplates(CaptureTest::standardTemplates())); }
    // Takes down the bridge that initTestCase() created, once all tests have run.
    void cleanupTestCase() { DisposeTavrimelConnectRunMgr(); }

    void rectanglesAreNamedPerScreen_data();
    void rectanglesAreNamedPerScreen();
    void largestScreenIndexesNameNothingWrongly_data();
    void largestScreenIndexesNameNothingWrongly();
    void assignmentsMoveWithinAndAcrossScreens_data();
    void assignmentsMoveWithinAndAcrossScreens();
    void queriesCountOnlyKnownLightsAndValidSegments();
    void changeTrackingOverCommitAndRollBack();
    void settingsFileRoundTrip();
    void settingsFileReadingRules_data();
    void settingsFileReadingRules();
    void screenLists_data();
    void screenLists();
    void absoluteRectangles_data();
    void absoluteRectangles();
    void olderListCarriesItsLightsOntoTheMainScreen();
    void removedLightLeavesSelectedTemplates();

private:
    LogCapture m_log;
    CaptureTest::ConfigFolder m_configs;
};

// Only "seg10", with ten segments, and "plain", without segments, are known to the bridge. Other
// ids in these tests, such as L, M and ghost, are unknown lights.
void TestDesktopCaptureCaches::initTestCase()
{
    QVERIFY(m_log.start());
    // A bridge without a daemon: its topology is the one the test hands it.
    InitTavrimelConnectRunMgr(nullptr, [] { return true; });
    GetTavrimelConnectRunMgr()->applyTopology(
        {CaptureTest::lightRecord("seg10", 10), CaptureTest::lightRecord("plain")});
    QVERIFY(IsTavrimelConnectRunMgrReady());
}

void TestDesktopCaptureCaches::rectanglesAreNamedPerScreen_data()
{
    QTest::addColumn<QString>("templates");
    QTest::addColumn<QString>("names");

    // Each screen has six letters of its own, so screen 1 starts at 'A' + 6 = G. Every template of
    // a screen starts again at that first letter.
    QTest::newRow("two templates") << CaptureTest::standardTemplates()
                                   << "0: 1[A B C] 2[A B] sel=1; 1: 1[G H I] 2[G H] sel=1";
    // There are six names per screen, so the seventh rectangle is dropped. Going on would give it
    // G, which belongs to screen 1.
    QTest::newRow("seven rectangles") << rectTemplate("7", true, repeated(7, {0, 0, 10, 10}))
                                      << "0: 7[A B C D E F] sel=7; 1: 7[G H I J K L] sel=7";
    // Without a default no template is selected. Templates are listed by name, so a comes before b
    // although the file has them the other way round.
    QTest::newRow("no default") << rectTemplate("b", false, {{0, 0, 10, 10}}) + rectTemplate("a", false, {{0, 0, 5, 5}})
                                << "0: a[A] b[A] sel=; 1: a[G] b[G] sel=";
    QTest::newRow("first default wins")
        << rectTemplate("x", true, {{0, 0, 10, 10}}) + rectTemplate("y", true, {{0, 0, 5, 5}})
                                        << "0: x[A] y[A] sel=x; 1: x[G] y[G] sel=x";
}

void TestDesktopCaptureCaches::rectanglesAreNamedPerScreen()
{
    QFETCH(QString, templates);
    // Has to come before the cache is built, as it replaces the templates that init() has just
    // loaded.
    QVERIFY(m_configs.useTemplates(templates));
    KivAppDesktopCapturerRectRunCahce runCache;
    receiveScreens(*runCache.getEditCache(), TwoScreens);
    QFETCH(QString, names);
    QCOMPARE(dumpNames(*runCache.getEditCache()), names);
}

// The character code of a name is 65 + 6 x screen + position, and it must not go past 255. Names
// and settings files have different limits: naming works up to screen 31, while a file's entry is
// read only up to screen 15.
void TestDesktopCaptureCaches::largestScreenIndexesNameNothingWrongly_data()
{
    QTest::addColumn<int>("screen");
    // The names of positions 1 to 6, "-" for none.
    QTest::addColumn<QString>("names");
    // Whether a settings file's entry for that screen is read.
    QTest::addColumn<bool>("read");
    QTest::newRow("0") << 0 << "ABCDEF" << true;
    QTest::newRow("15, the last a screen list names") << 15 << QString::fromLatin1("\x9b\x9c\x9d\x9e\x9f\xa0") << true;
    QTest::newRow("16") << 16 << QString::fromLatin1("\xa1\xa2\xa3\xa4\xa5\xa6") << false;
    // Screen 31 starts at 65 + 186 = 251, which is 0xfb. Five codes fit up to 0xff and the sixth
    // position gets no name.
    QTest::newRow("31, five names left") << 31 << QString::fromLatin1("\xfb\xfc\xfd\xfe\xff-") << false;
    QTest::newRow("32") << 32 << "------" << false;
    // 6 x 357913942 is 2147483652, just past the largest 32-bit int, so the limit has to be
    // checked before multiplying.
    QTest::newRow("357913942, 6 x index overflows") << 357913942 << "------" << false;
    // 6 x 715827883 is 2 more than 2^32. In 32 bits that wraps round to 2, which would name the
    // rectangle C.
    QTest::newRow("715827883, once named C") << 715827883 << "------" << false;
    QTest::newRow("2^31-1") << INT_MAX << "------" << false;
    QTest::newRow("-1") << -1 << "------" << false;
    QTest::newRow("-2^31") << INT_MIN << "------" << false;
}

// Any screen index names a rectangle in 8 bits or not at all, and a settings file keeps only the
// screens a screen list can name.
void TestDesktopCaptureCaches::largestScreenIndexesNameNothingWrongly()
{
    QFETCH(int, screen);
    QFETCH(QString, names);
    QFETCH(bool, read);
    QString given;
    for (int position = 0; position < KivAppDesktopCapturerScreenData::RectsPerScreen; ++position) {
        QString name;
        // A false result means there is no name for this position, shown as "-".
        given += KivAppDesktopCapturerScreenData::rectName(screen, position, name) ? name : QStringLiteral("-");
    }
    QCOMPARE(given, names);

    pt::protoDesktopCapturerScreenDataCache file;
    file.set_cache_isvalid(true);
    pt::protoDesktopCapturerScreenData *stored = file.add_cache_desktopcapturescreens();
    stored->set_screen_index(screen);
    stored->set_screen_selectedtemplate("2");
    m_log.clear();
    KivAppDesktopCapturerRectRunCahce runCache;
    // A screen that is dropped does not fail the whole file. The parse succeeds for every row.
    QVERIFY(runCache.parseEditCache(serialized(file)));
    const KivAppDesktopCaptureRectEditCache &cache = *runCache.getEditCache();
    QCOMPARE(cache.screenIndexes().contains(screen), read);
    if (read)
        QCOMPARE(cache.screenData(screen)->selectedTemplate(), QStringLiteral("2"));
    // A dropped entry is logged exactly once, and an accepted one leaves no such line.
    QCOMPARE(m_log.count(QStringLiteral("screen_index[%1] not from 0 to 15, dropped").arg(screen), QtLog::LevelError),
             read ? 0 : 1);
    // Saving must still work after an entry with an extreme index has been dropped.
    QVERIFY(!runCache.saveEditCache().isEmpty());
}

void TestDesktopCaptureCaches::assignmentsMoveWithinAndAcrossScreens_data()
{
    QTest::addColumn<QList<Assignment>>("assignments");
    QTest::addColumn<QString>("result");

    // Segment 1 is in both assignments. The later one wins, so A keeps 0 and B gets 1 and 2.
    QTest::newRow("index moves A to B") << QList<Assignment>{{0, "L", {0, 1}, "A"}, {0, "L", {1, 2}, "B"}}
                                        << "0/1/A:L=0 0/1/B:L=1,2";
    QTest::newRow("last index leaves") << QList<Assignment>{{0, "L", {0}, "A"}, {0, "L", {0}, "C"}} << "0/1/C:L=0";
    QTest::newRow("other light stays") << QList<Assignment>{{0, "M", {0}, "A"}, {0, "L", {0}, "B"}}
                                       << "0/1/A:M=0 0/1/B:L=0";
    // A segment has one place across all screens, so giving 1 to G on screen 1 takes it from A on
    // screen 0.
    QTest::newRow("screen 1 takes from screen 0")
        << QList<Assignment>{{0, "L", {0, 1}, "A"}, {1, "L", {1}, "G"}} << "0/1/A:L=0 1/1/G:L=1";
    // The segment leaves its old rectangle before the new one is looked up, so an unknown name
    // just takes it out.
    QTest::newRow("unknown name takes out") << QList<Assignment>{{0, "L", {0, 1}, "A"}, {0, "L", {0}, "Z"}}
                                            << "0/1/A:L=1";
    QTest::newRow("empty list adds no light") << QList<Assignment>{{0, "L", {}, "A"}} << "";
    // TwoScreens gives data for screens 0 and 1 only, so an assignment on screen 5 has nowhere to
    // go.
    QTest::newRow("screen without data") << QList<Assignment>{{5, "L", {0}, "A"}} << "";
}

void TestDesktopCaptureCaches::assignmentsMoveWithinAndAcrossScreens()
{
    KivAppDesktopCapturerRectRunCahce runCache;
    KivAppDesktopCaptureRectEditCache &cache = *runCache.getEditCache();
    receiveScreens(cache, TwoScreens);
    QSignalSpy changed(&cache, &KivAppDesktopCaptureRectEditCache::rectRefDeviceChanged);
    QFETCH(QList<Assignment>, assignments);
    assign(cache, assignments);
    QFETCH(QString, result);
    QCOMPARE(dumpAssignments(cache), result);
    // One signal is expected for each assignment, even if the name is unknown or the list is
    // empty, but none on a screen without data. The first entry decides for the whole row, so a
    // row must not mix the two kinds.
    const int screenWithData = assignments.first().screen < 2 ? assignments.size() : 0;
    QCOMPARE(changed.count(), screenWithData);
}

void TestDesktopCaptureCaches::queriesCountOnlyKnownLightsAndValidSegments()
{
    KivAppDesktopCapturerRectRunCahce runCache;
    KivAppDesktopCaptureRectEditCache &cache = *runCache.getEditCache();
    receiveScreens(cache, OneScreen);
    // seg10 has 10 segments: 12 and 13 are past its end; "plain" is not captured by segments.
    assign(cache,
           {{0, "seg10", {12, 13}, "A"}, {0, "seg10", {9, 14}, "B"}, {0, "plain", {40}, "B"}, {0, "ghost", {0}, "B"}});
    // All three are enabled, so that ghost is left out only because the bridge does not know it.
    for (const char *light : {"seg10", "plain", "ghost"})
        cache.setDeviceEnabled(QString::fromLatin1(light), true);

    StripMap rects;
    QVERIFY(cache.getDeviceRefRects(QStringLiteral("seg10"), rects));
    // In A both 12 and 13 are past the ten segments, so A is not listed at all. In B segment 9 is
    // valid and 14 is left out.
    QCOMPARE(rects, (StripMap{{"B", {9}}}));
    QVERIFY(cache.getDeviceRefRects(QStringLiteral("plain"), rects));
    // Segment 40 stays, because the range check applies only to lights captured by segments.
    QCOMPARE(rects, (StripMap{{"B", {40}}}));
    QVERIFY(!cache.isDeviceRefRect(QStringLiteral("ghost")));

    // seg10 is assigned to A, but with no valid segment, so it does not count there.
    QCOMPARE(cache.rectDeviceCount(QStringLiteral("A")), 0);
    // seg10 and plain count. ghost is assigned and enabled, yet unknown to the bridge.
    QCOMPARE(cache.rectDeviceCount(QStringLiteral("B")), 2);
    QCOMPARE(cache.rectDeviceCount(QStringLiteral("Q")), 0);

    StripMap devices;
    cache.setDeviceEnabled(QStringLiteral("plain"), false);
    QVERIFY(cache.getRectRefDevices(QStringLiteral("B"), devices));
    // This query filters less than the count: it leaves out the disabled light, but keeps the
    // unknown ghost and the segment 14 past the strip's end.
    QCOMPARE(devices, (StripMap{{"ghost", {0}}, {"seg10", {9, 14}}}));
    // With plain disabled and ghost unknown, seg10 is the only light left to count.
    QCOMPARE(cache.rectDeviceCount(QStringLiteral("B")), 1);

    // A vanished screen takes part in nothing.
    receiveScreens(cache, {});
    cache.onReciveScreenInfoSocketData(screenListMessage({{0, 0, 100, 100}, {100, 0, 100, 100}}));
    assign(cache, {{1, "seg10", {1}, "G"}});
    // Back to one screen. Segment 1 had been given to G on screen 1, and G must no longer be
    // reported.
    receiveScreens(cache, {{0, 0, 640, 480}});
    QVERIFY(cache.getDeviceRefRects(QStringLiteral("seg10"), rects));
    QCOMPARE(rects, (StripMap{{"B", {9}}}));
    QVERIFY(!cache.getRectRefDevices(QStringLiteral("Z"), devices));
}

// Changes the selected template, the enabled lights and the assignments in turn. Each must count
// as a change, and each must be undone by the roll back without touching what was committed.
void TestDesktopCaptureCaches::changeTrackingOverCommitAndRollBack()
{
    KivAppDesktopCapturerRectRunCahce runCache;
    KivAppDesktopCaptureRectEditCache &cache = *runCache.getEditCache();
    receiveScreens(cache, TwoScreens);
    assign(cache, {{0, "L", {0}, "A"}});
    cache.setDeviceEnabled(QStringLiteral("L"), true);
    QVERIFY(cache.isChanged());
    // The signal itself is the commit: from here on the current state is the one compared against
    // and restored.
    emit cache.saveCache();
    QVERIFY(!cache.isChanged());

    cache.screenData(1)->setSelectedTemplate(QStringLiteral("2"));
    QVERIFY(cache.isChanged());
    cache.rollBackCache();
    QVERIFY(!cache.isChanged());
    QCOMPARE(cache.screenData(1)->selectedTemplate(), QStringLiteral("1"));

    cache.setDeviceEnabled(QStringLiteral("M"), true);
    QVERIFY(cache.isChanged());
    cache.rollBackCache();
    // M is gone again, while L stays because it was enabled before the commit.
    QCOMPARE(cache.enabledDeviceIds(), QStringList{"L"});

    assign(cache, {{0, "L", {0}, "B"}});
    QVERIFY(cache.isChanged());
    cache.rollBackCache();
    QCOMPARE(dumpAssignments(cache), QStringLiteral("0/1/A:L=0"));
    QVERIFY(!cache.isChanged());
}

void TestDesktopCaptureCaches::settingsFileRoundTrip()
{
    QByteArray saved;
    {
        // This first pair of caches is destroyed before the second is built, so the values checked
        // below can only come from the saved bytes.
        KivAppDesktopCapturerRectRunCahce runCache;
        KivAppDesktopCaptureRectEditCache &cache = *runCache.getEditCache();
        receiveScreens(cache, TwoScreens);
        // Selected before the assignment, which goes to the selected template. H therefore ends up
        // in template 2 of screen 1.
        cache.screenData(1)->setSelectedTemplate(QStringLiteral("2"));
        assign(cache, {{0, "L", {0, 1}, "A"}, {1, "M", {3}, "H"}});
        cache.setDeviceEnabled(QStringLiteral("M"), true);
        cache.setCaptureSpeed(3);
        // No saveCache was emitted, so this writes the edits as they stand, committed or not.
        saved = runCache.saveEditCache();
    }
    KivAppDesktopCapturerRectRunCahce runCache;
    KivAppDesktopCaptureRectEditCache &cache = *runCache.getEditCache();
    QVERIFY(runCache.parseEditCache(saved));
    // What was read from the file counts as committed, unlike edits made by hand.
    QVERIFY(!cache.isChanged());
    // Screen 1 comes back from the file alone, without a screen list having arrived.
    QCOMPARE(dumpAssignments(cache), QStringLiteral("0/1/A:L=0,1 1/2/H:M=3"));
    QCOMPARE(cache.screenData(1)->selectedTemplate(), QStringLiteral("2"));
    QCOMPARE(cache.enabledDeviceIds(), QStringList{"M"});
    QCOMPARE(cache.getCaptureSpeed(), 3);
    // Saving what was just read must give the same bytes, so nothing is lost or reordered on the
    // way.
    QCOMPARE(runCache.saveEditCache(), saved);
}

void TestDesktopCaptureCaches::settingsFileReadingRules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<QString>("assignments");
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("selected");

    // Builds a file with one screen, one template and one rectangle that holds segment 4 of L.
    // Each argument can be set to something the reader has to reject or replace.
    const auto screenCache = [](bool enabledValid, int speed, const char *selected, const char *templateName,
                                const char *rectName) {
        pt::protoDesktopCapturerScreenDataCache file;
        file.set_cache_isvalid(true);
        file.set_cache_desktopcapturespeed(speed);
        // The list always names X. This flag alone decides whether the reader uses it.
        file.set_cache_enabledevices_valid(enabledValid);
        file.add_cache_enabledevices("X");
        pt::protoDesktopCapturerScreenData *screen = file.add_cache_desktopcapturescreens();
        screen->set_screen_index(0);
        screen->set_screen_selectedtemplate(selected);
        pt::protoDesktopCapturerTemplateRectData *templ = screen->add_screen_desktopcapturetemplates();
        templ->set_template_name(templateName);
        pt::protoDesktopCaptureRectData *rect = templ->add_template_desktopcapturerects();
        rect->set_rect_name(rectName);
        // Deliberately unlike the configured B, whose x is 33 and width 34, so the test notices if
        // geometry were taken from the file.
        rect->set_rect_location_x(77);
        rect->set_rect_width(1);
        pt::protoDesktopCaptureDeviceData *device = rect->add_rect_devices();
        device->set_device_id("L");
        device->add_strip_num(4);
        return file;
    };

    QTest::newRow("enabled list kept") << serialized(screenCache(true, 3, "1", "1", "B")) << true << "0/1/B:L=4"
                                       << QStringList{"X"} << 3 << "1";
    // Speed 7 is not accepted and the initial 2 stays, but the rest of the file is still read.
    QTest::newRow("speed 7 keeps 2") << serialized(screenCache(true, 7, "1", "1", "B")) << true << "0/1/B:L=4"
                                     << QStringList{"X"} << 2 << "1";
    // Without a valid enabled list, the lights assigned on the selected template are enabled
    // instead, so L appears and X does not.
    QTest::newRow("no enabled list") << serialized(screenCache(false, 1, "1", "1", "B")) << true << "0/1/B:L=4"
                                     << QStringList{"L"} << 1 << "1";
    // L sits on template 2 while 1 is selected, so no light is enabled. The assignment itself is
    // kept.
    QTest::newRow("not on selected template") << serialized(screenCache(false, 1, "1", "2", "B")) << true
                                              << "0/2/B:L=4" << QStringList() << 1 << "1";
    // A selection that does not exist falls back to the default template "1".
    QTest::newRow("unknown template selected") << serialized(screenCache(true, 2, "gone", "2", "A")) << true
                                               << "0/2/A:L=4" << QStringList{"X"} << 2 << "1";
    QTest::newRow("unknown template dropped") << serialized(screenCache(true, 2, "2", "gone", "A")) << true << ""
                                              << QStringList{"X"} << 2 << "2";
    // Template 2 has only the rectangles A and B, so C and the light on it are dropped.
    QTest::newRow("unknown rectangle dropped") << serialized(screenCache(true, 2, "2", "2", "C")) << true << ""
                                               << QStringList{"X"} << 2 << "2";
    pt::protoDesktopCapturerScreenDataCache invalid = screenCache(true, 3, "2", "2", "A");
    invalid.set_cache_isvalid(false);
    // A readable file marked as not valid is treated like an unreadable one: the parse fails and
    // the initial values stay.
    QTest::newRow("not valid") << serialized(invalid) << false << "" << QStringList() << 2 << "1";
    QTest::newRow("not a message") << QByteArray("\xff\xff", 2) << false << "" << QStringList() << 2 << "1";
}

void TestDesktopCaptureCaches::settingsFileReadingRules()
{
    KivAppDesktopCapturerRectRunCahce runCache;
    KivAppDesktopCaptureRectEditCache &cache = *runCache.getEditCache();
    QFETCH(QByteArray, file);
    QFETCH(bool, parsed);
    QCOMPARE(runCache.parseEditCache(file), parsed);
    QFETCH(QString, assignments);
    QCOMPARE(dumpAssignments(cache), assignments);
    QFETCH(QStringList, enabled);
    QCOMPARE(cache.enabledDeviceIds(), enabled);
    QFETCH(int, speed);
    QCOMPARE(cache.getCaptureSpeed(), speed);
    QFETCH(QString, selected);
    // Screen 0 has data from the start, even if the file was refused and no screen list has come.
    QCOMPARE(cache.screenData(0)->selectedTemplate(), selected);
    // Geometry always comes from the configuration.
    QCOMPARE(cache.screenData(0)->templates().value("1").value("B")->rect(), QRect(33, 0, 34, 100));
}

// Each entry of "reads" is what one socket read delivers, which may be a whole message, a piece of
// one or several. A message ends at its "\r\n", and whatever has no end yet is kept for the next
// read.
void TestDesktopCaptureCaches::screenLists_data()
{
    QTest::addColumn<QList<QByteArray>>("reads");
    QTest::addColumn<int>("changes");
    QTest::addColumn<Screens>("screens");
    QTest::addColumn<int>("mainScreen");

    const QByteArray one = screenListMessage(OneScreen);
    const QByteArray two = screenListMessage(TwoScreens, 1);
    QTest::newRow("new") << QList<QByteArray>{one} << 1 << OneScreen << 0;
    QTest::newRow("same again") << QList<QByteArray>{one, one} << 1 << OneScreen << 0;
    QTest::newRow("changed") << QList<QByteArray>{one, two} << 2 << TwoScreens << 1;
    // An empty list keeps the known screens and signals no change, but its main screen number is
    // still taken over.
    QTest::newRow("empty") << QList<QByteArray>{one, screenListMessage({}, 3)} << 1 << OneScreen << 3;
    QTest::newRow("not hex") << QList<QByteArray>{one, QByteArray("zz\r\n")} << 1 << OneScreen << 0;
    // Valid hex, but the bytes do not form a screen list.
    QTest::newRow("not a list") << QList<QByteArray>{QByteArray("ffff\r\n")} << 0 << Screens() << 0;
    QTest::newRow("each read is one list") << QList<QByteArray>{two, one, two} << 3 << TwoScreens << 1;
    QTest::newRow("half a list") << QList<QByteArray>{two.left(7)} << 0 << Screens() << 0;
    // A busy reader gets several writes in one read, or one write in pieces.
    QTest::newRow("two lists in one read") << QList<QByteArray>{one + two} << 2 << TwoScreens << 1;
    QTest::newRow("one list twice in one read") << QList<QByteArray>{one + one} << 1 << OneScreen << 0;
    // The first seven characters wait in the cache and are joined with the rest, which gives one
    // change.
    QTest::newRow("a list cut across reads") << QList<QByteArray>{two.left(7), two.mid(7)} << 1 << TwoScreens << 1;
    QTest::newRow("unended list waits") << QList<QByteArray>{one.chopped(2)} << 0 << Screens() << 0;
    // One screen over the limit of 16 refuses the whole message, so the main screen 2 that came
    // with it is not taken either.
    QTest::newRow("17 screens") << QList<QByteArray>{one, screenListMessage(repeated(17, {0, 0, 10, 10}), 2)} << 1
                                << OneScreen << 0;
    QTest::newRow("16 screens") << QList<QByteArray>{screenListMessage(repeated(16, {0, 0, 10, 10}))} << 1
                                << repeated(16, {0, 0, 10, 10}) << 0;
    QTest::newRow("zero width") << QList<QByteArray>{one, screenListMessage({{0, 0, 0, 1080}})} << 1 << OneScreen << 0;
    // Positions and sizes within 65535 pixels: beyond, the placement's sums could overflow.
    QTest::newRow("largest screen") << QList<QByteArray>{screenListMessage({{-65535, -65535, 65535, 65535}})} << 1
                                    << Screens{{-65535, -65535, 65535, 65535}} << 0;
    QTest::newRow("position past 65535") << QList<QByteArray>{one, screenListMessage({{65536, 0, 1920, 1080}})} << 1
                                         << OneScreen << 0;
    QTest::newRow("size past 65535") << QList<QByteArray>{one, screenListMessage({{0, 0, 1920, 65536}})} << 1
                                     << OneScreen << 0;
    pt::protoScreenInfosList farEdge;
    pt::protoScreenRect *edge = farEdge.add_info_screenrects();
    // Its right edge would be INT_MAX + 5, so the range has to be checked without adding the two.
    edge->set_rect_location_x(INT_MAX);
    edge->set_rect_width(5);
    edge->set_rect_height(5);
    QTest::newRow("far edge past the integer range") << QList<QByteArray>{one, serialized(farEdge).toHex() + "\r\n"}
                                                     << 1 << OneScreen << 0;
    // The bytes have no line end and exceed the buffer limit by one, so they are thrown away. Were
    // they kept, the good list after them would be joined to them and become unreadable.
    QTest::newRow("endless message dropped")
        << QList<QByteArray>{QByteArray(KivAppDesktopCaptureRectEditCache::MaxScreenInfoBytes + 1, 'x'), one}
        << 1 << OneScreen << 0;
}

void TestDesktopCaptureCaches::screenLists()
{
    KivAppDesktopCapturerRectRunCahce runCache;
    KivAppDesktopCaptureRectEditCache &cache = *runCache.getEditCache();
    QSignalSpy screenChanges(&cache, &KivAppDesktopCaptureRectEditCache::screenRectChanged);
    m_log.clear();
    QFETCH(QList<QByteArray>, reads);
    for (const QByteArray &read : reads)
        cache.onReciveScreenInfoSocketData(read);
    QFETCH(int, changes);
    const int expectedChanges = changes;
    QCOMPARE(screenChanges.count(), expectedChanges);
    // Each accepted change also writes one log line, so repeated or refused lists must not add to
    // the log.
    QCOMPARE(m_log.count(QStringLiteral("screen rect changed [screenCount:"), QtLog::LevelError), expectedChanges);
    QFETCH(Screens, screens);
    QCOMPARE(cache.getScreenRects(), screens);
    // Becomes true with the first accepted list. The screen that exists before then does not count
    // as screen information.
    QCOMPARE(cache.hasScreenInfos(), expectedChanges > 0);
    QFETCH(int, mainScreen);
    QCOMPARE(cache.getMainScreenIndex(), mainScreen);
    // Screen 0 has data even without a list, so the number of screens with data never falls below
    // one.
    QCOMPARE(cache.screenIndexes().size(), qMax(1, screens.size()));
}

void TestDesktopCaptureCaches::absoluteRectangles_data()
{
    QTest::addColumn<QString>("templates");
    QTest::addColumn<Screens>("screens");
    QTest::addColumn<QList<Assignment>>("assignments");
    QTest::addColumn<Screens>("laterScreens");
    QTest::addColumn<QString>("rects");

    const QString thirds = CaptureTest::standardTemplates();
    const QString single = rectTemplate("g", true, {{50, 10, 50, 80}});
    // Template rectangles are percentages of the screen: 33 % of 1920 is 633.6, cut to 633.
    QTest::newRow("first third") << thirds << OneScreen << QList<Assignment>{{0, "L", {0}, "A"}} << Screens()
                                 << "A(0,0,633,1080)";
    // The screen's own position is added: -1920 plus half of 1920 gives -960, and 10 % of 1080
    // gives the y of 108.
    QTest::newRow("screen on the left") << single << TwoScreens << QList<Assignment>{{1, "L", {0}, "G"}} << Screens()
                                        << "G(-960,108,960,864)";
    // B starts 33 % into 1366 pixels, 450.78 cut to 450, and with the screen at -7 this gives 443.
    // Its width of 34 % is 464.44, cut to 464. C starts at -7 + 915 = 908.
    QTest::newRow("odd sizes truncate") << thirds << Screens{{-7, -3, 1366, 767}}
                                        << QList<Assignment>{{0, "L", {0}, "B"}, {0, "M", {0}, "C"}} << Screens()
                                        << "B(443,-3,464,767) C(908,-3,450,767)";
    // Rectangles without a light are left out, so the list is empty although both screens have
    // templates.
    QTest::newRow("no lights") << thirds << TwoScreens << QList<Assignment>() << Screens() << "";
    // M's rectangle on screen 1 was committed, but goes from the list once the later screen list
    // no longer has that screen.
    QTest::newRow("vanished screen") << single << TwoScreens
                                     << QList<Assignment>{{0, "L", {0}, "A"}, {1, "M", {0}, "G"}} << OneScreen
                                     << "A(960,108,960,864)";
}

void TestDesktopCaptureCaches::absoluteRectangles()
{
    QFETCH(QString, templates);
    QVERIFY(m_configs.useTemplates(templates));
    KivAppDesktopCapturerRectRunCahce runCache;
    KivAppDesktopCaptureRectEditCache &cache = *runCache.getEditCache();
    QFETCH(Screens, screens);
    receiveScreens(cache, screens);
    QFETCH(QList<Assignment>, assignments);
    assign(cache, assignments);
    // Delivers whatever the screen list and the assignments left in the event queue, so the spy
    // created next counts only what follows.
    QCoreApplication::processEvents();
    QSignalSpy changed(&runCache, &KivAppDesktopCapturerRectRunCahce::cacheChanged);
    emit cache.saveCache();
    QFETCH(Screens, laterScreens);
    const Screens later = laterScreens;
    if (!later.isEmpty())
        receiveScreens(cache, later);
    // The run cache announces the commit and, if a later screen list comes, once more for the new
    // geometry, without a second save. The check runs the event loop until the count is reached or
    // time runs out.
    QTRY_COMPARE(changed.count(), later.isEmpty() ? 1 : 2);
    QFETCH(QString, rects);
    QCOMPARE(dumpRunRects(runCache), rects);

    pt::protoDesktopCaptureRectDataList sent;
    QVERIFY(sent.ParseFromString(runCache.saveToLocal().toStdString()));
    // The saved message must hold the same number of rectangles as the list, with none added for
    // unused ones.
    QCOMPARE(sent.cache_desktopcapturerects_size(), runCache.rectCount());
}

// The older format is a flat list of rectangles that names neither screen nor template. Its lights
// go by rectangle name onto the selected template of the main screen.
void TestDesktopCaptureCaches::olderListCarriesItsLightsOntoTheMainScreen()
{
    KivAppDesktopCapturerRectRunCahce runCache;
    KivAppDesktopCaptureRectEditCache &cache = *runCache.getEditCache();
    pt::protoDesktopCaptureRectDataList older;
    for (const char *name : {"A", "C", "Q"}) {
        pt::protoDesktopCaptureRectData *rect = older.add_cache_desktopcapturerects();
        rect->set_rect_name(name);
        // A width of 500 cannot be a percentage.
        rect->set_rect_width(500);
        pt::protoDesktopCaptureDeviceData *device = rect->add_rect_devices();
        // A gets L, while C and Q both get M.
        device->set_device_id(name[0] == 'A' ? "L" : "M");
        device->add_strip_num(1);
        device->add_strip_num(2);
    }
    QSignalSpy saved(&cache, &KivAppDesktopCaptureRectEditCache::saveCache);
    QVERIFY(runCache.parseFromProtoData(serialized(older)));
    // Reading the older list saves once on its own, which is why nothing counts as changed
    // afterwards.
    QCOMPARE(saved.count(), 1);
    // Q exists in no template and is dropped. M keeps its place in C.
    QCOMPARE(dumpAssignments(cache), QStringLiteral("0/1/A:L=1,2 0/1/C:M=1,2"));
    QCOMPARE(cache.enabledDeviceIds(), (QStringList{"L", "M"}));
    QVERIFY(!cache.isChanged());

    // An unreadable list puts the edit copy back to the committed one.
    assign(cache, {{0, "N", {5}, "B"}});
    QVERIFY(!runCache.parseFromProtoData(QByteArray("\xff\xff", 2)));
    QCOMPARE(dumpAssignments(cache), QStringLiteral("0/1/A:L=1,2 0/1/C:M=1,2"));
}

void TestDesktopCaptureCaches::removedLightLeavesSelectedTemplates()
{
    KivAppDesktopCapturerRectRunCahce runCache;
    KivAppDesktopCaptureRectEditCache &cache = *runCache.getEditCache();
    receiveScreens(cache, OneScreen);
    assign(cache, {{0, "L", {0}, "A"}, {0, "L", {1}, "C"}, {0, "M", {2}, "C"}});
    // L also gets a segment on template 2, which has to be selected while assigning. Template 1 is
    // selected again before the removal.
    cache.screenData(0)->setSelectedTemplate(QStringLiteral("2"));
    assign(cache, {{0, "L", {5}, "B"}});
    cache.screenData(0)->setSelectedTemplate(QStringLiteral("1"));
    cache.setDeviceEnabled(QStringLiteral("L"), true);
    cache.setDeviceEnabled(QStringLiteral("L"), true);
    // Enabling a light twice leaves a single entry.
    QCOMPARE(cache.enabledDeviceIds(), QStringList{"L"});

    QSignalSpy changed(&cache, &KivAppDesktopCaptureRectEditCache::rectRefDeviceChanged);
    cache.removeDevice(QStringLiteral("L"));
    // L was on both A and C, but its removal is announced once.
    QCOMPARE(changed.count(), 1);
    // L leaves the rectangles of the selected template 1 but stays on B of template 2, which was
    // not selected. M keeps its segment in C.
    QCOMPARE(dumpAssignments(cache), QStringLiteral("0/1/C:M=2 0/2/B:L=5"));
    // The removed light is no longer enabled either, although template 2 still has an entry for
    // it.
    QVERIFY(cache.enabledDeviceIds().isEmpty());
}

QTEST_GUILESS_MAIN(TestDesktopCaptureCaches)
#include "tst_desktopcapturecaches.moc"
