/*
 * Converts protobuf messages to and from byte arrays and checks how well bytes fit a message type.
 * decodeHexOrRaw turns either stored form into raw bytes, which parse and parseExactly can read;
 * serialize is the way back, and writesAs compares its result with given bytes.
 */
#include "kivprotobytes.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>

#include <climits>
#include <vector>

namespace Tavrimel {

namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Checks the message's own unknown fields, then goes into each submessage that is set. ListFields
// reports only fields that are present, so unset ones are not visited. Repeated fields need a call
// per element, as GetMessage is for single ones.
bool hasUnknownFields(const google::protobuf::Message &message)
{
    using google::protobuf::FieldDescriptor;
    const google::protobuf::Reflection *reflection = message.GetReflection();
    if (!reflection->GetUnknownFields(message).empty())
        return true;
    std::vector<const FieldDescriptor *> fields;
    reflection->ListFields(message, &fields);
    for (const FieldDescriptor *field : fields) {
        if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE)
            continue;
        if (!field->is_repeated()) {
            if (hasUnknownFields(reflection->GetMessage(message, field)))
                return true;
            continue;
        }
        for (int i = 0; i < reflection->FieldSize(message, field); ++i) {
            if (hasUnknownFields(reflection->GetRepeatedMessage(message, field, i)))
                return true;
        }
    }
    return false;
}

} // namespace

bool KivProtoBytes::isHexText(const QByteArray &content)
{
    // Two digits make a byte, so "abc" is refused and "0a1F" passes. Empty content passes too.
    if (content.size() % 2 != 0)
        return false;
    for (const char c : content) {
        if (!isHexDigit(c))
            return false;
    }
    return true;
}

QByteArray KivProtoBytes::decodeHexOrRaw(const QByteArray &content)
{
    // The text "0a12" with a line end is trimmed and gives the two bytes 0x0a and 0x12. Raw
    // content is returned untrimmed, since white space bytes at its ends may belong to the
    // message.
    const QByteArray text = content.trimmed();
    // White space alone is no hex text of a message: it stays what it is.
    if ((!text.isEmpty() || content.isEmpty()) && isHexText(text))
        return QByteArray::fromHex(text);
    return content;
}

QString KivProtoBytes::toText(const std::string &bytes)
{
    return QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size()));
}

std::string KivProtoBytes::fromText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

bool KivProtoBytes::parse(google::protobuf::MessageLite &message, const QByteArray &bytes)
{
    return message.ParseFromArray(bytes.constData(), bytes.size());
}

bool KivProtoBytes::parseExactly(google::protobuf::Message &message, const QByteArray &bytes)
{
    return parse(message, bytes) && !hasUnknownFields(message);
}

bool KivProtoBytes::writesAs(const google::protobuf::MessageLite &message, const QByteArray &bytes)
{
    bool ok = false;
    // serialize runs before ok is read. The check of ok is needed because a failure returns an
    // empty array, which would equal empty bytes.
    return serialize(message, ok) == bytes && ok;
}

QByteArray KivProtoBytes::serialize(const google::protobuf::MessageLite &message, bool &ok)
{
    const size_t size = message.ByteSizeLong();
    // The array is sized with an int, so a larger message is refused before the cast.
    if (size > static_cast<size_t>(INT_MAX)) {
        ok = false;
        return QByteArray();
    }
    QByteArray bytes(static_cast<int>(size), Qt::Uninitialized);
    ok = message.SerializeToArray(bytes.data(), bytes.size());
    if (!ok)
        bytes.clear();
    return bytes;
}

} // namespace Tavrimel
