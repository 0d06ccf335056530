/*
 * Tests three kinds of stored capture settings: screen rectangles and groups, which map light ids
 * to strip indexes, and audio records kept per light. Most list tests build a protobuf message
 * with the helpers, turn it into bytes, parse these into a list object and look at its contents or
 * at the bytes it saves. Parsing differs by kind: the rectangle list takes on the new contents
 * whole and skips unchanged bytes, while groups and audio records are merged into what is held.
 * Several tests also compare exact log lines, so one log capture is shared and emptied before each
 * test.
 */
#include "kivapprunoptioncache.pb.h"
#include "kivaudiocapturerdata.h"
#include "kivchromagroupdata.h"
#include "kivdesktopcapturerrectdata.h"
#include "kivprotobytes.h"
#include "protofixtures.h"
#include "logcapture.h"

#include <QtTest>

#include <limits>

using namespace Tavrimel;
namespace pt = proto_tavrimel;

namespace {

// Each call adds one rectangle with one light. The size is fixed at 10 by 10 and y is not set, so
// it reads as 0; an empty index list still leaves the light entry in place.
void addRect(pt::protoDesktopCaptureRectDataList &list, const char *name, int x, const char *deviceId,
             std::initializer_list<int> nums)
{
    pt::protoDesktopCaptureRectData *rect = list.add_cache_desktopcapturerects();
    rect->set_rect_name(name);
    rect->set_rect_location_x(x);
    rect->set_rect_width(10);
    rect->set_rect_height(10);
    pt::protoDesktopCaptureDeviceData *device = rect->add_rect_devices();
    device->set_device_id(deviceId);
    for (int num : nums)
        device->add_strip_num(num);
}

// The group id doubles as the only strip index, so group 9 must come back holding index 9 for
// "light".
void addGroup(pt::protoChromaGroupDataList &list, int id, const char *name)
{
    pt::protoChromaGroupData *group = list.add_cache_chromagroups();
    group->set_group_id(id);
    group->set_group_name(name);
    pt::protoChromaGroupDeviceData *device = group->add_group_devices();
    device->set_device_id("light");
    device->add_strip_num(id);
}

void addAudio(pt::protoAudioCapturerDataCache &cache, const char *deviceId, int mode)
{
    pt::protoAudioCapturerData *data = cache.add_cache_audiocapturerdatas();
    data->set_device_id(deviceId);
    data->set_captuere_mode(mode);
}

// Drops the result flag, so an unknown light and a light without indexes both give an empty list.
// Tests that need to tell them apart look into devices() as well.
QList<int> strips(const KivCaptureDevicesData &data, const QString &id)
{
    QList<int> out;
    data.stripNums(id, out);
    return out;
}

// Refuses records of the light "bad", as a subclass with its own checks may.
class CheckedAudioData : public KivAudioCapturerData
{
public:
    bool parseFromProto(const pt::protoAudioCapturerData &message) override
    {
        // The base parse has to run first, since deviceId() is only filled by it.
        return KivAudioCapturerData::parseFromProto(message) && deviceId() != QLatin1String("bad");
    }
};

class CheckedAudioCache : public KivAudioCapturerDataCache
{
public:
    // The cache gets its records from this factory, which is how a subclass brings its own parse
    // checks into a parse of the whole cache.
    KivAudioCapturerData *createData() override { return new CheckedAudioData(); }
};

} // namespace

class TestCaptureData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void appendDeviceKeepsIndexesUnique();
    void appendDeviceRefusesOnlyEmptyIdWithoutIndexes();
    void removeDeviceIndexes_data();
    void removeDeviceIndexes();
    void hasNoStrips();
    void isSameDevices_data();
    void isSameDevices();
    void copiesAreIndependent();
    void rectRoundTripKeepsZeroSizeAndText();
    void rectBeyondIntegerRangeReadsEmpty_data();
    void rectBeyondIntegerRangeReadsEmpty();
    void rectListRebuildsOnlyOnNewBytes();
    void rectListLaterDuplicateNameWins();
    void rectListRefusesBadBytes();
    void rectListEmptyBytes();
    void activeRects();
    void groupListMergesOnParse();
    void groupTakesEveryDeviceEntry();
    void groupRoundTrip();
    void audioSpeedBounds_data();
    void audioSpeedBounds();
    void audioParseMergesAndReplaces();
    void audioRecordsRefusedBySubclassAreDropped();
    void audioRoundTrip();

private:
    LogCapture m_log;
};

void TestCaptureData::initTestCase()
{
    // When this check fails, Qt Test runs none of the test functions, which would otherwise
    // compare log lines that were not captured.
    QVERIFY(m_log.start());
}

void TestCaptureData::init()
{
    // Runs before each test function and each data row, so the counts of log lines start from
    // zero.
    m_log.clear();
}

void TestCaptureData::appendDeviceKeepsIndexesUnique()
{
    KivDesktopCapturerRectData rect;
    rect.setName(QStringLiteral("A0"));
    rect.appendDevice(QStringLiteral("a"), {2});
    // The first call logs the insertion of the light; clearing here lets the check below show that
    // the second call inserts nothing.
    m_log.clear();
    rect.appendDevice(QStringLiteral("a"), {2, 2, 5});
    QCOMPARE(strips(rect, QStringLiteral("a")), QList<int>({2, 5}));
    // Logging follows the request, not the outcome: index 2 is held already and is asked for
    // twice, which gives two lines although the list only gains the 5.
    QCOMPARE(m_log.countExact(QStringLiteral("KivDesktopCapturerRectData[A0] deviceId[a] append strip nums[2]")), 2);
    QCOMPARE(m_log.countExact(QStringLiteral("KivDesktopCapturerRectData[A0] deviceId[a] append strip nums[5]")), 1);
    QCOMPARE(m_log.countExact(QStringLiteral("KivDesktopCapturerRectData[A0] insert deviceId[a]")), 0);

    KivChromaGroupData group;
    // The group drops the repeated 7 as well and keeps the order of first appearance, not a sorted
    // one.
    group.appendDevice(QStringLiteral("a"), {7, 1, 7});
    QCOMPARE(strips(group, QStringLiteral("a")), QList<int>({7, 1}));
}

void TestCaptureData::appendDeviceRefusesOnlyEmptyIdWithoutIndexes()
{
    KivDesktopCapturerRectData rect;
    // Only an empty id together with an empty index list is refused. The calls below each supply
    // one of the two and are accepted.
    rect.appendDevice(QString(), {});
    QCOMPARE(rect.deviceCount(), 0);
    QCOMPARE(m_log.lines(QtLog::LevelError),
             QStringList(QStringLiteral("KivDesktopCapturerRectData[] appendDevice failed : deviceId[] strip_nums[0]")));

    rect.appendDevice(QString(), {4});
    QCOMPARE(strips(rect, QString()), QList<int>({4}));

    rect.appendDevice(QStringLiteral("b"), {});
    QVERIFY(rect.devices().contains(QStringLiteral("b")));
    // The list starts with a leftover 9 to show that stripNums() empties its output even when it
    // returns false.
    QList<int> out{9};
    QVERIFY(!rect.stripNums(QStringLiteral("b"), out));
    QVERIFY(out.isEmpty());
    // The two lights are the one with the empty id and "b"; the refused call left no entry.
    QCOMPARE(rect.deviceCount(), 2);
}

void TestCaptureData::removeDeviceIndexes_data()
{
    QTest::addColumn<QList<int>>("held");
    QTest::addColumn<QList<int>>("removed");
    QTest::addColumn<QList<int>>("left");
    QTest::addColumn<bool>("present");
    QTest::newRow("duplicates go") << QList<int>{1, 1, 3} << QList<int>{1} << QList<int>{3} << true;
    // Taking the last index away removes the light itself, unlike a light that was appended
    // without indexes, which stays.
    QTest::newRow("last indexes drop light") << QList<int>{1, 1, 3} << QList<int>{1, 3} << QList<int>() << false;
    QTest::newRow("absent index") << QList<int>{1, 3} << QList<int>{8} << QList<int>{1, 3} << true;
}

void TestCaptureData::removeDeviceIndexes()
{
    QFETCH(QList<int>, held);
    QFETCH(QList<int>, removed);
    QFETCH(QList<int>, left);
    QFETCH(bool, present);

    // The held indexes go in through a message entry because appendDevice() would drop the
    // duplicates: {1, 1, 3} has to arrive with both ones for the removal to be tested on them.
    pt::protoDesktopCaptureDeviceData entry;
    entry.set_device_id("a");
    for (int num : held)
        entry.add_strip_num(num);
    KivDesktopCapturerRectData rect;
    rect.appendDeviceFromProto(entry);
    rect.removeDevice(QStringLiteral("a"), removed);
    // Removing from a light that is not held must change nothing and must not create an entry.
    rect.removeDevice(QStringLiteral("unknown"), removed);
    QCOMPARE(rect.devices().contains(QStringLiteral("a")), present);
    QCOMPARE(strips(rect, QStringLiteral("a")), left);

    KivChromaGroupData group;
    group.setGroupId(5);
    group.appendDevice(QStringLiteral("a"), held);
    m_log.clear();
    group.removeDevice(QStringLiteral("a"), removed);
    QCOMPARE(group.devices().contains(QStringLiteral("a")), present);
    // The log line lists the requested indexes in brackets, so {1, 3} gives "[1][3]". It is
    // written for an index that is not held too: asking for 8 still logs "[8]" and then success.
    QString bracketed;
    for (int num : removed)
        bracketed += QStringLiteral("[%1]").arg(num);
    QCOMPARE(m_log.countExact(QStringLiteral("KivChromaGroupData[5] removeDevice[a] strip_nums:") + bracketed), 1);
    QCOMPARE(m_log.countExact(QStringLiteral("KivChromaGroupData[5] removeDevice[a] succeed")), 1);
}

void TestCaptureData::hasNoStrips()
{
    KivDesktopCapturerRectData rect;
    QVERIFY(rect.hasNoStrips());
    // A light without indexes does not count as having strips, whereas index 0 further down is a
    // real one.
    rect.appendDevice(QStringLiteral("a"), {});
    QVERIFY(rect.hasNoStrips());
    rect.appendDevice(QStringLiteral("b"), {0});
    QVERIFY(!rect.hasNoStrips());
    // Without an index list the whole light is removed, whatever it holds.
    rect.removeDevice(QStringLiteral("b"));
    QVERIFY(rect.hasNoStrips());
}

void TestCaptureData::isSameDevices_data()
{
    QTest::addColumn<KivDeviceStripMap>("mine");
    QTest::addColumn<KivDeviceStripMap>("other");
    QTest::addColumn<bool>("same");
    const KivDeviceStripMap one{{QStringLiteral("a"), {1, 2}}};
    QTest::newRow("equal") << one << one << true;
    QTest::newRow("other order") << one << KivDeviceStripMap{{QStringLiteral("a"), {2, 1}}} << true;
    // This row and the next put the extra light on either side, because walking through the lights
    // of one side only would miss one of the two cases.
    QTest::newRow("other has one more light")
        << one << KivDeviceStripMap{{QStringLiteral("a"), {1, 2}}, {QStringLiteral("b"), {0}}} << false;
    QTest::newRow("I have one more light")
        << KivDeviceStripMap{{QStringLiteral("a"), {1, 2}}, {QStringLiteral("b"), {0}}} << one << false;
    QTest::newRow("other light") << one << KivDeviceStripMap{{QStringLiteral("c"), {1, 2}}} << false;
    QTest::newRow("other index") << one << KivDeviceStripMap{{QStringLiteral("a"), {1, 3}}} << false;
    QTest::newRow("more indexes") << one << KivDeviceStripMap{{QStringLiteral("a"), {1, 2, 3}}} << false;
    QTest::newRow("both empty") << KivDeviceStripMap() << KivDeviceStripMap() << true;
}

void TestCaptureData::isSameDevices()
{
    QFETCH(KivDeviceStripMap, mine);
    QFETCH(KivDeviceStripMap, other);
    QFETCH(bool, same);
    // Both sides are filled by appendDevice(), which keeps the order of the indexes, so the "other
    // order" row really compares {1, 2} with {2, 1}.
    KivDesktopCapturerRectData a;
    KivDesktopCapturerRectData b;
    for (auto it = mine.cbegin(); it != mine.cend(); ++it)
        a.appendDevice(it.key(), it.value());
    for (auto it = other.cbegin(); it != other.cend(); ++it)
        b.appendDevice(it.key(), it.value());
    QCOMPARE(a.isSameDevices(b), same);
}

void TestCaptureData::copiesAreIndependent()
{
    KivDesktopCapturerRectData rect;
    rect.setName(QStringLiteral("A1"));
    rect.setRect(1, 2, 3, 4);
    rect.appendDevice(QStringLiteral("a"), {1});
    KivDesktopCapturerRectData copy(rect);
    // The added index 2 must stay in the copy; a shared map would make it appear in the source as
    // well.
    copy.appendDevice(QStringLiteral("a"), {2});
    QCOMPARE(copy.getName(), QStringLiteral("A1"));
    QCOMPARE(copy.rect(), QRect(1, 2, 3, 4));
    QCOMPARE(strips(rect, QStringLiteral("a")), QList<int>({1}));

    KivDesktopCapturerRectData assigned;
    // The target holds a light of its own beforehand, so equal maps afterwards prove that
    // copyFrom() replaces the lights and does not merge them.
    assigned.appendDevice(QStringLiteral("old"), {1});
    assigned.copyFrom(copy);
    QCOMPARE(assigned.devices(), copy.devices());

    KivChromaGroupData group;
    group.setGroupId(2);
    group.setGroupName(QStringLiteral("keyboard"));
    group.appendDevice(QStringLiteral("a"), {1});
    KivChromaGroupData groupCopy(group);
    groupCopy.removeDevice(QStringLiteral("a"));
    QCOMPARE(groupCopy.groupId(), 2);
    QCOMPARE(groupCopy.groupName(), QStringLiteral("keyboard"));
    QVERIFY(group.devices().contains(QStringLiteral("a")));
}

void TestCaptureData::rectRoundTripKeepsZeroSizeAndText()
{
    KivDesktopCapturerRectData rect;
    rect.setName(QStringLiteral("Bildschirm-Ä"));
    // A size of 0 by 0 is an empty rectangle for Qt, but its position 10, 20 must still be written
    // and read back.
    rect.setRect(10, 20, 0, 0);
    // The indexes are deliberately not in rising order, to show that the round trip does not sort
    // them. The id and the name above lie outside ASCII, so the text conversion is tested both
    // ways.
    rect.appendDevice(QStringLiteral("灯"), {3, 1});
    rect.appendDevice(QStringLiteral("a"), {0});

    pt::protoDesktopCaptureRectData message;
    QVERIFY(rect.serilizeToProtoData(&message));
    QCOMPARE(message.rect_location_x(), 10);
    QCOMPARE(message.rect_location_y(), 20);
    QCOMPARE(message.rect_width(), 0);
    QCOMPARE(message.rect_height(), 0);
    // Lights in id order.
    QCOMPARE(message.rect_devices(0).device_id(), std::string("a"));

    KivDesktopCapturerRectData back;
    // Reading a message replaces the lights, so this one must be gone afterwards.
    back.appendDevice(QStringLiteral("stale"), {1});
    QVERIFY(back.fromProto(message));
    QCOMPARE(back.getName(), rect.getName());
    QCOMPARE(back.rect(), QRect(10, 20, 0, 0));
    QCOMPARE(back.devices(), rect.devices());
    QCOMPARE(strips(back, QStringLiteral("灯")), QList<int>({3, 1}));
}

void TestCaptureData::rectBeyondIntegerRangeReadsEmpty_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("width");
    QTest::addColumn<QRect>("expected");
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    // The edge x + width decides: max - 1 + 1 is exactly max and fits, while max + 1 in the next
    // row does not.
    QTest::newRow("end at the top of the range") << max - 1 << 1 << QRect(max - 1, 5, 1, 10);
    QTest::newRow("end beyond the top") << max << 1 << QRect();
    // QRect keeps its far edge as x + width - 1. With width 1 that is min itself and fits; with
    // width 0 it would be min - 1, so the rectangle is read as empty.
    QTest::newRow("far edge at the bottom") << min << 1 << QRect(min, 5, 1, 10);
    QTest::newRow("far edge beyond the bottom") << min << 0 << QRect();
    // The far edge 5 + min - 1 would still fit here, but the width worked out again as far edge -
    // x + 1 passes below min on the way, so this one is read as empty too.
    QTest::newRow("size at the bottom") << 5 << min << QRect();
    // A negative size alone is no reason to drop the rectangle; it is kept as stored.
    QTest::newRow("negative size") << 10 << -4 << QRect(10, 5, -4, 10);
}

// A stored rectangle that can be on no screen is read as an empty one; its lights stay.
void TestCaptureData::rectBeyondIntegerRangeReadsEmpty()
{
    QFETCH(int, x);
    QFETCH(int, width);
    QFETCH(QRect, expected);
    pt::protoDesktopCaptureRectData message;
    message.set_rect_location_x(x);
    message.set_rect_location_y(5);
    message.set_rect_width(width);
    message.set_rect_height(10);
    // The light has no indexes and must still be there. Parsing also reports success, since only
    // the rectangle is emptied and the record is not refused.
    message.add_rect_devices()->set_device_id("a");
    KivDesktopCapturerRectData rect;
    QVERIFY(rect.fromProto(message));
    QCOMPARE(rect.rect(), expected);
    QCOMPARE(rect.deviceIds(), QStringList{QStringLiteral("a")});
}

void TestCaptureData::rectListRebuildsOnlyOnNewBytes()
{
    pt::protoDesktopCaptureRectDataList message;
    addRect(message, "A0", 0, "a", {1});
    addRect(message, "A1", 50, "b", {2});
    const QByteArray bytes = serialized(message);

    KivDesktopCapturerRectDataList list;
    QVERIFY(list.parseFromProtoData(bytes));
    QCOMPARE(list.rectNames(), QStringList({QStringLiteral("A0"), QStringLiteral("A1")}));
    // The pointer serves as the mark of a rebuild: unchanged bytes must leave the same object in
    // the list, and the change is logged once for the two calls.
    KivDesktopCapturerRectData *first = list.rects().value(QStringLiteral("A0"));
    QVERIFY(list.parseFromProtoData(bytes));
    QCOMPARE(list.rects().value(QStringLiteral("A0")), first);
    QCOMPARE(m_log.countExact(QStringLiteral("KivDesktopCapturerRectDataList Data Changed")), 1);

    pt::protoDesktopCaptureRectDataList changed;
    // A different message replaces the whole list, so A0 and A1 disappear. The pointer taken above
    // must not be used from here on.
    addRect(changed, "A2", 0, "c", {3});
    QVERIFY(list.parseFromProtoData(serialized(changed)));
    QCOMPARE(list.rectNames(), QStringList({QStringLiteral("A2")}));

    // Only the last accepted bytes are compared, so the first ones count as new again and the list
    // is rebuilt with two rectangles.
    QVERIFY(list.parseFromProtoData(bytes));
    QCOMPARE(list.rectCount(), 2);
    QCOMPARE(list.saveToLocal(), bytes);
}

void TestCaptureData::rectListLaterDuplicateNameWins()
{
    pt::protoDesktopCaptureRectDataList message;
    addRect(message, "A0", 1, "a", {1});
    addRect(message, "A0", 2, "b", {2});
    KivDesktopCapturerRectDataList list;
    QVERIFY(list.parseFromProtoData(serialized(message)));
    QCOMPARE(list.rectCount(), 1);
    // The later record replaces the earlier one whole: x is 2 and only light "b" is left, so the
    // lights of the two are not joined.
    const KivDesktopCapturerRectData *rect = list.rects().value(QStringLiteral("A0"));
    QCOMPARE(rect->rect().x(), 2);
    QCOMPARE(rect->deviceIds(), QStringList({QStringLiteral("b")}));
}

void TestCaptureData::rectListRefusesBadBytes()
{
    pt::protoDesktopCaptureRectDataList message;
    addRect(message, "A0", 1, "a", {1});
    const QByteArray bytes = serialized(message);
    KivDesktopCapturerRectDataList list;
    QVERIFY(list.parseFromProtoData(bytes));

    m_log.clear();
    // Without its last byte the message ends in the middle of a field and cannot be parsed. The
    // list has to keep what it held.
    QVERIFY(!list.parseFromProtoData(bytes.left(bytes.size() - 1)));
    QCOMPARE(list.rectNames(), QStringList({QStringLiteral("A0")}));
    const QStringList errors = m_log.lines(QtLog::LevelError);
    QCOMPARE(errors.size(), 1);
    // Only the beginning of the line is compared, up to the byte count; what follows the second
    // bracket is left open.
    QVERIFY(errors.first().startsWith(
        QStringLiteral("KivDesktopCapturerRectDataList parseFromProtoData failed: protoSize[%1][").arg(bytes.size() - 1)));
    // The refused bytes were not remembered: the good ones still count as unchanged.
    const KivDesktopCapturerRectData *held = list.rects().value(QStringLiteral("A0"));
    QVERIFY(list.parseFromProtoData(bytes));
    QCOMPARE(list.rects().value(QStringLiteral("A0")), held);
}

void TestCaptureData::rectListEmptyBytes()
{
    KivDesktopCapturerRectDataList list;
    // Zero bytes are a valid protobuf message without fields, so this is a success with an empty
    // list and not an error.
    QVERIFY(list.parseFromProtoData(QByteArray()));
    QCOMPARE(list.rectCount(), 0);
    QVERIFY(list.saveToLocal().isEmpty());

    pt::protoDesktopCaptureRectDataList message;
    addRect(message, "A0", 1, "a", {1});
    QVERIFY(list.parseFromProtoData(serialized(message)));
    // On a filled list the same empty input clears it, unlike the group list, which keeps its
    // groups.
    QVERIFY(list.parseFromProtoData(QByteArray()));
    QCOMPARE(list.rectCount(), 0);
}

void TestCaptureData::activeRects()
{
    pt::protoDesktopCaptureRectDataList message;
    // A1 has a light but no indexes, so it is left out; A0 remains with y 0, the value of the
    // unset field.
    addRect(message, "A1", 5, "a", {});
    addRect(message, "A0", 1, "a", {1});
    KivDesktopCapturerRectDataList list;
    QVERIFY(list.parseFromProtoData(serialized(message)));
    QCOMPARE(list.activeRects(), QList<QRect>({QRect(1, 0, 10, 10)}));
}

void TestCaptureData::groupListMergesOnParse()
{
    pt::protoChromaGroupDataList all;
    for (int id = 1; id <= 4; ++id)
        addGroup(all, id, "old");
    KivChromaGroupDataList list;
    QVERIFY(list.parseFromProtoData(serialized(all)));
    // Held to show that a group the second message does not name stays the same object, not just
    // one with equal contents.
    const KivChromaGroupData *third = list.groups().value(3);

    pt::protoChromaGroupDataList some;
    // Groups 2 and 1 come in falling order, yet the keys read 1 to 4, as the map sorts them.
    addGroup(some, 2, "new");
    addGroup(some, 1, "new");
    QVERIFY(list.parseFromProtoData(serialized(some)));
    QCOMPARE(list.groups().keys(), QList<int>({1, 2, 3, 4}));
    QCOMPARE(list.groups().value(1)->groupName(), QStringLiteral("new"));
    QCOMPARE(list.groups().value(3), third);
    QCOMPARE(third->groupName(), QStringLiteral("old"));

    // An incomplete message is refused and an empty one accepted, and neither takes away any of
    // the four groups.
    QVERIFY(!list.parseFromProtoData(QByteArray("\x0a\x05", 2)));
    QVERIFY(list.parseFromProtoData(QByteArray()));
    QCOMPARE(list.groups().size(), 4);
}

void TestCaptureData::groupRoundTrip()
{
    pt::protoChromaGroupDataList message;
    addGroup(message, 9, "Tastatur-ü");
    // A negative id and an empty name are ordinary values here; -2 comes before 9 in the keys.
    addGroup(message, -2, "");
    KivChromaGroupDataList list;
    QVERIFY(list.parseFromProtoData(serialized(message)));
    const QByteArray saved = list.saveToLocal();

    KivChromaGroupDataList back;
    QVERIFY(back.parseFromProtoData(saved));
    QCOMPARE(back.groups().keys(), QList<int>({-2, 9}));
    QCOMPARE(back.groups().value(9)->groupName(), QStringLiteral("Tastatur-ü"));
    QCOMPARE(strips(*back.groups().value(9), QStringLiteral("light")), QList<int>({9}));
    // Saving what was read from saved bytes must give the same bytes again, so repeated loading
    // and saving does not alter the data.
    QCOMPARE(back.saveToLocal(), saved);
}

void TestCaptureData::audioSpeedBounds_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("expected");
    // From a message only 1 to 3 are taken; otherwise the cache keeps its initial 2. A 0 is also
    // what an unset speed field reads as.
    QTest::newRow("0 keeps") << 0 << 2;
    QTest::newRow("negative keeps") << -1 << 2;
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("3") << 3 << 3;
    QTest::newRow("4 keeps") << 4 << 2;
}

void TestCaptureData::audioSpeedBounds()
{
    QFETCH(int, speed);
    QFETCH(int, expected);
    pt::protoAudioCapturerDataCache message;
    message.set_captuere_speed(speed);
    KivAudioCapturerDataCache cache;
    QVERIFY(cache.parseFromProtoData(serialized(message)));
    QCOMPARE(cache.captureSpeed(), expected);

    // The range applies to parsing alone: the setter takes 7 as given.
    cache.setCaptureSpeed(7);
    QCOMPARE(cache.captureSpeed(), 7);
}

void TestCaptureData::audioParseMergesAndReplaces()
{
    pt::protoAudioCapturerDataCache first;
    addAudio(first, "a", 1);
    addAudio(first, "b", 1);
    KivAudioCapturerDataCache cache;
    QVERIFY(cache.parseFromProtoData(serialized(first)));
    // Light "b" is missing from the second message, so its record must survive as the same object.
    // The pointer to "a" is not kept, because that light is sent again.
    const KivAudioCapturerData *b = cache.findData(QStringLiteral("b"));

    pt::protoAudioCapturerDataCache second;
    addAudio(second, "a", 4);
    addAudio(second, "c", 3);
    QVERIFY(cache.parseFromProtoData(serialized(second)));
    QCOMPARE(cache.datas().keys(), QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    QCOMPARE(cache.findData(QStringLiteral("a"))->captureMode(), 4);
    QCOMPARE(cache.findData(QStringLiteral("b")), b);
    // An unknown light gives a null pointer, which callers have to check before use.
    QVERIFY(!cache.findData(QStringLiteral("none")));

    // A broken message is refused without touching the three records already merged.
    QVERIFY(!cache.parseFromProtoData(QByteArray("\x12", 1)));
    QCOMPARE(cache.datas().size(), 3);
}

void TestCaptureData::audioRecordsRefusedBySubclassAreDropped()
{
    pt::protoAudioCapturerDataCache message;
    addAudio(message, "bad", 1);
    addAudio(message, "good", 1);
    CheckedAudioCache cache;
    // A refused record does not fail the whole parse: "bad" is left out and the call still returns
    // true.
    QVERIFY(cache.parseFromProtoData(serialized(message)));
    QCOMPARE(cache.datas().keys(), QStringList({QStringLiteral("good")}));
    // The cast succeeds only when the record was made by the overridden createData() and not as a
    // plain base object.
    QVERIFY(dynamic_cast<CheckedAudioData *>(cache.findData(QStringLiteral("good"))));
}

void TestCaptureData::audioRoundTrip()
{
    KivAudioCapturerDataCache cache;
    pt::protoAudioCapturerDataCache message;
    message.set_captuere_speed(3);
    pt::protoAudioCapturerData *data = message.add_cache_audiocapturerdatas();
    data->set_device_id("灯");
    data->set_captuere_mode(1);
    data->set_rgb_modelgroup("Gruppe");
    data->set_rgb_model("Modell");
    // The 0 at the end is a colour like the others and has to survive, so the list must not be cut
    // or filtered at zero.
    for (int rgb : {0xff0000, 0x00ff00, 0})
        data->add_list_rgbs(rgb);
    QVERIFY(cache.parseFromProtoData(serialized(message)));

    const KivAudioCapturerData *held = cache.findData(QStringLiteral("灯"));
    QVERIFY(held);
    QCOMPARE(held->rgbModelGroup(), QStringLiteral("Gruppe"));
    QCOMPARE(held->rgbList(), QList<int>({0xff0000, 0x00ff00, 0}));

    KivAudioCapturerDataCache back;
    QVERIFY(back.parseFromProtoData(cache.saveToLocal()));
    QCOMPARE(back.captureSpeed(), 3);
    // The saved bytes are held against those of the original message, so a field lost on either
    // reading or saving shows up.
    QCOMPARE(back.saveToLocal(), serialized(message));

    KivAudioCapturerData fresh;
    QCOMPARE(fresh.captureMode(), 2);
    // The record holds a colour before parsing, so an equal list afterwards shows that the colours
    // are replaced and not appended to the 5.
    fresh.setRgbList({5});
    QVERIFY(fresh.parseFromProto(*data));
    QCOMPARE(fresh.rgbList(), held->rgbList());
}

// Every device entry of a group message is put in, one without segments too; a later entry with
// the same id replaces the earlier.
void TestCaptureData::groupTakesEveryDeviceEntry()
{
    pt::protoChromaGroupData message;
    message.set_group_id(0);
    pt::protoChromaGroupDeviceData *withSegments = message.add_group_devices();
    withSegments->set_device_id("a");
    withSegments->add_strip_num(3);
    message.add_group_devices()->set_device_id("b");
    pt::protoChromaGroupDeviceData *again = message.add_group_devices();
    again->set_device_id("c");
    again->add_strip_num(1);
    // The second entry for "c" carries no index and still wins, so the index 1 from the first one
    // is gone.
    message.add_group_devices()->set_device_id("c");
    KivChromaGroupData group;
    // This light is not in the message and must vanish, as fromProtoDevices() rebuilds the lights
    // instead of adding to them.
    group.appendDevice(QStringLiteral("old"), {9});
    QVERIFY(group.fromProtoDevices(message));
    QCOMPARE(group.deviceIds(), QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    QCOMPARE(strips(group, QStringLiteral("a")), QList<int>({3}));
    // value() gives an empty list for a missing light too, so the id list checked above is what
    // proves that "b" and "c" are present.
    QVERIFY(group.devices().value(QStringLiteral("b")).isEmpty());
    QVERIFY(group.devices().value(QStringLiteral("c")).isEmpty());
    // Index 3 of "a" is enough for the group to count as having strips.
    QVERIFY(!group.hasNoStrips());
}

QTEST_GUILESS_MAIN(TestCaptureData)
#include "tst_capturedata.moc"
