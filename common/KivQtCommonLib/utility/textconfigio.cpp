/*
 * Wraps opening, error reporting and closing around a caller's parse or write callback, which sees
 * only a QTextStream. The file functions and the string functions take the same callbacks, so one
 * format routine serves both. A callback's false is passed on as the result, but `lastError` is
 * set only for failures found here.
 */
#include "utility/textconfigio.h"

#include "database/damagedfilekeeper.h"
#include "utility/savefilecommit.h"

#include <QFile>
#include <QSaveFile>

namespace KivQtCommonLib {
namespace TextConfigIo {

const QString FilePathNullError = QStringLiteral("file path is null");
const QString FileOpenError = QStringLiteral("file open failed");

bool loadFile(const QString &filePath, QString &lastError, const std::function<bool(QTextStream &)> &parse)
{
    if (filePath.isEmpty()) {
        lastError = FilePathNullError;
        return false;
    }
    QFile file;
    QString reason;
    if (DamagedFileKeeper::openForReading(filePath, file, reason) != DamagedFileKeeper::Found::Opened) {
        lastError = reason.isEmpty() ? FileOpenError : QStringLiteral("%1: %2").arg(FileOpenError, reason);
        return false;
    }
    // The file arrives already open, so text mode, which turns CR LF into LF, is added afterwards.
    file.setTextModeEnabled(true);
    QTextStream stream(&file);
    return parse(stream);
}

bool saveFile(const QString &filePath, QString &lastError, const std::function<bool(QTextStream &)> &write)
{
    if (filePath.isEmpty()) {
        lastError = FilePathNullError;
        return false;
    }
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        lastError = FileOpenError;
        return false;
    }
    QTextStream stream(&file);
    // Returning before the commit discards the temporary file, so the old content stays.
    if (!write(stream))
        return false;
    stream.flush();
    // Writes to the stream are buffered, so a failed one may show only after the flush.
    if (stream.status() != QTextStream::Ok) {
        lastError = file.errorString();
        return dropSaveFile(file, lastError);
    }
    return commitSaveFile(file, lastError);
}

bool loadContent(const QString &content, const std::function<bool(QTextStream &)> &parse)
{
    QString text = content;
    QTextStream stream(&text, QIODevice::ReadOnly);
    return parse(stream);
}

bool appendContent(QString &content, const std::function<bool(QTextStream &)> &write)
{
    // Text written before a failing callback returns stays in `content`.
    QTextStream stream(&content, QIODevice::WriteOnly | QIODevice::Append);
    const bool written = write(stream);
    stream.flush();
    return written;
}

} // namespace TextConfigIo
} // namespace KivQtCommonLib
