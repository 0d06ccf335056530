#pragma once

#include <QString>
#include <QTextStream>

#include <functional>

namespace KivQtCommonLib {

// File and in-memory text plumbing shared by the INI and CSV files.
namespace TextConfigIo {

extern const QString FilePathNullError;
extern const QString FileOpenError;

bool loadFile(const QString &filePath, QString &lastError, const std::function<bool(QTextStream &)> &parse);
// Replaces the file atomically; a failed write keeps the previous content.
bool saveFile(const QString &filePath, QString &lastError, const std::function<bool(QTextStream &)> &write);
bool loadContent(const QString &content, const std::function<bool(QTextStream &)> &parse);
bool appendContent(QString &content, const std::function<bool(QTextStream &)> &write);

} // namespace TextConfigIo
} // namespace KivQtCommonLib
