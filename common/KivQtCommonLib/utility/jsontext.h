#pragma once

#include "kivcommonlib_export.h"

#include <QByteArray>
#include <QJsonDocument>

namespace KivQtCommonLib {

// Qt 5's JSON reader never frees an object or array that a later value under the same key
// replaces, so a peer could grow our memory with every message it sends. Outside input is read
// through these: a text that holds a key twice in one object is no message of ours.

// The offset of the first key that one object holds twice, compared as Qt compares keys (after
// their escapes); -1 when there is none. Meant for JSON texts: for others it may say anything.
int findDuplicateJsonKey(const QByteArray &text);

// QJsonDocument::fromJson, with a null document for a text that holds a key twice.
KIVCOMMONLIB_EXPORT QJsonDocument jsonDocumentFromText(const QByteArray &text);

} // namespace KivQtCommonLib
