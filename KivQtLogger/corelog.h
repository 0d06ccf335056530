#pragma once

#include "kivlogger_export.h"

#include <QString>

namespace QtLog {

// The logger's own small log beside the executable, for problems of the logger itself. Its
// place is exported for the fuzz harness, which sends it to /dev/null.
KIVLOGGER_EXPORT QString coreLogFolder();
KIVLOGGER_EXPORT QString coreLogFilePath();
void writeCoreLog(const QString &file, int line, const QString &text);

} // namespace QtLog

#define KIV_CORE_LOG(text) QtLog::writeCoreLog(QStringLiteral(__FILE__), __LINE__, (text))
