#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace google {
namespace protobuf {
class MessageLite;
}
} // namespace google

namespace Tavrimel {

// The byte forms in which the suite's protobuf messages are stored and exchanged: raw serialised
// bytes, or the same bytes as lowercase hexadecimal text.
class KivProtoBytes
{
public:
    // True when the content is nothing but an even number of hex digits.
    static bool isHexText(const QByteArray &content);

    // Reads content of either form. Only text that is entirely hex is decoded: decoding skips
    // other characters, so raw bytes would otherwise turn into a different message.
    static QByteArray decodeHexOrRaw(const QByteArray &content);

    // Text fields of the messages are UTF-8 bytes.
    static QString toText(const std::string &bytes);
    static std::string fromText(const QString &text);

    // Parses the whole array as one message; false on malformed input.
    static bool parse(google::protobuf::MessageLite &message, const QByteArray &bytes);

    // Serialises into an array of exactly the message's size. An all-default message gives an
    // empty array with ok true; ok is false when serialising failed.
    static QByteArray serialize(const google::protobuf::MessageLite &message, bool &ok);
};

} // namespace Tavrimel
