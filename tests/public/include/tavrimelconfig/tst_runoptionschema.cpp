/*
 * Pins the message schema of the proto_tavrimel package and checks the KivProtoBytes helpers that
 * turn its messages into bytes or hex text and back. Two tables hold the expected state: the first
 * tests walk them against the descriptors protobuf generated, once from table to schema and once
 * back by counting. The later tests build small messages, serialize them and compare exact bytes,
 * or parse them back and compare values. No test changes shared data, so they do not depend on the
 * order in which they run.
 */
#include "kivapprunoptioncache.pb.h"
#include "kivprotobytes.h"
#include "protofixtures.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <QtTest>

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using Tavrimel::KivProtoBytes;
namespace pt = proto_tavrimel;

namespace {

// One expected field. The message name carries no package prefix, because FindMessageTypeByName()
// on a file descriptor looks up top-level messages by their plain name.
struct FieldSpec
{
    const char *message;
    int number;
    const char *name;
    FieldDescriptor::Type type;
    // Kept apart from the type, since a descriptor reports the same type for a single and a
    // repeated field: strip_num is SINT32 with this flag set.
    bool repeated;
};

// Text is held in bytes fields. Proto3 demands valid UTF-8 in string fields but not in these, so a
// change to TYPE_STRING could make a parser refuse stored data.
constexpr auto BYTES = FieldDescriptor::TYPE_BYTES;
// Stands for the zigzag encoding, not just for an int. TYPE_INT32 would give the same C++
// accessors but other bytes: zigzag writes 1 as 02, int32 writes it as 01.
constexpr auto SINT32 = FieldDescriptor::TYPE_SINT32;
constexpr auto BOOL = FieldDescriptor::TYPE_BOOL;
constexpr auto FLOAT = FieldDescriptor::TYPE_FLOAT;
// A row with this type says that the field holds a message, not which one.
constexpr auto MESSAGE = FieldDescriptor::TYPE_MESSAGE;

// The stored files and the other program depend on every name, number and type.
const FieldSpec kSchema[] = {
    {"protoDesktopCaptureDeviceData", 1, "device_id", BYTES, false},
    {"protoDesktopCaptureDeviceData", 2, "strip_num", SINT32, true},
    {"protoDesktopCaptureRectData", 1, "rect_Name", BYTES, false},
    {"protoDesktopCaptureRectData", 2, "rect_location_x", SINT32, false},
    {"protoDesktopCaptureRectData", 3, "rect_location_y", SINT32, false},
    {"protoDesktopCaptureRectData", 4, "rect_width", SINT32, false},
    {"protoDesktopCaptureRectData", 5, "rect_height", SINT32, false},
    {"protoDesktopCaptureRectData", 6, "rect_devices", MESSAGE, true},
    {"protoDesktopCaptureRectDataList", 1, "cache_desktopCaptureRects", MESSAGE, true},
    {"protoDesktopCapturerTemplateRectData", 1, "template_name", BYTES, false},
    {"protoDesktopCapturerTemplateRectData", 2, "template_desktopCaptureRects", MESSAGE, true},
    {"protoDesktopCapturerScreenData", 1, "screen_index", SINT32, false},
    {"protoDesktopCapturerScreenData", 2, "screen_selectedTemplate", BYTES, false},
    {"protoDesktopCapturerScreenData", 3, "screen_desktopCaptureTemplates", MESSAGE, true},
    {"protoScreenRect", 1, "rect_location_x", SINT32, false},
    {"protoScreenRect", 2, "rect_location_y", SINT32, false},
    {"protoScreenRect", 3, "rect_width", SINT32, false},
    {"protoScreenRect", 4, "rect_height", SINT32, false},
    {"protoScreenRect", 5, "rect_dpi", FLOAT, false},
    {"protoScreenInfosList", 1, "info_mainScreenId", SINT32, false},
    {"protoScreenInfosList", 2, "info_screenRects", MESSAGE, true},
    {"protoDesktopCapturerScreenDataCache", 1, "cache_isValid", BOOL, false},
    {"protoDesktopCapturerScreenDataCache", 2, "cache_desktopCaptureScreens", MESSAGE, true},
    {"protoDesktopCapturerScreenDataCache", 3, "cache_enableDevices_valid", BOOL, false},
    {"protoDesktopCapturerScreenDataCache", 4, "cache_enableDevices", BYTES, true},
    {"protoDesktopCapturerScreenDataCache", 5, "cache_desktopCaptureSpeed", SINT32, false},
    {"protoKivAppRunOptionCache", 1, "cache_appMode", SINT32, false},
    {"protoKivAppRunOptionCache", 2, "cache_desktopCaptureSpeed", SINT32, false},
    {"protoKivAppRunOptionCache", 3, "cache_desktopCaptureRectList", BYTES, false},
    {"protoKivAppRunOptionCache", 4, "cache_appShowStyle", SINT32, false},
    {"protoKivAppRunOptionCache", 5, "cache_sceneId", BYTES, false},
    {"protoKivAppRunOptionCache", 6, "cache_chromaGroupDataList", BYTES, false},
    {"protoKivAppRunOptionCache", 7, "cache_windowGeometry", BYTES, false},
    {"protoKivAppRunOptionCache", 8, "cache_windowMaxmum", BOOL, false},
    {"protoKivAppPCModeData", 1, "pcMode_isSystemSleep", BOOL, false},
    {"protoKivAppPCModeData", 2, "pcMode_isMonitorOn", BOOL, false},
    {"protoKivAppPCModeData", 3, "pcMode_isLidOpen", BOOL, false},
    {"protoChromaGroupDeviceData", 1, "device_id", BYTES, false},
    {"protoChromaGroupDeviceData", 2, "strip_num", SINT32, true},
    {"protoChromaGroupData", 1, "group_id", SINT32, false},
    {"protoChromaGroupData", 2, "group_name", BYTES, false},
    {"protoChromaGroupData", 3, "group_devices", MESSAGE, true},
    {"protoChromaGroupDataList", 1, "cache_chromaGroups", MESSAGE, true},
    {"protoAudioCapturerData", 1, "device_id", BYTES, false},
    {"protoAudioCapturerData", 2, "captuere_mode", SINT32, false},
    {"protoAudioCapturerData", 3, "rgb_modelGroup", BYTES, false},
    {"protoAudioCapturerData", 4, "rgb_model", BYTES, false},
    {"protoAudioCapturerData", 5, "list_rgbs", SINT32, true},
    {"protoAudioCapturerDataCache", 1, "captuere_speed", SINT32, false},
    {"protoAudioCapturerDataCache", 2, "cache_audioCapturerDatas", MESSAGE, true},
    {"protoAudioSpectrum", 1, "spectrum_datas", SINT32, true},
    {"protoAudioSpectrum", 2, "no_sound_source", BOOL, false},
};

// Declaration order of the messages, compared by index. A message added to the schema needs an
// entry here at its own position and its rows in kSchema, as both the message count and the field
// counts are checked.
const char *const kMessageOrder[] = {
    "protoDesktopCaptureDeviceData", "protoDesktopCaptureRectData", "protoDesktopCaptureRectDataList",
    "protoDesktopCapturerTemplateRectData", "protoDesktopCapturerScreenData", "protoScreenRect",
    "protoScreenInfosList", "protoDesktopCapturerScreenDataCache", "protoKivAppRunOptionCache",
    "protoKivAppPCModeData", "protoChromaGroupDeviceData", "protoChromaGroupData", "protoChromaGroupDataList",
    "protoAudioCapturerData", "protoAudioCapturerDataCache", "protoAudioSpectrum",
};

// Any generated message leads to the descriptor of the file that declares it, so the choice of
// protoAudioSpectrum has no meaning of its own. Lookups through it find messages of that one file.
const google::protobuf::FileDescriptor *schemaFile()
{
    return pt::protoAudioSpectrum::descriptor()->file();
}

// Builds a list nested three levels deep: one rectangle, one device in it, three strip numbers in
// that. The strip numbers are the last bytes written, so cutting the end off damages the innermost
// message and each length around it.
pt::protoDesktopCaptureRectDataList sampleRectList()
{
    pt::protoDesktopCaptureRectDataList list;
    // The pointer belongs to the list and must not be deleted. Generated accessors are in lower
    // case even where the schema name has capitals, as in cache_desktopCaptureRects.
    pt::protoDesktopCaptureRectData *rect = list.add_cache_desktopcapturerects();
    rect->set_rect_name("A0");
    // A negative position, as a screen to the left of the main one has. Zigzag maps -1920 to 3839,
    // which takes two varint bytes, ff 1d.
    rect->set_rect_location_x(-1920);
    rect->set_rect_location_y(40);
    rect->set_rect_width(640);
    rect->set_rect_height(360);
    pt::protoDesktopCaptureDeviceData *device = rect->add_rect_devices();
    device->set_device_id("0x0000000012345678");
    // The zero is written too: the proto3 rule of leaving out default values is for single fields,
    // not for elements of a repeated one. These three become the bytes 00 06 0e.
    for (int num : {0, 3, 7})
        device->add_strip_num(num);
    return list;
}

} // namespace

// Qt Test runs the private slots in declaration order. A slot ending in _data is no test itself;
// it fills the table for the slot it is named after.
class TestRunOptionSchema : public QObject
{
    Q_OBJECT

private slots:
    void schemaHasTheMessagesInOrder();
    void schemaFieldsAreExact();
    void allDefaultMessagesAreZeroBytes();
    void negativeValuesRoundTrip();
    void repeatedIntegersArePacked();
    void unpackedRepeatedIntegersAreAccepted();
    void nonAsciiTextSurvivesAsUtf8();
    void truncatedMessageIsRefused();
    void unknownFieldsAreKept();
    void hexTextRecognised_data();
    void hexTextRecognised();
    void hexRoundTrip();
    void rawBytesWithHexLettersAreReadRaw();
};

// Compares the descriptor with kMessageOrder by position, so a renamed, added, removed or moved
// message fails.
void TestRunOptionSchema::schemaHasTheMessagesInOrder()
{
    const auto *file = schemaFile();
    QCOMPARE(QString::fromStdString(file->package()), QStringLiteral("proto_tavrimel"));
    // The later byte checks rest on this syntax: proto3 leaves zero values of plain scalars out
    // and packs repeated numbers by default.
    QCOMPARE(file->syntax(), google::protobuf::FileDescriptor::SYNTAX_PROTO3);
    // Has to come before the loop. A failed QCOMPARE returns from the test, so the index below
    // cannot run past the end of kMessageOrder.
    QCOMPARE(file->message_type_count(), int(std::size(kMessageOrder)));
    QCOMPARE(file->enum_type_count(), 0);
    QCOMPARE(file->dependency_count(), 0);
    for (int i = 0; i < file->message_type_count(); ++i)
        QCOMPARE(QString::fromStdString(file->message_type(i)->name()), QString::fromLatin1(kMessageOrder[i]));
}

// Checks both directions. The loop proves that each row of kSchema has its field; the counts at
// the end prove that the schema has no field without a row.
void TestRunOptionSchema::schemaFieldsAreExact()
{
    QHash<QString, int> fieldCounts;
    for (const FieldSpec &spec : kSchema) {
        const QString where = QStringLiteral("%1.%2").arg(QLatin1String(spec.message), QLatin1String(spec.name));
        const Descriptor *message = schemaFile()->FindMessageTypeByName(spec.message);
        QVERIFY2(message, qPrintable(where));
        // Looked up by number, because the number is what identifies a field in stored bytes. The
        // name is compared afterwards, so two fields with swapped numbers show up as a wrong name.
        const FieldDescriptor *field = message->FindFieldByNumber(spec.number);
        QVERIFY2(field, qPrintable(where));
        QCOMPARE(QString::fromStdString(field->name()), QString::fromLatin1(spec.name));
        QVERIFY2(field->type() == spec.type, qPrintable(where));
        QVERIFY2(field->is_repeated() == spec.repeated, qPrintable(where));
        // A plain scalar is what can fail here. Declared optional it would have presence, and a
        // zero that was set would then be written, against what allDefaultMessagesAreZeroBytes()
        // expects. Message fields have presence by nature.
        QVERIFY2(!field->has_presence() || field->is_repeated() || field->message_type(), qPrintable(where));
        QVERIFY2(!field->containing_oneof(), qPrintable(where));
        ++fieldCounts[QLatin1String(spec.message)];
    }
    // Every name in kMessageOrder has rows in kSchema, so the loop above has already shown that
    // this lookup does not return null. A message added without rows would count as zero expected
    // fields.
    for (const char *name : kMessageOrder)
        QCOMPARE(schemaFile()->FindMessageTypeByName(name)->field_count(), fieldCounts.value(QLatin1String(name)));
}

// Goes through the messages by reflection, so a new message is covered without a change here.
// Empty bytes must also parse, as they are the valid encoding of a message with nothing set.
void TestRunOptionSchema::allDefaultMessagesAreZeroBytes()
{
    auto *factory = google::protobuf::MessageFactory::generated_factory();
    for (int i = 0; i < schemaFile()->message_type_count(); ++i) {
        const Descriptor *descriptor = schemaFile()->message_type(i);
        // The prototype stays with the factory and is shared. New() makes a separate object that
        // the caller owns, hence the unique_ptr.
        std::unique_ptr<google::protobuf::Message> message(factory->GetPrototype(descriptor)->New());
        QVERIFY2(serialized(*message).isEmpty(), descriptor->name().c_str());
        QVERIFY(KivProtoBytes::parse(*message, QByteArray()));
    }

    pt::protoAudioCapturerDataCache cache;
    cache.set_captuere_speed(0);
    QVERIFY(serialized(cache).isEmpty());
    // A non-default value is set first to show that parsing replaces the old content: had the
    // empty input been merged in, 3 would remain.
    cache.set_captuere_speed(3);
    QVERIFY(KivProtoBytes::parse(cache, QByteArray()));
    QCOMPARE(cache.captuere_speed(), 0);
    QCOMPARE(cache.cache_audiocapturerdatas_size(), 0);
}

void TestRunOptionSchema::negativeValuesRoundTrip()
{
    pt::protoDesktopCaptureRectData rect;
    rect.set_rect_location_x(-1);
    // Zigzag: -1 is the single varint byte 1 under tag 2.
    QCOMPARE(serialized(rect), QByteArray::fromHex("1001"));

    // The two limits use the full 32 bits: zigzag turns the smallest int into 4294967295 and the
    // largest into 4294967294, five varint bytes for either. A narrowing step on the way would
    // lose them.
    rect.set_rect_location_x(-1920);
    rect.set_rect_location_y(std::numeric_limits<int>::min());
    rect.set_rect_height(std::numeric_limits<int>::max());
    pt::protoDesktopCaptureRectData back;
    QVERIFY(KivProtoBytes::parse(back, serialized(rect)));
    QCOMPARE(back.rect_location_x(), -1920);
    QCOMPARE(back.rect_location_y(), std::numeric_limits<int>::min());
    QCOMPARE(back.rect_height(), std::numeric_limits<int>::max());
}

void TestRunOptionSchema::repeatedIntegersArePacked()
{
    pt::protoDesktopCaptureDeviceData device;
    for (int num : {0, 1, 2})
        device.add_strip_num(num);
    // Tag 2 with wire type 2, length 3, zigzag 0, 2, 4.
    QCOMPARE(serialized(device), QByteArray::fromHex("1203000204"));

    // The same form under tag 1: 0a is field 1 with wire type 2, then length 2, then -1 and 1 as
    // zigzag 1 and 2.
    pt::protoAudioSpectrum spectrum;
    for (int value : {-1, 1})
        spectrum.add_spectrum_datas(value);
    QCOMPARE(serialized(spectrum), QByteArray::fromHex("0a020102"));
}

void TestRunOptionSchema::unpackedRepeatedIntegersAreAccepted()
{
    pt::protoChromaGroupDeviceData device;
    // Here each element has its own tag: 10 is field 2 as a plain varint, followed by 00, 02 and
    // 04, which are zigzag for 0, 1 and 2. Protobuf parsers take both forms for repeated numbers.
    QVERIFY(KivProtoBytes::parse(device, QByteArray::fromHex("100010021004")));
    QCOMPARE(device.strip_num_size(), 3);
    QCOMPARE(device.strip_num(0), 0);
    QCOMPARE(device.strip_num(1), 1);
    QCOMPARE(device.strip_num(2), 2);
}

void TestRunOptionSchema::nonAsciiTextSurvivesAsUtf8()
{
    // Covers UTF-8 sequences of one, two, three and four bytes. The last character lies outside
    // the 16-bit range, so QString holds it as two units: 7 units become 13 bytes.
    const QString id = QStringLiteral("灯-Äø-\U0001F4A1");
    pt::protoAudioCapturerData data;
    data.set_device_id(KivProtoBytes::fromText(id));
    const QByteArray bytes = serialized(data);
    QVERIFY(bytes.contains(id.toUtf8()));

    pt::protoAudioCapturerData back;
    QVERIFY(KivProtoBytes::parse(back, bytes));
    QCOMPARE(KivProtoBytes::toText(back.device_id()), id);
}

void TestRunOptionSchema::truncatedMessageIsRefused()
{
    const QByteArray bytes = serialized(sampleRectList());
    // Starts at 1 because zero bytes are a valid message. The sample has one outer field whose
    // length covers the rest, so each cut ends inside it; with a second rectangle, a cut between
    // the two would parse.
    for (int cut = 1; cut < bytes.size(); ++cut) {
        pt::protoDesktopCaptureRectDataList list;
        const QByteArray head = bytes.left(cut);
        // A cut that falls between two complete fields is itself a valid, shorter message.
        if (KivProtoBytes::parse(list, head))
            QVERIFY2(serialized(list) == head, qPrintable(QString::number(cut)));
    }
    pt::protoDesktopCaptureRectDataList list;
    QVERIFY(!KivProtoBytes::parse(list, bytes.left(bytes.size() - 1)));
    // Each ff says that another byte follows, so the first tag does not end within the input.
    QVERIFY(!KivProtoBytes::parse(list, QByteArray("\xff\xff\xff", 3)));
}

void TestRunOptionSchema::unknownFieldsAreKept()
{
    // Field 9 of a newer writer survives a read and write by this schema.
    pt::protoKivAppPCModeData mode;
    // 08 01 is field 1 set to true, 48 07 is field 9 with the value 7. The known field stands
    // first, and unknown ones are written after the known, so the output can match byte for byte.
    const QByteArray withUnknown = QByteArray::fromHex("08014807");
    QVERIFY(KivProtoBytes::parse(mode, withUnknown));
    QVERIFY(mode.pcmode_issystemsleep());
    QCOMPARE(serialized(mode), withUnknown);
}

void TestRunOptionSchema::hexTextRecognised_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("hex");
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("lower") << QByteArray("0a03616263") << true;
    QTest::newRow("upper") << QByteArray("0A03616263") << true;
    // The check does not trim or skip. QByteArray::fromHex() passes over characters that are no
    // hex digits, so it would take this line and the one with the inner blank.
    QTest::newRow("trailing newline") << QByteArray("0a03616263\n") << false;
    QTest::newRow("odd length") << QByteArray("0a0") << false;
    QTest::newRow("bad digit") << QByteArray("0g") << false;
    QTest::newRow("inner blank") << QByteArray("0a 03") << false;
    QTest::newRow("raw message") << QByteArray::fromHex("0a03616263") << false;
    // The length is given because the constructor would otherwise stop at the first zero byte and
    // yield an empty array, which counts as hex.
    QTest::newRow("raw zero byte") << QByteArray("\x00\x00", 2) << false;
}

void TestRunOptionSchema::hexTextRecognised()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, hex);
    QCOMPARE(KivProtoBytes::isHexText(content), hex);
}

void TestRunOptionSchema::hexRoundTrip()
{
    const QByteArray bytes = serialized(sampleRectList());
    const QByteArray hex = bytes.toHex();
    // Lower case hex, upper case hex and the raw bytes must all come out as the same message. The
    // raw form begins with 0a, a line feed and no hex digit, so it is passed through unchanged.
    QCOMPARE(KivProtoBytes::decodeHexOrRaw(hex), bytes);
    QCOMPARE(KivProtoBytes::decodeHexOrRaw(hex.toUpper()), bytes);
    QCOMPARE(KivProtoBytes::decodeHexOrRaw(bytes), bytes);

    pt::protoDesktopCaptureRectDataList back;
    QVERIFY(KivProtoBytes::parse(back, KivProtoBytes::decodeHexOrRaw(hex)));
    QCOMPARE(back.cache_desktopcapturerects(0).rect_location_x(), -1920);
}

void TestRunOptionSchema::rawBytesWithHexLettersAreReadRaw()
{
    // The text fields are made of hex letters, so skipping everything else would leave valid hex
    // that decodes into a different message.
    pt::protoChromaGroupDataList groups;
    pt::protoChromaGroupData *group = groups.add_cache_chromagroups();
    group->set_group_id(3);
    group->set_group_name("cafe");
    pt::protoChromaGroupDeviceData *device = group->add_group_devices();
    device->set_device_id("0x00000000deadbeef");
    device->add_strip_num(4);
    const QByteArray raw = serialized(groups);
    // Makes sure the sample is a real trap: decoding that skips other characters does get bytes
    // out of it. If this failed, the checks below would no longer show that the raw path was
    // chosen.
    QVERIFY(!QByteArray::fromHex(raw).isEmpty());

    pt::protoChromaGroupDataList back;
    QVERIFY(KivProtoBytes::parse(back, KivProtoBytes::decodeHexOrRaw(raw)));
    QCOMPARE(back.cache_chromagroups_size(), 1);
    QCOMPARE(back.cache_chromagroups(0).group_name(), std::string("cafe"));
    QCOMPARE(back.cache_chromagroups(0).group_devices(0).device_id(), std::string("0x00000000deadbeef"));
}

// Runs without an application object, as nothing here needs an event loop. The moc file has to be
// included below because a Q_OBJECT class is declared in this source file.
QTEST_APPLESS_MAIN(TestRunOptionSchema)
#include "tst_runoptionschema.moc"
