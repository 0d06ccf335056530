/*
 * Tests a cache that sorts the segments of lights into four fixed zones, A to D with ids 0 to 3.
 * The zones exist only after a first parse, and a segment of a light sits in one zone at a time.
 * Tests parse a list built by zoneList(), change it by assignment or removal, and compare the
 * dump() text. Emitting saveCache commits the current state, which isCacheChanged() compares
 * against and rollBackCache() returns to.
 */
#include "kivapprunmgr/kivappchromagroupruncache.h"
#include "kivapprunoptioncache.pb.h"
#include "logcapture.h"
#include "protofixtures.h"

#include <QSignalSpy>
#include <QtTest>

using TavrimelApp::KivAppChromaGroupRunCache;
using Zones = KivAppChromaGroupRunCache::ZoneSegments;
namespace pt = proto_tavrimel;

namespace {

// One zone with a single light. The same light may stand in several entries to spread it over
// zones.
struct ZoneEntry
{
    int id;
    const char *name;
    const char *deviceId;
    QList<int> segments;
};

QByteArray zoneList(const QList<ZoneEntry> &entries)
{
    pt::protoChromaGroupDataList list;
    for (const ZoneEntry &entry : entries) {
        pt::protoChromaGroupData *group = list.add_cache_chromagroups();
        group->set_group_id(entry.id);
        group->set_group_name(entry.name);
        pt::protoChromaGroupDeviceData *device = group->add_group_devices();
        device->set_device_id(entry.deviceId);
        for (const int segment : entry.segments)
            device->add_strip_num(segment);
    }
    return serialized(list);
}

// "A:L=1,2 B: C: D:" — every zone in id order with its lights.
QString dump(const KivAppChromaGroupRunCache &cache)
{
    QStringList zones;
    for (const auto *zone : cache.groups()) {
        QStringList lights;
        for (auto it = zone->devices().cbegin(); it != zone->devices().cend(); ++it) {
            QStringList segments;
            for (const int segment : it.value())
                segments << QString::number(segment);
            lights << it.key() + QLatin1Char('=') + segments.join(QLatin1Char(','));
        }
        // A zone without lights still prints its name and colon, so a missing zone would show in
        // the text.
        zones << QStringLiteral("%1:%2").arg(zone->groupName(), lights.join(QLatin1Char('|')));
    }
    return zones.join(QLatin1Char(' '));
}

} // namespace

class TestChromaGroupRunCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_log.start()); }

    void parseKeepsTheFourZones_data();
    void parseKeepsTheFourZones();
    void savedFormNamesZonesByTheirId();
    void assignmentMovesSegments_data();
    void assignmentMovesSegments();
    void assignmentWithoutZonesChangesNothing();
    void changeTrackingOverCommitAndRollBack();
    void queriesAndRemoval();

private:
    LogCapture m_log;
};

void TestChromaGroupRunCache::parseKeepsTheFourZones_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<QString>("zones");

    // Only ids 0 to 3 are taken. Id 7 is dropped together with its light, and the zones not given
    // are added empty.
    QTest::newRow("ids 0 and 7") << zoneList({{0, "A", "L", {1}}, {7, "H", "L", {2}}}) << true
                                 << QStringLiteral("A:L=1 B: C: D:");
    // The id decides the zone, and the name in the data is replaced: id 2 is C whatever it was
    // called.
    QTest::newRow("id 2 named X") << zoneList({{2, "X", "L", {5, 6}}}) << true << QStringLiteral("A: B: C:L=5,6 D:");
    // No bytes at all are a valid protobuf message without fields, so this parses.
    QTest::newRow("empty") << QByteArray() << true << QStringLiteral("A: B: C: D:");
    // These bytes start a number that never ends, so parsing fails. The zones are emptied all the
    // same and do not keep the earlier content.
    QTest::newRow("unparsable") << QByteArray("\xff\xff\xff", 3) << false << QStringLiteral("A: B: C: D:");
}

void TestChromaGroupRunCache::parseKeepsTheFourZones()
{
    QFETCH(QByteArray, bytes);
    KivAppChromaGroupRunCache cache;
    // Zones of an earlier parse never survive a later one.
    QVERIFY(cache.parseFromProtoData(zoneList({{3, "D", "old", {9}}})));
    QFETCH(bool, parsed);
    QCOMPARE(cache.parseFromProtoData(bytes), parsed);
    QFETCH(QString, zones);
    QCOMPARE(dump(cache), zones);
}

void TestChromaGroupRunCache::savedFormNamesZonesByTheirId()
{
    KivAppChromaGroupRunCache cache;
    QVERIFY(cache.parseFromProtoData(zoneList({{2, "X", "L", {5}}})));
    pt::protoChromaGroupDataList saved;
    QVERIFY(saved.ParseFromString(cache.saveToLocal().toStdString()));
    // One zone went in, but all four are written, in id order.
    QCOMPARE(saved.cache_chromagroups_size(), 4);
    for (int id = 0; id < 4; ++id) {
        QCOMPARE(saved.cache_chromagroups(id).group_id(), id);
        // The letter follows from the id, for example 'A' + 2 gives C, not the X that was parsed.
        QCOMPARE(QString::fromStdString(saved.cache_chromagroups(id).group_name()), QString(QChar('A' + id)));
    }
    QCOMPARE(saved.cache_chromagroups(2).group_devices(0).strip_num(0), 5);
}

void TestChromaGroupRunCache::assignmentMovesSegments_data()
{
    QTest::addColumn<QByteArray>("start");
    QTest::addColumn<Zones>("assign");
    QTest::addColumn<QString>("zones");

    // Segment 2 leaves A because B now has it, segment 1 stays in A, and 3 is new to the light.
    QTest::newRow("move to B") << zoneList({{0, "A", "L", {1, 2}}}) << Zones{{"B", {2, 3}}}
                               << QStringLiteral("A:L=1 B:L=2,3 C: D:");
    QTest::newRow("new light") << QByteArray() << Zones{{"A", {5}}} << QStringLiteral("A:L=5 B: C: D:");
    // The segments 1 and 3 go to their new zones in one call, and D keeps the remaining 2.
    QTest::newRow("two zones at once") << zoneList({{3, "D", "L", {1, 2, 3}}}) << Zones{{"A", {1}}, {"C", {3}}}
                                       << QStringLiteral("A:L=1 B: C:L=3 D:L=2");
    // Once its last segment has gone, the light is removed from B, with no empty entry left
    // behind.
    QTest::newRow("last segment leaves") << zoneList({{1, "B", "L", {4}}}) << Zones{{"C", {4}}}
                                         << QStringLiteral("A: B: C:L=4 D:");
    // Segment numbers count per light, so M keeps its own segment 1.
    QTest::newRow("other light stays") << zoneList({{0, "A", "M", {1}}}) << Zones{{"B", {1}}}
                                       << QStringLiteral("A:M=1 B:L=1 C: D:");
    // The segment is first taken out of its old zone. As no zone is called Z, it then belongs to
    // none.
    QTest::newRow("unknown zone takes out") << zoneList({{0, "A", "L", {1, 2}}}) << Zones{{"Z", {2}}}
                                            << QStringLiteral("A:L=1 B: C: D:");
    QTest::newRow("nothing given") << zoneList({{0, "A", "L", {1}}}) << Zones() << QStringLiteral("A:L=1 B: C: D:");
    QTest::newRow("empty list adds no light") << QByteArray() << Zones{{"A", {}}} << QStringLiteral("A: B: C: D:");
}

void TestChromaGroupRunCache::assignmentMovesSegments()
{
    KivAppChromaGroupRunCache cache;
    QFETCH(QByteArray, start);
    QVERIFY(cache.parseFromProtoData(start));
    QSignalSpy changed(&cache, &KivAppChromaGroupRunCache::groupRefDeviceChanged);
    QSignalSpy saved(&cache, &KivAppChromaGroupRunCache::saveCache);
    QFETCH(Zones, assign);
    cache.setDeviceRefChromaGroup(QStringLiteral("L"), assign);
    QFETCH(QString, zones);
    QCOMPARE(dump(cache), zones);
    // One signal per call, whether it touches two zones, one or none.
    QCOMPARE(changed.count(), 1);
    // An assignment is only an edit. It is not committed until somebody emits saveCache.
    QCOMPARE(saved.count(), 0);
}

void TestChromaGroupRunCache::assignmentWithoutZonesChangesNothing()
{
    KivAppChromaGroupRunCache cache;
    m_log.clear();
    // This overload takes one list of segments and one zone name. The cache was never parsed, so
    // there is no zone to put them in, and the call must log an error and not create one.
    cache.setDeviceRefChromaGroup(QStringLiteral("L"), {1, 2}, QStringLiteral("A"));
    QVERIFY(cache.groups().isEmpty());
    QCOMPARE(m_log.count(QStringLiteral("setDeviceRefChromaGroup failed: group count = 0"), QtLog::LevelError), 1);
    QCOMPARE(m_log.countExact(QStringLiteral("setDeviceRefChromaGroup refChromaGroup[ A]")), 1);
}

void TestChromaGroupRunCache::changeTrackingOverCommitAndRollBack()
{
    KivAppChromaGroupRunCache cache;
    QVERIFY(cache.parseFromProtoData(zoneList({{0, "A", "L", {1, 2, 3}}})));
    // Parsing alone does not commit, so freshly read data counts as changed.
    QVERIFY(cache.isCacheChanged()); // nothing committed yet
    emit cache.saveCache();
    QVERIFY(!cache.isCacheChanged());

    // The same segments in another order are no change.
    cache.setDeviceRefChromaGroup(QStringLiteral("L"), {1}, QStringLiteral("B"));
    // Moving segment 1 to B and back appends it at the end: 1,2,3 becomes 2,3 and then 2,3,1.
    cache.setDeviceRefChromaGroup(QStringLiteral("L"), {1}, QStringLiteral("A"));
    QCOMPARE(dump(cache), QStringLiteral("A:L=2,3,1 B: C: D:"));
    QVERIFY(!cache.isCacheChanged());

    cache.setDeviceRefChromaGroup(QStringLiteral("L"), {4}, QStringLiteral("A"));
    QVERIFY(cache.isCacheChanged());
    cache.rollBackCache();
    QVERIFY(!cache.isCacheChanged());
    // The roll back brings back the committed order too, not just the same set of segments.
    QCOMPARE(dump(cache), QStringLiteral("A:L=1,2,3 B: C: D:"));
}

void TestChromaGroupRunCache::queriesAndRemoval()
{
    KivAppChromaGroupRunCache cache;
    QVERIFY(cache.parseFromProtoData(zoneList({{0, "A", "L", {1}}, {2, "C", "L", {7}}, {3, "D", "M", {2}}})));

    // The caller's own entries stay, and count.
    Zones zones{{"keep", {9}}};
    QVERIFY(cache.getDeviceRefChromaGroups(QStringLiteral("nobody"), zones));
    QCOMPARE(zones, (Zones{{"keep", {9}}}));
    Zones none;
    // With an empty map the same question answers false: the result tells whether the map holds
    // anything after the call, not whether the light was found.
    QVERIFY(!cache.getDeviceRefChromaGroups(QStringLiteral("nobody"), none));
    QVERIFY(none.isEmpty());

    QVERIFY(cache.getDeviceRefChromaGroups(QStringLiteral("L"), zones));
    // The zones found are added to the entry already in the map.
    QCOMPARE(zones, (Zones{{"keep", {9}}, {"A", {1}}, {"C", {7}}}));
    QVERIFY(cache.isDeviceRefChromaGroup(QStringLiteral("M")));
    QVERIFY(!cache.isCacheEmpty());

    QSignalSpy changed(&cache, &KivAppChromaGroupRunCache::groupRefDeviceChanged);
    cache.removeDevice(QStringLiteral("L"));
    // L sits in both A and C, but its removal is announced once.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(dump(cache), QStringLiteral("A: B: C: D:M=2"));
    cache.removeDevice(QStringLiteral("M"));
    // Empty means that no zone has a light. The four zones themselves remain.
    QVERIFY(cache.isCacheEmpty());
}

QTEST_GUILESS_MAIN(TestChromaGroupRunCache)
#include "tst_chromagroupruncache.moc"
