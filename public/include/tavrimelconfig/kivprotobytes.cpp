#include "kivprotobytes.h"

#include <google/protobuf/message_lite.h>

#include <climits>

namespace Tavrimel {

namespace {

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

bool KivProtoBytes::isHexText(const QByteArray &content)
{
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
    if (isHexText(content))
        return QByteArray::fromHex(content);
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

QByteArray KivProtoBytes::serialize(const google::protobuf::MessageLite &message, bool &ok)
{
    const size_t size = message.ByteSizeLong();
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
