/*
 * Finishes a QSaveFile in the order flush, device sync, commit; the first step that fails cancels
 * the write and leaves its reason in `error`.
 */
#include "utility/savefilecommit.h"

#include "kivqtlogger.h"
#include "platform/filesync.h"

namespace KivQtCommonLib {

bool dropSaveFile(QSaveFile &file, const QString &error)
{
    KIV_LOG_ERROR(QStringLiteral("save of [%1] failed, the old file stays: %2").arg(file.fileName(), error));
    file.cancelWriting();
    return false;
}

bool commitSaveFile(QSaveFile &file, QString &error, FileDataSync sync)
{
    if (!file.flush()) {
        error = file.errorString();
        return dropSaveFile(file, error);
    }
    // The sync works on the descriptor, so Qt's own buffer must be flushed before it.
    if (!(sync ? sync : Platform::syncFileData)(file.handle(), error))
        return dropSaveFile(file, error);
    if (!file.commit()) {
        error = file.errorString();
        return dropSaveFile(file, error);
    }
    return true;
}

} // namespace KivQtCommonLib
