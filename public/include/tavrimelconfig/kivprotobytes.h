#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace google {
namespace protobuf {
class Message;
class MessageLite;
} // namespace protobuf
} // namespace google

namespace Tavrimel {

// The byte forms in which the suite's protobuf messages are stored and exchanged: raw serialised
// bytes, or the same bytes as lowercase hexadecimal text.
class KivProtoBytes
{
public:
    // True when the content is nothing but an even number of hex digits.
    static bool isHexText(const QByteArray &content);

    // Reads content of either form. Only text that is entirely hex, but for white space around it
    // (the line end a text editor adds), is decoded: decoding skips other characters, so raw
    // bytes would otherwise turn into a different message. The raw bytes of every message of the
    // suite's files hold a tag or a length that is neither, so no raw file is taken for hex text.
    static QByteArray decodeHexOrRaw(const QByteArray &content);

    // Text fields of the messages are UTF-8 bytes.
    static QString toText(const std::string &bytes);
    static std::string fromText(const QString &text);

    // Parses the whole array as one message; false on malformed input.
    static bool parse(google::protobuf::MessageLite &message, const QByteArray &bytes);
    // Parses as parse does, and is false as well when any part of the bytes, at any depth, is a
    // field the message type does not have, or has with another wire type: bytes of another
    // message type (or damaged ones) parse into unknown fields where this type would be wrong.
    static bool parseExactly(google::protobuf::Message &message, const QByteArray &bytes);
    // True when serialising the message gives exactly `bytes`: what protobuf writes of it.
    static bool writesAs(const google::protobuf::MessageLite &message, const QByteArray &bytes);

    // Serialises into an array of exactly the message's size. An all-default message gives an
    // empty array with ok true; ok is false when serialising failed.
    static QByteArray serialize(const google::protobuf::MessageLite &message, bool &ok);
};

} // namespace Tavrimel
