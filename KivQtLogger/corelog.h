#pragma once

#include <QString>

namespace QtLog {

// The logger's own small log beside the executable, for problems of the logger itself.
QString coreLogFolder();
QString coreLogFilePath();
void writeCoreLog(const QString &file, int line, const QString &text);

} // namespace QtLog

#define KIV_CORE_LOG(text) QtLog::writeCoreLog(QStringLiteral(__FILE__), __LINE__, (text))
