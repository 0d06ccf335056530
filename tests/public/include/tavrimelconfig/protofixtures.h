#pragma once

#include "kivprotobytes.h"

#include <QByteArray>
#include <QtGlobal>

// The wire bytes of a message built by a test; a message that cannot be written ends the run.
inline QByteArray serialized(const google::protobuf::MessageLite &message)
{
    bool ok = false;
    const QByteArray bytes = Tavrimel::KivProtoBytes::serialize(message, ok);
    if (!ok)
        qFatal("serialising a test message failed");
    return bytes;
}
