#pragma once

#include "kivcommonlib_export.h"

#include <QByteArray>
#include <QString>

namespace KivQtCommonLib {

// A message as it may appear in a log line: the value of every "token" key is masked,
// so a session token never reaches a log file in the clear.
KIVCOMMONLIB_EXPORT QString maskTokenForLog(const QString &text);
KIVCOMMONLIB_EXPORT QString maskTokenForLog(const QByteArray &utf8);

// Short description of a message for warning and error lines: its "method" (when it is a
// JSON object with one) and its length, never the payload.
QString messageSummaryForLog(const QByteArray &message);

} // namespace KivQtCommonLib
